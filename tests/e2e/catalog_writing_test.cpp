// Whole-program scenarios of writing a catalog: the File commands, the section editors,
// product entry and the script check.
#include "orby_harness.h"
#include "store/recording_feedback.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace orby::testing {
namespace {

class CatalogWritingTest : public ::testing::Test {
protected:
    OrbyHarness orby;
    void SetUp() override { orby.start(); }

    void create(const std::string& name) {
        orby.type("f c");
        orby.type_text(name);
        orby.type("Enter");
    }
    // The text of the error window's interior, its lines joined by blanks.
    std::string error_text() const {
        std::string shown;
        for (int r = 7; r < 12; ++r) shown += orby.text_at(r, 26, 28) + " ";
        return shown;
    }
    bool error_shows(const std::string& message) const {
        std::string squeezed;
        for (char c : error_text()) {
            if (c == ' ' && (squeezed.empty() || squeezed.back() == ' ')) continue;
            squeezed += c;
        }
        return squeezed.find(message) != std::string::npos;
    }
    std::string screen_text() const {
        std::string all;
        for (int r = 0; r < 25; ++r) all += orby.row(r) + "\n";
        return all;
    }
    int products_in(const std::string& category) {
        // A category that never received a product has no records at all.
        auto page = orby.app().store().product_record_page(category, 0, 100);
        return page ? page->count : 0;
    }
};

TEST_F(CatalogWritingTest, CreateShowsTheNameAndRefusesLongOrTakenNames) {
    orby.type("f c");
    orby.type_text("TOOLONGNAME");
    orby.type("Enter");
    EXPECT_TRUE(error_shows("File name limited to 8 characters.")) << error_text();
    orby.type("Enter");  // closes the error; the field still holds the name
    EXPECT_EQ(orby.app().objects().object_in_front(), ObjectKind::s_edline);
    orby.type("Backspace Backspace Backspace Enter");
    EXPECT_EQ(orby.text_at(23, 54, 8), "TOOLONGN");
    EXPECT_TRUE(std::filesystem::exists(orby.dir() / "TOOLONGN.DBA"));
    EXPECT_EQ(orby.app().objects().object_in_front(), ObjectKind::s_pulldn);

    orby.type("Esc");
    create("TOOLONGN");
    EXPECT_TRUE(error_shows("File already exists.")) << error_text();
    orby.type("Enter Esc");
    EXPECT_EQ(orby.app().objects().object_in_front(), ObjectKind::s_pulldn);
}

TEST_F(CatalogWritingTest, TitleIsStoredOnEscAndShownAgain) {
    create("SHOP");
    orby.type("Esc c t");
    EXPECT_EQ(orby.app().objects().object_in_front(), ObjectKind::s_editor);
    orby.type_text("Hardware of Main Street");
    orby.type("Esc");
    EXPECT_EQ(orby.app().objects().object_in_front(), ObjectKind::s_pulldn);
    EXPECT_EQ(orby.app().store().get_system_value("Title"), "Hardware of Main Street");
    orby.type("t");
    EXPECT_NE(screen_text().find("Hardware of Main Street"), std::string::npos);
}

TEST_F(CatalogWritingTest, CategoriesFeedTheListsAndProductsAreAdded) {
    create("SHOP");
    orby.type("Esc c c");
    orby.type_text("Tools  \r\n\n");  // trailing blanks and an empty line give no odd items
    orby.type_text("Paint");
    orby.type("Esc p");
    EXPECT_EQ(orby.text_at(7, 21, 5), "Tools");
    EXPECT_EQ(orby.text_at(8, 21, 5), "Paint");
    orby.type("Enter");  // Tools
    EXPECT_EQ(orby.text_at(24, 34, 10), "F10:Accept");
    orby.type_text(">Hammer $12.50 Claw hammer\r>Saw $8 Crosscut saw");
    orby.type("F10");
    EXPECT_EQ(products_in("Tools"), 2);
    EXPECT_TRUE(orby.was_shown("Please wait"));  // shown while the products went in
    EXPECT_EQ(orby.row(4).find("Please wait"), std::string::npos);  // and gone after
    EXPECT_EQ(orby.app().objects().object_in_front(), ObjectKind::s_editor);
    EXPECT_NE(screen_text().find("Tools"), std::string::npos);    // the new editor's header
    EXPECT_EQ(screen_text().find("Hammer"), std::string::npos);  // and its empty text
    orby.type("Esc");  // empty text: closes without storing or asking
    EXPECT_EQ(orby.app().objects().object_in_front(), ObjectKind::s_pulldn);
    EXPECT_EQ(orby.text_at(24, 34, 10), std::string(10, ' '));
    EXPECT_EQ(products_in("Tools"), 2);
}

struct ProductFault {
    const char* text;
    const char* message;
    std::size_t cursor;
};

TEST_F(CatalogWritingTest, AFaultyProductTextStoresNothingAndPointsAtTheFault) {
    const ProductFault faults[] = {
        {"Hammer $12", "'>' must be at the beginning of each line description.", 0},
        {">Hammer 12.50", "A price must be shown at the end of this line.", 1},
        {">Saw $x", "There is an error in the price.", 6},
        {"  >A $1\r>This short description is far too long for ORBY $1", "The short description must be", 9},
    };
    create("SHOP");
    orby.type("Esc c c");
    orby.type_text("Tools");
    orby.type("Esc");
    for (const auto& fault : faults) {
        orby.type("p Enter");
        orby.type_text(fault.text);
        orby.type("F10");
        EXPECT_NE(screen_text().find(fault.message), std::string::npos) << fault.text;
        const auto id = orby.app().editors().active();
        ASSERT_TRUE(id);
        EXPECT_EQ(orby.app().editors().status(*id)->cursor, fault.cursor) << fault.text;
        EXPECT_EQ(products_in("Tools"), 0) << fault.text;
        orby.type("Esc");  // the fault is still there: the editor stays open
        EXPECT_EQ(orby.app().objects().object_in_front(), ObjectKind::s_editor);
        orby.type("Ctrl-PgDn");
        for (std::size_t i = 0; i < std::string(fault.text).size() + 2; ++i) orby.type("Backspace");
        orby.type("Esc");
        EXPECT_EQ(orby.app().objects().object_in_front(), ObjectKind::s_pulldn) << fault.text;
    }
}

TEST_F(CatalogWritingTest, ProductsTheStoreRefusesStayInTheEditorAndNoneIsStored) {
    create("SHOP");
    orby.type("Esc c c");
    orby.type_text("SYSTEM");  // a name the catalog keeps for itself
    orby.type("Esc p Enter");
    orby.type_text(">Hammer $12\r>Saw $8");
    orby.type("F10");
    EXPECT_TRUE(error_shows("This category name is reserved.")) << error_text();
    orby.type("Enter");
    EXPECT_EQ(orby.app().objects().object_in_front(), ObjectKind::s_editor);
    EXPECT_NE(screen_text().find(">Hammer $12"), std::string::npos);  // the text is still there
    EXPECT_EQ(products_in("SYSTEM"), 0);
    EXPECT_EQ(orby.row(4).find("Please wait"), std::string::npos);
}

TEST_F(CatalogWritingTest, EscAtAFindPromptCancelsThePromptOnly) {
    create("SHOP");
    orby.type("Esc c c");
    orby.type_text("Tools");
    orby.type("Esc");
    struct Case {
        const char* open;    // the keys that open the editor
        const char* prompt;  // the keys that open the editor's own prompt
        const char* text;
    };
    const Case cases[] = {
        {"t", "Ctrl-Q Ctrl-F", "Hardware"},        // Title, Find
        {"t", "Ctrl-Q Ctrl-A", "Hardware"},        // Title, Replace
        {"p Enter", "Ctrl-Q Ctrl-F", ">Saw $8"},  // Product Entry, Find
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.open) + " / " + c.prompt);
        orby.type(c.open);
        orby.type("Ctrl-PgDn");
        for (int i = 0; i < 20; ++i) orby.type("Backspace");
        orby.type_text(c.text);
        orby.type(c.prompt);
        orby.type_text("x");
        orby.type("Esc");
        EXPECT_EQ(orby.app().objects().object_in_front(), ObjectKind::s_editor);
        const auto id = orby.app().editors().active();
        ASSERT_TRUE(id);
        EXPECT_EQ(orby.app().editors().status(*id)->text, c.text);
        EXPECT_EQ(screen_text().find("Find:"), std::string::npos);  // the prompt is gone
        EXPECT_EQ(products_in("Tools"), 0);
        EXPECT_EQ(orby.app().store().get_system_value("Title").value_or(""), "");
        // Esc with no prompt open leaves the editor, storing the text as always.
        orby.type("Esc");
        EXPECT_EQ(orby.app().objects().object_in_front(), ObjectKind::s_pulldn);
        if (std::string(c.open) == "t") {
            EXPECT_EQ(orby.app().store().get_system_value("Title"), c.text);
            orby.app().store().set_system_value("Title", "");
        } else {
            EXPECT_EQ(products_in("Tools"), 1);
        }
    }
}

