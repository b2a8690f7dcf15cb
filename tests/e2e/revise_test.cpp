// Whole-program scenarios of Catalog, Revise\Organize: the list opened from the menus, a
// product revised in the Revise editor, a faulty revision, an empty category, and a full disk
// while the list deletes.
#include "orby_harness.h"
#include "store/recording_feedback.h"

#include <gtest/gtest.h>

#include <sys/mount.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>

namespace orby::testing {
namespace {

constexpr const char* revise_hint = "F2:Sort  F3:Unsort  <cr>:Edit  Esc:Exit";

class ReviseTest : public ::testing::Test {
protected:
    OrbyHarness orby;
    void SetUp() override { orby.start(); }

    // SHOP with the category Tools holding the given product text; the menus are closed.
    void shop_with(const std::string& products, const std::string& categories = "Tools") {
        orby.create_catalog_with_categories("SHOP", categories);
        orby.enter_products(products);
        ASSERT_EQ(orby.app().objects().object_in_front(), ObjectKind::s_pulldn);
    }
    // Catalog, Revise\Organize, the first category.
    void open_list() { orby.type("c r Enter"); }
    std::string screen_text() const {
        std::string all;
        for (int r = 0; r < 25; ++r) all += orby.row(r) + "\n";
        return all;
    }
    std::vector<std::string> lines(const std::string& category) {
        std::vector<std::string> result;
        auto& store = orby.app().store();
        const auto last = store.last_record_number(category);
        for (int n = 0; last && n <= *last; ++n) {
            const auto record = store.get_product_record(category, static_cast<std::int16_t>(n));
            result.push_back(record ? product_line(*record).value_or("?") : "missing");
        }
        return result;
    }
    // The list's row r: the short description's first columns.
    std::string list_row(int r, int length) const { return orby.text_at(3 + r, 11, length); }
};

TEST_F(ReviseTest, ChoosingACategoryShowsItsProductsWithTheKeyHelp) {
    ASSERT_NO_FATAL_FAILURE(shop_with(">saw $8 Crosscut saw\r>Hammer $1234.5 Claw hammer"));
    open_list();
    EXPECT_EQ(orby.app().objects().object_in_front(), ObjectKind::s_product);
    EXPECT_EQ(orby.text_at(24, 34, 39), revise_hint);
    EXPECT_EQ(list_row(0, 3), "saw");
    EXPECT_EQ(list_row(1, 6), "Hammer");
    EXPECT_EQ(orby.text_at(4, 53, 10), " $1,234.50");
    orby.type("F2");
    EXPECT_TRUE(orby.was_shown("Please wait"));  // shown while the category was sorted
    EXPECT_EQ(orby.row(4).find("Please wait"), std::string::npos);
    EXPECT_EQ(list_row(0, 6), "Hammer");
    EXPECT_EQ(lines("Tools"), (std::vector<std::string>{"Hammer", "saw"}));
    orby.type("Esc");
    EXPECT_EQ(orby.app().objects().object_in_front(), ObjectKind::s_pulldn);
    EXPECT_EQ(orby.text_at(24, 34, 39), std::string(39, ' '));
    EXPECT_EQ(lines("Tools"), (std::vector<std::string>{"saw", "Hammer"}));  // entered order again
}

TEST_F(ReviseTest, TheReviseEditorLoadsTheProductAndEscStoresItAndRedrawsItsRow) {
    ASSERT_NO_FATAL_FAILURE(shop_with(">Hammer $12.50 Claw hammer\r>Saw $8 Crosscut saw"));
    open_list();
    orby.type("Down Enter");
    EXPECT_EQ(orby.app().objects().object_in_front(), ObjectKind::s_editor);
    const auto id = orby.app().editors().active();
    ASSERT_TRUE(id);
    EXPECT_EQ(orby.app().editors().text(*id), ">Saw\t$8.00 Crosscut saw");
    orby.type("Ctrl-PgDn");
    orby.type_text(", steel");
    orby.type("Ctrl-PgUp Right");
    orby.type_text("Hand");  // ">HandSaw"
    orby.type("Esc");
    EXPECT_EQ(orby.app().objects().object_in_front(), ObjectKind::s_product);
    EXPECT_EQ(orby.text_at(24, 34, 39), revise_hint);  // the list's key help is back
    EXPECT_EQ(list_row(1, 8), "HandSaw ");
    EXPECT_EQ(list_row(0, 7), "Hammer ");
    EXPECT_EQ(orby.app().store().get_product_record("Tools", 1),
              make_product_record("HandSaw", 8, " Crosscut saw, steel"));
    orby.type("Esc");
    EXPECT_EQ(lines("Tools"), (std::vector<std::string>{"Hammer", "HandSaw"}));
}

TEST_F(ReviseTest, AFaultyRevisionIsShownAtItsPlaceAndNothingIsStored) {
    ASSERT_NO_FATAL_FAILURE(shop_with(">Hammer $12.50 Claw hammer"));
    open_list();
    orby.type("Enter Ctrl-PgDn");
    for (int i = 0; i < 18; ++i) orby.type("Backspace");  // leaves ">Hammer\t"
    orby.type("Esc");
    EXPECT_NE(screen_text().find("A price must be shown at the end of this line."), std::string::npos) << screen_text();
    EXPECT_EQ(orby.app().objects().object_in_front(), ObjectKind::s_editor);
    EXPECT_EQ(orby.app().store().get_product_record("Tools", 0), make_product_record("Hammer", 12.5, " Claw hammer"));
    const auto id = orby.app().editors().active();
    ASSERT_TRUE(id);
    EXPECT_EQ(orby.app().editors().status(*id)->cursor, 1u);  // the item the fault is in
    orby.type("Ctrl-PgDn");
    orby.type_text("$3");
    orby.type("Esc");
    EXPECT_EQ(orby.app().objects().object_in_front(), ObjectKind::s_product);
    EXPECT_EQ(orby.app().store().get_product_record("Tools", 0), make_product_record("Hammer", 3, ""));
}

TEST_F(ReviseTest, AnEmptyCategoryHasNoRecordsToRevise) {
    ASSERT_NO_FATAL_FAILURE(shop_with(">Hammer $1", "Tools\rPaint"));
    orby.type("c r Down Enter");
    EXPECT_NE(screen_text().find("No records to revise."), std::string::npos) << screen_text();
    EXPECT_EQ(orby.app().objects().object_in_front(), ObjectKind::s_error);
    orby.type("Enter");
    EXPECT_EQ(orby.app().objects().object_in_front(), ObjectKind::s_pulldn);
    EXPECT_FALSE(orby.app().revise_list().is_open());
}

// A disk that is full when Esc deletes and renumbers: "Not enough disk space.", and the key is
// undone whole, so the category keeps every product with its number and keys. The disk is a
// small tmpfs mounted in a mount namespace of this test's own process (ctest runs each test in
// a process of its own).
// A small tmpfs, private to this process, made the temporary directory while it lives.
class SmallDisk {
public:
    SmallDisk()
        : path_((std::filesystem::temp_directory_path() / ("orby-full-" + std::to_string(::getpid()))).string()) {
        std::filesystem::create_directories(path_);
        mounted_ = ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                   ::mount("orby-full", path_.c_str(), "tmpfs", 0, "size=2m") == 0;
        if (const char* tmpdir = std::getenv("TMPDIR")) kept_tmpdir_ = tmpdir;
        if (mounted_) ::setenv("TMPDIR", path_.c_str(), 1);
    }
    ~SmallDisk() {
        if (kept_tmpdir_) ::setenv("TMPDIR", kept_tmpdir_->c_str(), 1);
        else ::unsetenv("TMPDIR");
        if (mounted_) ::umount(path_.c_str());
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    bool mounted_ = false;
    std::optional<std::string> kept_tmpdir_;
};

TEST(ReviseOnAFullDisk, DeletingAndRenumberingIsUndoneWhole) {
    SmallDisk small;
    if (!small.mounted()) GTEST_SKIP() << "no private tmpfs can be mounted here";
    const std::string& disk = small.path();
    {
        OrbyHarness orby;  // its program directory, and so the catalog, is on the small disk
        // A category sorted by short description, so that numbering in entered order would
        // change every number: Product 0, Product 1, Product 10, Product 11, ...
        std::vector<std::string> sorted;
        {
            DatabaseService databases;
            RecordingFeedback feedback;
            CatalogStore store(databases, feedback, orby.dir().string());
            store.set_file_location(Place::in_file);
            ASSERT_TRUE(store.create_catalog("SHOP"));
            ASSERT_TRUE(store.set_system_value("Categories", "Tools"));
            for (int i = 0; i < 30; ++i) {
                sorted.push_back("Product " + std::to_string(i));
                ASSERT_TRUE(store.add_product_record("Tools", make_product_record(sorted.back(), i + 1, "")));
            }
            ASSERT_TRUE(store.sort_category("Tools"));
            ASSERT_TRUE(store.commit_pending());
            store.close_catalog();
            std::sort(sorted.begin(), sorted.end());
        }
        orby.start();
        orby.type("f p Enter Esc Esc c r Enter Del Down Down Del");
        ASSERT_EQ(orby.app().objects().object_in_front(), ObjectKind::s_product);
        {
            std::ofstream filler(disk + "/filler", std::ios::binary);
            const std::string block(4096, 'x');
            while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
            }
        }
        // F3 cannot be stored: the list goes on showing the order the file holds.
        orby.type("F3");
        EXPECT_TRUE(orby.was_shown("Not enough disk space."));
        orby.type("Enter");
        ASSERT_EQ(orby.app().objects().object_in_front(), ObjectKind::s_product);
        EXPECT_EQ(orby.text_at(3 + 2, 11, 11), "Product 10 ");
        EXPECT_EQ(orby.text_at(3 + 2, 64, 3), "del");

        orby.type("Esc");
        EXPECT_TRUE(orby.was_shown("Not enough disk space."));
        orby.type("Enter");
        EXPECT_EQ(orby.app().objects().object_in_front(), ObjectKind::s_pulldn);

        std::filesystem::remove(disk + "/filler");
        orby.type("Esc Esc Esc Esc q Enter");
        ASSERT_TRUE(orby.ended());
        DatabaseService databases;
        RecordingFeedback feedback;
        CatalogStore store(databases, feedback, orby.dir().string());
        store.set_file_location(Place::in_file);
        ASSERT_TRUE(store.open_catalog("SHOP")) << ::testing::PrintToString(feedback.errors);
        ASSERT_EQ(store.last_record_number("Tools"), 29);
        const auto trees = store.category_trees("Tools");
        ASSERT_TRUE(trees);
        EXPECT_EQ(databases.tree_statistics(trees->record_number_tree).keys, 30);
        EXPECT_EQ(databases.tree_statistics(trees->line_index_tree).keys, 30);
        EXPECT_EQ(databases.chain_references(catalog_database, "Tools").size(), 30u);
        std::vector<std::string> numbered;
        for (int n = 0; n < 30; ++n) {
            const auto record = store.get_product_record("Tools", static_cast<std::int16_t>(n));
            numbered.push_back(record ? product_line(*record).value_or("?") : "missing");
        }
        EXPECT_EQ(numbered, sorted);  // every product, still numbered in sorted order
    }
}

}  // namespace
}  // namespace orby::testing
