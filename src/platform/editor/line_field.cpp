// The one-line field editor: editing keys and sideways scrolling.
#include "platform/editor/line_field.h"

#include "platform/terminal/key_codes.h"

#include <algorithm>

namespace orby {

LineField::LineField(Screen& screen, int window, Row row, Column column, int width)
    : screen_(screen), window_(window), row_(row.value), column_(column.value), width_(std::max(1, width)) {}

bool LineField::handle_key(int code) {
    switch (code) {
    case key::cursor_left:
        if (cursor_ > 0) --cursor_;
        return true;
    case key::cursor_right:
        if (cursor_ < text_.size()) ++cursor_;
        return true;
    case key::line_start:
        cursor_ = 0;
        return true;
    case key::line_end:
        cursor_ = text_.size();
        return true;
    case key::backspace:
    case key::delete_previous:
        if (cursor_ > 0) text_.erase(--cursor_, 1);
        return true;
    case key::delete_char:
        if (cursor_ < text_.size()) text_.erase(cursor_, 1);
        return true;
    case key::insert_toggle:
        insert_ = !insert_;
        return true;
    default:
        break;
    }
    if (code < 32 || code > 255) return false;
    const char c = static_cast<char>(code);
    if (!insert_ && cursor_ < text_.size()) {
        text_[cursor_++] = c;
    } else if (text_.size() < max_length) {
        text_.insert(cursor_++, 1, c);
    }
    return true;
}

void LineField::draw() {
    if (!screen_.window_exists(window_)) return;
    screen_.select_for_output(window_);
    // The cursor needs a cell of its own, also just after the last character.
    const auto width = static_cast<std::size_t>(width_);
    // A text that got shorter scrolls back, so that the field never shows blanks while
    // characters before them are hidden.
    left_ = std::min(left_, text_.size() + 1 > width ? text_.size() + 1 - width : 0);
    if (cursor_ < left_)
        left_ = cursor_;
    else if (cursor_ >= left_ + width)
        left_ = cursor_ - width + 1;
    // A field that leaves the window is cut at its edge rather than refused: the window may
    // have been resized under it.
    const int room = std::min(width_, screen_.interior_width() - column_);
    if (room <= 0 || row_ >= screen_.interior_height()) return;
    screen_.field_write(Row(row_), Column(column_), room, std::string_view(text_).substr(std::min(left_, text_.size())));
    screen_.set_cursor(Row(row_), Column(column_ + static_cast<int>(cursor_ - left_)));
}

}  // namespace orby
