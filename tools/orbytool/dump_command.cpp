// orbytool dump: everything a catalog, master data or help file holds: each chain with its
// records decoded and named by their kind, each B+ tree with its entries in key order.
//
// The kind of a chain's records follows from the file and the chain's name: "SYSTEM" holds
// system records; "Tax" and "Shipping" of a master data file (.DAT) hold statement lists;
// every other chain holds product records; a help file (.HLP) holds help entries. With --json a
// statement list is shown in the form of orbytool compile --json.
#include "check_report.h"
#include "command.h"
#include "json_text.h"
#include "statement_json.h"

#include "master/statement_terms.h"
#include "platform/base/cp437.h"
#include "platform/storage/database.h"
#include "store/record_kinds.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string_view>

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

// A term as text: functor(args), "strings" with JSON's escapes, [lists].
std::string term_text(const orby::NamedTerm& term) {
    if (const auto* integer = std::get_if<std::int64_t>(&term.value)) return std::to_string(*integer);
    if (const auto* real = std::get_if<double>(&term.value)) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.17g", *real);
        return buffer;
    }
    if (const auto* text = std::get_if<std::string>(&term.value)) return json_string(*text);
    std::string out;
    const auto& elements = std::get<std::vector<orby::NamedTerm>>(term.value);
    for (std::size_t i = 0; i < elements.size(); ++i) out += (i > 0 ? ", " : "") + term_text(elements[i]);
    if (!term.is_compound) return "[" + out + "]";
    return elements.empty() ? term.functor : term.functor + "(" + out + ")";
}

// Writes the JSON document as it is read, in exactly the layout of one document dumped with an
// indent of 2, so that a catalog of any size is dumped in constant memory: each record or
// entry is made a small JSON value, dumped, indented to its depth and sent on. Output is
// gathered in a buffer and written in large blocks.
class JsonStream {
public:
    JsonStream() { buffer_.reserve(block + 4096); }
    ~JsonStream() { flush(); }
    JsonStream(const JsonStream&) = delete;
    JsonStream& operator=(const JsonStream&) = delete;

    void raw(std::string_view text) {
        buffer_ += text;
        if (buffer_.size() >= block) flush();
    }
    // Opens an array as the value of `key` at `depth` (its members are one deeper).
    void open_array(int depth, std::string_view key) {
        field_name(depth, key);
        buffer_ += '[';
        first_ = true;
    }
    // One member of the open array, at `depth`.
    void element(int depth, const nlohmann::ordered_json& value) {
        buffer_ += first_ ? "\n" : ",\n";
        pad(depth);
        const std::string text = value.dump(2);
        std::size_t from = 0;
        for (std::size_t line_end = text.find('\n'); line_end != std::string::npos; line_end = text.find('\n', from)) {
            buffer_.append(text, from, line_end + 1 - from);
            pad(depth);
            from = line_end + 1;
        }
        buffer_.append(text, from);
        first_ = false;
        if (buffer_.size() >= block) flush();
    }
    // An entry of a tree: {"key", "ref"}.
    void entry(int depth, const orby::TreeEntry& entry) {
        open_element(depth, "key");
        text_value(entry.key);
        next_field(depth + 1, "ref");
        buffer_ += std::to_string(entry.ref);
        close_element(depth);
    }
    // Closes the open array; an empty one stays "[]" as a whole dump shows it.
    void close_array(int depth) {
        if (!first_) {
            buffer_ += '\n';
            pad(depth);
        }
        buffer_ += ']';
    }
    // Starts an object that is a member of an array; closes it.
    void open_member(bool& first) {
        buffer_ += first ? "\n" : ",\n";
        first = false;
        pad(2);
        buffer_ += "{\n";
    }
    void close_member() {
        buffer_ += '\n';
        pad(2);
        buffer_ += '}';
    }
    void field(int depth, std::string_view key, const nlohmann::ordered_json& value) {
        field_name(depth, key);
        buffer_ += value.dump(2);
        buffer_ += ",\n";
    }
    // A record of a chain: {"ref", "value"}, with the value's term written straight into the
    // output in the layout nlohmann gives it, without building a JSON tree per record (real
    // numbers are still formatted by nlohmann). A statement list is shown as orbytool compile
    // shows a script; a record that is not one after all keeps the generic form.
    void record(int depth, orby::RecordRef ref, orby::RecordKind kind, const orby::Term& term,
                const orby::NamedTerm& named) {
        if (kind == orby::RecordKind::statement_list) {
            if (auto statements = orby::statement_list_from(term)) {
                element(depth, {{"ref", ref}, {"value", statements_json(*statements)}});
                return;
            }
        }
        open_element(depth, "ref");
        buffer_ += std::to_string(ref);
        next_field(depth + 1, "value");
        write_term(depth + 1, named);
        close_element(depth);
    }
    void flush() {
        std::fwrite(buffer_.data(), 1, buffer_.size(), stdout);
        buffer_.clear();
    }

private:
    static constexpr std::size_t block = 1 << 16;
    // "key": at depth, for the value that follows.
    void field_name(int depth, std::string_view key) {
        pad(depth);
        buffer_ += '"';
        buffer_ += key;
        buffer_ += "\": ";
    }
    // An object member of the open array, written field by field: opened with its first field's
    // name, each further field after the one before, then closed.
    void open_element(int depth, std::string_view first_key) {
        buffer_ += first_ ? "\n" : ",\n";
        first_ = false;
        pad(depth);
        buffer_ += "{\n";
        field_name(depth + 1, first_key);
    }
    void next_field(int depth, std::string_view key) {
        buffer_ += ",\n";
        field_name(depth, key);
    }
    void close_element(int depth) {
        buffer_ += '\n';
        pad(depth);
        buffer_ += '}';
        if (buffer_.size() >= block) flush();
    }
    void text_value(const std::string& text) { append_json_string(buffer_, text); }
    // A term in the generic form (a number, a string, a list as an array, a compound as
    // {"functor", "args"}), its first line already placed at `depth`.
    void write_term(int depth, const orby::NamedTerm& named) {
        if (const auto* integer = std::get_if<std::int64_t>(&named.value)) {
            buffer_ += std::to_string(*integer);
            return;
        }
        if (const auto* real = std::get_if<double>(&named.value)) {
            buffer_ += nlohmann::ordered_json(*real).dump();
            return;
        }
        if (const auto* text = std::get_if<std::string>(&named.value)) {
            text_value(*text);
            return;
        }
        const auto& elements = std::get<std::vector<orby::NamedTerm>>(named.value);
        int list_depth = depth;
        if (named.is_compound) {
            buffer_ += "{\n";
            pad(depth + 1);
            buffer_ += "\"functor\": ";
            append_json_string(buffer_, named.functor);
            buffer_ += ",\n";
            pad(depth + 1);
            buffer_ += "\"args\": ";
            list_depth = depth + 1;
        }
        if (elements.empty()) {
            buffer_ += "[]";
        } else {
            buffer_ += "[\n";
            for (std::size_t i = 0; i < elements.size(); ++i) {
                if (i > 0) buffer_ += ",\n";
                pad(list_depth + 1);
                write_term(list_depth + 1, elements[i]);
            }
            buffer_ += '\n';
            pad(list_depth);
            buffer_ += ']';
        }
        if (named.is_compound) {
            buffer_ += '\n';
            pad(depth);
            buffer_ += '}';
        }
    }

