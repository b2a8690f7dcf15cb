// Fuzz target: any bytes as the master data file beside the catalog program. Opening either
// refuses the file with the catalog program's own numbers (4001 to 4003) or a host error, or
// every category reads through and an order of one of each product prices in any region.
#include "catalog/invoice_text.h"
#include "catalog/master_data.h"
#include "catalog/order.h"
#include "platform/base/platform_error.h"
#include "platform/storage/database.h"
#include "scripts/region_table.h"
#include "support/temporary_folder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool is_refusal(int number) { return (number >= 4001 && number <= 4003) || number == 1112 || number == 7032; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const orby::testing::TemporaryFolder folder("orby-fuzz");
    const std::string file = folder.hold_only("SHOP.DAT", {reinterpret_cast<const char*>(data), size});

    orby::DatabaseService databases;
    try {
        orby::MasterData master(databases, file);
        orby::Order order;
        for (const auto& category : master.categories()) {
            for (int number = 0; number < master.product_count(category) && number < 64; ++number) {
                const auto product = master.product(category, number);
                order.set_quantity(category, number, product.line, orby::to_cents(product.price), 1);
            }
        }
        const orby::InvoiceParts parts{master.section("Letter Head"), master.section("Payment"),
                                       master.section("Footer"), &master.tax(), &master.shipping()};
        for (const auto& region : orby::region_table()) {
            order.set_ship_to(region);
            orby::invoice_lines(parts, order);
        }
    } catch (const orby::PlatformError& error) {
        if (!is_refusal(error.number())) std::abort();
    }
    return 0;
}
