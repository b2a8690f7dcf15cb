// Small strings kept in large blocks.
#include "platform/base/text_arena.h"

#include <algorithm>
#include <cstring>

namespace orby {

std::string_view TextArena::keep(std::string_view text) {
    if (text.empty()) return {};
    if (text.size() > free_size_) {
        // A text longer than a block gets a block of its own; the free part of the last block
        // is given up, which wastes at most one short text's room per block.
        const std::size_t size = std::max(block_size, text.size());
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
        free_ = blocks_.back().get();
        free_size_ = size;
    }
    std::memcpy(free_, text.data(), text.size());
    std::string_view kept(free_, text.size());
    free_ += text.size();
    free_size_ -= text.size();
    return kept;
}

}  // namespace orby
