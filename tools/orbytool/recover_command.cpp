// orbytool recover: rebuilds a damaged catalog file exactly as ORBY's RECOVER choice does,
// keeping every product its pages still hold in a new file of the same name, and says how many
// products it kept and how many it could not read.
#include "catalog_session.h"
#include "command.h"

#include "platform/base/cp437.h"
#include "platform/base/message_table.h"

#include <iostream>
#include <memory>

namespace orbytool {
namespace {

// The catalog may be given as SHOP, SHOP.DBA or a path to either.
CatalogPath recover_path(const std::string& argument) {
    const CatalogPath catalog = catalog_path(argument);
    if (catalog.name.size() > 4 && catalog.name.ends_with(".DBA")) return catalog_path(argument.substr(0, argument.size() - 4));
    return catalog;
}

int run_recover(const std::string& argument) {
    CatalogSession session(recover_path(argument));
    const std::string& file = session.catalog.file;
    return run_reporting_errors(file, [&] {
        const auto report = session.store.recover_catalog(session.catalog.name);
        if (!report || !session.feedback.errors().empty()) return exit_error;
        const std::string text = orby::message_text(orby::message::catalog_recovered,
                                                    {std::to_string(report->products_kept),
                                                     std::to_string(report->products_unreadable), report->damaged_copy});
        std::cout << file << ": " << orby::cp437::to_utf8(text) << '\n';
        return exit_ok;
    });
}

}  // namespace

void add_recover_command(CLI::App& app, Action& chosen) {
    auto catalog = std::make_shared<std::string>();
    CLI::App* command = app.add_subcommand(
        "recover", "Recover a damaged catalog: copy all that can still be read into a new, valid file of the same name");
    command->add_option("CATALOG", *catalog, "Catalog name or file, for example SHOP or SHOP.DBA")->required();
    command->callback([catalog, &chosen] { chosen = [catalog] { return run_recover(*catalog); }; });
}

}  // namespace orbytool
