// The script compiler: statements, descriptions, charges and regions, each checked in the order
// the language defines, stopping at the first fault.
#include "scripts/script_compiler.h"

#include "platform/base/cp437.h"
#include "platform/base/tokenizer.h"
#include "scripts/region_table.h"
#include "scripts/statement_division.h"

#include <cstdint>

namespace orby {
namespace {

constexpr std::string_view tax_keyword = "IN";
constexpr std::string_view shipping_keyword = "TO";

// Where the cursor goes for a fault of a whole entry: its first character that is not a space,
// tab or line feed (the separator after it when the entry is blank).
std::size_t entry_position(TextSpan entry) {
    std::size_t i = entry.text.find_first_not_of(" \t\n");
    return entry.offset + (i == std::string_view::npos ? entry.text.size() : i);
}

}  // namespace

std::optional<StatementList> ScriptCompiler::compile_tax_script(std::string_view text) {
    return compile(text, tax_keyword);
}

std::optional<StatementList> ScriptCompiler::compile_shipping_script(std::string_view text) {
    return compile(text, shipping_keyword);
}

std::optional<TextFault> ScriptCompiler::take_script_error() {
    if (script_error.empty()) return std::nullopt;
    TextFault earliest = script_error.front();
    script_error.pop_front();
    return earliest;
}

void ScriptCompiler::tokens_of(TextSpan span, std::vector<Token>& tokens) const {
    tokens.clear();
    std::size_t from = 0;
    while (auto token = next_token(span.text, from)) {
        from = token->end();
        token->offset += span.offset;
        tokens.push_back(*token);
    }
}

// Token texts joined by one blank: the form of statement names and full region names. Tokens
// never hold blanks, so equal joined texts mean equal token lists.
std::string_view ScriptCompiler::join(std::size_t first) {
    joined_.clear();
    for (std::size_t i = first; i < tokens_.size(); ++i) {
        if (i > first) joined_ += ' ';
        joined_ += tokens_[i].text;
    }
    return joined_;
}

void ScriptCompiler::record(int message, std::size_t position) {
    script_error.push_back({message, position});
}

std::optional<StatementList> ScriptCompiler::compile(std::string_view text, std::string_view keyword) {
    script_error.clear();
    previous_state_list.reset();
    previously_defined.clear();

    // Upper case changes neither ":" nor a line feed, so the text divides the same either way.
    StatementDivider divider(text);
    // A fault of the division is recorded before any statement is compiled; the text is then
    // compiled whole, which cannot succeed, but a recorded fault must never pass as success.
    if (auto fault = divider.fault()) record(fault->message, fault->position);

    // Sized once, for the most the text can hold: growing the arrays of tens of thousands of
    // statements, or rehashing the names defined so far, would copy them again and again; room
    // reserved and never used is never touched.
    const SeparatorCounts counts = count_separators(text);
    const std::size_t statement_room = counts.colons + 1;
    const std::size_t description_room = statement_room + counts.semicolons;
    const std::size_t entry_room = description_room + counts.commas;
    StatementList statements;
    statements.reserve(statement_room, description_room, entry_room, entry_room);
    previously_defined.reserve(statement_room);
    while (auto span = divider.next()) {
        // Each statement is upper-cased into the same buffer, which stays in the cache, instead
        // of copying the whole script first. Upper case keeps every character in place, so
        // offsets into the buffer plus the statement's offset are offsets into text; nothing
        // compiled keeps a view into the buffer.
        upper_statement_.assign(span->text);
        for (char& c : upper_statement_) c = static_cast<char>(cp437::to_upper(static_cast<std::uint8_t>(c)));
        if (!compile_statement({upper_statement_, span->offset}, keyword, statements)) {
            previously_defined.clear();
            return std::nullopt;
        }
        // Only now: a statement may refer to the ones above it, never to itself. The list keeps
        // the name where the view points.
        previously_defined.insert(statements.back().name);
    }
    previously_defined.clear();
    if (!script_error.empty()) return std::nullopt;
    return statements;
}

bool ScriptCompiler::compile_statement(TextSpan statement, std::string_view keyword, StatementList& list) {
    std::size_t colon = statement.text.find(':');
    if (colon == std::string_view::npos) {
        record(message::no_colon, statement.offset);
        return false;
    }
    tokens_of({statement.text.substr(0, colon), statement.offset}, tokens_);
    if (tokens_.empty() || tokens_.front().kind != TokenKind::name) {
        record(message::bad_name, statement.offset);
        return false;
    }
    const std::string_view name = list.add_statement(join());
    // The name goes into the table of defined names once the statement has compiled; its slot
    // is fetched now, while the statement is compiled, instead of stalling the insertion.
    previously_defined.prefetch(name);

    TextSpan body{statement.text.substr(colon + 1), statement.offset + colon + 1};
    previous_state_list.reset();
    split_entries(body, ';', description_entries_);
    if (description_entries_.empty()) {
        record(message::charge_expected, body.offset);
        return false;
    }
    for (TextSpan description : description_entries_) {
        if (!compile_description(description, keyword, list)) return false;
    }
    return true;
}

bool ScriptCompiler::compile_description(TextSpan description, std::string_view keyword, StatementList& list) {
    TextSpan charges = description;
    TextSpan regions{{}, description.offset + description.text.size()};
    std::size_t from = 0;
    while (auto token = next_token(description.text, from)) {
        if (token->is(keyword)) {
            charges.text = description.text.substr(0, token->offset);
            regions = {description.text.substr(token->end()), description.offset + token->end()};
            break;
        }
        from = token->end();
    }

    list.add_description();
    split_entries(charges, ',', charge_entries_);
    for (TextSpan entry : charge_entries_) {
        auto charge = compile_charge(entry);
        if (!charge) return false;
        list.add_charge(*charge);
    }
    split_entries(regions, ',', region_entries_);
    std::bitset<region_count> named;
    for (TextSpan entry : region_entries_) {
        if (!compile_region(entry, list, named)) {
            // Recorded after the fault itself: it is the one reported for an empty region entry,
            // which has no token to blame.
            record(message::region_repeated, entry_position(entry));
            return false;
        }
    }
    previous_state_list |= named;
    return true;
}

std::optional<Charge> ScriptCompiler::compile_charge(TextSpan charge) {
    tokens_of(charge, tokens_);
    const std::vector<Token>& tokens = tokens_;
    const bool percent_form = tokens.size() >= 2 && tokens[1].is("%");

    if (tokens.size() >= 3 && percent_form && tokens[2].is("ON")) {
        auto amount = text_to_real(tokens[0].text);
        if (!amount) {
            record(message::bad_number, tokens[0].offset);
            return std::nullopt;
        }
        Charge compiled{*amount, ChargeKind::percent, {}};
        if (tokens.size() == 3) {
            record(message::on_what, tokens[2].offset);
            return std::nullopt;
        }
        if (tokens[3].is("PRODUCT")) {
            if (tokens.size() > 4) {
                record(message::preposition_expected, tokens[4].offset);
                return std::nullopt;
            }
            return compiled;
        }
        const std::string_view item = join(3);
        if (!previously_defined.contains(item)) {
            record(message::undefined_item, tokens[3].offset);
            return std::nullopt;
        }
        // A view of joined_, which the list copies before anything is joined again.
        compiled.base = {ChargeBase::Kind::item, item};
        return compiled;
    }
    if (tokens.size() >= 3 && percent_form) {
        record(message::on_missing, tokens[2].offset);
        return std::nullopt;
    }
    if (tokens.size() == 2 && percent_form) {
        record(message::percent_of_what, tokens[0].offset);
        return std::nullopt;
    }
    if (tokens.size() == 2 && tokens[0].is("$")) {
        auto amount = text_to_real(tokens[1].text);
        if (!amount) {
            record(message::bad_number, tokens[0].offset);
            return std::nullopt;
        }
        return Charge{*amount, ChargeKind::dollor, {}};
    }
    if (!tokens.empty()) {
        record(message::not_understood, tokens[0].offset);
        return std::nullopt;
    }
    // An empty charge (",," or a leading ","): a charge was expected where there is none.
    record(message::charge_expected, entry_position(charge));
    return std::nullopt;
}

bool ScriptCompiler::compile_region(TextSpan region, StatementList& list, std::bitset<region_count>& named) {
    tokens_of(region, tokens_);
    const std::vector<Token>& tokens = tokens_;
    for (const Token& token : tokens) {
        if (token.kind != TokenKind::name) {
            record(message::semicolon_expected, token.offset);
            return false;
        }
    }

    std::optional<Region> found;
    if (tokens.size() == 1 && tokens[0].text.size() == 2) {
        found = find_region_by_code(tokens[0].text);
        if (!found) {
            record(message::unknown_code, tokens[0].offset);
            return false;
        }
    } else {
        found = find_region_by_name(join());
        if (!found) {
            // An empty entry has no word to blame; the caller's record then stands alone.
            if (!tokens.empty()) record(message::unknown_name, tokens[0].offset);
            return false;
        }
    }

    const std::size_t row = region_row(*found);
    if (previous_state_list.test(row)) {
        record(message::region_repeated, entry_position(region));
        return false;
    }
    named.set(row);
    list.add_table_region(*found);
    return true;
}

}  // namespace orby
