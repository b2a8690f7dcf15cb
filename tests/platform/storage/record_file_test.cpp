// Record text files: the format, and reading up to the first bad record.
#include "platform/storage/record_file.h"

#include <gtest/gtest.h>

namespace orby {
namespace {

TEST(RecordFileTest, FormatsAndReadsBackEveryKindOfField) {
    const std::vector<TextRecord> records = {
        {"start_window_colors", {std::int64_t{7}, std::int64_t{-3}}},
        {"start_menu_state", {std::string("Catalog"), std::string("Revise\\Organize")}},
        {"odd", {std::string("say \"hi\"\x81")}},
        {"empty", {}},
    };
    const std::string text = format_records(records);
    EXPECT_TRUE(text.starts_with("start_window_colors(7,-3)\nstart_menu_state(\"Catalog\",\"Revise\\\\Organize\")\n")) << text;
    EXPECT_EQ(parse_records(text), records);
}

struct DamagedCase {
    const char* text;
    std::size_t records_kept;
};

TEST(RecordFileTest, StopsAtTheFirstBadRecord) {
    const std::vector<DamagedCase> cases = {
        {"a(1)\nb(2)\n", 2},
        {"a(1)\r\n\n  b( 2 , \"x\" )  \r\n", 2},  // blanks, CRLF and empty lines are fine
        {"a(1)\nb(2\nc(3)\n", 1},                 // truncated record ends the reading
        {"a(1)\nb(\"open\nc(3)\n", 1},             // unterminated text
        {"a(1) junk\nb(2)\n", 0},
        {"(1)\n", 0},
        {"a(1,)\n", 0},
        {"a(99999999999999999999999)\n", 0},      // number out of any range
        {"\x01\x02\xff\x00", 0},
        {"a(1)\nb(2)", 2},                        // no line feed after the last record
    };
    for (const auto& c : cases) EXPECT_EQ(parse_records(c.text).size(), c.records_kept) << c.text;
}

}  // namespace
}  // namespace orby
