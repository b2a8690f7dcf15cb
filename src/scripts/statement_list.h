// The compiled form of a tax or shipping script: the statement list that the master copy
// stores in the catalog's data file and the distributed catalog program reads.
//
// Field order and the numbering of alternatives (from 1) are part of the stored format: the
// enumerators below carry the numbers the encoding writes.
//
// A script may hold tens of thousands of statements, so the list is kept flat: one array of
// statements, one of descriptions, one of charges and one of regions, each statement and
// description naming its stretch of the next array, and every text in one arena. Building it
// costs a few allocations in all rather than several per statement, and freeing it costs
// nothing per statement. Reading goes through small views (Statement, Description) made on
// the fly; a view, and every text it shows, is valid while its list lives.
#pragma once

#include "platform/base/text_arena.h"
#include "scripts/region_table.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>
#include <vector>

namespace orby {

// Spelled as the stored format spells it.
enum class ChargeKind { dollor = 1, percent = 2 };

struct ChargeBase {
    enum class Kind { product = 1, item = 2 };

    Kind kind = Kind::product;
    std::string_view item;  // for Kind::item: the earlier statement's name, words joined by one blank

    bool operator==(const ChargeBase&) const = default;
};

struct Charge {
    double amount = 0;  // as written: 7.25 for "7.25 %", 4.5 for "$ 4.50"
    ChargeKind kind = ChargeKind::dollor;
    ChargeBase base;  // a dollar charge always has base product

    bool operator==(const Charge&) const = default;
};

// The charges of one description and the regions it names, in written order. A region read
// from a stored file need not be a row of the region table.
struct Description {
    std::span<const Charge> charges;
    std::span<const Region> regions;

    bool operator==(const Description& other) const;
};

// Iterates over anything that hands out its elements by index, as views.
template <class Indexed, class View>
class IndexIterator {
public:
    using value_type = View;
    using difference_type = std::ptrdiff_t;

    IndexIterator() = default;
    IndexIterator(const Indexed* owner, std::size_t index) : owner_(owner), index_(index) {}

    View operator*() const { return (*owner_)[index_]; }
    IndexIterator& operator++() {
        ++index_;
        return *this;
    }
    IndexIterator operator++(int) {
        IndexIterator before = *this;
        ++index_;
        return before;
    }
    bool operator==(const IndexIterator& other) const { return index_ == other.index_; }

private:
    const Indexed* owner_ = nullptr;
    std::size_t index_ = 0;
};

class StatementList;

// The descriptions of one statement.
class Descriptions {
public:
    using iterator = IndexIterator<Descriptions, Description>;

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    Description operator[](std::size_t index) const;
    Description front() const { return (*this)[0]; }
    iterator begin() const { return {this, 0}; }
    iterator end() const { return {this, count_}; }

private:
    friend class StatementList;
    Descriptions(const StatementList* list, std::size_t first, std::size_t count)
        : list_(list), first_(first), count_(count) {}

    const StatementList* list_;
    std::size_t first_;
    std::size_t count_;
};

struct Statement {
    std::string_view name;  // the name part's tokens joined by one blank, upper case
    Descriptions descriptions;

    bool operator==(const Statement& other) const;
};

// One statement per statement of the script, in text order; never empty when compiled.
class StatementList {
public:
    using iterator = IndexIterator<StatementList, Statement>;

    StatementList() = default;
    StatementList(StatementList&&) noexcept = default;
    StatementList& operator=(StatementList&&) noexcept = default;
    // A copy keeps its texts in its own arena.
    StatementList(const StatementList& other);
    StatementList& operator=(const StatementList& other);

    std::size_t size() const { return statements_.size(); }
    bool empty() const { return statements_.empty(); }
    Statement operator[](std::size_t index) const;
    Statement front() const { return (*this)[0]; }
    Statement back() const { return (*this)[size() - 1]; }
    iterator begin() const { return {this, 0}; }
    iterator end() const { return {this, size()}; }

    bool operator==(const StatementList& other) const;

    // Building, in text order: a statement, then each of its descriptions, each followed by
    // its charges and regions. Texts are copied into the list; the views returned are its own.
    std::string_view add_statement(std::string_view name);
    void add_description();
    void add_charge(Charge charge);
    void add_region(Region region);
    // A row of the region table lives for ever: the list keeps its views as they are.
    void add_table_region(const Region& row);
    // Room for this many of each, so that a list of known size is built without growing.
    void reserve(std::size_t statements, std::size_t descriptions, std::size_t charges, std::size_t regions);

private:
    friend class Descriptions;

    struct StatementEntry {
        std::string_view name;
        std::uint32_t first_description;
        std::uint32_t description_count;
    };
    struct DescriptionEntry {
        std::uint32_t first_charge;
        std::uint32_t charge_count;
        std::uint32_t first_region;
        std::uint32_t region_count;
    };

    void append(const StatementList& other);

    std::vector<StatementEntry> statements_;
    std::vector<DescriptionEntry> descriptions_;
    std::vector<Charge> charges_;
    std::vector<Region> regions_;
    TextArena texts_;
};

}  // namespace orby
