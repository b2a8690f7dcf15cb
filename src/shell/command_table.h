// The command table: the one place where the texts of the menus meet the commands behind them.
//
// A menu leaf is named by the short menu it sits in and its item text, because the same text
// can stand in two menus ("Screen" under Window and under Menu) for different commands. A long
// menu is named by itself. Everything else in the shell works with the Command values, so a
// misspelt item text is a missing table row (which the tests catch), never a command that
// silently does nothing.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace orby {

enum class Command {
    create_catalog,
    close_catalog,
    open_section_editor,  // argument: the section editor's key
    choose_layout,        // argument: the layout's menu item
    change_color,         // argument: the colour element
    master_to_directory,
    master_to_drive,  // argument: the drive letter
};

// What happens when an item of a long menu is chosen, or when the long menu has no items.
enum class ListCommand {
    open_catalog,
    copy_catalog,
    delete_catalog,
    enter_products,
    revise_category,
};

struct ActionEntry {
    std::string_view menu;  // the short menu holding the item
    std::string_view item;
    Command command;
    std::string_view argument;
};

struct ListEntry {
    std::string_view menu;
    ListCommand command;
    // Shown when the list is chosen empty; 0 when an empty list simply stays shut.
    int empty_message;
};

struct CommandChoice {
    Command command;
    std::string_view argument;
};

std::optional<CommandChoice> find_action(std::string_view menu, std::string_view item);
const ListEntry* find_list_command(std::string_view menu);

std::span<const ActionEntry> action_table();
std::span<const ListEntry> list_table();

}  // namespace orby
