// The token scanner shared by the product line parser and the script compiler, and the
// text-to-real conversion both use for prices and amounts.
//
// Text is code page 437, one byte one character, so every offset here is a character offset.
// The scanner keeps no state: a caller scans a text from any offset that is not inside a token
// and gets the same tokens it would have got scanning from the start.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace orby {

enum class TokenKind {
    number,  // digits, possibly continued as a decimal real (12.50, 1E-2)
    name,    // a letter, then letters, digits and "_"
    symbol,  // any other single character: ">", "$", "%", ":", "_", ...
};

struct Token {
    std::size_t offset;     // of the token's first character, within the scanned text
    std::string_view text;  // a view into the scanned text
    TokenKind kind;

    std::size_t end() const { return offset + text.size(); }
    bool is(std::string_view word) const { return text == word; }
};

// Space and tab.
bool is_blank(unsigned char c);
// Line feed, vertical tab, form feed, carriage return.
bool is_line_break(unsigned char c);
// What separates tokens: a blank or a line break.
inline bool is_separator_space(unsigned char c) { return is_blank(c) || is_line_break(c); }
// A to Z, a to z and the accented letters of the code page (0x80-0x9A, 0xA0-0xA5).
bool is_letter(unsigned char c);
bool is_digit(unsigned char c);

// The first token of text at or after offset from; nothing when only blanks and line breaks
// (or nothing at all) remain.
std::optional<Token> next_token(std::string_view text, std::size_t from = 0);

// Every token of text, in order.
std::vector<Token> tokenize(std::string_view text);

// Whether text holds any token at all.
bool has_token(std::string_view text);

// The decimal text of a real number (digits, optionally "." and digits, optionally an exponent)
// as a finite double; nothing for anything else, including names such as INF or NAN and
// numbers too large for a double. Independent of the locale.
std::optional<double> text_to_real(std::string_view text);

}  // namespace orby
