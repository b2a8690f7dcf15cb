// The three editor key layouts of the Keyboard menu: the menu item, the layout file it loads
// and the value shown beside Keyboard in the sYstem menu. The settings load them; the menu
// tree sizes the sYstem menu's value column to the widest value, so that none is cut.
#pragma once

#include <algorithm>
#include <array>
#include <string_view>

namespace orby {

struct KeyboardLayout {
    std::string_view item;
    std::string_view file;
    std::string_view shown;
};

inline constexpr std::array<KeyboardLayout, 3> keyboard_layouts = {{
    {"WordStar", "WORDSTAR.CFG", ": WordStar"},
    {"Multimate", "MULTMATE.CFG", ": Multimate"},
    {"Sprint", "SPRINT.CFG", ": Sprint"},
}};

constexpr int widest_layout_value() {
    std::size_t widest = 0;
    for (const KeyboardLayout& layout : keyboard_layouts) widest = std::max(widest, layout.shown.size());
    return static_cast<int>(widest);
}

}  // namespace orby
