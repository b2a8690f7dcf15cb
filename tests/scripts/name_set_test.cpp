// The names of earlier statements: found exactly, short and long alike, across the growth of
// the table and after it is emptied.
#include "scripts/name_set.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orby {
namespace {

TEST(NameSetTest, FindsExactlyTheNamesInsertedThroughGrowth) {
    std::vector<std::string> names;
    for (int i = 0; i < 5000; ++i)
        names.push_back(i % 3 == 0 ? "ITEM " + std::to_string(i) : "A LONGER STATEMENT NAME NUMBER " + std::to_string(i));
    NameSet set;  // no reserve: the table grows as names come
    for (const auto& name : names) set.insert(name);
    set.insert(names.front());  // again: still one
    EXPECT_EQ(set.size(), names.size());
    for (const auto& name : names) EXPECT_TRUE(set.contains(name)) << name;
    for (const char* absent : {"ITEM 1", "ITEM 30000", "A LONGER STATEMENT NAME NUMBER 3", "", "ITEM"})
        EXPECT_FALSE(set.contains(absent)) << absent;
    set.clear();
    EXPECT_FALSE(set.contains(names.back()));
    EXPECT_EQ(set.size(), 0u);
}

}  // namespace
}  // namespace orby
