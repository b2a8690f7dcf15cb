// The names of the statements compiled so far in a script, for the "refers to an earlier
// statement" check of every percentage charge.
//
// A script may hold tens of thousands of statements, so the set is one flat table of views
// (open addressing, linear probing) instead of a node and a copied string per name: the names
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
    void clear();
    std::size_t size() const { return size_; }

private:
    // Names of up to `inline_size` characters (the usual "ITEM 12") are also copied into the
    // slot, so that a lookup that finds one reads nothing else.
    static constexpr std::size_t inline_size = 15;
    struct Slot {
        std::size_t hash = 0;
        std::string_view name;  // null when the slot is empty; a name is never null
        std::uint8_t length = 0;
        char inline_name[inline_size] = {};
        bool holds(std::size_t other_hash, std::string_view other) const {
            if (hash != other_hash || name.size() != other.size()) return false;
            if (other.size() <= inline_size) return std::string_view(inline_name, length) == other;
            return name == other;
        }
    };
    std::size_t slot_of(std::string_view name, std::size_t hash) const;

    // The hash is kept beside the view, so that a probe reads the name itself (somewhere in a
    // large statement list) only when the hashes agree.
    std::vector<Slot> slots_;
    std::size_t size_ = 0;
};

}  // namespace orby
