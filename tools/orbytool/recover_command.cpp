// orbytool recover: rebuilds a damaged catalog file exactly as ORBY's RECOVER choice does,
// keeping every product its pages still hold in a new file of the same name, and says how many
// products it kept and how many it could not read.
#include "check_report.h"
#include "command.h"

#include "platform/base/cp437.h"
#include "platform/base/message_table.h"
#include "platform/storage/database.h"
#include "platform/base/platform_error.h"
#include "store/catalog_store.h"

#include <iostream>
#include <memory>

namespace orbytool {
namespace {

// The store's errors become diagnostics; orbytool has no status line or wait message.
class DiagnosticFeedback : public orby::StoreFeedback {
public:
    explicit DiagnosticFeedback(std::string file) : file_(std::move(file)) {}
    void error_window(int message_number) override {
        report_database_error(file_, message_number);
        failed = true;
    }
    void show_catalog_name(const std::string&) override {}
    void show_wait(const std::string&) override {}
    void hide_wait() override {}

    bool failed = false;

private:
    std::string file_;
};

int run_recover(const std::string& catalog) {
    // The catalog may be given as SHOP, SHOP.DBA or a path to either.
    std::string folder;
    std::string name = catalog;
    if (const auto slash = name.find_last_of("/\\"); slash != std::string::npos) {
        folder = name.substr(0, slash == 0 ? 1 : slash);
        name = name.substr(slash + 1);
    }
    if (name.size() > 4 && name.substr(name.size() - 4) == ".DBA") name.resize(name.size() - 4);
    const std::string file = (folder.empty() ? "" : folder + "/") + name + ".DBA";

    orby::DatabaseService databases;
    DiagnosticFeedback feedback(file);
    orby::CatalogStore store(databases, feedback, folder);
    std::optional<orby::RecoveryReport> report;
    try {
        report = store.recover_catalog(name);
    } catch (const orby::PlatformError& error) {
        report_database_error(file, error.number());
        return exit_error;
    }
    if (!report || feedback.failed) return exit_error;
    const std::string text = orby::message_text(orby::message::catalog_recovered,
                                                {std::to_string(report->products_kept),
                                                 std::to_string(report->products_unreadable), report->damaged_copy});
    std::cout << file << ": " << orby::cp437::to_utf8(text) << '\n';
    return exit_ok;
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