TEST_F(CatalogWritingTest, TaxScriptFaultThenSuccess) {
    create("SHOP");
    orby.type("Esc i t");
    EXPECT_EQ(orby.text_at(24, 34, 15), "F10:Find Errors");
    orby.type_text("STATE TAX 6 % ON PRODUCT IN NY");
    orby.type("F10");
    EXPECT_NE(screen_text().find("There should be a colon"), std::string::npos);
    orby.type("Ctrl-PgUp");
    for (int i = 0; i < 9; ++i) orby.type("Right");
    orby.type_text(":");
    orby.type("F10");
    EXPECT_NE(screen_text().find("Compile successful--no errors"), std::string::npos);
    orby.type("Esc");
    EXPECT_EQ(orby.app().store().get_system_value("Tax"), "STATE TAX: 6 % ON PRODUCT IN NY");
}

TEST_F(CatalogWritingTest, OpenCloseCopyAndDeleteKeepTheListsTrue) {
    create("ALPHA");
    orby.type("l");  // cLose
    EXPECT_EQ(orby.text_at(23, 54, 8), std::string(8, ' '));
    orby.type("o");  // the lists were filled before ALPHA existed: nothing to copy yet
    EXPECT_EQ(orby.app().objects().object_in_front(), ObjectKind::s_pulldn);
    orby.type("c Esc o");  // Create refreshes the lists; now cOpy lists ALPHA
    EXPECT_EQ(orby.text_at(9, 3, 5), "ALPHA");
    orby.type("Enter");
    orby.type_text("BETA");
    orby.type("Enter");
    EXPECT_TRUE(std::filesystem::exists(orby.dir() / "BETA.DBA"));
    EXPECT_EQ(orby.text_at(10, 3, 4), "BETA");  // the cOpy list shows it at once
    orby.type("Esc p");
    orby.type("Down Enter");  // BETA: it has no categories, so the list stays open
    EXPECT_EQ(orby.text_at(23, 54, 8), "BETA    ");
    orby.type("Esc l d");  // close BETA, then Delete
    orby.type("Enter");  // ALPHA
    EXPECT_FALSE(std::filesystem::exists(orby.dir() / "ALPHA.DBA"));
    orby.type("Enter");  // BETA, the last one: the Delete list closes
    EXPECT_FALSE(std::filesystem::exists(orby.dir() / "BETA.DBA"));
    EXPECT_EQ(orby.app().menus().long_menu_count("Delete"), 0);
    orby.type("p");  // nothing to open: nothing happens
    EXPECT_EQ(orby.app().objects().object_in_front(), ObjectKind::s_pulldn);
}

