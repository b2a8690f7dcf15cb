// Statement lists survive the trip through the stored term; foreign terms are refused.
#include "master/statement_terms.h"

#include "scripts/script_compiler.h"

#include <gtest/gtest.h>

namespace orby {
namespace {

// A script with several lines, several charges per line and several regions must round-trip
// through its stored term into an equal list.
TEST(StatementTerms, CompiledScriptsComeBackUnchanged) {
    ScriptCompiler compiler;
    const auto statements = compiler.compile_tax_script(
        "STATE TAX: 6 % ON PRODUCT IN NEW YORK, NJ; 7.25 % ON PRODUCT, $ 2 IN CA\nCOUNTY TAX: 1 % ON STATE TAX IN NY\nFEE: $ 1");
    ASSERT_TRUE(statements);
    std::optional<StatementList> read;
    {
        // The list read keeps its own texts: the term it came from is gone when it is compared.
        const Term stored = statement_list_term(*statements);
        read = statement_list_from(stored);
    }
    // Both are optionals: they are equal only if the read succeeded and every statement matches.
    EXPECT_EQ(read, statements);
}

TEST(StatementTerms, TermsOfAnotherShapeAreNotStatementLists) {
    // The shape the foreign cases vary: a charge holds an amount and two small compounds, and a
    // description holds a list of charges and a list of region strings.
    const Term charge = compound(1, {Term(5.0), compound(2), compound(1)});
    const Term description = compound(1, {Term(TermList{charge}), Term(TermList{Term("NEW YORK"), Term("NY")})});
    const Term good = Term(TermList{compound(1, {Term("TAX"), Term(TermList{description})})});
    // Confirms the hand-built shape is accepted, so each refusal below is caused by its single
    // change.
    ASSERT_TRUE(statement_list_from(good));

    // Each foreign term differs from the good one in one place only, for example a kind of 3, an
    // amount of -5, or a region list with no code.
    const std::vector<std::pair<const char*, Term>> foreign = {
        {"a system record", compound(1, {Term("Title"), Term("x")})},
        {"a charge kind out of range",
         Term(TermList{compound(1, {Term("TAX"), Term(TermList{compound(1, {Term(TermList{compound(1, {Term(5.0), compound(3), compound(1)})}), Term(TermList{})})})})})},
        {"a negative amount",
         Term(TermList{compound(1, {Term("TAX"), Term(TermList{compound(1, {Term(TermList{compound(1, {Term(-5.0), compound(1), compound(1)})}), Term(TermList{})})})})})},
        {"a region without its code",
         Term(TermList{compound(1, {Term("TAX"), Term(TermList{compound(1, {Term(TermList{}), Term(TermList{Term("NEW YORK")})})})})})},
        {"a region that is not a string",
         Term(TermList{compound(1, {Term("TAX"), Term(TermList{compound(1, {Term(TermList{}), Term(TermList{Term(7), Term("NY")})})})})})},
        {"an item base without its name",
         Term(TermList{compound(1, {Term("TAX"), Term(TermList{compound(1, {Term(TermList{compound(1, {Term(5.0), compound(2), compound(2)})}), Term(TermList{})})})})})},
    };
    // A refused term gives an empty optional, not a partial list.
    for (const auto& [what, term] : foreign) EXPECT_FALSE(statement_list_from(term)) << what;
}

}  // namespace
}  // namespace orby
