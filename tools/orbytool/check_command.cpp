// orbytool check: opens a database file as ORBY does, which runs SQLite's integrity check and
// makes sure the file is one of ORBY's. Exit 0 when it is sound.
#include "check_report.h"
#include "command.h"

#include "platform/storage/database.h"
#include "platform/base/platform_error.h"

#include <iostream>
#include <memory>

namespace orbytool {
namespace {

int run_check(const std::string& file) {
    orby::DatabaseService databases;
    try {
        databases.open_database(1, file, orby::Place::in_file);
        databases.close_database(1);
    } catch (const orby::PlatformError& error) {
        report_database_error(file, error.number());
        return exit_error;
    }
    std::cout << file << ": sound\n";
    return exit_ok;
}

}  // namespace

void add_check_command(CLI::App& app, Action& chosen) {
    auto file = std::make_shared<std::string>();
    CLI::App* command = app.add_subcommand(
        "check", "Check a catalog, master data or help file: exit 0 when sound, 1 with the reason otherwise");
    command->add_option("FILE", *file, "Database file, for example SHOP.DBA")->required();
    command->callback([file, &chosen] { chosen = [file] { return run_check(*file); }; });
}

}  // namespace orbytool
