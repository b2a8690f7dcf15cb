// The application object: owns every subsystem of ORBY, runs start-up, the event loop that
// hands each key to the object in front, and the orderly shutdown of Quit.
//
// It talks to the outside only through a KeySource and a Display, so the same program runs in
// a terminal and headless in tests; several can live side by side.
#pragma once

#include "content/format/product_lines.h"
#include "help/index_window.h"
#include "content/revise_list.h"
#include "content/section_editors.h"
#include "dialogs/error_window.h"
#include "dialogs/line_input.h"
#include "dialogs/message_window.h"
#include "dialogs/wait_message.h"
#include "help/help_windows.h"
#include "platform/storage/database.h"
#include "platform/storage/disk_faults.h"
#include "platform/editor/editor_service.h"
#include "platform/terminal/key_reader.h"
#include "platform/terminal/screen.h"
#include "scripts/script_compiler.h"
#include "shell/banner.h"
#include "shell/settings.h"
#include "store/catalog_store.h"
#include "store/store_feedback.h"
#include "tui/color_selection.h"
#include "tui/field_window.h"
#include "tui/object_stack.h"
#include "tui/pulldown_menu.h"
#include "tui/window_manager.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace orby {

struct ApplicationOptions {
    // Where ORBY's own files are; empty means the platform's program directory.
    std::string program_directory;
    // For tests of the error paths: the catalog files are written through these faults.
    std::shared_ptr<DiskFaults> disk_faults;
};

class Application : private PulldownShell,
                    private ErrorWindowHost,
                    private StoreFeedback,
                    private SectionEditorHost,
                    private ReviseListHost,
                    private LineInputHost,
                    private HelpHost {
public:
    Application(KeySource& keys, Display& display, ApplicationOptions options = {});
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The start-up sequence; false when ORBY cannot start (no program directory).
    bool start_up();
    // Reads one key, waiting at most `wait`, hands it to the object in front and commits what
    // it changed in the catalog. False when no key came.
    bool step(std::chrono::milliseconds wait);
    // Start-up, then the event loop until Quit. Returns the exit status.
    int run();
    bool ended() const { return ended_; }

    // The routing of one key code to the object of that kind.
    bool dispatch_key(ObjectKind kind, int code);

    Screen& screen() { return screen_; }
    const ObjectStack& objects() const { return objects_; }
    PulldownMenu& menus() { return menus_; }
    WindowManager& windows() { return windows_; }
    CatalogStore& store() { return store_; }
    EditorService& editors() { return editors_; }
    ReviseList& revise_list() { return revise_list_; }
    const std::string& program_directory() const { return program_directory_; }
    HelpWindows& help() { return help_; }
    IndexWindow& help_index() { return index_; }

private:
    // PulldownShell: the commands behind the menus.
    bool run_menu_command(const std::string& menu, const std::string& action) override;
    bool run_empty_long_menu(const std::string& name) override;
    bool long_menu_chosen(const std::string& menu, const std::string& item) override;
    bool quit() override;
    // ErrorWindowHost, StoreFeedback and SectionEditorHost.
    void retry_master_command() override;
    void recover_catalog() override;
    void error_window(int code) override;
    void show_catalog_name(const std::string& name) override;
    void show_wait(const std::string& context) override;
    void hide_wait() override;
    void show_context_hint(const std::string& context) override;
    void redraw_main_menu() override;
    std::optional<std::string> product_entry_category() override;
    void categories_saved(const std::string& text) override;
    std::optional<std::string> revised_product_text() override;
    bool revised_product_stored(const ProductLine& product) override;
    // ReviseListHost.
    MenuColors list_colors() override;
    bool open_revise_editor(const std::string& category) override;
    void show_help_topic(const std::string& topic) override;
    void show_help_index() override;
    // LineInputHost.
    bool accept_line_input(const std::string& name, const std::string& text) override;
    // HelpHost.
    std::string editor_keys_text() override;
    void help_closed() override;

    // The catalog file commands.
    void refresh_file_lists();
    void fill_category_lists(const std::string& categories);
    void file_create();
    void file_open(const std::string& name);
    void file_close();
    void file_copy(const std::string& source);
    void file_delete(const std::string& name);
    void master_directory();
    void master_to_drive(const std::string& drive);
    // The master copy of the open catalog for a target (a drive item or a typed folder).
    bool write_master_copy(std::string_view target);
    // The sYstem/Colors commands: false when the action is not one of the six.
    bool change_color(std::string_view action);
    // The file name rule: at most eight characters, else message 3020.
    bool accept_file_name(const std::string& name);

    bool catalog_open() const { return store_.active_catalog().has_value(); }
    void define_dialogs();
    void define_help();
    // After a help window or the index closed: the object now in front takes the screen back.
    void give_screen_back();
    void define_editors();
    void handle_key(int code);
    void present();

    Display& display_;
    ApplicationOptions options_;
    Screen screen_;
    WindowManager windows_{screen_};
    ObjectStack objects_;
    KeyReader key_reader_;
    PulldownMenu menus_{windows_, *this};
    MessageWindows messages_{windows_};
    WaitMessage wait_{windows_};
    ErrorWindows errors_{windows_, messages_, wait_, objects_, *this};
    Banner banner_{windows_};
    ColorSelection color_selection_{screen_, objects_};
    DatabaseService databases_;
    CatalogStore store_{databases_, *this};
    EditorService editors_{screen_};
    LineInputs line_inputs_{windows_, editors_, objects_, *this};
    ProductLineParser products_;
    ScriptCompiler scripts_;
    SectionEditors sections_{windows_, editors_, objects_, store_, products_, scripts_, *this};
    FieldWindows field_windows_{windows_};
    ReviseList revise_list_{field_windows_, objects_, store_, *this};
    HelpWindows help_{windows_, editors_, objects_, *this};
    IndexWindow index_{windows_, menus_.long_menus(), objects_, help_, [this] { give_screen_back(); }};
    std::optional<Settings> settings_;

    std::string program_directory_;
    std::string original_path;
    // The terminal's size at start-up, as ORBY found it. ORBY draws 25 x 80 at the terminal's
    // top-left corner and never resizes the terminal, so Quit has no size to set back.
    std::pair<int, int> original_screen_dimensions{25, 80};
    bool ended_ = false;
};

}  // namespace orby
