// The name rules of catalogs and categories.
#include "store/names.h"

#include <algorithm>

namespace orby {
namespace {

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

}  // namespace orby
