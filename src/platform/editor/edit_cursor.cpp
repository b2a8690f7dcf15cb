// Edit objects: finding lines and columns, and every cursor movement.
#include "platform/editor/edit_object.h"

#include "platform/terminal/key_codes.h"

#include <algorithm>
#include <array>

namespace orby {

namespace {

enum class CharClass { blank, word, punctuation };

// Space, tab and line feed are blanks. Digits, ASCII letters, "_" and every byte from 128 up are
// word characters; all else is punctuation. The word movements stop where the class changes.
CharClass class_of(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == ' ' || c == '\t' || c == '\n') return CharClass::blank;
    if ((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || byte == '_' ||
        byte >= 128)
        return CharClass::word;
    return CharClass::punctuation;
}

}  // namespace

EditObject::Place EditObject::place_of(std::size_t offset) const {
    offset = std::min(offset, buffer_.size());
    // Scan from the nearest place already known: the cursor, the top of the window, the
    // start of the text, or its end.
    std::array<Place, 3> known{cursor_, top_, Place{}};
    auto distance = [offset](const Place& p) { return offset > p.offset ? offset - p.offset : p.offset - offset; };
    Place anchor = *std::min_element(known.begin(), known.end(),
                                     [&](const Place& a, const Place& b) { return distance(a) < distance(b); });
    // The end is known only by its line count: finding its line's start scans that line, so
    // it is worth it only for a long way.
    constexpr std::size_t end_cost = 4096;
    // The offset was clamped to the size, so the subtraction cannot wrap. Example: size 100000,
    // offset 99000, cursor at 1000; the distance is 98000 and 1000 + 4096 is less, so the scan
    // starts from the end.
    if (buffer_.size() - offset + end_cost < distance(anchor)) {
        const std::size_t end = buffer_.size();
        anchor = Place{end, buffer_.line_breaks(), buffer_.line_start(end)};
    }
    Place place{offset, anchor.line, anchor.line_start};
    // Going forward, the line start is looked up only when line breaks were crossed; otherwise the
    // anchor's line start still holds. Going back within the anchor's own line, line and line
    // start stay as they are.
    if (offset >= anchor.offset) {
        const std::size_t breaks = buffer_.count_line_breaks(anchor.offset, offset);
        if (breaks > 0) {
            place.line += breaks;
            place.line_start = buffer_.line_start(offset);
        }
    } else if (offset < anchor.line_start) {
        place.line -= buffer_.count_line_breaks(offset, anchor.line_start);
        place.line_start = buffer_.line_start(offset);
    }
    return place;
}

void EditObject::move_to(std::size_t offset) {
    cursor_ = place_of(offset);
    // Every move by offset resets the column that up and down aim for; move_to_line keeps it.
    goal_column_ = display_column(cursor_.line_start, cursor_.offset);
}

// It walks one line at a time from `from`'s line, so the cost grows with the lines crossed. The
// target is clamped to the last line, and the result's offset is the line's start.
EditObject::Place EditObject::line_place(const Place& from, std::size_t line) const {
    Place place{from.line_start, from.line, from.line_start};
    line = std::min(line, last_line());
    while (place.line < line) {
        place.line_start = buffer_.next_line_break(place.line_start) + 1;
        ++place.line;
    }
    while (place.line > line) {
        // The byte before a line's start is the previous line's break, so its line start is the
        // previous line. The line is above 0 here, so line_start is above 0 too.
        place.line_start = buffer_.line_start(place.line_start - 1);
        --place.line;
    }
    place.offset = place.line_start;
    return place;
}

void EditObject::move_to_line(std::size_t line) {
    Place place = line_place(cursor_, line);
    place.offset = offset_at_column(place.line_start, goal_column_).first;
    cursor_ = place;
}

// A tab advances to the next multiple of the tab width, and a width below 1 counts as 1. Example,
// width 8, "ab\tc" up to offset 4: column 2 at the tab, then 8, then 9. The memo lets a later
// offset on the same line resume from where the last call stopped.
std::size_t EditObject::display_column(std::size_t line_start, std::size_t offset) const {
    const std::size_t tab = static_cast<std::size_t>(std::max(1, settings_.tab_width));
    std::size_t column = 0;
    std::size_t position = line_start;
    if (column_memo_.line_start == line_start && column_memo_.tab_width == tab && column_memo_.offset <= offset) {
        position = column_memo_.offset;
        column = column_memo_.column;
    }
    for (;;) {
        const std::size_t next_tab = buffer_.find_byte(position, offset, '\t');
        column += next_tab - position;
        if (next_tab >= offset) break;
        column = (column / tab + 1) * tab;
        position = next_tab + 1;
    }
    column_memo_ = ColumnMemo{line_start, offset, column, tab};
    return column;
}

std::pair<std::size_t, std::size_t> EditObject::offset_at_column(std::size_t line_start, std::size_t column) const {
    if (column == 0) return {line_start, 0};  // every row drawn without sideways scrolling
    const std::size_t tab = static_cast<std::size_t>(std::max(1, settings_.tab_width));
    std::size_t position = line_start;
    std::size_t at = 0;
    if (column_memo_.line_start == line_start && column_memo_.tab_width == tab) {
        // If the memo's column equals its character count, no tab lies before its offset, so any
        // column up to it maps straight to line_start + column.
        const bool no_tab_before = column_memo_.column == column_memo_.offset - line_start;
        if (no_tab_before && column <= column_memo_.column) return {line_start + column, column};
        if (column_memo_.column <= column) {
            position = column_memo_.offset;
            at = column_memo_.column;
        }
    }
    const std::size_t end = buffer_.next_line_break(position);
    for (;;) {
        const std::size_t next_tab = buffer_.find_byte(position, end, '\t');
        // The column lies in the tab-free run before the next tab.
        if (column < at + (next_tab - position)) return {position + (column - at), column};
        at += next_tab - position;
        position = next_tab;
        // The line ended first: the result is its end and that end's column.
        if (position >= end) return {end, at};
        const std::size_t after_tab = (at / tab + 1) * tab;
        // Example, width 8, "\tx" with column 3: the tab spans 0..8, so the result is the tab's
        // offset 0 with column 0.
        if (column < after_tab) return {position, at};  // the tab covers the column
        at = after_tab;
        ++position;
    }
}

// It skips the run of the starting character's class, then any blanks. Line feeds are blanks, so
// it crosses lines. In "foo  bar", from 0 it gives 5.
std::size_t EditObject::word_right(std::size_t offset) const {
    const std::size_t size = buffer_.size();
    if (offset >= size) return size;
    const CharClass start = class_of(buffer_.at(offset));
    if (start != CharClass::blank)
        while (offset < size && class_of(buffer_.at(offset)) == start) ++offset;
    while (offset < size && class_of(buffer_.at(offset)) == CharClass::blank) ++offset;
    return offset;
}

std::size_t EditObject::word_left(std::size_t offset) const {
    while (offset > 0 && class_of(buffer_.at(offset - 1)) == CharClass::blank) --offset;
    if (offset == 0) return 0;
    const CharClass start = class_of(buffer_.at(offset - 1));
    while (offset > 0 && class_of(buffer_.at(offset - 1)) == start) --offset;
    return offset;
}

bool EditObject::move_command(int code) {
    const std::size_t rows = static_cast<std::size_t>(std::max(1, text_rows()));
    // A page is one row less than the window, so one line stays in view, and it is never less than
    // 1.
    const std::size_t page = std::max<std::size_t>(1, rows - 1);
    const std::size_t at = cursor_.offset;
    switch (code) {
    case key::cursor_left:
        if (at > 0) move_to(at - 1);
        return true;
    case key::cursor_right:
        if (at < buffer_.size()) move_to(at + 1);
        return true;
    case key::cursor_up:
        if (cursor_.line > 0) move_to_line(cursor_.line - 1);
        return true;
    case key::cursor_down:
        if (cursor_.line < last_line()) move_to_line(cursor_.line + 1);
        return true;
    case key::word_left:
        move_to(word_left(at));
        return true;
    case key::word_right:
        move_to(word_right(at));
        return true;
    case key::line_start:
        move_to(cursor_.line_start);
        return true;
    case key::line_end:
        move_to(line_end(cursor_.line_start));
        return true;
    case key::scroll_up:  // the text moves down one line; the cursor stays on its line if it can
        if (top_.line > 0) top_ = line_place(top_, top_.line - 1);
        // If scrolling pushed the cursor below the window, it moves to the bottom row at its goal
        // column.
        if (cursor_.line >= top_.line + rows) move_to_line(top_.line + rows - 1);
        return true;
    case key::scroll_down:
        if (top_.line < last_line()) top_ = line_place(top_, top_.line + 1);
        if (cursor_.line < top_.line) move_to_line(top_.line);
        return true;
    case key::window_top:
        move_to_line(top_.line);
        return true;
    case key::window_bottom:
        move_to_line(top_.line + rows - 1);
        return true;
    case key::page_up: {
        top_ = line_place(top_, top_.line > page ? top_.line - page : 0);
        move_to_line(cursor_.line > page ? cursor_.line - page : 0);
        return true;
    }
    case key::page_down: {
        // The window stops with the last line at its bottom; the cursor goes on to the last line.
        const std::size_t lines = last_line() + 1;
        // Example: 50 lines in 20 rows give a last top of 30.
        const std::size_t last_top = lines > rows ? lines - rows : 0;
        if (top_.line < last_top) top_ = line_place(top_, std::min(top_.line + page, last_top));
        // line_place clamps the target, so this stops on the last line.
        move_to_line(cursor_.line + page);
        return true;
    }
    case key::text_start:
        move_to(0);
        return true;
    case key::text_end:
        move_to(buffer_.size());
        return true;
    default:
        return false;
    }
}

void EditObject::keep_cursor_visible() {
    const int rows = text_rows();
    // With no text rows, the top follows the cursor's line.
    if (rows <= 0) {
        top_ = Place{cursor_.line_start, cursor_.line, cursor_.line_start};
    } else if (cursor_.line < top_.line) {
        top_ = Place{cursor_.line_start, cursor_.line, cursor_.line_start};
    } else if (cursor_.line >= top_.line + static_cast<std::size_t>(rows)) {
        // A cursor below the window puts its line on the bottom row.
        top_ = line_place(cursor_, cursor_.line - static_cast<std::size_t>(rows) + 1);
    }
    if (width_ <= 0) return;
    const std::size_t column = display_column(cursor_.line_start, cursor_.offset);
    const auto width = static_cast<std::size_t>(width_);
    // The first visible column follows the cursor into [left, left + width). Example: width 80,
    // column 100, left 0 gives left 21.
    if (column < left_column_)
        left_column_ = column;
    else if (column >= left_column_ + width)
        left_column_ = column - width + 1;
}

}  // namespace orby
