// Whole-program scenarios of sYstem/Colors: the sample box, live browsing, the colours applied
// at once to the menus, banner and windows, and kept in ORBY.CFG across a restart.
#include "orby_harness.h"

#include <gtest/gtest.h>

namespace orby::testing {
namespace {

constexpr int yellow_on_blue = 30;

class ColorsTest : public ::testing::Test {
protected:
    OrbyHarness orby;
    void SetUp() override { orby.start(); }

    // The cells of every hot letter not under the selection bar, with the Menu drop-down open
    // and Highlight current in it: the bar's C, I, M, Q, sYstem's K, Colors' W, and Menu's S,
    // F and M.
    void expect_hot_letters(int attribute) {
        const std::pair<int, int> cells[] = {{1, 3},  {1, 21}, {1, 32}, {1, 46}, {1, 56}, {4, 11},
                                             {5, 19}, {8, 19}, {9, 19}, {11, 19}};
        for (auto [row, column] : cells)
            EXPECT_EQ(orby.attribute_at(row, column), attribute) << "row " << row << ", column " << column;
    }
    void quit() { orby.type("Esc Esc Esc q Enter"); }
};

TEST_F(ColorsTest, HighlightInYellowOnBlueColoursEveryHotLetterAtOnceAndAfterARestart) {
    orby.type("y c m h");
    EXPECT_EQ(orby.text_at(13, 47, 1), "H");
    EXPECT_EQ(orby.text_at(13, 49, 14), "ighlight color");
    EXPECT_EQ(orby.attribute_at(13, 47), 15);  // the hot letter colour in force
    orby.type("Left Down");                    // white to yellow, black to blue
    EXPECT_EQ(orby.attribute_at(13, 47), yellow_on_blue);
    expect_hot_letters(15);  // browsing changes only the sample
    orby.type("Enter");
    EXPECT_FALSE(orby.app().screen().window_exists(91));
    EXPECT_FALSE(orby.app().screen().window_exists(92));
    expect_hot_letters(yellow_on_blue);
    EXPECT_EQ(orby.attribute_at(10, 19), 112);  // Highlight itself stays under the selection bar

    // The keys are the menus' again: Enter opens the selection once more, Esc there keeps 30.
    orby.type("Enter Right Esc");
    expect_hot_letters(yellow_on_blue);
    quit();
    ASSERT_TRUE(orby.ended());
    EXPECT_NE(orby.read("ORBY.CFG").find("start_menu_colors(7,7,30,112)\n"), std::string::npos);

    orby.start();
    EXPECT_EQ(orby.attribute_at(1, 12), yellow_on_blue);  // the Y of sYstem
    orby.type("y c m");
    expect_hot_letters(yellow_on_blue);
}

TEST_F(ColorsTest, MenuBarColourMovesTheSelectionBarOfEveryMenu) {
    orby.type("y c m m");
    EXPECT_EQ(orby.text_at(13, 43, 14), "      Menu bar");
    EXPECT_EQ(orby.attribute_at(13, 50), 112);
    orby.type("Up Up Right Right");  // black on light grey to green on magenta
    EXPECT_EQ(orby.attribute_at(13, 50), 0x52);
    orby.type("Enter");
    EXPECT_EQ(orby.attribute_at(1, 12), 0x52);   // sYstem in the bar
    EXPECT_EQ(orby.attribute_at(3, 12), 0x52);   // Colors in sYstem
    EXPECT_EQ(orby.attribute_at(11, 20), 0x52);  // Menu bar in Menu
    quit();
    EXPECT_NE(orby.read("ORBY.CFG").find("start_menu_colors(7,7,15,82)\n"), std::string::npos);
}

TEST_F(ColorsTest, MenuFrameRedrawsTheFramesOfTheBarAndTheOpenMenus) {
    orby.type("y c m f");
    EXPECT_EQ(orby.text_at(10, 49, 11), "Frame Color");
    orby.type("Left");
    EXPECT_EQ(orby.attribute_at(10, 40), 0x06);  // the box's own frame shows the colour tried
    EXPECT_EQ(orby.attribute_at(0, 0), 7);
    orby.type("Enter");
    for (auto [row, column] : {std::pair{0, 0}, {2, 10}, {4, 18}, {7, 18}, {12, 28}})
        EXPECT_EQ(orby.attribute_at(row, column), 0x06) << "row " << row << ", column " << column;
    EXPECT_EQ(orby.attribute_at(1, 8), 7);  // the text keeps its colour
    quit();
    EXPECT_NE(orby.read("ORBY.CFG").find("start_menu_colors(7,6,15,112)\n"), std::string::npos);
}

TEST_F(ColorsTest, EscGivesBackTheColourAndTheKeysGoBackToTheMenus) {
    orby.type("y c m s Down Down Right");
    EXPECT_EQ(orby.attribute_at(11, 41), 0x28);  // the box shows the text colour being tried
    orby.type("Esc");
    EXPECT_EQ(orby.attribute_at(1, 8), 7);   // the bar
    EXPECT_EQ(orby.attribute_at(9, 20), 7);  // Frame in the Menu drop-down
    orby.type("Esc");                        // the menus have the keys: Menu closes
    EXPECT_NE(orby.text_at(8, 19, 6), "Screen");
    quit();
    EXPECT_NE(orby.read("ORBY.CFG").find("start_menu_colors(7,7,15,112)\n"), std::string::npos);
}

TEST_F(ColorsTest, WindowScreenRecoloursTheBannerAtOnceAndWindowFrameOnlyNewWindows) {
    orby.type("y c w s");
    EXPECT_EQ(orby.text_at(13, 48, 12), "Screen color");
    orby.type("Down Enter");  // light grey on blue
    EXPECT_EQ(orby.attribute_at(20, 5), 0x17);   // the banner's text
    EXPECT_EQ(orby.attribute_at(24, 0), 0x17);   // its frame row, with the key help
    EXPECT_EQ(orby.attribute_at(1, 21), 15);     // the menus drawn again over it, unchanged
    EXPECT_EQ(orby.attribute_at(8, 19), 15);     // the F of Frame in Window

    orby.type("f");  // Window, Frame: chosen by its hot letter
    EXPECT_EQ(orby.text_at(10, 49, 11), "Frame Color");
    EXPECT_EQ(orby.text_at(13, 41, 25), "<cr>-accept ; <esc>-abort");
    orby.type("Left Enter");  // light grey to brown on black
    EXPECT_EQ(orby.attribute_at(24, 0), 0x17);  // the banner keeps its colours
    orby.type("Esc Esc Esc f c");               // File, Create: a window opened now
    EXPECT_EQ(orby.attribute_at(4, 0), 0x06);   // its frame in the new frame colour
    EXPECT_EQ(orby.attribute_at(5, 1), 0x17);   // its text in the new text colour
    orby.type("Esc");
    quit();
    EXPECT_NE(orby.read("ORBY.CFG").find("start_window_colors(23,6)\n"), std::string::npos);
}

TEST_F(ColorsTest, BlinkChosenIsKeptInTheFileAndAfterARestart) {
    orby.type("y c m h B");
    EXPECT_EQ(orby.attribute_at(13, 47), 15 + 128);
    orby.type("Enter");
    EXPECT_EQ(orby.attribute_at(1, 21), 15 + 128);
    quit();
    EXPECT_NE(orby.read("ORBY.CFG").find("start_menu_colors(7,7,143,112)\n"), std::string::npos);
    orby.start();
    EXPECT_EQ(orby.attribute_at(1, 21), 15 + 128);
}

TEST_F(ColorsTest, ColoursThatAreNoAttributesAreReadAsTheirDefaults) {
    struct Case {
        const char* file;
        StartWindowColors window;
        StartMenuColors menu;
    };
    const Case cases[] = {
        {"start_window_colors(-1,256)\nstart_menu_colors(30,\"yellow\",40,70000)\n", {7, 7}, {30, 7, 40, 112}},
        {"start_window_colors(23,\"\")\nstart_menu_colors(-32768,0,255,-5)\n", {23, 7}, {7, 0, 255, 112}},
        {"start_window_colors(23,9223372036854775807)\nstart_menu_state(\"Keyboard\",\"Sprint\")\n", {23, 7}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        orby.write("ORBY.CFG", c.file);
        orby.start();
        const auto window = orby.app().windows().get_window_colors("Window");
        const auto menu = orby.app().menus().get_menu_colors("Menu");
        ASSERT_TRUE(window && menu);
        EXPECT_EQ((StartWindowColors{window->text, window->frame}), c.window);
        EXPECT_EQ((StartMenuColors{menu->text, menu->frame, menu->hot_letter, menu->selection}), c.menu);
    }
    // The line after the bad colour is still read: Sprint is the layout in use.
    orby.type("y");
    EXPECT_EQ(orby.text_at(4, 11, 22), "Keyboard   : Sprint   ");
}

}  // namespace
}  // namespace orby::testing
