// The states, provinces and territories a script can name, by two-letter code and by full name.
//
// The table is fixed and part of the script language as merchants have written it for years:
// Delaware is "DA", Kansas "KA", and the full names "COLORODO" and "WISCONSON" are spelled so.
// "DE", "KS", "COLORADO" and "WISCONSIN" name no region.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace orby {

struct Region {
    std::string_view code;  // two letters
    std::string_view name;  // the full name's words joined by one blank

    bool operator==(const Region&) const = default;
};

inline constexpr std::size_t region_count = 65;

// All 65 rows.
std::span<const Region> region_table();

// The row of a region found by code or name.
std::size_t region_row(const Region& region);

std::optional<Region> find_region_by_code(std::string_view code);

// words: the full name's words joined by one blank, upper case.
std::optional<Region> find_region_by_name(std::string_view words);

}  // namespace orby