    void pad(int depth) { buffer_.append(static_cast<std::size_t>(depth) * 2, ' '); }
    std::string buffer_;
    bool first_ = true;
};

void dump_json(orby::DatabaseService& databases, int selector, orby::FileKind file_kind) {
    // Depths: 0 the document, 1 its two arrays, 2 a chain or tree, 3 its fields, 4 a record.
    JsonStream json;
    json.raw("{\n");
    json.open_array(1, "chains");
    bool first_chain = true;
    for (const auto& chain : databases.chain_names(selector)) {
        const auto kind = orby::chain_record_kind(file_kind, chain);
        json.open_member(first_chain);
        json.field(3, "name", utf8(chain));
        json.open_array(3, "records");
        databases.for_each_chain_record(selector, chain, [&](orby::RecordRef ref, const orby::Term& term) {
            json.record(4, ref, kind, term, orby::name_term(kind, term));
        });
        json.close_array(3);
        json.close_member();
    }
    json.raw(first_chain ? "]" : "\n  ]");
    json.raw(",\n");
    json.open_array(1, "trees");
    bool first_tree = true;
    for (const auto& info : databases.tree_list(selector)) {
        json.open_member(first_tree);
        json.field(3, "name", utf8(info.name));
        json.field(3, "key_length", info.key_length);
        json.field(3, "order", info.order);
        json.open_array(3, "entries");
        const int tree = databases.open_tree(selector, info.name);
        databases.for_each_tree_entry(tree, [&](const orby::TreeEntry& entry) { json.entry(4, entry); });
        databases.close_tree(tree);
        json.close_array(3);
        json.close_member();
    }
    json.raw(first_tree ? "]" : "\n  ]");
    json.raw("\n}\n");
}

void dump_text(orby::DatabaseService& databases, int selector, orby::FileKind file_kind) {
    for (const auto& chain : databases.chain_names(selector)) {
        const auto kind = orby::chain_record_kind(file_kind, chain);
        std::cout << "chain " << json_string(chain) << " ("
                  << databases.chain_references(selector, chain).size() << " records)\n";
        databases.for_each_chain_record(selector, chain, [&](orby::RecordRef ref, const orby::Term& term) {
            std::cout << "  " << ref << ": " << term_text(orby::name_term(kind, term)) << '\n';
        });
    }
    for (const auto& info : databases.tree_list(selector)) {
        const int tree = databases.open_tree(selector, info.name);
        std::cout << "tree " << json_string(info.name) << " key length " << info.key_length << ", order "
                  << info.order << " (" << databases.tree_statistics(tree).keys << " keys)\n";
        databases.for_each_tree_entry(tree, [&](const orby::TreeEntry& entry) {
            std::cout << "  " << json_string(entry.key) << " -> " << entry.ref << '\n';
        });
        databases.close_tree(tree);
    }
}

int run_dump(const DumpOptions& options) {
    orby::DatabaseService databases;
    constexpr int selector = 1;
    const auto file_kind = kind_of_file(options.file);
    return run_reporting_errors(options.file, [&] {
        databases.open_database(selector, options.file, orby::Place::in_file);
        if (options.json)
            dump_json(databases, selector, file_kind);
        else
            dump_text(databases, selector, file_kind);
        databases.close_database(selector);
        return exit_ok;
    });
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
