// ORBY in a real terminal: the built program started in tmux at 80 x 25, its screen read
// back, keys typed, and the terminal checked after every way out.
#include "support/temporary_folder.h"
#include "tmux_session.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <map>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace orby::testing {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

constexpr char top_left_corner = '\xDA';  // ┌ in code page 437

bool contains_in_order(const std::string& row, const std::vector<std::string>& words) {
    std::size_t at = 0;
    for (const auto& word : words) {
        at = row.find(word, at);
        if (at == std::string::npos) return false;
        at += word.size();
    }
    return true;
}

bool any_row_contains(const Lines& lines, const std::string& text) {
    for (const auto& line : lines) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

std::string read_file(const std::string& path) {
    std::ifstream in(path);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// ORBY started from a shell in tmux, with a program directory of its own.
class OrbyInTmux {
public:
    explicit OrbyInTmux(const std::string& term)
        : program_(folder_ / "program"),
          tmux_(term, 80, 25, {"ORBY_HOME=" + program_}) {
        const char* built = std::getenv("ORBY_PROGRAM_DIR");
        if (built == nullptr || !fs::exists(fs::path(built) / "orby")) {
            throw std::runtime_error("the orby program is not built (ORBY_PROGRAM_DIR=" +
                                     std::string(built ? built : "unset") + ")");
        }
        fs::copy(built, program_, fs::copy_options::recursive);
    }

    TmuxSession& tmux() { return tmux_; }
    const std::string& folder() const { return folder_.path(); }

    // Runs `program` (ORBY, or a script that starts it) from the shell, saving the tty modes
    // before and after and printing the exit status. The status is printed by a
    // non-interactive shell, because an interactive one abandons the rest of a command line
    // whose command died of SIGINT.
    void start(const std::string& program = "program/orby") {
        tmux_.type("cd " + folder() + "; stty -g >stty.before; sh -c '" + program +
                   "; echo ORBY-EXIT=$?; stty -g >stty.after'");
        tmux_.press({"Enter"});
    }

    // The menu bar and the banner are drawn, on the alternate screen.
    ::testing::AssertionResult shows_main_screen() {
        const bool drawn = tmux_.wait_until([this](const Lines& lines) {
            return lines.size() == 25 &&
                   contains_in_order(lines[1], {"File", "sYstem", "Catalog", "Invoicing", "Master", "Quit"}) &&
                   lines[24].find("F1:Help  Shift F1:Index") != std::string::npos &&
                   any_row_contains(lines, "Version 3.0") && any_row_contains(lines, "Active File :") &&
                   tmux_.alternate_screen();
        });
        if (drawn) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "ORBY's main screen did not appear:\n" << tmux_.dump();
    }

    ::testing::AssertionResult shows(const std::function<bool(const Lines&)>& holds, const std::string& what) {
        if (tmux_.wait_until(holds)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << what << " never showed:\n" << tmux_.dump();
    }

    // Q, then Enter, each given time alone, with every menu closed: ORBY ends with status 0
    // and the terminal is as it was.
    ::testing::AssertionResult quits_restoring_terminal() {
        tmux_.press({"Q"});
        tmux_.press({"Enter"});
        return left_terminal_restored(0);
    }

    // ORBY has ended with `status`, the shell prompt is back on the normal screen, and the
    // tty modes and the cursor are as they were before ORBY started.
    ::testing::AssertionResult left_terminal_restored(int status) {
        const std::string exit_line = "ORBY-EXIT=" + std::to_string(status);
        const bool back = tmux_.wait_until([&](const Lines& lines) {
            std::size_t exit_row = lines.size();
            std::size_t last_text = 0;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                // The typed command line holds "ORBY-EXIT=$?"; the printed status has no "$".
                if (lines[i].starts_with("ORBY-EXIT=") && lines[i].find('$') == std::string::npos) exit_row = i;
                if (lines[i].find_first_not_of(' ') != std::string::npos) last_text = i;
            }
            return exit_row < last_text && lines[last_text].starts_with("READY$") &&
                   fs::exists(folder() + "/stty.after");
        });
        if (!back) return ::testing::AssertionFailure() << "the shell prompt did not come back:\n" << tmux_.dump();
        const auto lines = tmux_.screen();
        if (!any_row_contains(lines, exit_line)) {
            return ::testing::AssertionFailure() << "expected " << exit_line << ":\n" << tmux_.dump();
        }
        if (tmux_.alternate_screen()) return ::testing::AssertionFailure() << "still on the alternate screen";
        if (tmux_.pane_format("#{cursor_flag}") != "1") return ::testing::AssertionFailure() << "the cursor is hidden";
        const auto before = read_file(folder() + "/stty.before");
        const auto after = read_file(folder() + "/stty.after");
        if (before.empty() || before != after) {
            return ::testing::AssertionFailure() << "tty modes changed: before " << before << " after " << after;
        }
        return ::testing::AssertionSuccess();
    }

private:
    TemporaryFolder folder_;
    std::string program_;
    TmuxSession tmux_;
};

// The screen's words separated by single blanks, however the lines wrap.
std::string words_of(const Lines& lines) {
    std::string all;
    std::string word;
    for (const auto& line : lines) {
        std::istringstream words(line);
        while (words >> word) all += (all.empty() ? "" : " ") + word;
    }
    return all;
}

char cell(const Lines& lines, int row, int column) {
    return lines.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column));
}

