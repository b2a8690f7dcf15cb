// The catalog program in a real terminal: the built ORBY.PRG, copied as SHOP.EXE beside a
// master data file, run from another directory in tmux at 80 x 25; and the whole road from a
// catalog written in ORBY to an order taken from its master copy.
#include "catalog/master_data_fixture.h"
#include "support/temporary_folder.h"
#include "tmux_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace orby::testing {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Gives true as soon as one captured row holds text anywhere in it, so the checks do not depend on
// where the program draws a line; an empty capture gives false.
bool any_row_contains(const Lines& lines, const std::string& text) {
    for (const auto& line : lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

// Reads the whole file as raw bytes, so a change of even one byte in SHOP.DAT shows up in the
// comparison at the end of the order test.
std::string bytes_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Presses Esc alone (Esc with a key after it would be Alt and that key) and waits for holds.
bool escape_until(TmuxSession& tmux, const std::function<bool(const Lines&)>& holds) {
    // Only the wait tells whether the Esc took effect; the caller names the text that must leave
    // the screen or the state that must appear.
    tmux.press({"Escape"});
    return tmux.wait_until(holds);
}

// Each test gets its own folder with dist/, holding the program as SHOP.EXE, and elsewhere/, the
// working directory it is started from, so the program can find its data only beside itself and
// not in the current directory.
class CatalogProgramInTmux : public ::testing::Test {
protected:
    void SetUp() override {
        // A machine without tmux skips these tests, but a missing ORBY.PRG fails them, so an
        // unbuilt program cannot pass silently as skipped.
        if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed (scripts/setup.sh installs it)";
        const char* built = std::getenv("ORBY_PROGRAM_DIR");
        if (built == nullptr || !fs::exists(fs::path(built) / "ORBY.PRG"))
            FAIL() << "ORBY.PRG is not built (ORBY_PROGRAM_DIR=" << (built ? built : "unset") << ")";
        // Both folders must exist before copy_file, which throws when the target directory is
        // missing.
        fs::create_directory(folder / "dist");
        fs::create_directory(folder / "elsewhere");
        fs::copy_file(fs::path(built) / "ORBY.PRG", folder / "dist/SHOP.EXE");
        // Every screen check is made against the 80 x 25 terminal created here.
        tmux = std::make_unique<TmuxSession>("tmux-256color", 80, 25);
    }

    // Runs a program of dist/ from the folder "elsewhere", printing its exit status after it.
    void run(const std::string& program) {
        // The single quotes pass $? unexpanded to sh -c, which expands it only after the program
        // has ended, so the echo prints the program's own exit status for ended_with to read.
        tmux->type("cd " + folder / "elsewhere" + "; sh -c '../dist/" + program + "; echo CATALOG-EXIT=$?'");
        tmux->press({"Enter"});
    }

    ::testing::AssertionResult shows(const std::string& text) {
        // Returns an AssertionResult rather than a bool, so that a failed wait prints the whole
        // screen as it stood.
        if (tmux->wait_until([&](const Lines& lines) { return any_row_contains(lines, text); }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "\"" << text << "\" never showed:\n" << tmux->dump();
    }

    // Presses Esc and waits until the text has left the screen.
    ::testing::AssertionResult escape_until_gone(const std::string& text) {
        // Waits for the text to disappear rather than for something new to appear, since a closed
        // window may leave nothing of its own behind.
        tmux->press({"Escape"});
        if (tmux->wait_until([&](const Lines& lines) { return !any_row_contains(lines, text); }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "\"" << text << "\" stayed after Esc:\n" << tmux->dump();
    }

    // The status line printed by the shell after the program ended, not the typed command.
    ::testing::AssertionResult ended_with(int status) {
        // The typed command itself contains "CATALOG-EXIT=$?", but no row starts with that text
        // followed by a digit, so only the line echoed after the program ended can match; for
        // example, status 0 matches "CATALOG-EXIT=0".
        const std::string line = "CATALOG-EXIT=" + std::to_string(status);
        const bool ended = tmux->wait_until([&](const Lines& lines) {
            for (const auto& one : lines)
                if (one.starts_with(line)) return true;
            return false;
        });
        if (!ended) return ::testing::AssertionFailure() << "no " << line << ":\n" << tmux->dump();
        // Beyond its exit status, the program must have given the terminal back as it found it:
        // out of the alternate screen and with the cursor visible.
        if (tmux->alternate_screen()) return ::testing::AssertionFailure() << "still on the alternate screen";
        if (tmux->pane_format("#{cursor_flag}") != "1") return ::testing::AssertionFailure() << "the cursor is hidden";
        return ::testing::AssertionSuccess();
    }

    // Declared before tmux, so the tmux session is destroyed first and the folder is removed only
    // after that.
    TemporaryFolder folder;
    std::unique_ptr<TmuxSession> tmux;
};

TEST_F(CatalogProgramInTmux, OrderTwoShippedToNewYorkShowsTaxAndTotalOnTheInvoice) {
    // ORBY's own master copy writes both files, the built catalog program as SHOP.EXE.
    write_master_data(folder / "dist/SHOP.DAT", MasterFixture{}, std::string(std::getenv("ORBY_PROGRAM_DIR")) + "/ORBY.PRG");
    // A snapshot of the data file before the run; the last line of the test checks that browsing
    // and ordering changed none of its bytes.
    const std::string before = bytes_of(folder / "dist/SHOP.DAT");
    run("SHOP.EXE");
    ASSERT_TRUE(shows("The finest tools since 1989"));
    ASSERT_TRUE(shows("Title    News    Products    Order    Quit"));

    // P opens Products, Enter picks the first category, Enter opens the Hammer page, and the next
    // Enter asks for a quantity.
    tmux->press({"P"});
    ASSERT_TRUE(shows("Tools"));
    tmux->press({"Enter"});
    ASSERT_TRUE(shows("Hammer"));
    tmux->press({"Enter"});
    ASSERT_TRUE(shows("A claw hammer"));
    tmux->press({"Enter"});
    ASSERT_TRUE(shows("Quantity"));
    // Two hammers are ordered; "Ordered: 2" confirms the quantity was taken before the test backs
    // out.
    tmux->type("2");
    tmux->press({"Enter"});
    ASSERT_TRUE(shows("Ordered: 2"));

    // Back out one step at a time, as a customer does: the page, the list, the categories.
    ASSERT_TRUE(escape_until_gone("A claw hammer"));
    // Each Esc is checked by a text of the level it closes, so a key lost by the terminal fails
    // here and not several steps later.
    ASSERT_TRUE(escape_until_gone("Hammer"));
    ASSERT_TRUE(escape_until_gone("Paint"));
    // O opens the order, S asks for the state, and the status line must then show both the state
    // and the item count.
    tmux->press({"O"});
    ASSERT_TRUE(shows("Ship to"));
    tmux->press({"S"});
    ASSERT_TRUE(shows("state or province"));
    tmux->type("NY");
    tmux->press({"Enter"});
    ASSERT_TRUE(shows("Ship to: NY  Items: 2"));
    tmux->press({"I"});
    // 24.98 of hammers; state tax 6 % = 1.50; county tax 1 % of 1.50 = 0.02; shipping 4.50.
    ASSERT_TRUE(shows("STATE TAX                                                     1.50"));
    ASSERT_TRUE(shows("COUNTY TAX                                                    0.02"));
    ASSERT_TRUE(shows("SHIPPING                                                      4.50"));
    // The total is the sum of the lines above: 24.98 + 1.50 + 0.02 + 4.50 = 31.00.
    ASSERT_TRUE(shows("TOTAL                                                        31.00"));

    // The first Esc closes the invoice and the second closes the order screen, which is recognized
    // by its "Clear order" entry.
    ASSERT_TRUE(escape_until_gone("COUNTY TAX"));
    ASSERT_TRUE(escape_until_gone("Clear order"));
    // Q asks to quit and Enter confirms, after which the program must end with status 0.
    tmux->press({"Q"});
    tmux->press({"Enter"});
    EXPECT_TRUE(ended_with(0));
    EXPECT_EQ(bytes_of(folder / "dist/SHOP.DAT"), before);
}

TEST_F(CatalogProgramInTmux, AMissingOrForeignDataFileEndsWithAClearMessage) {
    // No SHOP.DAT exists yet in dist/, so the first run must refuse with a message that begins
    // with the program's name as it was copied.
    run("SHOP.EXE");
    EXPECT_TRUE(shows("SHOP.EXE: The catalog's data file is missing."));
    EXPECT_TRUE(ended_with(1));

    // A plain text file under the catalog's name, to test a data file that exists but is not a
    // catalog.
    std::ofstream(folder / "dist/SHOP.DAT") << "a letter to the customer, not a catalog at all\n";
    // Clearing the screen removes the first run's "CATALOG-EXIT=1", which would otherwise satisfy
    // the second ended_with before the second run had even ended.
    tmux->type("clear");
    tmux->press({"Enter"});
    ASSERT_TRUE(tmux->wait_until([](const Lines& lines) { return !any_row_contains(lines, "missing"); }));
    run("SHOP.EXE");
    EXPECT_TRUE(shows("SHOP.EXE: This is not a catalog's data file."));
    EXPECT_TRUE(ended_with(1));
}

// The merchant's whole road and the customer's: a small catalog written in ORBY, its master
// copy made with Master, Directory, and the copied SHOP.EXE run from another directory, where
// a customer orders two hammers for New York and reads the tax and total on the invoice.
TEST(WholeRoad, WriteACatalogMakeTheMasterCopyAndOrderFromIt) {
    // This test runs without the fixture, because it needs the whole program directory and not
    // only ORBY.PRG.
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed (scripts/setup.sh installs it)";
    TemporaryFolder folder;
    const char* built = std::getenv("ORBY_PROGRAM_DIR");
    ASSERT_TRUE(built != nullptr && fs::exists(fs::path(built) / "orby"));
    // ORBY works on a private copy of the built directory, pointed to by ORBY_HOME, so the catalog
    // it creates never reaches the build output.
    fs::copy(built, folder / "program", fs::copy_options::recursive);
    fs::create_directory(folder / "customer");
    TmuxSession tmux("tmux-256color", 80, 25, {"ORBY_HOME=" + folder / "program"});
    // The same waits as the fixture's shows and escape_until_gone, bound to this test's session.
    const auto shows = [&](const std::string& text) -> ::testing::AssertionResult {
        if (tmux.wait_until([&](const Lines& lines) { return any_row_contains(lines, text); }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "\"" << text << "\" never showed:\n" << tmux.dump();
    };
    const auto gone = [&](const std::string& text) -> ::testing::AssertionResult {
        if (tmux.wait_until([&](const Lines& lines) { return !any_row_contains(lines, text); }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "\"" << text << "\" stayed:\n" << tmux.dump();
    };
    // Opens a section editor from the drop-down in front, types its text and stores it with Esc.
    const auto write_section = [&](const std::string& hot_letter, const std::vector<std::string>& lines) {
        // The hot letter opens the editor; lines are joined by Enter, with none after the last, so
        // no empty line is stored.
        tmux.press({hot_letter});
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i > 0) tmux.press({"Enter"});
            tmux.type(lines[i]);
        }
        // Waiting for the last line proves that all the typing arrived before the Esc that stores
        // it, and gone then proves that the editor closed.
        ASSERT_TRUE(shows(lines.back()));
        tmux.press({"Escape"});
        ASSERT_TRUE(gone(lines.back()));
    };

    // The exit status is echoed after ORBY ends so that its quit can be checked at the end of this
    // part.
    tmux.type("cd " + folder.path() + "; sh -c 'program/orby; echo ORBY-EXIT=$?'");
    tmux.press({"Enter"});
    ASSERT_TRUE(shows("Active File :"));
    // F opens the File menu and C starts Create; "Active File : SHOP" confirms the new catalog is
    // the open one.
    tmux.press({"F"});
    tmux.press({"C"});
    ASSERT_TRUE(shows("File Name"));
    tmux.type("SHOP");
    tmux.press({"Enter"});
    ASSERT_TRUE(shows("Active File : SHOP"));
    // Esc closes the File menu, which is checked by its "Create" entry leaving the screen.
    tmux.press({"Escape"});
    ASSERT_TRUE(gone("Create"));

    // C opens the Catalog menu; the texts written here are the ones the customer later sees at
    // 502.
    tmux.press({"C"});
    ASSERT_TRUE(shows("Product Entry"));
    ASSERT_NO_FATAL_FAILURE(write_section("C", {"Tools"}));
    ASSERT_NO_FATAL_FAILURE(write_section("T", {"ACME HARDWARE", "The finest tools since 1989"}));
    ASSERT_NO_FATAL_FAILURE(write_section("N", {"Spring sale on saws"}));
    // P enters products and Enter opens the editor for the first category, Tools.
    tmux.press({"P"});
    ASSERT_TRUE(shows("Tools"));
    tmux.press({"Enter"});
    ASSERT_TRUE(shows("F10:Accept"));
    // Each product is one line: ">" and its name, a "$" price, then its description. F10 accepts
    // both lines and closes the editor.
    tmux.type(">Hammer $12.49 A claw hammer with a hickory handle");
    tmux.press({"Enter"});
    tmux.type(">Saw $19.95 A hand saw");
    tmux.press({"F10"});
    ASSERT_TRUE(gone("A hand saw"));
    // Three Escs close the product editor, the category list and the Catalog menu, each checked by
    // a text of its own.
    ASSERT_TRUE(escape_until(tmux, [](const Lines& l) { return !any_row_contains(l, "F10:Accept"); }));
    ASSERT_TRUE(escape_until(tmux, [](const Lines& l) { return !any_row_contains(l, "Tools"); }));
    ASSERT_TRUE(escape_until(tmux, [](const Lines& l) { return !any_row_contains(l, "Product Entry"); }));

    // These invoice sections hold the rates the order uses: 6 % state tax and 1 % county tax on
    // that state tax in NY, and $ 4.50 shipping to NY, which give the 1.50, 0.02 and 4.50 on the
    // invoice.
    tmux.press({"I"});
    ASSERT_TRUE(shows("Letter Head"));
    ASSERT_NO_FATAL_FAILURE(write_section("L", {"ACME HARDWARE", "1 Main Street, Albany NY"}));
    ASSERT_NO_FATAL_FAILURE(write_section("P", {"Check or money order"}));
    ASSERT_NO_FATAL_FAILURE(write_section(
        "T", {"STATE TAX: 6 % ON PRODUCT IN NEW YORK, NJ; 7.25 % ON PRODUCT IN CA", "COUNTY TAX: 1 % ON STATE TAX IN NY"}));
    ASSERT_NO_FATAL_FAILURE(write_section("S", {"SHIPPING: $ 4.50 TO NY, NJ, CT; $ 7 TO CALIFORNIA; $ 9.95"}));
    ASSERT_TRUE(escape_until(tmux, [](const Lines& l) { return !any_row_contains(l, "Letter Head"); }));

    // M opens the Master menu and D asks for the directory the master copy is written to.
    tmux.press({"M"});
    ASSERT_TRUE(shows("Directory"));
    tmux.press({"D"});
    ASSERT_TRUE(shows("Directory:"));
    tmux.type("../dist");  // beside the program directory, where ORBY runs
    tmux.press({"Enter"});
    // The wait checks the file system, not the screen: the lambda ignores the rows and polls until
    // SHOP.EXE exists.
    ASSERT_TRUE(tmux.wait_until([&](const Lines&) { return fs::exists(folder / "dist/SHOP.EXE"); }));
    ASSERT_TRUE(gone("Directory:"));
    // One Esc, then a wait until "drive A:" has left the screen, before Q and Enter quit ORBY.
    ASSERT_TRUE(escape_until(tmux, [](const Lines& l) { return !any_row_contains(l, "drive A:"); }));
    tmux.press({"Q"});
    tmux.press({"Enter"});
    ASSERT_TRUE(shows("ORBY-EXIT=0"));

    // The master copy must be exactly these two files; sorting makes the comparison independent of
    // directory order.
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(folder / "dist")) files.push_back(entry.path().filename());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"SHOP.DAT", "SHOP.EXE"}));

    // clear removes ORBY's exit line from the screen, and the catalog is run from a third
    // directory, customer/, as in the fixture tests.
    tmux.type("clear; cd " + folder / "customer" + "; sh -c '../dist/SHOP.EXE; echo CATALOG-EXIT=$?'");
    tmux.press({"Enter"});
    ASSERT_TRUE(shows("The finest tools since 1989"));
    // The same order as in the first test, placed this time against the catalog that was just
    // written in ORBY.
    tmux.press({"P"});
    ASSERT_TRUE(shows("Tools"));
    tmux.press({"Enter"});
    ASSERT_TRUE(shows("Hammer"));
    tmux.press({"Enter"});
    ASSERT_TRUE(shows("A claw hammer with a hickory handle"));
    tmux.press({"Enter"});
    ASSERT_TRUE(shows("Quantity"));
    tmux.type("2");
    tmux.press({"Enter"});
    ASSERT_TRUE(shows("Ordered: 2"));
    ASSERT_TRUE(escape_until(tmux, [](const Lines& l) { return !any_row_contains(l, "A claw hammer"); }));
    ASSERT_TRUE(escape_until(tmux, [](const Lines& l) { return !any_row_contains(l, "Hammer"); }));
    ASSERT_TRUE(escape_until(tmux, [](const Lines& l) { return !any_row_contains(l, "Tools"); }));
    tmux.press({"O"});
    ASSERT_TRUE(shows("Ship to"));
    tmux.press({"S"});
    ASSERT_TRUE(shows("state or province"));
    tmux.type("NY");
    tmux.press({"Enter"});
    ASSERT_TRUE(shows("Ship to: NY  Items: 2"));
    tmux.press({"I"});
    // Only the state tax and the total are checked here; the other invoice lines are covered in
    // the first test.
    ASSERT_TRUE(shows("STATE TAX                                                     1.50"));
    ASSERT_TRUE(shows("TOTAL                                                        31.00"));
    ASSERT_TRUE(escape_until(tmux, [](const Lines& l) { return !any_row_contains(l, "COUNTY TAX"); }));
    ASSERT_TRUE(escape_until(tmux, [](const Lines& l) { return !any_row_contains(l, "Clear order"); }));
    tmux.press({"Q"});
    tmux.press({"Enter"});
    // The catalog program must also quit with status 0.
    ASSERT_TRUE(shows("CATALOG-EXIT=0"));
}

}  // namespace
}  // namespace orby::testing
