// The colours a terminal is given for each PC attribute, with sixteen, eight and no colours.
#include "platform/terminal/terminal_colours.h"

#include <gtest/gtest.h>

namespace orby {
namespace {

TEST(TerminalColoursTest, SixteenColoursShowTheAttributeAsItIs) {
    for (int value = 0; value < 256; ++value) {
        const TerminalColours shown = terminal_colours(to_attribute(value), ColourDepth::sixteen);
        EXPECT_EQ(shown, (TerminalColours{value & 0x0F, (value >> 4) & 7, false, false, (value & 0x80) != 0}))
            << "attribute " << value;
    }
}

TEST(TerminalColoursTest, EightColoursNeverHideTextTheMerchantDidNotHide) {
    for (int value = 0; value < 256; ++value) {
        const TerminalColours shown = terminal_colours(to_attribute(value), ColourDepth::eight);
        const int foreground = value & 0x0F;
        const int background = (value >> 4) & 7;
        EXPECT_LT(shown.foreground, 8) << "attribute " << value;
        EXPECT_EQ(shown.background, background) << "attribute " << value;
        EXPECT_EQ(shown.blink, (value & 0x80) != 0) << "attribute " << value;
        EXPECT_EQ(shown.bold, foreground >= 8) << "attribute " << value;
        // Same colour only where the merchant chose it: blue on blue, never light blue on blue.
        EXPECT_EQ(shown.foreground == shown.background, foreground == background) << "attribute " << value;
    }
}

TEST(TerminalColoursTest, EightColoursKeepTheHueAndOtherwiseTurnGrey) {
    struct Case {
        int attribute;
        int foreground;
    };
    const Case cases[] = {
        {0x1E, 6},  // yellow on blue: brown, bold
        {0x0F, 7},  // white on black: light grey, bold
        {0x09, 1},  // light blue on black: blue, bold
        {0x19, 7},  // light blue on blue: light grey rather than blue on blue
        {0x08, 7},  // dark grey on black
        {0x4C, 7},  // light red on red
        {0x7F, 0},  // white on light grey: black
        {0x11, 1},  // blue on blue, as chosen
        {0x97, 7},  // blinking light grey on blue
    };
    for (const Case& c : cases)
        EXPECT_EQ(terminal_colours(to_attribute(c.attribute), ColourDepth::eight).foreground, c.foreground)
            << "attribute " << c.attribute;
}

TEST(TerminalColoursTest, WithoutColoursBackgroundsAreReverseAndBrightIsBold) {
    EXPECT_EQ(terminal_colours(0x70, ColourDepth::none), (TerminalColours{7, 0, false, true, false}));
    EXPECT_EQ(terminal_colours(0x0F, ColourDepth::none), (TerminalColours{7, 0, true, false, false}));
    EXPECT_EQ(terminal_colours(0x87, ColourDepth::none), (TerminalColours{7, 0, false, false, true}));
}

}  // namespace
}  // namespace orby
