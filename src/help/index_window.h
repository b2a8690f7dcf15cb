// The help index: every topic of the help file in a long menu named "index", sorted ignoring
// case, beside a small window that says which keys to use. Shift-F1 opens it over the main
// menu, an editor or the Revise\Organize list; Enter shows the current topic in a help window
// over it, and Esc in that window comes back to the index on the same topic.
#pragma once

#include "help/help_windows.h"
#include "tui/long_menu.h"
#include "tui/object_stack.h"
#include "tui/window_manager.h"

#include <functional>

namespace orby {

class IndexWindow {
public:
    static constexpr const char* menu_name = "index";
    static constexpr const char* instruction_window = "index_instruction";

    // closed runs after Esc has closed the index, so that the object now in front takes the
    // screen back.
    IndexWindow(WindowManager& windows, LongMenu& menus, ObjectStack& objects, HelpWindows& help,
                std::function<void()> closed)
        : windows_(windows), menus_(menus), objects_(objects), help_(help), closed_(std::move(closed)) {}

    // Defines the two windows and fills the list with the help topics, once, at start-up.
    void define_index();
    // Shows the index on the topic where it was left. False, with nothing opened, when there
    // are no topics (ORBY is running without its help file).
    bool open_index();
    bool index_key(int code);
    bool is_open() const { return windows_.is_open(instruction_window); }

private:
    WindowManager& windows_;
    LongMenu& menus_;
    ObjectStack& objects_;
    HelpWindows& help_;
    std::function<void()> closed_;
};

}  // namespace orby
