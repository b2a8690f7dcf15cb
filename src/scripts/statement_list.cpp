// The flat statement list: building, copying, comparing and its views.
#include "scripts/statement_list.h"

#include <algorithm>

namespace orby {
namespace {

// Entry offsets and counts are stored as 32-bit numbers, so array sizes are cast down to fit them.
std::uint32_t narrow(std::size_t count) { return static_cast<std::uint32_t>(count); }

}  // namespace

bool Description::operator==(const Description& other) const {
    return std::ranges::equal(charges, other.charges) && std::ranges::equal(regions, other.regions);
}

// The index is relative to this statement's first description: with first_ 5, index 2 reads
// descriptions_[7], whose offsets then pick its charges and regions out of the list's shared
// arrays.
Description Descriptions::operator[](std::size_t index) const {
    const auto& entry = list_->descriptions_[first_ + index];
    return {std::span(list_->charges_).subspan(entry.first_charge, entry.charge_count),
            std::span(list_->regions_).subspan(entry.first_region, entry.region_count)};
}

bool Statement::operator==(const Statement& other) const {
    return name == other.name && std::ranges::equal(descriptions, other.descriptions);
}

// Rebuilding through append copies every text into this list's own arena rather than sharing the
// other list's views.
StatementList::StatementList(const StatementList& other) { append(other); }

StatementList& StatementList::operator=(const StatementList& other) {
    // Builds a full copy first and then move-assigns it.
    if (this != &other) *this = StatementList(other);
    return *this;
}

// Reserves the combined totals up front, then replays the other list in build order.
void StatementList::append(const StatementList& other) {
    reserve(size() + other.size(), descriptions_.size() + other.descriptions_.size(),
            charges_.size() + other.charges_.size(), regions_.size() + other.regions_.size());
    for (const Statement statement : other) {
        add_statement(statement.name);
        for (const Description description : statement.descriptions) {
            add_description();
            for (const Charge& charge : description.charges) add_charge(charge);
            // add_region copies code and name into this arena.
            for (const Region& region : description.regions) add_region(region);
        }
    }
}

Statement StatementList::operator[](std::size_t index) const {
    const StatementEntry& entry = statements_[index];
    return {entry.name, Descriptions(this, entry.first_description, entry.description_count)};
}

// Compares statement by statement through Statement::operator==, so names and every description
// must match, and lists of different sizes are unequal.
bool StatementList::operator==(const StatementList& other) const {
    return std::ranges::equal(*this, other);
}

std::string_view StatementList::add_statement(std::string_view name) {
    const std::string_view kept = texts_.keep(name);
    // A new statement's descriptions start at the current end of descriptions_ and count zero
    // until add_description grows them.
    statements_.push_back({kept, narrow(descriptions_.size()), 0});
    return kept;
}

// Needs an earlier add_statement, since it counts onto statements_.back().
void StatementList::add_description() {
    descriptions_.push_back({narrow(charges_.size()), 0, narrow(regions_.size()), 0});
    ++statements_.back().description_count;
}

// Needs an earlier add_description.
void StatementList::add_charge(Charge charge) {
    charge.base.item = texts_.keep(charge.base.item);
    charges_.push_back(charge);
    ++descriptions_.back().charge_count;
}

void StatementList::add_region(Region region) {
    add_table_region({texts_.keep(region.code), texts_.keep(region.name)});
}

// The row's views are stored as they are, not copied into the arena.
void StatementList::add_table_region(const Region& row) {
    regions_.push_back(row);
    ++descriptions_.back().region_count;
}

void StatementList::reserve(std::size_t statements, std::size_t descriptions, std::size_t charges,
                            std::size_t regions) {
    statements_.reserve(statements);
    descriptions_.reserve(descriptions);
    charges_.reserve(charges);
    regions_.reserve(regions);
}

}  // namespace orby
