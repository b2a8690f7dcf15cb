// What the menu tests read back from the real screen: texts, and the role of each cell's
// colour (text, frame, hot letter, selection) under distinct menu colours.
#pragma once

#include "platform/terminal/screen.h"

#include <string>

namespace orby::test {

inline constexpr int text_colour = 0x17;
inline constexpr int frame_colour = 0x1F;
inline constexpr int hot_colour = 0x1E;
inline constexpr int selection_colour = 0x70;

// The characters shown from (row, column) over length cells.
inline std::string screen_text(const Screen& screen, int row, int column, int length) {
    std::string text;
    for (int c = column; c < column + length; ++c) text += static_cast<char>(screen.cell(row, c).character);
    return text;
}

// One letter per cell: t text, f frame, h hot letter, s selection, . anything else.
inline std::string roles(const Screen& screen, int row, int column, int length) {
    std::string letters;
    for (int c = column; c < column + length; ++c) {
        switch (screen.cell(row, c).attribute) {
        case text_colour: letters += 't'; break;
        case frame_colour: letters += 'f'; break;
        case hot_colour: letters += 'h'; break;
        case selection_colour: letters += 's'; break;
        default: letters += '.';
        }
    }
    return letters;
}

// The characters of the cells painted in one role, left to right.
inline std::string painted(const Screen& screen, int row, int column, int length, char role) {
    const std::string text = screen_text(screen, row, column, length);
    const std::string letters = roles(screen, row, column, length);
    std::string picked;
    for (std::size_t i = 0; i < letters.size(); ++i)
        if (letters[i] == role) picked += text[i];
    return picked;
}

// The top-left corner glyph of an ordinary frame.
inline constexpr std::uint8_t top_left_corner = 0xDA;

}  // namespace orby::test
