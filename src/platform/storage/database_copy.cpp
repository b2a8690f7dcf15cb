// Copying a database into a new file row by row, salvaging what a damaged file still holds.
//
// Each table is read in ascending id order in batches. When a read meets a damaged page, the
// rows read so far are kept and the reading jumps ahead by a growing stride until it finds
// readable rows again, so one bad page costs only the rows on it. Entries are then kept only
// when their tree and record made it into the copy.
#include "database_file.h"

#include "platform/base/platform_error.h"
#include "platform/storage/record_encoding.h"

#include <limits>
#include <unordered_set>

namespace orby {
namespace {

// One row of any of the four tables, in the column order the salvage queries select.
struct Row {
    std::int64_t id = 0;
    std::int64_t number = 0;
    std::string bytes;
    std::int64_t second_number = 0;
};

constexpr int batch_size = 512;
// After this many failed jumps in a row the rest of the table is given up.
constexpr int maximum_jumps = 62;

template <typename Handle>
void salvage(sqlite::Connection& source, const char* sql, Handle handle) {
    std::int64_t last = 0;
    std::int64_t stride = 1;
    int jumps = 0;
    for (;;) {
        std::vector<Row> rows;
        bool damaged = false;
        try {
            auto query = source.query(sql);
            query.bind(1, last).bind(2, std::int64_t{batch_size});
            while (query.step()) rows.push_back({query.integer(0), query.integer(1), query.blob(2), query.integer(3)});
        } catch (const PlatformError&) {
            damaged = true;
        }
        for (const auto& row : rows) handle(row);
        if (!rows.empty()) {
            last = rows.back().id;
            stride = 1;
            jumps = 0;
        }
        if (!damaged && rows.size() < static_cast<std::size_t>(batch_size)) return;
        if (damaged) {
            if (++jumps > maximum_jumps || last > std::numeric_limits<std::int64_t>::max() - stride) return;
            last += stride;
            stride *= 2;
        }
    }
}

}  // namespace

void DatabaseFile::copy_to(DatabaseFile& target) {
    auto& out = target.connection_;
    target.begin_write();
    std::unordered_set<std::int64_t> chains;
    salvage(connection_, "SELECT id, 0, name, 0 FROM chains WHERE id > ? ORDER BY id LIMIT ?", [&](const Row& row) {
        // A damaged file may repeat a name; the first one read keeps it.
        out.query("INSERT OR IGNORE INTO chains(id, name) VALUES (?, ?)").bind(1, row.id).bind_blob(2, row.bytes).run();
        if (out.changes() > 0) chains.insert(row.id);
    });
    std::unordered_set<std::int64_t> records;
    salvage(connection_, "SELECT ref, chain, body, 0 FROM records WHERE ref > ? ORDER BY ref LIMIT ?", [&](const Row& row) {
        if (!chains.contains(row.number)) return;
        try {
            decode_record(row.bytes);
        } catch (const PlatformError&) {
            return;  // a record that cannot be read back is not worth keeping
        }
        out.query("INSERT INTO records(ref, chain, body) VALUES (?, ?, ?)").bind(1, row.id).bind(2, row.number).bind_blob(3, row.bytes).run();
        records.insert(row.id);
    });
    std::unordered_set<std::int64_t> trees;
    salvage(connection_, "SELECT id, key_length, name, tree_order FROM trees WHERE id > ? ORDER BY id LIMIT ?", [&](const Row& row) {
        out.query("INSERT OR IGNORE INTO trees(id, name, key_length, tree_order) VALUES (?, ?, ?, ?)")
            .bind(1, row.id)
            .bind_blob(2, row.bytes)
            .bind(3, row.number)
            .bind(4, row.second_number)
            .run();
        if (out.changes() > 0) trees.insert(row.id);
    });
    salvage(connection_, "SELECT seq, tree, key, ref FROM entries WHERE seq > ? ORDER BY seq LIMIT ?", [&](const Row& row) {
        if (!trees.contains(row.number) || !records.contains(row.second_number)) return;
        out.query("INSERT INTO entries(seq, tree, key, ref) VALUES (?, ?, ?, ?)")
            .bind(1, row.id)
            .bind(2, row.number)
            .bind_blob(3, row.bytes)
            .bind(4, row.second_number)
            .run();
    });
    target.commit();
}

}  // namespace orby
