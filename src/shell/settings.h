// System settings kept across runs in ORBY.CFG: window colours, menu colours, the current item
// of every short menu, and with the Keyboard menu's item the editor key layout.
//
// The file holds records of three kinds, one per line. At start-up the loaded records are
// consumed as they are applied; at Quit the values in force are appended and written out.
#pragma once

#include "platform/terminal/key_reader.h"
#include "tui/pulldown_menu.h"
#include "tui/window_manager.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace orby {

struct StartWindowColors {
    int text = 7;
    int frame = 7;
    friend bool operator==(const StartWindowColors&, const StartWindowColors&) = default;
};
struct StartMenuColors {
    int text = 7;
    int frame = 7;
    int hot_letter = 15;
    int selection = 112;
    friend bool operator==(const StartMenuColors&, const StartMenuColors&) = default;
};
struct StartMenuState {
    std::string menu;
    std::string item;
    friend bool operator==(const StartMenuState&, const StartMenuState&) = default;
};
using ConfigRecord = std::variant<StartWindowColors, StartMenuColors, StartMenuState>;

class Settings {
public:
    static constexpr const char* file_name = "ORBY.CFG";
    // A Quit writes about a dozen short lines; a file beyond this is damaged, not settings.
    static constexpr std::size_t largest_file = 64 * 1024;

    Settings(PulldownMenu& menus, WindowManager& windows, KeyReader& keys,
             std::vector<std::filesystem::path> layout_folders)
        : menus_(menus), windows_(windows), keys_(keys), layout_folders_(std::move(layout_folders)) {}

    // Reads the configuration records; a missing or damaged file gives what it holds up to its
    // first bad record, without a message. A file larger than largest_file gives nothing.
    void load_settings(const std::string& path);
    StartMenuColors take_menu_colors();
    StartWindowColors take_window_colors();
    // Applies every saved short-menu state in file order, reloading the keyboard layout whose
    // item was current in the Keyboard menu.
    void restore_menu_states();
    // Shows the layout beside Keyboard and loads its file; a missing file or a wrong signature
    // raises PlatformError (2002, 2001).
    void choose_layout(const std::string& item);
    // Appends the values in force: window and menu colours, and the current item of every
    // short menu in creation order.
    void save_settings();
    // Writes all records to the file, replacing it; a failure raises PlatformError. Quit calls
    // it after the catalog is closed.
    void write_settings(const std::string& path) const;

    const std::vector<ConfigRecord>& configuration_records() const { return configuration; }

private:
    PulldownMenu& menus_;
    WindowManager& windows_;
    KeyReader& keys_;
    std::vector<std::filesystem::path> layout_folders_;
    std::vector<ConfigRecord> configuration;
};

}  // namespace orby
