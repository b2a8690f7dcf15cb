// orbytool section: prints one section of a catalog, or stores a text file as that section,
// checked as the section editor checks it, so that a merchant can keep the catalog's texts
// under version control.
#include "catalog_session.h"
#include "checker_output.h"
#include "command.h"

#include "platform/base/cp437.h"
#include "platform/base/message_numbers.h"
#include "platform/base/platform_error.h"
#include "platform/storage/file_services.h"
#include "scripts/script_compiler.h"
#include "store/category_list.h"
#include "store/record_kinds.h"

#include <algorithm>
#include <iostream>
#include <memory>

namespace orbytool {
namespace {

const std::vector<std::string> section_names = {"Title",       "News",   "Categories", "Letter Head",
                                                "Footer",      "Payment", "Tax",        "Shipping"};

struct SectionOptions {
    std::string catalog;
    std::string name;
    std::string file;  // empty: print the section
    bool store = false;
};

// The checks the section editor makes before it stores: a script must compile, a category list
// must not name a category the catalog keeps for itself. False after printing the fault.
bool section_is_sound(const SectionOptions& options, const std::string& text) {
    if (options.name == "Tax" || options.name == "Shipping") {
        orby::ScriptCompiler compiler;
        const bool tax = options.name == "Tax";
        if (tax ? compiler.compile_tax_script(text).has_value() : compiler.compile_shipping_script(text).has_value()) return true;
        if (const auto fault = compiler.take_script_error())
            print_diagnostic(std::cerr, options.file, text, fault->position, fault->message);
        return false;
    }
    if (options.name == "Categories") {
        std::size_t offset = 0;
        while (offset <= text.size()) {
            const std::size_t end = std::min(text.find('\n', offset), text.size());
            const auto names = orby::category_list(text.substr(offset, end - offset));
            if (!names.empty() && orby::is_reserved_category(names.front())) {
                print_diagnostic(std::cerr, options.file, text, offset, orby::message::reserved_category);
                return false;
            }
            offset = end + 1;
        }
    }
    return true;
}

int print_section(orby::CatalogStore& store, const CatalogPath& catalog, const SectionOptions& options) {
    if (!store.open_catalog(catalog.name)) return exit_error;
    const auto text = store.get_system_value(options.name);
    store.close_catalog();
    // The section's bytes as stored (code page 437), so that storing them again changes nothing.
    std::cout << text.value_or("");
    return exit_ok;
}

int store_section(orby::DatabaseService& databases, orby::CatalogStore& store, const CatalogPath& catalog,
                  const SectionOptions& options) {
    const auto text = read_input(options.file);
    if (!text) return exit_error;
    if (!section_is_sound(options, *text)) return exit_error;
    const bool existed = orby::files::file_exists(catalog.file);
    if (!(existed ? store.open_catalog(catalog.name) : store.create_catalog(catalog.name))) return exit_error;
    databases.begin_transaction(orby::catalog_database);
    if (!store.set_system_value(options.name, *text)) {
        // The store has undone the pending write and said why.
        try {
            databases.rollback_transaction(orby::catalog_database);
        } catch (const orby::PlatformError&) {
        }
        store.close_catalog();
        return exit_error;
    }
    databases.commit_transaction(orby::catalog_database);
    if (options.name == "Categories") {
        // Products stay in a category that the new list leaves out; say so, since the merchant
        // no longer sees them in ORBY's menus nor in the master copy.
        const auto listed = orby::category_list(*text);
        if (const auto chains = store.catalog_chain_names()) {
            for (const auto& chain : orby::category_list(*chains)) {
                if (chain == "SYSTEM" || std::find(listed.begin(), listed.end(), chain) != listed.end()) continue;
                const auto last = store.last_record_number(chain);
                if (last && *last >= 0)
                    std::cerr << catalog.file << ": note: " << orby::cp437::to_utf8(chain) << " holds " << *last + 1
                              << (*last == 0 ? " product" : " products") << " and is no longer listed\n";
            }
        }
    }
    store.close_catalog();
    return exit_ok;
}

int run_section(const SectionOptions& options) {
    CatalogSession session(catalog_path(options.catalog));
    return run_reporting_errors(session.catalog.file, [&] {
        return options.store ? store_section(session.databases, session.store, session.catalog, options)
                             : print_section(session.store, session.catalog, options);
    });
}

}  // namespace

void add_section_command(CLI::App& app, Action& chosen) {
    auto options = std::make_shared<SectionOptions>();
    CLI::App* command = app.add_subcommand(
        "section", "Print a section of a catalog, or store a text file as that section (checked as ORBY checks it)");
    command->add_option("CATALOG", options->catalog, "Catalog path without extension; created when storing into a missing one")
        ->required();
    command->add_option("NAME", options->name, "Title, News, Categories, Letter Head, Footer, Payment, Tax or Shipping")
        ->required()
        ->check(CLI::IsMember(section_names));
    CLI::Option* file = command->add_option("FILE", options->file, "Text to store, code page 437 (\"-\" for standard input)");
    command->callback([options, file, &chosen] {
        options->store = file->count() > 0;
        if (options->file == "-") options->file.clear();
        chosen = [options] { return run_section(*options); };
    });
}

}  // namespace orbytool
