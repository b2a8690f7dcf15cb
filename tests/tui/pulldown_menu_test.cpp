// The pulldown controller over ORBY's own menu tree, driven by key codes on a real screen,
// with a shell that records which callbacks fire.
#include "tui/pulldown_menu.h"

#include "menu_screen.h"
#include "platform/terminal/key_codes.h"

#include <gtest/gtest.h>

#include <functional>

namespace orby {

// Lets googletest print a PulldownObject in failure messages as its kind number, a colon and its
// name; it sits in namespace orby so argument-dependent lookup finds it beside the type.
void PrintTo(const PulldownObject& object, std::ostream* out) {
    *out << static_cast<int>(object.kind) << ':' << object.name;
}

namespace {

using namespace orby::test;

using key::enter, key::escape;
constexpr int down = key::cursor_down, left = key::cursor_left, right = key::cursor_right, help = key::help;
// The frame's side glyph, checked where a closed list's corner would otherwise show.
constexpr std::uint8_t vertical_line = 0xB3;

// Each callback records one line naming the request and reports success. long_menu_chosen runs
// on_chosen after recording, so a test can act on the menu from inside the callback.
class RecordingShell : public PulldownShell {
public:
    std::vector<std::string> calls;
    std::function<void(const std::string&)> on_chosen;

    bool run_menu_command(const std::string& parent, const std::string& action) override {
        calls.push_back("command " + parent + "/" + action);
        return true;
    }
    bool run_empty_long_menu(const std::string& name) override {
        calls.push_back("empty " + name);
        return true;
    }
    bool long_menu_chosen(const std::string& menu, const std::string& item) override {
        calls.push_back("chosen " + menu + ": " + item);
        if (on_chosen) on_chosen(item);
        return true;
    }
    bool quit() override {
        calls.push_back("quit");
        return true;
    }
};

// Builders for the objects that add_menu_relation links and pulldown_chain reports; bar() names
// the bar that SetUp creates.
PulldownObject bar() { return {MenuKind::s_horizontal_menu, "main_menu"}; }
PulldownObject short_menu(const std::string& name) { return {MenuKind::s_short_menu, name}; }
PulldownObject long_menu(const std::string& name) { return {MenuKind::s_long_menu, name}; }
PulldownObject action(const std::string& name) { return {MenuKind::s_action, name}; }

// The window manager and shell are declared before the menu, so both are constructed before the
// menu is given them.
class PulldownMenuTest : public ::testing::Test {
protected:
    Screen screen;
    WindowManager windows{screen};
    RecordingShell shell;
    PulldownMenu menu{windows, shell};

