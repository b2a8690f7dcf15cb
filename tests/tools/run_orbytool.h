// Runs the built orbytool as the merchant runs it, in a folder of the test's, and reads back its
// exit status and what it printed.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>

namespace orby::testing {

struct OrbytoolOutcome {
    int status;
    std::string out;
    std::string err;
};

inline std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs `orbytool args` from folder (relative names in args are taken from there), with standard
// input from stdin_path when given; standard output and error are kept in folder.
inline OrbytoolOutcome run_orbytool(const std::string& folder, const std::string& args,
                                    const std::string& stdin_path = {}) {
    const char* program_dir = std::getenv("ORBY_PROGRAM_DIR");
    EXPECT_NE(program_dir, nullptr) << "run the tests through ctest";
    const std::string out = folder + "/orbytool.out";
    const std::string err = folder + "/orbytool.err";
    std::string line = "cd '" + folder + "' && '" + std::string(program_dir ? program_dir : ".") + "/orbytool' " + args;
    if (!stdin_path.empty()) line += " <'" + stdin_path + "'";
    line += " >'" + out + "' 2>'" + err + "'";
    const int raw = std::system(line.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_bytes(out), read_bytes(err)};
}

}  // namespace orby::testing
