// Whole-program scenarios on a disk that fails: for every write the key makes, in turn, the
// disk fails from that write on. Each time the key's work is undone whole, its error is shown,
// the editor keeps the text exactly as typed with the cursor where it was, and ORBY goes on;
// once the disk is sound again the same key stores everything.
#include "orby_harness.h"

#include "platform/storage/disk_faults.h"
#include "store/recording_feedback.h"

#include <gtest/gtest.h>

#include <memory>

namespace orby::testing {
namespace {

class FailingDiskTest : public ::testing::Test {
protected:
    OrbyHarness orby;
    std::shared_ptr<DiskFaults> disk = std::make_shared<DiskFaults>();

    void SetUp() override {
        orby.use_disk_faults(disk);
        orby.start();
        orby.create_catalog_with_categories("SHOP", "Tools");
        orby.type("t");
        orby.type_text("Old title");
        orby.type("Esc");  // back in the Catalog menu
        ASSERT_EQ(orby.app().store().get_system_value("Title"), "Old title");
    }
    std::string error_text() const {
        std::string shown;
        for (int r = 7; r < 12; ++r) shown += orby.text_at(r, 26, 28) + " ";
        return shown;
    }
    EditStatus editor_status() {
        const auto id = orby.app().editors().active();
        EXPECT_TRUE(id);
        return id ? orby.app().editors().status(*id).value_or(EditStatus{}) : EditStatus{};
    }
    // The products the category holds, read again from the file after an undone key.
    int products_in(const std::string& category) {
        if (!orby.app().store().last_record_number(category)) return -1;
        auto page = orby.app().store().product_record_page(category, 0, 100);
        return page ? page->count : -1;
    }
};

struct FailingKey {
    const char* open;  // keys that open the editor from the main menu
    const char* key;   // the key that stores
    bool products;     // Product Entry (else the Title)
};

TEST_F(FailingDiskTest, EveryFailingWriteOfAKeyUndoesItWholeAndKeepsTheEditorAsTyped) {
    const FailingKey cases[] = {
        {"p Enter", "F10", true},
        {"p Enter", "Esc", true},
        {"t", "Esc", false},
    };
    std::string products_text;
    for (int i = 0; i < 40; ++i) products_text += ">Hammer no. " + std::to_string(i) + " $12.50 Claw hammer\r";
    int stored_products = 0;
    for (const FailingKey& c : cases) {
        SCOPED_TRACE(std::string(c.open) + " then " + c.key);
        orby.type(c.open);
        if (!c.products) orby.type("Ctrl-PgDn");
        orby.type_text(c.products ? products_text : std::string(" and new"));
        orby.type("Ctrl-PgUp Down Down Right Right Right");
        const EditStatus typed = editor_status();
        int failures = 0;
        for (int allowed = 0;; ++allowed) {
            disk->fail_after(allowed);
            const int failed_before = disk->writes_failed();
            orby.type(c.key);
            if (disk->writes_failed() == failed_before) break;  // the disk let every write through
            ++failures;
            SCOPED_TRACE("the disk failed after " + std::to_string(allowed) + " writes");
            ASSERT_NE(error_text().find("Not enough disk space."), std::string::npos) << error_text();
            disk->heal();
            orby.type("Enter");  // OK
            ASSERT_EQ(orby.app().objects().object_in_front(), ObjectKind::s_editor);
            const EditStatus kept = editor_status();
            EXPECT_EQ(kept.text, typed.text);
            EXPECT_EQ(kept.cursor, typed.cursor);
            EXPECT_EQ(products_in("Tools"), stored_products);
            EXPECT_EQ(orby.app().store().get_system_value("Title"), "Old title");
            ASSERT_LT(allowed, 1000) << "the key never got through";
        }
        EXPECT_GT(failures, 2);  // failures while writing and while committing
        disk->heal();
        if (c.products) {
            stored_products += 40;
            EXPECT_EQ(products_in("Tools"), stored_products);
        } else {
            EXPECT_EQ(orby.app().store().get_system_value("Title"), "Old title and new");
        }
        if (std::string(c.key) == "F10") orby.type("Esc");  // the fresh, empty editor
        EXPECT_EQ(orby.app().objects().object_in_front(), ObjectKind::s_pulldn);
        orby.type("Esc Esc Esc Esc c");  // whatever is open, back to the Catalog menu
    }

    // What reached the file is whole: every product has its number and its index key, and
    // none of the failed keys left a record behind.
    orby.type("Esc Esc q Enter");
    ASSERT_TRUE(orby.ended());
    DatabaseService databases;
    RecordingFeedback feedback;
    CatalogStore store(databases, feedback, orby.dir().string());
    ASSERT_TRUE(store.open_catalog("SHOP"));
    EXPECT_EQ(store.last_record_number("Tools"), stored_products - 1);
    const auto trees = store.category_trees("Tools");
    ASSERT_TRUE(trees);
    EXPECT_EQ(databases.chain_references(catalog_database, "Tools").size(), static_cast<std::size_t>(stored_products));
    EXPECT_EQ(databases.tree_statistics(trees->record_number_tree).keys, stored_products);
    EXPECT_EQ(databases.tree_statistics(trees->line_index_tree).keys, stored_products);
    EXPECT_EQ(store.get_system_value("Title"), "Old title and new");
}

// Revising writes through store calls that let a failure pass on rather than show it: however
// it surfaces, the revision is undone, 1112 is shown, and the Revise editor keeps the text.
TEST_F(FailingDiskTest, ARevisionTheDiskRefusesIsUndoneAndTheEditorKeepsItsText) {
    orby.type("p Enter");
    orby.type_text(">Hammer $12.50 Claw hammer\r>Saw $8 Crosscut saw");
    orby.type("F10 Esc Esc r Enter");
    ASSERT_EQ(orby.app().objects().object_in_front(), ObjectKind::s_product);
    orby.type("Down Enter");  // the Saw, in the Revise editor
    ASSERT_EQ(orby.app().objects().object_in_front(), ObjectKind::s_editor);
    orby.type("Ctrl-PgDn");
    orby.type_text(", 22 inch");
    orby.type("Ctrl-PgUp Right Right");
    const EditStatus typed = editor_status();
    int failures = 0;
    for (int allowed = 0;; ++allowed) {
        ASSERT_LT(allowed, 1000);
        disk->fail_after(allowed);
        const int failed_before = disk->writes_failed();
        orby.type("Esc");
        if (disk->writes_failed() == failed_before) break;
        ++failures;
        SCOPED_TRACE("the disk failed after " + std::to_string(allowed) + " writes");
        ASSERT_NE(error_text().find("Not enough disk space."), std::string::npos) << error_text();
        disk->heal();
        orby.type("Enter");
        ASSERT_EQ(orby.app().objects().object_in_front(), ObjectKind::s_editor);
        EXPECT_EQ(editor_status().text, typed.text);
        EXPECT_EQ(editor_status().cursor, typed.cursor);
        ASSERT_EQ(orby.app().store().last_record_number("Tools"), 1);  // read again from the file
        const auto saw = orby.app().store().get_product_record("Tools", 1);
        ASSERT_TRUE(saw);
        EXPECT_EQ(product_desc(*saw), " Crosscut saw");
    }
    disk->heal();
    EXPECT_GT(failures, 1);
    EXPECT_EQ(orby.app().objects().object_in_front(), ObjectKind::s_product);
    ASSERT_EQ(orby.app().store().last_record_number("Tools"), 1);
    const auto saw = orby.app().store().get_product_record("Tools", 1);
    ASSERT_TRUE(saw);
    EXPECT_EQ(product_desc(*saw), " Crosscut saw, 22 inch");
}

}  // namespace
}  // namespace orby::testing
