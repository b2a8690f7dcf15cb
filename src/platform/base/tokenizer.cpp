// The token scanner: numbers, names and single characters, separated by blanks and line breaks.
#include "platform/base/tokenizer.h"

#include <charconv>
#include <cmath>

namespace orby {
namespace {

bool is_exponent_mark(unsigned char c) { return c == 'E' || c == 'e'; }

unsigned char at(std::string_view text, std::size_t i) {
    return i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
}

std::size_t skip_digits(std::string_view text, std::size_t i) {
    while (i < text.size() && is_digit(at(text, i))) ++i;
    return i;
}

// A number starting at i (a digit). The digits alone are the token unless they are followed by
// "." or "E" and then a digit (or "-" and a digit); only then does the token go on as far as a
// decimal real number reaches, so that "5." is the number 5 and a full stop.
std::size_t number_end(std::string_view text, std::size_t i) {
    std::size_t end = skip_digits(text, i);
    unsigned char mark = at(text, end);
    if (mark != '.' && !is_exponent_mark(mark)) return end;
    bool goes_on = is_digit(at(text, end + 1)) || (at(text, end + 1) == '-' && is_digit(at(text, end + 2)));
    if (!goes_on) return end;

    if (mark == '.') end = skip_digits(text, end + 1);
    if (is_exponent_mark(at(text, end))) {
        std::size_t exponent = end + 1;
        if (at(text, exponent) == '-' || at(text, exponent) == '+') ++exponent;
        if (is_digit(at(text, exponent))) end = skip_digits(text, exponent);
    }
    return end;
}

std::size_t name_end(std::string_view text, std::size_t i) {
    ++i;
    while (i < text.size()) {
        unsigned char c = at(text, i);
        if (!is_letter(c) && !is_digit(c) && c != '_') break;
        ++i;
    }
    return i;
}

}  // namespace

bool is_blank(unsigned char c) { return c == ' ' || c == '\t'; }

bool is_line_break(unsigned char c) { return c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool is_letter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0x80 && c <= 0x9A) ||
           (c >= 0xA0 && c <= 0xA5);
}

bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

std::optional<Token> next_token(std::string_view text, std::size_t from) {
    std::size_t start = from;
    while (start < text.size() && is_separator_space(at(text, start))) ++start;
    if (start >= text.size()) return std::nullopt;

    unsigned char first = at(text, start);
    if (is_digit(first)) {
        std::size_t end = number_end(text, start);
        return Token{start, text.substr(start, end - start), TokenKind::number};
    }
    if (is_letter(first)) {
        std::size_t end = name_end(text, start);
        return Token{start, text.substr(start, end - start), TokenKind::name};
    }
    return Token{start, text.substr(start, 1), TokenKind::symbol};
}

std::vector<Token> tokenize(std::string_view text) {
    std::vector<Token> tokens;
    std::size_t from = 0;
    while (auto token = next_token(text, from)) {
        tokens.push_back(*token);
        from = token->end();
    }
    return tokens;
}

bool has_token(std::string_view text) {
    for (char c : text) {
        if (!is_separator_space(static_cast<unsigned char>(c))) return true;
    }
    return false;
}

std::optional<double> text_to_real(std::string_view text) {
    // from_chars alone would also take "inf" and "nan"; a real here is written in digits.
    if (text.empty() || !(is_digit(at(text, 0)) || (at(text, 0) == '.' && is_digit(at(text, 1))))) {
        return std::nullopt;
    }
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value,
                                        std::chars_format::general);
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace orby
