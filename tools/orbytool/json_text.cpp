// Code page 437 text as a JSON string, in one pass.
#include "json_text.h"

#include "platform/base/cp437.h"

#include <cstdint>

namespace orbytool {

void append_json_string(std::string& out, std::string_view cp437_text) {
    static constexpr char hex[] = "0123456789abcdef";
    out += '"';
    std::size_t plain_from = 0;
    for (std::size_t i = 0; i < cp437_text.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(cp437_text[i]);
        // Printable ASCII other than a quote or a backslash is its own UTF-8 and needs no
        // escape: it is copied a run at a time.
        if (byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\') continue;
        out.append(cp437_text, plain_from, i - plain_from);
        plain_from = i + 1;
        switch (byte) {
        case '"': out += "\\\""; continue;
        case '\\': out += "\\\\"; continue;
        case '\n': out += "\\n"; continue;
        case '\r': out += "\\r"; continue;
        case '\t': out += "\\t"; continue;
        default: break;
        }
        const std::string_view utf8 = orby::cp437::utf8_of(byte);
        const auto first = static_cast<std::uint8_t>(utf8.front());
        if (utf8.size() == 1 && first < 0x20) {
            out += "\\u00";
            out += hex[first >> 4];
            out += hex[first & 0xF];
        } else {
            out += utf8;
        }
    }
    out.append(cp437_text, plain_from);
    out += '"';
}

std::string json_string(std::string_view cp437_text) {
    std::string out;
    append_json_string(out, cp437_text);
    return out;
}

}  // namespace orbytool
