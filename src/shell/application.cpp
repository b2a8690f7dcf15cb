// Start-up, the event loop and Quit.
#include "shell/application.h"

#include "platform/file_services.h"
#include "platform/platform_error.h"
#include "shell/menu_tree.h"
#include "shell/message_table.h"

namespace orby {

namespace {
constexpr auto idle_wait = std::chrono::milliseconds(100);
}

Application::Application(KeySource& keys, Display& display, ApplicationOptions options)
    : key_source_(keys), display_(display), options_(std::move(options)), key_reader_(keys, KeyBindings::built_in()) {}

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

    build_menu_tree(menus_);
    define_dialogs();
    settings_->restore_menu_states();
    present();
    return true;
}

void Application::define_dialogs() {
    create_category_menus(menus_);
    const auto menu_colors = menus_.get_menu_colors(menu_scheme).value_or(MenuColors{});
    errors_.define_error_windows(menu_colors.selection);
    for (const char* context : {"product_entry", "product", "revise"}) wait_.register_wait_position(context, 0, 3);
}

bool Application::step(std::chrono::milliseconds wait) {
    const auto code = key_reader_.read_key(wait);
    if (!code) return false;
    if (const auto kind = objects_.object_in_front()) dispatch_key(*kind, *code);
    present();
    return true;
}

int Application::run() {
    if (!start_up()) return 1;
    while (!ended_) step(idle_wait);
    return 0;
}

bool Application::quit() {
    settings_->save_settings();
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

std::string Application::message_text(int code) { return orby::message_text(code); }

void Application::present() { display_.present(screen_); }

}  // namespace orby
