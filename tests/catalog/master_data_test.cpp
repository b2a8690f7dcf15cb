// Reading a master data file: what it holds, read by number, and the files it refuses.
#include "catalog/master_data.h"

#include "master_data_fixture.h"
#include "platform/base/message_numbers.h"
#include "support/error_number.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace orby {
namespace {

using testing::error_of;
using testing::MasterFixture;
using testing::TemporaryFolder;
using testing::write_master_data;

// Reads the whole file as raw bytes in binary mode, so a before-and-after comparison catches any
// write at all. A file that cannot be opened reads as an empty string.
std::string bytes_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each test gets its own temporary folder, a path to SHOP.DAT inside it, and one DatabaseService
// that every MasterData in the test opens through. path is built from folder, so folder must stay
// declared before it.
class MasterDataTest : public ::testing::Test {
protected:
    // Constructs MasterData in a lambda whose scope ends at once, and returns the error number
    // that error_of reports for that construction.
    int opening_error_of_file() {
        return error_of([&] { MasterData data(databases, path); });
    }

    TemporaryFolder folder;
    std::string path = folder / "SHOP.DAT";
    DatabaseService databases;
};

TEST_F(MasterDataTest, HoldsSectionsScriptsAndNumberedProducts) {
    write_master_data(path, MasterFixture{});
    // This snapshot is compared only after the inner block has destroyed the MasterData. Neither
    // reading nor closing may change a byte of the file.
    const std::string before = bytes_of(path);
    {
        MasterData data(databases, path);
        EXPECT_EQ(data.section("Title"), "ACME HARDWARE\nThe finest tools since 1989");
        EXPECT_EQ(data.section("Payment"), "Check or money order");
        // A section the file does not hold reads as an empty string, not as an error.
        EXPECT_EQ(data.section("Nonsense"), "");
        ASSERT_EQ(data.tax().size(), 2u);
        EXPECT_EQ(data.tax()[1].name, "COUNTY TAX");
        EXPECT_EQ(data.shipping().front().descriptions.size(), 3u);
        EXPECT_EQ(data.categories(), (std::vector<std::string>{"Tools", "Paint"}));
        EXPECT_EQ(data.product_count("Tools"), 3);
        EXPECT_EQ(data.product_count("Nails"), 0);
        // Numbers, not the order of the chain, give the order of a category.
        EXPECT_EQ(data.product("Tools", 0).line, "Hammer");
        EXPECT_EQ(data.product("Tools", 0).desc, "A claw hammer\nwith a hickory handle.");
        EXPECT_EQ(data.product("Tools", 2).price, 7.5);
        // Index 3 is one past the three Tools products, and Nails has no products. Both reads are
        // reported as damage rather than returning an empty product.
        EXPECT_EQ(error_of([&] { data.product("Tools", 3); }), message::data_file_damaged);
        EXPECT_EQ(error_of([&] { data.product("Nails", 0); }), message::data_file_damaged);
    }
    EXPECT_EQ(bytes_of(path), before);
}

TEST_F(MasterDataTest, ScriptsAndSectionsMayBeAbsent) {
    MasterFixture fixture;
    fixture.tax.clear();
    fixture.shipping.clear();
    fixture.sections.pop_back();                  // no Footer
    // A category with no products is left out of categories() entirely.
    fixture.categories = {{"Tools", {}}};         // listed, but without products
    write_master_data(path, fixture);
    MasterData data(databases, path);
    EXPECT_TRUE(data.tax().empty());
    EXPECT_TRUE(data.shipping().empty());
    EXPECT_TRUE(data.categories().empty());
    EXPECT_EQ(data.section("Footer"), "");
}

TEST_F(MasterDataTest, MissingForeignAndDamagedFilesAreRefused) {
    // Nothing has been written at path yet, so this open reports the file as missing.
    EXPECT_EQ(error_of([&] { MasterData data(databases, path); }), message::data_file_missing);

    // Text longer than a header but not a data file. It is refused as foreign, not as damaged.
    std::ofstream(path) << "MZ this is a program, not a data file, and long enough to fill a header.\n";
    EXPECT_EQ(error_of([&] { MasterData data(databases, path); }), message::not_a_data_file);
    std::filesystem::remove(path);

    // A catalog file renamed: it holds a Categories section, which a master copy never does.
    {
        testing::RecordingFeedback feedback;
        // The store writes CATALOG.DBA into the same folder. The block closes the catalog before
        // the copy, so the copied file is complete.
        CatalogStore store(databases, feedback, folder.path());
        testing::write_catalog_file(store, MasterFixture{}, "CATALOG");
        store.close_catalog();
    }
    std::filesystem::copy_file(folder / "CATALOG.DBA", path);
    EXPECT_EQ(opening_error_of_file(), message::not_a_data_file);
    std::filesystem::remove(path);

    MasterFixture no_title;
    // Erasing the first fixture section removes the Title. A file without a Title is refused as
    // foreign.
    no_title.sections.erase(no_title.sections.begin());
    testing::write_raw_master_data(path, no_title);
    EXPECT_EQ(opening_error_of_file(), message::not_a_data_file);
    std::filesystem::remove(path);
    // After each refusal above, the database that MasterData::selector names is left closed on the
    // shared service.
    EXPECT_FALSE(databases.is_open(MasterData::selector));
}

TEST_F(MasterDataTest, DamageInsideTheFileIsReportedAsDamage) {
    // A Tax chain that does not hold a statement list.
    write_master_data(path, MasterFixture{});
    {
        // A separate service with its own database 3 does the tampering, so the test's own
        // databases service never sees the file open.
        DatabaseService writer;
        writer.open_database(3, path, Place::in_file);
        // The extra Tax record holds a plain term, so the chain no longer reads as a statement
        // list.
        writer.append_record(3, "Tax", Term("not a statement list"));
        writer.close_database(3);
    }
    EXPECT_EQ(error_of([&] { MasterData data(databases, path); }), message::data_file_damaged);
    std::filesystem::remove(path);

    // A category whose numbers do not run from 0 to n - 1.
    write_master_data(path, MasterFixture{});
    {
        DatabaseService writer;
        writer.open_database(3, path, Place::in_file);
        const int tree = writer.open_tree(3, "Tools");
        // Deleting key "0" from the Tools tree leaves numbers that start at 1, so they no longer
        // run from 0.
        writer.key_delete(tree, "0", *writer.key_search(tree, "0"));
        writer.close_database(3);
    }
    EXPECT_EQ(error_of([&] { MasterData data(databases, path); }), message::data_file_damaged);
    std::filesystem::remove(path);

    // Pages overwritten, as by a failing disk.
    MasterFixture large;
    // 3000 products make the file reach well past the offset overwritten below.
    large.categories = {{"Tools", testing::numbered_products(3000)}};
    write_master_data(path, large);
    {
        std::fstream out(path, std::ios::in | std::ios::out | std::ios::binary);
        // The write goes 500 bytes into the block that starts at 30 * 4096 and replaces 800 bytes
        // with one repeated byte value.
        out.seekp(30 * 4096 + 500);
        out << std::string(800, '\xA5');
    }
    EXPECT_EQ(error_of([&] { MasterData data(databases, path); }), message::data_file_damaged);
    // Even damage found this deep in the file leaves the selector's database closed.
    EXPECT_FALSE(databases.is_open(MasterData::selector));
}

}  // namespace
}  // namespace orby
