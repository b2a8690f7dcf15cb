// orbytool import: adds the products of a product text (a price list exported from elsewhere,
// say) to a category of a catalog, all of them or none.
#include "catalog_session.h"
#include "checker_output.h"
#include "command.h"

#include "content/format/product_lines.h"
#include "platform/base/cp437.h"
#include "platform/storage/file_services.h"
#include "platform/base/platform_error.h"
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

    CatalogSession session(catalog_path(options.catalog));
    const std::string& file = session.catalog.file;
    const std::string& name = session.catalog.name;
    orby::CatalogStore& store = session.store;
    const bool existed = orby::files::file_exists(file);
    bool added = false;
    // A catalog made only for this import goes again with it, unless the products are in.
    auto abandon = [&] {
        store.close_catalog();
        if (!existed && !added) store.delete_catalog(name);
    };
    return run_reporting_errors(
        file,
        [&] {
            if (!(existed ? store.open_catalog(name) : store.create_catalog(name))) return exit_error;
            added = add_all(session.databases, store, *category, *products);
            if (!added) {
                abandon();
                return exit_error;
            }
            auto categories = store.get_system_value("Categories");
            store.close_catalog();
            std::cout << file << ": " << products->size() << (products->size() == 1 ? " product" : " products")
                      << " added to " << options.category << '\n';
            if (!categories || !lists_category(*categories, *category)) {
                std::cerr << file << ": note: " << options.category
                          << " is not in the catalog's category list; ORBY shows its products once it is\n";
            }
            return exit_ok;
        },
        abandon);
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
