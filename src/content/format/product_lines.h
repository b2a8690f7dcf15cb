// The product line parser: turns the text of the Product Entry and Revise editors into product
// records, or rejects it with one message number and the position of the fault.
//
// A product text is a sequence of items, each introduced by the token ">":
//     >Hammer $12.50 Claw hammer, steel
// The short description runs up to the first "$" token, the price is the token after it, and
// the long description is everything after the price, kept exactly as typed.
//
// Positions count characters from the first character after the text's opening ">" token; the
// editor puts its cursor on that offset. product_text_origin() gives where that count starts
// within the whole text, for callers that point at the fault in the text itself.
#pragma once

#include "platform/base/message_numbers.h"
#include "platform/base/text_fault.h"

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orby {

// One product as typed: the three fields of a product record, in the order stored.
struct ProductLine {
    std::string line;  // short description, trimmed, shorter than the limit
    double price = 0;
    std::string desc;  // long description, verbatim (its leading blank and line breaks too)

    bool operator==(const ProductLine&) const = default;
};


// The limit ORBY always sets: a short description has at most 39 characters.
inline constexpr int standard_line_item_length = 40;

class ProductLineParser {
public:
    // A short description is accepted when its length is strictly below limit.
    void set_maximum_line_item_length(int limit) { maximum_line_item_length = limit; }

    // The products of text in text order, or nothing after appending one error row.
    std::optional<std::vector<ProductLine>> parse_product_text(std::string_view text);

    // The oldest error row, removed; nothing when none is left.
    std::optional<TextFault> take_product_record_error();

private:
    void fail(int message, std::size_t position);

    int maximum_line_item_length = standard_line_item_length;
    std::deque<TextFault> product_record_error;
};

// The offset within text where positions start (just after its opening ">" token), or nothing
// when the text does not begin with ">".
std::optional<std::size_t> product_text_origin(std::string_view text);

}  // namespace orby
