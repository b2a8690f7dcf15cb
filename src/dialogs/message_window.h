// Message windows: a framed window with a short text and one line of choices ("OK", or
// "RETRY" and "ABORT", ...), one of them highlighted and moved with the arrow keys. It knows
// nothing of errors: the error window writes the text, hands it the keys and asks which choice
// is highlighted.
#pragma once

#include "tui/window_manager.h"

#include <string>
#include <vector>

namespace orby {

struct Choice {
    std::string text;
    int column = 0;  // inside the window, frame excluded
    int row = 0;
    friend bool operator==(const Choice&, const Choice&) = default;
};

class MessageWindows {
public:
    explicit MessageWindows(WindowManager& windows) : windows_(windows) {}

    // highlight is the menus' selection attribute at the time of definition: message windows
    // keep that colour for the run, whatever the menus change to later.
    void define_message_window(const std::string& name, int column, int row, int width, int height,
                               std::string_view border, std::vector<Choice> choices, const std::string& scheme,
                               int highlight);
    bool open_message_window(const std::string& name);
    std::optional<std::string> message_window_choice(const std::string& name) const;
    // 261 and 263 step back, 262 and 264 forward, wrapping; other codes are not handled.
    bool message_window_key(const std::string& name, int code);
    bool close_message_window(const std::string& name);

private:
    struct PermanentData {
        std::string name;
        int column;
        int row;
        std::vector<Choice> choices;
        std::string scheme;
    };
    struct ColorRecord {
        std::string scheme;
        int highlight;
    };
    struct State {
        std::string name;
        Choice current;
    };
    enum class Paint { clear, set };

    const PermanentData* permanent(const std::string& name) const;
    State* state(const std::string& name);
    void paint_choice(const std::string& name, Paint mode);

    WindowManager& windows_;
    std::vector<ColorRecord> mwin_colors;
    std::vector<PermanentData> mwin_permanent_data;
    std::vector<State> mwin_state;
};

}  // namespace orby
