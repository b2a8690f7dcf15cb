// The Master menu through the whole program: Directory with its field, the two drives, and
// RETRY after "Drive is not ready." writing the copy once the drive has its folder.
#include "orby_harness.h"

#include "store/record_kinds.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace orby::testing {
namespace {

// Drive A is left unset, ORBY.PRG stands in the program directory, and catalog SHOP gets every
// section and one product committed, so a Master copy can be written as SHOP.DAT and SHOP.EXE.
class MasterCommandsTest : public ::testing::Test {
protected:
    OrbyHarness orby;

    void SetUp() override {
        ::unsetenv("ORBY_DRIVE_A");
        orby.write("ORBY.PRG", "catalog program");
        orby.start();
        orby.create_catalog("SHOP");
        CatalogStore& store = orby.app().store();
        for (const auto& [key, text] : {std::pair{"Title", "Valley Hardware"}, {"News", "Sale"}, {"Letter Head", "Valley"},
                                        {"Payment", "Check"}, {"Categories", "Tools"}})
            ASSERT_TRUE(store.set_system_value(key, text));
        ASSERT_TRUE(store.add_product_record("Tools", make_product_record("Hammer", 12.5, " Claw")));
        // Committed so the copy finds the records written.
        ASSERT_TRUE(store.commit_pending());
    }
    // The retry tests set ORBY_DRIVE_A, so it is cleared again for the next test.
    void TearDown() override { ::unsetenv("ORBY_DRIVE_A"); }

    std::set<std::string> files_in(const std::filesystem::path& folder) const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
        return names;
    }
    // Rows 7 to 11, columns 26 to 53, joined by spaces, so a message wrapped over rows is still
    // found.
    std::string error_text() const {
        std::string shown;
        for (int r = 7; r < 12; ++r) shown += orby.text_at(r, 26, 28) + " ";
        return shown;
    }
    const std::set<std::string> master_files{"SHOP.DAT", "SHOP.EXE"};
};

TEST_F(MasterCommandsTest, DirectoryWritesTheMasterCopyIntoTheFolderTyped) {
    // A folder is found from ORBY's directory, the program directory.
    const auto folder = orby.dir() / "out";
    orby.type("m d");
    EXPECT_EQ(orby.text_at(4, 45, 10), "Directory:");
    orby.type_text("out");
    orby.type("Enter");
    EXPECT_EQ(files_in(folder), master_files);
    // SHOP.EXE holds the bytes of ORBY.PRG.
    EXPECT_EQ(orby.read("out/SHOP.EXE"), "catalog program");
    EXPECT_TRUE(orby.was_shown("Please wait"));
    EXPECT_NE(orby.text_at(4, 45, 10), "Directory:") << "the field is closed";
    EXPECT_EQ(orby.row(3).find("Please wait"), std::string::npos) << "no wait message stays";
}

// A News of spaces only counts as no News: the copy stops, its folder is removed, and after OK the
// Directory field is open again.
TEST_F(MasterCommandsTest, AMissingSectionIsShownAndTheFieldStaysOpen) {
    ASSERT_TRUE(orby.app().store().set_system_value("News", "   "));
    ASSERT_TRUE(orby.app().store().commit_pending());
    const auto folder = orby.dir() / "out";
    orby.type("m d");
    orby.type_text("out");
    orby.type("Enter");
    EXPECT_NE(error_text().find("Operation aborted--No News"), std::string::npos) << error_text();
    EXPECT_FALSE(std::filesystem::exists(folder)) << "the folder the copy made is removed with it";
    orby.type("Enter");  // OK
    EXPECT_EQ(orby.text_at(4, 45, 10), "Directory:");
}

TEST_F(MasterCommandsTest, RetryAfterDriveNotReadyWritesOnceTheDriveHasAFolder) {
    orby.type("m a");
    EXPECT_NE(error_text().find("Drive is not ready."), std::string::npos) << error_text();
    // ABORT only closes the window.
    orby.type("Right Enter");
    EXPECT_EQ(error_text().find("Drive is not ready."), std::string::npos);

    // "a" with Master still open chooses drive A again.
    orby.type("a");
    EXPECT_NE(error_text().find("Drive is not ready."), std::string::npos);
    const auto floppy = orby.dir() / "floppy";
    std::filesystem::create_directory(floppy);
    ::setenv("ORBY_DRIVE_A", floppy.c_str(), 1);
    orby.type("Left Enter");  // RETRY: the window keeps ABORT highlighted from last time
    EXPECT_EQ(files_in(floppy), master_files);
    EXPECT_EQ(error_text().find("Drive is not ready."), std::string::npos);
    EXPECT_EQ(orby.row(3).find("Please wait"), std::string::npos);
}

// Enter on the error window's RETRY writes to "A:\", still typed in the field, once drive A has
// its folder.
TEST_F(MasterCommandsTest, RetryFromTheDirectoryFieldWritesTheFolderStillTyped) {
    const auto floppy = orby.dir() / "floppy";
    std::filesystem::create_directory(floppy);
    orby.type("m d");
    orby.type_text("A:\\");
    orby.type("Enter");
    EXPECT_NE(error_text().find("Drive is not ready."), std::string::npos) << error_text();
    ::setenv("ORBY_DRIVE_A", floppy.c_str(), 1);
    orby.type("Enter");
    EXPECT_EQ(files_in(floppy), master_files);
}

}  // namespace
}  // namespace orby::testing
