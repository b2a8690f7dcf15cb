// Reflow and number formatting of the text services.
#include "platform/base/text_services.h"

#include <gtest/gtest.h>

namespace orby {
namespace {

// A break replaces the last blank that still fits in the width, and a carriage return reads as a
// blank. A line of exactly 28 characters still fits, so the break falls after it.
TEST(ReflowTest, BreaksOnlyAtBlanks) {
    struct Case {
        const char* in;
        int width;
        const char* out;
    };
    const Case cases[] = {
        {"File name limited to 8 characters.", 28, "File name limited to 8\ncharacters."},
        {"one\rtwo", 28, "one two"},
        {"abcdefghij klm", 5, "abcdefghij\nklm"},  // a long word stays whole
        {"aaaa bbbb cccc", 9, "aaaa bbbb\ncccc"},
        {"exactly28charactersxxxxxxxx. next", 28, "exactly28charactersxxxxxxxx.\nnext"},
    };
    for (const auto& c : cases) EXPECT_EQ(text::reflow(c.in, c.width), c.out) << c.in;
}

// format_fixed pads on the left to the width and rounds to the decimals but never cuts a wider
// number. -0.004 rounds to -0.00 with its sign kept, and right_aligned likewise leaves longer text
// whole.
TEST(FormatTest, PrintfStyleColumns) {
    EXPECT_EQ(text::format_fixed(12.5, 7, 2), "  12.50");
    EXPECT_EQ(text::format_fixed(1234567.891, 15, 2), "     1234567.89");
    EXPECT_EQ(text::format_fixed(-0.004, 7, 2), "  -0.00");
    EXPECT_EQ(text::format_fixed(1e20, 7, 2), "100000000000000000000.00");  // never cut
    EXPECT_EQ(text::right_aligned("abc", 6), "   abc");
    EXPECT_EQ(text::right_aligned("abcdefg", 3), "abcdefg");
}

}  // namespace
}  // namespace orby
