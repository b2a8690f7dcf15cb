// The record database service: selectors, tree selectors with cursors, and transactions.
#include "platform/storage/database.h"

#include "database_file.h"
#include "faulty_disk_vfs.h"
#include "soundness_seal.h"

#include "platform/base/message_numbers.h"
#include "platform/storage/file_services.h"
#include "platform/storage/record_encoding.h"
#include "platform/base/platform_error.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <system_error>
#include <unordered_map>
#include <unistd.h>

namespace orby {
namespace {

std::string journal_of(const std::string& host) { return host + "-journal"; }

bool host_exists(const std::string& host) { return ::access(host.c_str(), F_OK) == 0; }

// Spellings of one file, relative or absolute, with dot parts or through links, compare equal
// after weakly_canonical; if that fails, the host name itself serves as the identity.
std::string identity_of(const std::string& host) {
    std::error_code ignored;
    auto path = std::filesystem::weakly_canonical(std::filesystem::absolute(host), ignored);
    return path.empty() ? host : path.string();
}

// A bare file name has an empty parent and passes; a named parent that is not a directory gives
// path_not_found before anything is opened or created.
void require_folder(const std::string& host) {
    const auto parent = std::filesystem::path(host).parent_path();
    std::error_code ignored;
    if (!parent.empty() && !std::filesystem::is_directory(parent, ignored))
        throw PlatformError(message::path_not_found, "no folder " + parent.string());
}

}  // namespace

HeldDatabase::HeldDatabase(std::string file, std::unique_ptr<DatabaseFile> held)
    : file_(std::move(file)), held_(std::move(held)) {}
HeldDatabase::HeldDatabase(HeldDatabase&&) noexcept = default;
HeldDatabase& HeldDatabase::operator=(HeldDatabase&&) noexcept = default;
HeldDatabase::~HeldDatabase() = default;

std::string HeldDatabase::contents() const {
    // A file that is no database cannot be held by any ORBY: a plain read is as good.
    return held_ ? held_->contents() : files::read_file(file_);
}

DatabaseService::DatabaseService() = default;

DatabaseService::~DatabaseService() {
    // Every finished action was committed when it finished; what is still pending belongs to
    // an action cut short (an error ending the program), and a file keeps whole actions only.
    for (auto& [selector, open] : databases_) {
        // A destructor that let an exception escape would end the program, so a failing rollback
        // is dropped here.
        try {
            open.file->rollback();
        } catch (const PlatformError&) {
        }
    }
}

// vfs() is read at each create, open and hold, so only files opened after this call go through the
// faulty disk.
void DatabaseService::use_faulty_disk(std::shared_ptr<DiskFaults> faults) {
    faulty_disk_ = std::make_unique<sqlite::FaultyDiskVfs>(std::move(faults));
}

const char* DatabaseService::vfs() const { return faulty_disk_ ? faulty_disk_->name() : nullptr; }

// Every selector-based call goes through here, so an unknown selector raises not_open instead of
// reaching a missing entry.
DatabaseService::OpenDatabase& DatabaseService::database(int selector) {
    auto found = databases_.find(selector);
    if (found == databases_.end())
        throw PlatformError(message::not_open, "no database open as " + std::to_string(selector));
    return found->second;
}

DatabaseService::OpenTree& DatabaseService::tree(int selector) {
    auto found = trees_.find(selector);
    if (found == trees_.end()) throw PlatformError(message::bad_tree, "no tree open as " + std::to_string(selector));
    return found->second;
}

// The tree selector resolves to its database selector and then to that database's file; either
// lookup can throw.
DatabaseFile& DatabaseService::file_of(int tree_selector) { return *database(tree(tree_selector).database).file; }

// Keys are cut to the tree's key length, and a shorter key stays as it is. Example: with key
// length 4, "ABCDEF" is used as "ABCD", so every search, insert and delete works on that prefix.
std::string_view DatabaseService::cut(const OpenTree& open, std::string_view key) const {
    return key.substr(0, static_cast<std::size_t>(open.info.key_length));
}

// An in-memory database has an empty identity, which never matches, so several of them can be open
// at once.
void DatabaseService::refuse_if_open(const std::string& identity, std::string_view file) const {
    for (const auto& [selector, open] : databases_)
        if (!identity.empty() && open.identity == identity)
            throw PlatformError(message::already_open, std::string(file) + " is open already");
}

// The selector must be free, and expanded memory is always refused; an in-memory database gets an
// empty host path.
std::string DatabaseService::prepare_file(int selector, std::string_view file, Place place) const {
    if (databases_.contains(selector))
        throw PlatformError(message::already_open, "database " + std::to_string(selector) + " is open already");
    if (place == Place::in_ems) throw PlatformError(message::no_ems, "no expanded memory");
    if (place == Place::in_memory) return {};
    return files::host_path(file);
}

bool DatabaseService::is_open(int selector) const { return databases_.contains(selector); }

// Identities are compared, not names, so a file opened under another spelling of its path still
// counts as open.
bool DatabaseService::is_file_open(std::string_view file) const {
    const std::string identity = identity_of(files::host_path(file));
    for (const auto& [selector, open] : databases_)
        if (open.identity == identity) return true;
    return false;
}

// Neither name may be open. The target's journal is removed so that it cannot be played back into
// the file that replaces it, and keep_as keeps the old file under a second name before the
// replace.
void DatabaseService::replace_database(std::string_view from, std::string_view to, std::string_view keep_as) {
    if (is_file_open(from) || is_file_open(to))
        throw PlatformError(message::sharing_violation, std::string(to) + " is open");
    const std::string target = files::host_path(to);
    ::unlink(journal_of(target).c_str());
    if (!keep_as.empty()) files::link_file(to, keep_as);
    files::replace_file(from, to);
}

// Checks run in this order: open here, folder, existence. Then DatabaseFile::hold takes the file's
// own lock.
HeldDatabase DatabaseService::hold_database(std::string_view file) {
    const std::string host = files::host_path(file);
    if (is_file_open(file)) throw PlatformError(message::sharing_violation, std::string(file) + " is open");
    require_folder(host);
    if (!host_exists(host)) throw PlatformError(message::cannot_open, "no file " + host);
    return HeldDatabase(std::string(file), DatabaseFile::hold(host, vfs()));
}

void DatabaseService::copy_database_file(std::string_view from, std::string_view to) {
    const std::string identity = identity_of(files::host_path(from));
    for (auto& [selector, open] : databases_) {
        if (open.identity != identity) continue;
        // Each key's work is committed before the next key is read, so the file on disk holds
        // whole actions only.
        files::write_new_file(to, open.file->contents(), from);
        return;
    }
    // A missing file is first read so that read_file raises the host's own error; cannot_open
    // follows only if that read returns.
    if (!files::file_exists(from)) {
        files::read_file(from);  // the host's own error: 7002 or 7003
        throw PlatformError(message::cannot_open, "no file " + std::string(from));
    }
    const auto held = DatabaseFile::hold(files::host_path(from), vfs());
    // When hold yields nothing, the bytes come from a plain read of the file.
    files::write_new_file(to, held ? held->contents() : files::read_file(from), from);
}

void DatabaseService::create_database(int selector, std::string_view file, Place place) {
    const std::string host = prepare_file(selector, file, place);
    OpenDatabase open;
    if (place == Place::in_memory) {
        open.file = DatabaseFile::create({}, true, vfs());
    } else {
        open.identity = identity_of(host);
        open.host = host;
        refuse_if_open(open.identity, file);
        require_folder(host);
        if (host_exists(host)) throw PlatformError(message::cannot_create, host + " exists");
        // A journal left by an old file of the same name must never be played into the new one.
        ::unlink(journal_of(host).c_str());
        remove_seal(host);
        // If creation fails, the half-made file and its journal are removed. A cannot_open from
        // the lower layer is reported as cannot_create, because the caller asked for a new file.
        try {
            open.file = DatabaseFile::create(host, false, vfs());
        } catch (const PlatformError& error) {
            ::unlink(host.c_str());
            ::unlink(journal_of(host).c_str());
            if (error.number() == message::cannot_open) throw PlatformError(message::cannot_create, error.what());
            throw;
        }
    }
    databases_.emplace(selector, std::move(open));
}

// Three ways to open: read-only; trusting a seal, where integrity is checked only when the seal
// does not match; or a plain open. The result is true only when a seal matched.
bool DatabaseService::open_existing(int selector, std::string_view file, Place place, bool read_only, bool trust_seal) {
    const std::string host = prepare_file(selector, file, place);
    if (place == Place::in_memory) throw PlatformError(message::cannot_open, "nothing to open in memory");
    OpenDatabase open;
    open.identity = identity_of(host);
    open.host = host;
    refuse_if_open(open.identity, file);
    require_folder(host);
    if (!host_exists(host)) throw PlatformError(message::cannot_open, "no file " + host);
    bool sealed = false;
    if (read_only) {
        open.file = DatabaseFile::open_read_only(host, vfs());
    } else if (trust_seal) {
        // The bytes are read after the lock is taken and any journal left by a crash is
        // played back: those are the bytes every later read sees.
        open.file = DatabaseFile::open(host, false, vfs());
        sealed = seal_matches(host, open.file->contents());
        if (!sealed) open.file->check_integrity();
    } else {
        open.file = DatabaseFile::open(host, true, vfs());
    }
    databases_.emplace(selector, std::move(open));
    return sealed;
}

void DatabaseService::open_database(int selector, std::string_view file, Place place) {
    open_existing(selector, file, place, false);
}

// Only the trust_seal path of open_existing can report a matching seal.
bool DatabaseService::open_database_sealed(int selector, std::string_view file, Place place) {
    if (place == Place::in_memory) {
        open_existing(selector, file, place, false);
        return false;
    }
    return open_existing(selector, file, place, false, true);
}

void DatabaseService::open_database_read_only(int selector, std::string_view file) {
    open_existing(selector, file, Place::in_file, true);
}

// The mark takes effect in close_database, which writes the seal only for a file-backed database.
void DatabaseService::seal_when_closed(int selector) { database(selector).sound = true; }

void DatabaseService::close_database(int selector) {
    auto& open = database(selector);
    open.file->commit();
    // Written after the last commit, from the bytes on disk: a crash before this point leaves
    // the old seal, which no longer matches the changed file.
    if (open.sound && !open.host.empty()) {
        try {
            write_seal(open.host, open.file->contents());
        } catch (const PlatformError&) {
            remove_seal(open.host);
        }
    }
    // Trees open on this database are dropped before it is. If the commit above throws, nothing is
    // erased and the database stays open.
    for (auto it = trees_.begin(); it != trees_.end();) it = it->second.database == selector ? trees_.erase(it) : std::next(it);
    databases_.erase(selector);
}

void DatabaseService::delete_database(std::string_view file, Place place) {
    if (place != Place::in_file) throw PlatformError(message::bad_argument, "only files can be deleted");
    const std::string host = files::host_path(file);
    if (is_file_open(file)) throw PlatformError(message::sharing_violation, std::string(file) + " is open");
    // For a missing file, delete_file is called only to raise the host's own error.
    if (!host_exists(host)) files::delete_file(file);  // the host's own error: 7002 or 7003
    // Deleted under the file's own lock: an ORBY that has it open elsewhere keeps it (7032).
    const auto held = DatabaseFile::hold(host, vfs());
    files::delete_file(file);
    ::unlink(journal_of(host).c_str());
    remove_seal(host);
}

std::vector<std::string> DatabaseService::chain_names(int selector) { return database(selector).file->chain_names(); }

RecordRef DatabaseService::append_record(int selector, std::string_view chain, const Term& record) {
    return database(selector).file->append(chain, record);
}

Term DatabaseService::read_record(int selector, RecordRef ref) { return database(selector).file->read(ref); }

void DatabaseService::replace_record(int selector, RecordRef ref, const Term& record) {
    database(selector).file->replace(ref, record);
}

void DatabaseService::delete_record(int selector, RecordRef ref) { database(selector).file->remove(ref); }

std::vector<std::pair<RecordRef, Term>> DatabaseService::chain_records(int selector, std::string_view chain) {
    return database(selector).file->records(chain);
}

void DatabaseService::for_each_chain_record(int selector, std::string_view chain,
                                            const std::function<void(RecordRef, const Term&)>& visit) {
    database(selector).file->each_record(chain, visit);
}

std::vector<RecordRef> DatabaseService::chain_references(int selector, std::string_view chain) {
    return database(selector).file->refs(chain);
}

std::vector<TreeInfo> DatabaseService::tree_list(int selector) { return database(selector).file->trees(); }

int DatabaseService::hand_out_tree(int database_selector, TreeInfo info) {
    // The smallest free number keeps tree selectors small, as callers expect.
    int selector = 1;
    // Visiting selectors in ascending order, with 1, 2 and 4 taken, the walk stops at 4 and hands
    // out 3.
    for (const auto& [used, open] : trees_) {
        if (used != selector) break;
        ++selector;
    }
    trees_.emplace(selector, OpenTree{database_selector, std::move(info), std::nullopt});
    return selector;
}

int DatabaseService::create_tree(int selector, std::string_view name, int key_length, int order) {
    // Bad arguments are refused before the file is touched.
    if (key_length < 1 || order < 1) throw PlatformError(message::bad_argument, "bad key length or order");
    auto info = database(selector).file->create_tree(name, key_length, order);
    return hand_out_tree(selector, std::move(info));
}

int DatabaseService::open_tree(int selector, std::string_view name) {
    auto info = database(selector).file->find_tree(name);
    if (!info) throw PlatformError(message::no_such_tree, "no tree " + std::string(name));
    return hand_out_tree(selector, std::move(*info));
}

void DatabaseService::close_tree(int tree_selector) {
    // Called only so that an unknown selector raises bad_tree; closing drops the selector, and the
    // tree stays in the file.
    tree(tree_selector);
    trees_.erase(tree_selector);
}

void DatabaseService::delete_tree(int selector, std::string_view name) {
    auto& file = *database(selector).file;
    auto info = file.find_tree(name);
    if (!info) throw PlatformError(message::no_such_tree, "no tree " + std::string(name));
    file.delete_tree(info->id);
    // Every selector open on the deleted tree in this database is dropped, because its id no
    // longer exists in the file.
    for (auto it = trees_.begin(); it != trees_.end();)
        it = it->second.database == selector && it->second.info.id == info->id ? trees_.erase(it) : std::next(it);
}

TreeStatistics DatabaseService::tree_statistics(int tree_selector) {
    auto& open = tree(tree_selector);
    return {file_of(tree_selector).key_count(open.info.id), open.info.key_length, open.info.order};
}

// A hit moves the tree's cursor to the found entry; a miss leaves the cursor where it was.
std::optional<RecordRef> DatabaseService::key_search(int tree_selector, std::string_view key) {
    auto& open = tree(tree_selector);
    auto found = file_of(tree_selector).search(open.info.id, cut(open, key));
    if (!found) return std::nullopt;
    open.current = found;
    return found->ref;
}

bool DatabaseService::key_search_record_bytes(int tree_selector, std::string_view key, void (*use)(void*, std::string_view), void* context) {
    auto& open = tree(tree_selector);
    return file_of(tree_selector).read_keyed_bytes(open.info.id, cut(open, key), use, context);
}

void DatabaseService::key_insert(int tree_selector, std::string_view key, RecordRef ref) {
    auto& open = tree(tree_selector);
    file_of(tree_selector).insert(open.info.id, cut(open, key), ref);
}

// Returns false, with nothing appended, when any key is absent. Otherwise each record found is
// converted and appended to the chain under the destination tree, in the order of keys.
bool DatabaseService::copy_keyed_records(int from_tree, const std::vector<std::string>& keys, int to_tree,
                                         std::string_view chain, const std::function<std::string(std::string_view)>& convert) {
    const auto& from = tree(from_tree);
    // The wanted keys in the tree's own order (bytes, as SQLite compares blobs), so that one
    // pass over the tree meets them in turn; a key asked for twice gets its record twice.
    std::vector<std::size_t> by_key(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) by_key[i] = i;
    // Example: keys "B", "A", "B" give by_key 1, 0, 2; the sort is stable, so duplicates keep
    // their request order.
    std::stable_sort(by_key.begin(), by_key.end(),
                     [&](std::size_t a, std::size_t b) { return cut(from, keys[a]) < cut(from, keys[b]); });
    std::vector<std::string> bodies(keys.size());
    std::size_t next = 0;
    std::size_t found = 0;
    // A record that convert refuses counts only when every key was found: a missing key is the
    // answer first.
    std::exception_ptr refused;
    file_of(from_tree).each_first_entry_body(from.info.id, [&](std::string_view key, std::string_view body) {
        while (next < by_key.size() && cut(from, keys[by_key[next]]) < key) ++next;
        for (; next < by_key.size() && cut(from, keys[by_key[next]]) == key; ++next, ++found) {
            // After one refusal, matching keys are still counted but not converted, so a later
            // missing key still decides the answer.
            if (refused) continue;
            try {
                bodies[by_key[next]] = convert(body);
            } catch (...) {
                refused = std::current_exception();
            }
        }
    });
    if (found < keys.size()) return false;
    if (refused) std::rethrow_exception(refused);
    const auto& to = tree(to_tree);
    sqlite::BulkRows rows;
    rows.reserve(keys.size());
    // Rows follow the request order, numbered by index, with keys cut to the destination tree's
    // length. The views point into keys and bodies, which both outlive append_keyed.
    for (std::size_t i = 0; i < keys.size(); ++i) rows.push_back({static_cast<std::int64_t>(i), cut(to, keys[i]), bodies[i]});
    file_of(to_tree).append_keyed(chain, to.info.id, rows);
    return true;
}

bool DatabaseService::key_delete(int tree_selector, std::string_view key, RecordRef ref) {
    auto& open = tree(tree_selector);
    // The ref picks which entry under the key is removed; the result reports whether one was.
    return file_of(tree_selector).remove_key(open.info.id, cut(open, key), ref);
}

std::optional<TreeEntry> DatabaseService::key_first(int tree_selector) {
    auto& open = tree(tree_selector);
    // On an empty tree the cursor is cleared, so key_next yields nothing until key_first or
    // key_search finds an entry.
    open.current = file_of(tree_selector).first(open.info.id);
    return open.current;
}

std::optional<TreeEntry> DatabaseService::key_next(int tree_selector) {
    auto& open = tree(tree_selector);
    if (!open.current) return std::nullopt;
    auto next = file_of(tree_selector).after(open.info.id, *open.current);
    // At the end the cursor stays on the last entry, so key_current still answers.
    if (next) open.current = next;
    return next;
}

std::optional<TreeEntry> DatabaseService::key_current(int tree_selector) { return tree(tree_selector).current; }

std::vector<TreeEntry> DatabaseService::tree_entries(int tree_selector) {
    auto& open = tree(tree_selector);
    return file_of(tree_selector).entries(open.info.id);
}

void DatabaseService::for_each_tree_entry(int tree_selector, const std::function<void(const TreeEntry&)>& visit) {
    auto& open = tree(tree_selector);
    file_of(tree_selector).each_entry(open.info.id, visit);
}

std::vector<RecordRef> DatabaseService::tree_references(int tree_selector) {
    auto& open = tree(tree_selector);
    return file_of(tree_selector).entry_refs(open.info.id);
}

// A database inside an explicit transaction waits for commit_transaction; all the others are
// committed here.
void DatabaseService::commit_pending() {
    for (auto& [selector, open] : databases_)
        if (!open.explicit_transaction) open.file->commit();
}

// A rollback can undo the creation of a tree, so selectors whose tree no longer exists in the file
// are dropped.
void DatabaseService::drop_lost_trees(int database_selector) {
    auto& file = *database(database_selector).file;
    for (auto it = trees_.begin(); it != trees_.end();)
        it = it->second.database == database_selector && !file.tree_exists(it->second.info.id) ? trees_.erase(it) : std::next(it);
}

void DatabaseService::rollback_pending() {
    for (auto& [selector, open] : databases_) {
        // Explicit transactions are left for rollback_transaction, and a file with no open write
        // has nothing to undo.
        if (open.explicit_transaction || !open.file->in_transaction()) continue;
        open.file->rollback();
        drop_lost_trees(selector);
    }
}

void DatabaseService::begin_transaction(int selector) {
    auto& open = database(selector);
    if (open.explicit_transaction) throw PlatformError(message::already_in_transaction, "transaction open already");
    // The write is begun before the flag is set, so a failing begin leaves the database unmarked.
    open.file->begin_write();
    open.explicit_transaction = true;
}

void DatabaseService::commit_transaction(int selector) {
    auto& open = database(selector);
    if (!open.explicit_transaction) throw PlatformError(message::not_in_transaction, "no transaction to commit");
    // The flag is cleared before the commit, so if the commit throws, commit_pending and
    // rollback_pending handle whatever is left.
    open.explicit_transaction = false;
    open.file->commit();
}

void DatabaseService::rollback_transaction(int selector) {
    auto& open = database(selector);
    if (!open.explicit_transaction) throw PlatformError(message::not_in_transaction, "no transaction to undo");
    // Cleared first for the same reason as in commit_transaction; lost trees are dropped after the
    // rollback.
    open.explicit_transaction = false;
    open.file->rollback();
    drop_lost_trees(selector);
}

}  // namespace orby
