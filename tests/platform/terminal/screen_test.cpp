// The in-memory screen: frames, writes, fields, stacking and errors.
#include "platform/base/platform_error.h"
#include "platform/terminal/screen.h"

#include "support/error_number.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace orby {
namespace {

using testing::error_of;

// A window spec at the given place and size with text attribute 0x17 and frame attribute 0x1F;
// every other field keeps WindowSpec's default.
WindowSpec spec(int number, int row, int column, int height, int width) {
    WindowSpec s;
    s.number = number;
    s.row = row;
    s.column = column;
    s.height = height;
    s.width = width;
    s.text_attribute = 0x17;
    s.frame_attribute = 0x1F;
    return s;
}

// A window at row 2, column 4, 5 high and 12 wide: the frame's top edge is screen row 2, columns 4
// to 15, with the title "Hi" between five cells on each side, and the interior begins at row 3,
// column 5.
TEST(ScreenTest, FrameTitleAndInteriorWrites) {
    Screen screen;
    auto s = spec(1, 2, 4, 5, 12);
    s.title = "Hi";
    screen.create_window(s);
    EXPECT_EQ(screen.row_text(2).substr(4, 12), "\xDA\xC4\xC4\xC4\xC4Hi\xC4\xC4\xC4\xC4\xBF");
    // The newline starts interior row 1 (screen row 4), and the tab takes the cursor to interior
    // column 8, screen column 5 + 8 = 13.
    screen.write("abc\n\tx");
    EXPECT_EQ(screen.row_text(3).substr(5, 3), "abc");
    EXPECT_EQ(screen.cell(4, 5 + 8).character, 'x');
    EXPECT_EQ(screen.cell(3, 5).attribute, 0x17);
    EXPECT_EQ(screen.cell(2, 4).attribute, 0x1F);
}

TEST(ScreenTest, WritingWrapsAndScrollsAtTheBottom) {
    Screen screen;
    screen.create_window(spec(1, 0, 0, 4, 6));  // interior 2 x 4
    screen.write("abcdefgh");                   // fills both rows exactly: no scroll yet
    EXPECT_EQ(screen.row_text(1).substr(1, 4), "abcd");
    EXPECT_EQ(screen.row_text(2).substr(1, 4), "efgh");
    // Only this ninth character, with no room left, scrolls the interior up one row: "efgh" moves
    // to the top and "i" starts the cleared bottom row.
    screen.write("i");
    EXPECT_EQ(screen.row_text(1).substr(1, 4), "efgh");
    EXPECT_EQ(screen.row_text(2).substr(1, 4), "i   ");
}

TEST(ScreenTest, RemovingAWindowShowsWhatWasUnder) {
    Screen screen;
    screen.create_window(spec(1, 0, 0, 5, 20));
    screen.write("under");
    screen.create_window(spec(2, 0, 0, 3, 10));
    EXPECT_NE(screen.row_text(1).substr(1, 5), "under");
    // Window 1's text comes back from its own cells once window 2 is gone, and window 1 is current
    // again.
    screen.remove_window(2);
    EXPECT_EQ(screen.row_text(1).substr(1, 5), "under");
    EXPECT_EQ(screen.current_window(), 1);
}

TEST(ScreenTest, SwitchRaisesButSelectForOutputDoesNot) {
    Screen screen;
    screen.create_window(spec(1, 0, 0, 5, 20));
    screen.create_window(spec(2, 0, 0, 3, 10));
    // stacking_order lists windows from the back: {1, 2} keeps window 2 in front after output is
    // pointed at 1, and only switch_window raises 1.
    screen.select_for_output(1);
    EXPECT_EQ(screen.stacking_order(), (std::vector<int>{1, 2}));
    screen.switch_window(1);
    EXPECT_EQ(screen.stacking_order(), (std::vector<int>{2, 1}));
}

TEST(ScreenTest, FieldsKeepAttributesAndRemoveFrameGrowsTheInterior) {
    Screen screen;
    screen.create_window(spec(1, 0, 0, 4, 10));
    screen.field_attribute(Row(0), Column(0), 3, 0x70);
    // The field is 5 cells, so "FG" is cut off; the write keeps each cell's attribute, so interior
    // columns 0 to 2 stay 0x70 and column 3, screen column 4, stays 0x17.
    screen.field_write(Row(0), Column(0), 5, "ABCDEFG");
    EXPECT_EQ(screen.row_text(1).substr(1, 8), "ABCDE   ");
    EXPECT_EQ(screen.cell(1, 1).attribute, 0x70);
    EXPECT_EQ(screen.cell(1, 4).attribute, 0x17);
    screen.remove_frame();
    EXPECT_EQ(screen.interior_width(), 10);
    // With the frame gone the interior is the full 4 by 10 window, so Row(3), Column(0) is the
    // bottom-left frame cell, screen row 3, column 0.
    screen.field_write(Row(3), Column(0), 10, "0123456789");
    screen.restore_frame();
    EXPECT_EQ(screen.interior_width(), 8);
    EXPECT_EQ(screen.cell(3, 0).character, '0');  // written over the frame, kept
    // Setting the frame attribute redraws the frame, which puts the frame character back over the
    // written '0'.
    screen.set_frame_attribute(0x1F);
    EXPECT_EQ(screen.cell(3, 0).character, 0xC0);
}

// The kept composition is painted again only where changes were marked. After every kind of
// change it must equal the stack composed cell by cell, and every cell that changed must lie in
// the damage the back-end is given, or the terminal would keep showing the old cell.
TEST(ScreenTest, TheKeptCompositionFollowsEveryKindOfChange) {
    Screen screen;
    // The empty screen's composition is the starting point, and its damage is forgotten so the
    // first step is judged alone.
    std::vector<Cell> before = screen.composition();
    screen.forget_presented_damage();
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const std::vector<Step> steps = {
        {"create", [&] { screen.create_window(spec(1, 2, 2, 10, 40)); }},
        {"write", [&] { screen.write("hello\nworld"); }},
        {"write that scrolls", [&] { screen.write("\n\n\n\n\n\n\n\n\nlast"); }},
        {"create on top", [&] { screen.create_window(spec(2, 5, 10, 6, 20)); }},
        {"uncleared window", [&] {
             auto s = spec(3, 1, 30, 5, 15);
             s.clear = false;
             screen.create_window(s);
         }},
        {"field under a window", [&] {
             // Output goes to window 1 while window 2 stays in front of part of the field.
             screen.select_for_output(1);
             screen.field_write(Row(4), Column(5), 30, "covered in part by window 2");
         }},
        {"field attribute", [&] { screen.field_attribute(Row(1), Column(0), 38, 0x4E); }},
        {"the same field again", [&] { screen.field_write(Row(4), Column(5), 30, "covered in part by window 2"); }},
        {"switch to the back window", [&] { screen.switch_window(1); }},
        {"scroll", [&] { screen.scroll(1, 2); }},
        {"text attribute", [&] { screen.set_text_attribute(0x2F); }},
        {"frame attribute", [&] { screen.set_frame_attribute(0x3A); }},
        {"move and resize", [&] { screen.move_resize(Row(8), Column(30), 8, 30); }},
        {"frame removed and written", [&] {
             screen.remove_frame();
             screen.field_write(Row(0), Column(0), 30, "over the frame");
             screen.restore_frame();
         }},
        {"clear", [&] { screen.clear(); }},
        {"remove a middle window", [&] { screen.remove_window(2); }},
        {"remove all", [&] { screen.remove_all_windows(); }},
    };
    for (const auto& step : steps) {
        step.change();
        const std::vector<Cell>& now = screen.composition();
        const auto& damage = screen.presented_damage();
        for (int row = 0; row < screen.rows(); ++row) {
            for (int column = 0; column < screen.columns(); ++column) {
                const auto i = static_cast<std::size_t>(row * screen.columns() + column);
                ASSERT_EQ(now[i], screen.cell(row, column)) << step.what << " at " << row << "," << column;
                const auto& span = damage[static_cast<std::size_t>(row)];
                if (now[i] != before[i]) {
                    // A row's damage runs from first to last, both bounds included.
                    ASSERT_TRUE(column >= span.first && column <= span.last)
                        << step.what << ": a change outside the damage at " << row << "," << column;
                }
            }
        }
        // now refers to the screen's kept composition, which the next step changes, so before
        // takes a copy; then the damage is forgotten so each step is judged on its own.
        before = now;
        screen.forget_presented_damage();
    }
}

TEST(ScreenTest, PlatformErrorsForBadRequests) {
    Screen screen;
    EXPECT_EQ(error_of([&] { screen.create_window(spec(128, 0, 0, 3, 3)); }), message::bad_window_number);
    EXPECT_EQ(error_of([&] { screen.create_window(spec(1, 23, 0, 3, 3)); }), message::window_off_screen);
    screen.create_window(spec(1, 0, 0, 3, 10));
    // Moving window 1 so it spans columns 75 to 84 is refused as off screen.
    EXPECT_EQ(error_of([&] { screen.move_resize(Row(0), Column(75), 3, 10); }), message::window_off_screen);
    // The 8-wide interior has columns 0 to 7, and a 4-cell field from column 5 would reach column
    // 8.
    EXPECT_EQ(error_of([&] { screen.field_write(Row(0), Column(5), 4, "x"); }), message::field_outside_window);
    EXPECT_EQ(error_of([&] { screen.switch_window(9); }), message::bad_window_number);
}

}  // namespace
}  // namespace orby
