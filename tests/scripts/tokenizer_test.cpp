// The token scanner and the text-to-real conversion that prices and amounts go through.
#include "platform/base/tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orby {
namespace {

// Keeps only each token's text and drops its offset and kind.
std::vector<std::string> texts_of(std::string_view text) {
    std::vector<std::string> texts;
    for (const Token& token : tokenize(text)) texts.emplace_back(token.text);
    return texts;
}

struct TokenCase {
    std::string text;
    std::vector<std::string> tokens;
};

// A sign never joins a number, and a dot joins one only when a digit follows it, and only once. An
// "E" with no digits after it stays a separate name, as in "1E" and "1.5E". An underscore inside a
// name is part of it, but an underscore that starts a word stands alone. Blanks, tabs, line feeds
// and the other spacing characters only separate tokens.
TEST(Tokenizer, DividesTextAsTheLanguageDefines) {
    const std::vector<TokenCase> cases = {
        {"12.50", {"12.50"}},
        {"7", {"7"}},
        {"1E-2", {"1E-2"}},
        {"1e5 2E3", {"1e5", "2E3"}},
        {"5.", {"5", "."}},
        {"5. ", {"5", "."}},
        {"12.5.3", {"12.5", ".", "3"}},
        {"1.5E+3X", {"1.5E+3", "X"}},
        {"1E", {"1", "E"}},
        {"1E+3", {"1", "E", "+", "3"}},
        {"1.5E", {"1.5", "E"}},
        {"5TH", {"5", "TH"}},
        {"5%ON PRODUCT", {"5", "%", "ON", "PRODUCT"}},
        {"$7", {"$", "7"}},
        {"-5", {"-", "5"}},
        {"A_1 _B", {"A_1", "_", "B"}},
        {"STATE   TAX:", {"STATE", "TAX", ":"}},
        {"\x82t\x82 \xA4o", {"\x82t\x82", "\xA4o"}},  // accented letters make names
        {"\x9B" "5", {"\x9B", "5"}},                  // the cent sign is no letter
        {">Hammer\t$12.50\r\nX", {">", "Hammer", "$", "12.50", "X"}},
        {" \t\n\v\f\r", {}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(texts_of(c.text), c.tokens) << "text: " << c.text;
}

// Scanning from offset 2 skips the blank there and returns "$" at offset 3 of the whole string.
// Nothing is returned when only blanks remain. A call without a start scans from the beginning.
TEST(Tokenizer, ScanningFromAnOffsetGivesOffsetsInTheWholeText) {
    auto token = next_token("A  $ 12", 2);
    ASSERT_TRUE(token);
    EXPECT_EQ(token->offset, 3u);
    EXPECT_EQ(token->text, "$");
    EXPECT_EQ(token->kind, TokenKind::symbol);
    EXPECT_FALSE(next_token("A  ", 1));
    EXPECT_EQ(next_token("x 12.5")->kind, TokenKind::name);
    EXPECT_EQ(next_token("12.5", 0)->kind, TokenKind::number);
}

// The whole text must be an unsigned decimal: trailing letters, a leading sign, a hex prefix, INF,
// NAN and a value too large for a double such as 1E999 all give nothing.
TEST(Tokenizer, TextToRealTakesOnlyDecimalNumbers) {
    const std::vector<std::pair<std::string, std::optional<double>>> cases = {
        {"12.50", 12.5}, {"8", 8.0},          {"1E-2", 0.01},         {"5.", 5.0},
        {"x", {}},       {"INF", {}},         {"NAN", {}},            {"1E999", {}},
        {"", {}},        {"-5", {}},          {"12.5x", {}},          {"0x10", {}},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(text_to_real(text), expected) << "text: " << text;
}

}  // namespace
}  // namespace orby
