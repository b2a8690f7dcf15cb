// Named windows and colour schemes over the platform's numbered window stack.
//
// Callers define a window once by name (size, frame, title, scheme), then open, select,
// refresh, clear, write and close it by name. The manager hands out window numbers itself and
// recycles the numbers of redefined windows. A window stores the key of its colour scheme,
// not colours, so that a changed scheme reaches every window at its next open or refresh.
// Operations that find nothing return false and change nothing; errors of the screen itself
// (a window off screen) propagate as PlatformError.
#pragma once

#include "platform/terminal/screen.h"

#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orby {

struct SchemeColors {
    int text = 7;
    int frame = 7;
};

struct WindowSize {
    int width = 0;
    int height = 0;
};

class WindowManager {
public:
    explicit WindowManager(Screen& screen) : screen_(screen) {}

    void set_window_colors(const std::string& key, int text, int frame);
    std::optional<SchemeColors> get_window_colors(const std::string& key) const;

    void define_window(const std::string& name, int width, int height, std::string_view border,
                       const std::string& title, int title_position, const std::string& scheme);
    bool set_window_size(const std::string& name, int width, int height);
    std::optional<WindowSize> window_size(const std::string& name) const;

    bool open_window(const std::string& name, int column, int row);
    bool close_window(const std::string& name);
    bool select_window(const std::string& name);
    std::optional<std::string> current_window_name() const;
    bool refresh_window(const std::string& name);
    bool clear_named_window(const std::string& name);
    bool write_in_window(const std::string& name, int column, int row, std::string_view text);

    // Whether the named window is open (has a position).
    bool is_open(const std::string& name) const;
    // The screen position (column, row) of an open window.
    std::optional<std::pair<int, int>> position_of(const std::string& name) const;
    // The platform window number of a defined window.
    std::optional<int> number_of(const std::string& name) const;
    // Runs an output step on the named open window and selects the previous current window
    // again, without changing the stacking order: the window in front stays in front.
    template <typename Step>
    bool with_window(const std::string& name, Step step);

    Screen& screen() { return screen_; }

private:
    struct Definition {
        std::string name;
        int number;
        std::string scheme;
        int width;
        int height;
        std::string border;
        std::string title;
        int title_position;
    };
    struct Scheme {
        std::string key;
        int text;
        int frame;
    };
    struct Position {
        std::string name;
        int column;
        int row;
    };

    const Definition* definition(const std::string& name) const;
    const Scheme* scheme(const std::string& key) const;

    Screen& screen_;
    // The stores keep the names they have always had, searched from the front.
    std::vector<Definition> window_attributes;
    std::vector<Scheme> window_colors;
    std::vector<Position> window_position;
    std::optional<int> window_count;
    std::deque<int> window_number_;  // free list, first in first out
};

template <typename Step>
bool WindowManager::with_window(const std::string& name, Step step) {
    const Definition* def = definition(name);
    if (!def || !screen_.window_exists(def->number)) return false;
    const int previous = screen_.current_window();
    screen_.select_for_output(def->number);
    step(screen_);
    if (previous != 0 && screen_.window_exists(previous)) screen_.select_for_output(previous);
    return true;
}

}  // namespace orby
