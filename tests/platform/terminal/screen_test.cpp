// The in-memory screen: frames, writes, fields, stacking and errors.
#include "platform/base/platform_error.h"
#include "platform/terminal/screen.h"

#include "support/error_number.h"

#include <gtest/gtest.h>

namespace orby {
namespace {

using testing::error_of;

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

TEST(ScreenTest, FrameTitleAndInteriorWrites) {
    Screen screen;
    auto s = spec(1, 2, 4, 5, 12);
    s.title = "Hi";
    screen.create_window(s);
    EXPECT_EQ(screen.row_text(2).substr(4, 12), "\xDA\xC4\xC4\xC4\xC4Hi\xC4\xC4\xC4\xC4\xBF");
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
    screen.remove_window(2);
    EXPECT_EQ(screen.row_text(1).substr(1, 5), "under");
    EXPECT_EQ(screen.current_window(), 1);
}

TEST(ScreenTest, SwitchRaisesButSelectForOutputDoesNot) {
    Screen screen;
    screen.create_window(spec(1, 0, 0, 5, 20));
    screen.create_window(spec(2, 0, 0, 3, 10));
    screen.select_for_output(1);
    EXPECT_EQ(screen.stacking_order(), (std::vector<int>{1, 2}));
    screen.switch_window(1);
    EXPECT_EQ(screen.stacking_order(), (std::vector<int>{2, 1}));
}

TEST(ScreenTest, FieldsKeepAttributesAndRemoveFrameGrowsTheInterior) {
    Screen screen;
    screen.create_window(spec(1, 0, 0, 4, 10));
    screen.field_attribute(Row(0), Column(0), 3, 0x70);
    screen.field_write(Row(0), Column(0), 5, "ABCDEFG");
    EXPECT_EQ(screen.row_text(1).substr(1, 8), "ABCDE   ");
    EXPECT_EQ(screen.cell(1, 1).attribute, 0x70);
    EXPECT_EQ(screen.cell(1, 4).attribute, 0x17);
    screen.remove_frame();
    EXPECT_EQ(screen.interior_width(), 10);
    screen.field_write(Row(3), Column(0), 10, "0123456789");
    screen.restore_frame();
    EXPECT_EQ(screen.interior_width(), 8);
    EXPECT_EQ(screen.cell(3, 0).character, '0');  // written over the frame, kept
    screen.set_frame_attribute(0x1F);
    EXPECT_EQ(screen.cell(3, 0).character, 0xC0);
}

TEST(ScreenTest, PlatformErrorsForBadRequests) {
    Screen screen;
    EXPECT_EQ(error_of([&] { screen.create_window(spec(128, 0, 0, 3, 3)); }), message::bad_window_number);
    EXPECT_EQ(error_of([&] { screen.create_window(spec(1, 23, 0, 3, 3)); }), message::window_off_screen);
    screen.create_window(spec(1, 0, 0, 3, 10));
    EXPECT_EQ(error_of([&] { screen.move_resize(Row(0), Column(75), 3, 10); }), message::window_off_screen);
    EXPECT_EQ(error_of([&] { screen.field_write(Row(0), Column(5), 4, "x"); }), message::field_outside_window);
    EXPECT_EQ(error_of([&] { screen.switch_window(9); }), message::bad_window_number);
}

}  // namespace
}  // namespace orby
