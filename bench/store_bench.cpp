// The catalog store against plain SQLite on the largest category ORBY allows (32,767
// products): adding them in one action, sorting, unsorting, and reading the category page by
// page as the Revise list does. The reference writes the same rows with the same indexes
// straight through SQLite's C interface, with the record bytes prepared beforehand, so the
// ratio is everything the store adds: encoding, tree selectors, numbering, its tables.
//
// Then the Revise\Organize list itself on that category, key by key as the merchant presses
// them (opening the list, Ctrl-PgDn, F2 and F3, each with its screen work and its commit),
// against the raw page read and the raw rebuild of the same index.
#include "bench_store.h"

#include "content/revise_list.h"
#include "platform/storage/record_encoding.h"
#include "platform/terminal/key_codes.h"
#include "support/temporary_folder.h"

#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int products = orby::record_number_limit;
constexpr int page_size = 20;
constexpr const char* category = "Tools";

// Wall-clock and processor time of one piece of work. Processor time leaves out the disk's
// sync and whatever else the machine is running, so its ratio is the steadier one.
struct Timing {
    double wall = 1e9;
    double cpu = 1e9;
};

double cpu_now() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

Timing seconds(const std::function<void()>& work) {
    const auto start = Clock::now();
    const double cpu_start = cpu_now();
    work();
    return {std::chrono::duration<double>(Clock::now() - start).count(), cpu_now() - cpu_start};
}

Timing per(Timing timing, int count) { return {timing.wall / count, timing.cpu / count}; }

std::string line_of(int i) { return "Item " + std::to_string((i * 7919) % products) + (i % 2 ? " steel" : " Brass"); }

// The list's surroundings, doing nothing: only the list's own work is timed.
class QuietHost : public orby::ReviseListHost {
public:
    void error_window(int number) override { throw std::runtime_error("list error " + std::to_string(number)); }
    void show_context_hint(const std::string&) override {}
    void redraw_main_menu() override {}
    void show_wait(const std::string&) override {}
    void hide_wait() override {}
    orby::MenuColors list_colors() override { return {}; }
    bool open_revise_editor(const std::string&) override { return false; }
    void show_help_topic(const std::string&) override {}
    void show_help_index() override {}
};

// The reference: the same tables, indexes and settings, driven directly.
class Raw {
public:
    explicit Raw(const std::string& file) {
        check(sqlite3_open(file.c_str(), &db_));
        exec("PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL; PRAGMA locking_mode = EXCLUSIVE;"
             "PRAGMA cell_size_check = ON; PRAGMA cache_size = -16000;"
             "CREATE TABLE chains(id INTEGER PRIMARY KEY, name BLOB NOT NULL UNIQUE);"
             "CREATE TABLE records(ref INTEGER PRIMARY KEY AUTOINCREMENT, chain INTEGER NOT NULL, body BLOB NOT NULL);"
             "CREATE INDEX records_by_chain ON records(chain);"
             "CREATE TABLE trees(id INTEGER PRIMARY KEY, name BLOB NOT NULL UNIQUE, key_length INTEGER NOT NULL,"
             "  tree_order INTEGER NOT NULL);"
             "CREATE TABLE entries(seq INTEGER PRIMARY KEY, tree INTEGER NOT NULL, key BLOB NOT NULL, ref INTEGER NOT NULL);"
             "CREATE INDEX entries_by_key ON entries(tree, key);"
             "INSERT INTO chains(id, name) VALUES (1, 'Tools');"
             "INSERT INTO trees(id, name, key_length, tree_order) VALUES (1, 'Tools-cnt', 5, 4), (2, 'Tools-idx', 48, 4);");
        insert_record_ = prepare("INSERT INTO records(chain, body) VALUES (1, ?)");
        insert_entry_ = prepare("INSERT INTO entries(tree, key, ref) VALUES (?, ?, ?)");
        find_ = prepare("SELECT ref FROM entries WHERE tree = 1 AND key = ? ORDER BY seq LIMIT 1");
        read_ = prepare("SELECT body FROM records WHERE ref = ?");
    }
    ~Raw() {
        for (auto* statement : {insert_record_, insert_entry_, find_, read_}) sqlite3_finalize(statement);
        sqlite3_close(db_);
    }

