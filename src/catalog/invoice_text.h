// The invoice as text: the merchant's letter head, where the order ships, one line per item,
// the products total, the tax and shipping lines, the total, the payment methods and the
// footer. The same lines are shown on screen and written to the invoice file.
#pragma once

#include "catalog/order.h"
#include "scripts/statement_list.h"

#include <string>
#include <vector>

namespace orby {

struct InvoiceParts {
    std::string letter_head;
    std::string payment;
    std::string footer;
    const StatementList* tax = nullptr;
    const StatementList* shipping = nullptr;
};

// Every charge line of the order: tax lines, then shipping lines; none while nothing is
// ordered.
std::vector<ChargeLine> order_charges(const InvoiceParts& parts, const Order& order);
Cents order_total(const InvoiceParts& parts, const Order& order);

// The invoice's lines. Item and total lines are invoice_width wide; the merchant's texts are
// reflowed to invoice_text_width, the width of the text in the screen's invoice window.
inline constexpr int invoice_width = 72;
inline constexpr int invoice_text_width = 76;
std::vector<std::string> invoice_lines(const InvoiceParts& parts, const Order& order);

}  // namespace orby
