// The names of the statements compiled so far in a script, for the "refers to an earlier
// statement" check of every percentage charge.
//
// A script may hold tens of thousands of statements, so the set is one flat table of small
// slots (open addressing, linear probing) instead of a node and a copied string per name: the names
// themselves live in the statement list being built, which outlives every lookup. The views
// must not outlive those names; the compiler empties the set before its list is handed out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace orby {

class NameSet {
public:
    // Room for `count` names without growing.
    void reserve(std::size_t count);
    void insert(std::string_view name);
    bool contains(std::string_view name) const;
    // Starts fetching the slot that inserting or finding `name` will read, so that the cache
    // miss of a large table overlaps other work instead of stalling the insertion.
    void prefetch(std::string_view name) const;
    void clear();
    std::size_t size() const { return names_.size(); }

private:
    // A slot is eight bytes, the hash's low half beside the name's place in `names_` (plus
    // one; zero marks an empty slot), so that the table of a script of tens of thousands of
    // statements stays small enough for the cache: a wide slot made every probe of a large
    // script a miss, and clearing it cost more than the compilation's own work.
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t index = 0;
    };
    std::size_t slot_of(std::string_view name, std::size_t hash) const;
    void rehash(std::size_t slot_count);

    std::vector<Slot> slots_;
    // The names in the order inserted: the lookup of a recent statement's name reads an entry
    // near the end, which the compiler has just written.
    std::vector<std::string_view> names_;
};

}  // namespace orby
