// Dividing a script into statements, one at a time.
#include "scripts/statement_division.h"

#include "platform/base/message_numbers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orby {
namespace {

// Drains the divider through next() until it yields nothing, keeping each text, then checks that
// an exhausted divider stays empty.
std::vector<std::string> statements_of(StatementDivider& divider) {
    std::vector<std::string> statements;
    while (auto statement = divider.next()) statements.emplace_back(statement->text);
    EXPECT_FALSE(divider.next());
    return statements;
}

// Each statement keeps its trailing newline, and lines that come before the first ":" belong to
// the first statement.
TEST(StatementDivider, EveryLaterColonStartsAStatementAtItsLine) {
    struct Case {
        std::string text;
        std::vector<std::string> statements;
    };
    const std::vector<Case> cases = {
        {"A: $ 1", {"A: $ 1"}},
        {"A: $ 1\nB: $ 2\n", {"A: $ 1\n", "B: $ 2\n"}},
        // A statement runs over lines that hold no ":"; its name may too.
        {"NOTE\nMORE\nT: $ 1\n IN NY\nU: $ 2", {"NOTE\nMORE\nT: $ 1\n IN NY\n", "U: $ 2"}},
        // Two ":" on a later line: the second gives an empty statement at that line.
        {"A: $ 1\nB: $ 2 C: $ 3", {"A: $ 1\n", "", "B: $ 2 C: $ 3"}},
    };
    for (const auto& c : cases) {
        StatementDivider divider(c.text);
        EXPECT_FALSE(divider.fault()) << c.text;
        EXPECT_EQ(statements_of(divider), c.statements) << c.text;
    }
}

// On a fault, fault() reports it at offset 0 and next() still yields the whole text once, with the
// empty text giving one empty statement. Two ":" on the first line are a fault here, while on a
// later line they only split off an empty statement.
TEST(StatementDivider, FaultsOfTheDivisionLeaveTheWholeTextAsOneStatement) {
    struct Case {
        std::string text;
        int message;
    };
    const std::vector<Case> cases = {
        {"", message::no_colon},
        {"A $ 1\nB $ 2", message::no_colon},
        {"A: $ 1 B: $ 2\nC: $ 3", message::bad_format},
    };
    for (const auto& c : cases) {
        StatementDivider divider(c.text);
        EXPECT_EQ(divider.fault(), (TextFault{c.message, 0})) << c.text;
        EXPECT_EQ(statements_of(divider), std::vector<std::string>{c.text}) << c.text;
    }
}

// Offsets index the whole text, so each statement's text can be cut back out of it.
TEST(StatementDivider, OffsetsPointIntoTheWholeText) {
    const std::string text = "A: $ 1\nB: $ 2\nC: $ 3";
    StatementDivider divider(text);
    while (auto statement = divider.next()) EXPECT_EQ(text.substr(statement->offset, statement->text.size()), statement->text);
}

// Counting covers the whole text, not one statement: the two colons come from two lines, and the
// two commas from "$ 1," and "NY,".
TEST(SeparatorCounts, CountEachBoundingCharacter) {
    const SeparatorCounts counts = count_separators("A: $ 1, $ 2; $ 3 IN NY, NJ\nB: $ 1");
    EXPECT_EQ(counts.colons, 2u);
    EXPECT_EQ(counts.semicolons, 1u);
    EXPECT_EQ(counts.commas, 2u);
}

}  // namespace
}  // namespace orby
