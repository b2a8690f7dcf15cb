// Chains, records and B+ trees of one database file, as SQLite tables.
#include "database_file.h"

#include "platform/base/message_numbers.h"
#include "platform/base/platform_error.h"
#include "platform/storage/record_encoding.h"

#include <algorithm>

namespace orby {
namespace {

// "ORBY" in the SQLite header: how a file says it is one of ours.
constexpr std::int64_t application_id = 0x4F524259;
// check_schema refuses with invalid_database any file whose user_version differs from this, and
// schema_sql writes the same value 1 when it creates a file, so the two must change together.
constexpr std::int64_t schema_version = 1;

// Run as one script inside create_schema's transaction. records.ref is AUTOINCREMENT, so a deleted
// record's reference is never handed out again; append_keyed reads the next one from
// sqlite_sequence. entries.seq rises with each insert, and ordering by key then seq gives equal
// keys in insertion order. Names and keys are BLOBs, so they compare byte by byte.
constexpr const char* schema_sql = R"(
CREATE TABLE chains(id INTEGER PRIMARY KEY, name BLOB NOT NULL UNIQUE);
CREATE TABLE records(ref INTEGER PRIMARY KEY AUTOINCREMENT, chain INTEGER NOT NULL, body BLOB NOT NULL);
CREATE INDEX records_by_chain ON records(chain);
CREATE TABLE trees(id INTEGER PRIMARY KEY, name BLOB NOT NULL UNIQUE,
                   key_length INTEGER NOT NULL, tree_order INTEGER NOT NULL);
CREATE TABLE entries(seq INTEGER PRIMARY KEY, tree INTEGER NOT NULL, key BLOB NOT NULL,
                     ref INTEGER NOT NULL);
CREATE INDEX entries_by_key ON entries(tree, key);
PRAGMA application_id = 1330791001;
PRAGMA user_version = 1;
)";

}  // namespace

// Only opens the connection in the given mode through the named VFS; create, open, open_read_only
// and hold add the settings and checks each kind of open needs.
DatabaseFile::DatabaseFile(const std::string& host_path, sqlite::Connection::Mode mode, const char* vfs)
    : connection_(host_path, mode, vfs) {
    // Registers bulk_rows on this connection, the row source that append_keyed's INSERT … SELECT
    // statements read from; every factory gets it, since each goes through this constructor.
    sqlite::register_bulk_rows(connection_.handle());
}

// configure runs before any transaction, because lock() relies on locking_mode being EXCLUSIVE to
// keep its lock after COMMIT; the tables are written only once the file is locked.
std::unique_ptr<DatabaseFile> DatabaseFile::create(const std::string& host_path, bool in_memory, const char* vfs) {
    using Mode = sqlite::Connection::Mode;
    std::unique_ptr<DatabaseFile> file(new DatabaseFile(host_path, in_memory ? Mode::memory : Mode::create, vfs));
    file->configure();
    file->lock();
    file->create_schema();
    return file;
}

// Same settings and lock as create, then check_schema and, only when check is set, the full
// integrity_check, which reads the whole file and is the step a sealed open may skip.
std::unique_ptr<DatabaseFile> DatabaseFile::open(const std::string& host_path, bool check, const char* vfs) {
    std::unique_ptr<DatabaseFile> file(new DatabaseFile(host_path, sqlite::Connection::Mode::read_write, vfs));
    file->configure();
    file->lock();
    file->check_schema();
    if (check) file->check_integrity();
    return file;
}

std::unique_ptr<DatabaseFile> DatabaseFile::open_read_only(const std::string& host_path, const char* vfs) {
    std::unique_ptr<DatabaseFile> file(new DatabaseFile(host_path, sqlite::Connection::Mode::read_only, vfs));
    // No journal mode, lock or other setting that would have to touch the file: a reader of a
    // distributed copy (perhaps on a write-protected disk) never changes a byte of it.
    file->connection_.execute("PRAGMA query_only = ON");
    file->connection_.execute("PRAGMA cell_size_check = ON");
    // A negative cache_size is in KiB, so this asks for about 16000 KiB of page cache.
    file->connection_.execute("PRAGMA cache_size = -16000");
    file->check_schema();
    file->check_integrity();
    return file;
}

