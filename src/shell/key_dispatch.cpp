// Routing one key code to the UI object in front.
#include "shell/application.h"

#include "platform/terminal/key_codes.h"

namespace orby {

bool Application::dispatch_key(ObjectKind kind, int code) {
    if (code == key::help_index && (kind == ObjectKind::s_pulldn || kind == ObjectKind::s_editor)) {
        // The help index takes the key; the object in front never sees it. The index itself
        // comes with the help system.
        return true;
    }
    // F1 on the menus asks the help system for the item's topic; until help windows exist no
    // topic can be shown, and the key goes on to the menus like any other.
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
    case ObjectKind::s_index:
        // Help windows and the help index come with their part of ORBY; neither can be in
        // front yet, so the key is dropped.
        return false;
    }
    return false;
}

// F1 and Shift-F1 of the objects that hand help keys on (the Revise\Organize list). The help
// windows connect here; until they exist there is no topic or index to show.
void Application::show_help_topic(const std::string&) {}
void Application::show_help_index() {}

}  // namespace orby
