// orbytool handed inputs that are not readable files: a folder, a file the kernel refuses to
// read. Each is one diagnostic in the usual form and exit status 1, never an abort.
#include "support/temporary_folder.h"
#include "tools/run_orbytool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

struct BadInput {
    std::string args;      // "INPUT" stands for the unreadable path
    std::string input;     // the unreadable path
    std::string expected;  // the start of the diagnostic on standard error
};

TEST(OrbytoolBadInput, UnreadableInputsAreReportedNotAborted) {
    orby::testing::TemporaryFolder folder;
    std::filesystem::create_directory(folder / "FOLDER");
    const std::vector<BadInput> cases = {
        {"products INPUT", "FOLDER", "FOLDER:1:1: error 7005: "},
        {"products --json INPUT", "FOLDER", "FOLDER:1:1: error 7005: "},
        {"compile tax INPUT", "FOLDER", "FOLDER:1:1: error 7005: "},
        {"compile shipping INPUT", "FOLDER", "FOLDER:1:1: error 7005: "},
        {"import SHOP Tools INPUT", "FOLDER", "FOLDER:1:1: error 7005: "},
        {"products INPUT", "/proc/self/mem", "/proc/self/mem:1:1: error 70"},
        {"products INPUT", "MISSING.TXT", "MISSING.TXT:1:1: error 7002: "},
    };
    for (const BadInput& bad : cases) {
        std::string args = bad.args;
        args.replace(args.find("INPUT"), 5, "'" + bad.input + "'");
        const auto outcome = orby::testing::run_orbytool(folder.path(), args);
        EXPECT_EQ(outcome.status, 1) << args << "\n" << outcome.err;
        EXPECT_EQ(outcome.err.rfind(bad.expected, 0), 0u) << args << "\n" << outcome.err;
        EXPECT_EQ(outcome.err.find("terminate"), std::string::npos) << args;
        EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << "one line: " << outcome.err;
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "SHOP.DBA")) << "nothing imported, nothing created";
}

}  // namespace
