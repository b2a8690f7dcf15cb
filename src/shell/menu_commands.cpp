// The commands behind the main menu's leaves and long menus.
#include "shell/application.h"

#include "platform/base/message_numbers.h"
#include "shell/menu_tree.h"

#include <array>
#include <string_view>

namespace orby {
namespace {


constexpr std::array<std::string_view, 8> section_editors = {"Title",  "News", "Categories", "Letter Head",
                                                             "Footer", "Tax",  "Shipping",   "Payment"};

bool is_section_editor(std::string_view name) {
    for (auto editor : section_editors)
        if (editor == name) return true;
    return false;
}

}  // namespace

bool Application::run_menu_command(const std::string& action) {
    if (action == "WordStar" || action == "Multimate" || action == "Sprint") {
        settings_->choose_layout(action);
        editors_.set_settings(key_reader_.bindings().settings());
        return true;
    }
    if (action == "Create") {
        file_create();
        return true;
    }
    if (action == "cLose") {
        file_close();
        return true;
    }
    if (action == "Directory") {
        master_directory();
        return true;
    }
    if (is_section_editor(action)) return sections_.open_section_editor(action, "");
    if (action == "drive A:" || action == "drive B:") {
        if (!catalog_open()) {
            errors_.error_window(message::must_open_a_file);
            return true;
        }
        return false;  // the master copy comes with its own part of ORBY
    }
    // The colour commands come with the colour selection.
    return false;
}

bool Application::run_empty_long_menu(const std::string& name) {
    if (name == "Product Entry" || name == "Revise\\Organize") {
        errors_.error_window(message::must_define_categories);
        return true;
    }
    return false;  // oPen, cOpy or Delete with no catalog to list: nothing to do
}

bool Application::long_menu_chosen(const std::string& menu, const std::string& item) {
    if (menu == "oPen") {
        file_open(item);
    } else if (menu == "cOpy") {
        file_copy(item);
    } else if (menu == "Delete") {
        file_delete(item);
    } else if (menu == "Product Entry") {
        return sections_.open_section_editor("product_entry", item);
    } else {
        return false;  // Revise\Organize comes with the revise list
    }
    return true;
}

// Products are revised from the Revise\Organize list, which comes with its own part of ORBY;
// until it exists no product is under revision and the revise editor cannot open.
std::optional<std::string> Application::revised_product_text() { return std::nullopt; }
bool Application::revised_product_stored(const ProductLine&) { return false; }

void Application::retry_master_command() {
    if (auto item = menus_.short_menu_item("Master")) run_menu_command(*item);
}

void Application::recover_catalog() {
    if (auto name = menus_.long_menu_choice("oPen")) store_.recover_catalog(*name);
}

}  // namespace orby
