// Code page 437: the one character set of ORBY's text. In memory and in every file ORBY
// writes, one byte is one character; conversion to Unicode happens only at the terminal and
// in orbytool's JSON output.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orby::cp437 {

// The Unicode code point drawn for a code page 437 byte. Control bytes map to the PC's
// glyphs (1 is the smiling face, 16 the right-pointing triangle), as the text screen shows them.
char32_t to_unicode(std::uint8_t byte);

// The code page 437 byte for a code point, when the code page holds it.
std::optional<std::uint8_t> from_unicode(char32_t code_point);

// Code page 437 text as UTF-8, every byte converted (also 0 to 31, shown as PC glyphs, except
// that line feed, carriage return and tab stay themselves so that text keeps its lines).
std::string to_utf8(std::string_view text);
// The UTF-8 of one byte by the same rule, from a table: for writers that convert as they go.
std::string_view utf8_of(std::uint8_t byte);

// UTF-8 as code page 437, or nothing when the input is not valid UTF-8 or holds a character
// that the code page cannot hold: text is never stored half converted.
std::optional<std::string> from_utf8(std::string_view text);

// Upper case as the PC did it: a-z, and the accented lower-case letters that have an
// upper-case twin in the code page (the others, like the sharp s, stay as they are).
std::uint8_t to_upper(std::uint8_t byte);
std::string to_upper(std::string_view text);

}  // namespace orby::cp437
