// The interactive colour setup on the in-memory screen: live recolouring, the palette and its
// cursor, blink, Enter and Esc.
#include "platform/terminal/color_setup.h"

#include "platform/terminal/key_codes.h"

#include <gtest/gtest.h>

#include <vector>

namespace orby {
namespace {

// The low nibble of an attribute is the foreground (0 to 15) and the next three bits are the
// background (0 to 7). So 0x17 is foreground 7 on background 1, and 0x1F is foreground 15 on
// background 1.
constexpr int window = 5;
constexpr Attribute text = 0x17;
constexpr Attribute frame = 0x1F;

class ColorSetupTest : public ::testing::Test {
protected:
    // The window's top-left corner at row 10, column 40 is a frame cell. Row 11, column 41 is the
    // first interior cell, where "sample" starts.
    void SetUp() override {
        WindowSpec spec;
        spec.number = window;
        spec.text_attribute = text;
        spec.frame_attribute = frame;
        spec.row = 10;
        spec.column = 40;
        spec.height = 7;
        spec.width = 30;
        screen.create_window(spec);
        screen.write("sample");
    }

    // Returns the state after the last key, or browsing for an empty list.
    ColorSetupState press(const std::vector<int>& codes) {
        ColorSetupState state = ColorSetupState::browsing;
        for (int code : codes) state = setup.key(code);
        return state;
    }
    Attribute interior() const { return screen.cell(11, 41).attribute; }
    Attribute border() const { return screen.cell(10, 40).attribute; }
    // The palette cell of a foreground on a background, as the screen shows it.
    Cell palette_cell(int foreground, int background) const {
        // Each colour takes two columns, and the +1 skips the palette's frame. Foreground 7 on
        // background 1 is at palette_row+2, palette_column+15.
        return screen.cell(ColorSetup::palette_row + 1 + background, ColorSetup::palette_column + 1 + 2 * foreground);
    }