    // The tree the shell registers, less Invoicing and Master (Master is left without a
    // drop-down on purpose).
    void SetUp() override {
        menu.set_menu_colors("Menu", text_colour, frame_colour, hot_colour, selection_colour);
        // The capital letter of each bar item serves as its hot letter, so 'y' picks sYstem and
        // 'm' Master.
        ASSERT_TRUE(menu.create_main_menu(
            "main_menu", "  File,   sYstem,   Catalog,   Invoicing,    Master,   Quit  ", 0, 0, "Menu"));
        // A relation names a parent, a child, and the column and row where the child's window
        // opens. Actions take 0, 0, since they open no window.
        menu.add_menu_relation(bar(), short_menu("File"), 2, 2);
        menu.add_menu_relation(bar(), short_menu("sYstem"), 10, 2);
        menu.add_menu_relation(bar(), short_menu("Catalog"), 20, 2);
        menu.create_pulldown_short_menu("File", "Create\noPen\ncLose\nDelete\ncOpy", 8, 8, "Menu");
        menu.add_menu_relation(short_menu("File"), action("Create"), 0, 0);
        menu.add_menu_relation(short_menu("File"), long_menu("oPen"), 2, 5);
        menu.add_menu_relation(short_menu("File"), action("cLose"), 0, 0);
        menu.add_menu_relation(short_menu("File"), long_menu("cOpy"), 2, 8);
        menu.add_menu_relation(short_menu("File"), long_menu("Delete"), 2, 7);
        // The lists stay empty, so choosing one calls the shell's empty dialog until a test fills
        // it.
        for (const char* name : {"oPen", "cOpy", "Delete"}) menu.create_pulldown_long_menu(name, 10, "Menu");
        menu.create_pulldown_short_menu("sYstem", "Colors\nKeyboard", 9, 24, "Menu");
        // sYstem leads on only through Colors, and Colors through Window, giving three levels with
        // windows at (10, 2), (18, 4) and (18, 6).
        menu.add_menu_relation(short_menu("sYstem"), short_menu("Colors"), 18, 4);
        menu.create_pulldown_short_menu("Catalog", "Title\nCategories\nProduct Entry\nRevise\\Organize\nNews", 17, 17,
                                        "Menu");
        menu.add_menu_relation(short_menu("Catalog"), action("Title"), 0, 0);
        menu.add_menu_relation(short_menu("Catalog"), long_menu("Product Entry"), 20, 6);
        menu.create_pulldown_long_menu("Product Entry", 14, "Menu");
        menu.create_pulldown_short_menu("Colors", "Window\nMenu", 8, 8, "Menu");
        menu.add_menu_relation(short_menu("Colors"), short_menu("Window"), 18, 6);
        menu.create_pulldown_short_menu("Window", "Screen\nFrame", 8, 8, "Menu");
        menu.add_menu_relation(short_menu("Window"), action("Screen"), 0, 0);
    }

