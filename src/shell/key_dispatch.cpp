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
    case ObjectKind::s_help:
    case ObjectKind::s_product:
    case ObjectKind::s_index:
        // Help windows, the help index and the revise list come with their parts of ORBY; none
        // of them can be in front yet, so the key is dropped.
        return false;
    }
    return false;
}

}  // namespace orby