bool row_has(const Lines& lines, int row, const std::string& text) {
    return lines.size() > static_cast<std::size_t>(row) && lines[static_cast<std::size_t>(row)].find(text) != std::string::npos;
}

class TerminalScenario : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed (scripts/setup.sh installs it)";
    }
};

// The drop-downs open where they belong and follow the arrows, Enter and a lone Esc; Quit
// hands back the terminal as it was.
TEST_P(TerminalScenario, MenusFollowKeysAndQuitRestoresTheTerminal) {
    OrbyInTmux orby(GetParam());
    orby.start();
    ASSERT_TRUE(orby.shows_main_screen());

    orby.tmux().press({"Y"});
    ASSERT_TRUE(orby.shows(
        [](const Lines& l) { return cell(l, 2, 10) == top_left_corner && row_has(l, 3, "Colors") && row_has(l, 4, "Keyboard"); },
        "the sYstem drop-down at column 10, row 2"));

    // Right leaves sYstem for Catalog, whose chain is empty; Left brings the drop-down back.
    orby.tmux().press({"Right"});
    ASSERT_TRUE(orby.shows([](const Lines& l) { return !row_has(l, 3, "Colors"); }, "the drop-down closed by Right"));
    orby.tmux().press({"Left"});
    ASSERT_TRUE(orby.shows([](const Lines& l) { return row_has(l, 3, "Colors"); }, "the drop-down reopened by Left"));

    orby.tmux().press({"Down", "Enter"});
    ASSERT_TRUE(orby.shows([](const Lines& l) { return row_has(l, 6, "WordStar"); }, "the Keyboard menu"));

    // Esc alone, with no key after it, closes exactly one menu.
    orby.tmux().press({"Escape"});
    ASSERT_TRUE(orby.shows([](const Lines& l) { return !any_row_contains(l, "WordStar") && row_has(l, 3, "Colors"); },
                           "the Keyboard menu closed by Esc"));
    orby.tmux().press({"Escape"});
    ASSERT_TRUE(orby.shows([](const Lines& l) { return !any_row_contains(l, "Colors"); }, "the sYstem menu closed by Esc"));

    orby.tmux().press({"Q", "Enter"});
    EXPECT_TRUE(orby.left_terminal_restored(0));
}

INSTANTIATE_TEST_SUITE_P(Terms, TerminalScenario, ::testing::Values("tmux-256color", "screen-256color"),
                         [](const auto& case_info) { return case_info.param == "tmux-256color" ? "tmux" : "screen"; });

// File, Create SHOP, then Catalog, Categories written with the given lines and stored with Esc;
// the Catalog drop-down is left open.
void create_shop_with_categories(OrbyInTmux& orby, const std::vector<std::string>& categories) {
    ASSERT_TRUE(orby.shows_main_screen());
    orby.tmux().press({"F"});
    orby.tmux().press({"C"});
    ASSERT_TRUE(orby.shows([](const Lines& l) { return row_has(l, 4, "File Name"); }, "the File Name field"));
    orby.tmux().type("SHOP");
    orby.tmux().press({"Enter"});
    ASSERT_TRUE(orby.shows([](const Lines& l) { return row_has(l, 23, "Active File : SHOP"); }, "SHOP as the active file"));
    orby.tmux().press({"Escape"});
    ASSERT_TRUE(orby.shows([](const Lines& l) { return !row_has(l, 3, "Create"); }, "the File menu closed"));
    orby.tmux().press({"C"});
    orby.tmux().press({"C"});
    ASSERT_TRUE(orby.shows([](const Lines& l) { return cell(l, 5, 20) == top_left_corner; }, "the Categories editor"));
    for (std::size_t i = 0; i < categories.size(); ++i) {
        if (i > 0) orby.tmux().press({"Enter"});
        orby.tmux().type(categories[i]);
    }
    const int last_row = 6 + static_cast<int>(categories.size());
    const std::string last = categories.back();
    ASSERT_TRUE(orby.shows([&](const Lines& l) { return row_has(l, last_row, last); }, "the typed categories"));
    orby.tmux().press({"Escape"});
    ASSERT_TRUE(orby.shows([](const Lines& l) { return cell(l, 5, 20) != top_left_corner; }, "the Categories editor closed"));
}

