// Which names the store accepts for a catalog and for a category. A catalog name becomes a
// file name in the program directory, so it may not leave that directory, hide the file, or
// hold the "." that the file lists cut at; a category name becomes a chain name and the names
// of two trees, and one line of the Categories section. Every other name is kept exactly as
// typed.
#pragma once

#include <string_view>

namespace orby {

// Not empty; no ".", "/", "\", ":" (a drive letter) and no control characters.
bool is_usable_catalog_name(std::string_view name);

// Not empty and no control characters (a line break would split it in the Categories list).
bool is_usable_category_name(std::string_view name);

}  // namespace orby
