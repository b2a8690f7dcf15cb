// The customer's order: how many of which products, and the state or province it ships to.
// Items keep the order in which they were first ordered; a quantity of 0 takes an item out.
#pragma once

#include "catalog/invoice_charges.h"
#include "scripts/region_table.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orby {

struct OrderItem {
    std::string category;
    int number = 0;     // the product's number in its category
    std::string line;   // its short description
    Cents unit = 0;     // its price
    int quantity = 0;

    Cents amount() const { return unit * quantity; }
};

class Order {
public:
    static constexpr int maximum_quantity = 9999;

    int quantity(std::string_view category, int number) const;
    // Sets the quantity of a product, clamped to 0 .. maximum_quantity; 0 removes the item.
    void set_quantity(std::string_view category, int number, std::string_view line, Cents unit, int quantity);
    const std::vector<OrderItem>& items() const { return items_; }
    Cents products_total() const;
    int pieces() const;

    const std::optional<Region>& ship_to() const { return ship_to_; }
    void set_ship_to(Region region) { ship_to_ = region; }
    void clear() { items_.clear(); }

private:
    std::vector<OrderItem> items_;
    std::optional<Region> ship_to_;
};

// The region a customer typed: a two-letter code or a full name, in any case, with any blanks
// between the words ("ny", "New  York"). Nothing when the table has no such region.
std::optional<Region> find_ship_to(std::string_view typed);

}  // namespace orby