// The exclusive transaction is begun and never ended, so the lock lasts as long as this
// connection, that is until the returned object is destroyed. A lock attempt failing with
// invalid_database or marked_invalid gives null, the empty handle HeldDatabase keeps for a
// non-SQLite file; any other error propagates.
std::unique_ptr<DatabaseFile> DatabaseFile::hold(const std::string& host_path, const char* vfs) {
    std::unique_ptr<DatabaseFile> file(new DatabaseFile(host_path, sqlite::Connection::Mode::read_write, vfs));
    try {
        // Never committed: the transaction holds the lock and writes nothing.
        file->connection_.execute("BEGIN EXCLUSIVE");
    } catch (const PlatformError& error) {
        // A file SQLite cannot even lock is one no ORBY can have open either.
        if (error.number() == message::invalid_database || error.number() == message::marked_invalid) return nullptr;
        throw;
    }
    return file;
}

void DatabaseFile::configure() {
    // A rollback journal beside the file during a write and none after it: the file alone is
    // the catalog. FULL sync so that a committed action survives a power cut. The exclusive
    // lock keeps a second ORBY from writing the same catalog.
    connection_.execute("PRAGMA journal_mode = DELETE");
    connection_.execute("PRAGMA synchronous = FULL");
    connection_.execute("PRAGMA locking_mode = EXCLUSIVE");
    // cell_size_check has SQLite check each b-tree page as it is first read, so a damaged page
    // surfaces as an error instead of misread rows.
    connection_.execute("PRAGMA cell_size_check = ON");
    // Deleted rows and freed pages are zeroed, so a page-by-page salvage never brings back a
    // product the merchant deleted.
    connection_.execute("PRAGMA secure_delete = ON");
    connection_.execute("PRAGMA cache_size = -16000");
}

// With locking_mode EXCLUSIVE the lock taken by this empty exclusive transaction is kept after its
// COMMIT, so the file stays locked against other processes until the connection closes; a file
// another process holds makes this throw.
void DatabaseFile::lock() {
    connection_.execute("BEGIN EXCLUSIVE");
    connection_.execute("COMMIT");
}

void DatabaseFile::create_schema() {
    connection_.execute("BEGIN");
    try {
        connection_.execute(schema_sql);
        connection_.execute("COMMIT");
    } catch (...) {
        if (connection_.in_transaction()) connection_.execute("ROLLBACK");
        throw;
    }
}

// Three checks, all failing with invalid_database: the application id, the format version, and the
// four tables by name (their columns are not compared). An empty file reads application_id 0 and
// fails the first.
void DatabaseFile::check_schema() {
    auto id = connection_.query("PRAGMA application_id");
    if (!id.step() || id.integer(0) != application_id)
        throw PlatformError(message::invalid_database, "not a database of ORBY's");
    auto version = connection_.query("PRAGMA user_version");
    if (!version.step() || version.integer(0) != schema_version)
        throw PlatformError(message::invalid_database, "unknown database format version");
    auto tables = connection_.query(
        "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name IN ('chains', 'records', 'trees', 'entries')");
    if (!tables.step() || tables.integer(0) != 4)
        throw PlatformError(message::invalid_database, "tables missing");
}

// integrity_check yields the single row ok for a sound file and rows describing problems
// otherwise, so only the first row is compared; failure is marked_invalid, unlike the format
// errors above.
void DatabaseFile::check_integrity() {
    auto check = connection_.query("PRAGMA integrity_check");
    if (!check.step() || check.blob(0) != "ok")
        throw PlatformError(message::marked_invalid, "integrity check failed");
}

// Joins whatever transaction is open, automatic or explicit, or starts one; each writing method
// below calls it first, which is how writes gather until commit. IMMEDIATE takes the write lock at
// BEGIN rather than at the first write.
void DatabaseFile::begin_write() {
    if (!connection_.in_transaction()) connection_.execute("BEGIN IMMEDIATE");
}

