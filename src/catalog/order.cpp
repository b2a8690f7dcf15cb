// The order and the choice of where it ships.
#include "catalog/order.h"

#include "platform/base/cp437.h"

#include <algorithm>

namespace orby {

// Linear search on both category and number; a product that was never ordered has quantity 0.
int Order::quantity(std::string_view category, int number) const {
    for (const OrderItem& item : items_)
        if (item.category == category && item.number == number) return item.quantity;
    return 0;
}

void Order::set_quantity(std::string_view category, int number, std::string_view line, Cents unit, int quantity) {
    // Out-of-range values are clamped: -3 becomes 0 and removes the item, and 12000 becomes 9999.
    quantity = std::clamp(quantity, 0, maximum_quantity);
    auto found = std::find_if(items_.begin(), items_.end(),
                              [&](const OrderItem& item) { return item.category == category && item.number == number; });
    if (quantity == 0) {
        if (found != items_.end()) items_.erase(found);
        return;
    }
    // An item already ordered keeps the line and unit price from when it was first ordered; only
    // its quantity changes.
    if (found != items_.end()) {
        found->quantity = quantity;
        return;
    }
    // New items are appended, which keeps the items in the order they were first ordered.
    items_.push_back({std::string(category), number, std::string(line), unit, quantity});
}

Cents Order::products_total() const {
    Cents total = 0;
    for (const OrderItem& item : items_) total += item.amount();
    return total;
}

int Order::pieces() const {
    int total = 0;
    for (const OrderItem& item : items_) total += item.quantity;
    return total;
}

std::optional<Region> find_ship_to(std::string_view typed) {
    const std::string upper = cp437::to_upper(typed);
    std::string words;
    std::size_t count = 0;
    // Splits on blanks and tabs and joins the words with single blanks, so " New\tYork " becomes
    // "NEW YORK".
    for (std::size_t at = 0; at < upper.size();) {
        while (at < upper.size() && (upper[at] == ' ' || upper[at] == '\t')) ++at;
        const std::size_t start = at;
        while (at < upper.size() && upper[at] != ' ' && upper[at] != '\t') ++at;
        if (at == start) break;
        if (!words.empty()) words += ' ';
        words += upper.substr(start, at - start);
        ++count;
    }
    // A single two-letter word is looked up only as a code. "N Y" is two words, so it goes to the
    // name lookup.
    if (count == 1 && words.size() == 2) return find_region_by_code(words);
    return find_region_by_name(words);
}

}  // namespace orby
