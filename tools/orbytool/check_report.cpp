// The one-line diagnostic of the database subcommands.
#include "check_report.h"

#include "platform/base/cp437.h"
#include "platform/base/message_table.h"

#include <iostream>

namespace orbytool {

void report_database_error(const std::string& file, int code) {
    std::cerr << file << ":1:1: error " << code << ": " << orby::cp437::to_utf8(orby::message_text(code)) << '\n';
}

}  // namespace orbytool