// A no-op when no transaction is open, so committing a database that was only read, or committing
// twice, does nothing.
void DatabaseFile::commit() {
    if (!connection_.in_transaction()) return;
    try {
        connection_.execute("COMMIT");
    } catch (...) {
        // A commit that could not reach the disk leaves nothing half done behind.
        rollback();
        throw;
    }
}

// chain_ids_ is cleared before ROLLBACK, so it is gone even if ROLLBACK throws: chains created in
// the undone transaction vanish, and a cached id would let append_encoded file records under a
// chain row that no longer exists.
void DatabaseFile::rollback() {
    chain_ids_.clear();
    if (connection_.in_transaction()) connection_.execute("ROLLBACK");
}

// Hits are cached; a missing chain is not, so it is looked up again until made_chain_id creates
// it.
std::optional<std::int64_t> DatabaseFile::chain_id(std::string_view chain) {
    const std::string name(chain);
    if (auto found = chain_ids_.find(name); found != chain_ids_.end()) return found->second;
    auto query = connection_.query("SELECT id FROM chains WHERE name = ?");
    query.bind_blob(1, chain);
    if (!query.step()) return std::nullopt;
    const auto id = query.integer(0);
    chain_ids_.emplace(name, id);
    return id;
}

// Chain rows are inserted here without an id and never deleted, so id order is creation order.
std::vector<std::string> DatabaseFile::chain_names() {
    std::vector<std::string> names;
    auto query = connection_.query("SELECT name FROM chains ORDER BY id");
    while (query.step()) names.push_back(query.blob(0));
    return names;
}

RecordRef DatabaseFile::append(std::string_view chain, const Term& record) {
    return append_encoded(chain, encode_record(record));
}

// Writes the chain row on first use, so callers must already be inside begin_write, as
// append_encoded and append_keyed are.
std::int64_t DatabaseFile::made_chain_id(std::string_view chain) {
    if (const auto id = chain_id(chain)) return *id;
    connection_.query("INSERT INTO chains(name) VALUES (?)").bind_blob(1, chain).run();
    const auto id = connection_.last_insert_id();
    chain_ids_.emplace(std::string(chain), id);
    return id;
}

// begin_write comes first because creating the chain is itself a write that must join the same
// transaction. The reference returned is the AUTOINCREMENT ref, above every reference this file
// ever gave.
RecordRef DatabaseFile::append_encoded(std::string_view chain, std::string_view body) {
    begin_write();
    const auto id = made_chain_id(chain);
    connection_.query("INSERT INTO records(chain, body) VALUES (?, ?)").bind(1, id).bind_blob(2, body).run();
    return connection_.last_insert_id();
}

