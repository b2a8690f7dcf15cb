// Long menus drawn on a real screen: filling, paging without wrap-around, letter jumps, and
// menus without items.
#include "tui/long_menu.h"

#include "menu_screen.h"
#include "platform/terminal/key_codes.h"

#include <gtest/gtest.h>

namespace orby {
namespace {

using namespace orby::test;

using key::page_up, key::page_down;
// Held as int so that std::vector{down} deduces std::vector<int> and joins the runs from repeat
// through operator+ below.
constexpr int up = key::cursor_up, down = key::cursor_down;

// "Item00" to "Item99".
std::string item(int i) { return "Item" + std::to_string(i / 10) + std::to_string(i % 10); }

// Each item is followed by a line feed, the form fill_long_menu takes: numbered(3) is
// "Item00\nItem01\nItem02\n" and numbered(0) is empty.
std::string numbered(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += item(i) + "\n";
    return text;
}

std::vector<int> repeat(int key, int times) { return std::vector<int>(static_cast<std::size_t>(times), key); }

// Appends b to the copy a, so key runs chain in the case table, e.g. repeat(down, 19) +
// std::vector{page_up}.
std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The members are declared in construction order: the window manager draws on screen, and the long
// menus open windows through it. SetUp gives every test an unfilled list named "list", whose page
// shows up to 10 rows.
class LongMenuTest : public ::testing::Test {
protected:
    Screen screen;
    WindowManager windows{screen};
    LongMenu menus{windows};

    void SetUp() override {
        menus.set_long_menu_colors("Menu", text_colour, frame_colour, selection_colour);
        menus.create_long_menu("list", single_border, 10, "Menu");
    }
    // Interior row r of the list opened at (column 2, row 5).
    std::string shown(int r, int width) const { return screen_text(screen, 6 + r, 3, width); }
    std::string shown_roles(int r, int width) const { return roles(screen, 6 + r, 3, width); }
};

// One paging scenario: count items are filled, keys are sent after opening, and top (index of the
// first shown item) and row (cursor row in the window) are what long_menu_state must report.
struct PageCase {
    const char* what;
    int count;
    std::vector<int> keys;
    int top;
    int row;
};

TEST_F(LongMenuTest, KeysPageAndScrollWithoutWrapping) {
    // Traced with a 10-row page: over 40 items, nine downs reach row 9 and the tenth scrolls top
    // to 1. After 34 downs top is 25; the first page up goes to row 0, the second drops top by a
    // full page to 15, or to 0 when fewer than 10 items lie above. Page down from row 9 at top 0
    // reaches top 9 with 20 items, but only top 6 with 16, where the last item lands on the bottom
    // row.
    const PageCase cases[] = {
        {"up on the first item stays", 40, {up}, 0, 0},
        {"down on the last item stays", 15, repeat(down, 14) + std::vector{down}, 5, 9},
        {"down past the bottom row scrolls one", 40, repeat(down, 10), 1, 9},
        {"up past the top row scrolls one", 40, repeat(down, 12) + std::vector{page_up, up}, 2, 0},
        {"page up from row 0 at top 10 goes to 0", 40, repeat(down, 19) + std::vector{page_up, page_up}, 0, 0},
        {"page up from row 0 at top 5 goes to 0", 40, repeat(down, 14) + std::vector{page_up, page_up}, 0, 0},
        {"page up from row 0 at top 25 goes to 15", 40, repeat(down, 34) + std::vector{page_up, page_up}, 15, 0},
        {"page up from a middle row goes to the top row", 40, repeat(down, 19) + repeat(up, 4) + std::vector{page_up},
         10, 0},
        {"page up on the first item stays", 40, {page_up}, 0, 0},
        {"page down from row 9 at top 0, last index 19", 20, repeat(down, 9) + std::vector{page_down}, 9, 9},
        {"page down from row 9 at top 0, last index 15", 16, repeat(down, 9) + std::vector{page_down}, 6, 9},
        {"page down from a middle row goes to the bottom row", 40, repeat(down, 3) + std::vector{page_down}, 0, 9},
        {"page down on the last item stays", 12, repeat(down, 11) + std::vector{page_down}, 2, 9},
        {"page down in a short list goes to its last item", 3, {page_down}, 0, 2},
    };
    // Each case builds its own screen, windows and menus, so no cursor or drawing leaks in from an
    // earlier case.
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.what);
        Screen fresh;
        WindowManager fresh_windows{fresh};
        LongMenu fresh_menus{fresh_windows};
        fresh_menus.set_long_menu_colors("Menu", text_colour, frame_colour, selection_colour);
        fresh_menus.create_long_menu("list", single_border, 10, "Menu");
        ASSERT_TRUE(fresh_menus.fill_long_menu("list", numbered(c.count)));
        ASSERT_TRUE(fresh_menus.open_long_menu("list", 2, 5));
        // Every key must report itself handled, even one that cannot move, such as up on the first
        // item.
        for (int key : c.keys) ASSERT_TRUE(fresh_menus.long_menu_key("list", key));

