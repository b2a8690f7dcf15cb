// The tax and shipping lines of an order: scripts as the merchant writes them, compiled by
// ORBY's own compiler, evaluated for a region and a products total.
#include "catalog/invoice_charges.h"
#include "catalog/invoice_text.h"
#include "catalog/order.h"

#include "scripts/script_compiler.h"

#include <gtest/gtest.h>

#include <ostream>

namespace orby {

void PrintTo(const ChargeLine& line, std::ostream* out) { *out << line.name << " " << format_cents(line.amount); }

namespace {

struct ChargeCase {
    std::string tax;
    std::string shipping;
    std::string region;
    Cents products;
    std::vector<ChargeLine> lines;
};

StatementList compiled(std::string_view text, bool tax) {
    if (text.empty()) return {};
    ScriptCompiler compiler;
    auto statements = tax ? compiler.compile_tax_script(text) : compiler.compile_shipping_script(text);
    EXPECT_TRUE(statements) << text;
    return std::move(statements).value_or(StatementList{});
}

const std::string worked_tax =
    "STATE TAX: 6 % ON PRODUCT IN NEW YORK, NJ; 7.25 % ON PRODUCT IN CA\n"
    "COUNTY TAX: 1 % ON STATE TAX IN NY";
const std::string worked_shipping =
    "SHIPPING: $ 4.50 TO NY, NJ, CT; $ 7 TO CALIFORNIA; $ 9.95\n"
    "HANDLING: 2 % ON PRODUCT, $ 1";

TEST(InvoiceCharges, ScriptsRegionsAndTheirLines) {
    const std::vector<ChargeCase> cases = {
        // The worked example of docs/catalog_program.md: 44.93 of products.
        {worked_tax, worked_shipping, "NY", 4493,
         {{"STATE TAX", 270}, {"COUNTY TAX", 3}, {"SHIPPING", 450}, {"HANDLING", 190}}},
        {worked_tax, worked_shipping, "CA", 4493, {{"STATE TAX", 326}, {"SHIPPING", 700}, {"HANDLING", 190}}},
        {worked_tax, worked_shipping, "NJ", 4493, {{"STATE TAX", 270}, {"SHIPPING", 450}, {"HANDLING", 190}}},
        // A region no description names gets the region-less description, or no line.
        {worked_tax, worked_shipping, "TX", 4493, {{"SHIPPING", 995}, {"HANDLING", 190}}},
        // No region chosen yet: only the region-less descriptions apply.
        {worked_tax, worked_shipping, "", 4493, {{"SHIPPING", 995}, {"HANDLING", 190}}},
        // The region is found by its code whether the script named it by code or by name.
        {"T: 5 % ON PRODUCT IN new  york", "", "NY", 1000, {{"T", 50}}},
        // A named region wins over the region-less description, whichever comes first.
        {"T: 1 % ON PRODUCT; 5 % ON PRODUCT IN NY", "", "NY", 1000, {{"T", 50}}},
        {"T: 1 % ON PRODUCT; 5 % ON PRODUCT IN NY", "", "NJ", 1000, {{"T", 10}}},
        // Halves round upward, each charge on its own: 7.25 % of 10.00 is 0.725.
        {"T: 7.25 % ON PRODUCT", "", "NY", 1000, {{"T", 73}}},
        {"T: 7.25 % ON PRODUCT, 7.25 % ON PRODUCT", "", "NY", 1000, {{"T", 146}}},
        // 0.125 % of 4.00 is half a cent: up. 0.1 % of 4.00 is 0.4 of a cent: down.
        {"T: 0.125 % ON PRODUCT", "", "NY", 400, {{"T", 1}}},
        {"T: 0.1 % ON PRODUCT", "", "NY", 400, {{"T", 0}}},
        // A percentage of an earlier item takes that item's line as shown, rounded...
        {"A: 10 % ON PRODUCT\nB: 50 % ON A", "", "NY", 333, {{"A", 33}, {"B", 17}}},
        // ...and nothing when that item showed no line for the region.
        {"A: 10 % ON PRODUCT IN CA\nB: 50 % ON A; $ 2 IN NY", "", "NY", 1000, {{"B", 200}}},
        {"A: 10 % ON PRODUCT IN CA\nB: 50 % ON A", "", "NY", 1000, {{"B", 0}}},
        // An empty description shows no line; the next statement still counts.
        {"T: $ 2 IN NY;; $ 1 IN CA\nU: $ 3", "", "NJ", 0, {{"U", 300}}},
        {"T: $ 2 IN NY;; $ 1 IN CA\nU: $ 3", "", "CA", 0, {{"T", 100}, {"U", 300}}},
        // The first region-less description is the one that applies elsewhere.
        {"T: $ 1;; $ 2 IN NY", "", "NJ", 0, {{"T", 100}}},
        // Dollar charges add to percentages; nothing ordered still pays the fixed part.
        {"", "SHIP: 10 % ON PRODUCT, $ 5 TO ON", "ON", 2000, {{"SHIP", 700}}},
        {"", "SHIP: 10 % ON PRODUCT, $ 5 TO ON", "ON", 0, {{"SHIP", 500}}},
        // No scripts, no lines.
        {"", "", "NY", 5000, {}},
        // Large orders stay exact.
        {"T: 8.875 % ON PRODUCT", "", "NY", 1'234'567'890'12, {{"T", 10'956'790'025}}},
    };
    for (const ChargeCase& c : cases) {
        const StatementList tax = compiled(c.tax, true);
        const StatementList shipping = compiled(c.shipping, false);
        auto lines = script_charges(tax, c.region, c.products);
        auto more = script_charges(shipping, c.region, c.products);
        lines.insert(lines.end(), more.begin(), more.end());
        EXPECT_EQ(lines, c.lines) << "tax: " << c.tax << "\nshipping: " << c.shipping << "\nregion: " << c.region
                                  << ", products " << c.products;
    }
}

TEST(InvoiceCharges, AmountsAreShownAsDollarsAndCents) {
    EXPECT_EQ(format_cents(0), "0.00");
    EXPECT_EQ(format_cents(5), "0.05");
    EXPECT_EQ(format_cents(123456), "1,234.56");
    EXPECT_EQ(format_cents(100000000), "1,000,000.00");
    EXPECT_EQ(format_cents(-250), "-2.50");
    EXPECT_EQ(to_cents(12.49), 1249);
    EXPECT_EQ(to_cents(0.29), 29);
}

TEST(Order, RegionsAreFoundByCodeOrByNameInAnyCase) {
    EXPECT_EQ(find_ship_to("ny")->code, "NY");
    EXPECT_EQ(find_ship_to(" New   York ")->code, "NY");
    EXPECT_EQ(find_ship_to("district of columbia")->code, "DC");
    EXPECT_EQ(find_ship_to("DA")->name, "DELAWARE");
    EXPECT_FALSE(find_ship_to("DE"));
    EXPECT_FALSE(find_ship_to("COLORADO"));
    EXPECT_FALSE(find_ship_to(""));
    EXPECT_FALSE(find_ship_to("NEWYORK"));
}

TEST(Order, QuantitiesAddReplaceAndRemoveItems) {
    Order order;
    order.set_quantity("Tools", 4, "Hammer", 1249, 2);
    order.set_quantity("Tools", 7, "Saw", 1995, 1);
    order.set_quantity("Paint", 4, "White", 500, 3);
    EXPECT_EQ(order.quantity("Tools", 4), 2);
    EXPECT_EQ(order.quantity("Paint", 4), 3);
    EXPECT_EQ(order.products_total(), 2 * 1249 + 1995 + 3 * 500);
    order.set_quantity("Tools", 4, "Hammer", 1249, 5);
    EXPECT_EQ(order.items().front().quantity, 5);  // the item keeps its place
    order.set_quantity("Tools", 7, "Saw", 1995, 0);
    EXPECT_EQ(order.items().size(), 2u);
    order.set_quantity("Tools", 9, "Nail", 1, 100000);
    EXPECT_EQ(order.quantity("Tools", 9), Order::maximum_quantity);
    EXPECT_EQ(order.pieces(), 5 + 3 + Order::maximum_quantity);
}

TEST(Invoice, HoldsLetterHeadItemsChargesTotalPaymentAndFooter) {
    const StatementList tax = compiled(worked_tax, true);
    const StatementList shipping = compiled(worked_shipping, false);
    const InvoiceParts parts{"ACME HARDWARE\n1 Main Street\n", "Check or money order", "Thank you!", &tax, &shipping};
    Order order;
    order.set_quantity("Tools", 0, "Hammer", 1249, 2);
    order.set_quantity("Tools", 1, "Saw", 1995, 1);
    order.set_ship_to(*find_ship_to("NY"));
    const std::vector<std::string> expected = {
        "ACME HARDWARE",
        "1 Main Street",
        "",
        "Ship to: NEW YORK (NY)",
        "",
        " Qty  Description                               Unit price        Amount",
        " ---  ----------------------------------------  ----------  ------------",
        "   2  Hammer                                         12.49         24.98",
        "   1  Saw                                            19.95         19.95",
        "",
        "      Products                                                     44.93",
        "      STATE TAX                                                     2.70",
        "      COUNTY TAX                                                    0.03",
        "      SHIPPING                                                      4.50",
        "      HANDLING                                                      1.90",
        "                                                            ============",
        "      TOTAL                                                        54.06",
        "",
        "Payment:",
        "Check or money order",
        "",
        "Thank you!",
    };
    EXPECT_EQ(invoice_lines(parts, order), expected);
    EXPECT_EQ(order_total(parts, order), 5406);

    // The merchant's texts are laid out as on screen: tabs expanded, long lines reflowed.
    const std::string long_line = "We ship every order within two days of receiving it, by mail or by truck as you choose.";
    const InvoiceParts wide{"ACME\tHARDWARE", long_line, "", &tax, &shipping};
    const auto lines = invoice_lines(wide, order);
    EXPECT_EQ(lines.front(), "ACME    HARDWARE");
    EXPECT_EQ(lines.back(), "you choose.");
    for (const std::string& line : lines) EXPECT_LE(static_cast<int>(line.size()), invoice_text_width) << line;

    // The region-less shipping of 9.95 is not charged on an order of nothing.
    Order empty;
    EXPECT_TRUE(order_charges(parts, empty).empty());
    EXPECT_EQ(order_total(parts, empty), 0);
}

}  // namespace
}  // namespace orby
