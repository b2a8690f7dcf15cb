// The tax and shipping lines of an order: what the merchant's compiled scripts charge for the
// products ordered, shipped to one state or province.
//
// The rules (docs/catalog_program.md shows them at work on an example):
// - Statements are taken in script order, the tax script before the shipping script; each
//   gives at most one invoice line, named by the statement.
// - Of a statement's descriptions, the one whose region list names the region applies; when
//   none does, the first description without regions applies (the merchant's "everywhere
//   else"); when there is none either, the statement charges nothing and shows no line.
// - A description's charges are added: N % ON PRODUCT is N percent of the products total,
//   N % ON an item is N percent of that earlier statement's line as shown (nothing when it
//   showed none), $ N is N dollars.
// - Every charge is rounded to the cent on its own, halves upward, so the lines printed add
//   up to the total printed. A description with no charges shows no line.
// - An order with nothing in it has no tax or shipping lines at all (invoice_text.h).
// Amounts are whole cents throughout.
#pragma once

#include "scripts/statement_list.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orby {

using Cents = std::int64_t;

struct ChargeLine {
    std::string name;
    Cents amount = 0;

    bool operator==(const ChargeLine&) const = default;
};

// The lines one script gives; region is a two-letter code, or empty while none is chosen.
std::vector<ChargeLine> script_charges(const StatementList& statements, std::string_view region, Cents products);

// Whole cents for a dollar amount as written in a script or a price: 4.5 is 450.
Cents to_cents(double dollars);
// "1,234.50"; a negative amount gets a leading "-".
std::string format_cents(Cents amount);

}  // namespace orby
