// The category names of the "Categories" section text.
#include "store/category_list.h"

namespace orby {

// Splits the text at each '\n' and trims trailing spaces, tabs and carriage returns from each
// piece, dropping any piece left empty; leading blanks stay. Example: "Tools \r\n\nPaint" gives
// "Tools" and "Paint", and a final "\n" adds no empty name.
std::vector<std::string> category_list(std::string_view categories_text) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start < categories_text.size()) {
        std::size_t end = categories_text.find('\n', start);
        if (end == std::string_view::npos) end = categories_text.size();
        const std::string_view line = categories_text.substr(start, end - start);
        const auto last = line.find_last_not_of(" \t\r");
        if (last != std::string_view::npos) names.emplace_back(line.substr(0, last + 1));
        start = end + 1;
    }
    return names;
}

}  // namespace orby
