// The product line format: what a typed product text becomes, and where each fault is shown.
#include "content/format/product_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orby {

void PrintTo(const TextFault& error, std::ostream* out) {
    *out << "error " << error.message << " at " << error.position;
}

namespace {

struct ParseCase {
    std::string text;
    std::vector<ProductLine> records;
};

TEST(ProductLines, TextsThatParse) {
    const std::string line39(39, 'L');
    const std::vector<ParseCase> cases = {
        {">Hammer $12.50 Claw hammer, steel\n>Saw $8 Crosscut saw",
         {{"Hammer", 12.5, " Claw hammer, steel\n"}, {"Saw", 8.0, " Crosscut saw"}}},
        // A ">" with nothing after it ends the list.
        {">A $1 x>", {{"A", 1.0, " x"}}},
        {">", {}},
        {" \n\t>", {}},
        {">$5 Widget", {{"", 5.0, " Widget"}}},
        {">A $1 big", {{"A", 1.0, " big"}}},
        {">" + line39 + " $1", {{line39, 1.0, ""}}},
        {">Hat$5", {{"Hat", 5.0, ""}}},
        // Only spaces, tabs and line feeds are trimmed from the short description.
        {">\t Big hat \n $5", {{"Big hat", 5.0, ""}}},
        {">\rHat\r$5", {{"\rHat\r", 5.0, ""}}},
        {">A $1\r\n>B $2\r\n", {{"A", 1.0, "\r\n"}, {"B", 2.0, "\r\n"}}},
        // The price is one token: the rest, even a full stop or a "$", is long description.
        {">A $12. x", {{"A", 12.0, ". x"}}},
        {">A $1.5e2x", {{"A", 150.0, "x"}}},
        {">A $1 costs $2", {{"A", 1.0, " costs $2"}}},
        // ">" and "$" inside names and numbers do not exist; everywhere else they count.
        {">A1$2>B_2 $3", {{"A1", 2.0, ""}, {"B_2", 3.0, ""}}},
    };
    for (const auto& c : cases) {
        ProductLineParser parser;
        auto records = parser.parse_product_text(c.text);
        ASSERT_TRUE(records) << "text: " << c.text;
        EXPECT_EQ(*records, c.records) << "text: " << c.text;
        EXPECT_FALSE(parser.take_product_record_error()) << "text: " << c.text;
    }
}

struct FaultCase {
    std::string text;
    TextFault error;
};

TEST(ProductLines, FaultsAndTheirPositions) {
    const std::string line40(40, 'L');
    const std::vector<FaultCase> cases = {
        {"Hammer $12", {3001, 0}},
        {"", {3001, 0}},
        {" \n \r", {3001, 0}},
        {"$5 >A $1", {3001, 0}},
        {">Hammer 12.50", {3002, 0}},
        // Positions count from the first character after the opening ">".
        {">A $1 x>\n", {3002, 7}},
        {">A $1 x>B", {3002, 7}},
        {">a>b $1", {3002, 0}},
        {">" + line40 + " $1", {3003, 0}},
        {">A $1\n>  " + line40 + "$1", {3003, 8}},
        {">Saw $x", {3004, 5}},
        {">A $1 x>B $y", {3004, 10}},
        {">A $-5", {3004, 3}},
        {">A $1e999", {3004, 3}},
        {">A $$1", {3004, 3}},
        // A "$" with nothing after it in its item points at the "$".
        {">A $", {3004, 2}},
        {">A $ \n\t", {3004, 2}},
        {">A $>B $1", {3004, 2}},
    };
    for (const auto& c : cases) {
        ProductLineParser parser;
        EXPECT_FALSE(parser.parse_product_text(c.text)) << "text: " << c.text;
        EXPECT_EQ(parser.take_product_record_error(), c.error) << "text: " << c.text;
        EXPECT_FALSE(parser.take_product_record_error()) << "text: " << c.text;
    }
}

TEST(ProductLines, TheLimitIsAParameter) {
    ProductLineParser parser;
    parser.set_maximum_line_item_length(5);
    ASSERT_TRUE(parser.parse_product_text(">abcd $1"));
    EXPECT_FALSE(parser.parse_product_text(">x $1 >abcde $1"));
    EXPECT_EQ(parser.take_product_record_error(), (TextFault{3003, 6}));
}

TEST(ProductLines, ErrorsAreTakenOldestFirst) {
    ProductLineParser parser;
    EXPECT_FALSE(parser.parse_product_text("x"));
    EXPECT_FALSE(parser.parse_product_text(">Saw $x"));
    EXPECT_TRUE(parser.parse_product_text(">Saw $1"));
    EXPECT_EQ(parser.take_product_record_error(), (TextFault{3001, 0}));
    EXPECT_EQ(parser.take_product_record_error(), (TextFault{3004, 5}));
    EXPECT_FALSE(parser.take_product_record_error());
}

TEST(ProductLines, OriginIsJustAfterTheOpeningMark) {
    EXPECT_EQ(product_text_origin(" \n>Saw $x"), 3u);
    EXPECT_EQ(product_text_origin(">"), 1u);
    EXPECT_FALSE(product_text_origin("Saw >"));
    EXPECT_FALSE(product_text_origin("  "));
}

}  // namespace
}  // namespace orby
