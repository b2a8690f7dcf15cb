// The table-valued function bulk_rows: an eponymous virtual table over a BulkRows list.
#include "bulk_rows.h"
#include "sqlite_connection.h"

#include "platform/base/platform_error.h"

#include <sqlite3.h>

#include <new>
#include <string>

namespace orby::sqlite {
namespace {

enum Column { ordinal_column, number_column, key_column, body_column, rows_column };

struct RowsCursor : sqlite3_vtab_cursor {
    const BulkRows* rows = nullptr;
    std::size_t at = 0;
};

int connect(sqlite3* connection, void*, int, const char* const*, sqlite3_vtab** table, char**) {
    const int rc = sqlite3_declare_vtab(connection, "CREATE TABLE x(ordinal INTEGER, number INTEGER, key BLOB, body BLOB, rows HIDDEN)");
    if (rc != SQLITE_OK) return rc;
    // Only statements of ORBY's own: a database file's views and triggers cannot read it.
    sqlite3_vtab_config(connection, SQLITE_VTAB_DIRECTONLY);
    *table = new (std::nothrow) sqlite3_vtab{};
    return *table != nullptr ? SQLITE_OK : SQLITE_NOMEM;
}

int disconnect(sqlite3_vtab* table) {
    delete table;
    return SQLITE_OK;
}

int best_index(sqlite3_vtab*, sqlite3_index_info* info) {
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto& constraint = info->aConstraint[i];
        if (constraint.iColumn != rows_column || constraint.op != SQLITE_INDEX_CONSTRAINT_EQ) continue;
        // Without its rows the table cannot be read: refuse plans that lack them.
        if (!constraint.usable) return SQLITE_CONSTRAINT;
        info->aConstraintUsage[i].argvIndex = 1;
        info->aConstraintUsage[i].omit = 1;
        info->idxNum = 1;
        info->estimatedCost = 1;
        // Rows come in list order, so ORDER BY ordinal costs nothing.
        if (info->nOrderBy == 1 && info->aOrderBy[0].iColumn == ordinal_column && !info->aOrderBy[0].desc)
            info->orderByConsumed = 1;
        return SQLITE_OK;
    }
    return SQLITE_CONSTRAINT;
}

int open_cursor(sqlite3_vtab*, sqlite3_vtab_cursor** cursor) {
    *cursor = new (std::nothrow) RowsCursor{};
    return *cursor != nullptr ? SQLITE_OK : SQLITE_NOMEM;
}

int close_cursor(sqlite3_vtab_cursor* cursor) {
    delete static_cast<RowsCursor*>(cursor);
    return SQLITE_OK;
}

int filter(sqlite3_vtab_cursor* base, int index, const char*, int arguments, sqlite3_value** values) {
    auto* cursor = static_cast<RowsCursor*>(base);
    // Anything but rows bound by ORBY under its own type reads as no rows at all.
    cursor->rows = index == 1 && arguments == 1 ? static_cast<const BulkRows*>(sqlite3_value_pointer(values[0], bulk_rows_type)) : nullptr;
    cursor->at = 0;
    return SQLITE_OK;
}

int next(sqlite3_vtab_cursor* base) {
    ++static_cast<RowsCursor*>(base)->at;
    return SQLITE_OK;
}

int at_end(sqlite3_vtab_cursor* base) {
    const auto* cursor = static_cast<RowsCursor*>(base);
    return cursor->rows == nullptr || cursor->at >= cursor->rows->size();
}

void blob_result(sqlite3_context* context, std::string_view bytes) {
    // Never NULL, even when empty; the bytes outlive the statement, so SQLite need not copy them.
    sqlite3_result_blob64(context, bytes.empty() ? "" : bytes.data(), bytes.size(), SQLITE_STATIC);
}

int column(sqlite3_vtab_cursor* base, sqlite3_context* context, int index) {
    const auto* cursor = static_cast<RowsCursor*>(base);
    const BulkRow& row = (*cursor->rows)[cursor->at];
    switch (index) {
    case ordinal_column: sqlite3_result_int64(context, static_cast<sqlite3_int64>(cursor->at)); break;
    case number_column: sqlite3_result_int64(context, row.number); break;
    case key_column: blob_result(context, row.key); break;
    case body_column: blob_result(context, row.body); break;
    default: sqlite3_result_null(context); break;
    }
    return SQLITE_OK;
}

int row_id(sqlite3_vtab_cursor* base, sqlite3_int64* id) {
    *id = static_cast<sqlite3_int64>(static_cast<RowsCursor*>(base)->at);
    return SQLITE_OK;
}

sqlite3_module make_module() {
    sqlite3_module module{};
    // No xCreate: eponymous only, so no file can hold a table of this kind.
    module.xConnect = connect;
    module.xBestIndex = best_index;
    module.xDisconnect = disconnect;
    module.xOpen = open_cursor;
    module.xClose = close_cursor;
    module.xFilter = filter;
    module.xNext = next;
    module.xEof = at_end;
    module.xColumn = column;
    module.xRowid = row_id;
    return module;
}

const sqlite3_module bulk_rows_module = make_module();

}  // namespace

void register_bulk_rows(sqlite3* connection) {
    if (const int rc = sqlite3_create_module_v2(connection, "bulk_rows", &bulk_rows_module, nullptr, nullptr); rc != SQLITE_OK)
        throw PlatformError(error_number(rc), "bulk_rows: " + std::string(sqlite3_errmsg(connection)));
}

}  // namespace orby::sqlite
