// Reading the rows of ORBY's four tables out of the leaf pages of a damaged SQLite file. The
// layout followed here is SQLite's documented file format: the 100-byte header of page 1,
// table B-tree leaf pages (type 13) with their cell pointer arrays, SQLite varints, overflow
// chains, the free list, and the record format of a row.
#include "platform/storage/page_salvage.h"

#include "platform/base/platform_error.h"
#include "platform/storage/record_encoding.h"

#include <algorithm>
#include <bit>
#include <map>
#include <unordered_set>

namespace orby {
namespace {

constexpr std::string_view sqlite_magic("SQLite format 3\0", 16);
constexpr unsigned char table_leaf = 13;
// No row of ORBY's is near this long; a larger length is a damaged cell.
constexpr std::uint64_t longest_row = 1u << 30;

// A page of the file; bytes past the end of a file cut short read as zeros.
class Page {
public:
    Page(std::string_view bytes, std::uint32_t usable) : bytes_(bytes), usable_(usable) {}
    std::uint32_t usable() const { return usable_; }
    unsigned char at(std::size_t i) const { return i < bytes_.size() && i < usable_ ? static_cast<unsigned char>(bytes_[i]) : 0; }
    std::uint32_t u16(std::size_t i) const { return (std::uint32_t{at(i)} << 8) | at(i + 1); }
    std::uint32_t u32(std::size_t i) const { return (u16(i) << 16) | u16(i + 2); }
    void append(std::string& out, std::size_t from, std::size_t count) const {
        for (std::size_t i = 0; i < count; ++i) out += static_cast<char>(at(from + i));
    }

private:
    std::string_view bytes_;
    std::uint32_t usable_;
};

// An SQLite varint (big-endian groups of 7 bits, the ninth byte whole) read from get(i) for
// i below limit; false when it runs past limit.
template <typename Get>
bool read_varint(Get get, std::size_t& position, std::size_t limit, std::uint64_t& value) {
    value = 0;
    for (int i = 0; i < 9; ++i) {
        if (position >= limit) return false;
        const unsigned char byte = get(position++);
        if (i == 8) {
            value = (value << 8) | byte;
            return true;
        }
        value = (value << 7) | (byte & 0x7F);
        if ((byte & 0x80) == 0) return true;
    }
    return true;
}

struct Value {
    char kind = 'n';  // n null, i integer, r real, b blob, t text
    std::int64_t integer = 0;
    std::string bytes;
};

// The columns of a row in SQLite's record format; nothing when the record is damaged.
std::optional<std::vector<Value>> decode_row(const std::string& payload) {
    auto get = [&](std::size_t i) { return static_cast<unsigned char>(payload[i]); };
    std::size_t position = 0;
    std::uint64_t header_size = 0;
    if (!read_varint(get, position, payload.size(), header_size) || header_size > payload.size() || header_size < position)
        return std::nullopt;
    std::vector<std::uint64_t> types;
    while (position < header_size) {
        std::uint64_t type = 0;
        if (!read_varint(get, position, header_size, type) || types.size() > 64) return std::nullopt;
        types.push_back(type);
    }
    std::vector<Value> row;
    std::size_t offset = header_size;
    for (const auto type : types) {
        Value value;
        std::uint64_t size = 0;
        if (type == 0) {
            value.kind = 'n';
        } else if (type <= 6) {
            static constexpr int sizes[] = {0, 1, 2, 3, 4, 6, 8};
            size = static_cast<std::uint64_t>(sizes[type]);
            value.kind = 'i';
        } else if (type == 7) {
            size = 8;
            value.kind = 'r';
        } else if (type == 8 || type == 9) {
            value.kind = 'i';
            value.integer = type == 9 ? 1 : 0;
        } else if (type >= 12) {
            size = (type - 12) / 2;
            value.kind = type % 2 == 0 ? 'b' : 't';
        } else {
            return std::nullopt;
        }
        if (size > payload.size() - offset) return std::nullopt;
        if (value.kind == 'i' && size > 0) {
            std::uint64_t bits = 0;
            for (std::uint64_t i = 0; i < size; ++i) bits = (bits << 8) | get(offset + i);
            // Sign-extend from the stored width.
            const int unused = 64 - static_cast<int>(size) * 8;
            value.integer = unused == 0 ? static_cast<std::int64_t>(bits) : static_cast<std::int64_t>(bits << unused) >> unused;
        } else if (value.kind == 'b' || value.kind == 't') {
            value.bytes = payload.substr(offset, size);
        }
        offset += size;
        row.push_back(std::move(value));
    }
    return row;
}

struct Cell {
    std::uint32_t page = 0;
    std::int64_t rowid = 0;
    std::string payload;
    bool whole = true;  // false when an overflow page was missing or damaged
    std::size_t start = 0;  // where the cell lies on its page
    std::size_t end = 0;
    bool trusted = true;  // read from a page found sound
};

class Salvage {
public:
    Salvage(std::string_view file, std::uint32_t page_size, std::uint32_t usable)
        : file_(file), page_size_(page_size), usable_(usable),
          page_count_((file.size() + page_size - 1) / page_size) {}

