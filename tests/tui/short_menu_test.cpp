// Short menus drawn on a real screen: hot letters, wrapping keys, value columns and states.
#include "tui/short_menu.h"

#include "menu_screen.h"
#include "platform/terminal/key_codes.h"

#include <gtest/gtest.h>

namespace orby {
namespace {

using namespace orby::test;

constexpr std::string_view file_items = "Create\noPen\ncLose\nDelete\ncOpy";

class ShortMenuTest : public ::testing::Test {
protected:
    Screen screen;
    WindowManager windows{screen};
    ShortMenu menus{windows};

    void SetUp() override {
        menus.set_short_menu_colors("Menu", text_colour, frame_colour, hot_colour, selection_colour);
        menus.create_short_menu("File", file_items, 8, 8, single_border, "Menu");
        menus.create_short_menu("sYstem", "Colors\nKeyboard", 9, 24, single_border, "Menu");
    }
    std::string current(const std::string& name) const { return *menus.short_menu_item(name); }
    // Interior row i of a menu opened at (column 2, row 2).
    std::string row_text(int i, int width = 6) const { return screen_text(screen, 3 + i, 3, width); }
    std::string row_roles(int i, int width = 6) const { return roles(screen, 3 + i, 3, width); }
};

TEST_F(ShortMenuTest, OpenDrawsItemsHotLettersAndTheCurrentRow) {
    ASSERT_TRUE(menus.open_short_menu("File", 2, 2));
    EXPECT_EQ(windows.window_size("File")->height, 7);
    EXPECT_EQ(screen.cell(2, 2).character, top_left_corner);
    // No value strings: no value column, although the value width is 8.
    const std::string rows[] = {"Create", "oPen  ", "cLose ", "Delete", "cOpy  "};
    const std::string row_roles_expected[] = {"ssssss", "thtttt", "thtttt", "httttt", "thtttt"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(row_text(i), rows[i]) << i;
        EXPECT_EQ(row_roles(i), row_roles_expected[i]) << i;
    }
}

struct KeyCase {
    std::vector<int> before;
    int key;
    bool handled;
    std::string current;
};

TEST_F(ShortMenuTest, KeysWrapAtBothEndsOrJumpToAHotLetter) {
    const KeyCase cases[] = {
        {{}, key::cursor_up, true, "cOpy"},                  // up on the first selects the last
        {{key::cursor_up}, key::cursor_down, true, "Create"},             // down on the last selects the first
        {{}, key::cursor_down, true, "oPen"},
        {{}, 'l', true, "cLose"},
        {{}, 'L', true, "cLose"},
        {{}, 'o', true, "cOpy"},
        {{key::cursor_down}, 'p', true, "oPen"},               // its own letter: handled, nothing moves
        {{}, 'x', false, "Create"},
        {{}, 'P' + 256, false, "Create"},         // F1 (336) has the low byte of "P"
        {{}, 255, false, "Create"},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " after " << c.before.size() << " keys");
        Screen fresh;
        WindowManager fresh_windows{fresh};
        ShortMenu fresh_menus{fresh_windows};
        fresh_menus.set_short_menu_colors("Menu", text_colour, frame_colour, hot_colour, selection_colour);
        fresh_menus.create_short_menu("File", file_items, 8, 8, single_border, "Menu");
        ASSERT_TRUE(fresh_menus.open_short_menu("File", 2, 2));
        for (int key : c.before) ASSERT_TRUE(fresh_menus.short_menu_key("File", key));
        EXPECT_EQ(fresh_menus.short_menu_key("File", c.key), c.handled);
        const auto choice = fresh_menus.short_menu_choice("File");
        ASSERT_TRUE(choice);
        EXPECT_EQ(choice->item, c.current);
        EXPECT_EQ(screen_text(fresh, 3 + choice->row, 3, 6).substr(0, c.current.size()), c.current);
        // Exactly the current row is highlighted; the others show their hot letters again.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(roles(fresh, 3 + i, 3, 6) == "ssssss", i == choice->row) << "row " << i;
    }
}

TEST_F(ShortMenuTest, AnItemWithoutCapitalHasNoHotLetter) {
    menus.create_short_menu("plain", "  one \n Two", 0, 10, single_border, "Menu");
    ASSERT_TRUE(menus.open_short_menu("plain", 2, 2));
    EXPECT_EQ(row_text(0, 8), "one     ");
    EXPECT_EQ(row_roles(1, 8), "httttttt");
    EXPECT_FALSE(menus.short_menu_key("plain", 255));
    EXPECT_FALSE(menus.short_menu_key("plain", 'o'));
    EXPECT_TRUE(menus.short_menu_key("plain", 't'));
    EXPECT_EQ(current("plain"), "Two");
}

TEST_F(ShortMenuTest, ValueShowsInItsColumnBeforeTheRightFrame) {
    ASSERT_TRUE(menus.open_short_menu("sYstem", 10, 2));
    ASSERT_TRUE(menus.set_short_menu_value("sYstem", "Keyboard", ": Sprint"));
    // Interior columns 13 to 21 of row 1 are screen columns 24 to 32 of row 4.
    EXPECT_EQ(screen_text(screen, 4, 11, 22), "Keyboard     : Sprint ");
    EXPECT_EQ(screen.cell(4, 33).character, 0xB3);  // the right frame is untouched
    EXPECT_EQ(roles(screen, 4, 24, 9), "ttttttttt");

    // A longer value is cut; the current row keeps its highlight under the value.
    ASSERT_TRUE(menus.set_short_menu_value("sYstem", "Colors", ": far too long"));
    EXPECT_EQ(screen_text(screen, 3, 24, 9), ": far too");
    EXPECT_EQ(roles(screen, 3, 24, 9), "sssssssss");

    // Values set while closed are drawn at the next open; an unknown item has no value.
    ASSERT_TRUE(menus.close_short_menu("sYstem"));
    ASSERT_TRUE(menus.set_short_menu_value("sYstem", "Keyboard", ": WordStar"));
    EXPECT_FALSE(menus.set_short_menu_value("sYstem", "Mouse", "x"));
    ASSERT_TRUE(menus.open_short_menu("sYstem", 10, 2));
    EXPECT_EQ(screen_text(screen, 4, 24, 9), ": WordSta");
}

TEST_F(ShortMenuTest, ValueWiderThanTheWindowIsCutToTheInterior) {
    // File has value width 8 in an 8-wide window: the value column would start left of it.
    ASSERT_TRUE(menus.open_short_menu("File", 2, 2));
    ASSERT_TRUE(menus.set_short_menu_value("File", "oPen", "123456789"));
    EXPECT_EQ(row_text(1), "123456");
    EXPECT_EQ(screen.cell(4, 2).character, 0xB3);
    EXPECT_EQ(screen.cell(4, 9).character, 0xB3);
}

TEST_F(ShortMenuTest, StatesAreSetWithoutDrawingAndListedInCreationOrder) {
    ASSERT_TRUE(menus.open_short_menu("File", 2, 2));
    ASSERT_TRUE(menus.set_short_menu_item("File", "Delete"));
    EXPECT_EQ(current("File"), "Delete");
    EXPECT_EQ(row_roles(0), "ssssss");  // not drawn until the next open or redraw
    ASSERT_TRUE(menus.set_short_menu_item("sYstem", "Keyboard"));
    EXPECT_FALSE(menus.set_short_menu_item("File", "Nothing"));
    EXPECT_EQ(current("File"), "Delete");

    const std::vector<std::pair<std::string, std::string>> expected{{"File", "Delete"}, {"sYstem", "Keyboard"}};
    EXPECT_EQ(menus.short_menu_states(), expected);

    ASSERT_TRUE(menus.redraw_short_menu("File"));
    EXPECT_EQ(row_roles(0), "httttt");
    EXPECT_EQ(row_roles(3), "ssssss");
    EXPECT_EQ(menus.short_menu_choice("File")->row, 3);
}

TEST_F(ShortMenuTest, RedrawTakesNewColoursAndCurrentItemSurvivesReopening) {
    ASSERT_TRUE(menus.open_short_menu("File", 2, 2));
    ASSERT_TRUE(menus.short_menu_key("File", 'd'));
    ASSERT_TRUE(menus.close_short_menu("File"));
    ASSERT_TRUE(menus.open_short_menu("File", 2, 2));
    EXPECT_EQ(row_roles(3), "ssssss");

    menus.set_short_menu_colors("Menu", 0x20, 0x2F, 0x2E, 0x07);
    ASSERT_TRUE(menus.redraw_short_menu("File"));
    EXPECT_EQ(screen.cell(2, 2).attribute, 0x2F);
    EXPECT_EQ(screen.cell(3, 3).attribute, 0x2E);  // C of Create
    EXPECT_EQ(screen.cell(3, 4).attribute, 0x20);
    EXPECT_EQ(screen.cell(6, 3).attribute, 0x07);  // Delete, current
    EXPECT_EQ(row_text(3), "Delete");
}

TEST_F(ShortMenuTest, UnknownMenusFail) {
    EXPECT_FALSE(menus.short_menu_key("nobody", key::cursor_down));
    EXPECT_FALSE(menus.short_menu_item("nobody"));
    EXPECT_FALSE(menus.open_short_menu("nobody", 0, 0));
    EXPECT_FALSE(menus.redraw_short_menu("File"));  // not open
}

}  // namespace
}  // namespace orby