// Each element of rows carries a key and an encoded body. The record made from the i-th row gets
// first_ref + i. An empty batch returns before begin_write, writing nothing, not even the chain.
void DatabaseFile::append_keyed(std::string_view chain, std::int64_t tree, const sqlite::BulkRows& rows) {
    if (rows.empty()) return;
    begin_write();
    const auto id = made_chain_id(chain);
    std::int64_t first_ref = 0;
    std::int64_t first_seq = 0;
    {
        // What AUTOINCREMENT would hand out next (one past both the largest reference ever given
        // and the largest there is), and the next entry number.
        auto next = connection_.query(
            "SELECT max(coalesce((SELECT seq FROM sqlite_sequence WHERE name = 'records'), 0),"
            " coalesce((SELECT max(ref) FROM records), 0)) + 1, (SELECT coalesce(max(seq), 0) + 1 FROM entries)");
        // A SELECT without FROM always yields one row, so step's result needs no check.
        next.step();
        // Example: a sequence of 40 left by deletions and max(ref) 37 give first_ref 41, so three
        // rows become refs 41, 42, 43; an empty records table gives 1.
        first_ref = next.integer(0);
        first_seq = next.integer(1);
    }
    // An explicit reference in an AUTOINCREMENT table moves its sequence on as well, so later
    // appends go on from the last of these.
    connection_.query("INSERT INTO records(ref, chain, body) SELECT ?1 + ordinal, ?2, body FROM bulk_rows(?3)")
        .bind(1, first_ref)
        .bind(2, id)
        .bind_rows(3, rows)
        .run();
    // In key order (bytes, as SQLite compares blobs), equal keys in the order of rows: seq then
    // keeps the order among equal keys that the tree promises.
    sqlite::BulkRows entries;
    entries.reserve(rows.size());
    // Each entry's number is its row's position i, so its ref becomes first_ref + i, the reference
    // that row's record got above, wherever sorting moves the entry.
    for (std::size_t i = 0; i < rows.size(); ++i) entries.push_back({static_cast<std::int64_t>(i), rows[i].key, {}});
    // std::string's < compares bytes as unsigned char, the order SQLite gives blobs. Example: keys
    // B, A, B give A seq first_seq, then the two B entries first_seq+1 and +2 in row order.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    // seq is first_seq plus the position in the sorted list, so within this batch seq order
    // follows key order.
    connection_.query("INSERT INTO entries(seq, tree, key, ref) SELECT ?1 + ordinal, ?2, key, ?3 + number FROM bulk_rows(?4)")
        .bind(1, first_seq)
        .bind(2, tree)
        .bind(3, first_ref)
        .bind_rows(4, entries)
        .run();
}

// A missing reference throws bad_reference; whatever decode_record throws for an unreadable body
// passes through.
Term DatabaseFile::read(RecordRef ref) {
    auto query = connection_.query("SELECT body FROM records WHERE ref = ?");
    query.bind(1, ref);
    if (!query.step()) throw PlatformError(message::bad_reference, "no record " + std::to_string(ref));
    return decode_record(query.blob(0));
}

// The LEFT JOIN keeps an entry whose record is gone, with a null body, so a gone record
// (bad_reference) is told apart from a missing key (false).
bool DatabaseFile::read_keyed_bytes(std::int64_t tree, std::string_view key, void (*use)(void*, std::string_view), void* context) {
    auto query = connection_.query(
        "SELECT e.ref, r.body FROM entries e LEFT JOIN records r ON r.ref = e.ref WHERE e.tree = ? AND e.key = ? ORDER BY e.seq LIMIT 1");
    query.bind(1, tree).bind_blob(2, key);
    if (!query.step()) return false;
    // An entry whose record is gone: the same refusal as reading that reference.
    if (query.is_null(1)) throw PlatformError(message::bad_reference, "no record " + std::to_string(query.integer(0)));
    // The view points into the current row and is valid only while the query is neither stepped
    // nor destroyed, hence use is called here.
    use(context, query.blob_view(1));
    return true;
}

// Encoding happens before begin_write, so a Term that fails to encode starts no transaction;
// changes() is 0 only when no row has that ref.
void DatabaseFile::replace(RecordRef ref, const Term& record) {
    const std::string body = encode_record(record);
    begin_write();
    connection_.query("UPDATE records SET body = ? WHERE ref = ?").bind_blob(1, body).bind(2, ref).run();
    if (connection_.changes() == 0) throw PlatformError(message::bad_reference, "no record " + std::to_string(ref));
}

// Entries referring to the record stay in their trees; read_keyed_bytes and each_first_entry_body
// report such an entry as bad_reference.
void DatabaseFile::remove(RecordRef ref) {
    begin_write();
    connection_.query("DELETE FROM records WHERE ref = ?").bind(1, ref).run();
    if (connection_.changes() == 0) throw PlatformError(message::bad_reference, "no record " + std::to_string(ref));
}

// Ordered by ref, which is chain order since refs only rise; a missing chain gives an empty result
// without reading records.
std::vector<std::pair<RecordRef, Term>> DatabaseFile::records(std::string_view chain) {
    std::vector<std::pair<RecordRef, Term>> result;
    const auto id = chain_id(chain);
    if (!id) return result;
    auto query = connection_.query("SELECT ref, body FROM records WHERE chain = ? ORDER BY ref");
    query.bind(1, *id);
    while (query.step()) result.emplace_back(query.integer(0), decode_record(query.blob(1)));
    return result;
}

