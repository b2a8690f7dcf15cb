// The master copy of a large catalog (100,000 products in four categories, with every
// section and both scripts) against SQLite's own VACUUM INTO of the same catalog file, in the
// same run. VACUUM INTO copies every table and rebuilds every index page by page inside SQLite;
// the master copy reads each product through its record number, decodes it, and writes it with
// its number key into a new file, then copies the catalog program beside it. The ratio is what
// ORBY's record-by-record copy costs over the cheapest whole-file copy SQLite knows.
#include "bench_store.h"
#include "master/master_copy.h"
#include "platform/storage/file_services.h"
#include "store/catalog_store.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// Four categories of 25,000 make 100,000 products; each copy is timed three times and the best
// kept.
constexpr int categories = 4;
constexpr int products_per_category = 25000;
constexpr int runs = 3;

// Wall-clock seconds taken by one call of `work`.
double seconds(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string category_name(int c) { return "Category " + std::to_string(c + 1); }

// Builds the SHOP catalog through a BenchStore, so any store error throws and reaches the handler
// in main; every product is added first and committed once at the end.
void make_catalog(const std::string& folder) {
    orby::bench::BenchStore bench(folder);
    orby::CatalogStore& store = bench.store;
    store.create_catalog("SHOP");
    std::string categories_text;
    // One name per line, each ended by "\r\n": "Category 1\r\nCategory 2\r\n" and so on up to
    // Category 4.
    for (int c = 0; c < categories; ++c) categories_text += category_name(c) + "\r\n";
    store.set_system_value("Title", "Valley Hardware\r\nSince 1983");
    store.set_system_value("News", "Spring sale on every saw.");
    store.set_system_value("Letter Head", "Valley Hardware\r\n12 Main Street");
    store.set_system_value("Payment", "Check\r\nMoney order");
    store.set_system_value("Footer", "Thank you.");
    store.set_system_value("Tax", "Sales tax: 8.25 % on product in New York\r\nCounty tax: 1 % on sales tax in NY");
    store.set_system_value("Shipping", "Shipping: $ 4.50 to NY, NJ; $ 7 to CA");
    store.set_system_value("Categories", categories_text);
    // Even item numbers get " Brass" and odd ones " steel"; prices run from 1.25 to 500.25 as i %
    // 500 goes from 0 to 499.
    for (int c = 0; c < categories; ++c)
        for (int i = 0; i < products_per_category; ++i)
            store.add_product_record(category_name(c),
                                     orby::make_product_record("Item " + std::to_string(i) + (i % 2 ? " steel" : " Brass"),
                                                               1.25 + i % 500,
                                                               " A long description of item " + std::to_string(i) +
                                                                   ", good for every job in the house and the garden."));
    store.commit_pending();
    store.close_catalog();
}

// Opens the source read-only and runs VACUUM INTO with the target path set inside single quotes;
// on failure it keeps SQLite's message, or "vacuum" when there is none, frees it and closes the
// connection before throwing.
void vacuum_into(const std::string& from, const std::string& to) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(from.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) throw std::runtime_error("open");
    const std::string sql = "VACUUM INTO '" + to + "'";
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string text = error != nullptr ? error : "vacuum";
        sqlite3_free(error);
        sqlite3_close(db);
        throw std::runtime_error(text);
    }
    sqlite3_close(db);
}

}  // namespace

int main() {
    const auto root = std::filesystem::temp_directory_path() / ("orby-master-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root);
    const std::string folder = root.string();
    try {
        std::printf("master copy of %d products in %d categories, against VACUUM INTO of the same catalog\n",
                    categories * products_per_category, categories);
        make_catalog(folder);
        // The program file that the master copy copies beside the catalog: 200,000 bytes of 'x'.
        orby::files::write_file(folder + "/ORBY.PRG", std::string(200000, 'x'));
        std::printf("catalog file: %.1f MB\n", static_cast<double>(std::filesystem::file_size(folder + "/SHOP.DBA")) / 1e6);

        double best_master = 1e9;
        double best_vacuum = 1e9;
        // Every run first removes the target folder and the VACUUM file, since VACUUM INTO refuses
        // a target file that exists and is not empty, and each copy must start from nothing.
        for (int run = 0; run < runs; ++run) {
            const std::string target = folder + "/target";
            std::filesystem::remove_all(target);
            const std::string vacuum_file = folder + "/VACUUM.DBA";
            std::filesystem::remove(vacuum_file);

            // VACUUM INTO is timed before this run's store opens the catalog.
            best_vacuum = std::min(best_vacuum, seconds([&] { vacuum_into(folder + "/SHOP.DBA", vacuum_file); }));

            // A fresh store opens SHOP in each run; it is closed and destroyed at the end of the
            // run.
            orby::bench::BenchStore bench(folder);
            orby::CatalogStore& store = bench.store;
            store.open_catalog("SHOP");
            // Only the call of master_copy is timed, not opening the catalog or making the copier;
            // a false result is turned into an exception.
            orby::MasterCopy copy(bench.databases, store, bench.feedback, folder + "/ORBY.PRG");
            best_master = std::min(best_master, seconds([&] {
                                       if (!copy.master_copy(target)) throw std::runtime_error("master copy failed");
                                   }));
            store.close_catalog();
        }
        std::printf("VACUUM INTO:  %8.3f s\n", best_vacuum);
        // The size printed is that of the data file the master copy wrote into the target folder.
        std::printf("master copy:  %8.3f s  (data file %.1f MB)\n", best_master,
                    static_cast<double>(std::filesystem::file_size(folder + "/target/SHOP.DAT")) / 1e6);
        // The ratio compares the best time of each, not their averages.
        std::printf("ratio master copy / VACUUM INTO: %.2f (aim: at most 3)\n", best_master / best_vacuum);
    } catch (const std::exception& error) {
        // Any store error, SQLite failure or failed copy ends here: the whole temporary folder is
        // removed and the run ends with 1.
        std::fprintf(stderr, "master_bench: %s\n", error.what());
        std::filesystem::remove_all(root);
        return 1;
    }
    std::filesystem::remove_all(root);
    return 0;
}
