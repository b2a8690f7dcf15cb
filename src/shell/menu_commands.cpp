// The commands behind the main menu's leaves and long menus, chosen through the command table.
#include "shell/application.h"

#include "platform/base/message_table.h"

#include "platform/base/message_numbers.h"
#include "shell/command_table.h"
#include "shell/menu_tree.h"

namespace orby {

bool Application::run_menu_command(const std::string& menu, const std::string& action) {
    const auto choice = find_action(menu, action);
    if (!choice) return false;
    const std::string argument(choice->argument);
    switch (choice->command) {
    case Command::create_catalog:
        file_create();
        return true;
    case Command::close_catalog:
        file_close();
        return true;
    case Command::open_section_editor:
        return sections_.open_section_editor(argument, "");
    case Command::choose_layout:
        settings_->choose_layout(argument);
        editors_.set_settings(key_reader_.bindings().settings());
        return true;
    case Command::master_to_directory:
        master_directory();
        return true;
    case Command::master_to_drive:
        master_to_drive(argument);
        return true;
    case Command::change_color:
        return change_color(argument);
    }
    return false;
}

bool Application::run_empty_long_menu(const std::string& name) {
    const ListEntry* list = find_list_command(name);
    if (!list || list->empty_message == 0) return false;  // nothing to list: the list stays shut
    errors_.error_window(list->empty_message);
    return true;
}

bool Application::long_menu_chosen(const std::string& menu, const std::string& item) {
    const ListEntry* list = find_list_command(menu);
    if (!list) return false;
    switch (list->command) {
    case ListCommand::open_catalog:
        file_open(item);
        return true;
    case ListCommand::copy_catalog:
        file_copy(item);
        return true;
    case ListCommand::delete_catalog:
        file_delete(item);
        return true;
    case ListCommand::enter_products:
        return sections_.open_section_editor("product_entry", item);
    case ListCommand::revise_category:
        return revise_list_.start_revise(item);
    }
    return false;
}

// The Revise editor works on the product highlighted in the Revise\Organize list.
std::optional<std::string> Application::revised_product_text() { return revise_list_.revised_product_text(); }
bool Application::revised_product_stored(const ProductLine& product) {
    return revise_list_.store_revised_record(make_product_record(product.line, product.price, product.desc));
}
MenuColors Application::list_colors() { return menus_.get_menu_colors(menu_scheme).value_or(MenuColors{}); }
bool Application::open_revise_editor(const std::string& category) {
    return sections_.open_section_editor("revise", category);
}

void Application::retry_master_command() {
    if (auto item = menus_.short_menu_item("Master")) run_menu_command("Master", *item);
}

void Application::recover_catalog() {
    const auto name = menus_.long_menu_choice("oPen");
    if (!name) return;
    // A failed recovery has shown its own error, never "Database marked as invalid." again,
    // so RECOVER is not offered twice for the same file.
    const auto report = store_.recover_catalog(*name);
    if (!report) return;
    refresh_file_lists();  // the damaged file is listed under its new name
    errors_.error_window(message::catalog_recovered,
                         message_text(message::catalog_recovered, {std::to_string(report->products_kept),
                                                                   std::to_string(report->products_unreadable),
                                                                   report->damaged_copy}));
}

}  // namespace orby
