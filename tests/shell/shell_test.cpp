// The banner's status fields and the object stack.
#include "shell/banner.h"
#include "tui/object_stack.h"

#include <gtest/gtest.h>

namespace orby {
namespace {

// Every test starts from a drawn banner, so the label rows and status fields are on screen before
// anything is written into them.
class BannerTest : public ::testing::Test {
protected:
    Screen screen;
    WindowManager windows{screen};
    Banner banner{windows};
    void SetUp() override {
        windows.set_window_colors(Banner::window_name, 7, 7);
        banner.draw_banner();
    }
};

TEST_F(BannerTest, BannerTextPutsItsLabelsWhereTheFieldsAre) {
    EXPECT_EQ(screen.row_text(19).substr(43, 11), "Version 3.0");
    EXPECT_EQ(screen.row_text(23).substr(40, 13), "Active File :");
    // find returns npos when there is no newline, which would fail this bound, so the first line
    // of the banner text must end within its first 72 characters.
    EXPECT_LE(Banner::banner_text().find('\n'), 71u);
}

// Each hint rewrites all 40 columns from column 34 and pads with blanks, so nothing of a longer
// earlier hint remains; the key help at the start of the row is left alone.
TEST_F(BannerTest, ContextHintReplacesTheLastOne) {
    banner.show_context_hint("revise_organize");
    EXPECT_EQ(screen.row_text(24).substr(34, 40), "F2:Sort  F3:Unsort  <cr>:Edit  Esc:Exit ");
    banner.show_context_hint("product_entry");
    EXPECT_EQ(screen.row_text(24).substr(34, 40), "F10:Accept" + std::string(30, ' '));
    banner.show_context_hint("Title");
    EXPECT_EQ(screen.row_text(24).substr(34, 40), std::string(40, ' '));
    EXPECT_EQ(screen.row_text(24).substr(0, 23), Banner::key_help);
}

// The new attribute shows in both a middle cell and the bottom-right cell, so the redraw repaints
// the whole window, and it puts back the catalog name written before it.
TEST_F(BannerTest, RedrawInANewColourKeepsTheCatalogName) {
    banner.show_catalog_name("SHOP    ");
    EXPECT_EQ(screen.row_text(23).substr(54, 8), "SHOP    ");
    windows.set_window_colors(Banner::window_name, 0x1E, 0x1E);
    banner.redraw_banner();
    EXPECT_EQ(screen.row_text(23).substr(54, 8), "SHOP    ");
    EXPECT_EQ(screen.row_text(24).substr(0, 23), Banner::key_help);
    EXPECT_EQ(screen.cell(12, 40).attribute, 0x1E);
    EXPECT_EQ(screen.cell(24, 79).attribute, 0x1E);
}

// entries() lists the front first. The pop removes the newer edline, not the one below the error.
// Popping a kind that is not on the stack returns false and removes nothing.
TEST(ObjectStackTest, PopRemovesOnlyTheEntryNearestTheFront) {
    ObjectStack stack;
    EXPECT_FALSE(stack.object_in_front());
    stack.push_object(ObjectKind::s_pulldn);
    stack.push_object(ObjectKind::s_edline);
    stack.push_object(ObjectKind::s_error);
    stack.push_object(ObjectKind::s_edline);
    EXPECT_TRUE(stack.pop_object(ObjectKind::s_edline));
    EXPECT_EQ(stack.entries(),
              (std::vector<ObjectKind>{ObjectKind::s_error, ObjectKind::s_edline, ObjectKind::s_pulldn}));
    EXPECT_FALSE(stack.pop_object(ObjectKind::s_help));
    EXPECT_EQ(stack.entries().size(), 3u);
}

}  // namespace
}  // namespace orby
