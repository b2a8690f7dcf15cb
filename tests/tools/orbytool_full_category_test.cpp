// The largest category ORBY allows, filled through orbytool import and read back with
// orbytool dump: every record, every key, and the next product refused with the file unchanged.
#include "support/temporary_folder.h"
#include "tools/run_orbytool.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <string>

namespace {

using orby::testing::read_bytes;
using orby::testing::run_orbytool;

class FullCategory : public ::testing::Test {
protected:
    orby::testing::TemporaryFolder folder;
};

// One category is filled to 32767 products through a single import. The dump must show record
// numbers "0" to "32766" in Tools-cnt and every line name in Tools-idx. A one-product import after
// that must fail with status 1 and leave CAT.DBA byte for byte as it was.
TEST_F(FullCategory, HoldsExactly32767ProductsAndRefusesTheNext) {
    // run_orbytool only expects the variable to be set. Asserting it here ends the test before it
    // writes the large file.
    ASSERT_NE(std::getenv("ORBY_PROGRAM_DIR"), nullptr);
    {
        std::ofstream text(folder / "big.txt", std::ios::binary);
        // Each line gives a '>' line name, a price and a description. Numbering the names from 0
        // to 32766 makes all 32767 names distinct, so Tools-idx must hold one key for each.
        for (int i = 0; i < 32767; ++i) text << ">Item " << i << " $1.25 Description " << i << "\n";
    }
    const auto imported = run_orbytool(folder.path(), "import CAT Tools big.txt");
    ASSERT_EQ(imported.status, 0) << imported.err;
    const auto dumped = run_orbytool(folder.path(), "dump CAT.DBA --json");
    ASSERT_EQ(dumped.status, 0) << dumped.err;

    const auto dump = nlohmann::json::parse(dumped.out);
    // This stays 0 when no chain is named Tools, so a missing chain fails the count below rather
    // than the parse.
    std::size_t tools_records = 0;
    for (const auto& chain : dump["chains"])
        if (chain["name"] == "Tools") tools_records = chain["records"].size();
    EXPECT_EQ(tools_records, 32767u);

    std::set<std::string> numbers, lines;
    for (const auto& tree : dump["trees"]) {
        for (const auto& entry : tree["entries"]) {
            // Tools-cnt keys are record numbers as decimal text. Tools-idx keys are line names in
            // capitals, so "Item 0" is looked up below as "ITEM 0".
            if (tree["name"] == "Tools-cnt") numbers.insert(entry["key"].get<std::string>());
            if (tree["name"] == "Tools-idx") lines.insert(entry["key"].get<std::string>());
        }
    }
    EXPECT_EQ(numbers.size(), 32767u);
    EXPECT_TRUE(numbers.count("0") && numbers.count("32766") && !numbers.count("32767"));
    EXPECT_EQ(lines.size(), 32767u);
    EXPECT_TRUE(lines.count("ITEM 0") && lines.count("ITEM 32766"));

    // These bytes are taken before the refused import and compared after it.
    const std::string before = read_bytes(folder / "CAT.DBA");
    {
        std::ofstream one(folder / "one.txt", std::ios::binary);
        one << ">One more $1 x\n";
    }
    const auto refused = run_orbytool(folder.path(), "import CAT Tools one.txt");
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("error 3022: Too many records."), std::string::npos) << refused.err;
    EXPECT_EQ(read_bytes(folder / "CAT.DBA"), before);
}

}  // namespace