// From the Catalog drop-down, Product Entry: the list shows the categories from row 7 on, and
// Enter on the first opens its editor.
void open_product_entry(OrbyInTmux& orby, const std::vector<std::string>& categories) {
    orby.tmux().press({"P"});
    ASSERT_TRUE(orby.shows(
        [&](const Lines& l) {
            for (std::size_t i = 0; i < categories.size(); ++i)
                if (!row_has(l, 7 + static_cast<int>(i), categories[i])) return false;
            return true;
        },
        "the Product Entry list"));
    orby.tmux().press({"Enter"});
    ASSERT_TRUE(orby.shows([](const Lines& l) { return row_has(l, 24, "F10:Accept"); }, "the Product Entry editor"));
}

// Esc on the Product Entry editor, its list of categories and the Catalog drop-down, each given
// time alone.
void leave_editor_and_menus(OrbyInTmux& orby) {
    for (int menus = 0; menus < 3; ++menus) {
        orby.tmux().press({"Escape"});
        ASSERT_TRUE(orby.shows([](const Lines& l) { return !row_has(l, 24, "F10:Accept"); }, "the editor closed"));
    }
    ASSERT_TRUE(orby.shows([](const Lines& l) { return !row_has(l, 3, "Title"); }, "every menu closed"));
}

// orbytool's JSON dump of the catalog SHOP that the test's ORBY wrote.
void dump_shop(const OrbyInTmux& orby, nlohmann::json& dump) {
    const std::string dump_file = orby.folder() + "/dump.json";
    const std::string command = std::string(std::getenv("ORBY_PROGRAM_DIR")) + "/orbytool dump " + orby.folder() +
                                "/program/SHOP.DBA --json > " + dump_file;
    ASSERT_EQ(std::system(command.c_str()), 0);
    dump = nlohmann::json::parse(read_file(dump_file));
}

// The merchant's first session: a catalog created, its categories written, two products
// entered; orbytool then finds them in the catalog file.
TEST(CatalogInATerminal, CreateCategoriesAndProductsReachTheFile) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed (scripts/setup.sh installs it)";
    OrbyInTmux orby("tmux-256color");
    orby.start();
    ASSERT_NO_FATAL_FAILURE(create_shop_with_categories(orby, {"Tools", "Paint"}));

    ASSERT_NO_FATAL_FAILURE(open_product_entry(orby, {"Tools", "Paint"}));
    orby.tmux().type(">Hammer $12.50 Claw hammer");
    orby.tmux().press({"Enter"});
    orby.tmux().type(">Saw $8 Crosscut saw");
    ASSERT_TRUE(orby.shows([](const Lines& l) { return any_row_contains(l, ">Saw $8 Crosscut saw"); }, "the typed products"));
    orby.tmux().press({"F10"});
    ASSERT_TRUE(orby.shows([](const Lines& l) { return !any_row_contains(l, "Hammer") && row_has(l, 7, "Tools"); },
                           "an empty editor headed Tools"));

    ASSERT_NO_FATAL_FAILURE(leave_editor_and_menus(orby));
    ASSERT_TRUE(orby.quits_restoring_terminal());

    nlohmann::json dump;
    ASSERT_NO_FATAL_FAILURE(dump_shop(orby, dump));
    std::vector<std::string> lines;
    for (const auto& chain : dump["chains"]) {
        if (chain["name"] != "Tools") continue;
        for (const auto& record : chain["records"]) lines.push_back(record["value"]["args"][0][0]["args"][1]);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"Hammer", "Saw"})) << dump.dump(1);
    std::vector<std::string> keys;
    for (const auto& tree : dump["trees"])
        for (const auto& entry : tree["entries"]) keys.push_back(entry["key"]);
    for (const char* key : {"0", "1", "HAMMER", "SAW"})
        EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key << " in " << dump.dump(1);
}

// A product text with a fault: the message shows in the editor, nothing is stored, and the
// editor stays open until the text is put right.
TEST(CatalogInATerminal, AFaultyProductTextIsShownNotStored) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed (scripts/setup.sh installs it)";
    OrbyInTmux orby("screen-256color");
    orby.start();
    ASSERT_NO_FATAL_FAILURE(create_shop_with_categories(orby, {"Tools"}));
    ASSERT_NO_FATAL_FAILURE(open_product_entry(orby, {"Tools"}));
    orby.tmux().type("Hammer $12");
    orby.tmux().press({"F10"});
    ASSERT_TRUE(orby.shows([](const Lines& l) { return any_row_contains(l, "'>' must be at the beginning of each line"); },
                           "the product line message"));
    orby.tmux().press({"C-y"});  // delete the line, with the built-in keys
    ASSERT_TRUE(orby.shows([](const Lines& l) { return !any_row_contains(l, "Hammer $12"); }, "the line deleted"));
    ASSERT_NO_FATAL_FAILURE(leave_editor_and_menus(orby));
    ASSERT_TRUE(orby.quits_restoring_terminal());
}

