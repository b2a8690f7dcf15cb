// The menu bar drawn on a real screen: item layout from the bar text, keys, repainting and
// redrawing after a colour change.
#include "tui/horizontal_menu.h"

#include "menu_screen.h"
#include "platform/terminal/key_codes.h"

#include <gtest/gtest.h>

namespace orby {
namespace {

using namespace orby::test;

class HorizontalMenuTest : public ::testing::Test {
protected:
    Screen screen;
    WindowManager windows{screen};
    HorizontalMenu bar{windows};

    void SetUp() override {
        bar.set_horizontal_menu_colors("Menu", text_colour, frame_colour, hot_colour, selection_colour);
    }

    std::vector<std::string> open(std::string_view text) {
        auto items = bar.create_horizontal_menu("bar", text, single_border, "Menu");
        EXPECT_TRUE(bar.open_horizontal_menu("bar", 0, 0));
        return items;
    }
    std::string current() const { return bar.horizontal_menu_choice("bar")->item; }
    // The bar's interior row is screen row 1, from screen column 1.
    std::string bar_text(int length) const { return screen_text(screen, 1, 1, length); }
    std::string bar_roles(int length) const { return roles(screen, 1, 1, length); }
};

struct LayoutCase {
    std::string_view bar_text;
    std::vector<std::string> items;
    std::string shown;
    std::string roles;
};

TEST_F(HorizontalMenuTest, ItemsAreLaidOutAtTheirOffsetsWithHotLetters) {
    const LayoutCase cases[] = {
        // Commas become blanks; Y of sYstem is at column 11; the first item is selected.
        {"  File,   sYstem", {"File", "sYstem"}, "  File    sYstem", "ttssssttttthtttt"},
        // An item without a capital letter has no hot letter cell.
        {"abc, Def", {"abc", "Def"}, "abc  Def", "ssstthtt"},
        // Trailing blanks, tabs and line feeds go; an empty piece is no item.
        {" A,,B ,\t\n", {"A", "B"}, " A  B    ", "tstthtttt"},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(std::string(c.bar_text));
        Screen fresh;
        WindowManager fresh_windows{fresh};
        HorizontalMenu fresh_bar{fresh_windows};
        fresh_bar.set_horizontal_menu_colors("Menu", text_colour, frame_colour, hot_colour, selection_colour);
        EXPECT_EQ(fresh_bar.create_horizontal_menu("bar", c.bar_text, single_border, "Menu"), c.items);
        ASSERT_TRUE(fresh_bar.open_horizontal_menu("bar", 0, 0));
        const int width = static_cast<int>(c.bar_text.size());
        EXPECT_EQ(fresh_windows.window_size("bar")->width, width + 2);
        EXPECT_EQ(screen_text(fresh, 1, 1, width), c.shown);
        EXPECT_EQ(roles(fresh, 1, 1, width), c.roles);
        EXPECT_EQ(roles(fresh, 1, 0, 1), "f");
    }
}

struct KeyCase {
    std::vector<int> before;
    int key;
    bool handled;
    std::string current;
    std::string hot_letters_shown;  // of the items that are not current
};

TEST_F(HorizontalMenuTest, KeysMoveWrapOrJumpToAHotLetter) {
    constexpr std::string_view text = "  File,   sYstem,   quit";
    const KeyCase cases[] = {
        {{}, key::cursor_left, true, "quit", "FY"},           // left on the first selects the last
        {{key::cursor_left}, key::cursor_right, true, "File", "Y"},         // right on the last selects the first
        {{}, key::cursor_right, true, "sYstem", "F"},
        {{}, 'y', true, "sYstem", "F"},
        {{}, 'Y', true, "sYstem", "F"},
        {{key::cursor_right}, 'f', true, "File", "Y"},
        {{}, 'f', true, "File", "Y"},            // the current item's own letter repaints in place
        {{}, 'z', false, "File", "Y"},           // no such hot letter
        {{}, 'q', false, "File", "Y"},           // "quit" has no capital: arrows only
        {{}, 255, false, "File", "Y"},           // the value that marks "no hot letter"
        {{}, 'Y' + 256, false, "File", "Y"},     // a command code whose low byte is a letter
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " after " << c.before.size() << " keys");
        Screen fresh;
        WindowManager fresh_windows{fresh};
        HorizontalMenu fresh_bar{fresh_windows};
        fresh_bar.set_horizontal_menu_colors("Menu", text_colour, frame_colour, hot_colour, selection_colour);
        fresh_bar.create_horizontal_menu("bar", text, single_border, "Menu");
        ASSERT_TRUE(fresh_bar.open_horizontal_menu("bar", 0, 0));
        for (int key : c.before) ASSERT_TRUE(fresh_bar.horizontal_menu_key("bar", key));
        EXPECT_EQ(fresh_bar.horizontal_menu_key("bar", c.key), c.handled);
        EXPECT_EQ(fresh_bar.horizontal_menu_choice("bar")->item, c.current);
        const int width = static_cast<int>(text.size());
        EXPECT_EQ(painted(fresh, 1, 1, width, 's'), c.current);
        EXPECT_EQ(painted(fresh, 1, 1, width, 'h'), c.hot_letters_shown);
    }
}

TEST_F(HorizontalMenuTest, ASingleItemStaysForLeftAndRight) {
    open("  Only");
    EXPECT_TRUE(bar.horizontal_menu_key("bar", key::cursor_left));
    EXPECT_TRUE(bar.horizontal_menu_key("bar", key::cursor_right));
    EXPECT_EQ(current(), "Only");
    EXPECT_EQ(bar_roles(6), "ttssss");
}

TEST_F(HorizontalMenuTest, CurrentItemSurvivesClosingAndReopening) {
    open("  File,   sYstem");
    ASSERT_TRUE(bar.horizontal_menu_key("bar", 'y'));
    ASSERT_TRUE(bar.close_horizontal_menu("bar"));
    EXPECT_EQ(screen_text(screen, 1, 0, 18), std::string(18, ' '));
    ASSERT_TRUE(bar.open_horizontal_menu("bar", 0, 0));
    EXPECT_EQ(current(), "sYstem");
    EXPECT_EQ(painted(screen, 1, 1, 16, 's'), "sYstem");
}

TEST_F(HorizontalMenuTest, RedrawTakesNewColoursAndKeepsTheHighlight) {
    // "quit" has no hot letter and "Far" shares its letter with "Foo": the highlight must stay
    // on the current item in both cases.
    open("Foo,Far,quit");
    ASSERT_TRUE(bar.horizontal_menu_key("bar", key::cursor_right));
    EXPECT_EQ(current(), "Far");

    constexpr int new_text = 0x20, new_frame = 0x2F, new_hot = 0x2E, new_selection = 0x07;
    bar.set_horizontal_menu_colors("Menu", new_text, new_frame, new_hot, new_selection);
    ASSERT_TRUE(bar.redraw_horizontal_menu("bar"));
    EXPECT_EQ(current(), "Far");
    EXPECT_EQ(screen.cell(0, 0).attribute, new_frame);
    EXPECT_EQ(screen.cell(1, 1).attribute, new_hot);        // F of Foo
    EXPECT_EQ(screen.cell(1, 2).attribute, new_text);
    for (int c = 5; c < 8; ++c) EXPECT_EQ(screen.cell(1, c).attribute, new_selection);  // Far

    ASSERT_TRUE(bar.horizontal_menu_key("bar", key::cursor_right));
    ASSERT_TRUE(bar.redraw_horizontal_menu("bar"));
    EXPECT_EQ(current(), "quit");
    for (int c = 9; c < 13; ++c) EXPECT_EQ(screen.cell(1, c).attribute, new_selection);
    EXPECT_EQ(screen.cell(1, 5).attribute, new_hot);  // F of Far, no longer current
}

TEST_F(HorizontalMenuTest, ColoursNeedBothStoresAndUnknownBarsFail) {
    EXPECT_EQ(bar.get_horizontal_menu_colors("Menu"),
              (MenuColors{text_colour, frame_colour, hot_colour, selection_colour}));
    windows.set_window_colors("Window", 7, 7);
    EXPECT_FALSE(bar.get_horizontal_menu_colors("Window"));
    EXPECT_FALSE(bar.horizontal_menu_key("nobody", key::cursor_right));
    EXPECT_FALSE(bar.horizontal_menu_choice("nobody"));
    EXPECT_FALSE(bar.open_horizontal_menu("nobody", 0, 0));
    EXPECT_FALSE(bar.redraw_horizontal_menu("nobody"));
}

TEST_F(HorizontalMenuTest, ABarWithoutItemsHandlesNoKey) {
    EXPECT_TRUE(open(" , ").empty());
    EXPECT_FALSE(bar.horizontal_menu_key("bar", key::cursor_right));
    EXPECT_FALSE(bar.horizontal_menu_choice("bar"));
}

}  // namespace
}  // namespace orby
