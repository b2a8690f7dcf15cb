// The File commands (Create, oPen, cLose, Delete, cOpy) and Master, Directory: the lists, the
// name fields and the catalog store behind them.
#include "shell/application.h"

#include "master/master_copy.h"
#include "platform/base/message_numbers.h"
#include "store/category_list.h"

#include <vector>

namespace orby {
namespace {

constexpr std::size_t longest_file_name = 8;

}  // namespace

void Application::refresh_file_lists() {
    const std::string names = store_.catalog_names();
    for (const char* list : {"cOpy", "oPen", "Delete"}) menus_.fill_long_menu(list, names);
}

void Application::fill_category_lists(const std::string& categories) {
    // The lists name exactly the categories the store and the master copy see.
    const std::vector<std::string> items = category_list(categories);
    menus_.fill_long_menu_from_list("Product Entry", items);
    menus_.fill_long_menu_from_list("Revise\\Organize", items);
}

void Application::categories_saved(const std::string& text) { fill_category_lists(text); }

std::optional<std::string> Application::product_entry_category() { return menus_.long_menu_choice("Product Entry"); }

void Application::file_create() {
    refresh_file_lists();
    line_inputs_.open_line_input("Create");
}

void Application::file_open(const std::string& name) {
    if (!store_.open_catalog(name)) return;
    const auto categories = store_.get_system_value("Categories");
    // A catalog without categories shows none, rather than the lists of the one open before.
    fill_category_lists(categories.value_or(""));
    if (!categories) return;  // the oPen list stays on screen
    menus_.close_innermost_menu();
}

void Application::file_close() {
    fill_category_lists("");
    store_.close_catalog();
}

void Application::file_copy(const std::string& source) {
    line_inputs_.set_copy_source(source);
    line_inputs_.open_line_input("copy_file");
}

void Application::file_delete(const std::string& name) {
    if (!store_.delete_catalog(name)) return;
    refresh_file_lists();
    if (menus_.long_menu_count("Delete") == 0) {
        menus_.close_innermost_menu();
    } else {
        menus_.redraw_long_menu("Delete");
    }
}

void Application::master_directory() {
    if (!catalog_open()) {
        errors_.error_window(message::must_open_a_file);
        return;
    }
    // RETRY after "Drive is not ready." finds the field still open with the folder typed:
    // repeating the command is writing the copy again, not opening a second field.
    if (line_inputs_.front_line_input() == "Directory") {
        if (const auto text = line_inputs_.line_input_text("Directory")) accept_line_input("Directory", *text);
        return;
    }
    line_inputs_.open_line_input("Directory");
}

void Application::master_to_drive(const std::string& drive) {
    if (!catalog_open()) {
        errors_.error_window(message::must_open_a_file);
        return;
    }
    show_wait("product_entry");
    if (write_master_copy(drive == "A" ? drive_a_target : drive_b_target)) hide_wait();
}

bool Application::write_master_copy(std::string_view target) {
    MasterCopy copy(databases_, store_, *this, program_directory_ + "/" + catalog_program_name);
    return copy.master_copy(target);
}

bool Application::accept_file_name(const std::string& name) {
    if (name.size() <= longest_file_name) return true;
    errors_.error_window(message::name_too_long);
    return false;
}

bool Application::accept_line_input(const std::string& name, const std::string& text) {
    if (name == "Create") {
        if (!accept_file_name(text)) return true;  // refused; the field keeps its text
        if (!store_.create_catalog(text)) return false;
        objects_.pop_object(ObjectKind::s_edline);
        line_inputs_.close_line_input(name);
        fill_category_lists("");  // a new catalog has no categories yet
        return true;
    }
    if (name == "copy_file") {
        if (!accept_file_name(text)) return true;
        const auto source = line_inputs_.copy_source();
        if (!source || !store_.copy_catalog(*source, text)) return false;
        line_inputs_.forget_copy_source();
        objects_.pop_object(ObjectKind::s_edline);
        line_inputs_.close_line_input(name);
        refresh_file_lists();
        menus_.redraw_long_menu("cOpy");
        return true;
    }
    if (name == "Directory") {
        // A copy that failed has shown why; the field stays open for another folder.
        if (!write_master_copy(text)) return false;
        objects_.pop_object(ObjectKind::s_edline);
        line_inputs_.close_line_input(name);
        return true;
    }
    return false;
}

}  // namespace orby