// Esc on the list, then on the Revise\Organize list of categories and on the Catalog menu,
// each given time alone (an Esc followed at once by another key is read as Alt with it).
void leave_list_and_menus(OrbyInTmux& orby) {
    orby.tmux().press({"Escape"});
    ASSERT_TRUE(orby.shows([](const Lines& l) { return !row_has(l, 24, "F2:Sort"); }, "the list closed"));
    orby.tmux().press({"Escape"});
    ASSERT_TRUE(orby.shows([](const Lines& l) { return !row_has(l, 8, "Tools"); }, "the categories closed"));
    orby.tmux().press({"Escape"});
    ASSERT_TRUE(orby.shows([](const Lines& l) { return !row_has(l, 3, "Title"); }, "every menu closed"));
}

// The product name of entry i: entered from "Item 24" down to "Item 00", so that sorting by
// short description turns the order round.
std::string revise_item(int i) { return "Item " + std::string(24 - i < 10 ? "0" : "") + std::to_string(24 - i); }

// Revising a category: 25 products entered, one revised, two marked, the category sorted and the
// list left; orbytool then finds the right products numbered 0 to n - 1 with no gap, and both
// trees in step with the chain.
TEST(CatalogInATerminal, ReviseMarkSortAndLeaveTheList) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed (scripts/setup.sh installs it)";
    OrbyInTmux orby("tmux-256color");
    orby.start();
    ASSERT_NO_FATAL_FAILURE(create_shop_with_categories(orby, {"Tools"}));
    ASSERT_NO_FATAL_FAILURE(open_product_entry(orby, {"Tools"}));
    for (int i = 0; i < 25; ++i) {
        if (i > 0) orby.tmux().press({"Enter"});
        orby.tmux().type(">" + revise_item(i) + " $" + std::to_string((24 - i) * 100) + ".5 Item number " +
                         std::to_string(i));
    }
    ASSERT_TRUE(orby.shows([](const Lines& l) { return any_row_contains(l, "Item number 24"); }, "the typed products"));
    orby.tmux().press({"F10"});
    ASSERT_TRUE(orby.shows([](const Lines& l) { return !any_row_contains(l, "Item number"); }, "the products accepted"));
    orby.tmux().press({"Escape"});
    ASSERT_TRUE(orby.shows([](const Lines& l) { return !row_has(l, 24, "F10:Accept"); }, "the editor closed"));
    orby.tmux().press({"Escape"});
    ASSERT_TRUE(orby.shows([](const Lines& l) { return !row_has(l, 7, "Tools"); }, "the Product Entry list closed"));

    orby.tmux().press({"R"});
    ASSERT_TRUE(orby.shows([](const Lines& l) { return row_has(l, 8, "Tools"); }, "the Revise\\Organize list of categories"));
    orby.tmux().press({"Enter"});
    ASSERT_TRUE(orby.shows(
        [](const Lines& l) {
            return row_has(l, 3, "Item 24") && row_has(l, 3, "$2,400.50") && row_has(l, 22, "Item 05") &&
                   row_has(l, 24, "F2:Sort  F3:Unsort  <cr>:Edit  Esc:Exit");
        },
        "the list of Tools with its key help"));

    // Revise the second product: its short description gets "New " in front.
    orby.tmux().press({"Down", "Enter"});
    ASSERT_TRUE(orby.shows([](const Lines& l) { return any_row_contains(l, ">Item 23"); }, "the Revise editor"));
    orby.tmux().press({"Right"});
    orby.tmux().type("New ");
    ASSERT_TRUE(orby.shows([](const Lines& l) { return any_row_contains(l, ">New Item 23"); }, "the revised text"));
    orby.tmux().press({"Escape"});
    ASSERT_TRUE(orby.shows(
        [](const Lines& l) { return row_has(l, 4, "New Item 23") && row_has(l, 24, "F2:Sort  F3:Unsort"); },
        "the list with the revised row"));

    // Mark numbers 2 and 3, then sort: the marks stay on the numbers, now Item 02 and Item 03.
    orby.tmux().press({"Down", "DC", "Down", "DC"});
    ASSERT_TRUE(orby.shows([](const Lines& l) { return row_has(l, 5, "del") && row_has(l, 6, "del"); }, "two marks"));
    orby.tmux().press({"F2"});
    ASSERT_TRUE(orby.shows(
        [](const Lines& l) {
            return row_has(l, 3, "Item 00") && row_has(l, 5, "Item 02") && row_has(l, 5, "del") &&
                   row_has(l, 6, "Item 03") && row_has(l, 6, "del") && !row_has(l, 4, "del");
        },
        "the sorted list with the marks on their numbers"));
    ASSERT_NO_FATAL_FAILURE(leave_list_and_menus(orby));
    ASSERT_TRUE(orby.quits_restoring_terminal());

    nlohmann::json dump;
    ASSERT_NO_FATAL_FAILURE(dump_shop(orby, dump));
    // The chain in the order entered, without the two deleted products.
    std::vector<std::string> expected;
    for (int i = 0; i < 25; ++i) {
        const std::string line = revise_item(i);
        if (line == "Item 02" || line == "Item 03") continue;
        expected.push_back(line == "Item 23" ? "New Item 23" : line);
    }
    std::vector<std::string> lines;
    std::vector<std::int64_t> refs;
    for (const auto& chain : dump["chains"]) {
        if (chain["name"] != "Tools") continue;
        for (const auto& record : chain["records"]) {
            lines.push_back(record["value"]["args"][0][0]["args"][1]);
            refs.push_back(record["ref"]);
        }
    }
    ASSERT_EQ(lines, expected) << dump.dump(1);
    std::map<std::string, std::vector<std::int64_t>> numbers;
    std::map<std::string, std::vector<std::int64_t>> index;
    for (const auto& tree : dump["trees"]) {
        auto& keys = tree["name"] == "Tools-cnt" ? numbers : index;
        if (tree["name"] != "Tools-cnt" && tree["name"] != "Tools-idx") continue;
        for (const auto& entry : tree["entries"]) keys[entry["key"]].push_back(entry["ref"]);
    }
    // Numbered 0 to n - 1 in chain order, one key each; one index key per record, its line in
    // capitals.
    ASSERT_EQ(numbers.size(), expected.size());
    for (std::size_t n = 0; n < expected.size(); ++n)
        EXPECT_EQ(numbers[std::to_string(n)], std::vector<std::int64_t>{refs[n]}) << "number " << n;
    std::size_t index_entries = 0;
    for (const auto& [key, entries] : index) index_entries += entries.size();
    EXPECT_EQ(index_entries, expected.size());
    for (std::size_t n = 0; n < expected.size(); ++n) {
        std::string key = expected[n];
        std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        EXPECT_EQ(index[key], std::vector<std::int64_t>{refs[n]}) << key;
    }
}

