// Start-up, the event loop and Quit.
#include "shell/application.h"

#include "platform/storage/file_services.h"
#include "help/editor_keys.h"
#include "platform/base/platform_error.h"
#include "shell/menu_tree.h"
#include "platform/base/message_table.h"

namespace orby {

namespace {

// Errors of the screen, keyboard and editor services (2000 to 2999) mean ORBY itself cannot go
// on, as a missing keyboard layout always stopped it; every other error is the merchant's to
// see in the error window.
bool stops_the_program(int number) { return number >= 2000 && number < 3000; }
}  // namespace

Application::Application(KeySource& keys, Display& display, ApplicationOptions options)
    : display_(display), options_(std::move(options)), key_reader_(keys, KeyBindings::built_in()) {
    if (options_.disk_faults) databases_.use_faulty_disk(options_.disk_faults);
}

Application::~Application() = default;

bool Application::start_up() {
    screen_.set_status_messages(true);
    screen_.set_cursor_visible(false);

    original_path = files::current_directory();
    program_directory_ = options_.program_directory.empty() ? files::program_directory() : options_.program_directory;
    if (program_directory_.empty()) return false;
    files::set_current_directory(program_directory_);
    // Every bare file name (ORBY.CFG, layouts, catalogs) is now found in the program directory.
    settings_.emplace(menus_, windows_, key_reader_,
                      std::vector<std::filesystem::path>{".", files::host_path(program_directory_)});

    original_screen_dimensions = display_.size();

    settings_->load_settings(Settings::file_name);
    const StartMenuColors menu = settings_->take_menu_colors();
    menus_.set_menu_colors(menu_scheme, menu.text, menu.frame, menu.hot_letter, menu.selection);
    const StartWindowColors window = settings_->take_window_colors();
    windows_.set_window_colors("Window", window.text, window.frame);
    windows_.set_window_colors(Banner::window_name, window.text, window.text);

    banner_.draw_banner();
    objects_.push_object(ObjectKind::s_pulldn);
    store_.set_file_location(Place::in_file);

    build_menu_tree(menus_);
    refresh_file_lists();
    define_editors();
    define_dialogs();
    // The help file is read once the error windows exist, so that a missing one can be shown.
    define_help();
    settings_->restore_menu_states();
    editors_.set_settings(key_reader_.bindings().settings());
    present();
    return true;
}

void Application::define_editors() {
    // The texts that are read as prose wrap as they are typed; scripts, lists and the title
    // page are laid out line by line by the merchant.
    const SectionEditorSpec editors[] = {
        {.key = "Title", .column = 0, .row = 4, .width = 59, .height = 17, .help_file = "TITLE.HLP"},
        {.key = "Categories", .column = 20, .row = 5, .width = 25, .height = 19, .help_file = "CATEGORY.HLP"},
        {.key = "News", .column = 0, .row = 8, .width = 80, .height = 16, .word_wrap = true, .help_file = "NEWS.HLP"},
        {.key = "product_entry", .column = 0, .row = 6, .width = 80, .height = 18, .word_wrap = true,
         .help_file = "PRODUCT.HLP"},
        {.key = "revise", .column = 0, .row = 6, .width = 80, .height = 16, .word_wrap = true,
         .help_file = "REVISE.HLP"},
        {.key = "Letter Head", .column = 0, .row = 4, .width = 68, .height = 17, .help_file = "LETTER.HLP"},
        {.key = "Footer", .column = 0, .row = 5, .width = 68, .height = 6, .word_wrap = true, .help_file = "FOOTER.HLP"},
        {.key = "Tax", .column = 0, .row = 6, .width = 80, .height = 18, .help_file = "TAX.HLP"},
        {.key = "Shipping", .column = 0, .row = 7, .width = 80, .height = 17, .help_file = "SHIPPING.HLP"},
        {.key = "Payment", .column = 31, .row = 8, .width = 25, .height = 16, .help_file = "PAYMENT.HLP"},
    };
    for (const SectionEditorSpec& editor : editors) sections_.define_section_editor(editor);
    products_.set_maximum_line_item_length(standard_line_item_length);
}

void Application::define_dialogs() {
    create_category_menus(menus_);
    revise_list_.define_revise_list(10, 2, 22);
    line_inputs_.define_line_input("Create", 0, 4, 12, single_border, "File Name", "Window");
    line_inputs_.define_line_input("copy_file", 10, 7, 12, single_border, "Copy to:", "Window");
    line_inputs_.define_line_input("Directory", 43, 4, 14, single_border, "Directory:", "Window");
    const auto menu_colors = menus_.get_menu_colors(menu_scheme).value_or(MenuColors{});
    errors_.define_error_windows(menu_colors.selection);
    for (const char* context : {"product_entry", "product", "revise"}) wait_.register_wait_position(context, 0, 3);
}

void Application::define_help() {
    help_.set_help_file_location(Place::in_file);
    help_.open_help_file(databases_, help_database, HelpWindows::help_database_file);
    help_.define_help_window(0, 3, 80, 20, single_border, "Window", HelpWindows::how_to_use_help);
    index_.define_index();
    // F1 in a section editor shows the help text file of that section.
    editors_.set_help_hook([this](int, const std::string& help_file) { help_.show_help_file(help_file); });
}

std::string Application::editor_keys_text() { return orby::editor_keys_text(key_reader_.bindings()); }

void Application::help_closed() { give_screen_back(); }

void Application::give_screen_back() {
    const auto front = objects_.object_in_front();
    if (front == ObjectKind::s_editor) {
        screen_.set_cursor_visible(true);
        sections_.reinstall_current_editor();
    } else {
        // Menus, lists and the index show no cursor.
        screen_.set_cursor_visible(false);
    }
}

bool Application::step(std::chrono::milliseconds wait) {
    const auto code = key_reader_.read_key(wait);
    if (!code) return false;
    handle_key(*code);
    present();
    return true;
}

void Application::handle_key(int code) {
    try {
        if (const auto kind = objects_.object_in_front()) dispatch_key(*kind, code);
    } catch (const PlatformError& error) {
        if (ended_ || stops_the_program(error.number())) throw;
        // What the key had begun in the catalog is undone, so the file holds whole actions only.
        store_.rollback_pending();
        revise_list_.catalog_rolled_back();
        errors_.error_window(error.number());
    }
    // The work of one key reaches the catalog file before the next key is read. A commit that
    // fails undoes the key, and the list must not go on showing what it had drawn.
    if (!ended_ && !store_.commit_pending()) revise_list_.catalog_rolled_back();
}

int Application::run() {
    if (!start_up()) return 1;
    while (!ended_) step(KeySource::forever);
    return 0;
}

bool Application::quit() {
    settings_->save_settings();
    store_.close_catalog();
    std::optional<PlatformError> write_failure;
    try {
        settings_->write_settings(Settings::file_name);
    } catch (const PlatformError& failure) {
        // The screen and directory are still put back; the failure is reported after that.
        write_failure = failure;
    }
    windows_.screen().remove_all_windows();
    files::set_current_directory(original_path);
    screen_.set_screen_cursor(screen_.rows() - 1, 0);
    screen_.set_cursor_visible(true);
    present();
    ended_ = true;
    if (write_failure) throw *write_failure;
    return true;
}

void Application::error_window(int code) { errors_.error_window(code); }
void Application::show_catalog_name(const std::string& name) { banner_.show_catalog_name(name); }
void Application::show_wait(const std::string& context) {
    // The work that follows runs before the key is done: show the window now, not after it.
    if (wait_.show_wait(context)) present();
}
void Application::hide_wait() { wait_.hide_wait(); }
void Application::show_context_hint(const std::string& context) { banner_.show_context_hint(context); }
void Application::redraw_main_menu() { menus_.redraw_main_menu(); }

void Application::present() { display_.present(screen_); }

}  // namespace orby