// RECOVER in ORBY: a damaged catalog comes back with a report of what was kept; the damaged
// original it keeps, and a catalog from which nothing can be saved, say so once, with OK only,
// and never offer RECOVER again.
TEST_F(CatalogWritingTest, RecoverReportsWhatItKeptAndNeverAsksTwice) {
    {
        DatabaseService other;
        RecordingFeedback feedback;
        CatalogStore maker(other, feedback, orby.dir().string());
        ASSERT_TRUE(maker.create_catalog("SHOP"));
        ASSERT_TRUE(maker.set_system_value("Categories", "Tools\n"));
        for (int i = 0; i < 400; ++i)
            ASSERT_TRUE(maker.add_product_record("Tools", make_product_record("tool " + std::to_string(i), 1, std::string(40, 'x'))));
        ASSERT_TRUE(maker.commit_pending());
        maker.close_catalog();
    }
    const auto file = orby.dir() / "SHOP.DBA";
    const std::string whole = orby.read("SHOP.DBA");
    std::string damaged = whole;
    for (std::size_t i = 0; i < 4096; ++i) damaged[12 * 4096 + i] = static_cast<char>(i * 7);
    orby.write("SHOP.DBA", damaged);
    orby.write("TINY.DBA", whole.substr(0, 20000));

    orby.type("f c Esc p");  // Create refreshes the lists: oPen lists SHOP and TINY
    orby.type("Enter");
    EXPECT_TRUE(error_shows("Database marked as invalid.")) << error_text();
    orby.type("Enter");  // RECOVER
    EXPECT_TRUE(error_shows("Catalog recovered:")) << error_text();
    EXPECT_TRUE(error_shows("could not be read. The damaged file is kept as SHOP-damaged.")) << error_text();
    orby.type("Enter");
    EXPECT_TRUE(std::filesystem::exists(orby.dir() / "SHOP-damaged.DBA"));
    EXPECT_EQ(orby.app().objects().object_in_front(), ObjectKind::s_pulldn);

    // The kept original says what it is, with OK only: no SHOP-damaged-damaged is made.
    orby.type("Enter");  // SHOP-damaged
    EXPECT_TRUE(error_shows("This is the damaged original that a recovery kept.")) << error_text();
    EXPECT_EQ(error_text().find("RECOVER"), std::string::npos) << error_text();
    orby.type("Enter");  // OK
    EXPECT_EQ(orby.app().objects().object_in_front(), ObjectKind::s_pulldn);
    EXPECT_FALSE(std::filesystem::exists(orby.dir() / "SHOP-damaged-damaged.DBA"));
    EXPECT_EQ(orby.app().menus().long_menu_count("oPen"), 3);

    orby.type("Down Down Enter");  // SHOP-damaged, SHOP, TINY: TINY
    EXPECT_TRUE(error_shows("Database marked as invalid.")) << error_text();
    orby.type("Enter");  // RECOVER
    EXPECT_TRUE(error_shows("Nothing could be saved from this catalog.")) << error_text();
    orby.type("Enter");  // OK: no RECOVER again
    EXPECT_EQ(orby.app().objects().object_in_front(), ObjectKind::s_pulldn);
    EXPECT_EQ(orby.read("TINY.DBA"), whole.substr(0, 20000));

    orby.type("Up Enter");  // SHOP, recovered, opens
    EXPECT_EQ(orby.text_at(23, 54, 8), "SHOP    ");
    EXPECT_GT(orby.app().store().last_record_number("Tools").value_or(-1), 350);
}