        const auto state = fresh_menus.long_menu_state("list");
        ASSERT_TRUE(state);
        EXPECT_EQ(state->top, c.top);
        EXPECT_EQ(state->row, c.row);
        EXPECT_EQ(fresh_menus.long_menu_choice("list"), item(c.top + c.row));
        // The window shows the page from top, with exactly the cursor row highlighted.
        const int visible = std::min(c.count, 10);
        // A list shorter than the page shows only count rows. Each six-character item starts at
        // screen row 6 and column 3, inside the frame.
        for (int r = 0; r < visible; ++r) {
            EXPECT_EQ(screen_text(fresh, 6 + r, 3, 6), item(c.top + r)) << "row " << r;
            EXPECT_EQ(roles(fresh, 6 + r, 3, 6), r == c.row ? "ssssss" : "tttttt") << "row " << r;
        }
    }
}

// 'b' matches the capital B of Banana, so the search ignores case. Each letter searches forward
// from the item after the cursor and returns false when no later item starts with it, leaving the
// choice unchanged. 'a' jumps from Bread to avocado, the fifth item, and the highlight follows it.
TEST_F(LongMenuTest, ALetterJumpsToTheNextItemStartingWithItOnly) {
    ASSERT_TRUE(menus.fill_long_menu("list", "apple\nBanana\ncherry\nBread\navocado"));
    ASSERT_TRUE(menus.open_long_menu("list", 2, 5));
    EXPECT_TRUE(menus.long_menu_key("list", 'b'));
    EXPECT_EQ(menus.long_menu_choice("list"), "Banana");
    EXPECT_TRUE(menus.long_menu_key("list", 'B'));
    EXPECT_EQ(menus.long_menu_choice("list"), "Bread");
    EXPECT_FALSE(menus.long_menu_key("list", 'b'));  // no wrap-around
    EXPECT_FALSE(menus.long_menu_key("list", 'c'));  // only an earlier item starts with c
    EXPECT_EQ(menus.long_menu_choice("list"), "Bread");
    EXPECT_FALSE(menus.long_menu_key("list", 'A' + 256));  // a command code, not a letter
    EXPECT_TRUE(menus.long_menu_key("list", 'a'));
    EXPECT_EQ(menus.long_menu_choice("list"), "avocado");
    EXPECT_EQ(shown_roles(4, 7), "sssssss");
    EXPECT_EQ(shown_roles(3, 7), "ttttttt");
}

