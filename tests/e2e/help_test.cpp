// Whole-program scenarios of help: F1 on the menus and in the editors, the pages of the help
// window, the index, and ORBY going on without help when its help file is missing or damaged.
#include "orby_harness.h"

#include "help/format/help_file.h"
#include "platform/storage/database.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace orby::testing {
namespace {

using Stack = std::vector<ObjectKind>;

// Builds a topic whose entry is inline text (help_str); every topic these tests write carries the
// same fixed "test" and 1 in its last two fields.
HelpTopic topic(std::string name, std::string text) {
    return HelpTopic{std::move(name), HelpEntry{HelpEntry::Kind::help_str, std::move(text)}, "test", 1};
}
// Like topic, but the entry names a text file that is read only when the topic is shown, so the
// file must be in the harness directory by then, and AMissingTextFileShowsItsErrorAndGoesBack
// relies on it being absent.
HelpTopic file_topic(std::string name, std::string file) {
    return HelpTopic{std::move(name), HelpEntry{HelpEntry::Kind::help_file, std::move(file)}, "test", 1};
}

// Each test gets a fresh harness whose directory already holds the shipped .HLP files; a test that
// wants its own topics calls install_help before orby.start so the program opens the replaced
// file.
class HelpTest : public ::testing::Test {
protected:
    OrbyHarness orby;

