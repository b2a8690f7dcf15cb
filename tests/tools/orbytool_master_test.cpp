// orbytool section and orbytool master: a catalog kept as text files, stored section by section
// and published from the command line, then read back with orbytool dump.
#include "platform/storage/database.h"
#include "store/catalog_store.h"
#include "store/recording_feedback.h"
#include "support/temporary_folder.h"
#include "tools/run_orbytool.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

using json = nlohmann::json;
using orby::testing::run_orbytool;

class OrbytoolMaster : public ::testing::Test {
protected:
    // Opened in binary mode, so "\r\n" in a section text reaches the file as written, with no
    // translation.
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(folder / name, std::ios::binary) << text;
    }
    orby::testing::OrbytoolOutcome run(const std::string& args) const { return run_orbytool(folder.path(), args); }
    // Stores every section the master copy needs and two categories of products.
    void make_shop(const std::string& leave_out = "") {
        // Section texts use "\r\n" line breaks, and none of them is a Footer. Categories lists
        // Tools and Paint, the two categories imported below. The Tax and Shipping texts are valid
        // scripts, so master accepts them.
        const std::vector<std::pair<std::string, std::string>> sections = {
            {"Title", "Valley Hardware\r\nSince 1983"}, {"News", "Sale"}, {"Letter Head", "Valley"}, {"Payment", "Check"},
            {"Tax", "Sales tax: 8.25 % on product in NY"}, {"Shipping", "Shipping: $ 4.50 to NY; $ 7"},
            {"Categories", "Tools\r\nPaint\r\n"}};
        for (const auto& [name, text] : sections) {
            // The default empty leave_out matches no name, so all seven sections are stored;
            // passing "News" leaves that one out for the abort test.
            if (name == leave_out) continue;
            // Every section goes through the same section.txt, which each run reads before the
            // next write replaces it.
            write("section.txt", text);
            // The name is quoted for the shell because "Letter Head" holds a space. A failed
            // ASSERT here returns only from make_shop; the calling test still runs.
            ASSERT_EQ(run("section SHOP '" + name + "' section.txt").status, 0) << name;
        }
        write("tools.txt", ">Hammer $12.50 Claw hammer\r\n>Saw $20 Hand saw\r\n>Drill $45 Cordless\r\n");
        ASSERT_EQ(run("import SHOP Tools tools.txt").status, 0);
        write("paint.txt", ">Brush $3 Flat brush\r\n");
        ASSERT_EQ(run("import SHOP Paint paint.txt").status, 0);
    }
    std::set<std::string> files_in(const std::string& sub) const {
        std::set<std::string> names;
        // This lists only the names directly inside sub. directory_iterator throws when sub does
        // not exist, so callers make sure the folder is there.
        for (const auto& entry : std::filesystem::directory_iterator(folder / sub)) names.insert(entry.path().filename().string());
        return names;
    }

    orby::testing::TemporaryFolder folder;
};

