// Fuzz target: any bytes as a product text. Beyond crashes and sanitizer reports it checks the
// parser's promises: a failure leaves exactly one error row at a position inside the text, a
// success leaves none and keeps every short description under the limit.
#include "content/format/product_lines.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    orby::ProductLineParser parser;
    parser.set_maximum_line_item_length(orby::standard_line_item_length);
    auto records = parser.parse_product_text(text);
    auto error = parser.take_product_record_error();
    if (records) {
        if (error) std::abort();
        for (const auto& record : *records) {
            if (record.line.size() >= static_cast<std::size_t>(orby::standard_line_item_length)) std::abort();
            if (record.price < 0) std::abort();
        }
    } else {
        if (!error || error->position > text.size()) std::abort();
        if (error->message < 3001 || error->message > 3004) std::abort();
        if (parser.take_product_record_error()) std::abort();
    }
    return 0;
}
