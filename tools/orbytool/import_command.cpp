// orbytool import: adds the products of a product text (a price list exported from elsewhere,
// say) to a category of a catalog, all of them or none.
#include "check_report.h"
#include "checker_output.h"
#include "command.h"

#include "content/format/product_lines.h"
#include "platform/base/cp437.h"
#include "platform/storage/database.h"
#include "platform/storage/file_services.h"
#include "platform/base/platform_error.h"
#include "store/catalog_store.h"
#include "store/category_list.h"
#include "store/record_kinds.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <sstream>

namespace orbytool {
namespace {

struct ImportOptions {
    std::string catalog;   // a path without extension, as ORBY names catalogs
    std::string category;  // as typed, UTF-8
    std::string file;      // empty for standard input
};

// The store's errors become diagnostics on the catalog file; there is no screen to show them.
class ImportFeedback : public orby::StoreFeedback {
public:
    explicit ImportFeedback(std::string file) : file_(std::move(file)) {}
    void error_window(int message_number) override { report_database_error(file_, message_number); }
    void show_catalog_name(const std::string&) override {}
    void show_wait(const std::string&) override {}
    void hide_wait() override {}

private:
    std::string file_;
};

// Read as ORBY's category menus read the list, so that a typed line ending in a carriage return
// still names its category.
bool lists_category(const std::string& categories, const std::string& category) {
    const auto names = orby::category_list(categories);
    return std::find(names.begin(), names.end(), category) != names.end();
}

// Adds every product inside one explicit transaction: a failure on any of them undoes them all.
// The transaction never outlives a failure, since closing the database would commit it.
bool add_all(orby::DatabaseService& databases, orby::CatalogStore& store, const std::string& category,
             const std::vector<orby::ProductLine>& products) {
    databases.begin_transaction(orby::catalog_database);
    try {
        for (const auto& product : products) {
            auto record = orby::make_product_record(product.line, product.price, product.desc);
            if (!store.add_product_record(category, record)) {
                databases.rollback_transaction(orby::catalog_database);
                store.rollback_pending();
                return false;
            }
        }
        databases.commit_transaction(orby::catalog_database);
    } catch (const orby::PlatformError&) {
        try {
            databases.rollback_transaction(orby::catalog_database);
        } catch (const orby::PlatformError&) {
            // The transaction is closed already: its commit was what failed.
        }
        store.rollback_pending();
        throw;
    }
    return true;
}

int run_import(const ImportOptions& options) {
    auto category = orby::cp437::from_utf8(options.category);
    if (!category || category->empty()) {
        std::cerr << "orbytool: the category must be a name that code page 437 can hold\n";
        return exit_usage;
    }
    auto text = read_input(options.file);
    if (!text) return exit_error;

    // The whole text is checked before the catalog is touched.
    orby::ProductLineParser parser;
    parser.set_maximum_line_item_length(orby::standard_line_item_length);
    auto products = parser.parse_product_text(*text);
    if (!products) {
        if (auto error = parser.take_product_record_error()) {
            print_diagnostic(std::cerr, options.file, *text, product_fault_offset(*text, *error), error->message);
        }
        return exit_error;
    }

    std::string folder;
    std::string name = options.catalog;
    if (const auto slash = name.find_last_of("/\\"); slash != std::string::npos) {
        folder = name.substr(0, slash == 0 ? 1 : slash);
        name = name.substr(slash + 1);
    }
    const std::string file = (folder.empty() ? "" : folder + "/") + name + ".DBA";

    orby::DatabaseService databases;
    ImportFeedback feedback(file);
    orby::CatalogStore store(databases, feedback, folder);
    const bool existed = orby::files::file_exists(file);
    bool added = false;
    // A catalog made only for this import goes again with it, unless the products are in.
    auto abandon = [&] {
        store.close_catalog();
        if (!existed && !added) store.delete_catalog(name);
        return exit_error;
    };
    try {
        if (!(existed ? store.open_catalog(name) : store.create_catalog(name))) return exit_error;
        added = add_all(databases, store, *category, *products);
        if (!added) return abandon();
        auto categories = store.get_system_value("Categories");
        store.close_catalog();
        std::cout << file << ": " << products->size() << (products->size() == 1 ? " product" : " products")
                  << " added to " << options.category << '\n';
        if (!categories || !lists_category(*categories, *category)) {
            std::cerr << file << ": note: " << options.category
                      << " is not in the catalog's category list; ORBY shows its products once it is\n";
        }
    } catch (const orby::PlatformError& error) {
        report_database_error(file, error.number());
        return abandon();
    }
    return exit_ok;
}

}  // namespace

void add_import_command(CLI::App& app, Action& chosen) {
    auto options = std::make_shared<ImportOptions>();
    CLI::App* command = app.add_subcommand(
        "import", "Add the products of a product text to a category of a catalog, all of them or none");
    command->add_option("CATALOG", options->catalog, "Catalog path without extension (SHOP for SHOP.DBA); created when missing")
        ->required();
    command->add_option("CATEGORY", options->category, "Category the products join")->required();
    command->add_option("FILE", options->file, "Product text, code page 437 (standard input when absent)");
    command->callback([options, &chosen] { chosen = [options] { return run_import(*options); }; });
}

}  // namespace orbytool
