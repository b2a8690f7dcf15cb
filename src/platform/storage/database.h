// The record database: numbered databases (selectors), each a file of named chains of typed
// records and named B+ trees of string keys. This is the only header the rest of ORBY includes
// for it; SQLite stays behind it.
//
// Selectors are ORBY's (1 help file, 2 catalog, 3 master data file). Tree selectors are small
// numbers handed out here when a tree is created or opened, and each keeps a cursor for
// key_first / key_next / key_current. Keys are compared byte by byte, equal keys keep their
// insertion order, and a key longer than its tree's key length is cut to that length (on
// insert, search and delete alike). A record reference stays valid until the record is
// deleted.
//
// Transactions. Every write joins the open transaction of its database, starting one when
// none is open. commit_pending() commits them all: the shell calls it once after each key, so
// the work of one key is one transaction and a crash loses only the key being handled. A
// program that wants several steps to be one unit (orbytool) brackets them with
// begin_transaction / commit_transaction instead; commit_pending leaves such a transaction
// alone. Closing a database commits what is pending; destroying the service without closing
// undoes it, since only an action cut short can still be pending then.
//
// Failures throw PlatformError with the numbers of database_errors.h (1301 to 1327), 1112 for a
// full disk, 7032 when another process holds the file, 7003/7021 for a bad path or drive.
#pragma once

#include "platform/storage/database_types.h"
#include "platform/storage/record_term.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace orby {

class DatabaseFile;
class DiskFaults;
namespace sqlite {
class FaultyDiskVfs;
}

// Where a database lives. ORBY keeps every database in a file; there is no expanded memory
// on this system (in_ems is 1316), and in_memory gives a private database that is lost on close.
enum class Place { in_memory, in_ems, in_file };

struct TreeStatistics {
    std::int64_t keys = 0;
    int key_length = 0;
    int order = 0;
};

// A database file kept from every other ORBY and orbytool while it is read whole and then
// replaced (recovery). Made by DatabaseService::hold_database; the lock goes with the object.
class HeldDatabase {
public:
    HeldDatabase(HeldDatabase&&) noexcept;
    HeldDatabase& operator=(HeldDatabase&&) noexcept;
    ~HeldDatabase();

    // The file's bytes as they are on disk (a journal left by a crash played back first).
    std::string contents() const;
    const std::string& file() const { return file_; }

private:
    friend class DatabaseService;
    HeldDatabase(std::string file, std::unique_ptr<DatabaseFile> held);

    std::string file_;
    std::unique_ptr<DatabaseFile> held_;  // empty for a file that is no SQLite database
};

class DatabaseService {
public:
    DatabaseService();
    DatabaseService(const DatabaseService&) = delete;
    DatabaseService& operator=(const DatabaseService&) = delete;
    ~DatabaseService();

    // Puts every database opened or created from now on onto a disk whose writes fail when
    // faults says so (see disk_faults.h): the seam through which tests reach the error paths.
    void use_faulty_disk(std::shared_ptr<DiskFaults> faults);

    // A new, empty database in a new file (1304 when the file exists).
    void create_database(int selector, std::string_view file, Place place);
    // An existing database: 1315 missing file, 1302 already open, 1303 not a database of
    // ORBY's, 1317 failing the integrity check, 7032 held by another process.
    void open_database(int selector, std::string_view file, Place place);
    // The same, for reading only: the file is never written, locked or journalled, so a copy
    // on a write-protected medium opens too and every write to it fails.
    void open_database_read_only(int selector, std::string_view file);
    // As open_database, except that a file whose bytes are exactly those an ORBY left when it
    // last closed the file sound (see seal_when_closed) skips SQLite's integrity check. True
    // when it did, so that the caller may skip its own checks of the file as well.
    bool open_database_sealed(int selector, std::string_view file, Place place);
    // Vouches that the database open under selector passed every check: closing it cleanly
    // then seals the file as closed, so that the next open_database_sealed of the unchanged
    // file is quick.
    void seal_when_closed(int selector);
    // Commits pending writes and closes. The tree selectors of the database are closed too.
    void close_database(int selector);
    // Deletes a database file that no ORBY has open: 7032 when this service or another
    // process has it open, and then the file is left as it was.
    void delete_database(std::string_view file, Place place);
    // Copies the file from to the new file to (7080 when to exists), keeping from's date and
    // mode: 7032 when another process has from open, whose pages may be half written. A file
    // open here is read through its own connection, so that it keeps its lock.
    void copy_database_file(std::string_view from, std::string_view to);
    // Takes file's lock for a recovery: 1315 missing, 7032 open here or in another process.
    HeldDatabase hold_database(std::string_view file);
    bool is_open(int selector) const;
    // True when file is open under any selector.
    bool is_file_open(std::string_view file) const;
    // Renames the database file from over to in one step (neither may be open); a journal
    // left beside the old to is removed first so that it is never played into the new file.
    // With keep_as, the old to stays under that new name (7080 when it exists).
    void replace_database(std::string_view from, std::string_view to, std::string_view keep_as = {});

