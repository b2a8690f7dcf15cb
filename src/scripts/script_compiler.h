// The script compiler: checks a tax or shipping script and turns it into a statement list, or
// reports the first fault as a message number and a character offset into the script.
//
// The two scripts share one language and differ only in the word that introduces a region
// list: "IN" for tax, "TO" for shipping. Compilation is a pure function of the text apart from
// the working records below, cleared at the start of each compilation; the errors stay
// available to take_script_error until the next one.
#pragma once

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

struct ScriptError {
    int message;
    std::size_t position;  // offset into the script text

    bool operator==(const ScriptError&) const = default;
};

namespace script_message {
inline constexpr int bad_number = 3005;          // "Error in number"
inline constexpr int unknown_code = 3006;        // "This is not a valid provence or state abbreviation."
inline constexpr int unknown_name = 3007;        // "This is not a valid provence or state name."
inline constexpr int semicolon_expected = 3008;  // "A semi colon, ';' is expected somewhere on this line."
inline constexpr int region_repeated = 3009;     // "Tax or shipping for this state has already been specified."
inline constexpr int on_what = 3010;             // "\"ON\" what?"
inline constexpr int undefined_item = 3011;      // "This item has not been defined."
inline constexpr int on_missing = 3012;          // "The preposition \"ON\"  is missing."
inline constexpr int percent_of_what = 3013;     // "on what?"
inline constexpr int not_understood = 3014;      // "Don't understand this statement."
inline constexpr int bad_name = 3015;            // "There is an error in the name."
inline constexpr int no_colon = 3016;            // "There should be a colon, ':', somewhere in this text."
inline constexpr int bad_format = 3017;          // "Bad text format."
inline constexpr int charge_expected = 3018;     // "Number or '$' is expected."
inline constexpr int preposition_expected = 3019;  // "A preposition is expected here."
}  // namespace script_message

class ScriptCompiler {
public:
    std::optional<StatementList> compile_tax_script(std::string_view text);
    std::optional<StatementList> compile_shipping_script(std::string_view text);

    // The earliest error of the last compilation, removed; nothing when none is left.
    std::optional<ScriptError> take_script_error();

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
    std::deque<ScriptError> script_error;
    // Every full name and code of the descriptions already compiled in this statement.
    std::unordered_set<std::string> previous_state_list;
    // The names of the statements already compiled in this script.
    std::unordered_set<std::string> previously_defined;
};

}  // namespace orby