// The empty line and the trailing line feed yield no item. The window is 7 wide (THREE's five
// letters plus two frame columns) and 5 tall (three rows plus two frame rows); opened at row 5, it
// has the bottom frame on row 9.
TEST_F(LongMenuTest, FillingSizesTheWindowAndAnEmptyLineIsNoItem) {
    // Catalog names arrive with a line feed after each name.
    ASSERT_TRUE(menus.fill_long_menu("list", "ONE\nTHREE\n\nTWO\n"));
    EXPECT_EQ(menus.long_menu_count("list"), 3);
    EXPECT_EQ(menus.long_menu_text("list"), "ONE\nTHREE\nTWO");
    EXPECT_EQ(windows.window_size("list")->width, 7);
    EXPECT_EQ(windows.window_size("list")->height, 5);
    ASSERT_TRUE(menus.open_long_menu("list", 2, 5));
    EXPECT_EQ(shown(2, 5), "TWO  ");
    EXPECT_EQ(screen.cell(9, 2).character, 0xC0);  // bottom-left corner under the third row

    // A list of strings gives the same item text as the line-feed form; a name never created makes
    // the fill fail.
    ASSERT_TRUE(menus.fill_long_menu_from_list("list", {"x", "yy"}));
    EXPECT_EQ(menus.long_menu_text("list"), "x\nyy");
    EXPECT_FALSE(menus.fill_long_menu("never created", "a"));
}

// The down key leaves the cursor on Item01; after the two-item refill and redraw, the bottom frame
// rises from row 9 to row 8.
TEST_F(LongMenuTest, RefillWhileOpenIsShownByRedraw) {
    ASSERT_TRUE(menus.fill_long_menu("list", numbered(3)));
    ASSERT_TRUE(menus.open_long_menu("list", 2, 5));
    ASSERT_TRUE(menus.long_menu_key("list", down));
    ASSERT_TRUE(menus.fill_long_menu("list", "alpha\nbeta"));
    ASSERT_TRUE(menus.redraw_long_menu("list"));
    EXPECT_EQ(shown(0, 5), "alpha");
    EXPECT_EQ(shown_roles(0, 5), "sssss");  // a fill starts again at the first item
    EXPECT_EQ(shown(1, 5), "beta ");
    EXPECT_EQ(screen.cell(8, 2).character, 0xC0);  // the window shrank to two rows
    EXPECT_EQ(screen.cell(9, 2).character, ' ');
}

// The down key is sent before any open. Empty text and whitespace-only lines both leave zero
// items, yet the state still names Item01, and the second pass empties an already empty list.
TEST_F(LongMenuTest, EmptyFillRemovesTheItemsButKeepsTheState) {
    ASSERT_TRUE(menus.fill_long_menu("list", numbered(5)));
    ASSERT_TRUE(menus.long_menu_key("list", down));
    for (std::string_view empty : {"", "  \n \t\n"}) {
        SCOPED_TRACE(std::string(empty));
        ASSERT_TRUE(menus.fill_long_menu("list", empty));
        EXPECT_EQ(menus.long_menu_count("list"), 0);
        EXPECT_EQ(menus.long_menu_text("list"), "");
        const auto state = menus.long_menu_state("list");
        ASSERT_TRUE(state);
        EXPECT_EQ(state->item, "Item01");
        // Nothing can be chosen, moved or shown, and nothing reads past the empty list.
        EXPECT_FALSE(menus.long_menu_choice("list"));
        // 'I' would match Item01 if the items were still there.
        for (int key : {up, down, page_up, page_down, int{'I'}}) EXPECT_FALSE(menus.long_menu_key("list", key));
        EXPECT_FALSE(menus.open_long_menu("list", 2, 5));
        EXPECT_FALSE(menus.redraw_long_menu("list"));
    }
}

// Unlike an emptied list, a never-filled list has no state at all, and the failed open leaves
// blank the cell where the top-left corner would be.
TEST_F(LongMenuTest, AMenuNeverFilledHasNothing) {
    EXPECT_EQ(menus.long_menu_count("list"), 0);
    EXPECT_EQ(menus.long_menu_text("list"), "");
    EXPECT_FALSE(menus.long_menu_state("list"));
    EXPECT_FALSE(menus.long_menu_choice("list"));
    EXPECT_FALSE(menus.long_menu_key("list", down));
    EXPECT_FALSE(menus.open_long_menu("list", 2, 5));
    EXPECT_EQ(screen.cell(5, 2).character, ' ');
}

}  // namespace
}  // namespace orby
