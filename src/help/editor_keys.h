// ORBY.HPH, the editor's own help: the keys of every editing command under the keyboard
// layout in force, written from the binding table itself, so that the list can never differ
// from what the keys do.
#pragma once

#include "platform/terminal/key_bindings.h"

#include <string>

namespace orby {

// The text shown for ORBY.HPH: one line per command, its keys joined by " or ", grouped as
// moving, editing, blocks and searching, and ORBY's own keys. Unbound commands are left out.
std::string editor_keys_text(const KeyBindings& bindings);

}  // namespace orby