    SalvagedFile run() {
        mark_free_pages();
        std::vector<Cell> cells;
        for (std::uint64_t number = 1; number <= page_count_; ++number)
            if (!free_.contains(number)) read_leaf(static_cast<std::uint32_t>(number), cells);
        // A page that is some row's overflow only looks like a leaf by accident.
        std::erase_if(cells, [&](const Cell& cell) { return overflow_.contains(cell.page); });
        for (auto& cell : cells) sort_cell(cell);
        return finish();
    }

private:
    Page page(std::uint64_t number) const {
        const std::uint64_t offset = (number - 1) * page_size_;
        return Page(offset < file_.size() ? file_.substr(offset, page_size_) : std::string_view(), usable_);
    }

    void mark_free_pages() {
        std::uint64_t trunk = page(1).u32(32);
        for (std::uint64_t walked = 0; trunk >= 1 && trunk <= page_count_ && walked < page_count_; ++walked) {
            if (!free_.insert(trunk).second) return;
            const Page list = page(trunk);
            const std::uint32_t leaves = list.u32(4);
            if (leaves > usable_ / 4 - 2) return;
            for (std::uint32_t i = 0; i < leaves; ++i) {
                const std::uint32_t leaf = list.u32(8 + 4 * static_cast<std::size_t>(i));
                if (leaf >= 1 && leaf <= page_count_) free_.insert(leaf);
            }
            trunk = list.u32(0);
        }
    }

    // The cells of a leaf page. A page whose header, pointers or cells are damaged is also
    // searched byte by byte for record rows, so that a damaged pointer array or page type
    // costs only the rows whose own bytes were hit.
    void read_leaf(std::uint32_t number, std::vector<Cell>& cells) {
        const Page leaf = page(number);
        const std::size_t header = number == 1 ? 100 : 0;
        const unsigned char type = leaf.at(header);
        // Interior and index pages hold no rows of a table.
        if (type == 2 || type == 5 || type == 10) return;
        std::vector<Cell> found;
        bool clean = type == table_leaf;
        if (clean) {
            const std::uint32_t count = leaf.u16(header + 3);
            const std::size_t pointers = header + 8;
            clean = pointers + 2 * std::size_t{count} <= usable_;
            for (std::uint32_t i = 0; clean && i < count; ++i) {
                const std::size_t start = leaf.u16(pointers + 2 * std::size_t{i});
                auto cell = start >= pointers + 2 * std::size_t{count} && start < usable_ ? read_cell(leaf, number, start) : std::nullopt;
                if (cell && is_sound(*cell)) {
                    found.push_back(std::move(*cell));
                } else {
                    clean = false;
                }
            }
        }
        if (!clean || !accounts_for_every_byte(leaf, header, found)) {
            // A damaged page's rows may carry damaged ids: a sound page's row of the same id wins.
            for (auto& cell : found) cell.trusted = false;
            search_records(leaf, number, header, found);
        }
        for (auto& cell : found) cells.push_back(std::move(cell));
    }

