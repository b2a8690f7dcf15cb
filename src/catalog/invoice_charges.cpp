// Evaluating statement lists into invoice lines.
#include "catalog/invoice_charges.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace orby {
namespace {

// Percentages are kept to a ten-thousandth of a percent (7.25 % is 72,500), so that the
// product and the rounding below are exact integer arithmetic, free of binary fractions.
constexpr Cents percent_scale = 10000;

Cents percent_of(double percent, Cents base) {
    const Cents scaled = std::llround(percent * percent_scale);
    // base * scaled / (100 * percent_scale), halves upward; amounts are never negative. The
    // base is split so that no product can overflow even for amounts no order reaches.
    const Cents divisor = 100 * percent_scale;
    const Cents whole = base / divisor;
    const Cents rest = base % divisor;
    return whole * scaled + (rest * scaled + divisor / 2) / divisor;
}

bool names_region(const Description& description, std::string_view code) {
    return std::ranges::any_of(description.regions, [code](const Region& region) { return region.code == code; });
}

std::optional<Description> applying_description(const Statement& statement, std::string_view region) {
    if (!region.empty())
        for (const Description description : statement.descriptions)
            if (names_region(description, region)) return description;
    for (const Description description : statement.descriptions)
        if (description.regions.empty()) return description;
    return std::nullopt;
}

}  // namespace

Cents to_cents(double dollars) { return std::llround(dollars * 100); }

std::string format_cents(Cents amount) {
    const bool negative = amount < 0;
    const Cents whole = (negative ? -amount : amount) / 100;
    const Cents cents = (negative ? -amount : amount) % 100;
    std::string digits = std::to_string(whole);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), ",");
    return (negative ? "-" : "") + digits + "." + (cents < 10 ? "0" : "") + std::to_string(cents);
}

std::vector<ChargeLine> script_charges(const StatementList& statements, std::string_view region, Cents products) {
    std::vector<ChargeLine> lines;
    std::map<std::string, Cents, std::less<>> shown;  // the line of each statement so far
    for (const Statement statement : statements) {
        const auto description = applying_description(statement, region);
        if (!description || description->charges.empty()) continue;
        Cents amount = 0;
        for (const Charge& charge : description->charges) {
            if (charge.kind == ChargeKind::dollor) {
                amount += to_cents(charge.amount);
            } else if (charge.base.kind == ChargeBase::Kind::product) {
                amount += percent_of(charge.amount, products);
            } else {
                auto earlier = shown.find(charge.base.item);
                amount += percent_of(charge.amount, earlier == shown.end() ? 0 : earlier->second);
            }
        }
        shown.insert_or_assign(std::string(statement.name), amount);
        lines.push_back({std::string(statement.name), amount});
    }
    return lines;
}

}  // namespace orby
