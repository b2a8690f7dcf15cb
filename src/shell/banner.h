// The banner window under the menu bar: the logo while no other window covers it, and its
// status area: the open catalog's name after "Active File :", the general key help on the
// bottom row and a key hint for the editor or list in front.
#pragma once

#include "tui/window_manager.h"

#include <string>

namespace orby {

class Banner {
public:
    static constexpr const char* window_name = "banner_window";
    static constexpr const char* key_help = "F1:Help  Shift F1:Index";
    static constexpr int hint_column = 34;
    static constexpr int hint_width = 40;
    static constexpr int name_column = 53;
    static constexpr int name_width = 8;

    explicit Banner(WindowManager& windows) : windows_(windows) {}

    // Defines and opens the banner at column 0, row 3, and draws the text and key help.
    void draw_banner();
    // After the window text colour changed: recolours, redraws and rewrites the catalog name.
    void redraw_banner();
    void show_catalog_name(const std::string& name);
    void show_context_hint(const std::string& context);

    // The 21 lines of banner text, in code page 437.
    static std::string banner_text();

private:
    int height() const;
    void draw_text();

    WindowManager& windows_;
    std::string catalog_name_ = std::string(8, ' ');
};

}  // namespace orby
