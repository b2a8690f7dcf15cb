// Whole-program scenarios: the screen at start-up, the menus, the refusals that need a catalog,
// the error window, and Quit.
#include "orby_harness.h"

#include "platform/base/platform_error.h"

#include <gtest/gtest.h>

namespace orby::testing {
namespace {

// Attributes of the highlighted item and of hot letters; 15 and 112 are the last two values Quit
// writes in start_menu_colors(7,7,15,112).
constexpr int menu_selection = 112;
constexpr int menu_hot_letter = 15;

// SetUp starts the program once; a test that needs other files writes them and calls start again,
// which replaces the running application.
class MainMenuTest : public ::testing::Test {
protected:
    OrbyHarness orby;
    void SetUp() override { orby.start(); }
};

TEST_F(MainMenuTest, StartUpScreenShowsBarBannerAndStatusArea) {
    // The bar text starts at column 1, so File's F is at column 3 and sYstem's s and Y at columns
    // 11 and 12.
    EXPECT_EQ(orby.text_at(1, 1, 61), "  File    sYstem    Catalog    Invoicing     Master    Quit  ");
    // Row 0 holds the frame above the bar: a corner byte, 61 line bytes, and the closing corner.
    EXPECT_EQ(orby.row(0).substr(0, 63), "\xDA" + std::string(61, '\xC4') + "\xBF");
    EXPECT_EQ(orby.text_at(19, 43, 11), "Version 3.0");
    EXPECT_EQ(orby.text_at(23, 40, 22), "Active File :         ");
    EXPECT_EQ(orby.text_at(24, 0, 23), "F1:Help  Shift F1:Index");
    // "File" is selected; the hot letters of the others stand out; the rest is the text colour.
    EXPECT_EQ(orby.attribute_at(1, 3), menu_selection);
    EXPECT_EQ(orby.attribute_at(1, 12), menu_hot_letter);  // the Y of sYstem
    EXPECT_EQ(orby.attribute_at(1, 11), 7);
    EXPECT_EQ(orby.attribute_at(10, 40), 7);  // banner in the default window colour
}

// Keys typed from a fresh start, the row and column of the frame corner, and the first item,
// expected one row down and one column in.
struct DropDown {
    const char* keys;
    int row;  // top-left corner of the menu window
    int column;
    const char* first_item;
};

TEST_F(MainMenuTest, EveryDropDownOpensAtItsPlace) {
    const DropDown menus[] = {
        {"f", 2, 2, "Create"},
        {"Y", 2, 10, "Colors"},
        {"c", 2, 20, "Title"},
        {"i", 2, 31, "Letter Head"},
        {"m", 2, 44, "Directory"},
        {"y c", 4, 18, "Window"},
        {"y k", 5, 20, "WordStar"},
        {"y c w", 6, 18, "Screen"},
        {"y c m", 7, 18, "Screen"},
    };
    // A fresh harness per menu, so menus left open by earlier keys do not shift or cover the one
    // checked.
    for (const auto& menu : menus) {
        OrbyHarness fresh;
        fresh.start();
        fresh.type(menu.keys);
        // The byte is cast to unsigned char because plain char may be signed, which would make
        // 0xDA compare unequal.
        EXPECT_EQ(static_cast<unsigned char>(fresh.row(menu.row)[menu.column]), 0xDA) << menu.keys;
        EXPECT_EQ(fresh.text_at(menu.row + 1, menu.column + 1, static_cast<int>(std::string(menu.first_item).size())),
                  menu.first_item)
            << menu.keys;
    }
}

TEST_F(MainMenuTest, ArrowsMoveAlongTheBarAndBringBackOpenMenus) {
    orby.type("Right");  // nothing open: only the highlight moves
    // Column 11 is the s of sYstem, now highlighted instead of File.
    EXPECT_EQ(orby.attribute_at(1, 11), menu_selection);
    orby.type("Enter");  // opens sYstem
    EXPECT_EQ(orby.text_at(3, 11, 6), "Colors");
    orby.type("Right");  // closes it, Catalog has nothing open
    EXPECT_NE(orby.text_at(3, 11, 6), "Colors");
    orby.type("Left");  // back on sYstem: its drop-down reopens
    EXPECT_EQ(orby.text_at(3, 11, 6), "Colors");
    // From sYstem, Left reaches File and a second Left wraps to Quit; column 57 lies inside
    // "Quit".
    orby.type("Esc Esc Left Left");  // File, then wrap around to Quit
    EXPECT_EQ(orby.attribute_at(1, 57), menu_selection);
    EXPECT_FALSE(orby.ended());  // moving to Quit does not quit
}

TEST_F(MainMenuTest, DownOnlyMovesWhileAHotLetterChooses) {
    orby.type("f Down");
    EXPECT_EQ(orby.attribute_at(4, 3), menu_selection);  // oPen highlighted, no list opened
    EXPECT_EQ(orby.app().objects().object_in_front(), ObjectKind::s_pulldn);
    // From oPen, four Downs pass cOpy, Delete and cLose and wrap to Create, so File holds five
    // items.
    orby.type("Down Down Down Down");  // wraps back to Create
    EXPECT_EQ(orby.attribute_at(3, 3), menu_selection);
}

struct Refusal {
    const char* keys;
    const char* message;
};

// Each refusal runs on a fresh start; the message may wrap over rows 7 and 8, so the two rows are
// joined with a space and only its first 20 characters are searched.
TEST_F(MainMenuTest, CommandsThatNeedACatalogOrCategoriesSayWhy) {
    const Refusal refusals[] = {
        {"m a", "You must first create or open a file."},
        {"m b", "You must first create or open a file."},
        {"m d", "You must first create or open a file."},
        {"c t", "You must first create or open a file."},
        {"i s", "You must first create or open a file."},
        {"c p", "You must first define categories"},
        {"c r", "You must first define categories"},
        {"f l Esc c p", "You must first define categories"},  // after cLose as well
    };
    for (const auto& refusal : refusals) {
        OrbyHarness fresh;
        fresh.start();
        fresh.type(refusal.keys);
        const std::string message = refusal.message;
        const std::string shown = fresh.text_at(7, 26, 28) + " " + fresh.text_at(8, 26, 28);
        EXPECT_NE(shown.find(message.substr(0, 20)), std::string::npos) << refusal.keys << ": " << shown;
        EXPECT_EQ(fresh.text_at(12, 26, 2), "OK") << refusal.keys;
        EXPECT_EQ(fresh.app().objects().object_in_front(), ObjectKind::s_error);
        // "Right Enter" closes the error window and the menus must be in front again.
        fresh.type("Right Enter");
        EXPECT_EQ(fresh.app().objects().object_in_front(), ObjectKind::s_pulldn) << refusal.keys;
    }
}

// With no catalog on disk, "f p" opens no list and no error, and File stays open on Create.
TEST_F(MainMenuTest, FileListsWithNoCatalogsDoNothing) {
    const std::string before = orby.row(10);
    orby.type("f p");
    EXPECT_EQ(orby.app().objects().object_in_front(), ObjectKind::s_pulldn);
    EXPECT_EQ(orby.text_at(3, 3, 6), "Create");  // File stays open, no list, no error
}

// The open File menu is recorded row by row; keys with no binding must leave every row unchanged.
TEST_F(MainMenuTest, UnknownKeysChangeNothing) {
    orby.type("f");
    std::vector<std::string> before;
    for (int r = 0; r < 25; ++r) before.push_back(orby.row(r));
    orby.type("Alt-X F5 Ctrl-O Ctrl-Q z F9 Ctrl-F10");
    for (int r = 0; r < 25; ++r) EXPECT_EQ(orby.row(r), before[static_cast<std::size_t>(r)]) << "row " << r;
}

// Quit writes ORBY.CFG with exactly these lines, in this order, then blanks all 25 rows and shows
// the cursor at row 24, column 0.
TEST_F(MainMenuTest, QuitWritesTheSettingsAndLeavesAClearScreen) {
    orby.type("f Down Down Esc q");
    EXPECT_FALSE(orby.ended());  // typing Q only moves to Quit
    orby.type("Enter");
    ASSERT_TRUE(orby.ended());
    EXPECT_EQ(orby.read("ORBY.CFG"),
              "start_window_colors(7,7)\n"
              "start_menu_colors(7,7,15,112)\n"
              "start_menu_state(\"File\",\"cLose\")\n"
              "start_menu_state(\"sYstem\",\"Colors\")\n"
              "start_menu_state(\"Invoicing\",\"Letter Head\")\n"
              "start_menu_state(\"Catalog\",\"Title\")\n"
              "start_menu_state(\"Master\",\"Directory\")\n"
              "start_menu_state(\"Colors\",\"Window\")\n"
              "start_menu_state(\"Window\",\"Screen\")\n"
              "start_menu_state(\"Menu\",\"Screen\")\n"
              "start_menu_state(\"Keyboard\",\"WordStar\")\n");
    for (int r = 0; r < 25; ++r) EXPECT_EQ(orby.row(r), std::string(80, ' '));
    EXPECT_TRUE(orby.app().screen().cursor_visible());
    EXPECT_EQ(orby.app().screen().cursor_screen_position(), (std::pair<int, int>{24, 0}));
}

// The saved colours apply at start, the unknown menu "Nowhere" is skipped without effect, and the
// next Quit writes the colours back as read.
TEST_F(MainMenuTest, NextStartAppliesTheSavedSettings) {
    orby.write("ORBY.CFG",
               "start_window_colors(30,31)\n"
               "start_menu_colors(7,7,30,112)\n"
               "start_menu_state(\"File\",\"cOpy\")\n"
               "start_menu_state(\"Nowhere\",\"Nothing\")\n"
               "start_menu_state(\"Keyboard\",\"Sprint\")\n");
    orby.start();
    EXPECT_EQ(orby.attribute_at(1, 12), 30);  // hot letters in the saved colour
    EXPECT_EQ(orby.attribute_at(10, 40), 30);  // banner in the saved window colour
    orby.type("y");
    // The sYstem drop-down shows the saved keyboard layout at row 4, column 11.
    EXPECT_EQ(orby.text_at(4, 11, 22), "Keyboard   : Sprint   ");
    orby.type("Esc f");
    EXPECT_EQ(orby.attribute_at(7, 3), menu_selection);  // cOpy is current in File
    orby.type("Esc q Enter");
    EXPECT_NE(orby.read("ORBY.CFG").find("start_window_colors(30,31)\nstart_menu_colors(7,7,30,112)\n"),
              std::string::npos);
}

TEST_F(MainMenuTest, DamagedSettingsFileGivesWhatItHoldsBeforeTheDamage) {
    // The length 83 is given so the string keeps its zero byte; the first record is applied, the
    // damaged one and what follows give way to defaults.
    orby.write("ORBY.CFG", std::string("start_menu_colors(7,7,30,112)\nstart_window_colors(\x01\xff\0 garbage\n"
                                       "start_window_colors(30,31)\n",
                                       83));
    orby.start();
    EXPECT_EQ(orby.attribute_at(1, 12), 30);  // read before the damage
    EXPECT_EQ(orby.attribute_at(10, 40), 7);  // after it: defaults
    // 4096 bytes of 0xFE hold no record, so even the hot letters fall back to their default 15.
    orby.write("ORBY.CFG", std::string(4096, '\xFE'));
    orby.start();
    EXPECT_EQ(orby.attribute_at(1, 12), menu_hot_letter);
}

TEST_F(MainMenuTest, ASettingsFileFarLargerThanOrbyWritesIsTakenAsDamaged) {
    // Well-formed records, but hundreds of times more than a Quit ever writes: the defaults
    // apply, and the next Quit writes a file of the usual size.
    std::string huge = "start_window_colors(30,31)\nstart_menu_colors(7,7,30,112)\n";
    while (huge.size() < 2'000'000) huge += "start_menu_state(\"File\",\"cOpy\")\n";
    orby.write("ORBY.CFG", huge);
    // Defaults 15 and 7 apply, and the next Quit writes a file under 1000 bytes.
    orby.start();
    EXPECT_EQ(orby.attribute_at(1, 12), menu_hot_letter);
    EXPECT_EQ(orby.attribute_at(10, 40), 7);
    orby.type("q Enter");
    EXPECT_LT(orby.read("ORBY.CFG").size(), 1000u);
}

// "Keyboard   : " is 13 characters, so the 22 read hold Multimate's nine letters in full.
TEST_F(MainMenuTest, ChoosingAKeyboardLayoutShowsItAndClosesTheDropDown) {
    orby.type("y k m");
    EXPECT_EQ(orby.text_at(4, 11, 22), "Keyboard   : Multimate");  // the longest value, uncut
    EXPECT_NE(orby.text_at(7, 21, 8), "WordStar");  // the Keyboard drop-down is closed
    EXPECT_EQ(orby.text_at(3, 11, 6), "Colors");    // sYstem is still open
}

// start throws a PlatformError numbered 2002 when the layout chosen in ORBY.CFG is missing.
TEST_F(MainMenuTest, MissingLayoutStopsTheProgramWithItsNumber) {
    orby.write("ORBY.CFG", "start_menu_state(\"Keyboard\",\"Sprint\")\n");
    std::filesystem::remove(orby.dir() / "SPRINT.CFG");
    try {
        orby.start();
        FAIL() << "started without its layout file";
    } catch (const PlatformError& error) {
        EXPECT_EQ(error.number(), 2002);
    }
}

// The layout binds accept to Enter, page_down to Up and Down, and sort to Esc, yet menu moves, Esc
// and Quit with Enter still work.
TEST_F(MainMenuTest, ALayoutBindingEnterElsewhereCannotLockTheMerchantIn) {
    orby.write("WORDSTAR.CFG", "ORBY-LAYOUT-1.0\naccept = Enter\npage_down = Up | Down\nsort = Esc\n");
    orby.write("ORBY.CFG", "start_menu_state(\"Keyboard\",\"WordStar\")\n");
    orby.start();
    orby.type("f Down Down Up Right Left Esc");  // File, then the bar and back
    EXPECT_EQ(orby.app().objects().object_in_front(), ObjectKind::s_pulldn);
    orby.type("q Enter");
    EXPECT_TRUE(orby.ended());
}

// A folder named SPRINT.CFG cannot be read as a layout: the error is 2002 and its text names the
// file.
TEST_F(MainMenuTest, ALayoutFileThatCannotBeReadStopsWith2002AndItsName) {
    orby.write("ORBY.CFG", "start_menu_state(\"Keyboard\",\"Sprint\")\n");
    std::filesystem::remove(orby.dir() / "SPRINT.CFG");
    std::filesystem::create_directory(orby.dir() / "SPRINT.CFG");
    try {
        orby.start();
        FAIL() << "started on a layout that is a folder";
    } catch (const PlatformError& error) {
        EXPECT_EQ(error.number(), 2002);
        EXPECT_NE(std::string(error.what()).find("SPRINT.CFG"), std::string::npos) << error.what();
    }
}

// ORBY.CFG is a folder, so the settings write fails; the PlatformError comes after the program has
// ended and blanked the screen.
TEST_F(MainMenuTest, FailedSettingsWriteStillRestoresTheScreenBeforeReporting) {
    std::filesystem::create_directory(orby.dir() / "ORBY.CFG");  // cannot be replaced by a file
    try {
        orby.type("q Enter");
        FAIL() << "no error for an unwritable ORBY.CFG";
    } catch (const PlatformError& error) {
        EXPECT_GE(error.number(), 1112);
    }
    EXPECT_TRUE(orby.ended());
    EXPECT_EQ(orby.row(1), std::string(80, ' '));
}

}  // namespace
}  // namespace orby::testing
