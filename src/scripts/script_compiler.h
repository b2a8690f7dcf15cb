// The script compiler: checks a tax or shipping script and turns it into a statement list, or
// reports the first fault as a message number and a character offset into the script.
//
// The two scripts share one language and differ only in the word that introduces a region
// list: "IN" for tax, "TO" for shipping. Compilation is a pure function of the text apart from
// the working records below, cleared at the start of each compilation; the errors stay
// available to take_script_error until the next one.
#pragma once

#include "platform/base/message_numbers.h"
#include "platform/base/text_fault.h"

#include "scripts/entry_split.h"
#include "scripts/statement_list.h"

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace orby {


class ScriptCompiler {
public:
    std::optional<StatementList> compile_tax_script(std::string_view text);
    std::optional<StatementList> compile_shipping_script(std::string_view text);

    // The earliest error of the last compilation, removed; nothing when none is left.
    std::optional<TextFault> take_script_error();

private:
    std::optional<StatementList> compile(std::string_view text, std::string_view keyword);
    std::vector<TextSpan> divide_into_statements(std::string_view text);
    std::optional<Statement> compile_statement(TextSpan statement, std::string_view keyword);
    std::optional<Description> compile_description(TextSpan description, std::string_view keyword);
    std::optional<Charge> compile_charge(TextSpan charge);
    bool compile_region(TextSpan region, std::vector<std::string>& regions);
    void record(int message, std::size_t position);

    // Working records, cleared at the start of each compilation.
    std::vector<std::size_t> token_position;  // the ":" offsets, then the statements' starts
    std::deque<TextFault> script_error;
    // Every full name and code of the descriptions already compiled in this statement.
    std::unordered_set<std::string> previous_state_list;
    // The names of the statements already compiled in this script.
    std::unordered_set<std::string> previously_defined;
};

}  // namespace orby
