// The six colour commands of sYstem/Colors: each runs the colour selection on the colours in
// force, stores the attribute chosen, applies it at once and redraws what shows it. The new
// colours reach ORBY.CFG at Quit, with the other settings.
#include "shell/application.h"

#include "shell/menu_tree.h"

#include <array>

namespace orby {
namespace {

// Which of the six colours a command sets.
enum class ColorSetting { window_text, window_frame, menu_text, menu_frame, menu_hot_letter, menu_selection };

struct ColorCommand {
    std::string_view action;   // the command table's argument
    std::string_view element;  // what the colour selection shows
    ColorSetting setting;
};

constexpr std::array color_commands = {
    ColorCommand{"Window Screen", "Screen", ColorSetting::window_text},
    ColorCommand{"Window Frame", "Frame", ColorSetting::window_frame},
    ColorCommand{"Menu Screen", "Screen", ColorSetting::menu_text},
    ColorCommand{"Menu Frame", "Frame", ColorSetting::menu_frame},
    ColorCommand{"Menu Highlight", "Highlight", ColorSetting::menu_hot_letter},
    ColorCommand{"Menu bar", "Menu bar", ColorSetting::menu_selection},
};

constexpr const char* window_scheme = "Window";

const ColorCommand* color_command(std::string_view action) {
    for (const ColorCommand& command : color_commands)
        if (command.action == action) return &command;
    return nullptr;
}

}  // namespace

bool Application::change_color(std::string_view action) {
    const ColorCommand* command = color_command(action);
    if (!command) return false;
    const SchemeColors window = windows_.get_window_colors(window_scheme).value_or(SchemeColors{});
    const MenuColors menu = menus_.get_menu_colors(menu_scheme).value_or(MenuColors{});

    std::vector<int> colors;
    switch (command->setting) {
    case ColorSetting::window_text:
    case ColorSetting::window_frame: colors = {window.text, window.frame}; break;
    case ColorSetting::menu_text:
    case ColorSetting::menu_frame: colors = {menu.text, menu.frame}; break;
    case ColorSetting::menu_hot_letter: colors = {menu.text, menu.frame, menu.hot_letter}; break;
    case ColorSetting::menu_selection: colors = {menu.text, menu.frame, menu.selection}; break;
    }

    const ColorSetting setting = command->setting;
    return color_selection_.color_selection(command->element, colors, [this, setting](int chosen) {
        SchemeColors new_window = windows_.get_window_colors(window_scheme).value_or(SchemeColors{});
        MenuColors new_menu = menus_.get_menu_colors(menu_scheme).value_or(MenuColors{});
        switch (setting) {
        case ColorSetting::window_text: new_window.text = chosen; break;
        case ColorSetting::window_frame: new_window.frame = chosen; break;
        case ColorSetting::menu_text: new_menu.text = chosen; break;
        case ColorSetting::menu_frame: new_menu.frame = chosen; break;
        case ColorSetting::menu_hot_letter: new_menu.hot_letter = chosen; break;
        case ColorSetting::menu_selection: new_menu.selection = chosen; break;
        }
        if (setting == ColorSetting::window_text || setting == ColorSetting::window_frame) {
            windows_.set_window_colors(window_scheme, new_window.text, new_window.frame);
            // The banner shows the window text colour in its frame too.
            windows_.set_window_colors(Banner::window_name, new_window.text, new_window.text);
            // A new frame colour reaches windows as they open; the banner has none of it.
            if (setting == ColorSetting::window_frame) return;
            banner_.redraw_banner();
        } else {
            menus_.set_menu_colors(menu_scheme, new_menu.text, new_menu.frame, new_menu.hot_letter, new_menu.selection);
        }
        menus_.redraw_main_menu();
    });
}

}  // namespace orby