// Records are decoded and visited while the statement is open, so only one decoded record is held
// at a time.
void DatabaseFile::each_record(std::string_view chain, const std::function<void(RecordRef, const Term&)>& visit) {
    const auto id = chain_id(chain);
    if (!id) return;
    auto query = connection_.query("SELECT ref, body FROM records WHERE chain = ? ORDER BY ref");
    query.bind(1, *id);
    while (query.step()) visit(query.integer(0), decode_record(query.blob(1)));
}

std::vector<RecordRef> DatabaseFile::refs(std::string_view chain) {
    std::vector<RecordRef> result;
    const auto id = chain_id(chain);
    if (!id) return result;
    auto query = connection_.query("SELECT ref FROM records WHERE chain = ? ORDER BY ref");
    query.bind(1, *id);
    while (query.step()) result.push_back(query.integer(0));
    return result;
}

// A deleted largest id may be given again, but always above every tree that remains, so id order
// is creation order.
std::vector<TreeInfo> DatabaseFile::trees() {
    std::vector<TreeInfo> result;
    auto query = connection_.query("SELECT id, name, key_length, tree_order FROM trees ORDER BY id");
    while (query.step())
        result.push_back({query.integer(0), query.blob(1), static_cast<int>(query.integer(2)), static_cast<int>(query.integer(3))});
    return result;
}

std::optional<TreeInfo> DatabaseFile::find_tree(std::string_view name) {
    auto query = connection_.query("SELECT id, key_length, tree_order FROM trees WHERE name = ?");
    query.bind_blob(1, name);
    if (!query.step()) return std::nullopt;
    return TreeInfo{query.integer(0), std::string(name), static_cast<int>(query.integer(1)), static_cast<int>(query.integer(2))};
}

bool DatabaseFile::tree_exists(std::int64_t id) {
    auto query = connection_.query("SELECT 1 FROM trees WHERE id = ?");
    query.bind(1, id);
    return query.step();
}

// The name is checked first so a duplicate fails with tree_exists rather than on the UNIQUE
// constraint, and before begin_write so the refusal starts no transaction.
TreeInfo DatabaseFile::create_tree(std::string_view name, int key_length, int order) {
    if (find_tree(name)) throw PlatformError(message::tree_exists, "tree exists: " + std::string(name));
    begin_write();
    connection_.query("INSERT INTO trees(name, key_length, tree_order) VALUES (?, ?, ?)")
        .bind_blob(1, name)
        .bind(2, std::int64_t{key_length})
        .bind(3, std::int64_t{order})
        .run();
    return TreeInfo{connection_.last_insert_id(), std::string(name), key_length, order};
}

// The tree's entries go with it in the same transaction; the records they referred to stay.
void DatabaseFile::delete_tree(std::int64_t id) {
    begin_write();
    connection_.query("DELETE FROM entries WHERE tree = ?").bind(1, id).run();
    connection_.query("DELETE FROM trees WHERE id = ?").bind(1, id).run();
}

std::int64_t DatabaseFile::key_count(std::int64_t tree) {
    auto query = connection_.query("SELECT count(*) FROM entries WHERE tree = ?");
    query.bind(1, tree);
    query.step();
    return query.integer(0);
}

// The oldest entry with this key, by seq; the key returned is the one passed, equal byte for byte
// to the stored one.
std::optional<TreeEntry> DatabaseFile::search(std::int64_t tree, std::string_view key) {
    auto query = connection_.query("SELECT seq, ref FROM entries WHERE tree = ? AND key = ? ORDER BY seq LIMIT 1");
    query.bind(1, tree).bind_blob(2, key);
    if (!query.step()) return std::nullopt;
    return TreeEntry{std::string(key), query.integer(1), query.integer(0)};
}

