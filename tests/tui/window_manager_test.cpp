// Window numbers, schemes and named window operations over a real in-memory screen.
#include "tui/window_manager.h"

#include <gtest/gtest.h>

namespace orby {
namespace {

// Each test gets a fresh Screen and a WindowManager built on it; screen is declared first because
// members are built in declaration order and windows is built from it.
class WindowManagerTest : public ::testing::Test {
protected:
    Screen screen;
    WindowManager windows{screen};

    // Every window is tied to the "Window" scheme, so a test must set that scheme's colours before
    // opening one, or open_window fails, as WindowWithoutSchemeDoesNotOpen shows.
    void define(const std::string& name, int width = 10, int height = 4) {
        windows.define_window(name, width, height, single_border, "", centred_title, "Window");
    }
};

TEST_F(WindowManagerTest, NumbersAreIssuedAndRecycledFirstInFirstOut) {
    define("A");
    define("B");
    EXPECT_EQ(windows.number_of("A"), 1);
    EXPECT_EQ(windows.number_of("B"), 2);

    define("A");  // free list was empty: A gets its own number back
    EXPECT_EQ(windows.number_of("A"), 1);

    define("C");  // 3
    define("D");  // 4
    define("E");  // 5
    define("E");  // E's 5 goes to the free list and comes back at once
    EXPECT_EQ(windows.number_of("E"), 5);
}

// Setting the same key a second time replaces both colours, and a key never set gives an empty
// result.
TEST_F(WindowManagerTest, SchemeKeyHoldsOnlyTheLatestColours) {
    windows.set_window_colors("Window", 7, 7);
    windows.set_window_colors("Window", 30, 31);
    auto colors = windows.get_window_colors("Window");
    ASSERT_TRUE(colors);
    EXPECT_EQ(colors->text, 30);
    EXPECT_EQ(colors->frame, 31);
    EXPECT_FALSE(windows.get_window_colors("Menu"));
}

// "back" sits at column 0, row 0 and is 20 wide, so screen row 0, columns 0 to 19, is its top
// edge: two corners around 18 edge cells, in the frame colour 0x1F.
TEST_F(WindowManagerTest, OpenDrawsFrameAndWriteLeavesCurrentWindowInFront) {
    windows.set_window_colors("Window", 0x1E, 0x1F);
    define("back", 20, 5);
    define("front", 10, 3);
    ASSERT_TRUE(windows.open_window("back", 0, 0));
    ASSERT_TRUE(windows.open_window("front", 5, 1));
    EXPECT_EQ(screen.row_text(0).substr(0, 20), "\xDA" + std::string(18, '\xC4') + "\xBF");
    EXPECT_EQ(screen.cell(0, 0).attribute, 0x1F);

    // Screen row 3 holds the text because back's top is row 0 and its border takes one row.
    // "front" covers columns 5 to 14 of rows 1 to 3, so only columns 1 to 4 show the text. Writing
    // to "back" does not bring it to the front.
    ASSERT_TRUE(windows.write_in_window("back", 0, 2, "hidden?visible"));
    EXPECT_EQ(windows.current_window_name(), "front");
    // Row 3 of the screen is interior row 2 of "back": the part under "front" stays covered.
    EXPECT_EQ(screen.row_text(3).substr(1, 4), "hidd");
    EXPECT_EQ(screen.cell(2, 6).character, ' ');  // interior of front, not the back text
    // Window text takes the scheme's text colour 0x1E, not the frame colour.
    EXPECT_EQ(screen.cell(3, 1).attribute, 0x1E);
}

TEST_F(WindowManagerTest, ClosedOrUnknownWindowsFailWithoutWriting) {
    windows.set_window_colors("Window", 7, 7);
    define("A");
    EXPECT_FALSE(windows.write_in_window("A", 0, 0, "x"));
    EXPECT_FALSE(windows.open_window("nobody", 0, 0));
    EXPECT_FALSE(windows.refresh_window("A"));
    ASSERT_TRUE(windows.open_window("A", 0, 0));
    ASSERT_TRUE(windows.close_window("A"));
    EXPECT_FALSE(windows.is_open("A"));
    EXPECT_FALSE(windows.write_in_window("A", 0, 0, "x"));
    // "A" covered rows 0 to 3 while open; row 1 is blank across all 80 columns again, so closing
    // uncovers what lay beneath.
    EXPECT_EQ(screen.row_text(1), std::string(80, ' '));
}

TEST_F(WindowManagerTest, WindowWithoutSchemeDoesNotOpen) {
    define("A");
    EXPECT_FALSE(windows.open_window("A", 0, 0));
}

TEST_F(WindowManagerTest, CurrentWindowNameFailsOnTheBaseScreen) {
    EXPECT_FALSE(windows.current_window_name());
}

TEST_F(WindowManagerTest, RefreshAppliesNewSizeAndSchemeColours) {
    windows.set_window_colors("Window", 7, 7);
    define("A", 10, 4);
    // After opening, the scheme is changed, so the new colours can only come from refresh_window
    // reading the scheme again.
    ASSERT_TRUE(windows.open_window("A", 2, 2));
    windows.set_window_colors("Window", 0x70, 0x4F);
    ASSERT_TRUE(windows.set_window_size("A", 12, 5));
    ASSERT_TRUE(windows.refresh_window("A"));
    // At column 2 with the new width 12, the right edge is column 2 + 12 - 1 = 13.
    EXPECT_EQ(screen.cell(2, 13).character, 0xBF);  // new top-right corner
    EXPECT_EQ(screen.cell(2, 13).attribute, 0x4F);
    // Cell (3,3) is the first interior cell, so it takes the new text colour rather than the frame
    // colour.
    EXPECT_EQ(screen.cell(3, 3).attribute, 0x70);
}

}  // namespace
}  // namespace orby
