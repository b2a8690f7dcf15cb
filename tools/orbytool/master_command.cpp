// orbytool master: writes the master copy of a catalog into a folder, with the checks and
// messages of the Master menu, so that a catalog kept as text files can be published from a
// script.
#include "catalog_session.h"
#include "checker_output.h"
#include "command.h"

#include "master/master_copy.h"
#include "platform/base/message_numbers.h"
#include "platform/storage/file_services.h"
#include "scripts/script_compiler.h"

#include <iostream>
#include <memory>

namespace orbytool {
namespace {

struct MasterOptions {
    std::string catalog;
    std::string folder;
};

// After "Tax script error" or "Shipping script error", where the script's first fault lies,
// as the section editor would show it.
void point_at_script_fault(orby::CatalogStore& store, const std::string& file, int shown) {
    const std::string section = shown == orby::message::tax_script_error ? "Tax" : "Shipping";
    const auto text = store.get_system_value(section);
    if (!text) return;
    orby::ScriptCompiler compiler;
    if (section == "Tax") compiler.compile_tax_script(*text);
    else compiler.compile_shipping_script(*text);
    if (const auto fault = compiler.take_script_error())
        print_diagnostic(std::cerr, file + "(" + section + ")", *text, fault->position, fault->message);
}

int run_master(const MasterOptions& options) {
    CatalogSession session(catalog_path(options.catalog));
    const CatalogPath& catalog = session.catalog;
    orby::CatalogStore& store = session.store;
    // The master copy's messages, each already a diagnostic on the catalog file.
    const auto& shown = session.feedback.errors();
    return run_reporting_errors(catalog.file, [&] {
        if (!store.open_catalog(catalog.name)) return exit_error;
        orby::MasterCopy copy(session.databases, store, session.feedback,
                              orby::files::program_directory() + "/" + orby::catalog_program_name);
        const bool written = copy.master_copy(options.folder);
        if (!written && !shown.empty() &&
            (shown.back() == orby::message::tax_script_error || shown.back() == orby::message::shipping_script_error))
            point_at_script_fault(store, catalog.file, shown.back());
        store.close_catalog();
        if (!written) return exit_error;
        std::cout << options.folder << ": " << catalog.name << ".DAT and " << catalog.name << ".EXE written\n";
        return exit_ok;
    });
}

}  // namespace

void add_master_command(CLI::App& app, Action& chosen) {
    auto options = std::make_shared<MasterOptions>();
    CLI::App* command = app.add_subcommand(
        "master", "Write the master copy of a catalog (NAME.DAT and NAME.EXE) into a folder, as Master, Directory does");
    command->add_option("CATALOG", options->catalog, "Catalog path without extension (SHOP for SHOP.DBA)")->required();
    command->add_option("FOLDER", options->folder, "Target folder; made when missing (its parent must exist)")->required();
    command->callback([options, &chosen] { chosen = [options] { return run_master(*options); }; });
}

}  // namespace orbytool
