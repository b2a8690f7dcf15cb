// orbytool products: checks a product text as the Product Entry editor does and lists the
// products it holds, or points at the first fault.
#include "checker_output.h"
#include "command.h"

#include "content/format/product_lines.h"
#include "platform/base/cp437.h"
#include "platform/base/tokenizer.h"

#include <cstdio>
#include <iostream>
#include <memory>

namespace orbytool {
namespace {

struct ProductsOptions {
    std::string file;
    bool json = false;
};

// The long description on one line: line breaks shown as blanks, outer blanks dropped.
std::string one_line(std::string_view desc) {
    std::string line;
    for (char c : desc) line += orby::is_line_break(static_cast<unsigned char>(c)) ? ' ' : c;
    // Line breaks have already become blanks, so trimming spaces and tabs removes them at the ends
    // too; "\n Claw hammer \n" gives "Claw hammer", and an all-blank description gives an empty
    // string.
    std::size_t begin = line.find_first_not_of(" \t");
    if (begin == std::string::npos) return {};
    std::size_t end = line.find_last_not_of(" \t");
    return line.substr(begin, end - begin + 1);
}

void print_listing(const std::vector<orby::ProductLine>& records) {
    for (const auto& record : records) {
        char price[64];
        // The price is right-aligned in twelve columns with two decimals, so 12.5 prints as "
        // 12.50".
        std::snprintf(price, sizeof price, "%12.2f", record.price);
        // Padding to 39 columns happens before conversion, while each code page 437 character is
        // one byte; std::min keeps a longer line unpadded and uncut instead of wrapping the size_t
        // subtraction.
        std::string line = record.line + std::string(39 - std::min<std::size_t>(39, record.line.size()), ' ');
        std::cout << orby::cp437::to_utf8(line) << price << "  " << orby::cp437::to_utf8(one_line(record.desc))
                  << '\n';
    }
    std::cout << records.size() << (records.size() == 1 ? " product\n" : " products\n");
}

nlohmann::ordered_json records_json(const std::vector<orby::ProductLine>& records) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& record : records) {
        // The description stays as stored here, with its line breaks, unlike the listing's
        // one_line form.
        list.push_back({{"line", orby::cp437::to_utf8(record.line)},
                        {"price", record.price},
                        {"desc", orby::cp437::to_utf8(record.desc)}});
    }
    // ordered_json keeps the keys in insertion order, so "ok" comes before "records" in the
    // output.
    return {{"ok", true}, {"records", std::move(list)}};
}

int run_products(const ProductsOptions& options) {
    auto text = read_input(options.file);
    if (!text) return exit_error;

    orby::ProductLineParser parser;
    parser.set_maximum_line_item_length(orby::standard_line_item_length);
    auto records = parser.parse_product_text(*text);
    if (records) {
        if (options.json) {
            print_json(records_json(*records));
        } else {
            print_listing(*records);
        }
        return exit_ok;
    }
    auto error = parser.take_product_record_error();
    if (!error) return exit_error;  // the parser always leaves a row when it fails
    if (options.json) {
        // JSON reports the parser's own position, while the text diagnostic maps the fault to an
        // offset in the input through product_fault_offset.
        print_json(fault_json(error->message, error->position));
    } else {
        print_diagnostic(std::cerr, options.file, *text, product_fault_offset(*text, *error), error->message);
    }
    return exit_error;
}

}  // namespace

void add_products_command(CLI::App& app, Action& chosen) {
    auto options = std::make_shared<ProductsOptions>();
    CLI::App* command = app.add_subcommand(
        "products", "Check a product text (\">Hammer $12.50 Claw hammer\") and list its products");
    command->add_option("FILE", options->file, "Product text, code page 437")->required();
    command->add_flag("--json", options->json, "Print the products or the fault as JSON");
    // The options are filled in during parsing, before this callback runs; the shared_ptr keeps
    // them alive inside the chosen action after this function returns.
    command->callback([options, &chosen] { chosen = [options] { return run_products(*options); }; });
}

}  // namespace orbytool
