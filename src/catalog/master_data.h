// The master data file (NAME.DAT) as the catalog program reads it: the text sections, the
// compiled tax and shipping scripts, and the products of every copied category.
//
// The file is opened for reading only and never changed. Opening checks everything the
// program will rely on (the layout of docs/record_encoding.md) once, so that a missing,
// foreign or damaged file is refused at the door with its own message; products are read one
// at a time, by number, when they are shown, so a category of 32,767 products costs no more
// to page through than one of ten.
#pragma once

#include "platform/storage/database.h"
#include "scripts/statement_list.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace orby {

struct CatalogProduct {
    std::string line;  // the short description
    double price = 0;
    std::string desc;  // the long description, verbatim
};

class MasterData {
public:
    // The database selector of the master data file, as in ORBY itself.
    static constexpr int selector = 3;

    // Opens the file at path (an ORBY path). Throws PlatformError: 4001 when there is no such
    // file, 4002 when it is not a master data file, 4003 when it is damaged; a host error
    // (7005 access denied, ...) keeps its own number.
    MasterData(DatabaseService& databases, const std::string& path);
    ~MasterData();
    MasterData(const MasterData&) = delete;
    MasterData& operator=(const MasterData&) = delete;

    // A text section ("Title", "News", "Letter Head", "Payment", "Footer"); empty when the
    // master copy did not store it.
    std::string section(std::string_view key) const;
    // The compiled scripts; empty when the merchant wrote none.
    const StatementList& tax() const { return tax_; }
    const StatementList& shipping() const { return shipping_; }

    // The copied categories, in the order of the merchant's Categories section.
    const std::vector<std::string>& categories() const { return category_names_; }
    // The number of products of a category (0 for an unknown one); they are numbered from 0.
    int product_count(std::string_view category) const;
    // One product; 4003 when the file does not hold it as it should.
    CatalogProduct product(std::string_view category, int number);

private:
    struct Category {
        std::string name;
        int tree = 0;
        int count = 0;
    };

    void read_sections();
    StatementList read_script(const std::string& chain);
    void read_categories();
    const Category* category(std::string_view name) const;

    DatabaseService& databases_;
    std::map<std::string, std::string, std::less<>> sections_;
    StatementList tax_;
    StatementList shipping_;
    std::vector<Category> categories_;
    std::vector<std::string> category_names_;
};

}  // namespace orby
