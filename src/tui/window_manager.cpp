// Named windows, recycled window numbers and colour schemes.
#include "tui/window_manager.h"

#include "platform/base/row_lookup.h"

#include <algorithm>

namespace orby {

void WindowManager::set_window_colors(const std::string& key, int text, int frame) {
    // A scheme with the same key is replaced, not duplicated.
    std::erase_if(window_colors, [&](const Scheme& s) { return s.key == key; });
    window_colors.push_back({key, text, frame});
}

std::optional<SchemeColors> WindowManager::get_window_colors(const std::string& key) const {
    const Scheme* s = scheme(key);
    if (!s) return std::nullopt;
    return SchemeColors{s->text, s->frame};
}

void WindowManager::define_window(const std::string& name, int width, int height, std::string_view border,
                                  const std::string& title, int title_position, const std::string& scheme_key) {
    // Redefining a name removes every earlier definition of it and queues their numbers for reuse.
    for (auto it = window_attributes.begin(); it != window_attributes.end();) {
        if (it->name == name) {
            window_number_.push_back(it->number);
            it = window_attributes.erase(it);
        } else {
            ++it;
        }
    }
    int number;
    // Freed numbers are reused oldest first. A redefined window whose number was the only one
    // queued gets that same number back.
    if (!window_number_.empty()) {
        number = window_number_.front();
        window_number_.pop_front();
    } else {
        // Fresh numbers start at 1 and count up past the highest number ever handed out.
        window_count = window_count ? *window_count + 1 : 1;
        number = *window_count;
    }
    window_attributes.push_back({name, number, scheme_key, width, height, std::string(border), title, title_position});
}

// Changes only the stored definition; an open window keeps its size until refresh_window or the
// next open.
bool WindowManager::set_window_size(const std::string& name, int width, int height) {
    auto it = std::find_if(window_attributes.begin(), window_attributes.end(),
                           [&](const Definition& d) { return d.name == name; });
    if (it == window_attributes.end()) return false;
    it->width = width;
    it->height = height;
    return true;
}

std::optional<WindowSize> WindowManager::window_size(const std::string& name) const {
    const Definition* def = definition(name);
    if (!def) return std::nullopt;
    return WindowSize{def->width, def->height};
}

bool WindowManager::open_window(const std::string& name, int column, int row) {
    const Definition* def = definition(name);
    if (!def) return false;
    const Scheme* colors = scheme(def->scheme);
    if (!colors) return false;
    WindowSpec spec;
    spec.number = def->number;
    spec.text_attribute = to_attribute(colors->text);
    spec.frame_attribute = to_attribute(colors->frame);
    spec.title = def->title;
    spec.title_position = def->title_position;
    spec.row = row;
    spec.column = column;
    spec.height = def->height;
    spec.width = def->width;
    // Every open clears the window, and each successful open appends a position entry;
    // close_window removes the first entry found for the name.
    spec.clear = true;
    spec.border = def->border;
    screen_.create_window(spec);
    window_position.push_back({name, column, row});
    return true;
}

bool WindowManager::close_window(const std::string& name) {
    const Definition* def = definition(name);
    if (!def) return false;
    // The screen window is removed by number; the call succeeds whenever the name is defined,
    // whether or not a position was recorded.
    screen_.remove_window(def->number);
    auto it = std::find_if(window_position.begin(), window_position.end(),
                           [&](const Position& p) { return p.name == name; });
    if (it != window_position.end()) window_position.erase(it);
    return true;
}

bool WindowManager::select_window(const std::string& name) {
    const Definition* def = definition(name);
    // Switches output to the window when the screen holds it; otherwise it succeeds only if that
    // number is already current.
    if (def && screen_.window_exists(def->number)) {
        screen_.switch_window(def->number);
        return true;
    }
    return def && screen_.current_window() == def->number;
}

std::optional<std::string> WindowManager::current_window_name() const {
    const int current = screen_.current_window();
    // The first definition whose number matches the screen's current window gives the name.
    for (const Definition& d : window_attributes)
        if (d.number == current) return d.name;
    return std::nullopt;
}

bool WindowManager::refresh_window(const std::string& name) {
    const Definition* def = definition(name);
    if (!def || !screen_.window_exists(def->number)) return false;
    const Scheme* colors = scheme(def->scheme);
    auto position = position_of(name);
    if (!colors || !position) return false;
    // The lambda works on copies of the definition and colours rather than on pointers into
    // window_attributes and window_colors.
    const Definition copy = *def;
    const SchemeColors scheme_colors{colors->text, colors->frame};
    return with_window(name, [&](Screen& s) {
        // The recorded position is a (column, row) pair, while move_resize takes row first and
        // height before width.
        s.move_resize(Row(position->second), Column(position->first), copy.height, copy.width);
        s.set_text_attribute(to_attribute(scheme_colors.text));
        s.set_frame_attribute(to_attribute(scheme_colors.frame));
    });
}

bool WindowManager::clear_named_window(const std::string& name) {
    return with_window(name, [](Screen& s) { s.clear(); });
}

bool WindowManager::write_in_window(const std::string& name, int column, int row, std::string_view text) {
    return with_window(name, [&](Screen& s) {
        s.set_cursor(Row(row), Column(column));
        s.write(text);
    });
}

// Open means a position is recorded by open_window and not yet removed, not that the screen still
// holds the window.
bool WindowManager::is_open(const std::string& name) const { return position_of(name).has_value(); }

std::optional<std::pair<int, int>> WindowManager::position_of(const std::string& name) const {
    for (const Position& p : window_position)
        if (p.name == name) return std::pair{p.column, p.row};
    return std::nullopt;
}

std::optional<int> WindowManager::number_of(const std::string& name) const {
    const Definition* def = definition(name);
    if (!def) return std::nullopt;
    return def->number;
}

// Like every lookup here, the first row with the name wins.
const WindowManager::Definition* WindowManager::definition(const std::string& name) const {
    return first_row_with(window_attributes, &Definition::name, name);
}

const WindowManager::Scheme* WindowManager::scheme(const std::string& key) const {
    return first_row_with(window_colors, &Scheme::key, key);
}

}  // namespace orby
