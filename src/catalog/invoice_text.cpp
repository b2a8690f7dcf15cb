// Laying out the invoice.
#include "catalog/invoice_text.h"

#include "catalog/text_page.h"

#include <algorithm>

namespace orby {
namespace {

// Columns: quantity (4), two blanks, description (40), two, unit price (10), two, amount (12).
constexpr int description_width = 40;
// The amount column. Header and item lines give it money_width + 2 so that its two separating
// blanks come with it, and the "=" rule and the total lines are measured from it as well.
constexpr int money_width = 12;

// Cuts a longer text down to width as well as padding a shorter one. A short description longer
// than 40 characters therefore cannot push the price columns to the right.
std::string padded(std::string text, int width) {
    text.resize(static_cast<std::size_t>(width), ' ');
    return text;
}

// A text that is already width long or longer comes back whole and uncut, so an oversized amount
// widens its line instead of losing digits.
std::string right(const std::string& text, int width) {
    if (static_cast<int>(text.size()) >= width) return text;
    return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

// A labelled amount under the item lines: the label where descriptions start, the amount in
// the amount column.
std::string total_line(const std::string& label, Cents amount) {
    // With invoice_width 72 the label gets 72 - 6 - 12 = 54 columns. Six blanks, 54 label columns
    // and 12 amount columns make up exactly the 72 columns of an item line.
    const int label_width = invoice_width - 6 - money_width;
    return "      " + padded(label.substr(0, static_cast<std::size_t>(label_width)), label_width) +
           right(format_cents(amount), money_width);
}

// The merchant's own text, laid out as the screen's pages lay it out: tabs expanded, lines too
// long for the invoice reflowed.
void add_text(std::vector<std::string>& lines, const std::string& text) {
    // Reflows to invoice_text_width (76), which is wider than the 72 columns of the item and total
    // lines.
    for (std::string& line : page_lines(text, invoice_text_width)) lines.push_back(std::move(line));
}

}  // namespace

std::vector<ChargeLine> order_charges(const InvoiceParts& parts, const Order& order) {
    // Nothing ordered, nothing to tax or ship: an empty order costs nothing.
    if (order.items().empty()) return {};
    // With no ship-to chosen the region is empty. script_charges then applies only the
    // descriptions that name no regions.
    const std::string region = order.ship_to() ? std::string(order.ship_to()->code) : std::string();
    const Cents products = order.products_total();
    std::vector<ChargeLine> lines;
    // Tax lines come first and shipping lines are appended after them. Each script_charges call
    // keeps its own map of earlier lines, so an N % ON item charge sees only statements of its own
    // script.
    if (parts.tax) lines = script_charges(*parts.tax, region, products);
    if (parts.shipping) {
        auto shipping = script_charges(*parts.shipping, region, products);
        lines.insert(lines.end(), shipping.begin(), shipping.end());
    }
    return lines;
}

// Adds every charge line to the products total. These are the same lines that invoice_lines
// prints, so the printed lines add up to the printed total.
Cents order_total(const InvoiceParts& parts, const Order& order) {
    Cents total = order.products_total();
    for (const ChargeLine& line : order_charges(parts, order)) total += line.amount;
    return total;
}

std::vector<std::string> invoice_lines(const InvoiceParts& parts, const Order& order) {
    std::vector<std::string> lines;
    add_text(lines, parts.letter_head);
    lines.emplace_back();
    if (order.ship_to())
        lines.push_back("Ship to: " + std::string(order.ship_to()->name) + " (" + std::string(order.ship_to()->code) + ")");
    else
        lines.emplace_back("Ship to: no state or province chosen yet");
    lines.emplace_back();
    lines.push_back(" Qty  " + padded("Description", description_width) + "  " + right("Unit price", 10) +
                    right("Amount", money_width + 2));
    lines.push_back(" ---  " + std::string(description_width, '-') + "  " + std::string(10, '-') + "  " +
                    std::string(money_width, '-'));
    for (const OrderItem& item : order.items())
        lines.push_back(right(std::to_string(item.quantity), 4) + "  " + padded(item.line, description_width) + "  " +
                        right(format_cents(item.unit), 10) + right(format_cents(item.amount()), money_width + 2));
    // An empty order also gets no charge lines below, because order_charges returns none for it.
    if (order.items().empty()) lines.emplace_back("      Nothing ordered yet.");
    lines.emplace_back();
    lines.push_back(total_line("Products", order.products_total()));
    // The charges are evaluated here and again inside order_total from the same parts and order,
    // so both calls give the same lines.
    for (const ChargeLine& charge : order_charges(parts, order)) lines.push_back(total_line(charge.name, charge.amount));
    lines.push_back(std::string(invoice_width - money_width, ' ') + std::string(money_width, '='));
    lines.push_back(total_line("TOTAL", order_total(parts, order)));
    lines.emplace_back();
    lines.emplace_back("Payment:");
    add_text(lines, parts.payment);
    if (!parts.footer.empty()) {
        lines.emplace_back();
        add_text(lines, parts.footer);
    }
    // Last cut to 76 columns. Item lines are normally 72 wide, but right() may widen a line with a
    // very large amount.
    for (std::string& line : lines) line = line.substr(0, static_cast<std::size_t>(invoice_text_width));
    return lines;
}

}  // namespace orby