TEST_F(OrbytoolMaster, PublishesACatalogAndDumpShowsSectionsScriptsAndNumberedProducts) {
    make_shop();
    const auto published = run("master SHOP out");
    ASSERT_EQ(published.status, 0) << published.err;
    EXPECT_EQ(files_in("out"), (std::set<std::string>{"SHOP.DAT", "SHOP.EXE"}));
    // SHOP.EXE must be a byte copy of ORBY.PRG from the program folder.
    EXPECT_EQ(orby::testing::read_bytes(folder / "out/SHOP.EXE"),
              orby::testing::read_bytes(std::string(std::getenv("ORBY_PROGRAM_DIR")) + "/ORBY.PRG"));

    const auto dumped = run("dump out/SHOP.DAT --json");
    ASSERT_EQ(dumped.status, 0) << dumped.err;
    const json dump = json::parse(dumped.out);
    std::map<std::string, json> chains;
    // Chains are keyed by name. Looking up a name that is absent gives a null json, so a lost
    // chain fails the comparisons below instead of throwing.
    for (const auto& chain : dump["chains"]) chains[chain["name"]] = chain["records"];
    EXPECT_EQ(chains["SYSTEM"][0]["value"]["args"], json::array({"Title", "Valley Hardware\r\nSince 1983"}));
    EXPECT_EQ(chains["SYSTEM"].size(), 4u) << "no Footer in this catalog";
    EXPECT_EQ(chains["Tax"][0]["value"][0]["name"], "SALES TAX");
    // The script's "NY" is listed with "NEW YORK" as a region of the description.
    EXPECT_EQ(chains["Tax"][0]["value"][0]["descriptions"][0]["regions"], json::array({"NEW YORK", "NY"}));
    // Description 1 is the part after the ';' in "Shipping: $ 4.50 to NY; $ 7", whose only charge
    // is 7.
    EXPECT_EQ(chains["Shipping"][0]["value"][0]["descriptions"][1]["charges"][0]["amount"], 7.0);
    std::map<std::string, std::vector<std::string>> keys;
    for (const auto& tree : dump["trees"])
        for (const auto& entry : tree["entries"]) keys[tree["name"]].push_back(entry["key"]);
    // Keys follow import order: Hammer 0, Saw 1, Drill 2. Paint starts again at 0.
    EXPECT_EQ(keys["Tools"], (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_EQ(keys["Paint"], (std::vector<std::string>{"0"}));
}

TEST_F(OrbytoolMaster, AnAbortIsACompilerStyleMessageAndLeavesTheFolderAsItWas) {
    make_shop("News");
    // out is made beforehand so files_in can list it and show that the aborted master wrote
    // nothing into it.
    std::filesystem::create_directory(folder / "out");
    const auto refused = run("master SHOP out");
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "SHOP.DBA:1:1: error 3025: Operation aborted--No News section.\n");
    EXPECT_TRUE(files_in("out").empty());

    const auto missing = run("master NOSUCH out");
    EXPECT_EQ(missing.status, 1);
    // With no output folder given, the status is 2, apart from the 1 that a refused or failed
    // publish gives.
    EXPECT_EQ(run("master SHOP").status, 2);
}

TEST_F(OrbytoolMaster, AFaultyScriptIsPointedAtInsideItsSection) {
    make_shop();
    {
        // Stored as ORBY's Tax editor can leave it: the editor shows the fault but keeps the text.
        orby::DatabaseService databases;
        orby::testing::RecordingFeedback feedback;
        orby::CatalogStore store(databases, feedback, folder.path());
        ASSERT_TRUE(store.open_catalog("SHOP"));
        // Column 29 is the "ZZ" of the second line: "City tax: 1 % on product in " is 28
        // characters long.
        ASSERT_TRUE(store.set_system_value("Tax", "Sales tax: 8.25 % on product in NY\r\nCity tax: 1 % on product in ZZ"));
        store.close_catalog();
    }
    const auto refused = run("master SHOP out");
    EXPECT_EQ(refused.status, 1);
    // The first message names the catalog. The second points inside it with "(Tax)", at the
    // script's own line and column.
    EXPECT_EQ(refused.err, "SHOP.DBA:1:1: error 3028: Tax script error\n"
                           "SHOP.DBA(Tax):2:29: error 3006: This is not a valid provence or state abbreviation.\n");
}

TEST_F(OrbytoolMaster, SectionPrintsWhatItStoredAndRefusesWhatOrbyWouldRefuse) {
    make_shop();
    EXPECT_EQ(run("section SHOP Title").out, "Valley Hardware\r\nSince 1983");
    // Footer was never stored, so section prints nothing for it.
    EXPECT_EQ(run("section SHOP Footer").out, "");

    // Column 24 is the "ZZ": "Tax: 5 % on product in " is 23 characters long.
    write("tax.txt", "Tax: 5 % on product in ZZ");
    const auto faulty = run("section SHOP Tax tax.txt");
    EXPECT_EQ(faulty.status, 1);
    EXPECT_EQ(faulty.err, "tax.txt:1:24: error 3006: This is not a valid provence or state abbreviation.\n");
    EXPECT_EQ(run("section SHOP Tax").out, "Sales tax: 8.25 % on product in NY") << "the old script stays";

    write("categories.txt", "Tools\r\nSYSTEM\r\n");
    const auto reserved = run("section SHOP Categories categories.txt");
    EXPECT_EQ(reserved.status, 1);
    EXPECT_EQ(reserved.err, "categories.txt:2:1: error 3032: This category name is reserved.\n");

    write("categories.txt", "Tools\r\n");
    const auto dropped = run("section SHOP Categories categories.txt");
    EXPECT_EQ(dropped.status, 0);
    // Dropping a category that still holds products only gives a note; status stays 0 and Paint's
    // product is not deleted.
    EXPECT_EQ(dropped.err, "SHOP.DBA: note: Paint holds 1 product and is no longer listed\n");
    // Prices is no section name, so the status is 2.
    EXPECT_EQ(run("section SHOP Prices").status, 2);
}

}  // namespace
