// The statement names of a script: a flat open-addressing table of small slots.
#include "scripts/name_set.h"

#include <algorithm>
#include <functional>

namespace orby {

void NameSet::reserve(std::size_t count) {
    std::size_t wanted = 16;
    while (wanted < 2 * count) wanted *= 2;  // at most half full: probes stay short
    names_.reserve(count);
    if (wanted > slots_.size()) rehash(wanted);
}

void NameSet::rehash(std::size_t slot_count) {
    slots_.assign(slot_count, Slot{});
    const std::size_t mask = slot_count - 1;
    for (std::size_t i = 0; i < names_.size(); ++i) {
        const std::size_t hash = std::hash<std::string_view>{}(names_[i]);
        std::size_t slot = hash & mask;
        while (slots_[slot].index != 0) slot = (slot + 1) & mask;
        slots_[slot] = {static_cast<std::uint32_t>(hash), static_cast<std::uint32_t>(i + 1)};
    }
}

std::size_t NameSet::slot_of(std::string_view name, std::size_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    const auto short_hash = static_cast<std::uint32_t>(hash);
    std::size_t slot = hash & mask;
    while (slots_[slot].index != 0 &&
           (slots_[slot].hash != short_hash || names_[slots_[slot].index - 1] != name))
        slot = (slot + 1) & mask;
    return slot;
}

void NameSet::insert(std::string_view name) {
    if (2 * (names_.size() + 1) > slots_.size()) reserve(names_.size() + 1);
    const std::size_t hash = std::hash<std::string_view>{}(name);
    Slot& slot = slots_[slot_of(name, hash)];
    if (slot.index != 0) return;  // already there
    names_.push_back(name);
    slot = {static_cast<std::uint32_t>(hash), static_cast<std::uint32_t>(names_.size())};
}

bool NameSet::contains(std::string_view name) const {
    if (slots_.empty()) return false;
    return slots_[slot_of(name, std::hash<std::string_view>{}(name))].index != 0;
}

void NameSet::prefetch(std::string_view name) const {
    if (slots_.empty()) return;
    __builtin_prefetch(&slots_[std::hash<std::string_view>{}(name) & (slots_.size() - 1)]);
}

void NameSet::clear() {
    // Eight bytes a slot: writing the table over whole is cheaper than finding each name's place.
    std::fill(slots_.begin(), slots_.end(), Slot{});
    names_.clear();
}

}  // namespace orby