    Screen screen;
    // Members are built in declaration order, so screen exists before setup is given it.
    ColorSetup setup{screen};
};

TEST_F(ColorSetupTest, ArrowsRecolourTheTextAtOnceAndEnterKeepsIt) {
    // The palette opens as its own window, yet the window being recoloured stays current, so each
    // arrow recolours it at once.
    ASSERT_TRUE(setup.begin(ColorSetupMode::text));
    EXPECT_TRUE(screen.window_exists(ColorSetup::palette_window));
    EXPECT_EQ(screen.current_window(), window);

    // From light grey on blue: left to brown, down to green.
    EXPECT_EQ(press({key::cursor_left}), ColorSetupState::browsing);
    // Left lowers the foreground from 7 to 6, giving 0x16. Down below raises the background from 1
    // to 2, giving 0x26.
    EXPECT_EQ(interior(), 0x16);
    EXPECT_EQ(screen.cell(11, 41).character, 's');
    EXPECT_EQ(press({key::cursor_down}), ColorSetupState::browsing);
    EXPECT_EQ(interior(), 0x26);
    EXPECT_EQ(border(), frame);

    EXPECT_EQ(press({key::enter}), ColorSetupState::accepted);
    EXPECT_FALSE(setup.active());
    EXPECT_FALSE(screen.window_exists(ColorSetup::palette_window));
    EXPECT_EQ(screen.current_window(), window);
    EXPECT_EQ(screen.current_window_spec().text_attribute, 0x26);
    EXPECT_EQ(interior(), 0x26);
}

TEST_F(ColorSetupTest, EscGivesBackTheAttributeTheWindowHad) {
    ASSERT_TRUE(setup.begin(ColorSetupMode::text));
    // Neither the colour moves nor the blink key survive Esc, which restores 0x17.
    EXPECT_EQ(press({key::cursor_right, key::cursor_up, 'b', key::escape}), ColorSetupState::aborted);
    EXPECT_EQ(screen.current_window_spec().text_attribute, text);
    EXPECT_EQ(interior(), text);
    EXPECT_FALSE(screen.window_exists(ColorSetup::palette_window));
    EXPECT_EQ(screen.current_window(), window);
}

TEST_F(ColorSetupTest, FrameModeRecoloursOnlyTheFrame) {
    ASSERT_TRUE(setup.begin(ColorSetupMode::frame));
    EXPECT_EQ(press({key::cursor_right, key::enter}), ColorSetupState::accepted);
    // Right from foreground 15 wraps to 0, so 0x1F becomes 0x10. Text mode leaves the frame alone,
    // and frame mode leaves the interior alone.
    EXPECT_EQ(screen.current_window_spec().frame_attribute, 0x10);  // white wraps round to black
    EXPECT_EQ(border(), 0x10);
    EXPECT_EQ(interior(), text);
}

TEST_F(ColorSetupTest, MovesWrapAroundThePalette) {
    struct Case {
        std::vector<int> keys;
        int attribute;
    };
    // Starting from 0x17: light grey on blue.
    const std::vector<Case> cases = {
        {{key::cursor_up, key::cursor_up}, 0x77},
        {{key::cursor_down, key::cursor_down, key::cursor_down, key::cursor_down, key::cursor_down,
          key::cursor_down, key::cursor_down},
         0x07},
        {{key::cursor_right, key::cursor_right, key::cursor_right, key::cursor_right, key::cursor_right,
          key::cursor_right, key::cursor_right, key::cursor_right, key::cursor_right},
         0x10},
        {{key::cursor_left, key::cursor_left, key::cursor_left, key::cursor_left, key::cursor_left,
          key::cursor_left, key::cursor_left, key::cursor_left},
         0x1F},
        {{'x', key::page_down, key::help}, 0x17},  // other keys change nothing
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(setup.begin(ColorSetupMode::text));
        EXPECT_EQ(press(c.keys), ColorSetupState::browsing);
        EXPECT_EQ(press({key::enter}), ColorSetupState::accepted);
        EXPECT_EQ(screen.current_window_spec().text_attribute, c.attribute) << "after " << c.keys.size() << " keys";
        // Each case is reset to 0x17 so it starts from the same colour.
        screen.set_text_attribute(text);
    }
}

TEST_F(ColorSetupTest, BlinkIsKeptWhenChosenAndWhenTheWindowHadIt) {
    ASSERT_TRUE(setup.begin(ColorSetupMode::text));
    // 'B' sets the 0x80 blink bit, and left makes 0x16, so the result is 0x96.
    EXPECT_EQ(press({'B', key::cursor_left}), ColorSetupState::browsing);
    EXPECT_EQ(interior(), 0x96);
    EXPECT_EQ(press({key::enter}), ColorSetupState::accepted);
    EXPECT_EQ(screen.current_window_spec().text_attribute, 0x96);

    // A blinking window keeps blinking while the merchant browses, until B switches it off.
    ASSERT_TRUE(setup.begin(ColorSetupMode::text));
    EXPECT_EQ(press({key::cursor_down}), ColorSetupState::browsing);
    // The blink bit already in 0x96 stays while browsing: down gives background 2, so 0xA6. 'b'
    // then clears it to 0x26.
    EXPECT_EQ(interior(), 0xA6);
    EXPECT_EQ(press({'b', key::enter}), ColorSetupState::accepted);
    EXPECT_EQ(screen.current_window_spec().text_attribute, 0x26);
}

TEST_F(ColorSetupTest, ThePaletteShowsEveryColourAndWhereTheCursorIs) {
    ASSERT_TRUE(setup.begin(ColorSetupMode::text));
    // All 8 × 16 = 128 combinations are drawn, each in its own attribute.
    for (int background = 0; background < 8; ++background)
        for (int foreground = 0; foreground < 16; ++foreground)
            EXPECT_EQ(palette_cell(foreground, background).attribute, foreground | background << 4)
                << foreground << " on " << background;
    // The cursor is shown by character 0x10 in the chosen cell, 0x10 and 0x11 at both ends of its
    // row, and 0x1E below its column on the bottom frame.
    auto cursor_at = [&](int foreground, int background) {
        const int row = ColorSetup::palette_row + 1 + background;
        const int column = ColorSetup::palette_column + 1 + 2 * foreground;
        return palette_cell(foreground, background).character == 0x10 &&
               screen.cell(row, ColorSetup::palette_column).character == 0x10 &&
               screen.cell(row, ColorSetup::palette_column + ColorSetup::palette_width - 1).character == 0x11 &&
               screen.cell(ColorSetup::palette_row + ColorSetup::palette_height - 1, column).character == 0x1E;
    };
    // The cursor starts at the window's current colour, foreground 7 on background 1.
    EXPECT_TRUE(cursor_at(7, 1));
    press({key::cursor_right, key::cursor_down});
    EXPECT_TRUE(cursor_at(8, 2));
    EXPECT_FALSE(cursor_at(7, 1));  // the old markers are gone
    // Once the cursor leaves, the old cell shows its normal character again.
    EXPECT_EQ(palette_cell(7, 1).character, 'A');
    const std::string help = screen.row_text(ColorSetup::palette_row + 9);
    EXPECT_NE(help.find("B blink: off"), std::string::npos) << help;
    press({'b'});
    EXPECT_NE(screen.row_text(ColorSetup::palette_row + 9).find("B blink: on"), std::string::npos);
}

TEST_F(ColorSetupTest, NeedsACurrentWindowAndOneSetupAtATime) {
    ASSERT_TRUE(setup.begin(ColorSetupMode::text));
    // A second begin while one setup is active fails. With no windows left, begin fails and opens
    // no palette.
    EXPECT_FALSE(setup.begin(ColorSetupMode::frame));
    press({key::escape});
    screen.remove_all_windows();
    EXPECT_FALSE(setup.begin(ColorSetupMode::text));
    EXPECT_FALSE(screen.window_exists(ColorSetup::palette_window));
}

}  // namespace
}  // namespace orby
