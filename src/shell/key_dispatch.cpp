// Routing one key code to the UI object in front.
#include "shell/application.h"

#include "platform/terminal/key_codes.h"

namespace orby {

bool Application::dispatch_key(ObjectKind kind, int code) {
    if (code == key::help_index && (kind == ObjectKind::s_pulldn || kind == ObjectKind::s_editor)) {
        // The index takes the key, the object in front never sees it; without a help file
        // there is no index and the key is simply used up.
        index_.open_index();
        return true;
    }
    if (code == key::help && kind == ObjectKind::s_pulldn) {
        // Help on the item under the cursor; when there is none to show, the menus get F1
        // like any other key.
        if (const auto topic = menus_.pulldown_cursor_item(); topic && help_.show_help(*topic)) return true;
    }
    switch (kind) {
    case ObjectKind::s_pulldn:
        return menus_.pulldown_key(code);
    case ObjectKind::s_error:
        return errors_.error_window_key(code);
    case ObjectKind::s_editor:
        if (auto editor = sections_.current_section_editor()) return sections_.section_editor_key(*editor, code);
        return false;
    case ObjectKind::s_color:
        return color_selection_.color_selection_key(code);
    case ObjectKind::s_edline:
        if (auto field = line_inputs_.front_line_input()) return line_inputs_.line_input_key(*field, code);
        return false;
    case ObjectKind::s_product:
        return revise_list_.revise_list_key(code);
    case ObjectKind::s_help:
        return help_.help_key(code);
    case ObjectKind::s_index:
        return index_.index_key(code);
    }
    return false;
}

// F1 and Shift-F1 of the objects that hand help keys on (the Revise\Organize list).
void Application::show_help_topic(const std::string& topic) { help_.show_help(topic); }
void Application::show_help_index() { index_.open_index(); }

}  // namespace orby
