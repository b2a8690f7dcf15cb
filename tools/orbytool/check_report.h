// How the database subcommands (check, dump, recover) report a failure: one compiler-style
// line on standard error, "FILE:1:1: error NNNN: message", since a database file has no
// lines of its own to point into.
#pragma once

#include <string>

namespace orbytool {

void report_database_error(const std::string& file, int code);

}  // namespace orbytool
