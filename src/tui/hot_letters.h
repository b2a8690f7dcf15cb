// What the menus that pick items by letter share: the two colours that the bar and the short
// menus keep per colour scheme besides the window's text and frame, and which key codes type a
// letter at all (for hot letters and for the long menus' initials alike).
#pragma once

#include "platform/base/cp437.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orby {

// A row of a menu module's colour table, keyed by the scheme's name.
struct HotLetterColors {
    std::string key;
    int hot_letter;
    int selection;
};

// Gives key the colours, replacing the row it had.
inline void set_hot_letter_colors(std::vector<HotLetterColors>& table, const std::string& key, int hot_letter,
                                  int selection) {
    std::erase_if(table, [&](const HotLetterColors& row) { return row.key == key; });
    table.push_back({key, hot_letter, selection});
}

// The letter a key code types, in capitals. Only typed characters are letters: a command code
// above 255 must not alias one through its low byte.
inline std::optional<std::uint8_t> typed_letter(int code) {
    if (code < 1 || code > 255) return std::nullopt;
    return cp437::to_upper(static_cast<std::uint8_t>(code));
}

}  // namespace orby
