// Field windows on a real in-memory screen: field alignment and cutting, rows, the bar,
// scrolling, and writes that leave the window in front where it is.
#include "tui/field_window.h"

#include "menu_screen.h"

#include <gtest/gtest.h>

namespace orby {
namespace {

using namespace orby::test;

// A window at column 5, row 2, 30 wide and 6 high: interior rows 0 to 3 at screen rows 3 to 6,
// interior columns 0 to 27 at screen columns 6 to 33.
constexpr int first_row = 3;
constexpr int first_column = 6;

class FieldWindowTest : public ::testing::Test {
protected:
    Screen screen;
    WindowManager windows{screen};
    FieldWindows fields{windows};

    void SetUp() override {
        // The "Menu" colours are set before the window is defined, because spec.scheme names them.
        // roles() reports text_colour cells as 't'.
        windows.set_window_colors("Menu", text_colour, frame_colour);
        FieldWindowSpec spec;
        spec.column = 5;
        spec.row = 2;
        spec.width = 30;
        spec.height = 6;
        spec.title = "Name";
        spec.title_position = 0;
        spec.scheme = "Menu";
        spec.fields = {{"line", 0, 8}, {"price", 9, 15}, {"del_status", 25, 3}};
        // The bar is one segment of 24 columns from column 0. It covers line, price and their gap,
        // but not column 24 or del_status.
        spec.bar = {{0, 24}};
        fields.define_field_window("list", spec);
        // A failed open stops each test here, before any of its writes.
        ASSERT_TRUE(fields.open_field_window("list"));
    }
    std::string shown(int row, int column, int length) const {
        // row and column are interior positions, moved to the screen by first_row and
        // first_column.
        return screen_text(screen, first_row + row, first_column + column, length);
    }
};

TEST_F(FieldWindowTest, OpensAtItsPlaceWithItsTitle) {
    EXPECT_EQ(screen.cell(2, 5).character, top_left_corner);
    EXPECT_EQ(screen_text(screen, 2, 6, 4), "Name");
    // 6 rows high less the top and bottom frame leaves rows 0 to 3.
    EXPECT_EQ(fields.field_window_rows("list"), 4);
    EXPECT_FALSE(fields.open_field_window("never defined"));
}

struct FieldCase {
    const char* what;
    const char* field;
    int column;
    std::vector<std::string> writes;  // in order, on row 1
    std::string shown;                // the field's cells afterwards
};

TEST_F(FieldWindowTest, PricesAreRightAlignedAndOtherFieldsLeftAlignedAndCut) {
    // Price writes clear the field first and then right-align the text: "$1.50" gets 15 - 5 = 10
    // leading blanks. Line writes only overwrite from the left, so "Saw" over "Hammers!" leaves
    // "Sawmers!". Both fields cut text at their width.
    const FieldCase cases[] = {
        {"five characters in a price field of 15", "price", 9, {"$1.50"}, "          $1.50"},
        {"a price wider than its field keeps its first characters", "price", 9, {"$123,456,789,012.50"},
         "$123,456,789,01"},
        {"a description longer than its field is cut", "line", 0, {"Screwdrivers"}, "Screwdri"},
        {"a shorter one leaves what the field had after it", "line", 0, {"Hammers!", "Saw"}, "Sawmers!"},
        {"clearing is part of a price write", "price", 9, {"$100,000.00", "$1.00"}, "          $1.00"},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing first keeps text from an earlier case out of this one.
        ASSERT_TRUE(fields.clear_row("list", 1));
        for (const std::string& value : c.writes) ASSERT_TRUE(fields.write_field("list", c.field, 1, value));
        EXPECT_EQ(shown(1, c.column, static_cast<int>(c.shown.size())), c.shown);
        // Column 8 lies between line and price, so no write may spill into it.
        EXPECT_EQ(shown(1, 8, 1), " ");  // the cell between line and price stays blank
    }
}

TEST_F(FieldWindowTest, ControlCharactersStayInTheirOwnCells) {
    // Control bytes are stored as single cell characters; "a\tb\nc\rd\x01" is exactly the 8 cells
    // of line.
    ASSERT_TRUE(fields.write_row("list", 0, {"a\tb\nc\rd\x01", "$2.00", "del"}));
    EXPECT_EQ(shown(0, 0, 8), "a\tb\nc\rd\x01");
    // Right-aligned in price: 9 + 15 - 5 puts "$2.00" at column 19.
    EXPECT_EQ(shown(0, 19, 5), "$2.00");
    EXPECT_EQ(shown(0, 25, 3), "del");
    EXPECT_EQ(shown(1, 0, 28), std::string(28, ' '));  // nothing wrapped onto the next row
}

TEST_F(FieldWindowTest, RowsTakeValuesPairwiseAndClearEveryField) {
    // The values of each row go to the fields in their order. The empty row is only cleared. The
    // fifth row lies past row 3, and the call still returns true.
    ASSERT_TRUE(fields.write_rows("list", {{"Hammer", "$12.50", "del"}, {"Saw"}, {}, {"Drill", "$1.00"}, {"Past"}}));
    // line 0-7, a blank, price 9-23, a blank, del_status 25-27
    EXPECT_EQ(shown(0, 0, 28), "Hammer" + std::string(12, ' ') + "$12.50 del");
    // write_row leaves the fields that get no value as they were. Its line write overwrites
    // without clearing, so "Axe" over "Hammer" shows "Axemer".
    ASSERT_TRUE(fields.write_row("list", 0, {"Axe"}));  // fewer values: the rest stays
    EXPECT_EQ(shown(0, 0, 28), "Axemer" + std::string(12, ' ') + "$12.50 del");
    EXPECT_EQ(shown(1, 0, 3), "Saw");
    // write_rows cleared del_status on row 3, so four blanks follow "$1.00": column 24 and columns
    // 25–27.
    EXPECT_EQ(shown(3, 0, 28), "Drill" + std::string(14, ' ') + "$1.00" + std::string(4, ' '));
    ASSERT_TRUE(fields.clear_field("list", "del_status", 0));
    EXPECT_EQ(shown(0, 25, 3), "   ");
    ASSERT_TRUE(fields.clear_row("list", 0));
    EXPECT_EQ(shown(0, 0, 28), std::string(28, ' '));
}

TEST_F(FieldWindowTest, WritesOutsideTheLayoutOrTheWindowAreRefusedNotRaised) {
    // Each of these returns false and draws nothing. "qty" is not a field, rows must lie in 0–3,
    // and the window must exist and be open.
    EXPECT_FALSE(fields.write_field("list", "qty", 0, "3"));
    EXPECT_FALSE(fields.write_field("list", "line", 4, "below the last row"));
    EXPECT_FALSE(fields.write_field("list", "line", -1, "above the first"));
    EXPECT_FALSE(fields.paint_row("list", 4, selection_colour));
    EXPECT_FALSE(fields.write_field("other", "line", 0, "no such window"));
    ASSERT_TRUE(fields.close_field_window("list"));
    EXPECT_FALSE(fields.write_field("list", "line", 0, "closed"));
}

TEST_F(FieldWindowTest, PaintingARowColoursOnlyItsBarSegments) {
    ASSERT_TRUE(fields.write_row("list", 2, {"Hammer", "$12.50", "del"}));
    ASSERT_TRUE(fields.paint_row("list", 2, selection_colour));
    // Only the 24 cells of the bar segment take the selection colour; del_status keeps
    // text_colour.
    EXPECT_EQ(roles(screen, first_row + 2, first_column, 28), std::string(24, 's') + "tttt");
    EXPECT_EQ(roles(screen, first_row + 1, first_column, 28), std::string(28, 't'));
    // The new text takes the colours the cells already had.
    ASSERT_TRUE(fields.write_field("list", "line", 2, "Saw"));  // a write keeps the colours
    EXPECT_EQ(roles(screen, first_row + 2, first_column, 3), "sss");
    ASSERT_TRUE(fields.paint_row("list", 2, text_colour));
    EXPECT_EQ(roles(screen, first_row + 2, first_column, 28), std::string(28, 't'));
}

TEST_F(FieldWindowTest, ScrollingMovesTheContentsAndBlanksWhatItUncovers) {
    struct ScrollCase {
        int rows;
        std::vector<std::string> shown;  // the line field of rows 0 to 3
    };
    // A positive count moves the contents up and a negative one moves them down, blanking the rows
    // uncovered. A count of 4 or more either way blanks all rows.
    const ScrollCase cases[] = {
        {1, {"B", "C", "D", " "}},
        {-1, {" ", "A", "B", "C"}},
        {3, {"D", " ", " ", " "}},
        {5, {" ", " ", " ", " "}},
        {-9, {" ", " ", " ", " "}},
    };
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(c.rows);
        ASSERT_TRUE(fields.write_rows("list", {{"A"}, {"B"}, {"C"}, {"D"}}));
        ASSERT_TRUE(fields.scroll_field_window("list", c.rows));
        for (int r = 0; r < 4; ++r) EXPECT_EQ(shown(r, 0, 1), c.shown[static_cast<std::size_t>(r)]) << "row " << r;
    }
}

TEST_F(FieldWindowTest, WritesReachTheListUnderAnotherWindowWithoutRaisingIt) {
    // The editor covers screen columns 0 to 19, so list columns 0 to 13 lie under it and price,
    // from screen column 25, stays beside it.
    windows.define_window("editor", 20, 4, single_border, "", centred_title, "Menu");
    ASSERT_TRUE(windows.open_window("editor", 0, 2));  // covers the list's first columns
    const auto order = screen.stacking_order();
    const int current = screen.current_window();
    ASSERT_TRUE(fields.write_row("list", 0, {"Hidden", "$3.00"}));
    ASSERT_TRUE(fields.paint_row("list", 0, selection_colour));
    EXPECT_EQ(screen.stacking_order(), order);
    EXPECT_EQ(screen.current_window(), current);
    // The covered cells still show the editor's blank interior, not "Hidden".
    EXPECT_EQ(screen_text(screen, first_row, first_column, 6), std::string(6, ' '));  // the editor's cells
    EXPECT_EQ(shown(0, 19, 5), "$3.00");                                              // beside the editor
    ASSERT_TRUE(windows.close_window("editor"));
    // The text written under the editor appears once the editor is closed.
    EXPECT_EQ(shown(0, 0, 6), "Hidden");
}

}  // namespace
}  // namespace orby