    // Chains, in the order they were created.
    std::vector<std::string> chain_names(int selector);
    RecordRef append_record(int selector, std::string_view chain, const Term& record);
    Term read_record(int selector, RecordRef ref);
    void replace_record(int selector, RecordRef ref, const Term& record);
    void delete_record(int selector, RecordRef ref);
    // A chain's records in chain order with their references; empty for a missing chain.
    std::vector<std::pair<RecordRef, Term>> chain_records(int selector, std::string_view chain);
    std::vector<RecordRef> chain_references(int selector, std::string_view chain);
    // A chain's records in chain order, handed to `visit` one at a time: a chain of any
    // length is read in constant memory (orbytool dump).
    void for_each_chain_record(int selector, std::string_view chain,
                               const std::function<void(RecordRef, const Term&)>& visit);

    // Every tree of the database, in the order they were created.
    std::vector<TreeInfo> tree_list(int selector);
    int create_tree(int selector, std::string_view name, int key_length, int order);
    // 1321 when the tree does not exist.
    int open_tree(int selector, std::string_view name);
    void close_tree(int tree);
    // 1321 when the tree does not exist; selectors open on it are closed.
    void delete_tree(int selector, std::string_view name);
    TreeStatistics tree_statistics(int tree);
    // The first entry with the key (which becomes current), or nothing.
    std::optional<RecordRef> key_search(int tree, std::string_view key);
    // key_search and the read of the record found, in one step and one statement (a page of the
    // Revise list): hands the stored bytes of the record key's first entry refers to, in place,
    // to use(std::string_view), for a reader that decodes its kind itself (RecordReader); the
    // view lives only during the call. False when the tree has no entry for key; 1306 when the
    // entry's record is gone. Unlike key_search it leaves the tree's position where it was.
    template <typename Use>
    bool key_search_record_bytes(int tree, std::string_view key, Use&& use) {
        using Callable = std::remove_reference_t<Use>;
        return key_search_record_bytes(tree, key, [](void* context, std::string_view bytes) { (*static_cast<Callable*>(context))(bytes); },
                                       const_cast<void*>(static_cast<const void*>(&use)));
    }
    bool key_search_record_bytes(int tree, std::string_view key, void (*use)(void*, std::string_view), void* context);
    void key_insert(int tree, std::string_view key, RecordRef ref);
    // Deletes the first entry with that key and reference; false when there is none.
    bool key_delete(int tree, std::string_view key, RecordRef ref);
    std::optional<TreeEntry> key_first(int tree);
    std::optional<TreeEntry> key_next(int tree);
    std::optional<TreeEntry> key_current(int tree);
    // The whole tree in key order, without moving the cursor.
    std::vector<TreeEntry> tree_entries(int tree);
    // The same one entry at a time.
    void for_each_tree_entry(int tree, const std::function<void(const TreeEntry&)>& visit);
    // Only the references, in key order: what renumbering by key needs.
    std::vector<RecordRef> tree_references(int tree);
    // Copies the records that `keys` name in from_tree (each key's first entry, the one
    // key_search finds) to the end of `chain` in to_tree's database, in the order of `keys`,
    // and enters each under its key in to_tree; `convert` gives the stored bytes to write
    // (encode_record's form) for the stored bytes read, so that a record of a known kind is
    // checked without a Term in between. False, with nothing written, when from_tree lacks one
    // of the keys. One pass over from_tree, then one statement for the chain and one for the
    // tree, giving the references and the tree order that appending and inserting one by one
    // would give: how a whole category moves into a master copy.
    bool copy_keyed_records(int from_tree, const std::vector<std::string>& keys, int to_tree, std::string_view chain,
                            const std::function<std::string(std::string_view stored)>& convert);

    // Commits the automatic transaction of every open database.
    void commit_pending();
    // Undoes the automatic transaction of every open database. Tree selectors whose tree no
    // longer exists afterwards are closed.
    void rollback_pending();
    // An explicit transaction: 1326 when one is open already, 1327 to commit or roll back
    // none. Writes pending from before it begins become part of it.
    void begin_transaction(int selector);
    void commit_transaction(int selector);
    void rollback_transaction(int selector);

private:
    struct OpenDatabase {
        std::unique_ptr<DatabaseFile> file;
        std::string identity;  // host path made absolute, to refuse opening one file twice
        bool explicit_transaction = false;
        std::string host;     // the file's host path; empty in memory
        bool sound = false;   // vouched for: closing it seals it
    };
    struct OpenTree {
        int database = 0;
        TreeInfo info;
        std::optional<TreeEntry> current;
    };

    OpenDatabase& database(int selector);
    OpenTree& tree(int selector);
    DatabaseFile& file_of(int tree_selector);
    std::string_view cut(const OpenTree& open, std::string_view key) const;
    int hand_out_tree(int database, TreeInfo info);
    void refuse_if_open(const std::string& identity, std::string_view file) const;
    std::string prepare_file(int selector, std::string_view file, Place place) const;
    void drop_lost_trees(int database);
    // True when trust_seal let a sealed file skip the integrity check.
    bool open_existing(int selector, std::string_view file, Place place, bool read_only, bool trust_seal = false);

    const char* vfs() const;

    // Declared first, so that it outlives every open database that writes through it.
    std::unique_ptr<sqlite::FaultyDiskVfs> faulty_disk_;
    std::map<int, OpenDatabase> databases_;
    std::map<int, OpenTree> trees_;
};

}  // namespace orby