// A short description holding a tab, escape and other control characters (imported from
// elsewhere) shows as one glyph per character: the price, the frame and the next row stay put.
TEST(CatalogInATerminal, ControlCharactersNeverMoveTheListsColumns) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed (scripts/setup.sh installs it)";
    OrbyInTmux orby("screen-256color");
    orby.start();
    ASSERT_NO_FATAL_FAILURE(create_shop_with_categories(orby, {"Tools"}));
    orby.tmux().press({"Escape"});
    ASSERT_TRUE(orby.shows([](const Lines& l) { return !row_has(l, 3, "Title"); }, "the Catalog menu closed"));
    ASSERT_TRUE(orby.quits_restoring_terminal());

    const std::string awkward = "Tab\there\x01\x1b[31mRed\x07";
    std::ofstream(orby.folder() + "/products.txt", std::ios::binary) << ">" << awkward << " $3 one\n>Next $4 two\n";
    const std::string command = std::string(std::getenv("ORBY_PROGRAM_DIR")) + "/orbytool import " + orby.folder() +
                                "/program/SHOP Tools " + orby.folder() + "/products.txt";
    ASSERT_EQ(std::system(command.c_str()), 0);

    orby.start();
    ASSERT_TRUE(orby.shows_main_screen());
    orby.tmux().press({"F"});
    orby.tmux().press({"P"});
    ASSERT_TRUE(orby.shows([](const Lines& l) { return row_has(l, 6, "SHOP"); }, "the oPen list"));
    orby.tmux().press({"Enter"});
    ASSERT_TRUE(orby.shows([](const Lines& l) { return row_has(l, 23, "Active File : SHOP"); }, "SHOP opened"));
    orby.tmux().press({"Escape"});  // the oPen list closed itself
    ASSERT_TRUE(orby.shows([](const Lines& l) { return !row_has(l, 3, "Create"); }, "the File menu closed"));
    orby.tmux().press({"C"});
    orby.tmux().press({"R"});
    ASSERT_TRUE(orby.shows([](const Lines& l) { return row_has(l, 8, "Tools"); }, "the categories to revise"));
    orby.tmux().press({"Enter", "DC"});
    ASSERT_TRUE(orby.shows(
        [&](const Lines& l) {
            return l.size() == 25 && l[3].substr(11, awkward.size()) == awkward && l[3].substr(53, 10) == "     $3.00" &&
                   l[3].substr(64, 3) == "del" && cell(l, 3, 67) == '\xB3' && l[4].substr(11, 5) == "Next " &&
                   l[4].substr(53, 10) == "     $4.00" && cell(l, 4, 67) == '\xB3';
        },
        "the rows with their columns in place"));
    ASSERT_NO_FATAL_FAILURE(leave_list_and_menus(orby));
    ASSERT_TRUE(orby.quits_restoring_terminal());
}

