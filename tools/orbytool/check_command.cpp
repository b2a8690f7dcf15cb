// orbytool check: opens a database file as ORBY does, which runs SQLite's integrity check and
// makes sure the file is one of ORBY's, and checks a catalog (.DBA) for ORBY's own invariants
// as opening it in ORBY does. Exit 0 when it is sound.
#include "check_report.h"
#include "command.h"

#include "platform/base/cp437.h"
#include "platform/base/message_numbers.h"
#include "platform/storage/database.h"
#include "store/catalog_check.h"

#include <iostream>
#include <memory>

namespace orbytool {
namespace {

bool is_catalog_file(const std::string& file) {
    if (file.size() < 4) return false;
    std::string extension = file.substr(file.size() - 4);
    for (char& c : extension) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return extension == ".DBA";
}

int run_check(const std::string& file) {
    orby::DatabaseService databases;
    return run_reporting_errors(file, [&] {
        databases.open_database(1, file, orby::Place::in_file);
        // A catalog must keep ORBY's own invariants too, which ORBY checks when it opens one.
        if (is_catalog_file(file)) {
            if (auto fault = orby::catalog_fault(databases, 1)) {
                report_database_error(file, orby::message::marked_invalid);
                std::cerr << file << ":1:1: note: " << orby::cp437::to_utf8(*fault) << '\n';
                return exit_error;
            }
        }
        databases.close_database(1);
        std::cout << file << ": sound\n";
        return exit_ok;
    });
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
