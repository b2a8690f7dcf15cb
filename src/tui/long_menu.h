// Long menus: framed lists that may hold more items than their window shows, so they scroll.
// The items are supplied at each fill and the window is sized to them (up to a maximum
// number of visible rows fixed at creation). The current item moves with up, down, page up
// and page down without wrapping, or jumps to the next item starting with a typed letter.
// A long menu never acts on a choice; its owner asks for the current item.
//
// One LongMenu object keeps every long menu of the program, keyed by menu name.
// Invariant while a menu has items: top + visible rows - 1 <= last index, so the page drawn
// from top is always full.
#pragma once

#include "tui/window_manager.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orby {

struct LongMenuItem {
    std::uint8_t initial = 0;  // first character, upper case
    int length = 0;
    std::string text;
};

// The scroll state: the first visible item, the cursor row in the window and the current
// item's text. The current index is top + row.
struct LongMenuState {
    int top = 0;
    int row = 0;
    std::string item;
};

class LongMenu {
public:
    explicit LongMenu(WindowManager& windows) : windows_(windows) {}

    void set_long_menu_colors(const std::string& key, int text, int frame, int selection);
    void create_long_menu(const std::string& name, std::string_view border, int maximum_rows,
                          const std::string& scheme);
    // Items are the lines of item_text; a text with nothing but blanks and line feeds leaves
    // the menu without items. Fails only for a menu that was never created.
    bool fill_long_menu(const std::string& name, std::string_view item_text);
    bool fill_long_menu_from_list(const std::string& name, const std::vector<std::string>& items);
    int long_menu_count(const std::string& name) const;
    std::string long_menu_text(const std::string& name) const;
    // Fails for a menu without items: there is no page to show.
    bool open_long_menu(const std::string& name, int column, int row);
    bool close_long_menu(const std::string& name);
    bool select_long_menu(const std::string& name);
    // Fails when the menu has no items or the key is a letter no later item starts with.
    bool long_menu_key(const std::string& name, int code);
    // The current item; nothing while the menu has no items.
    std::optional<std::string> long_menu_choice(const std::string& name) const;
    bool redraw_long_menu(const std::string& name);

    // The scroll state as stored; it outlives a fill that leaves the menu without items.
    std::optional<LongMenuState> long_menu_state(const std::string& name) const;

private:
    struct Permanent {
        std::string name;
        std::string border;
        int maximum_rows;
        std::string scheme;
    };
    struct Transient {
        std::string name;
        std::vector<LongMenuItem> items;
        int width;
        int visible_rows;
        int last_index;
    };
    struct State {
        std::string name;
        LongMenuState position;
    };
    struct Selection {
        std::string key;
        int selection;
    };

    const Permanent* permanent(const std::string& name) const;
    const Transient* transient(const std::string& name) const;
    const State* state(const std::string& name) const;
    const Selection* colors(const std::string& key) const;
    void go_to(const std::string& name, const Transient& menu, const LongMenuState& from, int index);
    void draw_page(Screen& screen, const Transient& menu, const LongMenuState& at, int selection) const;
    static void paint_row(Screen& screen, const Transient& menu, int row, Attribute attribute);

    WindowManager& windows_;
    std::vector<Permanent> lmenu_permanent_attributes;
    std::vector<Transient> lmenu_transient_attributes;
    std::vector<State> lmenu_state;
    std::vector<Selection> lmenu_colors;
};

}  // namespace orby