    // Whether the cells, the free blocks and the fragments of a leaf cover its content area
    // exactly, as they always do on a sound page. A damaged pointer or cell count that still
    // points at sound cells leaves a row no pointer reaches, which only this shows.
    bool accounts_for_every_byte(const Page& leaf, std::size_t header, const std::vector<Cell>& cells) const {
        std::size_t content = leaf.u16(header + 5);
        if (content == 0) content = 65536;
        if (content > usable_) return false;
        std::vector<std::pair<std::size_t, std::size_t>> spans;
        for (const auto& cell : cells) spans.emplace_back(cell.start, std::max<std::size_t>(cell.end, cell.start + 4));
        std::size_t block = leaf.u16(header + 1);
        for (int count = 0; block != 0; ++count) {
            if (count > 1000 || block + 4 > usable_) return false;
            const std::size_t size = leaf.u16(block + 2);
            spans.emplace_back(block, block + size);
            block = leaf.u16(block);
        }
        std::sort(spans.begin(), spans.end());
        std::size_t covered = leaf.at(header + 7);
        std::size_t previous = content;
        for (const auto& [start, end] : spans) {
            if (start < previous || end > usable_) return false;
            covered += end - start;
            previous = end;
        }
        return covered == usable_ - content;
    }

    // A cell that decodes as a row; a record row's body must decode too.
    static bool is_sound(const Cell& cell) {
        const auto row = decode_row(cell.payload);
        if (!row) return false;
        if (shape_of(*row) != "nib") return true;
        try {
            decode_record((*row)[2].bytes);
            return cell.whole;
        } catch (const PlatformError&) {
            return false;
        }
    }

    // Record rows found at any offset of a damaged page, beside the sound cells found through
    // its pointers. Only record rows are searched for: their bodies must decode exactly,
    // which bytes that merely look like a cell almost never do.
    void search_records(const Page& leaf, std::uint32_t number, std::size_t header, std::vector<Cell>& found) {
        std::vector<std::pair<std::size_t, std::size_t>> taken;
        for (const auto& cell : found) taken.emplace_back(cell.start, cell.end);
        std::sort(taken.begin(), taken.end());
        std::vector<Cell> more;
        for (std::size_t offset = header + 8; offset + 4 < usable_;) {
            auto inside = std::find_if(taken.begin(), taken.end(), [&](const auto& span) { return offset >= span.first && offset < span.second; });
            if (inside != taken.end()) {
                offset = inside->second;
                continue;
            }
            auto cell = read_cell(leaf, number, offset, false);
            if (cell) cell->trusted = false;
            if (cell && cell->whole && is_sound(*cell)) {
                const auto row = decode_row(cell->payload);
                if (shape_of(*row) == "nib") {
                    offset = cell->end;
                    more.push_back(std::move(*cell));
                    continue;
                }
            }
            ++offset;
        }
        for (auto& cell : more) found.push_back(std::move(cell));
    }

    // The cell at position; a searched one (follow_chain false) never follows an overflow
    // pointer, which may be any bytes.
    std::optional<Cell> read_cell(const Page& leaf, std::uint32_t number, std::size_t position, bool follow_chain = true) {
        const std::size_t start = position;
        auto get = [&](std::size_t i) { return leaf.at(i); };
        std::uint64_t size = 0;
        std::uint64_t rowid = 0;
        if (!read_varint(get, position, usable_, size) || !read_varint(get, position, usable_, rowid)) return std::nullopt;
        if (size > longest_row) return std::nullopt;
        // How much of the row stays on the leaf: SQLite's own rule for table leaves.
        const std::uint64_t most = usable_ - 35;
        const std::uint64_t least = (std::uint64_t{usable_} - 12) * 32 / 255 - 23;
        const std::uint64_t spill = least + (size - least) % (usable_ - 4);
        const std::uint64_t local = size <= most ? size : (spill <= most ? spill : least);
        if (position + local > usable_) return std::nullopt;
        if (local < size && !follow_chain) return std::nullopt;
        Cell cell;
        cell.page = number;
        cell.rowid = static_cast<std::int64_t>(rowid);
        cell.start = start;
        cell.end = position + local;
        leaf.append(cell.payload, position, local);
        if (local < size) {
            if (position + local + 4 > usable_) return std::nullopt;
            cell.end += 4;
            follow_overflow(leaf.u32(position + local), size - local, cell);
        }
        return cell;
    }

    void follow_overflow(std::uint64_t next, std::uint64_t remaining, Cell& cell) {
        std::unordered_set<std::uint64_t> seen;
        while (remaining > 0) {
            if (next < 1 || next > page_count_ || free_.contains(next) || !seen.insert(next).second) {
                cell.whole = false;
                return;
            }
            overflow_.insert(next);
            const Page more = page(next);
            const std::uint64_t take = std::min<std::uint64_t>(remaining, usable_ - 4);
            more.append(cell.payload, 4, take);
            remaining -= take;
            next = more.u32(0);
        }
    }

