// The bytes of a terminal frame: only changed cells, cursor moves and colour changes only where
// needed, the first frame and a forgotten terminal whole. Codes are readable stand-ins.
#include "platform/terminal/frame_writer.h"

#include <gtest/gtest.h>

namespace orby {
namespace {

constexpr int rows = 3;
constexpr int columns = 4;

// Builds codes whose output reads back as text: a cursor move prints as "<row,column>", an
// attribute as its decimal value in brackets, each glyph as its own byte, and reset, clear and the
// cursor codes as braced words.
TerminalCodes readable_codes() {
    TerminalCodes codes;
    codes.rows = rows;
    codes.columns = columns;
    // Moves are pushed row by row, so entry row * columns + column holds the move to that cell;
    // row 1, column 2 is entry 1 * 4 + 2 = 6, "<1,2>".
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            codes.move_to.push_back("<" + std::to_string(row) + "," + std::to_string(column) + ">");
    // Attribute 0x1E thus prints as "[30]" and 0x70 as "[112]", as the cases below expect.
    for (int a = 0; a < 256; ++a) codes.attribute[static_cast<std::size_t>(a)] = "[" + std::to_string(a) + "]";
    for (int c = 0; c < 256; ++c) codes.glyph[static_cast<std::size_t>(c)] = std::string(1, static_cast<char>(c));
    codes.reset = "{reset}";
    codes.clear = "{clear}";
    codes.show_cursor = "{show}";
    codes.hide_cursor = "{hide}";
    return codes;
}

// A screen painted with its first frame; the tests then change it and look at the next one.
struct Painted {
    Screen screen{rows, columns};
    FrameWriter writer{readable_codes()};

    // Covers the whole 3 by 4 screen with one window of attribute 7 and no frame, so Row(0),
    // Column(0) is the top-left cell, then paints and drops the first frame so each test sees only
    // what its own change sends.
    Painted() {
        WindowSpec whole;
        whole.number = 1;
        whole.height = rows;
        whole.width = columns;
        whole.border = std::string(blank_border);
        whole.text_attribute = whole.frame_attribute = 7;
        screen.create_window(whole);
        screen.remove_frame();
        next_frame();
    }

    // Paints the kept composition over the marked damage, then forgets the damage so the next
    // frame starts from no changes; the bytes are copied out before clear_bytes empties the
    // writer's buffer.
    std::string next_frame() {
        writer.paint(screen.composition(), screen.presented_damage());
        screen.forget_presented_damage();
        std::string bytes(writer.bytes());
        writer.clear_bytes();
        return bytes;
    }
};

// A screen with no windows still paints every cell: blanks in attribute 7, with the colour sent
// once before the first cell.
TEST(FrameWriterTest, TheFirstFrameClearsAndSendsEveryCell) {
    FrameWriter writer(readable_codes());
    Screen screen(rows, columns);
    writer.paint(screen.composition(), screen.presented_damage());
    // Consecutive cells need no cursor move; the bottom-right cell moves the cursor past the
    // margin, so nothing is assumed about it afterwards.
    EXPECT_EQ(writer.bytes(), "{reset}{clear}<0,0>[7]    <1,0>    <2,0>    ");
}

TEST(FrameWriterTest, OnlyChangedCellsAreSent) {
    struct Case {
        const char* what;
        int row, column;
        std::string text;
        int attribute;  // -1: leave the attributes alone
        std::string expected;
    };
    // In the gap case the middle space is already a space, so it is skipped and the cursor jumps
    // from column 1 to column 2 with a new move.
    const Case cases[] = {
        {"one letter", 1, 2, "x", -1, "<1,2>x"},
        {"a run of letters needs one move", 0, 0, "abc", -1, "<0,0>abc"},
        {"the same text again sends nothing", 1, 0, "    ", -1, ""},
        {"a gap between changes moves the cursor", 2, 0, "a b", -1, "<2,0>a<2,2>b"},
        {"a colour is set once for a run", 0, 1, "yz", 0x1E, "<0,1>[30]yz"},
        {"only the colour of a cell changes", 2, 3, " ", 0x70, "<2,3>[112] "},
    };
    for (const Case& c : cases) {
        // A fresh screen for each case, so one case's change never shows in the next.
        Painted painted;
        painted.screen.field_write(Row(c.row), Column(c.column), static_cast<int>(c.text.size()), c.text);
        if (c.attribute >= 0)
            painted.screen.field_attribute(Row(c.row), Column(c.column), static_cast<int>(c.text.size()),
                                           static_cast<Attribute>(c.attribute));
        EXPECT_EQ(painted.next_frame(), c.expected) << c.what;
    }
}

TEST(FrameWriterTest, AChangeCoveredByAnotherWindowSendsNothing) {
    Painted painted;
    WindowSpec top;
    top.number = 2;
    top.height = rows;
    top.width = columns;
    top.border = std::string(blank_border);
    top.text_attribute = top.frame_attribute = 7;
    painted.screen.create_window(top);
    EXPECT_EQ(painted.next_frame(), "");  // blank over blank
    // Writes now go to window 1 without raising it, so window 2 still hides them and nothing is
    // sent until window 2 is removed.
    painted.screen.select_for_output(1);
    painted.screen.field_write(Row(0), Column(0), 2, "hi");
    EXPECT_EQ(painted.next_frame(), "");
    painted.screen.remove_window(2);
    EXPECT_EQ(painted.next_frame(), "<0,0>hi");
}

// The writer remembers the cursor's place and visibility and sends only what differs; forget makes
// it assume nothing, so the next frame repaints everything though the screen has not changed.
TEST(FrameWriterTest, CursorAndForgetting) {
    Painted painted;
    painted.writer.place_cursor(true, 1, 1);
    EXPECT_EQ(painted.writer.bytes(), "<1,1>{show}");
    painted.writer.clear_bytes();
    painted.writer.place_cursor(true, 1, 1);
    EXPECT_EQ(painted.writer.bytes(), "");  // already there and shown
    painted.writer.place_cursor(false, 0, 0);
    EXPECT_EQ(painted.writer.bytes(), "{hide}");
    painted.writer.clear_bytes();
    painted.writer.forget();
    EXPECT_EQ(painted.next_frame(), "{reset}{clear}<0,0>[7]    <1,0>    <2,0>    ");
}

// Where writing the last cell would scroll the terminal, the bottom row sends three spaces, not
// four.
TEST(FrameWriterTest, TheBottomRightCellIsLeftAloneWhereItWouldScroll) {
    TerminalCodes codes = readable_codes();
    codes.last_cell_scrolls = true;
    FrameWriter writer(std::move(codes));
    Screen screen(rows, columns);
    writer.paint(screen.composition(), screen.presented_damage());
    EXPECT_EQ(writer.bytes(), "{reset}{clear}<0,0>[7]    <1,0>    <2,0>   ");
}

}  // namespace
}  // namespace orby
