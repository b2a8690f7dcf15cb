// Code page 437's upper case, checked against the code page itself: every lower-case letter
// whose capital the code page holds maps to that capital, and nothing else changes.
#include "platform/base/cp437.h"

#include <gtest/gtest.h>

#include <cwctype>

namespace orby {
namespace {

// The byte of the capital of a letter, when the letter is a Latin one (ASCII or Latin-1, the
// letters the PC's upper-case table knew) and the code page holds its capital.
std::optional<std::uint8_t> latin_capital_in_code_page(std::uint8_t byte) {
    const char32_t letter = cp437::to_unicode(byte);
    const bool ascii_lower = letter >= U'a' && letter <= U'z';
    const bool latin1_lower = letter >= 0xE0 && letter <= 0xFE && letter != 0xF7;  // ÷ is no letter
    if (!ascii_lower && !latin1_lower) return std::nullopt;
    return cp437::from_unicode(letter - 0x20);
}

TEST(Cp437UpperCase, EveryLatinLetterWithACapitalInTheCodePageGetsIt) {
    for (int byte = 1; byte < 256; ++byte) {
        const auto b = static_cast<std::uint8_t>(byte);
        const auto capital = latin_capital_in_code_page(b);
        EXPECT_EQ(cp437::to_upper(b), capital.value_or(b)) << "byte 0x" << std::hex << byte;
    }
    EXPECT_EQ(cp437::to_upper(0xA4), 0xA5);  // ñ, the one the table once lacked
    EXPECT_EQ(cp437::to_upper("Pi\xA4" "a"), "PI\xA5" "A");
}

}  // namespace
}  // namespace orby