    // One row per id: the first read, unless a row from a sound page comes after one from a
    // damaged page.
    template <typename Row>
    static void place(std::map<std::int64_t, std::pair<Row, bool>>& rows, std::int64_t id, Row row, bool trusted) {
        auto [at, added] = rows.try_emplace(id, std::move(row), trusted);
        if (!added && trusted && !at->second.second) at->second = {std::move(row), true};
    }

    static std::string shape_of(const std::vector<Value>& row) {
        std::string shape;
        for (const auto& value : row) shape += value.kind;
        return shape;
    }

    void sort_cell(Cell& cell) {
        const auto row = decode_row(cell.payload);
        if (!row) return;
        const std::string shape = shape_of(*row);
        const auto id = cell.rowid;
        if (shape == "nb") {
            place(chains_, id, SalvagedChain{id, (*row)[1].bytes}, cell.trusted);
        } else if (shape == "nib") {
            bool readable = cell.whole;
            if (readable) {
                try {
                    decode_record((*row)[2].bytes);
                } catch (const PlatformError&) {
                    readable = false;
                }
            }
            if (!readable) {
                unreadable_.try_emplace(id, (*row)[1].integer);
                return;
            }
            SalvagedRecord record{id, (*row)[1].integer, (*row)[2].bytes};
            auto [at, added] = records_.try_emplace(id, record, cell.trusted);
            if (added) return;
            if (cell.trusted && !at->second.second) {
                at->second = {std::move(record), true};
            } else if (!cell.trusted && !at->second.second) {
                // Two rows of damaged pages claim one reference: the caller decides which is right.
                contested_.push_back(std::move(record));
            }
        } else if (shape == "nbii") {
            place(trees_, id,
                  SalvagedTree{id, (*row)[1].bytes, static_cast<int>((*row)[2].integer), static_cast<int>((*row)[3].integer)},
                  cell.trusted);
        } else if (shape == "nibi") {
            place(entries_, id, SalvagedEntry{id, (*row)[1].integer, (*row)[2].bytes, (*row)[3].integer}, cell.trusted);
        }
    }

    SalvagedFile finish() {
        SalvagedFile found;
        for (auto& [id, chain] : chains_) found.chains.push_back(std::move(chain.first));
        for (auto& [id, record] : records_) found.records.push_back(std::move(record.first));
        for (auto& [id, tree] : trees_) found.trees.push_back(std::move(tree.first));
        for (auto& [id, entry] : entries_) found.entries.push_back(std::move(entry.first));
        for (auto& record : contested_)
            if (!records_.at(record.ref).second) found.contested.push_back(std::move(record));
        // A row read whole from another copy of its page (a damaged page repeating it) is kept.
        for (const auto& [ref, chain] : unreadable_)
            if (!records_.contains(ref)) found.unreadable.push_back({ref, chain});
        return found;
    }

    std::string_view file_;
    std::uint32_t page_size_;
    std::uint32_t usable_;
    std::uint64_t page_count_;
    std::unordered_set<std::uint64_t> free_;
    std::unordered_set<std::uint64_t> overflow_;
    // Rows by id, each with whether it came from a sound page.
    std::map<std::int64_t, std::pair<SalvagedChain, bool>> chains_;
    std::map<std::int64_t, std::pair<SalvagedRecord, bool>> records_;
    std::map<std::int64_t, std::pair<SalvagedTree, bool>> trees_;
    std::map<std::int64_t, std::pair<SalvagedEntry, bool>> entries_;
    std::map<std::int64_t, std::int64_t> unreadable_;  // ref to chain
    std::vector<SalvagedRecord> contested_;
};

}  // namespace

std::optional<SalvagedFile> salvage_pages(std::string_view file) {
    if (file.size() < 100 || file.substr(0, sqlite_magic.size()) != sqlite_magic) return std::nullopt;
    const Page header(file.substr(0, 100), 100);
    std::uint32_t page_size = header.u16(16);
    if (page_size == 1) page_size = 65536;
    if (page_size < 512 || !std::has_single_bit(page_size)) return std::nullopt;
    const std::uint32_t reserved = header.at(20);
    if (page_size - reserved < 480) return std::nullopt;
    return Salvage(file, page_size, page_size - reserved).run();
}

}  // namespace orby
