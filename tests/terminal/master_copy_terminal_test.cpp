// The master copy in a real terminal: a catalog written partly as text files with orbytool,
// opened in ORBY in tmux at 80 x 25, its title page typed there, then Master, Directory, a
// folder and Enter. The folder then holds the data file and the catalog program and nothing
// else, and orbytool dump reads back the sections, both compiled scripts and the products by
// their numbers.
#include "support/temporary_folder.h"
#include "tmux_session.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

namespace orby::testing {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

constexpr char top_left_corner = '\xDA';  // the frame's corner in code page 437

// Looks at one row only, counted from 0, so row 24 is the last row of the 80 x 25 screen; a
// capture with fewer rows gives false instead of indexing past its end.
bool row_has(const Lines& lines, int row, const std::string& text) {
    return lines.size() > static_cast<std::size_t>(row) && lines[static_cast<std::size_t>(row)].find(text) != std::string::npos;
}

// Reads the whole file as bytes; the result is compared with ORBY.PRG and parsed as JSON.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// Each test works on its own copy of the built program directory, in which both orbytool and ORBY
// write the catalog.
class MasterCopyInTmux : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed (scripts/setup.sh installs it)";
        const char* built = std::getenv("ORBY_PROGRAM_DIR");
        if (built == nullptr || !fs::exists(fs::path(built) / "orby")) throw std::runtime_error("the orby program is not built");
        built_ = built;
        program_ = folder_ / "program";
        fs::copy(built_, program_, fs::copy_options::recursive);
    }

    // orbytool run from the program directory, its output kept in `out`; its exit status.
    int orbytool(const std::string& args, const std::string& out = "orbytool.log") {
        // Running from the program directory makes the bare name SHOP resolve to the catalog
        // there. Standard output is appended to out and standard error always to orbytool.log, so
        // the log grows across calls.
        const std::string line = "cd '" + program_ + "' && '" + built_ + "/orbytool' " + args + " >>'" + folder_.path() +
                                 "/" + out + "' 2>>'" + folder_.path() + "/orbytool.log'";
        // std::system gives a wait status, from which WEXITSTATUS takes the tool's exit code.
        return WEXITSTATUS(std::system(line.c_str()));
    }
    void write(const std::string& name, const std::string& text) { std::ofstream(program_ + "/" + name, std::ios::binary) << text; }

    // The merchant's catalog, kept as text files and stored section by section.
    void write_catalog() {
        // Section texts use CRLF line breaks, and Categories ends with one, giving the two
        // categories Tools and Paint.
        const std::vector<std::pair<std::string, std::string>> sections = {
            {"News", "Spring sale on every saw."},
            {"Letter Head", "Valley Hardware\r\n12 Main Street"}, {"Payment", "Check\r\nMoney order"},
            {"Tax", "Sales tax: 8.25 % on product in NY"}, {"Shipping", "Shipping: $ 4.50 to NY, NJ; $ 7"},
            {"Categories", "Tools\r\nPaint\r\n"}};
        // Each section passes through the same scratch file, overwritten every time. An ASSERT
        // here ends only this helper, so the test wraps the call in ASSERT_NO_FATAL_FAILURE.
        for (const auto& [name, text] : sections) {
            write("section.txt", text);
            ASSERT_EQ(orbytool("section SHOP '" + name + "' section.txt"), 0) << name << read_file(folder_ / "orbytool.log");
        }
        // Three products for Tools and two for Paint, numbered in import order; the dump must show
        // the keys 0 to 2 and 0 to 1.
        write("tools.txt", ">Hammer $12.50 Claw hammer\r\n>Saw $20 Hand saw\r\n>Drill $45 Cordless drill\r\n");
        ASSERT_EQ(orbytool("import SHOP Tools tools.txt"), 0);
        write("paint.txt", ">Brush $3 Flat brush\r\n>Roller $6 Paint roller\r\n");
        ASSERT_EQ(orbytool("import SHOP Paint paint.txt"), 0);
        for (const char* scratch : {"section.txt", "tools.txt", "paint.txt"}) fs::remove(program_ + "/" + scratch);
    }

    ::testing::AssertionResult shows(TmuxSession& tmux, const std::function<bool(const Lines&)>& holds, const std::string& what) {
        // On a timeout the message names the awaited screen and dumps the one that showed instead.
        if (tmux.wait_until(holds)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << what << " never showed:\n" << tmux.dump();
    }

    TemporaryFolder folder_;
    std::string built_;
    std::string program_;
};

