// Short menus: framed vertical lists of a few items, all visible at once, with a current item
// moved by up/down (wrapping) or by typing an item's hot letter, and an optional value shown to
// the right of an item (the active keyboard layout beside "Keyboard"). A short menu never acts
// on a choice; its owner asks for the current item.
//
// One ShortMenu object keeps every short menu of the program, keyed by menu name. Item i is
// drawn on interior row i of a window as high as the list plus its frame.
#pragma once

#include "tui/hot_letters.h"
#include "tui/window_manager.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orby {

struct ShortMenuItem {
    std::uint8_t hot_letter = 255;  // none
    int hot_letter_index = 0;
    std::string text;
};

struct ShortMenuChoice {
    std::uint8_t hot_letter;
    int row;
    std::string item;
};

class ShortMenu {
public:
    explicit ShortMenu(WindowManager& windows) : windows_(windows) {}

    void set_short_menu_colors(const std::string& key, int text, int frame, int hot_letter, int selection);
    void create_short_menu(const std::string& name, std::string_view item_text, int value_width, int window_width,
                           std::string_view border, const std::string& scheme);
    bool open_short_menu(const std::string& name, int column, int row);
    bool close_short_menu(const std::string& name);
    bool select_short_menu(const std::string& name);
    // Fails, changing nothing, when the key is neither up, down nor a hot letter of the menu.
    bool short_menu_key(const std::string& name, int code);
    std::optional<ShortMenuChoice> short_menu_choice(const std::string& name) const;
    std::optional<std::string> short_menu_item(const std::string& name) const;
    // Without drawing: used to restore saved states before the menus are shown.
    bool set_short_menu_item(const std::string& name, const std::string& item);
    // (menu name, current item text) of every short menu, in creation order.
    std::vector<std::pair<std::string, std::string>> short_menu_states() const;
    bool set_short_menu_value(const std::string& name, const std::string& item, const std::string& value);
    bool redraw_short_menu(const std::string& name);

private:
    struct Attributes {
        std::string name;
        std::vector<ShortMenuItem> items;
        int value_width;
        std::string scheme;
    };
    struct State {
        std::string name;
        std::uint8_t hot_letter;
        std::string text;
        int row;
    };
    struct Value {
        std::string name;
        std::string item;
        int row;
        std::string value;
    };

    const Attributes* attributes(const std::string& name) const;
    const HotLetterColors* colors(const std::string& key) const;
    const State* state(const std::string& name) const;
    const Value* value_of(const std::string& name, const std::string& item) const;
    void replace_state(const std::string& name, const ShortMenuItem& item, int row);
    // Draws items, values and the highlight into the window selected for output.
    void draw(Screen& screen, const Attributes& menu, const HotLetterColors& hot) const;
    void write_value(Screen& screen, const Attributes& menu, int row, const std::string& value) const;

    WindowManager& windows_;
    std::vector<Attributes> smenu_attributes;
    std::vector<HotLetterColors> smenu_colors;
    std::vector<State> smenu_state;
    std::vector<Value> smenu_string;
};

}  // namespace orby
