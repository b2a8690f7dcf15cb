// The help index window.
#include "help/index_window.h"

#include "platform/terminal/key_codes.h"

#include <string>

namespace orby {

void IndexWindow::define_index() {
    windows_.define_window(instruction_window, 40, 5, single_border, "", 255, "Window");
    menus_.create_long_menu(menu_name, single_border, 20, "Menu");
    // The list takes whatever help_topics gives at this call; with no help file it stays empty,
    // and open_index then refuses.
    menus_.fill_long_menu_from_list(menu_name, help_.help_topics());
}

bool IndexWindow::open_index() {
    // This check comes before anything is pushed or opened, so a refusal leaves the object stack
    // as it was.
    if (menus_.long_menu_count(menu_name) == 0) return false;
    objects_.push_object(ObjectKind::s_index);
    windows_.open_window(instruction_window, 30, 10);
    windows_.write_in_window(instruction_window, 0, 0, std::string("\x18, \x19 for selection."));
    windows_.write_in_window(instruction_window, 0, 1, "<cr> to view information.");
    windows_.write_in_window(instruction_window, 0, 2, "ESC for main menu.");
    menus_.open_long_menu(menu_name, 0, 3);
    return true;
}

bool IndexWindow::index_key(int code) {
    if (code == key::escape) {
        objects_.pop_object(ObjectKind::s_index);
        // With s_index gone, the cursor is shown only when an editor is now in front.
        const bool over_editor = objects_.object_in_front() == ObjectKind::s_editor;
        windows_.screen().set_cursor_visible(over_editor);
        windows_.close_window(instruction_window);
        menus_.close_long_menu(menu_name);
        closed_();
        return true;
    }
    if (code == key::enter) {
        const auto topic = menus_.long_menu_choice(menu_name);
        // Enter opens the help window over the index; the result is false when nothing is chosen
        // or the topic has no text.
        return topic && help_.show_help(*topic);
    }
    return menus_.long_menu_key(menu_name, code);
}

}  // namespace orby