// Opening a catalog from File, oPen leaves the banner whole: once the File drop-down is closed,
// rows 3 to 24 are as at start-up but for the catalog's name, for a catalog of 300 categories
// and after the terminal was resized while the oPen list was open.
TEST(CatalogInATerminal, OpeningACatalogLeavesTheBannerWhole) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed (scripts/setup.sh installs it)";
    OrbyInTmux orby("tmux-256color");
    const std::string tool = std::string(std::getenv("ORBY_PROGRAM_DIR")) + "/orbytool";
    std::ofstream(orby.folder() + "/many.txt") << [] {
        std::string categories;
        for (int i = 1; i <= 300; ++i) categories += "Category number " + std::to_string(i) + "\n";
        return categories;
    }();
    std::ofstream(orby.folder() + "/two.txt") << "Tools\nPaint\n";
    for (const auto& [catalog, categories] : {std::pair{"BIG", "many.txt"}, std::pair{"SHOP", "two.txt"}}) {
        const std::string command = tool + " section " + orby.folder() + "/program/" + catalog + " Categories " +
                                    orby.folder() + "/" + categories + " > /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    orby.start();
    ASSERT_TRUE(orby.shows_main_screen());
    const Lines at_start = orby.tmux().screen();
    auto banner_with = [&](const std::string& name) {
        return [&at_start, name](const Lines& l) {
            if (l.size() != at_start.size()) return false;
            for (std::size_t row = 3; row < l.size(); ++row) {
                std::string expected = at_start[row];
                if (row == 23) expected.replace(54, 8, (name + "        ").substr(0, 8));
                if (l[row] != expected) return false;
            }
            return true;
        };
    };

    orby.tmux().press({"F"});
    orby.tmux().press({"P"});
    ASSERT_TRUE(orby.shows([](const Lines& l) { return row_has(l, 6, "BIG") && row_has(l, 7, "SHOP"); }, "the oPen list"));
    orby.tmux().press({"Enter"});
    ASSERT_TRUE(orby.shows([](const Lines& l) { return row_has(l, 23, "Active File : BIG"); }, "BIG opened"));
    orby.tmux().press({"Escape"});
    ASSERT_TRUE(orby.shows(banner_with("BIG"), "the whole banner after opening BIG"));

    orby.tmux().press({"F"});
    orby.tmux().press({"P"});
    ASSERT_TRUE(orby.shows([](const Lines& l) { return row_has(l, 7, "SHOP"); }, "the oPen list again"));
    orby.tmux().resize(100, 30);
    ASSERT_TRUE(orby.shows([](const Lines& l) { return l.size() == 30 && row_has(l, 7, "SHOP"); }, "the larger terminal"));
    orby.tmux().resize(80, 25);
    ASSERT_TRUE(orby.shows([](const Lines& l) { return l.size() == 25 && row_has(l, 7, "SHOP"); }, "the terminal as before"));
    orby.tmux().press({"Down"});
    orby.tmux().press({"Enter"});
    ASSERT_TRUE(orby.shows([](const Lines& l) { return row_has(l, 23, "Active File : SHOP"); }, "SHOP opened"));
    orby.tmux().press({"Escape"});
    ASSERT_TRUE(orby.shows(banner_with("SHOP"), "the whole banner after a resize and opening SHOP"));

    ASSERT_TRUE(orby.quits_restoring_terminal());
}

class SmallTerminal : public TerminalScenario {};

// Too small a terminal gets a notice instead of a garbled screen; the screen comes back whole
// when the terminal grows again.
TEST_F(SmallTerminal, ShowsANoticeUntilTheTerminalGrows) {
    OrbyInTmux orby("tmux-256color");
    orby.start();
    ASSERT_TRUE(orby.shows_main_screen());

    orby.tmux().resize(60, 20);
    ASSERT_TRUE(orby.shows(
        [](const Lines& l) {
            const auto words = words_of(l);
            return words.find("ORBY needs a terminal of at least 80 x 25; this one is 60 x 20.") != std::string::npos &&
                   !any_row_contains(l, "sYstem");
        },
        "the notice for a 60 x 20 terminal"));

    orby.tmux().resize(80, 25);
    ASSERT_TRUE(orby.shows_main_screen());
    orby.tmux().press({"Y"});
    ASSERT_TRUE(orby.shows([](const Lines& l) { return cell(l, 2, 10) == top_left_corner; }, "the sYstem drop-down"));

    // Esc and a letter sent together are Alt with the letter, so the Esc is given time alone.
    orby.tmux().press({"Escape"});
    ASSERT_TRUE(orby.shows([](const Lines& l) { return !any_row_contains(l, "Colors"); }, "the drop-down closed"));
    orby.tmux().press({"Q", "Enter"});
    EXPECT_TRUE(orby.left_terminal_restored(0));
}

