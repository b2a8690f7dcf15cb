// The catalog program's screens, headless: the title page, the news, the product lists and a
// product's page, an order with its quantities and region, the invoice and its file.
#include "catalog/catalog_program.h"

#include "master_data_fixture.h"
#include "platform/terminal/headless_terminal.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

namespace orby {
namespace {

using testing::MasterFixture;
using testing::TemporaryFolder;

// Each test writes a fresh master data file into its own temporary folder, runs the catalog
// program on it through a headless terminal, and reads the result back as screen rows.
class CatalogScreens : public ::testing::Test {
protected:
    // This must run before any typing or reading, because both pointers stay null until then. The
    // terminal is passed twice, so it serves as both the program's keyboard and its screen.
    void start(const MasterFixture& fixture = MasterFixture{}) {
        testing::write_master_data(folder / "SHOP.DAT", fixture);
        data = std::make_unique<MasterData>(databases, folder / "SHOP.DAT");
        program = std::make_unique<CatalogProgram>(terminal, terminal, *data, "SHOP");
        program->start_up();
    }
    // Key names are separated by spaces, as in "Esc Right Enter"; type_text below types literal
    // characters instead.
    void type(std::string_view keys) {
        terminal.type_keys(keys);
        run();
    }
    void type_text(std::string_view text) {
        terminal.type_text(text);
        run();
    }
    // Steps without waiting until the program ends or a step returns false, so a whole batch of
    // typed input is handled before the test looks at the screen.
    void run() {
        while (!program->ended() && program->step(std::chrono::milliseconds(0))) {
        }
    }
    std::string row(int r) const { return program->screen().row_text(r); }
    // The whole screen, for failure messages too.
    std::string screen_text() const {
        std::string text;
        // Rows 0 to 24: row 1 holds the menu bar and row 24 the status line.
        for (int r = 0; r < 25; ++r) text += row(r) + "\n";
        return text;
    }
    ::testing::AssertionResult shows(std::string_view text) const {
        if (screen_text().find(text) != std::string::npos) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "\"" << text << "\" is not on the screen:\n" << screen_text();
    }

