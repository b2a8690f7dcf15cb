// Rows held in memory, read by one SQL statement as the table `bulk_rows(?)`: how a whole chain
// and its tree are written with one INSERT ... SELECT each instead of a statement per record.
// Private to the record database.
//
// The rows reach SQLite only as a pointer bound to the parameter (sqlite3_bind_pointer with a
// type name of ours), never as SQL text, so no SQL can name other memory; and the table may be
// used only in statements ORBY prepares itself, not in a file's own schema.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

struct sqlite3;

namespace orby::sqlite {

// One row: a number of the caller's, a tree key and a record's stored bytes. The table adds
// the row's place in the list (ordinal: 0, 1, ...). The bytes are not copied: they must
// outlive the statement that reads them.
struct BulkRow {
    std::int64_t number = 0;
    std::string_view key;
    std::string_view body;
};
using BulkRows = std::vector<BulkRow>;

// The pointer type under which rows are bound (Query::bind_rows).
inline constexpr const char* bulk_rows_type = "orby_bulk_rows";

// Makes bulk_rows(rows) known to the connection: columns ordinal, number, key and body.
void register_bulk_rows(sqlite3* connection);

}  // namespace orby::sqlite
