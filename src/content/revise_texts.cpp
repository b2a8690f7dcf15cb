// Price and product texts of the Revise\Organize list and the Revise editor.
#include "content/revise_texts.h"

#include "platform/base/text_services.h"

#include <string_view>

namespace orby {
namespace {

// Digits grouped by three from the right; a leading sign stays in front of the groups.
std::string grouped(std::string_view whole) {
    std::string sign;
    if (!whole.empty() && (whole.front() == '-' || whole.front() == '+')) {
        sign = std::string(1, whole.front());
        whole.remove_prefix(1);
    }
    std::string out;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0) out += ',';
        out += whole[i];
    }
    return sign + out;
}

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

}  // namespace

std::string price_text(double price) {
    const std::string formatted = text::format_fixed(price, 15, 2);
    const auto point = formatted.find('.');
    // Only a price that is not a number (never entered, but possible in a damaged file) has
    // no decimal point; it is shown as printed.
    if (point == std::string::npos) return "$" + std::string(trimmed(formatted));
    return "$" + grouped(trimmed(std::string_view(formatted).substr(0, point))) + formatted.substr(point);
}

std::string listed_price(double price, int width) {
    const std::string text = price_text(price);
    if (static_cast<int>(text.size()) <= width) return text;
    const std::string dollars = text.substr(0, text.find('.'));
    if (static_cast<int>(dollars.size()) <= width) return dollars;
    return std::string(static_cast<std::size_t>(width > 0 ? width : 0), '*');
}

std::string revise_text(const ProductRecord& record) {
    std::string text = ">";
    for (const Field& field : record.fields) {
        if (const auto* value = std::get_if<std::string>(&field.value)) {
            text += *value;
        } else if (const auto* real = std::get_if<double>(&field.value); real && field.name == FieldName::price) {
            text += "\t$";
            text += trimmed(text::format_fixed(*real, 7, 2));
        }
    }
    return text;
}

}  // namespace orby
