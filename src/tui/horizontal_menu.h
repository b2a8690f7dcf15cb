// The horizontal menu bar: a one-line framed window of items side by side, with a current item
// moved by left/right (wrapping) or by typing an item's hot letter. The bar never acts on a
// choice; its owner (the pulldown menu) asks for the current item and decides what to do.
//
// One HorizontalMenu object keeps every bar of the program, keyed by menu name. Item columns
// are interior columns of the bar window, which is exactly as wide as the bar text.
#pragma once

#include "tui/hot_letters.h"
#include "tui/window_manager.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orby {

// The five attributes of a menu colour scheme; text and frame live in the window manager's
// scheme of the same key, the other two in the menu modules.
struct MenuColors {
    int text = 7;
    int frame = 7;
    int hot_letter = 7;
    int selection = 0x70;
    friend bool operator==(const MenuColors&, const MenuColors&) = default;
};

// The hot letter value of an item whose text holds no capital letter.
inline constexpr std::uint8_t no_hot_letter = 255;

struct HorizontalMenuItem {
    std::uint8_t hot_letter = no_hot_letter;
    int column = 0;
    int hot_letter_column = 0;
    int length = 0;
    std::string text;
    friend bool operator==(const HorizontalMenuItem&, const HorizontalMenuItem&) = default;
};

struct HorizontalMenuChoice {
    std::uint8_t hot_letter;
    std::string item;
};

class HorizontalMenu {
public:
    explicit HorizontalMenu(WindowManager& windows) : windows_(windows) {}

    void set_horizontal_menu_colors(const std::string& key, int text, int frame, int hot_letter, int selection);
    std::optional<MenuColors> get_horizontal_menu_colors(const std::string& key) const;

    // Returns the item texts in bar order.
    std::vector<std::string> create_horizontal_menu(const std::string& name, std::string_view bar_text,
                                                    std::string_view border, const std::string& scheme);
    bool open_horizontal_menu(const std::string& name, int column, int row);
    bool close_horizontal_menu(const std::string& name);
    bool select_horizontal_menu(const std::string& name);
    std::optional<std::string> current_window_name() const;

    std::optional<HorizontalMenuChoice> horizontal_menu_choice(const std::string& name) const;
    // Fails, changing nothing, when the key is neither left, right nor a hot letter of the bar.
    bool horizontal_menu_key(const std::string& name, int code);
    bool redraw_horizontal_menu(const std::string& name);

private:
    struct Attributes {
        std::string name;
        std::vector<HorizontalMenuItem> items;
        std::string scheme;
    };
    struct State {
        std::string name;
        HorizontalMenuItem current;
    };

    const Attributes* attributes(const std::string& name) const;
    const HotLetterColors* colors(const std::string& key) const;
    const State* state(const std::string& name) const;
    // Writes every item text and paints its hot letter; the window must be selected for output.
    void draw_items(Screen& screen, const Attributes& menu, const HotLetterColors& hot) const;
    // The items, their hot letters and the highlight of the current item, in an open bar.
    bool draw_bar(const std::string& name, const Attributes& menu, const HotLetterColors& hot);

    WindowManager& windows_;
    std::vector<Attributes> horizontal_menu_attributes;
    std::vector<HotLetterColors> horizontal_menu_colors;
    std::vector<State> horizontal_menu_state;
};

}  // namespace orby
