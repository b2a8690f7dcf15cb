// Keys by name ("Ctrl-Q", "PgUp", "Shift-F1", "a"), as layout files and test scripts write them.
#pragma once

#include "platform/terminal/pc_key.h"

#include <optional>
#include <string>
#include <string_view>

namespace orby {

// The key a name stands for: Ctrl-A to Ctrl-Z, Alt-A to Alt-Z, Up, Down, Left, Right, PgUp,
// PgDn, Home, End, Ins, Del, F1 to F12, Shift-F1 to Shift-F10, Ctrl-F1 to Ctrl-F10, Alt-F1 to
// Alt-F10, Ctrl-Left, Ctrl-Right, Ctrl-Up, Ctrl-Down, Ctrl-Home, Ctrl-End, Ctrl-PgUp, Ctrl-PgDn,
// Ctrl-Ins, Ctrl-Del, Shift-Tab, Enter, Esc, Tab, Backspace, Space, or one printable character.
// Names are matched without regard to case, except a single character.
std::optional<PcKey> key_from_name(std::string_view name);

// The name of a key as key_from_name reads it ("Ctrl-Q", "PgUp", "Shift-F1"); a key without a
// name of its own is written as its character or scan code ("Scan 0x5F").
std::string key_name(PcKey key);

}  // namespace orby