    void add(const std::vector<std::string>& bodies, const std::vector<std::string>& keys) {
        exec("BEGIN IMMEDIATE");
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            sqlite3_bind_blob(insert_record_, 1, bodies[i].data(), static_cast<int>(bodies[i].size()), SQLITE_STATIC);
            step_done(insert_record_);
            const auto ref = sqlite3_last_insert_rowid(db_);
            insert_entry(1, std::to_string(i), ref);
            insert_entry(2, keys[i], ref);
        }
        exec("COMMIT");
    }

    // Renumbers from a walk: the line index in key order, or the chain in record order.
    void renumber(const char* walk) {
        exec("BEGIN IMMEDIATE");
        exec("DELETE FROM entries WHERE tree = 1");
        sqlite3_stmt* refs = prepare(walk);
        int number = 0;
        std::vector<sqlite3_int64> order;
        while (sqlite3_step(refs) == SQLITE_ROW) order.push_back(sqlite3_column_int64(refs, 0));
        sqlite3_finalize(refs);
        for (const auto ref : order) insert_entry(1, std::to_string(number++), ref);
        exec("COMMIT");
    }

    // What opening the list needs first: how many products the category holds.
    std::int64_t count_products() {
        sqlite3_stmt* count = prepare("SELECT count(*) FROM entries WHERE tree = 2");
        if (sqlite3_step(count) != SQLITE_ROW) throw std::runtime_error("raw: no count");
        const std::int64_t result = sqlite3_column_int64(count, 0);
        sqlite3_finalize(count);
        return result;
    }

    std::size_t read_page(int first) {
        std::size_t bytes = 0;
        for (int number = first; number < first + page_size && number < products; ++number) {
            const std::string key = std::to_string(number);
            sqlite3_bind_blob(find_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (sqlite3_step(find_) != SQLITE_ROW) throw std::runtime_error("raw: missing number");
            sqlite3_bind_int64(read_, 1, sqlite3_column_int64(find_, 0));
            sqlite3_reset(find_);
            if (sqlite3_step(read_) != SQLITE_ROW) throw std::runtime_error("raw: missing record");
            bytes += static_cast<std::size_t>(sqlite3_column_bytes(read_, 0));
            sqlite3_reset(read_);
        }
        return bytes;
    }

private:
    void check(int rc) {
        if (rc != SQLITE_OK) throw std::runtime_error(std::string("sqlite: ") + sqlite3_errstr(rc));
    }
    void exec(const char* sql) { check(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr)); }
    sqlite3_stmt* prepare(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        check(sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr));
        return statement;
    }
    void step_done(sqlite3_stmt* statement) {
        if (sqlite3_step(statement) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
        sqlite3_reset(statement);
    }
    void insert_entry(int tree, const std::string& key, sqlite3_int64 ref) {
        sqlite3_bind_int(insert_entry_, 1, tree);
        sqlite3_bind_blob(insert_entry_, 2, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int64(insert_entry_, 3, ref);
        step_done(insert_entry_);
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_record_ = nullptr;
    sqlite3_stmt* insert_entry_ = nullptr;
    sqlite3_stmt* find_ = nullptr;
    sqlite3_stmt* read_ = nullptr;
};

// A file system layer over SQLite's own that counts the syncs of every file: how many times
// a commit waits for the disk. Registered as the default, so the store and the reference both
// write through it.
struct SyncCounter {
    static inline sqlite3_vfs* base = nullptr;
    static inline sqlite3_vfs vfs{};
    static inline sqlite3_io_methods methods{};
    static inline const sqlite3_io_methods* base_methods = nullptr;
    static inline long syncs = 0;

    struct File {
        sqlite3_file header;  // methods = &SyncCounter::methods
        sqlite3_file* real;   // the base layer's file, right after this struct
    };

    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* out_flags) {
        auto* counted = reinterpret_cast<File*>(file);
        counted->real = reinterpret_cast<sqlite3_file*>(counted + 1);
        const int rc = base->xOpen(base, name, counted->real, flags, out_flags);
        if (rc != SQLITE_OK || counted->real->pMethods == nullptr) {
            file->pMethods = nullptr;
            return rc;
        }
        if (base_methods == nullptr) {
            base_methods = counted->real->pMethods;
            methods = *base_methods;
            methods.iVersion = 1;  // no shared memory: a rollback journal needs none
            methods.xClose = [](sqlite3_file* f) { return real_of(f)->pMethods->xClose(real_of(f)); };
            methods.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return real_of(f)->pMethods->xRead(real_of(f), b, n, o); };
            methods.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) { return real_of(f)->pMethods->xWrite(real_of(f), b, n, o); };
            methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) { return real_of(f)->pMethods->xTruncate(real_of(f), n); };
            methods.xSync = [](sqlite3_file* f, int sync_flags) {
                ++syncs;
                return real_of(f)->pMethods->xSync(real_of(f), sync_flags);
            };
            methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) { return real_of(f)->pMethods->xFileSize(real_of(f), n); };
            methods.xLock = [](sqlite3_file* f, int l) { return real_of(f)->pMethods->xLock(real_of(f), l); };
            methods.xUnlock = [](sqlite3_file* f, int l) { return real_of(f)->pMethods->xUnlock(real_of(f), l); };
            methods.xCheckReservedLock = [](sqlite3_file* f, int* r) { return real_of(f)->pMethods->xCheckReservedLock(real_of(f), r); };
            methods.xFileControl = [](sqlite3_file* f, int op, void* a) { return real_of(f)->pMethods->xFileControl(real_of(f), op, a); };
            methods.xSectorSize = [](sqlite3_file* f) { return real_of(f)->pMethods->xSectorSize(real_of(f)); };
            methods.xDeviceCharacteristics = [](sqlite3_file* f) { return real_of(f)->pMethods->xDeviceCharacteristics(real_of(f)); };
        }
        file->pMethods = &methods;
        return rc;
    }
    static sqlite3_file* real_of(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

    static void install() {
        base = sqlite3_vfs_find(nullptr);
        vfs = *base;
        vfs.iVersion = 1;
        vfs.zName = "orby-sync-counter";
        vfs.szOsFile = static_cast<int>(sizeof(File)) + base->szOsFile;
        vfs.xOpen = open;
        sqlite3_vfs_register(&vfs, 1);
    }
};

