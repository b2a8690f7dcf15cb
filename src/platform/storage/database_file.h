// One open database file of the record database: named chains of typed records and named
// B+ trees of string keys, kept in SQLite tables. The selector-level service (database.h) is
// what the rest of ORBY calls; this class is its storage.
//
// Tables: chains(id, name), records(ref, chain, body; refs never reused), trees(id, name, key_length, tree_order),
// entries(seq, tree, key, ref). A record's reference is its row id, so it never changes while
// the record lives, and a chain's order is the order of its references. Tree keys are blobs,
// compared byte by byte; equal keys keep the order of their entries' seq (insertion order).
//
// Every write starts a transaction when none is open; nothing is committed until commit().
#pragma once

#include "platform/storage/database_types.h"
#include "platform/storage/record_term.h"
#include "sqlite_connection.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orby {

class DatabaseFile {
public:
    // A new database: file at host_path (which must not exist), or a private in-memory one.
    static std::unique_ptr<DatabaseFile> create(const std::string& host_path, bool in_memory, const char* vfs = nullptr);
    // An existing file. With check, a file that fails the integrity check is 1317 and one that
    // is not ORBY's is 1303; without it (recovery) only the second is refused.
    static std::unique_ptr<DatabaseFile> open(const std::string& host_path, bool check, const char* vfs = nullptr);
    // An existing file, checked like open, that this connection can never write: every write
    // fails (1301 range) and the file's bytes stay as they are.
    static std::unique_ptr<DatabaseFile> open_read_only(const std::string& host_path, const char* vfs = nullptr);

    // Takes the write lock of an existing file and keeps it until the object is destroyed, for
    // deleting, replacing or reading the file whole: 7032 when another process has the file
    // open. A journal left by a crash is played back first. Nothing when the file is not an
    // SQLite database at all, or too damaged to lock, which no ORBY can hold either.
    static std::unique_ptr<DatabaseFile> hold(const std::string& host_path, const char* vfs = nullptr);

    // Takes the lock that keeps other processes out while the file is open (7032 when another
    // holds it).
    void lock();

    // The file's bytes on disk, read without dropping the locks held on it.
    std::string contents() const { return connection_.file_contents(); }

    // 1317 unless SQLite's integrity check passes.
    void check_integrity();

    void begin_write();
    bool in_transaction() const { return connection_.in_transaction(); }
    void commit();
    void rollback();

    std::vector<std::string> chain_names();
    RecordRef append(std::string_view chain, const Term& record);
    // The same for a record already in its stored form (encode_record's bytes).
    RecordRef append_encoded(std::string_view chain, std::string_view body);
    // Appends the records of rows (stored bytes) to chain in their order and enters each under
    // its key in tree, each table written by one statement: the references are exactly those
    // that appending one by one would give, and the tree's order the same (equal keys in the
    // order of rows). The entries are numbered in key order, so that the table and its index
    // both grow at their ends.
    void append_keyed(std::string_view chain, std::int64_t tree, const sqlite::BulkRows& rows);
    Term read(RecordRef ref);
    // Hands the stored bytes of the record the first entry of key in tree refers to, in place,
    // to use(context, bytes): found and read in one statement. False when tree has no entry for key.
    bool read_keyed_bytes(std::int64_t tree, std::string_view key, void (*use)(void*, std::string_view), void* context);
    void replace(RecordRef ref, const Term& record);
    void remove(RecordRef ref);
    std::vector<std::pair<RecordRef, Term>> records(std::string_view chain);
    // The same one record at a time, so that a whole chain is never held in memory.
    void each_record(std::string_view chain, const std::function<void(RecordRef, const Term&)>& visit);
    std::vector<RecordRef> refs(std::string_view chain);

    std::vector<TreeInfo> trees();
    std::optional<TreeInfo> find_tree(std::string_view name);
    bool tree_exists(std::int64_t id);
    TreeInfo create_tree(std::string_view name, int key_length, int order);
    void delete_tree(std::int64_t id);
    std::int64_t key_count(std::int64_t tree);
    std::optional<TreeEntry> search(std::int64_t tree, std::string_view key);
    void insert(std::int64_t tree, std::string_view key, RecordRef ref);
    bool remove_key(std::int64_t tree, std::string_view key, RecordRef ref);
    std::optional<TreeEntry> first(std::int64_t tree);
    std::optional<TreeEntry> after(std::int64_t tree, const TreeEntry& entry);
    std::vector<TreeEntry> entries(std::int64_t tree);
    void each_entry(std::int64_t tree, const std::function<void(const TreeEntry&)>& visit);
    std::vector<RecordRef> entry_refs(std::int64_t tree);
    // Each key of tree once, in key order, with the stored bytes of the record its first entry
    // names (the one search finds), in one pass over the tree: 1306 for an entry whose record
    // is gone. The views live only during the call.
    void each_first_entry_body(std::int64_t tree,
                               const std::function<void(std::string_view key, std::string_view body)>& visit);

private:
    DatabaseFile(const std::string& host_path, sqlite::Connection::Mode mode, const char* vfs);
    void configure();
    void create_schema();
    void check_schema();
    std::optional<std::int64_t> chain_id(std::string_view chain);
    // The chain's id, the chain made first when it is new.
    std::int64_t made_chain_id(std::string_view chain);

    sqlite::Connection connection_;
    // Chain name to id, for the chains met since the last rollback.
    std::unordered_map<std::string, std::int64_t> chain_ids_;
};

}  // namespace orby