    // Results are dropped; a test that checks a key's result calls pulldown_key itself.
    void keys(std::initializer_list<int> codes) {
        for (int code : codes) menu.pulldown_key(code);
    }
    // Open menus innermost first; empty for a bar item with nothing opened under it.
    std::vector<PulldownObject> chain(const std::string& bar_item) const { return *menu.pulldown_chain(bar_item); }
    // A window counts as open at (column, row) when that cell holds the top-left corner glyph;
    // cell takes the row first.
    bool window_at(int column, int row) const { return screen.cell(row, column).character == top_left_corner; }
    std::string current_item() const { return *menu.pulldown_cursor_item(); }
    // Everything below the bar.
    std::string below_bar() const {
        std::string text;
        for (int row = 3; row < 25; ++row) text += screen.row_text(row);
        return text;
    }
};

// Left on File wraps to Quit, and two rights wrap through File to sYstem; moving along the bar
// opens nothing and fires no callback.
TEST_F(PulldownMenuTest, WithNothingOpenEscDoesNothingAndArrowsOnlyMoveTheBar) {
    const std::string empty = below_bar();
    EXPECT_FALSE(menu.pulldown_key(escape));
    EXPECT_TRUE(menu.pulldown_key(left));
    EXPECT_EQ(current_item(), "Quit");  // left on the first bar item wraps to the last
    EXPECT_EQ(painted(screen, 1, 1, 61, 's'), "Quit");
    keys({right, right});
    EXPECT_EQ(current_item(), "sYstem");
    EXPECT_EQ(below_bar(), empty);
    EXPECT_FALSE(window_at(2, 2));
    EXPECT_TRUE(shell.calls.empty());
    EXPECT_TRUE(chain("sYstem").empty());
}

// sYstem's window opens at (10, 2), so its first item starts on row 3 at column 11. The cursor
// item then comes from the drop-down, not the bar.
TEST_F(PulldownMenuTest, TypingABarHotLetterOpensItsDropDownAtOnce) {
    EXPECT_TRUE(menu.pulldown_key('y'));
    EXPECT_TRUE(window_at(10, 2));
    EXPECT_EQ(screen_text(screen, 3, 11, 8), "Colors  ");
    EXPECT_EQ(chain("sYstem"), std::vector{short_menu("sYstem")});
    EXPECT_EQ(current_item(), "Colors");
}

// Right from File closes its window and moves to sYstem without opening it, yet File's chain is
// kept, and left opens it again. Enter on Colors and then on Window builds three levels under
// sYstem, which right and then left close and restore.
TEST_F(PulldownMenuTest, LeftAndRightCloseTheChainAndReopenItOnReturn) {
    keys({'f', right});
    EXPECT_FALSE(window_at(2, 2));
    EXPECT_EQ(chain("File"), std::vector{short_menu("File")});
    EXPECT_TRUE(chain("sYstem").empty());

    keys({left});
    EXPECT_TRUE(window_at(2, 2));
    EXPECT_EQ(screen_text(screen, 3, 3, 6), "Create");

    // Three deep under sYstem: every menu comes back at its own position, innermost in front.
    keys({right, 'y', enter, enter});
    const std::vector deep{short_menu("Window"), short_menu("Colors"), short_menu("sYstem")};
    EXPECT_EQ(chain("sYstem"), deep);
    keys({right});
    EXPECT_FALSE(window_at(10, 2) || window_at(18, 4) || window_at(18, 6));
    keys({left});
    EXPECT_EQ(chain("sYstem"), deep);
    EXPECT_TRUE(window_at(10, 2) && window_at(18, 4) && window_at(18, 6));
    EXPECT_EQ(screen.stacking_order().back(), windows.number_of("Window"));
    EXPECT_EQ(screen.current_window(), windows.number_of("Window"));
    EXPECT_EQ(current_item(), "Screen");
    EXPECT_TRUE(shell.calls.empty());
}

// Down only moves, but a hot letter chooses its item: p on an unfilled oPen calls
// run_empty_long_menu. Once filled, P opens the list at (2, 5), with BETA on its second row (7),
// while the cursor item still reads oPen. After Esc, c is Create's hot letter, so Create's command
// runs.
TEST_F(PulldownMenuTest, AShortMenuHotLetterChoosesTheItemAndDownOnlyMoves) {
    keys({'f', down});
    EXPECT_EQ(current_item(), "oPen");
    EXPECT_TRUE(shell.calls.empty());

    keys({'p'});  // oPen was never filled: the shell's dialog instead of a list
    EXPECT_EQ(shell.calls, std::vector<std::string>{"empty oPen"});
    EXPECT_EQ(chain("File"), std::vector{short_menu("File")});

    ASSERT_TRUE(menu.fill_long_menu("oPen", "ALPHA\nBETA\n"));
    keys({'P'});
    EXPECT_EQ(chain("File"), (std::vector{long_menu("oPen"), short_menu("File")}));
    EXPECT_TRUE(window_at(2, 5));
    EXPECT_EQ(screen_text(screen, 7, 3, 5), "BETA ");
    EXPECT_EQ(current_item(), "oPen");

    keys({escape, 'c'});
    EXPECT_EQ(shell.calls, (std::vector<std::string>{"empty oPen", "command File/Create"}));
    EXPECT_EQ(chain("File"), std::vector{short_menu("File")});
}

// Each Esc closes one level and returns true; with only the bar left it returns false, and the bar
// stays on File.
TEST_F(PulldownMenuTest, EscClosesOnlyTheInnermostMenu) {
    ASSERT_TRUE(menu.fill_long_menu("oPen", "ALPHA"));
    keys({'f', 'p'});
    ASSERT_TRUE(window_at(2, 5));
    EXPECT_TRUE(menu.pulldown_key(escape));
    EXPECT_FALSE(window_at(2, 5));
    EXPECT_TRUE(window_at(2, 2));
    EXPECT_EQ(current_item(), "oPen");  // back in File, on the item that opened the list
    EXPECT_TRUE(menu.pulldown_key(escape));
    EXPECT_FALSE(window_at(2, 2));
    EXPECT_FALSE(menu.pulldown_key(escape));
    EXPECT_EQ(current_item(), "File");
}

// With the list innermost, letters move in the list instead of choosing File items: b to BETA, b
// again to BRAVO, and a finds nothing after BRAVO.
TEST_F(PulldownMenuTest, EnterInALongMenuHandsTheItemToTheShell) {
    ASSERT_TRUE(menu.fill_long_menu("oPen", "ALPHA\nBETA\nBRAVO"));
    keys({'f', 'p', 'b', 'b', 'a'});  // letters go to the list; no A after BRAVO
    EXPECT_EQ(menu.long_menu_choice("oPen"), "BRAVO");
    EXPECT_TRUE(menu.pulldown_key(enter));
    EXPECT_EQ(shell.calls, std::vector<std::string>{"chosen oPen: BRAVO"});
    EXPECT_TRUE(window_at(2, 5));  // the shell decides whether the list closes
}

TEST_F(PulldownMenuTest, TheShellMayRefillRedrawAndCloseTheListFromItsCallback) {
    // As deleting catalogs does: refill the list, redraw it in place, and close it once it
    // has nothing left.
    ASSERT_TRUE(menu.fill_long_menu("Delete", "A\nB\nC\n"));
    std::string remaining = "A\nB\nC\n";
    // Erasing the chosen item and its line feed from the front matches the list because each fill
    // puts the cursor back on the first item, so each enter picks the next remaining one.
    shell.on_chosen = [&](const std::string& item) {
        remaining.erase(0, item.size() + 1);
        ASSERT_TRUE(menu.fill_long_menu("Delete", remaining));
        if (menu.long_menu_count("Delete") == 0)
            menu.close_innermost_menu();
        else
            menu.redraw_long_menu("Delete");
    };
    // Choosing A leaves B and C: the list opened at row 7 shows B on row 8, and its bottom frame
    // moves up to row 10. Choosing B and then C empties it, so the callback closes it and focus
    // returns to File.
    keys({'f', 'd', enter});
    EXPECT_EQ(screen_text(screen, 8, 3, 1), "B");
    EXPECT_EQ(screen.cell(10, 2).character, 0xC0);  // two rows now
    keys({enter, enter});
    EXPECT_EQ(shell.calls, (std::vector<std::string>{"chosen Delete: A", "chosen Delete: B", "chosen Delete: C"}));
    EXPECT_EQ(chain("File"), std::vector{short_menu("File")});
    EXPECT_FALSE(window_at(2, 7));
    EXPECT_EQ(screen.current_window(), windows.number_of("File"));
    keys({'d'});
    EXPECT_EQ(shell.calls.back(), "empty Delete");
}

// Master has no relation, so m only moves to it and enter there does nothing; q likewise only
// moves to Quit, and enter on Quit calls quit.
TEST_F(PulldownMenuTest, EnterOnTheLastBarItemQuitsAndTypingItsLetterOnlyMoves) {
    keys({'m', enter});  // Master has no drop-down: nothing happens
    EXPECT_EQ(current_item(), "Master");
    EXPECT_TRUE(chain("Master").empty());
    EXPECT_TRUE(shell.calls.empty());

    keys({'q'});
    EXPECT_EQ(current_item(), "Quit");
    EXPECT_TRUE(shell.calls.empty());
    EXPECT_TRUE(menu.pulldown_key(enter));
    EXPECT_EQ(shell.calls, std::vector<std::string>{"quit"});
}

// Product Entry is filled, opened and then left with right. Emptying it while it is closed means
// left restores only Catalog, and enter on the still-current Product Entry calls the empty dialog.
TEST_F(PulldownMenuTest, ALongMenuEmptiedWhileAwayIsDroppedWhenItsChainReopens) {
    ASSERT_TRUE(menu.fill_long_menu("Product Entry", "Tools\nGarden"));
    keys({'c', 'p'});
    EXPECT_EQ(chain("Catalog"), (std::vector{long_menu("Product Entry"), short_menu("Catalog")}));
    keys({right});
    ASSERT_TRUE(menu.fill_long_menu("Product Entry", ""));  // the catalog was closed
    keys({left});
    EXPECT_EQ(chain("Catalog"), std::vector{short_menu("Catalog")});
    EXPECT_TRUE(window_at(20, 2));
    EXPECT_EQ(screen.cell(6, 20).character, vertical_line);  // Catalog's frame, no list over it
    keys({enter});
    EXPECT_EQ(shell.calls, std::vector<std::string>{"empty Product Entry"});
}

// Right after moving to oPen leaves File's chain holding File alone; f reopens it with the cursor
// still on oPen, without choosing oPen, which would call the empty dialog.
TEST_F(PulldownMenuTest, ABarHotLetterReopensWhatWasOpenWithoutChoosingAgain) {
    keys({'f', down, right});
    EXPECT_TRUE(chain("sYstem").empty());
    keys({'f'});
    EXPECT_EQ(chain("File"), std::vector{short_menu("File")});
    EXPECT_TRUE(window_at(2, 2));
    EXPECT_EQ(current_item(), "oPen");
    EXPECT_TRUE(shell.calls.empty());  // oPen was not chosen behind the user's back
}

TEST_F(PulldownMenuTest, CommandKeysThatNobodyUsesAreIgnored) {
    // Compares the bar row and everything below it, so any repaint a key caused would show.
    const auto unchanged = [&] { return screen.row_text(1) + below_bar(); };
    std::string before = unchanged();
    EXPECT_FALSE(menu.pulldown_key(help));
    EXPECT_EQ(unchanged(), before);

    ASSERT_TRUE(menu.fill_long_menu("oPen", "PAPER\nPEN"));
    keys({'f'});
    before = unchanged();
    EXPECT_FALSE(menu.pulldown_key(help));  // its low byte is "P", oPen's hot letter
    EXPECT_EQ(unchanged(), before);
    keys({'p'});
    // If help were taken as p, the list would jump to PEN; the choice stays PAPER.
    EXPECT_FALSE(menu.pulldown_key(help));
    EXPECT_EQ(menu.long_menu_choice("oPen"), "PAPER");
    EXPECT_TRUE(shell.calls.empty());
}

// New colours are returned by get_menu_colors at once; redraw_main_menu repaints the bar and every
// open menu, here File and the oPen list, and the list keeps focus.
TEST_F(PulldownMenuTest, RedrawAfterAColourChangeRepaintsTheBarAndTheOpenMenus) {
    ASSERT_TRUE(menu.fill_long_menu("oPen", "ALPHA"));
    keys({'f', 'p'});
    const MenuColors fresh{0x20, 0x2F, 0x2E, 0x4F};
    menu.set_menu_colors("Menu", fresh.text, fresh.frame, fresh.hot_letter, fresh.selection);
    EXPECT_EQ(menu.get_menu_colors("Menu"), fresh);
    ASSERT_TRUE(menu.redraw_main_menu());
    EXPECT_EQ(screen.cell(0, 0).attribute, fresh.frame);  // bar
    EXPECT_EQ(screen.cell(1, 3).attribute, fresh.selection);  // File, current on the bar
    EXPECT_EQ(screen.cell(1, 12).attribute, fresh.hot_letter);  // Y of sYstem
    EXPECT_EQ(screen.cell(2, 2).attribute, fresh.frame);  // File drop-down
    EXPECT_EQ(screen.cell(3, 3).attribute, fresh.hot_letter);  // C of Create
    EXPECT_EQ(screen.cell(4, 4).attribute, fresh.selection);  // oPen, current in File
    EXPECT_EQ(screen.cell(6, 3).attribute, fresh.selection);  // ALPHA in the oPen list
    EXPECT_EQ(screen.current_window(), windows.number_of("oPen"));
}

}  // namespace
}  // namespace orby
