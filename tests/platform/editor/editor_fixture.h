// The editor tests' fixture: an edit object in a window of a real screen, fed key scripts.
#pragma once

#include "platform/editor/editor_service.h"
#include "platform/terminal/key_codes.h"

#include <string>
#include <string_view>
#include <vector>

namespace orby {

using Keys = std::vector<int>;

inline Keys typed(std::string_view text) {
    Keys keys;
    for (char c : text) keys.push_back(c == '\n' ? key::enter : static_cast<unsigned char>(c));
    return keys;
}

inline Keys operator+(Keys a, const Keys& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A window of 12 interior rows (a header line and 11 text rows) and 40 columns at screen
// row 2, column 5; its interior starts at screen row 3, column 6.
struct Editor {
    Screen screen;
    EditorService editors{screen};
    int id = 0;

    explicit Editor(EditObjectSpec spec, int height = 14, int width = 42) {
        WindowSpec window;
        window.number = 1;
        window.row = 2;
        window.column = 5;
        window.height = height;
        window.width = width;
        window.text_attribute = 0x17;
        screen.create_window(window);
        id = editors.open(spec);
    }
    Editor(std::string text, std::size_t cursor) : Editor(spec_of(std::move(text), cursor)) {}

    static EditObjectSpec spec_of(std::string text, std::size_t cursor) {
        EditObjectSpec spec;
        spec.text = std::move(text);
        spec.cursor = cursor;
        return spec;
    }
    void send(const Keys& keys) {
        for (int code : keys) editors.send_key(id, code);
    }
    std::string text() const { return *editors.text(id); }
    std::size_t cursor() const { return editors.status(id)->cursor; }
    // Interior row r of the window, as wide as the interior.
    std::string row(int r) const {
        const int width = screen.window_exists(1) ? 40 : 0;
        return screen.row_text(3 + r).substr(6, static_cast<std::size_t>(width));
    }
    std::string text_row(int r) const { return row(1 + r); }
};

inline std::string padded(std::string text, std::size_t width = 40) {
    text.resize(width, ' ');
    return text;
}

}  // namespace orby
