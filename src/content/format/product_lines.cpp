// The product line parser: one pass over the tokens of the text, item by item.
#include "content/format/product_lines.h"

#include "platform/base/tokenizer.h"

namespace orby {
namespace {

// The short description is trimmed of spaces, tabs and line feeds only; other line breaks
// stay part of it, as they always have.
bool is_trimmed(char c) { return c == ' ' || c == '\t' || c == '\n'; }

std::string_view trim(std::string_view text) {
    while (!text.empty() && is_trimmed(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_trimmed(text.back())) text.remove_suffix(1);
    return text;
}

// What one scan of an item finds: its first token, its first "$" token, the token after that
// "$", and the ">" token that ends it (when another item follows).
struct ItemTokens {
    std::optional<Token> first;
    std::optional<Token> dollar;
    std::optional<Token> price;
    std::optional<Token> next_item;
};

ItemTokens scan_item(std::string_view rest, std::size_t start) {
    ItemTokens found;
    std::size_t from = start;
    while (auto token = next_token(rest, from)) {
        from = token->end();
        if (token->is(">")) {
            found.next_item = token;
            break;
        }
        if (!found.first) found.first = token;
        if (!found.dollar) {
            if (token->is("$")) found.dollar = token;
        } else if (!found.price) {
            found.price = token;
        }
    }
    return found;
}

}  // namespace

std::optional<std::size_t> product_text_origin(std::string_view text) {
    auto first = next_token(text);
    if (!first || !first->is(">")) return std::nullopt;
    return first->end();
}

std::optional<std::vector<ProductLine>> ProductLineParser::parse_product_text(std::string_view text) {
    auto origin = product_text_origin(text);
    if (!origin) {
        fail(message::missing_start, 0);
        return std::nullopt;
    }
    // Every position is an offset into rest, the text after the opening ">".
    std::string_view rest = text.substr(*origin);
    std::vector<ProductLine> records;
    std::size_t item_start = 0;
    while (item_start < rest.size()) {
        ItemTokens item = scan_item(rest, item_start);
        std::size_t item_end = item.next_item ? item.next_item->offset : rest.size();
        if (!item.dollar) {
            fail(message::missing_price, item_start);
            return std::nullopt;
        }

        std::string_view before = rest.substr(item_start, item.dollar->offset - item_start);
        std::string_view line = trim(before);
        if (static_cast<long long>(line.size()) >= maximum_line_item_length) {
            bool token_before = item.first && item.first->offset < item.dollar->offset;
            // Without a token the description is made of line breaks alone; point at its start.
            std::size_t at = token_before ? item.first->offset
                                          : static_cast<std::size_t>(line.data() - rest.data());
            fail(message::line_too_long, at);
            return std::nullopt;
        }

        // A "$" with nothing after it is a missing price, shown on the "$" itself.
        if (!item.price) {
            fail(message::bad_price, item.dollar->offset);
            return std::nullopt;
        }
        auto price = text_to_real(item.price->text);
        if (!price) {
            fail(message::bad_price, item.price->offset);
            return std::nullopt;
        }

        std::string_view desc = rest.substr(item.price->end(), item_end - item.price->end());
        records.push_back(ProductLine{std::string(line), *price, std::string(desc)});

        if (!item.next_item) break;
        item_start = item.next_item->end();
    }
    return records;
}

std::optional<TextFault> ProductLineParser::take_product_record_error() {
    if (product_record_error.empty()) return std::nullopt;
    TextFault oldest = product_record_error.front();
    product_record_error.pop_front();
    return oldest;
}

void ProductLineParser::fail(int message, std::size_t position) {
    product_record_error.push_back({message, position});
}

}  // namespace orby
