// Which names the store accepts for a catalog and for a category. A catalog name becomes a
// file name in the program directory, so it may not leave that directory, hide the file, or
// hold the "." that the file lists cut at; a category name becomes a chain name and the names
// of two trees, and one line of the Categories section. Every other name is kept exactly as
// typed.
#pragma once

#include <string>
#include <string_view>

namespace orby {

// Not empty; no ".", "/", "\", ":" (a drive letter) and no control characters.
bool is_usable_catalog_name(std::string_view name);

// Not empty and no control characters (a line break would split it in the Categories list).
bool is_usable_category_name(std::string_view name);

// The name under which a recovery keeps the damaged original of catalog `name`: the first
// kept copy is NAME-damaged, later ones NAME-damaged2, NAME-damaged3, ... (copy >= 2).
std::string kept_damaged_copy_name(std::string_view name, int copy = 1);

// True for a name of that form (NAME not empty). Such a name is longer than the File menu lets
// the merchant type, so a catalog of the merchant's own never bears it.
bool is_kept_damaged_copy_name(std::string_view name);

}  // namespace orby
