// Salvage of a damaged database file, page by page. SQLite's file format is documented and
// stable: a file is a row of equal pages, and every row of a table lives in a cell of a leaf
// page of that table's B-tree, which says on its own which rowid and which columns it holds.
// So the rows of the pages that survive can be read whatever became of the pages above them
// (a damaged root or interior page hides whole subtrees from SQLite itself), in any order, and
// from a file cut short. Only the first page must be whole: it gives the page size.
//
// The four tables of ORBY's files have column shapes that tell them apart (chains: name;
// records: chain, body; trees: name, key length, order; entries: tree, key, ref), so every
// cell is put back into its table by its shape alone. Pages on the free list are skipped, and
// so are overflow pages (continuations of long rows); a record row whose body no longer
// decodes is reported as unreadable rather than kept.
//
// The result is plain data: what ORBY makes of it (which chain is which category, which trees
// to build again) is the catalog store's business.
#pragma once

#include "platform/storage/database_types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orby {

struct SalvagedChain {
    std::int64_t id = 0;
    std::string name;
};

struct SalvagedRecord {
    RecordRef ref = 0;
    std::int64_t chain = 0;
    std::string body;  // decodes (decode_record)
};

struct SalvagedTree {
    std::int64_t id = 0;
    std::string name;
    int key_length = 0;
    int order = 0;
};

struct SalvagedEntry {
    std::int64_t seq = 0;
    std::int64_t tree = 0;
    std::string key;
    RecordRef ref = 0;
};

// A record row that was found but whose body or overflow pages are damaged.
struct SalvagedLoss {
    RecordRef ref = 0;
    std::int64_t chain = 0;
};

// Each list in ascending id order, one row per id.
struct SalvagedFile {
    std::vector<SalvagedChain> chains;
    std::vector<SalvagedRecord> records;
    std::vector<SalvagedTree> trees;
    std::vector<SalvagedEntry> entries;
    std::vector<SalvagedLoss> unreadable;
    // Record rows of damaged pages whose reference another such row (the one in records)
    // claims too: a damaged id may have made one of them take the other's.
    std::vector<SalvagedRecord> contested;
};

// Everything the readable pages of file (a database file's bytes) still hold; nothing when
// the file does not begin with an SQLite header giving a usable page size. Never throws for
// any bytes.
std::optional<SalvagedFile> salvage_pages(std::string_view file);

}  // namespace orby
