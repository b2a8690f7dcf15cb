// The name rules of catalogs and categories.
#include "store/names.h"

#include <algorithm>

namespace orby {
namespace {

// The suffix that kept_damaged_copy_name appends and that is_kept_damaged_copy_name tests for.
constexpr std::string_view kept_copy_mark = "-damaged";

// Bytes below 0x20 and 0x7F count as control; the unsigned cast keeps bytes above 0x7F from
// counting.
bool is_control(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

}  // namespace

bool is_usable_catalog_name(std::string_view name) {
    return !name.empty() && std::none_of(name.begin(), name.end(), [](char c) {
        return is_control(c) || c == '.' || c == '/' || c == '\\' || c == ':';
    });
}

bool is_usable_category_name(std::string_view name) {
    return !name.empty() && std::none_of(name.begin(), name.end(), is_control);
}

std::string kept_damaged_copy_name(std::string_view name, int copy) {
    std::string kept = std::string(name) + std::string(kept_copy_mark);
    // A copy number of 1 or less adds no number: copy 1 gives "Cat-damaged" and copy 3 gives
    // "Cat-damaged3".
    if (copy > 1) kept += std::to_string(copy);
    return kept;
}

bool is_kept_damaged_copy_name(std::string_view name) {
    // The trailing digits are split off: "Cat-damaged12" gives number "12" and rest "Cat-damaged".
    // A name made only of digits answers false.
    const auto digits = name.find_last_not_of("0123456789");
    if (digits == std::string_view::npos) return false;
    const std::string_view number = name.substr(digits + 1);
    // NAME-damaged, or NAME-damagedN with N from 2 on, as kept_damaged_copy_name writes it.
    if (!number.empty() && (number.front() == '0' || number == "1")) return false;
    const std::string_view rest = name.substr(0, digits + 1);
    // The rest must be longer than the mark so that NAME is not empty; "-damaged" alone answers
    // false.
    return rest.size() > kept_copy_mark.size() && rest.ends_with(kept_copy_mark);
}

}  // namespace orby
