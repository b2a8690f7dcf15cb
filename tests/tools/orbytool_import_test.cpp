// orbytool import: products reach the catalog file as ORBY's own store writes them, and an
// import that fails anywhere leaves the catalog exactly as it was.
#include "platform/storage/database.h"
#include "support/temporary_folder.h"
#include "tools/run_orbytool.h"
#include "store/catalog_store.h"
#include "store/headless_feedback.h"
#include "store/record_kinds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

class OrbytoolImport : public ::testing::Test {
protected:
    // Runs orbytool import with args; the text goes to a file when text_file is set, else to
    // standard input.
    int import(const std::string& args, const std::string& text, bool text_file = true) {
        const std::string input = folder / "input.txt";
        std::ofstream(input, std::ios::binary) << text;
        return orby::testing::run_orbytool(folder.path(), "import " + args + (text_file ? " input.txt" : ""),
                                           text_file ? "" : input)
            .status;
    }

    // The (line, price, desc) of every product of category, in record number order.
    std::vector<orby::ProductRecord> products(const std::string& catalog, const std::string& category) {
        orby::DatabaseService databases;
        orby::HeadlessFeedback feedback;
        orby::CatalogStore store(databases, feedback, folder.path());
        std::vector<orby::ProductRecord> found;
        if (!store.open_catalog(catalog)) return found;
        auto last = store.last_record_number(category);
        for (std::int16_t n = 0; last && n <= *last; ++n) found.push_back(*store.get_product_record(category, n));
        store.close_catalog();
        return found;
    }

    bool exists(const std::string& name) { return std::filesystem::exists(folder / name); }

    orby::testing::TemporaryFolder folder;
};

TEST_F(OrbytoolImport, CreatesTheCatalogAndAppendsToIt) {
    ASSERT_EQ(import("SHOP Tools", ">Hammer $12.50 Claw hammer, steel\n>Saw $8 Crosscut saw"), 0);
    ASSERT_TRUE(exists("SHOP.DBA"));
    // From standard input, and with the catalog given as a path.
    ASSERT_EQ(import("./SHOP Tools", ">Caf\xC3\xA9 $3", false), 0);

    const std::vector<orby::ProductRecord> expected = {
        orby::make_product_record("Hammer", 12.5, " Claw hammer, steel\n"),
        orby::make_product_record("Saw", 8.0, " Crosscut saw"),
        // Input is code page 437 bytes, taken as they are.
        orby::make_product_record("Caf\xC3\xA9", 3.0, ""),
    };
    EXPECT_EQ(products("SHOP", "Tools"), expected);
}

TEST_F(OrbytoolImport, AFaultyTextTouchesNothing) {
    EXPECT_EQ(import("SHOP Tools", ">Hammer $12\n>Saw $x"), 1);
    EXPECT_FALSE(exists("SHOP.DBA"));

    ASSERT_EQ(import("SHOP Tools", ">Hammer $12"), 0);
    EXPECT_EQ(import("SHOP Tools", ">Saw $8\n>Saw 9"), 1);
    EXPECT_EQ(products("SHOP", "Tools").size(), 1u);
}

TEST_F(OrbytoolImport, AllOrNothing) {
    ASSERT_EQ(import("SHOP Tools", ">Hammer $12\n>Saw $8"), 0);
    // Record numbers stop at 32766: the last of these is one too many, so none may stay.
    std::string many;
    for (int i = 0; i < 32766; ++i) many += ">Nail " + std::to_string(i) + " $0.05\n";
    EXPECT_EQ(import("SHOP Tools", many), 1);
    EXPECT_EQ(products("SHOP", "Tools").size(), 2u);

    // A catalog created for an import that fails goes again with it.
    EXPECT_EQ(import("EMPTY SYSTEM", ">Hammer $12"), 1);
    EXPECT_FALSE(exists("EMPTY.DBA"));
}

}  // namespace
