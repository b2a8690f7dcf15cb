// Whole catalog files: create, open, close, delete, copy, recover and the catalog list.
#include "store/store_test_support.h"

#include "platform/base/message_numbers.h"
#include "platform/storage/file_services.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace orby {
namespace {

using testing::StoreTest;
using Files = StoreTest;

// Creating makes SHOP the open catalog and shows its name, and closing shows eight blanks. The
// file is then opened directly through the database layer to confirm it holds no chains and a
// single tree, SYSTEM, with key length 20 and order 4.
TEST_F(Files, NewCatalogHoldsOnlyTheEmptySystemTree) {
    ASSERT_TRUE(store.create_catalog("SHOP"));
    EXPECT_EQ(feedback.catalog_name, "SHOP");
    EXPECT_EQ(store.active_catalog(), "SHOP");
    EXPECT_TRUE(files::file_exists(path("SHOP.DBA")));
    EXPECT_FALSE(store.get_system_value("Title"));
    store.close_catalog();
    EXPECT_EQ(feedback.catalog_name, "        ");
    EXPECT_FALSE(store.active_catalog());

    databases.open_database(2, path("SHOP.DBA"), Place::in_file);
    EXPECT_TRUE(databases.chain_names(2).empty());
    const auto trees = databases.tree_list(2);
    ASSERT_EQ(trees.size(), 1u);
    EXPECT_EQ(trees[0].name, "SYSTEM");
    EXPECT_EQ(trees[0].key_length, 20);
    EXPECT_EQ(trees[0].order, 4);
    databases.close_database(2);
    EXPECT_TRUE(feedback.errors.empty());
}

// With OTHER open, creating SHOP again must fail with 3021 and leave SHOP's bytes as they were.
TEST_F(Files, CreatingOverAnExistingFileLeavesItAndTheOpenCatalog) {
    ASSERT_TRUE(store.create_catalog("SHOP"));
    ASSERT_TRUE(store.set_system_value("Title", "Hardware"));
    store.close_catalog();
    const auto before = files::read_file(path("SHOP.DBA"));
    ASSERT_TRUE(store.create_catalog("OTHER"));

    EXPECT_FALSE(store.create_catalog("SHOP"));
    EXPECT_EQ(feedback.take_errors(), std::vector<int>{3021});
    EXPECT_EQ(files::read_file(path("SHOP.DBA")), before);
    // The refusal changed nothing: OTHER is still the open catalog.
    EXPECT_EQ(store.active_catalog(), "OTHER");
    EXPECT_EQ(feedback.catalog_name, "OTHER");
    EXPECT_TRUE(store.set_system_value("News", "x"));
}

// Whether the file is missing or is not a database, no catalog is left open, and per-category
// lookups such as last_record_number give nothing.
TEST_F(Files, FailedOpenLeavesNoCatalogOpen) {
    ASSERT_TRUE(store.create_catalog("SHOP"));
    EXPECT_FALSE(store.open_catalog("MISSING"));
    EXPECT_EQ(feedback.take_errors(), std::vector<int>{message::cannot_open});
    EXPECT_FALSE(store.active_catalog());
    EXPECT_FALSE(databases.is_open(catalog_database));
    EXPECT_FALSE(store.last_record_number("Tools"));
    // Not a database at all.
    std::ofstream(path("TEXT.DBA")) << "no database here, just a line of text that fills a header\n";
    EXPECT_FALSE(store.open_catalog("TEXT"));
    EXPECT_EQ(feedback.take_errors(), std::vector<int>{message::invalid_database});
    EXPECT_FALSE(store.active_catalog());
}

// Category state does not carry over between catalogs: TWO reports -1 for a category with no
// records, and reopened ONE reports 0 for its single record, while category_trees gives nothing in
// both.
TEST_F(Files, OpeningASecondCatalogStartsWithEmptyCategoryTables) {
    ASSERT_TRUE(store.create_catalog("ONE"));
    add("Tools", "hammer");
    ASSERT_TRUE(store.create_catalog("TWO"));
    EXPECT_FALSE(store.category_trees("Tools"));
    EXPECT_EQ(store.last_record_number("Tools"), -1);
    ASSERT_TRUE(store.open_catalog("ONE"));
    EXPECT_FALSE(store.category_trees("Tools"));
    EXPECT_EQ(store.last_record_number("Tools"), 0);
    EXPECT_EQ(feedback.catalog_name, "ONE");
}

// Only .DBA files are listed, by name without extension, sorted, each followed by a newline, so
// NOTES.TXT is skipped.
TEST_F(Files, CatalogNamesListsDbaFilesInOrder) {
    EXPECT_EQ(store.catalog_names(), "");
    ASSERT_TRUE(store.create_catalog("B"));
    ASSERT_TRUE(store.create_catalog("A"));
    files::write_file(path("NOTES.TXT"), "");
    EXPECT_EQ(store.catalog_names(), "A\nB\n");
}

// Deleting the open file fails with 7032 and leaves the catalog writable. Once it is closed the
// file goes, and a second delete of the now missing file fails with 7002.
TEST_F(Files, DeletingTheOpenCatalogIsASharingViolation) {
    ASSERT_TRUE(store.create_catalog("SHOP"));
    EXPECT_FALSE(store.delete_catalog("SHOP"));
    EXPECT_EQ(feedback.take_errors(), std::vector<int>{7032});
    // Still open and still written to.
    EXPECT_EQ(add("Tools", "hammer"), 0);
    ASSERT_TRUE(store.commit_pending());
    store.close_catalog();
    EXPECT_TRUE(store.delete_catalog("SHOP"));
    EXPECT_FALSE(files::file_exists(path("SHOP.DBA")));
    EXPECT_FALSE(store.delete_catalog("SHOP"));
    EXPECT_EQ(feedback.take_errors(), std::vector<int>{7002});
}

TEST_F(Files, CopyKeepsTheDateAndRefusesAnExistingTarget) {
    ASSERT_TRUE(store.create_catalog("SHOP"));
    add("Tools", "hammer");
    store.close_catalog();
    // Both access and modification times are set back to a fixed second, so a copy stamped with
    // the current time would fail the check below.
    const timespec old_times[2] = {{1100000000, 0}, {1100000000, 0}};
    ::utimensat(AT_FDCWD, path("SHOP.DBA").c_str(), old_times, 0);

    ASSERT_TRUE(store.copy_catalog("SHOP", "COPY"));
    struct stat copy {};
    ASSERT_EQ(::stat(path("COPY.DBA").c_str(), &copy), 0);
    EXPECT_EQ(copy.st_mtim.tv_sec, 1100000000);
    ASSERT_TRUE(store.open_catalog("COPY"));
    EXPECT_EQ(lines("Tools"), std::vector<std::string>{"hammer"});

    // An existing target gives 3021, as creating over a file does, and a missing source gives
    // 7002, as deleting one does.
    EXPECT_FALSE(store.copy_catalog("SHOP", "COPY"));
    EXPECT_EQ(feedback.take_errors(), std::vector<int>{3021});
    EXPECT_FALSE(store.copy_catalog("NONE", "NEW"));
    EXPECT_EQ(feedback.take_errors(), std::vector<int>{7002});
}

TEST_F(Files, DamagedCatalogIsMarkedInvalidAndRecovers) {
    ASSERT_TRUE(store.create_catalog("SHOP"));
    ASSERT_TRUE(store.set_system_value("Title", "Hardware"));
    // 600 records, each over 30 bytes, sorted and committed, fill many pages, so damage at one
    // offset hits some of them but not most.
    for (int i = 0; i < 600; ++i) add("Tools", "tool " + std::to_string(i) + std::string(30, 'x'));
    ASSERT_TRUE(store.sort_category("Tools"));
    ASSERT_TRUE(store.commit_pending());
    store.close_catalog();
    {
        // A failing disk overwrites part of a page in the middle of the file.
        std::fstream file(path("SHOP.DBA"), std::ios::in | std::ios::out | std::ios::binary);
        // 900 bytes from offset 82620, that is 20 * 4096 + 700, are overwritten with one repeated
        // byte.
        file.seekp(20 * 4096 + 700);
        file << std::string(900, '\x5A');
    }
    EXPECT_FALSE(store.open_catalog("SHOP"));
    EXPECT_EQ(feedback.take_errors(), std::vector<int>{message::marked_invalid});

    // Recovery goes through $$TEMP.DBA, which must be gone afterwards, and it leaves no catalog
    // open, so SHOP has to be opened again.
    ASSERT_TRUE(store.recover_catalog("SHOP"));
    EXPECT_FALSE(files::file_exists(path("$$TEMP.DBA")));
    EXPECT_FALSE(databases.is_open(catalog_database));
    EXPECT_FALSE(store.active_catalog());

    ASSERT_TRUE(store.open_catalog("SHOP"));
    EXPECT_EQ(store.get_system_value("Title"), "Hardware");
    // What was read is numbered and indexed again, whatever trees the damage took.
    const auto saved = databases.chain_records(catalog_database, "Tools").size();
    // The count is checked as a range because the overwritten bytes may take out any records
    // stored where they fell.
    EXPECT_GT(saved, 500u);
    EXPECT_LE(saved, 600u);
    expect_invariants("Tools");
    EXPECT_TRUE(feedback.errors.empty());
}

// Recovery is refused with a sharing violation while the catalog is open, and the catalog stays
// open.
TEST_F(Files, RecoveringWhileTheCatalogIsOpenIsRefused) {
    ASSERT_TRUE(store.create_catalog("SHOP"));
    EXPECT_FALSE(store.recover_catalog("SHOP"));
    EXPECT_EQ(feedback.take_errors(), std::vector<int>{message::sharing_violation});
    EXPECT_EQ(store.active_catalog(), "SHOP");
}

// A $$TEMP catalog already on disk does not stop recovery. The damaged file is kept as
// SHOP-damaged, and $$TEMP is no longer listed. The order fits a sort of full file names, where
// the "-" of "SHOP-damaged.DBA" comes before the "." of "SHOP.DBA".
TEST_F(Files, RecoveringALeftOverTemporaryFileStillSucceeds) {
    ASSERT_TRUE(store.create_catalog("SHOP"));
    add("Tools", "saw");
    store.close_catalog();
    ASSERT_TRUE(store.create_catalog("$$TEMP"));  // left by a recovery that was cut short
    store.close_catalog();
    ASSERT_TRUE(store.recover_catalog("SHOP"));
    EXPECT_EQ(store.catalog_names(), "SHOP-damaged\nSHOP\n");
    ASSERT_TRUE(store.open_catalog("SHOP"));
    EXPECT_EQ(lines("Tools"), std::vector<std::string>{"saw"});
}

}  // namespace
}  // namespace orby
