// Texts kept by an arena stay where they were put, whatever is kept after them.
#include "platform/base/text_arena.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orby {
namespace {

TEST(TextArena, KeptTextsStayPutAcrossBlocksAndMoves) {
    TextArena arena;
    std::vector<std::string_view> kept;
    std::vector<std::string> texts;
    for (int i = 0; i < 20000; ++i) texts.push_back("text number " + std::to_string(i));
    texts.push_back(std::string(200000, 'x'));  // longer than a block
    texts.push_back("after the long one");
    for (const auto& text : texts) kept.push_back(arena.keep(text));
    EXPECT_TRUE(arena.keep("").empty());
    TextArena moved = std::move(arena);
    for (std::size_t i = 0; i < texts.size(); ++i) ASSERT_EQ(kept[i], texts[i]) << i;
}

}  // namespace
}  // namespace orby
