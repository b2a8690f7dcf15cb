// The command table against the menu tree: every leaf the merchant can choose has a command,
// and every row of the table names a leaf that exists, so a misspelt item text cannot leave a
// command silently unreachable.
#include "shell/command_table.h"

#include "shell/menu_tree.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

namespace orby {
namespace {

class NoShell : public PulldownShell {
    bool run_menu_command(const std::string&, const std::string&) override { return false; }
    bool run_empty_long_menu(const std::string&) override { return false; }
    bool long_menu_chosen(const std::string&, const std::string&) override { return false; }
    bool quit() override { return false; }
};

class CommandTableTest : public ::testing::Test {
protected:
    Screen screen;
    WindowManager windows{screen};
    NoShell shell;
    PulldownMenu menus{windows, shell};
    void SetUp() override {
        build_menu_tree(menus);
        create_category_menus(menus);
    }
};

TEST_F(CommandTableTest, EveryLeafOfTheMenuTreeHasExactlyOneCommand) {
    std::set<std::pair<std::string, std::string>> actions;
    std::set<std::string> lists;
    for (const auto& [parent, leaf] : menus.menu_leaves()) {
        if (leaf.kind == MenuKind::s_action) {
            EXPECT_TRUE(find_action(parent.name, leaf.name)) << parent.name << " / " << leaf.name;
            EXPECT_TRUE(actions.emplace(parent.name, leaf.name).second) << "twice: " << leaf.name;
        } else {
            EXPECT_TRUE(find_list_command(leaf.name)) << leaf.name;
            lists.insert(leaf.name);
        }
    }
    // And the other way round: no row of the table waits for an item that is not there.
    for (const ActionEntry& entry : action_table())
        EXPECT_TRUE(actions.count({std::string(entry.menu), std::string(entry.item)}))
            << entry.menu << " / " << entry.item;
    for (const ListEntry& entry : list_table()) EXPECT_TRUE(lists.count(std::string(entry.menu))) << entry.menu;
    EXPECT_EQ(actions.size(), action_table().size());
    EXPECT_EQ(lists.size(), list_table().size());
}

TEST_F(CommandTableTest, TheSameItemTextUnderTwoMenusMeansTwoCommands) {
    const auto window_screen = find_action("Window", "Screen");
    const auto menu_screen = find_action("Menu", "Screen");
    ASSERT_TRUE(window_screen && menu_screen);
    EXPECT_EQ(window_screen->command, Command::change_color);
    EXPECT_NE(window_screen->argument, menu_screen->argument);
    EXPECT_FALSE(find_action("File", "Screen"));
    EXPECT_FALSE(find_action("Invoicing", "tax"));  // item texts match exactly, case included
}

}  // namespace
}  // namespace orby
