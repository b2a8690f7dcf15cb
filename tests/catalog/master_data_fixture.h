// A master data file written for tests, laid out as the master copy lays it out: the SYSTEM
// chain and tree, the Tax and Shipping chains holding one statement list each, and per
// category a chain of product records and a tree from the decimal number to the record,
// copied from the last number down to 0.
#pragma once

#include "master/statement_terms.h"
#include "platform/storage/database.h"
#include "scripts/script_compiler.h"
#include "store/record_kinds.h"

#include <string>
#include <utility>
#include <vector>

namespace orby::testing {

struct MasterFixture {
    std::vector<std::pair<std::string, std::string>> sections = {
        {"Title", "ACME HARDWARE\nThe finest tools since 1989"},
        {"News", "Spring sale: saws at half price"},
        {"Letter Head", "ACME HARDWARE\n1 Main Street, Albany NY"},
        {"Payment", "Check or money order"},
        {"Footer", "Thank you for your order!"},
    };
    std::string tax = "STATE TAX: 6 % ON PRODUCT IN NEW YORK, NJ; 7.25 % ON PRODUCT IN CA\n"
                      "COUNTY TAX: 1 % ON STATE TAX IN NY";
    std::string shipping = "SHIPPING: $ 4.50 TO NY, NJ, CT; $ 7 TO CALIFORNIA; $ 9.95";
    std::vector<std::pair<std::string, std::vector<ProductRecord>>> categories = {
        {"Tools",
         {make_product_record("Hammer", 12.49, "A claw hammer\nwith a hickory handle."),
          make_product_record("Saw", 19.95, "A hand saw for wood."),
          make_product_record("Pliers", 7.5, "Slip-joint pliers.")}},
        {"Paint", {make_product_record("White paint", 5, "One gallon of white paint.")}},
    };
};

inline std::vector<ProductRecord> numbered_products(int count) {
    std::vector<ProductRecord> products;
    products.reserve(static_cast<std::size_t>(count));
    for (int n = 0; n < count; ++n)
        products.push_back(make_product_record("Product " + std::to_string(n), n + 0.99, "Product number " + std::to_string(n)));
    return products;
}

inline void write_master_data(const std::string& path, const MasterFixture& fixture) {
    constexpr int selector = 3;
    DatabaseService databases;
    databases.create_database(selector, path, Place::in_file);
    const int system = databases.create_tree(selector, "SYSTEM", 20, 4);
    for (const auto& [key, text] : fixture.sections)
        databases.key_insert(system, key, databases.append_record(selector, "SYSTEM", system_record_term(key, text)));
    ScriptCompiler compiler;
    if (!fixture.tax.empty())
        databases.append_record(selector, "Tax", statement_list_term(*compiler.compile_tax_script(fixture.tax)));
    if (!fixture.shipping.empty())
        databases.append_record(selector, "Shipping", statement_list_term(*compiler.compile_shipping_script(fixture.shipping)));
    for (const auto& [name, products] : fixture.categories) {
        const int tree = databases.create_tree(selector, name, 5, 4);
        for (int n = static_cast<int>(products.size()) - 1; n >= 0; --n)
            databases.key_insert(tree, std::to_string(n),
                                 databases.append_record(selector, name, product_record_term(products[static_cast<std::size_t>(n)])));
    }
    databases.close_database(selector);
}

}  // namespace orby::testing
