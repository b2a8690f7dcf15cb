// F1 on every item of every menu, with the help file that ships: each opens the help window
// with text. The walk goes through the menus with the keys, so it covers whatever the menu
// tree holds, bar items, short-menu items and open long menus alike.
#include "orby_harness.h"

#include <gtest/gtest.h>

#include <set>

namespace orby::testing {
namespace {

class MenuWalk {
public:
    explicit MenuWalk(OrbyHarness& orby) : orby_(orby) {}

    void walk_bar() {
        for (int item = 0; item < 6; ++item) {
            const std::string bar_item = cursor_item();
            f1_shows_text(bar_item);
            if (bar_item != "Quit") {
                orby_.type("Enter");
                walk_menu(bar_item);
                orby_.type("Esc");
            }
            orby_.type("Right");
        }
    }

    const std::set<std::string>& topics() const { return topics_; }

private:
    std::string cursor_item() { return orby_.app().menus().pulldown_cursor_item().value_or("(nothing)"); }

    void walk_menu(const std::string& menu) {
        std::set<std::string> seen;
        for (std::string item = cursor_item(); seen.insert(item).second; orby_.type("Down"), item = cursor_item()) {
            f1_shows_text(menu + ", " + item);
            const auto kind = orby_.app().menus().item_kind(menu, item);
            if (kind == MenuKind::s_short_menu) {
                orby_.type("Enter");
                walk_menu(item);
                orby_.type("Esc");
            } else if (kind == MenuKind::s_long_menu) {
                orby_.type("Enter");
                ASSERT_EQ(orby_.app().menus().pulldown_chain(bar_item())->front().name, item) << "long menu " << item;
                f1_shows_text(item + " (its list)");
                orby_.type("Esc");
            }
        }
    }

    std::string bar_item() {
        // The bar item whose chain is open: the one the walk entered last.
        for (const char* name : {"File", "sYstem", "Catalog", "Invoicing", "Master"})
            if (!orby_.app().menus().pulldown_chain(name)->empty()) return name;
        return "";
    }

    void f1_shows_text(const std::string& where) {
        const std::string topic = cursor_item();
        orby_.type("F1");
        ASSERT_EQ(orby_.app().objects().object_in_front(), ObjectKind::s_help) << where << ": no help on " << topic;
        std::string shown;
        for (int r = 4; r <= 20; ++r) shown += orby_.text_at(r, 1, 78);
        EXPECT_NE(shown.find_first_not_of(' '), std::string::npos) << where << ": empty help on " << topic;
        orby_.type("Esc");
        ASSERT_EQ(orby_.app().objects().object_in_front(), ObjectKind::s_pulldn) << where;
        ASSERT_EQ(cursor_item(), topic) << "Esc came back elsewhere than " << where;
        topics_.insert(topic);
    }

    OrbyHarness& orby_;
    std::set<std::string> topics_;
};

TEST(HelpMenuWalk, F1OnEveryItemOfEveryMenuShowsText) {
    OrbyHarness orby;
    orby.start();
    // A catalog with a category, so that every long menu has a list to open.
    orby.create_catalog_with_categories("SHOP", "Tools");
    orby.type("Esc");
    orby.app().menus().fill_long_menu("oPen", "SHOP\n");  // the file lists refresh on Create
    orby.app().menus().fill_long_menu("cOpy", "SHOP\n");
    orby.app().menus().fill_long_menu("Delete", "SHOP\n");
    ASSERT_EQ(orby.app().objects().object_in_front(), ObjectKind::s_pulldn);
    ASSERT_EQ(orby.app().menus().pulldown_cursor_item(), "Catalog");
    orby.type("Left");

    MenuWalk walk(orby);
    walk.walk_bar();
    // Every bar item, every short-menu item and every long menu was named.
    for (const char* topic : {"File", "Quit", "oPen", "cOpy", "Delete", "Create", "cLose", "Colors", "Window", "Menu",
                              "Screen", "Frame", "Highlight", "Menu bar", "Keyboard", "WordStar", "Multimate",
                              "Sprint", "Title", "Categories", "Product Entry", "Revise\\Organize", "News",
                              "Letter Head", "Footer", "Tax", "Shipping", "Payment", "Directory", "drive A:",
                              "drive B:", "sYstem", "Catalog", "Invoicing", "Master"})
        EXPECT_TRUE(walk.topics().count(topic)) << topic << " was never under the cursor";
}

}  // namespace
}  // namespace orby::testing
