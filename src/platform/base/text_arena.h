// Text kept at a fixed place for as long as its owner lives: many small strings copied one
// after another into large blocks, so that keeping them costs neither an allocation each nor a
// pass over every one of them to free.
//
// A view returned by keep() stays valid until the arena is destroyed, also after the arena is
// moved: the blocks move with it and are never reallocated.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace orby {

class TextArena {
public:
    // A copy of text that lives as long as the arena.
    std::string_view keep(std::string_view text);

private:
    static constexpr std::size_t block_size = 64 * 1024;

    std::vector<std::unique_ptr<char[]>> blocks_;
    char* free_ = nullptr;  // the free part of the last block
    std::size_t free_size_ = 0;
};

}  // namespace orby
