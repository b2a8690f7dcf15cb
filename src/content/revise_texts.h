// The texts that show a product while it is revised: its price as the Revise\Organize list
// writes it ("$1,234.50"), the same price fitted into the list's price column, and the whole
// product written back in the product line format for the Revise editor.
#pragma once

#include "store/record_kinds.h"

#include <string>

namespace orby {

// "$", the whole part with a "," between each group of three digits, "." and two decimals:
// 1234.5 is "$1,234.50", 0.5 is "$0.50".
std::string price_text(double price);

// The price text when it fits in width columns. A wider one drops its cents ("$1,234,567"),
// which no fitting price ever does, so the shortening shows; one still too wide is width
// asterisks. Never longer than width, so the price never runs into the next column.
std::string listed_price(double price, int width);

// The product in the product line format: ">", then each field in order, a string as itself
// and the price as a tab, "$" and the price with two decimals. A record holding the short
// description "Hammer", the price 12.5 and the long description " Claw hammer" gives
// ">Hammer\t$12.50 Claw hammer".
std::string revise_text(const ProductRecord& record);

}  // namespace orby