TEST_F(MasterCopyInTmux, DirectoryWritesTheDataFileAndTheProgramOnly) {
    ASSERT_NO_FATAL_FAILURE(write_catalog());
    TmuxSession tmux("tmux-256color", 80, 25, {"ORBY_HOME=" + program_});
    // No sh -c is used here: the echo runs in the same shell after ORBY exits.
    tmux.type("cd '" + folder_.path() + "'; program/orby; echo ORBY-EXIT=$?");
    tmux.press({"Enter"});
    // The main screen is recognized by Master on row 1 and F1:Help on the last row.
    ASSERT_TRUE(shows(tmux, [](const Lines& l) { return row_has(l, 1, "Master") && row_has(l, 24, "F1:Help"); }, "the main screen"));

    tmux.press({"F"});
    tmux.press({"P"});
    ASSERT_TRUE(shows(tmux, [](const Lines& l) { return row_has(l, 6, "SHOP"); }, "SHOP in the oPen list"));
    tmux.press({"Enter"});
    ASSERT_TRUE(shows(tmux, [](const Lines& l) { return row_has(l, 23, "Active File : SHOP"); }, "SHOP open"));
    tmux.press({"Escape"});
    ASSERT_TRUE(shows(tmux, [](const Lines& l) { return !row_has(l, 3, "Create"); }, "the File menu closed"));

    // The title page is written in ORBY itself.
    tmux.press({"C"});
    tmux.press({"T"});
    // The Title editor is recognized by its frame's corner in column 0 of row 4, and closing it by
    // that corner's absence.
    ASSERT_TRUE(shows(tmux, [](const Lines& l) { return l.size() > 4 && l[4][0] == top_left_corner; }, "the Title editor"));
    tmux.type("VALLEY HARDWARE");
    ASSERT_TRUE(shows(tmux, [](const Lines& l) { return row_has(l, 6, "VALLEY HARDWARE"); }, "the typed title"));
    tmux.press({"Escape"});
    ASSERT_TRUE(shows(tmux, [](const Lines& l) { return l.size() > 4 && l[4][0] != top_left_corner; }, "the Title editor closed"));
    tmux.press({"Escape"});
    ASSERT_TRUE(shows(tmux, [](const Lines& l) { return !row_has(l, 3, "Title"); }, "the Catalog menu closed"));

    // "out" is a relative directory; the checks below find it under the program directory.
    tmux.press({"M"});
    tmux.press({"D"});
    ASSERT_TRUE(shows(tmux, [](const Lines& l) { return row_has(l, 4, "Directory:"); }, "the Directory field"));
    tmux.type("out");
    tmux.press({"Enter"});
    ASSERT_TRUE(shows(tmux, [](const Lines& l) { return !row_has(l, 4, "Directory:"); }, "the Directory field closed"));

    // Only the data file and the program may be written, and SHOP.EXE must equal ORBY.PRG byte for
    // byte and be executable by its owner.
    std::set<std::string> written;
    for (const auto& entry : fs::directory_iterator(program_ + "/out")) written.insert(entry.path().filename().string());
    EXPECT_EQ(written, (std::set<std::string>{"SHOP.DAT", "SHOP.EXE"}));
    EXPECT_EQ(read_file(program_ + "/out/SHOP.EXE"), read_file(built_ + "/ORBY.PRG"));
    EXPECT_TRUE(fs::status(program_ + "/out/SHOP.EXE").permissions() != fs::perms::none &&
                (fs::status(program_ + "/out/SHOP.EXE").permissions() & fs::perms::owner_exec) != fs::perms::none);

    tmux.press({"Escape"});
    ASSERT_TRUE(shows(tmux, [](const Lines& l) { return !row_has(l, 3, "Directory"); }, "the Master menu closed"));
    tmux.press({"Q"});
    tmux.press({"Enter"});
    ASSERT_TRUE(shows(tmux, [](const Lines& l) {
        for (const auto& line : l)
            if (line.starts_with("ORBY-EXIT=0")) return true;
        return false;
    }, "ORBY's exit"));

    // The dump's JSON goes to its own file, so the log cannot mix into it.
    ASSERT_EQ(orbytool("dump out/SHOP.DAT --json", "dump.json"), 0);
    const auto dump = nlohmann::json::parse(read_file(folder_ / "dump.json"));
    std::map<std::string, nlohmann::json> chains;
    for (const auto& chain : dump["chains"]) chains[chain["name"]] = chain["records"];
    std::vector<std::string> sections;
    // SYSTEM holds the typed sections as records whose first arg is the name and second the text;
    // the title, typed last, comes first, and Tax, Shipping and Categories are not among them.
    for (const auto& record : chains["SYSTEM"]) sections.push_back(record["value"]["args"][0]);
    EXPECT_EQ(sections, (std::vector<std::string>{"Title", "News", "Letter Head", "Payment"}));
    EXPECT_EQ(chains["SYSTEM"][0]["value"]["args"][1], "VALLEY HARDWARE");
    // Tax and Shipping are read back from chains of their own: the tax name upper-cased, and each
    // shipping abbreviation preceded by its state's full name.
    EXPECT_EQ(chains["Tax"][0]["value"][0]["name"], "SALES TAX");
    EXPECT_EQ(chains["Shipping"][0]["value"][0]["descriptions"][0]["regions"],
              nlohmann::json::array({"NEW YORK", "NY", "NEW JERSEY", "NJ"}));
    // Tree keys are collected per tree name; the Tools and Paint trees must hold exactly the
    // product numbers.
    std::map<std::string, std::vector<std::string>> keys;
    for (const auto& tree : dump["trees"])
        for (const auto& entry : tree["entries"]) keys[tree["name"]].push_back(entry["key"]);
    EXPECT_EQ(keys["Tools"], (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_EQ(keys["Paint"], (std::vector<std::string>{"0", "1"}));
}

}  // namespace
}  // namespace orby::testing
