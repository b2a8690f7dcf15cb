// The one-line field editor: a text typed into a field of one row of a window, scrolling
// sideways when it is longer than the field. Line input (File Create, cOpy, Master Directory)
// is built on it.
#pragma once

#include "platform/terminal/screen.h"

#include <cstddef>
#include <string>

namespace orby {

class LineField {
public:
    // A field holds at most this many characters; a path of DOS days fits several times over.
    static constexpr std::size_t max_length = 255;

    LineField(Screen& screen, int window, Row row, Column column, int width);

    // Typing, cursor left and right, Home, End, Backspace, Del and Ins; false for every other
    // key (Enter and Esc belong to the owner).
    bool handle_key(int code);
    // Draws the visible part of the text and places the cursor in the field.
    void draw();
    const std::string& text() const { return text_; }
    int window() const { return window_; }

private:
    Screen& screen_;
    int window_;
    int row_;
    int column_;
    int width_;
    std::string text_;
    std::size_t cursor_ = 0;
    std::size_t left_ = 0;  // the first character shown
    bool insert_ = true;
};

}  // namespace orby