    // Replaces the shipped help file with one holding these topics.
    void install_help(const std::vector<HelpTopic>& topics) {
        // The shipped ORBY.HLP is deleted first, so the write starts with no file of that name in
        // the directory.
        std::filesystem::remove(orby.dir() / "ORBY.HLP");
        DatabaseService databases;
        write_help_file(databases, 1, (orby.dir() / "ORBY.HLP").string(), topics);
    }
    // The object stack with the front object first: Stack{s_help, s_pulldn} means the help window
    // is in front of the menus.
    const Stack& stack() { return orby.app().objects().entries(); }
    // The interior of the help window (rows 4 to 21), lines joined by line feeds.
    std::string help_shown() const {
        std::string shown;
        // Columns 1 to 78 of rows 4 to 21, eighteen rows; the line feeds keep a search from
        // matching text that runs across two rows.
        for (int r = 4; r <= 21; ++r) shown += orby.text_at(r, 1, 78) + "\n";
        return shown;
    }
    // The word "Help" in the title at row 3, columns 38 to 41, is what marks the help window as
    // open.
    bool help_window_open() { return orby.text_at(3, 38, 4) == "Help"; }
    // All 25 rows as text only; attributes are not compared, so this proves the characters came
    // back, not the colours.
    std::string screen() const {
        std::string all;
        for (int r = 0; r < 25; ++r) all += orby.row(r) + "\n";
        return all;
    }
    void create_catalog() {
        // Only the menus may be left on the stack after creating SHOP, so the next keys reach the
        // bar.
        orby.create_catalog("SHOP");
        ASSERT_EQ(stack(), Stack{ObjectKind::s_pulldn});
    }
};

// F1 with the cursor on the bar item File opens the File topic over the menus; Esc must then give
// back the same characters on every row and hide the cursor again, and F1 inside the open File
// menu shows the topic of the item under the cursor.
TEST_F(HelpTest, F1OnAMenuItemShowsItsTopicAndEscGoesBack) {
    install_help({topic("File", "Catalog files.\n"), topic("oPen", "Opens a catalog.\nSecond line.\n")});
    orby.start();
    const std::string before = screen();

    orby.type("F1");  // the bar item File, nothing open under it
    EXPECT_EQ(stack(), (Stack{ObjectKind::s_help, ObjectKind::s_pulldn}));
    EXPECT_TRUE(help_window_open());
    EXPECT_EQ(orby.text_at(4, 1, 14), "Catalog files.");
    EXPECT_TRUE(orby.app().screen().cursor_visible());
    orby.type("Esc");
    EXPECT_EQ(stack(), Stack{ObjectKind::s_pulldn});
    EXPECT_EQ(screen(), before);
    EXPECT_FALSE(orby.app().screen().cursor_visible()) << "over a menu no cursor shows";

    // "f" opens File on its first item Create, and Down moves to oPen, whose two-line topic then
    // shows on rows 4 and 5.
    orby.type("f Down F1");  // oPen in the open File menu
    EXPECT_EQ(orby.text_at(4, 1, 16), "Opens a catalog.");
    EXPECT_EQ(orby.text_at(5, 1, 12), "Second line.");
    orby.type("Esc");
    EXPECT_EQ(orby.app().menus().pulldown_cursor_item(), "oPen") << "the menu is where it was";
}

// Only "Title" exists, so F1 on File finds no topic: no help window opens and the menus stay alone
// on the stack.
TEST_F(HelpTest, F1WithoutATopicReachesTheMenus) {
    install_help({topic("Title", "Not on the bar.\n")});
    orby.start();
    orby.type("F1");
    EXPECT_EQ(stack(), Stack{ObjectKind::s_pulldn});
    EXPECT_FALSE(help_window_open());
}

TEST_F(HelpTest, AHelpFileEntryShowsTheWholeFile) {
    install_help({file_topic("File", "NEWS.TXT")});
    std::string news;
    for (int line = 1; line <= 60; ++line) news += "News line " + std::to_string(line) + "\n";
    orby.write("NEWS.TXT", news);
    orby.start();
    orby.type("F1");
    EXPECT_EQ(orby.text_at(4, 1, 11), "News line 1");
    orby.type("Ctrl-PgDn");
    EXPECT_NE(help_shown().find("News line 60"), std::string::npos) << help_shown();
}

// The help page is read only: letters, Enter, Backspace, Del and Ctrl-Y leave its text, the screen
// and the stack as they were.
TEST_F(HelpTest, LettersTypedInHelpChangeNothing) {
    install_help({topic("File", "Read only.\n")});
    orby.start();
    orby.type("F1");
    const std::string shown = screen();
    orby.type_text("xyz");
    orby.type("Enter Backspace Del Ctrl-Y");
    EXPECT_EQ(orby.app().editors().text(*orby.app().help().front_page()), "Read only.\n");
    EXPECT_EQ(screen(), shown);
    EXPECT_EQ(stack(), (Stack{ObjectKind::s_help, ObjectKind::s_pulldn}));
}

// With help in front, Shift-F1 is ignored: the index does not open over the help window.
TEST_F(HelpTest, ShiftF1InHelpDoesNotOpenTheIndex) {
    install_help({topic("File", "x\n")});
    orby.start();
    orby.type("F1 Shift-F1");
    EXPECT_EQ(stack(), (Stack{ObjectKind::s_help, ObjectKind::s_pulldn}));
}

TEST_F(HelpTest, TheIndexListsTopicsIgnoringCaseAndComesBackToTheSameTopic) {
    install_help({topic("news", "About news.\n"), topic("oPen", "About oPen.\n"), topic("Categories", "About categories.\n")});
    orby.start();
    orby.type("Shift-F1");
    EXPECT_EQ(stack(), (Stack{ObjectKind::s_index, ObjectKind::s_pulldn}));
    // The three topics come out ordered Categories, news, oPen on rows 4 to 6, whatever order
    // install_help was given.
    EXPECT_EQ(orby.text_at(4, 1, 10), "Categories");
    EXPECT_EQ(orby.text_at(5, 1, 4), "news");
    EXPECT_EQ(orby.text_at(6, 1, 4), "oPen");
    EXPECT_EQ(orby.text_at(12, 31, 25), "<cr> to view information.");

    // Down moves from Categories to news, and Enter opens its help over the index, three objects
    // deep.
    orby.type("Down Enter");
    EXPECT_EQ(stack(), (Stack{ObjectKind::s_help, ObjectKind::s_index, ObjectKind::s_pulldn}));
    EXPECT_EQ(orby.text_at(4, 1, 11), "About news.");
    orby.type("Esc");
    EXPECT_EQ(stack(), (Stack{ObjectKind::s_index, ObjectKind::s_pulldn}));
    // After leaving the help, the index still has news chosen, and reopening it later with
    // Shift-F1 keeps that choice.
    EXPECT_EQ(orby.app().menus().long_menu_choice("index"), "news");
    orby.type("Esc");
    EXPECT_EQ(stack(), Stack{ObjectKind::s_pulldn});
    EXPECT_FALSE(orby.app().screen().cursor_visible());
    orby.type("Shift-F1");
    EXPECT_EQ(orby.app().menus().long_menu_choice("index"), "news") << "the index opens where it was left";
}

// Uses the shipped help, so the expected section text is read from TITLE.HLP, copied into the
// harness directory; each further F1 moves on a page and each Esc walks back one page at a time
// until the editor is in front again.
TEST_F(HelpTest, F1InAnEditorShowsItsSectionHelpThenHowToUseHelpThenTheKeys) {
    orby.start();  // the shipped help
    create_catalog();
    orby.type("c t");  // Catalog, Title
    ASSERT_EQ(stack(), (Stack{ObjectKind::s_editor, ObjectKind::s_pulldn}));
    orby.type_text("My shop");
    const auto cursor = orby.app().screen().cursor_screen_position();

    orby.type("F1");
    EXPECT_EQ(stack(), (Stack{ObjectKind::s_help, ObjectKind::s_editor, ObjectKind::s_pulldn}));
    // Only the first 16 characters are compared, enough to tell the Title section from the other
    // help pages.
    EXPECT_EQ(help_shown().substr(0, 16), orby.read("TITLE.HLP").substr(0, 16));
    orby.type("F1");
    EXPECT_NE(help_shown().find("HOW TO USE HELP"), std::string::npos) << help_shown();
    orby.type("F1");
    EXPECT_NE(help_shown().find("THE EDITING KEYS"), std::string::npos) << help_shown();
    orby.type("Esc");
    EXPECT_NE(help_shown().find("HOW TO USE HELP"), std::string::npos);
    orby.type("Esc");
    EXPECT_EQ(help_shown().substr(0, 16), orby.read("TITLE.HLP").substr(0, 16));
    orby.type("Esc");
    EXPECT_EQ(stack(), (Stack{ObjectKind::s_editor, ObjectKind::s_pulldn}));
    EXPECT_TRUE(orby.app().screen().cursor_visible()) << "over an editor the cursor shows again";
    // The cursor returns to where the typing left it, so the next letter lands right after "My
    // shop".
    EXPECT_EQ(orby.app().screen().cursor_screen_position(), cursor);
    orby.type_text("!");
    EXPECT_EQ(orby.app().editors().text(*orby.app().editors().active()), "My shop!");
}

// After Multimate is chosen under sYstem, Keyboard, three F1s from the Title editor reach THE
// EDITING KEYS, whose key names come from that layout.
TEST_F(HelpTest, TheEditingKeysFollowTheLayoutInForce) {
    orby.start();
    create_catalog();
    orby.type("y k m");  // sYstem, Keyboard, Multimate
    orby.type("Esc Esc c t F1 F1 F1");
    EXPECT_NE(help_shown().find("THE EDITING KEYS"), std::string::npos) << help_shown();
    const std::string keys = *orby.app().editors().text(*orby.app().help().front_page());
    // MultiMate marks a block with F5, and moves up with the arrow alone.
    EXPECT_NE(keys.find("  Mark the beginning of a block" + std::string(9, ' ') + "F5\n"), std::string::npos) << keys;
    EXPECT_NE(keys.find("  Up one line" + std::string(27, ' ') + "Up\n"), std::string::npos) << keys;
}

// The index opened from an editor goes over it; Esc gives the editor back with its cursor showing.
TEST_F(HelpTest, ShiftF1InAnEditorOpensTheIndexAndEscKeepsTheCursor) {
    orby.start();
    create_catalog();
    orby.type("c t");
    orby.type("Shift-F1");
    EXPECT_EQ(stack(), (Stack{ObjectKind::s_index, ObjectKind::s_editor, ObjectKind::s_pulldn}));
    orby.type("Esc");
    EXPECT_EQ(stack(), (Stack{ObjectKind::s_editor, ObjectKind::s_pulldn}));
    EXPECT_TRUE(orby.app().screen().cursor_visible());
}

// Without ORBY.HLP, start-up puts an "Unable to open" error over the menus; after OK, F1 and
// Shift-F1 leave the screen unchanged, and the menus still answer keys.
TEST_F(HelpTest, AMissingHelpFileIsReportedAndOrbyGoesOnWithoutHelp) {
    std::filesystem::remove(orby.dir() / "ORBY.HLP");
    orby.start();
    EXPECT_EQ(stack(), (Stack{ObjectKind::s_error, ObjectKind::s_pulldn}));
    EXPECT_TRUE((screen().find("Unable to open") != std::string::npos)) << screen();
    orby.type("Enter");
    const std::string menus = screen();
    orby.type("F1");
    orby.type("Shift-F1");
    EXPECT_EQ(stack(), Stack{ObjectKind::s_pulldn});
    EXPECT_EQ(screen(), menus);
    orby.type("i");  // the menus still work
    // "i" opens Invoicing, whose first item is Letter Head.
    EXPECT_EQ(orby.app().menus().pulldown_cursor_item(), "Letter Head");
}

// Bytes that are not a database give "Invalid database." at start-up, and after OK F1 opens
// nothing.
TEST_F(HelpTest, ADamagedHelpFileIsReportedAndOrbyGoesOnWithoutHelp) {
    orby.write("ORBY.HLP", "not a database at all, just some bytes that fill a page or two");
    orby.start();
    EXPECT_EQ(stack(), (Stack{ObjectKind::s_error, ObjectKind::s_pulldn}));
    EXPECT_TRUE((screen().find("Invalid database.") != std::string::npos)) << screen();
    orby.type("Enter F1");
    EXPECT_EQ(stack(), Stack{ObjectKind::s_pulldn});
}

// The topic exists but its text file does not: only the error window goes over the menus, and
// after OK the screen is as before F1.
TEST_F(HelpTest, AMissingTextFileShowsItsErrorAndGoesBack) {
    install_help({file_topic("File", "GONE.TXT")});
    orby.start();
    const std::string menus = screen();
    orby.type("F1");
    EXPECT_EQ(stack(), (Stack{ObjectKind::s_error, ObjectKind::s_pulldn})) << "no help object is left behind";
    EXPECT_TRUE((screen().find("File not found.") != std::string::npos)) << screen();
    orby.type("Enter");
    EXPECT_EQ(stack(), Stack{ObjectKind::s_pulldn});
    EXPECT_EQ(screen(), menus);
}

// show_help returns false both ways: an unknown topic leaves the stack untouched, a missing text
// file leaves just the error window in front.
TEST_F(HelpTest, ShowHelpThatFailsLeavesTheObjectStackAsItWas) {
    install_help({topic("File", "x\n"), file_topic("Gone", "GONE.TXT")});
    orby.start();
    EXPECT_FALSE(orby.app().help().show_help("No such topic"));
    EXPECT_EQ(stack(), Stack{ObjectKind::s_pulldn});
    EXPECT_FALSE(orby.app().help().show_help("Gone"));
    EXPECT_EQ(stack(), (Stack{ObjectKind::s_error, ObjectKind::s_pulldn}));
    orby.type("Enter");
    orby.type("c");  // the keys still reach the menus
    // After OK, "c" opens Catalog on its first item Title.
    EXPECT_EQ(orby.app().menus().pulldown_cursor_item(), "Title");
}

// Lines are appended until the text reaches 1 << 20 = 1048576 bytes, then the marker; Ctrl-PgDn
// must reach it and Ctrl-PgUp return to the first line.
TEST_F(HelpTest, AMegabyteOfHelpOpensAndScrollsToItsEnd) {
    std::string big;
    while (big.size() < (1u << 20)) big += "A long line of help text that goes on and on, line " + std::to_string(big.size()) + "\n";
    big += "THE VERY END\n";
    install_help({topic("File", big)});
    orby.start();
    orby.type("F1");
    EXPECT_EQ(orby.text_at(4, 1, 10), "A long lin");
    orby.type("Ctrl-PgDn");
    EXPECT_NE(help_shown().find("THE VERY END"), std::string::npos);
    orby.type("Ctrl-PgUp");
    EXPECT_EQ(orby.text_at(4, 1, 10), "A long lin");
}

}  // namespace
}  // namespace orby::testing