// Polls the pane until the cell at (row, column) is drawn in `expected`.
::testing::AssertionResult drawn_in(const TmuxSession& tmux, int row, int column, const PaneStyle& expected,
                                    const std::string& what) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    PaneStyle seen;
    for (;;) {
        const auto styles = tmux.styles();
        if (styles.size() > static_cast<std::size_t>(row)) {
            seen = styles[static_cast<std::size_t>(row)].at(static_cast<std::size_t>(column));
            if (seen == expected) return ::testing::AssertionSuccess();
        }
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return ::testing::AssertionFailure() << what << ": drawn in colour " << seen.foreground << " on "
                                         << seen.background << (seen.bold ? ", bold" : "") << "\n"
                                         << tmux.dump();
}

// ANSI colours: the PC's yellow (14) is bright yellow, 11; its blue (1) is 4, magenta (5) is 5.
constexpr PaneStyle yellow_on_blue{11, 4, false, false, false};
constexpr PaneStyle green_on_magenta{2, 5, false, false, false};

// sYstem, Colors, Menu: the hot letters in yellow on blue, the selection bar in green on
// magenta, both drawn so by the real terminal at once, written to ORBY.CFG at Quit and drawn
// so again at the next start.
TEST(ColorsInATerminal, ChosenMenuColoursReachTheTerminalAndTheNextStart) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed (scripts/setup.sh installs it)";
    OrbyInTmux orby("tmux-256color");
    orby.start();
    ASSERT_TRUE(orby.shows_main_screen());
    auto& tmux = orby.tmux();
    tmux.press({"Y"});
    ASSERT_TRUE(orby.shows([](const Lines& l) { return row_has(l, 3, "Colors"); }, "the sYstem drop-down"));
    tmux.press({"C"});
    ASSERT_TRUE(orby.shows([](const Lines& l) { return row_has(l, 5, "Window"); }, "the Colors drop-down"));
    tmux.press({"M"});
    ASSERT_TRUE(orby.shows([](const Lines& l) { return row_has(l, 11, "Menu bar"); }, "the Menu drop-down"));

    tmux.press({"H"});
    ASSERT_TRUE(orby.shows([](const Lines& l) { return row_has(l, 13, "H\xB3ighlight color"); }, "the Highlight sample"));
    tmux.press({"Left"});
    tmux.press({"Down"});
    ASSERT_TRUE(drawn_in(tmux, 13, 47, yellow_on_blue, "the sample H"));
    tmux.press({"Enter"});
    ASSERT_TRUE(orby.shows([](const Lines& l) { return !row_has(l, 13, "ighlight color"); }, "the box closed"));
    EXPECT_TRUE(drawn_in(tmux, 1, 21, yellow_on_blue, "the C of Catalog in the bar"));
    EXPECT_TRUE(drawn_in(tmux, 8, 19, yellow_on_blue, "the S of Screen in the Menu drop-down"));

    tmux.press({"M"});
    ASSERT_TRUE(orby.shows([](const Lines& l) { return row_has(l, 13, "      Menu bar"); }, "the Menu bar sample"));
    for (const char* key : {"Up", "Up", "Right", "Right"}) tmux.press({key});
    ASSERT_TRUE(drawn_in(tmux, 13, 50, green_on_magenta, "the menu bar sample"));
    tmux.press({"Enter"});
    ASSERT_TRUE(orby.shows([](const Lines& l) { return !row_has(l, 13, "Menu bar"); }, "the box closed"));
    EXPECT_TRUE(drawn_in(tmux, 1, 12, green_on_magenta, "sYstem under the selection bar"));
    EXPECT_TRUE(drawn_in(tmux, 11, 20, green_on_magenta, "Menu bar under the selection bar"));

    // One Esc at a time: Esc and a key at once would be Alt and that key.
    tmux.press({"Escape"});
    ASSERT_TRUE(orby.shows([](const Lines& l) { return !row_has(l, 11, "Menu bar"); }, "the Menu drop-down closed"));
    tmux.press({"Escape"});
    ASSERT_TRUE(orby.shows([](const Lines& l) { return !row_has(l, 5, "Window"); }, "the Colors drop-down closed"));
    tmux.press({"Escape"});
    ASSERT_TRUE(orby.shows([](const Lines& l) { return !row_has(l, 3, "Colors"); }, "the sYstem drop-down closed"));
    ASSERT_TRUE(orby.quits_restoring_terminal());
    EXPECT_NE(read_file(orby.folder() + "/program/ORBY.CFG").find("start_menu_colors(7,7,30,82)\n"),
              std::string::npos);

    orby.start();
    ASSERT_TRUE(orby.shows_main_screen());
    EXPECT_TRUE(drawn_in(tmux, 1, 21, yellow_on_blue, "the C of Catalog after a restart"));
    EXPECT_TRUE(drawn_in(tmux, 1, 3, green_on_magenta, "File under the selection bar after a restart"));
}

