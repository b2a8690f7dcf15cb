// Small value types of the text screen: rows and columns that cannot be swapped by mistake,
// PC text attributes and the cells of the in-memory screen.
#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>

namespace orby {

// The platform speaks (row, column); the toolkit above speaks (column, row). Distinct types
// make a swapped pair a compile error instead of a window drawn in the wrong place.
struct Row {
    int value;
    constexpr explicit Row(int v) : value(v) {}
};
struct Column {
    int value;
    constexpr explicit Column(int v) : value(v) {}
};

// A PC text-mode attribute byte: background in bits 4-6, blink in bit 7, foreground in bits 0-3.
using Attribute = std::uint8_t;

// Attributes arrive as 16-bit values from settings and arithmetic (text attribute + 128 for
// blink); the screen keeps the low byte, as the display hardware did.
constexpr Attribute to_attribute(int value) { return static_cast<Attribute>(value & 0xFF); }

inline constexpr Attribute blink_bit = 0x80;

struct Cell {
    std::uint8_t character = ' ';
    Attribute attribute = 0x07;
    friend bool operator==(const Cell&, const Cell&) = default;
};
// Rows of cells are compared and copied as plain bytes.
static_assert(sizeof(Cell) == 2 && std::is_trivially_copyable_v<Cell>);

// Frame glyphs in code page 437, in the order top-left, top-right, bottom-left, bottom-right,
// horizontal, vertical.
inline constexpr std::string_view single_border = "\xDA\xBF\xC0\xD9\xC4\xB3";
inline constexpr std::string_view blank_border = "      ";

// Title position that centres the title in the top frame line.
inline constexpr int centred_title = 255;

}  // namespace orby