    // Members are destroyed in reverse order, so the program and data go before the terminal, the
    // database service and the folder they use.
    TemporaryFolder folder;
    DatabaseService databases;
    HeadlessTerminal terminal;
    std::unique_ptr<MasterData> data;
    std::unique_ptr<CatalogProgram> program;
};

TEST_F(CatalogScreens, OpensOnTheMenuBarAndTheTitlePage) {
    start();
    // The status line shows the master file's name; "--" and the zeros mean no region and nothing
    // ordered yet.
    EXPECT_NE(row(1).find("Title    News    Products    Order    Quit"), std::string::npos) << screen_text();
    EXPECT_NE(row(4).find("ACME HARDWARE"), std::string::npos);
    EXPECT_NE(row(5).find("The finest tools since 1989"), std::string::npos);
    EXPECT_NE(row(24).find("SHOP  Ship to: --  Items: 0  Total: 0.00"), std::string::npos) << row(24);
}

TEST_F(CatalogScreens, TheOrderMenuShowsEveryItemWhole) {
    start();
    type("O");
    // Each item in full with the frame right after it: a window too narrow cuts the text.
    for (const char* item : {"Ship to      ", "Invoice      ", "Write invoice", "Clear order  "})
        EXPECT_TRUE(shows(std::string("\xB3") + item + "\xB3")) << item;
}

TEST_F(CatalogScreens, NewsAndTitlePagesOpenAndClose) {
    start();
    type("N");
    EXPECT_TRUE(shows("Spring sale: saws at half price"));
    EXPECT_TRUE(shows("News"));
    type("Esc Right Right Right Enter");  // from News to Quit, the last item of the bar
    EXPECT_TRUE(program->ended());
}

TEST_F(CatalogScreens, CategoriesListProductsAndAProductShowsItsLongDescription) {
    start();
    type("P");
    EXPECT_TRUE(shows("Tools"));
    EXPECT_TRUE(shows("Paint"));
    type("Enter");
    // Products are listed one per row from row 4 in stored order, so Saw is on row 5 and Pliers on
    // row 6.
    EXPECT_NE(row(4).find("Hammer"), std::string::npos) << row(4);
    EXPECT_NE(row(4).find("12.49"), std::string::npos) << row(4);
    EXPECT_NE(row(6).find("Pliers"), std::string::npos);
    EXPECT_NE(row(6).find("7.50"), std::string::npos);
    EXPECT_NE(row(24).find("Enter:Details  +/-:Qty  Esc:Back  "), std::string::npos) << row(24);
    // Down moves to Saw, which is why its page shows 19.95.
    type("Down Enter");
    EXPECT_TRUE(shows("Price: 19.95    Ordered: 0"));
    EXPECT_NE(row(24).find("Enter:Quantity  +/-:Qty  Esc:Back  "), std::string::npos) << row(24);
    EXPECT_TRUE(shows("A hand saw for wood."));
    type("Esc Esc Down Enter");  // back to the categories: Paint
    EXPECT_NE(row(4).find("White paint"), std::string::npos) << row(4);
    EXPECT_NE(row(4).find("5.00"), std::string::npos);
}

TEST_F(CatalogScreens, AnOrderShipsToARegionAndShowsItsTaxShippingAndTotal) {
    start();
    type("P Enter Enter Enter");  // Tools, Hammer, its quantity
    type_text("2");
    type("Enter");
    EXPECT_TRUE(shows("Ordered: 2"));
    type("Esc");
    EXPECT_NE(row(4).find("   2   Hammer"), std::string::npos) << row(4);  // the list shows it too
    type("Down + + + -");                                  // two saws, with + and -
    // Index 1 is Saw. Three presses of + and one of - leave it at 2.
    EXPECT_EQ(program->order().quantity("Tools", 1), 2);
    type("Esc Esc O S");
    type_text("new york");
    type("Enter");
    // The region was typed by name in lower case and is stored by its code.
    EXPECT_EQ(program->order().ship_to()->code, "NY");
    // Items counts pieces, not lines: 2 hammers plus 2 saws.
    EXPECT_NE(row(24).find("Ship to: NY  Items: 4"), std::string::npos) << row(24);
    type("I");
    EXPECT_TRUE(shows("Ship to: NEW YORK (NY)"));
    EXPECT_TRUE(shows("   2  Hammer"));
    // 24.98 + 39.90 = 64.88; state tax 6 % = 3.89; county tax 1 % of it = 0.04; shipping 4.50.
    EXPECT_TRUE(shows("64.88"));
    EXPECT_TRUE(shows("STATE TAX                                                     3.89"));
    EXPECT_TRUE(shows("COUNTY TAX                                                    0.04"));
    EXPECT_TRUE(shows("SHIPPING                                                      4.50"));
    // 64.88 + 3.89 + 0.04 + 4.50 = 73.31.
    EXPECT_TRUE(shows("TOTAL                                                        73.31"));
    // The payment text and footer come below the total, one page down.
    type("PgDn");
    EXPECT_TRUE(shows("Check or money order"));
    EXPECT_TRUE(shows("Thank you for your order!"));
}

TEST_F(CatalogScreens, WrongQuantitiesAndRegionsAreRefusedWithTheirMessage) {
    start();
    type("P Enter Enter Enter");
    // Both a non-number and 10000 are refused with the same message.
    type_text("x");
    type("Enter");
    EXPECT_TRUE(shows("The quantity must be a"));
    // Enter dismisses the message and Backspace removes the refused text.
    type("Enter Backspace");
    type_text("10000");
    type("Enter");
    EXPECT_TRUE(shows("The quantity must be a"));
    type("Enter Esc Esc Esc Esc O S");
    // DE is not a code in the region table; Delaware is DA there.
    type_text("DE");
    type("Enter");
    EXPECT_TRUE(shows("or state abbreviation."));
    type("Enter Backspace Backspace");
    type_text("Colorado");
    type("Enter");
    EXPECT_TRUE(shows("or state name."));
    // Neither refused entry changed the order.
    EXPECT_TRUE(program->order().items().empty());
    EXPECT_FALSE(program->order().ship_to());
}

TEST_F(CatalogScreens, TheInvoiceIsWrittenAsATextFile) {
    start();
    // + orders one of the highlighted product, the Hammer, straight from the list.
    type("P Enter + Esc Esc O S");
    type_text("CA");
    type("Enter W");
    type_text(folder / "missing/INVOICE.TXT");
    type("Enter");
    EXPECT_TRUE(shows("Path not found."));
    type("Enter");
    // "missing/INVOICE.TXT" is 19 characters, so 20 backspaces also remove the slash before it and
    // leave the bare folder path.
    for (int i = 0; i < 20; ++i) type("Backspace");
    type_text("/INVOICE.TXT");
    type("Enter");
    EXPECT_TRUE(shows("Invoice written to"));
    // Binary mode keeps the file's line endings as written, so the "\n" checks below are exact.
    std::ifstream in(folder / "INVOICE.TXT", std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    // 7.25 % of 12.49 is 0.9055, shown as 0.91; 12.49 + 0.91 + 7.00 = 20.40.
    EXPECT_NE(text.find("ACME HARDWARE\n1 Main Street, Albany NY\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Ship to: CALIFORNIA (CA)"), std::string::npos);
    // 12.49, state tax 7.25 % = 0.91, shipping 7.00.
    EXPECT_NE(text.find("      TOTAL                                                        20.40\n"), std::string::npos)
        << text;
}

// A floppy that is not in the drive: RETRY after putting it in writes the invoice.
TEST_F(CatalogScreens, RetryAfterDriveIsNotReadyWritesTheInvoice) {
    ::unsetenv("ORBY_DRIVE_A");
    // With ORBY_DRIVE_A unset, A: maps to no folder, so writing there reports that the drive is
    // not ready.
    start();
    type("P Enter + Esc Esc O W");
    type_text("A:\\INVOICE.TXT");
    type("Enter");
    EXPECT_TRUE(shows("Drive is not ready."));
    EXPECT_TRUE(shows("RETRY"));
    ::setenv("ORBY_DRIVE_A", folder.path().c_str(), 1);
    type("Enter");  // RETRY is the highlighted choice
    ::unsetenv("ORBY_DRIVE_A");
    EXPECT_TRUE(shows("Invoice written to A:\\INVOICE.TXT."));
    EXPECT_FALSE(shows("Write the invoice to"));  // the field closed with the retry
    // A: was mapped to the temporary folder when the retry ran, so the file is there.
    std::ifstream in(folder / "INVOICE.TXT");
    const std::string text(std::istreambuf_iterator<char>(in), {});
    EXPECT_NE(text.find("   1  Hammer"), std::string::npos) << text;
}

TEST_F(CatalogScreens, PagingThroughTheLargestCategoryReadsOnlyThePagesShown) {
    MasterFixture fixture;
    // Prices are n + 0.99, so the last product, 32766, costs 32,766.99.
    fixture.categories = {{"Everything", testing::numbered_products(32767)}};
    start(fixture);
    type("P Enter");
    EXPECT_NE(row(4).find("Product 0 "), std::string::npos);
    // A page holds the 19 rows from 4 to 22, so the last product sits on row 22.
    type("Ctrl-PgDn");
    EXPECT_NE(row(22).find("Product 32766"), std::string::npos) << row(22);
    EXPECT_NE(row(22).find("32,766.99"), std::string::npos);
    // PgUp moves back one page of 19 and keeps the cursor row: 32766 - 19 = 32747.
    type("PgUp Enter");
    EXPECT_TRUE(shows("Product number 32747"));
    // Three pages were shown: the first, the last and the one before it.
    EXPECT_LE(program->product_list().products_read(), 3 * 19);
}

TEST_F(CatalogScreens, ACatalogWithoutProductsSaysSo) {
    MasterFixture fixture;
    // The category exists but has no products.
    fixture.categories = {{"Tools", {}}};
    start(fixture);
    type("P");
    EXPECT_TRUE(shows("This catalog has no products."));
}

TEST(PageLines, SplitExpandAndReflowTheMerchantsText) {
    // Lines split at CR LF, and trailing blank lines are dropped.
    EXPECT_EQ(page_lines("Line one\r\nLine two\r\n\r\n", 20), (std::vector<std::string>{"Line one", "Line two"}));
    // Tabs expand to the next multiple of 8 columns: "a" plus 7 spaces puts "b" at column 8.
    EXPECT_EQ(page_lines("a\tb\n\tc", 20), (std::vector<std::string>{"a       b", "        c"}));
    // Words wrap at spaces so that no line exceeds the width of 10.
    EXPECT_EQ(page_lines("the quick brown fox jumps", 10),
              (std::vector<std::string>{"the quick", "brown fox", "jumps"}));
    // A blank line inside the text is kept.
    EXPECT_EQ(page_lines("first\n\nafter a blank line", 30),
              (std::vector<std::string>{"first", "", "after a blank line"}));
    EXPECT_TRUE(page_lines("", 30).empty());
}

}  // namespace
}  // namespace orby
