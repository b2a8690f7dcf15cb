// The commands behind the main menu's leaves and long menus.
#include "shell/application.h"

#include "shell/menu_tree.h"

#include <array>
#include <string_view>

namespace orby {
namespace {

constexpr int must_open_a_file = 3030;
constexpr int must_define_categories = 3031;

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
        return true;
    }
    if (action == "cLose") {
        menus_.fill_long_menu("Product Entry", "");
        menus_.fill_long_menu("Revise\\Organize", "");
        active_catalog_.reset();
        return true;
    }
    if (action == "drive A:" || action == "drive B:" || action == "Directory" || is_section_editor(action)) {
        // Every one of these works on the open catalog; without one it is refused here, and
        // the section editors and the master copy take over once a catalog can be opened.
        if (!catalog_open()) {
            errors_.error_window(must_open_a_file);
            return true;
        }
        return false;
    }
    // Create and the colour commands come with the file commands and the colour selection.
    return false;
}

bool Application::run_empty_long_menu(const std::string& name) {
    if (name == "Product Entry" || name == "Revise\\Organize") {
        errors_.error_window(must_define_categories);
        return true;
    }
    return false;  // oPen, cOpy or Delete with no catalog to list: nothing to do
}

bool Application::long_menu_chosen(const std::string&, const std::string&) {
    // The file lists and the category lists are only filled once catalogs can be opened.
    return false;
}

void Application::retry_master_command() {
    if (auto item = menus_.short_menu_item("Master")) run_menu_command(*item);
}

void Application::recover_catalog() {
    // Recovery needs the catalog store; "Database marked as invalid." cannot be raised before it.
}

}  // namespace orby
