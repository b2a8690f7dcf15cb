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

#include "platform/base/tokenizer.h"
#include "scripts/entry_split.h"
#include "scripts/name_set.h"
#include "scripts/region_table.h"
#include "scripts/statement_list.h"

#include <bitset>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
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
    // Each of these adds what it compiled to `list`, or records the fault and returns false.
    bool compile_statement(TextSpan statement, std::string_view keyword, StatementList& list);
    bool compile_description(TextSpan description, std::string_view keyword, StatementList& list);
    std::optional<Charge> compile_charge(TextSpan charge);
    // `named`: the regions of this description so far.
    bool compile_region(TextSpan region, StatementList& list, std::bitset<region_count>& named);
    void record(int message, std::size_t position);
    // The tokens of a stretch, with offsets into the whole script, in `tokens` (emptied first).
    void tokens_of(TextSpan span, std::vector<Token>& tokens) const;
    // The texts of tokens[first...] joined by one blank, in joined_.
    std::string_view join(std::size_t first = 0);

    // Working records, cleared at the start of each compilation.
    std::deque<TextFault> script_error;
    // The regions (by their row in the region table) that the descriptions already compiled
    // in this statement name, by full name or code: a set of 65 is a row of bits.
    std::bitset<region_count> previous_state_list;
    // The names of the statements already compiled in this script: views of the names kept by
    // the list being built, emptied before the list is handed out.
    NameSet previously_defined;

    // Scratch kept between statements, so that compiling allocates little beyond the result.
    std::vector<TextSpan> description_entries_;
    std::vector<TextSpan> charge_entries_;
    std::vector<TextSpan> region_entries_;
    std::vector<Token> tokens_;
    std::string upper_statement_;  // the statement being compiled, upper case
    std::string joined_;
};

}  // namespace orby
