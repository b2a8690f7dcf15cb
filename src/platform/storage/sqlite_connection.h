// A thin owner of one SQLite connection and its prepared statements, used only inside the
// record database: nothing above the platform sees SQLite or its return codes.
//
// Every statement is prepared once, kept for the connection's life, and binds its values.
// A failing call throws PlatformError with ORBY's number for the SQLite result code.
#pragma once

#include "bulk_rows.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace orby::sqlite {

// ORBY's number for an SQLite result code (primary or extended).
int error_number(int result_code);

// One use of a prepared statement: bind, step, read columns; reset when the use ends.
class Query {
public:
    Query(sqlite3_stmt* statement, sqlite3* connection);
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;
    ~Query();

    Query& bind(int index, std::int64_t value);
    Query& bind(int index, double value);
    // The bytes are not copied: they must stay alive as long as this Query.
    Query& bind_blob(int index, std::string_view bytes);
    // The rows that bulk_rows(?) at index reads; they must stay alive as long as this Query.
    Query& bind_rows(int index, const BulkRows& rows);

    // True when a row is ready; false when the statement is done.
    bool step();
    // Runs a statement that returns no rows.
    void run();

    std::int64_t integer(int column) const;
    double real(int column) const;
    std::string blob(int column) const;
    // The same bytes in place, valid until the next step or the end of this Query.
    std::string_view blob_view(int column) const;
    bool is_null(int column) const;

private:
    sqlite3_stmt* statement_;
    sqlite3* connection_;
};

class Connection {
public:
    enum class Mode { read_write, create, memory, read_only };

    // Opens host_path: read_write needs the file, create makes it when missing, memory opens a
    // private in-memory database instead, read_only can never change the file.
    // vfs names the file system layer SQLite works through; null for its own.
    Connection(const std::string& host_path, Mode mode, const char* vfs = nullptr);
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();

    // A prepared statement for sql, prepared on first use. sql must be a string literal: the
    // cache is keyed by its address.
    Query query(const char* sql);

    // Runs SQL text without parameters (pragmas, BEGIN, COMMIT).
    void execute(const char* sql);

    bool in_transaction() const;
    std::int64_t last_insert_id() const;
    // Rows changed by the last INSERT, UPDATE or DELETE.
    std::int64_t changes() const;
    sqlite3* handle() const { return connection_; }

    // The database file's bytes as they stand on disk, read through the connection's own
    // descriptor: a second descriptor, once closed, would drop the locks this process holds.
    std::string file_contents() const;

private:
    sqlite3* connection_ = nullptr;
    std::unordered_map<const char*, sqlite3_stmt*> statements_;
};

[[noreturn]] void fail(int result_code, sqlite3* connection, std::string_view context);

}  // namespace orby::sqlite
