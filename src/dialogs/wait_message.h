// The blinking "Please wait" window shown while ORBY does something that takes a while. Each
// kind of work names a context, and the context decides where the window appears.
#pragma once

#include "tui/window_manager.h"

#include <string>
#include <vector>

namespace orby {

class WaitMessage {
public:
    static constexpr const char* window_name = "wait";

    explicit WaitMessage(WindowManager& windows) : windows_(windows) {}

    void register_wait_position(const std::string& context, int column, int row);
    // Shows the window at the context's place; false when the context was never registered.
    // Showing it again while it is shown moves it, so one hide always leaves none on screen.
    bool show_wait(const std::string& context);
    void hide_wait();
    bool shown() const { return windows_.is_open(window_name); }

private:
    struct Position {
        std::string context;
        int column;
        int row;
    };
    WindowManager& windows_;
    std::vector<Position> wait_message_position;
};

}  // namespace orby
