// Master data files for tests, written the way a merchant's are: a catalog file made through
// the catalog store, and its master copy made by ORBY's own master copy. The catalog program's
// tests thus read exactly what ORBY writes.
//
// write_raw_master_data writes the master layout by hand instead, for the files the master
// copy never writes (a master copy without a title page, say).
#pragma once

#include "master/master_copy.h"
#include "master/statement_terms.h"
#include "platform/storage/database.h"
#include "platform/storage/file_services.h"
#include "scripts/script_compiler.h"
#include "store/catalog_store.h"
#include "store/record_kinds.h"
#include "store/recording_feedback.h"
#include "support/temporary_folder.h"

#include <filesystem>
#include <stdexcept>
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

// Writes the fixture's catalog through the store, as NAME.DBA in the store's folder.
inline std::string write_catalog_file(CatalogStore& store, const MasterFixture& fixture, const std::string& name) {
    if (!store.create_catalog(name)) throw std::runtime_error("cannot create the catalog " + name);
    std::string categories;
    for (const auto& [category, products] : fixture.categories) categories += category + "\n";
    std::vector<std::pair<std::string, std::string>> sections = fixture.sections;
    sections.emplace_back("Categories", categories);
    if (!fixture.tax.empty()) sections.emplace_back("Tax", fixture.tax);
    if (!fixture.shipping.empty()) sections.emplace_back("Shipping", fixture.shipping);
    for (const auto& [key, text] : sections)
        if (!store.set_system_value(key, text)) throw std::runtime_error("cannot store " + key);
    for (const auto& [category, products] : fixture.categories)
        for (const auto& product : products)
            if (!store.add_product_record(category, product)) throw std::runtime_error("cannot store a product");
    if (!store.commit_pending()) throw std::runtime_error("cannot commit the catalog");
    return name;
}

// The master copy of the fixture's catalog into the folder of `path`, named after its file
// (".../SHOP.DAT" makes SHOP.DAT and SHOP.EXE). The program copied is `program`, or a stand-in.
inline void write_master_data(const std::string& path, const MasterFixture& fixture, std::string program = {}) {
    const std::filesystem::path target(path);
    const std::string name = target.stem().string();
    TemporaryFolder work;
    if (program.empty()) {
        program = work / "ORBY.PRG";
        files::write_file(program, "#!/bin/sh\necho a stand-in for the catalog program\n");
    }
    DatabaseService databases;
    RecordingFeedback feedback;
    CatalogStore store(databases, feedback, work.path());
    store.set_file_location(Place::in_file);
    write_catalog_file(store, fixture, name);
    MasterCopy copier(databases, store, feedback, program);
    if (!copier.master_copy(target.parent_path().string()) || !feedback.errors.empty())
        throw std::runtime_error("the master copy failed with message " +
                                 std::to_string(feedback.errors.empty() ? 0 : feedback.errors.front()));
    store.close_catalog();
}

// The master layout written by hand: SYSTEM chain and tree, the scripts' chains, and per
// category a chain and a tree from the decimal number to the record.
inline void write_raw_master_data(const std::string& path, const MasterFixture& fixture) {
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
    for (const auto& [category, products] : fixture.categories) {
        const int tree = databases.create_tree(selector, category, 5, 4);
        for (int n = static_cast<int>(products.size()) - 1; n >= 0; --n)
            databases.key_insert(tree, std::to_string(n),
                                 databases.append_record(selector, category, product_record_term(products[static_cast<std::size_t>(n)])));
    }
    databases.close_database(selector);
}

}  // namespace orby::testing
