// The message table: texts by number, and the numeric form for numbers without a text.
#include "platform/base/message_table.h"

#include <gtest/gtest.h>

namespace orby {
namespace {

TEST(MessageTableTest, TextsAndTheNumericFallback) {
    const std::pair<int, const char*> cases[] = {
        {3031, "You must first define categories"},
        {3012, "The preposition \"ON\"  is missing."},
        {3006, "This is not a valid provence or state abbreviation."},
        {7021, "Drive is not ready."},
        {1305, "Error No : 1305"},
        {2002, "Error No : 2002"},
        {0, "Error No : 0"},
    };
    for (auto [code, text] : cases) EXPECT_EQ(message_text(code), text) << code;
}

}  // namespace
}  // namespace orby