// seq is left to SQLite, which assigns one past the largest, so the new entry follows every equal
// key already there.
void DatabaseFile::insert(std::int64_t tree, std::string_view key, RecordRef ref) {
    begin_write();
    connection_.query("INSERT INTO entries(tree, key, ref) VALUES (?, ?, ?)").bind(1, tree).bind_blob(2, key).bind(3, ref).run();
}

// The subquery picks the oldest entry with this key and reference, so of two identical entries
// only one goes; changes() tells whether any did.
bool DatabaseFile::remove_key(std::int64_t tree, std::string_view key, RecordRef ref) {
    begin_write();
    connection_
        .query("DELETE FROM entries WHERE seq = (SELECT seq FROM entries WHERE tree = ? AND key = ? AND ref = ? ORDER BY seq LIMIT 1)")
        .bind(1, tree)
        .bind_blob(2, key)
        .bind(3, ref)
        .run();
    return connection_.changes() > 0;
}

std::optional<TreeEntry> DatabaseFile::first(std::int64_t tree) {
    auto query = connection_.query("SELECT key, ref, seq FROM entries WHERE tree = ? ORDER BY key, seq LIMIT 1");
    query.bind(1, tree);
    if (!query.step()) return std::nullopt;
    return TreeEntry{query.blob(0), query.integer(1), query.integer(2)};
}

// The row-value comparison finds the next entry in (key, seq) order from values alone, so it works
// even when the given entry was deleted meanwhile. Example: with (A,5), (B,2), (B,9), after (B,2)
// comes (B,9), and after (B,9) nothing.
std::optional<TreeEntry> DatabaseFile::after(std::int64_t tree, const TreeEntry& entry) {
    auto query = connection_.query(
        "SELECT key, ref, seq FROM entries WHERE tree = ? AND (key, seq) > (?, ?) ORDER BY key, seq LIMIT 1");
    query.bind(1, tree).bind_blob(2, entry.key).bind(3, entry.seq);
    if (!query.step()) return std::nullopt;
    return TreeEntry{query.blob(0), query.integer(1), query.integer(2)};
}

std::vector<TreeEntry> DatabaseFile::entries(std::int64_t tree) {
    std::vector<TreeEntry> result;
    auto query = connection_.query("SELECT key, ref, seq FROM entries WHERE tree = ? ORDER BY key, seq");
    query.bind(1, tree);
    while (query.step()) result.push_back({query.blob(0), query.integer(1), query.integer(2)});
    return result;
}

void DatabaseFile::each_entry(std::int64_t tree, const std::function<void(const TreeEntry&)>& visit) {
    auto query = connection_.query("SELECT key, ref, seq FROM entries WHERE tree = ? ORDER BY key, seq");
    query.bind(1, tree);
    while (query.step()) visit(TreeEntry{query.blob(0), query.integer(1), query.integer(2)});
}

std::vector<RecordRef> DatabaseFile::entry_refs(std::int64_t tree) {
    std::vector<RecordRef> result;
    auto query = connection_.query("SELECT ref FROM entries WHERE tree = ? ORDER BY key, seq");
    query.bind(1, tree);
    while (query.step()) result.push_back(query.integer(0));
    return result;
}

// Visits each distinct key once, with the body of its oldest entry. The first key whose record is
// gone throws bad_reference, after the keys before it were already visited.
void DatabaseFile::each_first_entry_body(
    std::int64_t tree, const std::function<void(std::string_view key, std::string_view body)>& visit) {
    auto query = connection_.query(
        "SELECT e.key, r.body FROM entries e LEFT JOIN records r ON r.ref = e.ref WHERE e.tree = ? ORDER BY e.key, e.seq");
    query.bind(1, tree);
    std::optional<std::string> previous;
    while (query.step()) {
        const std::string_view key = query.blob_view(0);
        // Equal keys keep their insertion order: only the first is the one a search finds.
        if (previous && *previous == key) continue;
        if (query.is_null(1)) throw PlatformError(message::bad_reference, "no record for key " + std::string(key));
        // Copied into a string because the key's view dies at the next step; visit receives a view
        // of this copy.
        previous = key;
        visit(*previous, query.blob_view(1));
    }
}

}  // namespace orby
