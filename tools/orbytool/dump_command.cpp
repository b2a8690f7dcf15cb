// orbytool dump: everything a catalog, master data or help file holds: each chain with its
// records decoded and named by their kind, each B+ tree with its entries in key order.
//
// The kind of a chain's records follows from the file and the chain's name: "SYSTEM" holds
// system records; "Tax" and "Shipping" of a master data file (.DAT) hold statement lists;
// every other chain holds product records; a help file (.HLP) holds help entries. With --json a
// statement list is shown in the form of orbytool compile --json.
#include "check_report.h"
#include "command.h"
#include "statement_json.h"

#include "master/statement_terms.h"
#include "platform/base/cp437.h"
#include "platform/storage/database.h"
#include "platform/base/platform_error.h"
#include "store/record_kinds.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>

namespace orbytool {
namespace {

struct DumpOptions {
    std::string file;
    bool json = false;
};

orby::FileKind kind_of_file(std::string file) {
    std::transform(file.begin(), file.end(), file.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    auto ends_with = [&](const char* suffix) { return file.size() >= 4 && file.substr(file.size() - 4) == suffix; };
    if (ends_with(".DAT")) return orby::FileKind::master_data;
    if (ends_with(".HLP")) return orby::FileKind::help;
    return orby::FileKind::catalog;
}

std::string utf8(const std::string& text) { return orby::cp437::to_utf8(text); }

nlohmann::ordered_json term_json(const orby::NamedTerm& term) {
    if (const auto* integer = std::get_if<std::int64_t>(&term.value)) return *integer;
    if (const auto* real = std::get_if<double>(&term.value)) return *real;
    if (const auto* text = std::get_if<std::string>(&term.value)) return utf8(*text);
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& element : std::get<std::vector<orby::NamedTerm>>(term.value)) list.push_back(term_json(element));
    if (!term.is_compound) return list;
    return {{"functor", term.functor}, {"args", std::move(list)}};
}

// A record as JSON. A statement list is shown as orbytool compile shows a script; only a record
// that is not a statement list after all keeps the generic form.
nlohmann::ordered_json value_json(orby::RecordKind kind, const orby::Term& term, const orby::NamedTerm& named) {
    if (kind == orby::RecordKind::statement_list) {
        if (auto statements = orby::statement_list_from(term)) return statements_json(*statements);
    }
    return term_json(named);
}

// A term as text: functor(args), "strings" with JSON's escapes, [lists].
std::string term_text(const orby::NamedTerm& term) {
    if (const auto* integer = std::get_if<std::int64_t>(&term.value)) return std::to_string(*integer);
    if (const auto* real = std::get_if<double>(&term.value)) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.17g", *real);
        return buffer;
    }
    if (const auto* text = std::get_if<std::string>(&term.value)) return nlohmann::json(utf8(*text)).dump();
    std::string out;
    const auto& elements = std::get<std::vector<orby::NamedTerm>>(term.value);
    for (std::size_t i = 0; i < elements.size(); ++i) out += (i > 0 ? ", " : "") + term_text(elements[i]);
    if (!term.is_compound) return "[" + out + "]";
    return elements.empty() ? term.functor : term.functor + "(" + out + ")";
}

int run_dump(const DumpOptions& options) {
    orby::DatabaseService databases;
    constexpr int selector = 1;
    const auto file_kind = kind_of_file(options.file);
    nlohmann::ordered_json document = {{"chains", nlohmann::ordered_json::array()}, {"trees", nlohmann::ordered_json::array()}};
    try {
        databases.open_database(selector, options.file, orby::Place::in_file);
        for (const auto& chain : databases.chain_names(selector)) {
            const auto kind = orby::chain_record_kind(file_kind, chain);
            const auto records = databases.chain_records(selector, chain);
            if (!options.json) std::cout << "chain " << nlohmann::json(utf8(chain)).dump() << " (" << records.size() << " records)\n";
            nlohmann::ordered_json list = nlohmann::ordered_json::array();
            for (const auto& [ref, term] : records) {
                const auto named = orby::name_term(kind, term);
                if (options.json) list.push_back({{"ref", ref}, {"value", value_json(kind, term, named)}});
                else std::cout << "  " << ref << ": " << term_text(named) << '\n';
            }
            if (options.json) document["chains"].push_back({{"name", utf8(chain)}, {"records", std::move(list)}});
        }
        for (const auto& info : databases.tree_list(selector)) {
            const int tree = databases.open_tree(selector, info.name);
            const auto entries = databases.tree_entries(tree);
            databases.close_tree(tree);
            if (!options.json)
                std::cout << "tree " << nlohmann::json(utf8(info.name)).dump() << " key length " << info.key_length << ", order "
                          << info.order << " (" << entries.size() << " keys)\n";
            nlohmann::ordered_json list = nlohmann::ordered_json::array();
            for (const auto& entry : entries) {
                if (options.json) list.push_back({{"key", utf8(entry.key)}, {"ref", entry.ref}});
                else std::cout << "  " << nlohmann::json(utf8(entry.key)).dump() << " -> " << entry.ref << '\n';
            }
            if (options.json)
                document["trees"].push_back({{"name", utf8(info.name)},
                                             {"key_length", info.key_length},
                                             {"order", info.order},
                                             {"entries", std::move(list)}});
        }
        databases.close_database(selector);
    } catch (const orby::PlatformError& error) {
        report_database_error(options.file, error.number());
        return exit_error;
    }
    if (options.json) std::cout << document.dump(2) << '\n';
    return exit_ok;
}

}  // namespace

void add_dump_command(CLI::App& app, Action& chosen) {
    auto options = std::make_shared<DumpOptions>();
    CLI::App* command = app.add_subcommand(
        "dump", "Print every chain with its records and every B+ tree with its entries in key order");
    command->add_option("FILE", options->file, "Catalog (.DBA), master data (.DAT) or help (.HLP) file")->required();
    command->add_flag("--json", options->json,
                      "One JSON object: {\"chains\": [{\"name\", \"records\": [{\"ref\", \"value\"}]}], "
                      "\"trees\": [{\"name\", \"key_length\", \"order\", \"entries\": [{\"key\", \"ref\"}]}]}");
    command->callback([options, &chosen] { chosen = [options] { return run_dump(*options); }; });
}

}  // namespace orbytool
