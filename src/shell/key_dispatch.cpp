// Routing one key code to the UI object in front.
#include "shell/application.h"

#include "platform/key_codes.h"

namespace orby {

bool Application::dispatch_key(ObjectKind kind, int code) {
    if (code == key::help_index && (kind == ObjectKind::s_pulldn || kind == ObjectKind::s_editor)) {
        // The help index takes the key; the object in front never sees it. The index itself
        // comes with the help system.
        return true;
    }
    if (code == key::help && kind == ObjectKind::s_pulldn) {
        // Help windows come with the help system; until then F1 goes on to the menus like any
        // other key, as it does whenever no topic can be shown.
    }
    switch (kind) {
    case ObjectKind::s_pulldn:
        return menus_.pulldown_key(code);
    case ObjectKind::s_error:
        return errors_.error_window_key(code);
    case ObjectKind::s_editor:
    case ObjectKind::s_help:
    case ObjectKind::s_product:
    case ObjectKind::s_edline:
    case ObjectKind::s_index:
        // Their objects come with the editor, help and revise parts of ORBY; no such object can
        // be in front yet, so the key is dropped.
        return false;
    }
    return false;
}

}  // namespace orby
