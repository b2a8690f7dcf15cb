// Dividing a stretch of script at ";" or "," into the entries the grammar compiles one by one.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace orby {

// A stretch of script text and the offset of its first character in the whole script.
struct TextSpan {
    std::string_view text;
    std::size_t offset;
};

// Walks whole: when the rest holds no token the walk ends; when it holds no separator it is the
// last entry; otherwise the text before the next separator is an entry (possibly empty or
// blank, so that ",," gives an empty entry) and the walk goes on after it.
std::vector<TextSpan> split_entries(TextSpan whole, char separator);
// The same into `entries` (emptied first), so that a caller compiling thousands of statements
// reuses one vector instead of allocating one per stretch.
void split_entries(TextSpan whole, char separator, std::vector<TextSpan>& entries);

}  // namespace orby
