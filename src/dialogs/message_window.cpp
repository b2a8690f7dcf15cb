// Message windows with a highlighted choice.
#include "dialogs/message_window.h"

#include "platform/base/row_lookup.h"
#include "platform/terminal/key_codes.h"

#include <algorithm>

namespace orby {

void MessageWindows::define_message_window(const std::string& name, int column, int row, int width, int height,
                                           std::string_view border, std::vector<Choice> choices,
                                           const std::string& scheme, int highlight) {
    // A redefinition replaces the name's position and choices outright.
    std::erase_if(mwin_permanent_data, [&](const PermanentData& p) { return p.name == name; });
    mwin_permanent_data.push_back({name, column, row, choices, scheme});
    // Highlights are stored per scheme and the last definition wins. Two message windows sharing a
    // scheme both get the highlight given most recently for that scheme.
    std::erase_if(mwin_colors, [&](const ColorRecord& c) { return c.scheme == scheme; });
    mwin_colors.push_back({scheme, highlight});
    std::erase_if(mwin_state, [&](const State& s) { return s.name == name; });
    // Every definition resets the highlight to the first choice. With no choices no state is kept,
    // so message_window_choice returns nothing and keys are refused for that window.
    if (!choices.empty()) mwin_state.push_back({name, choices.front()});
    windows_.define_window(name, width, height, border, "", centred_title, scheme);
}

bool MessageWindows::open_message_window(const std::string& name) {
    const PermanentData* data = permanent(name);
    if (!data || !windows_.open_window(name, data->column, data->row)) return false;
    // The state is left as it is on opening, so a reopened window highlights whatever choice was
    // current when it last closed.
    const auto choices = data->choices;
    windows_.with_window(name, [&](Screen& screen) {
        for (const Choice& choice : choices)
            screen.field_write(Row(choice.row), Column(choice.column), static_cast<int>(choice.text.size()), choice.text);
    });
    paint_choice(name, Paint::set);
    return true;
}

std::optional<std::string> MessageWindows::message_window_choice(const std::string& name) const {
    for (const State& s : mwin_state)
        if (s.name == name) return s.current.text;
    return std::nullopt;
}

bool MessageWindows::message_window_key(const std::string& name, int code) {
    int step;
    if (code == key::cursor_up || code == key::cursor_left) {
        step = -1;
    } else if (code == key::cursor_down || code == key::cursor_right) {
        step = +1;
    } else {
        return false;
    }
    const PermanentData* data = permanent(name);
    State* current = state(name);
    if (!data || !current || data->choices.empty()) return false;
    const auto& choices = data->choices;
    // A current choice that is not in the list is treated as index 0.
    auto at = std::find(choices.begin(), choices.end(), current->current);
    const auto count = static_cast<long>(choices.size());
    const long index = at == choices.end() ? 0 : (at - choices.begin());
    // The old highlight is cleared before current moves, because paint_choice always paints
    // whichever choice is current.
    paint_choice(name, Paint::clear);
    // Adding count makes the C++ remainder non-negative. With 3 choices, index 0 and step -1: (-1
    // % 3 + 3) % 3 = 2, the last choice; with index 2 and step +1: (3 % 3 + 3) % 3 = 0.
    current->current = choices[static_cast<std::size_t>(((index + step) % count + count) % count)];
    paint_choice(name, Paint::set);
    return true;
}

bool MessageWindows::close_message_window(const std::string& name) { return windows_.close_window(name); }

const MessageWindows::PermanentData* MessageWindows::permanent(const std::string& name) const {
    return first_row_with(mwin_permanent_data, &PermanentData::name, name);
}

MessageWindows::State* MessageWindows::state(const std::string& name) {
    return first_row_with(mwin_state, &State::name, name);
}

// Clearing uses the scheme's text attribute from the window manager, and setting uses the
// highlight recorded for the scheme. If either is missing, nothing is painted.
void MessageWindows::paint_choice(const std::string& name, Paint mode) {
    const PermanentData* data = permanent(name);
    const State* current = state(name);
    if (!data || !current) return;
    int attribute = 0;
    if (mode == Paint::clear) {
        auto colors = windows_.get_window_colors(data->scheme);
        if (!colors) return;
        attribute = colors->text;
    } else {
        auto found = std::find_if(mwin_colors.begin(), mwin_colors.end(),
                                  [&](const ColorRecord& c) { return c.scheme == data->scheme; });
        if (found == mwin_colors.end()) return;
        attribute = found->highlight;
    }
    const Choice choice = current->current;
    windows_.with_window(name, [&](Screen& screen) {
        screen.field_attribute(Row(choice.row), Column(choice.column), static_cast<int>(choice.text.size()),
                               to_attribute(attribute));
    });
}

}  // namespace orby
