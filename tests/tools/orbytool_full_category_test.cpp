// The largest category ORBY allows, filled through orbytool import and read back with
// orbytool dump: every record, every key, and the next product refused with the file unchanged.
#include "platform/temporary_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <sys/wait.h>

namespace {

std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FullCategory : public ::testing::Test {
protected:
    int orbytool(const std::string& args) {
        const std::string line = "cd '" + folder.path() + "' && '" + std::getenv("ORBY_PROGRAM_DIR") +
                                 "/orbytool' " + args + " 2>err.txt";
        const int raw = std::system(line.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    orby::testing::TemporaryFolder folder;
};

TEST_F(FullCategory, HoldsExactly32767ProductsAndRefusesTheNext) {
    ASSERT_NE(std::getenv("ORBY_PROGRAM_DIR"), nullptr);
    {
        std::ofstream text(folder / "big.txt", std::ios::binary);
        for (int i = 0; i < 32767; ++i) text << ">Item " << i << " $1.25 Description " << i << "\n";
    }
    ASSERT_EQ(orbytool("import CAT Tools big.txt >out.txt"), 0) << read_bytes(folder / "err.txt");
    ASSERT_EQ(orbytool("dump CAT.DBA --json >dump.json"), 0) << read_bytes(folder / "err.txt");

    const auto dump = nlohmann::json::parse(read_bytes(folder / "dump.json"));
    std::size_t tools_records = 0;
    for (const auto& chain : dump["chains"])
        if (chain["name"] == "Tools") tools_records = chain["records"].size();
    EXPECT_EQ(tools_records, 32767u);

    std::set<std::string> numbers, lines;
    for (const auto& tree : dump["trees"]) {
        for (const auto& entry : tree["entries"]) {
            if (tree["name"] == "Tools-cnt") numbers.insert(entry["key"].get<std::string>());
            if (tree["name"] == "Tools-idx") lines.insert(entry["key"].get<std::string>());
        }
    }
    EXPECT_EQ(numbers.size(), 32767u);
    EXPECT_TRUE(numbers.count("0") && numbers.count("32766") && !numbers.count("32767"));
    EXPECT_EQ(lines.size(), 32767u);
    EXPECT_TRUE(lines.count("ITEM 0") && lines.count("ITEM 32766"));

    const std::string before = read_bytes(folder / "CAT.DBA");
    {
        std::ofstream one(folder / "one.txt", std::ios::binary);
        one << ">One more $1 x\n";
    }
    EXPECT_EQ(orbytool("import CAT Tools one.txt >out.txt"), 1);
    EXPECT_NE(read_bytes(folder / "err.txt").find("error 3022: Too many records."), std::string::npos)
        << read_bytes(folder / "err.txt");
    EXPECT_EQ(read_bytes(folder / "CAT.DBA"), before);
}

}  // namespace
