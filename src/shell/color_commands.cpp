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

bool is_window_setting(ColorSetting setting) {
    return setting == ColorSetting::window_text || setting == ColorSetting::window_frame;
}

// The colours the selection box shows: the box in the window or menu colours, and for the
// menu bar and highlight a sample in the colour being changed.
std::vector<int> colors_shown(ColorSetting setting, const SchemeColors& window, const MenuColors& menu) {
    switch (setting) {
    case ColorSetting::window_text:
    case ColorSetting::window_frame: return {window.text, window.frame};
    case ColorSetting::menu_text:
    case ColorSetting::menu_frame: return {menu.text, menu.frame};
    case ColorSetting::menu_hot_letter: return {menu.text, menu.frame, menu.hot_letter};
    case ColorSetting::menu_selection: return {menu.text, menu.frame, menu.selection};
    }
    return {};
}

void set_color(ColorSetting setting, int chosen, SchemeColors& window, MenuColors& menu) {
    switch (setting) {
    case ColorSetting::window_text: window.text = chosen; break;
    case ColorSetting::window_frame: window.frame = chosen; break;
    case ColorSetting::menu_text: menu.text = chosen; break;
    case ColorSetting::menu_frame: menu.frame = chosen; break;
    case ColorSetting::menu_hot_letter: menu.hot_letter = chosen; break;
    case ColorSetting::menu_selection: menu.selection = chosen; break;
    }
}

}  // namespace

bool Application::change_color(std::string_view action) {
    const ColorCommand* command = color_command(action);
    if (!command) return false;
    const ColorSetting setting = command->setting;
    auto window_colors = [this] { return windows_.get_window_colors(window_scheme).value_or(SchemeColors{}); };
    auto menu_colors = [this] { return menus_.get_menu_colors(menu_scheme).value_or(MenuColors{}); };

    const auto colors = colors_shown(setting, window_colors(), menu_colors());
    return color_selection_.color_selection(command->element, colors, [=, this](int chosen) {
        SchemeColors window = window_colors();
        MenuColors menu = menu_colors();
        set_color(setting, chosen, window, menu);
        if (is_window_setting(setting)) {
            windows_.set_window_colors(window_scheme, window.text, window.frame);
            // The banner's frame takes the window text colour, never the frame colour.
            windows_.set_window_colors(Banner::window_name, window.text, window.text);
            // A frame colour reaches windows as they open; nothing on screen shows it yet.
            if (setting == ColorSetting::window_frame) return;
            banner_.redraw_banner();
        } else {
            menus_.set_menu_colors(menu_scheme, menu.text, menu.frame, menu.hot_letter, menu.selection);
        }
        menus_.redraw_main_menu();
    });
}

}  // namespace orby
