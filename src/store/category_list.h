// The category names of a catalog, read from the text of its "Categories" section: one name per
// line, without the blanks and carriage returns that trail a typed line, empty lines skipped.
// Every place that turns that text into names (the category menus, the master copy, the catalog
// program) uses this one rule, so a category always names the same chain.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orby {

std::vector<std::string> category_list(std::string_view categories_text);

}  // namespace orby
