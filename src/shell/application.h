// The application object: owns every subsystem of ORBY, runs start-up, the event loop that
// hands each key to the object in front, and the orderly shutdown of Quit.
//
// It talks to the outside only through a KeySource and a Display, so the same program runs in
// a terminal and headless in tests; several can live side by side.
#pragma once

#include "dialogs/error_window.h"
#include "dialogs/message_window.h"
#include "dialogs/wait_message.h"
#include "platform/key_reader.h"
#include "platform/screen.h"
#include "shell/banner.h"
#include "shell/settings.h"
#include "tui/object_stack.h"
#include "tui/pulldown_menu.h"
#include "tui/window_manager.h"

#include <chrono>
#include <optional>
#include <string>

namespace orby {

struct ApplicationOptions {
    // Where ORBY's own files are; empty means the platform's program directory.
    std::string program_directory;
};

class Application : private PulldownShell, private ErrorWindowHost {
public:
    Application(KeySource& keys, Display& display, ApplicationOptions options = {});
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The start-up sequence; false when ORBY cannot start (no program directory).
    bool start_up();
    // Reads one key, waiting at most `wait`, and hands it to the object in front. False when
    // no key came.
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
    const std::string& program_directory() const { return program_directory_; }

private:
    // PulldownShell: the commands behind the menus.
    bool run_menu_command(const std::string& action) override;
    bool run_empty_long_menu(const std::string& name) override;
    bool long_menu_chosen(const std::string& menu, const std::string& item) override;
    bool quit() override;
    // ErrorWindowHost.
    std::string message_text(int code) override;
    void retry_master_command() override;
    void recover_catalog() override;

    bool catalog_open() const { return active_catalog_.has_value(); }
    void define_dialogs();
    void present();

    KeySource& key_source_;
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
    std::optional<Settings> settings_;

    std::string program_directory_;
    std::string original_path;
    std::pair<int, int> original_screen_dimensions{25, 80};
    // The catalog file in use. Nothing opens one yet: the File commands come with the store.
    std::optional<std::string> active_catalog_;
    bool ended_ = false;
};

}  // namespace orby