namespace orby::testing {
namespace {

// In the Revise\Organize product list, F1 shows that topic's heading, Shift-F1 the index, and each
// Esc gives back the list with the same rows and its keys.
TEST(HelpInTheReviseList, F1ShowsItsTopicAndShiftF1TheIndexAndEscGivesTheListBack) {
    OrbyHarness orby;
    orby.start();
    orby.create_catalog_with_categories("SHOP", "Tools");
    orby.enter_products(">Hammer $12 Claw\n>Saw $8 Crosscut\n");
    orby.type("c r Enter");
    // A reference, so each front() check sees the stack as the keys just left it.
    const auto& stack = orby.app().objects().entries();
    ASSERT_EQ(stack.front(), ObjectKind::s_product);
    std::string list;
    for (int r = 0; r < 25; ++r) list += orby.row(r) + "\n";

    orby.type("F1");
    EXPECT_EQ(stack.front(), ObjectKind::s_help);
    EXPECT_EQ(orby.text_at(4, 1, 24), "CATALOG, REVISE\\ORGANIZE");
    orby.type("Esc");
    EXPECT_EQ(stack.front(), ObjectKind::s_product);
    orby.type("Shift-F1");
    EXPECT_EQ(stack.front(), ObjectKind::s_index);
    orby.type("Esc");
    EXPECT_EQ(stack.front(), ObjectKind::s_product);
    std::string after;
    for (int r = 0; r < 25; ++r) after += orby.row(r) + "\n";
    EXPECT_EQ(after, list);
    orby.type("Down");  // the list still has the keys
    // Down must still move in the list: the revised record of Tools is then 1.
    EXPECT_EQ(orby.app().revise_list().revised_record_number("Tools"), 1);
}

}  // namespace
}  // namespace orby::testing
