// How the subcommands that work on files report a failure: one compiler-style line on
// standard error, "FILE:1:1: error NNNN: message", since a database file has no lines of its
// own to point into; a failure of the platform ends the command with exit_error.
#pragma once

#include <functional>
#include <string>

namespace orbytool {

void report_database_error(const std::string& file, int code);

// Runs work and gives its exit status. A PlatformError it raises is reported on file (after
// what the command has printed so far) and gives exit_error, once after_failure has undone
// what the command had begun.
int run_reporting_errors(const std::string& file, const std::function<int()>& work,
                         const std::function<void()>& after_failure = {});

}  // namespace orbytool