void report(const char* what, Timing store, Timing raw, const char* unit = "ms", double scale = 1000) {
    std::printf("%-28s store %9.3f %s  raw SQLite %9.3f %s  ratio %.2f   | processor time ratio %.2f\n", what,
                store.wall * scale, unit, raw.wall * scale, unit, store.wall / raw.wall, store.cpu / raw.cpu);
}

}  // namespace

int main() {
    const orby::testing::TemporaryFolder temporary("orby-bench");
    const std::string& folder = temporary.path();

    std::vector<orby::ProductRecord> records;
    std::vector<std::string> bodies;
    std::vector<std::string> keys;
    for (int i = 0; i < products; ++i) {
        records.push_back(orby::make_product_record(line_of(i), 10.0 + i % 1000, " A long description of the product, " + std::to_string(i) + " kept verbatim.\n"));
        bodies.push_back(orby::encode_record(orby::product_record_term(records.back())));
        keys.push_back(orby::line_index_key(line_of(i)));
    }

    SyncCounter::install();
    orby::bench::BenchStore bench(folder);
    orby::CatalogStore& store = bench.store;

    // F10 with 1,000 products: one transaction each side; their syncs are counted.
    constexpr int f10_products = 1000;
    long store_syncs = 0;
    long raw_syncs = 0;
    {
        if (!store.create_catalog("F10")) return 1;
        Raw raw(folder + "/F10RAW.db");
        const std::vector<std::string> some_bodies(bodies.begin(), bodies.begin() + f10_products);
        const std::vector<std::string> some_keys(keys.begin(), keys.begin() + f10_products);
        SyncCounter::syncs = 0;
        for (int i = 0; i < f10_products; ++i) store.add_product_record(category, records[static_cast<std::size_t>(i)]);
        store.commit_pending();
        store_syncs = SyncCounter::syncs;
        SyncCounter::syncs = 0;
        raw.add(some_bodies, some_keys);
        raw_syncs = SyncCounter::syncs;
        store.close_catalog();
    }

    // Each figure is the best of a few rounds on fresh files: the disk's sync time varies
    // from one commit to the next, and the best round shows the code rather than the disk.
    constexpr int rounds = 5;
    const int pages = (products + page_size - 1) / page_size;
    struct Figures {
        Timing add, sort, unsort, page, last_page, open, open_checked;
        Timing list_open, list_last_page, list_sort, list_unsort;
    } best_store, best_raw;
    std::size_t read = 0;
    std::size_t raw_bytes = 0;
    for (int round = 0; round < rounds; ++round) {
        const std::string name = "BENCH" + std::to_string(round);
        if (!store.create_catalog(name)) return 1;
        Raw raw(folder + "/RAW" + std::to_string(round) + ".db");
        auto keep = [](Timing& best, Timing value) {
            best.wall = std::min(best.wall, value.wall);
            best.cpu = std::min(best.cpu, value.cpu);
        };

        // Each side goes first in every other round, so neither always meets the other's
        // writes still on their way to the disk.
        auto add_store = [&] {
            keep(best_store.add, seconds([&] {
                     for (const auto& record : records) store.add_product_record(category, record);
                     store.commit_pending();
                 }));
        };
        auto add_raw = [&] { keep(best_raw.add, seconds([&] { raw.add(bodies, keys); })); };
        if (round % 2 == 0) {
            add_store();
            add_raw();
        } else {
            add_raw();
            add_store();
        }
        keep(best_store.sort, seconds([&] {
                 store.sort_category(category);
                 store.commit_pending();
             }));
        keep(best_raw.sort, seconds([&] { raw.renumber("SELECT ref FROM entries WHERE tree = 2 ORDER BY key, seq"); }));
        keep(best_store.unsort, seconds([&] {
                 store.unsort_category(category);
                 store.commit_pending();
             }));
        keep(best_raw.unsort, seconds([&] { raw.renumber("SELECT ref FROM records WHERE chain = 1 ORDER BY ref"); }));
        keep(best_store.page, per(seconds([&] {
                 for (int first = 0; first < products; first += page_size)
                     read += store.product_record_page(category, static_cast<std::int16_t>(first), page_size)->records.size();
             }), pages));
        keep(best_raw.page, per(seconds([&] {
                 for (int first = 0; first < products; first += page_size) raw_bytes += raw.read_page(first);
             }), pages));
        // The page that Ctrl-PgDn shows, at the end of the category.
        constexpr int repeats = 1000;
        const auto last_first = static_cast<std::int16_t>(products - page_size);
        keep(best_store.last_page, per(seconds([&] {
                 for (int i = 0; i < repeats; ++i)
                     read += store.product_record_page(category, last_first, page_size)->records.size();
             }), repeats));
        keep(best_raw.last_page, per(seconds([&] {
                 for (int i = 0; i < repeats; ++i) raw_bytes += raw.read_page(last_first);
             }), repeats));
        keep(best_raw.list_open, seconds([&] {
                 raw_bytes += static_cast<std::size_t>(raw.count_products()) + raw.read_page(0);
             }));
        store.close_catalog();
        keep(best_store.open, seconds([&] { store.open_catalog(name); }));
        // The same file without its seal, as after a crash or a change by another program:
        // both full checks run.
        store.close_catalog();
        std::filesystem::remove(folder + "/" + name + ".DBA-sound");
        keep(best_store.open_checked, seconds([&] { store.open_catalog(name); }));

        // The list, key by key, on the catalog just opened: nothing of the category is cached.
        orby::Screen screen;
        orby::WindowManager windows(screen);
        windows.set_window_colors("Menu", 0x17, 0x1F);
        orby::FieldWindows fields(windows);
        orby::ObjectStack objects;
        QuietHost host;
        orby::ReviseList list(fields, objects, store, host);
        list.define_revise_list(10, 2, 22);
        auto key = [&](int code) {
            return seconds([&] {
                list.revise_list_key(code);
                store.commit_pending();
            });
        };
        keep(best_store.list_open, seconds([&] { list.start_revise(category); }));
        keep(best_store.list_last_page, key(orby::key::text_end));
        keep(best_store.list_sort, key(orby::key::sort));
        keep(best_store.list_unsort, key(orby::key::unsort));
        if (list.state()->current != 0 || screen.row_text(3).find(line_of(0)) == std::string::npos) return 1;
        store.close_catalog();
    }

    std::printf("%d products in one category, one transaction each side, best of %d rounds\n", products, rounds);
    std::printf("F10 of %d products, syncs of one transaction: store %ld, raw SQLite %ld (goal: equal)\n", f10_products,
                store_syncs, raw_syncs);
    report("add all products", best_store.add, best_raw.add);
    report("sort (F2)", best_store.sort, best_raw.sort);
    report("unsort (F3)", best_store.unsort, best_raw.unsort);
    report("read one page of 20 (mean)", best_store.page, best_raw.page, "us", 1e6);
    report("read the last page (mean)", best_store.last_page, best_raw.last_page, "us", 1e6);
    std::printf("\nThe Revise\\Organize list on it, one key each (screen work and commit included)\n");
    report("open the list", best_store.list_open, best_raw.list_open);
    report("Ctrl-PgDn: the last page", best_store.list_last_page, best_raw.last_page);
    report("F2: sort", best_store.list_sort, best_raw.sort);
    report("F3: unsort", best_store.list_unsort, best_raw.unsort);
    std::printf("targets: a page under 0.1 ms; F2 and F3 under twice the raw rebuild (ratio < 2)\n\n");
    std::printf("%-34s store %10.3f ms   (a %.1f MB file as ORBY closed it: seal matched, checks skipped; goal < 20 ms)\n",
                "open the full catalog", best_store.open.wall * 1000,
                static_cast<double>(std::filesystem::file_size(folder + "/BENCH0.DBA")) / 1e6);
    std::printf("%-34s store %10.3f ms   (no seal: SQLite's integrity check and ORBY's own invariants)\n",
                "open it unsealed", best_store.open_checked.wall * 1000);

    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory of the whole run: %.1f MB (%zu records and %zu raw bytes read)\n",
                static_cast<double>(usage.ru_maxrss) / 1024, read, raw_bytes);
    return 0;
}
