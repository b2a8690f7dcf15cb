// The region table, column by column as it has always been printed.
#include "scripts/region_table.h"

#include <algorithm>
#include <array>

namespace orby {
namespace {

// The row order is fixed and not sorted, so every lookup below is a linear scan of 65 rows. A
// row's index is what region_row returns and what the compiler's bitsets record, so inserting or
// moving a row renumbers every row after it. Each code and each name appears in exactly one row.
constexpr std::array<Region, 65> regions = {{
    {"AL", "ALABAMA"},
    {"AK", "ALASKA"},
    {"AR", "ARKANSAS"},
    {"AZ", "ARIZONA"},
    {"CA", "CALIFORNIA"},
    {"CO", "COLORODO"},
    {"NY", "NEW YORK"},
    {"CT", "CONNECTICUT"},
    {"DC", "DISTRICT OF COLUMBIA"},
    {"DA", "DELAWARE"},
    {"FL", "FLORIDA"},
    {"GA", "GEORGIA"},
    {"HI", "HAWAII"},
    {"IA", "IOWA"},
    {"ID", "IDAHO"},
    {"IL", "ILLINOIS"},
    {"IN", "INDIANA"},
    {"KA", "KANSAS"},
    {"KY", "KENTUCKY"},
    {"LA", "LOUISIANA"},
    {"MA", "MASSACHUSETTS"},
    {"MD", "MARYLAND"},
    {"ME", "MAINE"},
    {"MI", "MICHIGAN"},
    {"MN", "MINNESOTA"},
    {"MO", "MISSOURI"},
    {"MS", "MISSISSIPPI"},
    {"MT", "MONTANA"},
    {"NC", "NORTH CAROLINA"},
    {"ND", "NORTH DAKOTA"},
    {"NE", "NEBRASKA"},
    {"NH", "NEW HAMPSHIRE"},
    {"NJ", "NEW JERSEY"},
    {"NM", "NEW MEXICO"},
    {"NV", "NEVADA"},
    {"OH", "OHIO"},
    {"OK", "OKLAHOMA"},
    {"OR", "OREGON"},
    {"PA", "PENNSYLVANIA"},
    {"PR", "PUERTO RICO"},
    {"RI", "RHODE ISLAND"},
    {"SC", "SOUTH CAROLINA"},
    {"SD", "SOUTH DAKOTA"},
    {"TN", "TENNESSEE"},
    {"TX", "TEXAS"},
    {"UT", "UTAH"},
    {"VA", "VIRGINIA"},
    {"VI", "VIRGIN ISLANDS"},
    {"VT", "VERMONT"},
    {"WA", "WASHINGTON"},
    {"WI", "WISCONSON"},
    {"WV", "WEST VIRGINIA"},
    {"WY", "WYOMING"},
    {"AB", "ALBERTA"},
    {"BC", "BRITISH COLUMBIA"},
    {"LB", "LABRADOR"},
    {"MB", "MANITOBA"},
    {"NB", "NEW BRUNSWICK"},
    {"NS", "NOVA SCOTIA"},
    {"NT", "NORTHWEST TERRITORIES"},
    {"ON", "ONTARIO"},
    {"PE", "PRINCE EDWARD ISLAND"},
    {"PQ", "QUEBEC"},
    {"SK", "SASKATCHEWAN"},
    {"YT", "YUKON TERRITORY"},
}};

}  // namespace

// The array's length is written out above; this ties it to the header's count that sizes the
// compiler's bitsets, so changing one without the other fails to build.
static_assert(regions.size() == region_count);

// A view of the static array, valid for the whole run.
std::span<const Region> region_table() { return regions; }

// Matches on the code alone, which is unique per row, so any Region returned by the finders maps
// to one row. For example, {"CT", "CONNECTICUT"} gives 7, because "NY" stands at 6.
std::size_t region_row(const Region& region) {
    return static_cast<std::size_t>(std::find_if(regions.begin(), regions.end(),
                                                 [&](const Region& row) { return row.code == region.code; }) -
                                    regions.begin());
}

// Exact byte comparison with no case folding, so "al" finds nothing; the compiler upper-cases a
// statement before looking up its regions.
std::optional<Region> find_region_by_code(std::string_view code) {
    auto found = std::find_if(regions.begin(), regions.end(),
                              [code](const Region& region) { return region.code == code; });
    if (found == regions.end()) return std::nullopt;
    return *found;
}

// Exact comparison of the whole string, so the words must be joined by single blanks: "NEW  YORK"
// with two blanks finds nothing.
std::optional<Region> find_region_by_name(std::string_view words) {
    auto found = std::find_if(regions.begin(), regions.end(),
                              [words](const Region& region) { return region.name == words; });
    if (found == regions.end()) return std::nullopt;
    return *found;
}

}  // namespace orby
