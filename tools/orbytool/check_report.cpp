// The one-line diagnostic of the subcommands that work on files.
#include "check_report.h"
#include "command.h"

#include "platform/base/cp437.h"
#include "platform/base/message_table.h"
#include "platform/base/platform_error.h"

#include <iostream>

namespace orbytool {

void report_database_error(const std::string& file, int code) {
    std::cerr << file << ":1:1: error " << code << ": " << orby::cp437::to_utf8(orby::message_text(code)) << '\n';
}

int run_reporting_errors(const std::string& file, const std::function<int()>& work,
                         const std::function<void()>& after_failure) {
    try {
        return work();
    } catch (const orby::PlatformError& error) {
        // Standard output first, so that a listing cut short by the failure ends before it.
        std::cout.flush();
        report_database_error(file, error.number());
        if (after_failure) after_failure();
        return exit_error;
    }
}

}  // namespace orbytool
