// orbytool: ORBY's companion for scripts and checks, built on ORBY's own code.
#include "command.h"

#include <iostream>

int main(int argc, char** argv) {
    CLI::App app{"orbytool: check, dump and fill ORBY catalog files from the command line"};
    app.require_subcommand(1);

    orbytool::Action chosen;
    // Subcommands are registered here as their owners build them.
    orbytool::add_products_command(app, chosen);
    orbytool::add_compile_command(app, chosen);
    orbytool::add_import_command(app, chosen);
    orbytool::add_section_command(app, chosen);
    orbytool::add_master_command(app, chosen);
    orbytool::add_dump_command(app, chosen);
    orbytool::add_check_command(app, chosen);
    orbytool::add_recover_command(app, chosen);
    orbytool::add_make_help_command(app, chosen);

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::ParseError& wrong) {
        app.exit(wrong);
        return orbytool::exit_usage;
    }
    return chosen ? chosen() : orbytool::exit_usage;
}
