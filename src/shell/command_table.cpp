// The rows of the command table.
#include "shell/command_table.h"

#include "platform/base/message_numbers.h"
#include "platform/base/row_lookup.h"

#include <array>

namespace orby {
namespace {

// Each action row is keyed by the pair (short menu, item), because one item text can sit in two
// menus. For example, "Screen" under Window gives change_color with "Window Screen", and under
// Menu it gives "Menu Screen". An empty argument marks the commands that take none.
constexpr std::array actions = {
    ActionEntry{"File", "Create", Command::create_catalog, ""},
    ActionEntry{"File", "cLose", Command::close_catalog, ""},
    ActionEntry{"Catalog", "Title", Command::open_section_editor, "Title"},
    ActionEntry{"Catalog", "Categories", Command::open_section_editor, "Categories"},
    ActionEntry{"Catalog", "News", Command::open_section_editor, "News"},
    ActionEntry{"Invoicing", "Letter Head", Command::open_section_editor, "Letter Head"},
    ActionEntry{"Invoicing", "Footer", Command::open_section_editor, "Footer"},
    ActionEntry{"Invoicing", "Tax", Command::open_section_editor, "Tax"},
    ActionEntry{"Invoicing", "Shipping", Command::open_section_editor, "Shipping"},
    ActionEntry{"Invoicing", "Payment", Command::open_section_editor, "Payment"},
    ActionEntry{"Master", "Directory", Command::master_to_directory, ""},
    ActionEntry{"Master", "drive A:", Command::master_to_drive, "A"},
    ActionEntry{"Master", "drive B:", Command::master_to_drive, "B"},
    ActionEntry{"Window", "Screen", Command::change_color, "Window Screen"},
    ActionEntry{"Window", "Frame", Command::change_color, "Window Frame"},
    ActionEntry{"Menu", "Screen", Command::change_color, "Menu Screen"},
    ActionEntry{"Menu", "Frame", Command::change_color, "Menu Frame"},
    ActionEntry{"Menu", "Highlight", Command::change_color, "Menu Highlight"},
    ActionEntry{"Menu", "Menu bar", Command::change_color, "Menu bar"},
    ActionEntry{"Keyboard", "WordStar", Command::choose_layout, "WordStar"},
    ActionEntry{"Keyboard", "Multimate", Command::choose_layout, "Multimate"},
    ActionEntry{"Keyboard", "Sprint", Command::choose_layout, "Sprint"},
};

// Long menus are keyed by their name alone. An empty_message of 0 lets an empty list stay shut.
// The two category lists carry must_define_categories instead.
constexpr std::array lists = {
    ListEntry{"oPen", ListCommand::open_catalog, 0},
    ListEntry{"cOpy", ListCommand::copy_catalog, 0},
    ListEntry{"Delete", ListCommand::delete_catalog, 0},
    ListEntry{"Product Entry", ListCommand::enter_products, message::must_define_categories},
    ListEntry{"Revise\\Organize", ListCommand::revise_category, message::must_define_categories},
};

}  // namespace

// Rows are scanned in table order, and the first exact match on both texts wins. A repeated (menu,
// item) pair would therefore never reach its later row. ("Menu", "Screen") yields {change_color,
// "Menu Screen"}. An unknown pair gives nullopt.
std::optional<CommandChoice> find_action(std::string_view menu, std::string_view item) {
    for (const ActionEntry& entry : actions)
        if (entry.menu == menu && entry.item == item) return CommandChoice{entry.command, entry.argument};
    return std::nullopt;
}

// The lookup matches on the menu field only, so each long menu needs exactly one row.
const ListEntry* find_list_command(std::string_view menu) {
    return first_row_with(lists, &ListEntry::menu, menu);
}

// Both spans view constexpr arrays with static storage, so they stay valid for the whole run.
std::span<const ActionEntry> action_table() { return actions; }
std::span<const ListEntry> list_table() { return lists; }

}  // namespace orby
