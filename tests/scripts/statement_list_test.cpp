// The flat statement list: views over what was added, and copies and moves that keep their
// texts valid when the list they came from is gone.
#include "scripts/statement_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace orby {
namespace {

// Built from texts that die with the function, so that every view the list hands out must
// point into the list itself.
StatementList two_statements() {
    StatementList list;
    std::string name = "STATE TAX", item = "STATE TAX", full = "NEW YORK", code = "NY";
    list.add_statement(name);
    list.add_description();
    list.add_charge({6, ChargeKind::percent, {}});
    list.add_region({.code = code, .name = full});
    list.add_description();
    list.add_charge({2, ChargeKind::dollor, {}});
    name = "COUNTY TAX";
    list.add_statement(name);
    list.add_description();
    list.add_charge({1, ChargeKind::percent, {ChargeBase::Kind::item, item}});
    name = item = full = code = "overwritten";
    return list;
}

void expect_two_statements(const StatementList& list) {
    ASSERT_EQ(list.size(), 2u);
    const Statement state = list[0];
    EXPECT_EQ(state.name, "STATE TAX");
    ASSERT_EQ(state.descriptions.size(), 2u);
    EXPECT_EQ(state.descriptions[0].charges.size(), 1u);
    ASSERT_EQ(state.descriptions[0].regions.size(), 1u);
    EXPECT_EQ(state.descriptions[0].regions[0].name, "NEW YORK");
    EXPECT_EQ(state.descriptions[0].regions[0].code, "NY");
    EXPECT_EQ(state.descriptions[1].charges[0].amount, 2);
    EXPECT_TRUE(state.descriptions[1].regions.empty());
    const Statement county = list.back();
    EXPECT_EQ(county.name, "COUNTY TAX");
    ASSERT_EQ(county.descriptions.size(), 1u);
    EXPECT_EQ(county.descriptions.front().charges[0].base.item, "STATE TAX");
}

TEST(StatementList, ViewsShowWhatWasAddedInOrder) { expect_two_statements(two_statements()); }

TEST(StatementList, CopiesAndMovesOutliveTheirSource) {
    auto original = std::make_unique<StatementList>(two_statements());
    const StatementList copy = *original;
    StatementList assigned;
    assigned = *original;
    const StatementList moved = std::move(*original);
    original.reset();
    expect_two_statements(copy);
    expect_two_statements(assigned);
    expect_two_statements(moved);
    EXPECT_EQ(copy, moved);
}

TEST(StatementList, EqualityLooksAtEveryPart) {
    const StatementList base = two_statements();
    StatementList other_amount;
    other_amount.add_statement("STATE TAX");
    other_amount.add_description();
    other_amount.add_charge({6.5, ChargeKind::percent, {}});
    EXPECT_NE(base, other_amount);

    // The same charges split differently between descriptions are a different list.
    StatementList one_description;
    one_description.add_statement("STATE TAX");
    one_description.add_description();
    one_description.add_charge({6, ChargeKind::percent, {}});
    one_description.add_charge({2, ChargeKind::dollor, {}});
    one_description.add_region({.code = "NY", .name = "NEW YORK"});
    one_description.add_statement("COUNTY TAX");
    one_description.add_description();
    one_description.add_charge({1, ChargeKind::percent, {ChargeBase::Kind::item, "STATE TAX"}});
    EXPECT_NE(base, one_description);
    EXPECT_EQ(base, two_statements());
}

}  // namespace
}  // namespace orby
