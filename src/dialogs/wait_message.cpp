// The "Please wait" window.
#include "dialogs/wait_message.h"

#include <algorithm>

namespace orby {

namespace {
constexpr std::string_view please_wait = "Please wait";
}

void WaitMessage::register_wait_position(const std::string& context, int column, int row) {
    // Only the first registration defines the shared 13-column window; later ones just add
    // positions. If a context is registered twice, its first position is the one used.
    if (wait_message_position.empty())
        windows_.define_window(window_name, 13, 3, single_border, "", centred_title, "Window");
    wait_message_position.push_back({context, column, row});
}

bool WaitMessage::show_wait(const std::string& context) {
    auto found = std::find_if(wait_message_position.begin(), wait_message_position.end(),
                              [&](const Position& p) { return p.context == context; });
    if (found == wait_message_position.end()) return false;
    auto colors = windows_.get_window_colors("Window");
    // Colours are checked before anything is hidden, so a missing "Window" scheme leaves a wait
    // window already shown where it is.
    if (!colors) return false;
    hide_wait();
    if (!windows_.open_window(window_name, found->column, found->row)) return false;
    // The attribute is the scheme's text attribute plus 128; for example, a text attribute of 7
    // becomes 135.
    const int blinking = colors->text + 128;
    windows_.with_window(window_name, [&](Screen& screen) {
        screen.field_write(Row(0), Column(0), static_cast<int>(please_wait.size()), please_wait);
        screen.field_attribute(Row(0), Column(0), static_cast<int>(please_wait.size()), to_attribute(blinking));
    });
    return true;
}

void WaitMessage::hide_wait() {
    // show_wait hides before it opens, so at most one "wait" window is ever on screen.
    if (windows_.is_open(window_name)) windows_.close_window(window_name);
}

}  // namespace orby