TEST_F(CatalogWritingTest, EveryKeysWorkIsInTheFileBeforeTheNextKey) {
    create("SHOP");
    orby.type("Esc c t");
    orby.type_text("Saved at once");
    orby.type("Esc");
    // ORBY holds its catalog exclusively, so look at a copy of the file as it stands on disk
    // while ORBY still runs: the action is there, committed.
    std::filesystem::copy_file(orby.dir() / "SHOP.DBA", orby.dir() / "SNAP.DBA");
    DatabaseService other;
    RecordingFeedback feedback;
    CatalogStore snapshot(other, feedback, orby.dir().string());
    ASSERT_TRUE(snapshot.open_catalog("SNAP")) << ::testing::PrintToString(feedback.errors);
    EXPECT_EQ(snapshot.get_system_value("Title"), "Saved at once");
}

}  // namespace
}  // namespace orby::testing

namespace orby::testing {
namespace {

TEST(CatalogBehindOrbysBack, DamagedOrDeletedFileGivesAnErrorNotACrash) {
    for (const bool deleted : {false, true}) {
        OrbyHarness orby;
        orby.start();
        orby.create_catalog("SHOP");
        orby.type("c t");
        orby.type_text("First title");
        orby.type("Esc");
        const auto file = orby.dir() / "SHOP.DBA";
        if (deleted) {
            std::filesystem::remove(file);
        } else {
            std::string junk(8192, '\x5A');
            std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
            bytes.seekp(0);
            bytes.write(junk.data(), static_cast<std::streamsize>(junk.size()));
        }
        orby.type("t");
        orby.type_text("Second title");
        orby.type("Esc");
        orby.type("Esc Esc Esc Esc");  // whatever was shown, ORBY goes on and quits cleanly
        orby.type("q Enter");
        EXPECT_TRUE(orby.ended()) << (deleted ? "deleted" : "damaged");
    }
}

}  // namespace
}  // namespace orby::testing
