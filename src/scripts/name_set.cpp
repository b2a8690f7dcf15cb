// The statement names of a script: a flat open-addressing table of views.
#include "scripts/name_set.h"

#include <algorithm>
#include <functional>

namespace orby {

void NameSet::reserve(std::size_t count) {
    std::size_t wanted = 16;
    while (wanted < 2 * count) wanted *= 2;  // at most half full: probes stay short
    if (wanted <= slots_.size()) return;
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(wanted, Slot{});
    size_ = 0;
    for (const Slot& slot : old)
        if (slot.name.data() != nullptr) insert(slot.name);
}

std::size_t NameSet::slot_of(std::string_view name, std::size_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = hash & mask;
    while (slots_[slot].name.data() != nullptr && !slots_[slot].holds(hash, name))
        slot = (slot + 1) & mask;
    return slot;
}

void NameSet::insert(std::string_view name) {
    if (2 * (size_ + 1) > slots_.size()) reserve(size_ + 1);
    const std::size_t hash = std::hash<std::string_view>{}(name);
    Slot& slot = slots_[slot_of(name, hash)];
    if (slot.name.data() != nullptr) return;  // already there
    slot = Slot{hash, name};
    if (name.size() <= inline_size) {
        slot.length = static_cast<std::uint8_t>(name.size());
        std::copy(name.begin(), name.end(), slot.inline_name);
    }
    ++size_;
}

bool NameSet::contains(std::string_view name) const {
    if (slots_.empty()) return false;
    return slots_[slot_of(name, std::hash<std::string_view>{}(name))].name.data() != nullptr;
}

void NameSet::clear() {
    std::fill(slots_.begin(), slots_.end(), Slot{});
    size_ = 0;
}

}  // namespace orby
