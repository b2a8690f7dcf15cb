// SQLite connection and statement ownership, and SQLite result codes as ORBY's numbers.
#include "sqlite_connection.h"

#include "platform/base/message_numbers.h"
#include "platform/base/platform_error.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>

namespace orby::sqlite {

// Only the low byte (the primary code) is looked at, because extended codes are on:
// SQLITE_IOERR_SHORT_READ (522) masks to SQLITE_IOERR (10) and maps to io_error.
int error_number(int result_code) {
    switch (result_code & 0xFF) {
    case SQLITE_CORRUPT: return message::marked_invalid;
    case SQLITE_NOTADB: return message::invalid_database;
    case SQLITE_FULL: return message::disk_full;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return message::sharing_violation;
    case SQLITE_CANTOPEN: return message::cannot_open;
    case SQLITE_IOERR: return message::io_error;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH: return message::dos_base + 5;
    case SQLITE_NOMEM: return message::out_of_memory;
    case SQLITE_TOOBIG: return message::record_too_big;
    default: return message::internal_error;
    }
}

// The detail prefers the connection's last message and falls back to SQLite's generic text for the
// code when no connection is given; it always throws.
void fail(int result_code, sqlite3* connection, std::string_view context) {
    std::string detail(context);
    detail += ": ";
    detail += connection != nullptr ? sqlite3_errmsg(connection) : sqlite3_errstr(result_code);
    throw PlatformError(error_number(result_code), detail);
}

// The Query borrows a statement that the Connection's cache owns and never finalizes it.
Query::Query(sqlite3_stmt* statement, sqlite3* connection) : statement_(statement), connection_(connection) {}

// Resetting and clearing bindings leaves the cached statement ready for the next query() of the
// same SQL, with no parameters carried over.
Query::~Query() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

Query& Query::bind(int index, std::int64_t value) {
    if (const int rc = sqlite3_bind_int64(statement_, index, value); rc != SQLITE_OK) fail(rc, connection_, "bind");
    return *this;
}

Query& Query::bind(int index, double value) {
    if (const int rc = sqlite3_bind_double(statement_, index, value); rc != SQLITE_OK) fail(rc, connection_, "bind");
    return *this;
}

Query& Query::bind_blob(int index, std::string_view bytes) {
    // A non-null pointer with length 0 binds an empty blob, never NULL. SQLite reads the
    // bytes in place (no copy): they outlive this Query, which resets the statement.
    const char* data = bytes.empty() ? "" : bytes.data();
    const int rc = sqlite3_bind_blob64(statement_, index, data, bytes.size(), SQLITE_STATIC);
    if (rc != SQLITE_OK) fail(rc, connection_, "bind");
    return *this;
}

// No destructor is passed, so rows must stay alive for as long as the statement is stepped.
Query& Query::bind_rows(int index, const BulkRows& rows) {
    // SQLite only hands the pointer back to bulk_rows, which asks for it by the same type.
    const int rc = sqlite3_bind_pointer(statement_, index, const_cast<BulkRows*>(&rows), bulk_rows_type, nullptr);
    if (rc != SQLITE_OK) fail(rc, connection_, "bind");
    return *this;
}

// Any code other than ROW or DONE throws, with the statement's SQL as context.
bool Query::step() {
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    fail(rc, connection_, sqlite3_sql(statement_));
}

// Steps to the end and discards any rows.
void Query::run() {
    while (step()) {
    }
}

std::int64_t Query::integer(int column) const { return sqlite3_column_int64(statement_, column); }

double Query::real(int column) const { return sqlite3_column_double(statement_, column); }

// A NULL column and an empty blob both give an empty string; the bytes are copied, so the result
// outlives the next step.
std::string Query::blob(int column) const {
    const void* data = sqlite3_column_blob(statement_, column);
    const int size = sqlite3_column_bytes(statement_, column);
    return data == nullptr ? std::string() : std::string(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// The view points into SQLite's column buffer and stays valid only until the statement is stepped
// or reset again.
std::string_view Query::blob_view(int column) const {
    const void* data = sqlite3_column_blob(statement_, column);
    const int size = sqlite3_column_bytes(statement_, column);
    return data == nullptr ? std::string_view() : std::string_view(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

bool Query::is_null(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }

// NOMUTEX means one thread at a time per connection. read_only opens read-only and every other
// mode read-write; create and memory add CREATE, and memory opens ":memory:", using host_path only
// in error text.
Connection::Connection(const std::string& host_path, Mode mode, const char* vfs) {
    const bool memory = mode == Mode::memory;
    int flags = SQLITE_OPEN_NOMUTEX;
    flags |= mode == Mode::read_only ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (mode == Mode::create || memory) flags |= SQLITE_OPEN_CREATE;
    if (memory) flags |= SQLITE_OPEN_MEMORY;
    const int rc = sqlite3_open_v2(memory ? ":memory:" : host_path.c_str(), &connection_, flags, vfs);
    if (rc != SQLITE_OK) {
        // A file the merchant may not read is not a missing file: say so.
        const int host_errno = connection_ != nullptr ? sqlite3_system_errno(connection_) : 0;
        const bool denied = (rc & 0xFF) == SQLITE_CANTOPEN && (host_errno == EACCES || host_errno == EPERM);
        const int number = denied ? message::access_denied : error_number(rc);
        const std::string detail = connection_ != nullptr ? sqlite3_errmsg(connection_) : sqlite3_errstr(rc);
        // sqlite3_open_v2 may hand back a handle even when it fails; it is closed here (closing
        // null does nothing) so that the destructor never runs on a half-built object.
        sqlite3_close(connection_);
        connection_ = nullptr;
        throw PlatformError(number, "open " + host_path + ": " + detail);
    }
    // Turned on so that file_contents can tell a short read apart; error_number masks the extended
    // codes back down.
    sqlite3_extended_result_codes(connection_, 1);
}

// Statements are finalized first, because sqlite3_close refuses to close a connection with
// unfinalized statements.
Connection::~Connection() {
    for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
    sqlite3_close(connection_);
}

// Each SQL text is prepared once and then reused from statements_; every Query for the same text
// shares that one statement, so its rows must be finished before the same SQL is queried again.
Query Connection::query(const char* sql) {
    auto found = statements_.find(sql);
    if (found == statements_.end()) {
        sqlite3_stmt* statement = nullptr;
        const int rc = sqlite3_prepare_v3(connection_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
        if (rc != SQLITE_OK) fail(rc, connection_, sql);
        found = statements_.emplace(sql, statement).first;
    }
    return Query(found->second, connection_);
}

// sqlite3_exec may run several statements separated by semicolons; its error message is copied
// before sqlite3_free releases it.
void Connection::execute(const char* sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(connection_, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        const std::string detail = std::string(sql) + ": " + (message != nullptr ? message : sqlite3_errstr(rc));
        sqlite3_free(message);
        throw PlatformError(error_number(rc), detail);
    }
}

std::int64_t Connection::last_insert_id() const { return sqlite3_last_insert_rowid(connection_); }

std::int64_t Connection::changes() const { return sqlite3_changes64(connection_); }

// Reads the main database file straight through its VFS handle in 1 MiB blocks: a 2.5 MiB file is
// read as 1, 1 and 0.5 MiB. The length is the file size at the start.
std::string Connection::file_contents() const {
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(connection_, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || file == nullptr ||
        file->pMethods == nullptr)
        throw PlatformError(message::io_error, "no file behind the connection");
    sqlite3_int64 size = 0;
    if (const int rc = file->pMethods->xFileSize(file, &size); rc != SQLITE_OK) fail(rc, connection_, "file size");
    std::string bytes(static_cast<std::size_t>(size), '\0');
    constexpr sqlite3_int64 block = 1 << 20;
    for (sqlite3_int64 offset = 0; offset < size; offset += block) {
        // The amount fits an int because it is never more than block.
        const int amount = static_cast<int>(std::min(block, size - offset));
        const int rc = file->pMethods->xRead(file, bytes.data() + offset, amount, offset);
        // A short read fills the rest with zeros, which is what a reader of a cut file wants.
        if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) fail(rc, connection_, "read");
    }
    return bytes;
}

// Autocommit is off exactly while an explicit transaction is open.
bool Connection::in_transaction() const { return sqlite3_get_autocommit(connection_) == 0; }

}  // namespace orby::sqlite