// A terminal of eight colours draws light blue hot letters on a blue bar as light grey, bold:
// never blue on blue.
TEST(ColorsInATerminal, EightColoursKeepTextOffItsOwnBackground) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed (scripts/setup.sh installs it)";
    OrbyInTmux orby("xterm");
    std::ofstream(orby.folder() + "/program/ORBY.CFG") << "start_menu_colors(23,23,25,112)\n";
    orby.start();
    ASSERT_TRUE(orby.shows_main_screen());
    EXPECT_TRUE(drawn_in(orby.tmux(), 1, 21, PaneStyle{7, 4, true, false, false}, "the C of Catalog"));
    EXPECT_TRUE(drawn_in(orby.tmux(), 1, 20, PaneStyle{7, 4, false, false, false}, "the blank before Catalog"));
}

class EndedBySignal : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed (scripts/setup.sh installs it)";
    }
};

// Killed from outside or crashing, ORBY still leaves a usable terminal, and the signal takes
// its usual course (the shell sees 128 + its number).
TEST_P(EndedBySignal, LeavesTheTerminalRestored) {
    const int signal_number = GetParam();
    OrbyInTmux orby("tmux-256color");
    std::ofstream(orby.folder() + "/launch.sh") << "ulimit -c 0\necho $$ >orby.pid\nexec program/orby\n";
    orby.start("sh launch.sh");
    ASSERT_TRUE(orby.shows_main_screen());
    const auto pid = std::stoi(read_file(orby.folder() + "/orby.pid"));
    ASSERT_EQ(::kill(pid, signal_number), 0);
    EXPECT_TRUE(orby.left_terminal_restored(128 + signal_number));
}

INSTANTIATE_TEST_SUITE_P(Signals, EndedBySignal, ::testing::Values(SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV),
                         [](const auto& case_info) { return std::string(sigabbrev_np(case_info.param)); });

}  // namespace
}  // namespace orby::testing

namespace orby::testing {
namespace {

// F1 on File, Create shows its help and Esc goes back to the menu; Shift-F1 opens the index, a
// topic chosen by its first letter opens with Enter, Esc comes back to the index, Esc leaves it.
TEST(HelpInTmux, F1OnAMenuItemAndTheIndex) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed (scripts/setup.sh installs it)";
    OrbyInTmux orby("tmux-256color");
    orby.start();
    ASSERT_TRUE(orby.shows_main_screen());

    orby.tmux().press({"F"});
    ASSERT_TRUE(orby.shows([](const Lines& l) { return row_has(l, 3, "Create"); }, "the File drop-down"));
    orby.tmux().press({"F1"});
    ASSERT_TRUE(orby.shows([](const Lines& l) { return row_has(l, 3, "Help") && row_has(l, 4, "FILE, CREATE"); },
                           "the help of File, Create"));
    orby.tmux().press({"Escape"});
    ASSERT_TRUE(orby.shows([](const Lines& l) { return !any_row_contains(l, "FILE, CREATE") && row_has(l, 3, "Create"); },
                           "the File drop-down again"));
    orby.tmux().press({"Escape"});
    ASSERT_TRUE(orby.shows([](const Lines& l) { return !row_has(l, 3, "Create"); }, "the drop-down closed"));

    orby.tmux().press({"S-F1"});
    ASSERT_TRUE(orby.shows(
        [](const Lines& l) { return any_row_contains(l, "<cr> to view information.") && row_has(l, 4, "Catalog"); },
        "the index"));
    orby.tmux().press({"P", "Enter"});
    ASSERT_TRUE(orby.shows([](const Lines& l) { return row_has(l, 4, "PAYMENT"); }, "the help of Payment"));
    orby.tmux().press({"Escape"});
    ASSERT_TRUE(orby.shows(
        [](const Lines& l) { return !row_has(l, 4, "PAYMENT") && any_row_contains(l, "<cr> to view information."); },
        "the index again"));
    orby.tmux().press({"Escape"});
    ASSERT_TRUE(orby.shows([](const Lines& l) { return !any_row_contains(l, "<cr> to view information."); },
                           "the index closed"));

    orby.tmux().press({"Q", "Enter"});
    EXPECT_TRUE(orby.left_terminal_restored(0));
}

}  // namespace
}  // namespace orby::testing
