// The bytes of one terminal frame: only the cells that changed.
#include "platform/terminal/frame_writer.h"

#include <utility>

namespace orby {

namespace {
// A full frame with a colour change on every cell stays well within this; reserving it once
// keeps every later frame free of allocation.
constexpr std::size_t reserved_bytes = 1 << 16;
}  // namespace

FrameWriter::FrameWriter(TerminalCodes codes)
    : codes_(std::move(codes)), shown_(static_cast<std::size_t>(codes_.rows * codes_.columns)) {
    bytes_.reserve(reserved_bytes);
}

void FrameWriter::forget() {
    known_ = false;
    pen_attribute_ = -1;
    at_row_ = -1;
    at_column_ = -1;
    cursor_shown_ = -1;
}

void FrameWriter::move(int row, int column) {
    if (row == at_row_ && column == at_column_) return;
    bytes_ += codes_.move_to[static_cast<std::size_t>(row * codes_.columns + column)];
    at_row_ = row;
    at_column_ = column;
}

void FrameWriter::put(int row, int column, Cell cell) {
    if (codes_.last_cell_scrolls && row == codes_.rows - 1 && column == codes_.columns - 1) return;
    move(row, column);
    if (pen_attribute_ != cell.attribute) {
        bytes_ += codes_.attribute[cell.attribute];
        pen_attribute_ = cell.attribute;
    }
    bytes_ += codes_.glyph[cell.character];
    shown_[static_cast<std::size_t>(row * codes_.columns + column)] = cell;
    // At the right margin terminals differ in where the cursor stays: move explicitly next time.
    if (++at_column_ >= codes_.columns) at_row_ = at_column_ = -1;
}

void FrameWriter::paint(const std::vector<Cell>& frame, const std::vector<Screen::RowSpan>& damage) {
    if (!known_) {
        bytes_ += codes_.reset;
        bytes_ += codes_.clear;
        pen_attribute_ = -1;
        at_row_ = at_column_ = -1;
        for (int row = 0; row < codes_.rows; ++row)
            for (int column = 0; column < codes_.columns; ++column)
                put(row, column, frame[static_cast<std::size_t>(row * codes_.columns + column)]);
        known_ = true;
        return;
    }
    for (int row = 0; row < codes_.rows; ++row) {
        const Screen::RowSpan span = damage[static_cast<std::size_t>(row)];
        for (int column = span.first; column <= span.last; ++column) {
            const auto i = static_cast<std::size_t>(row * codes_.columns + column);
            if (frame[i] != shown_[i]) put(row, column, frame[i]);
        }
    }
}

void FrameWriter::place_cursor(bool visible, int row, int column) {
    if (visible && row >= 0 && row < codes_.rows && column >= 0 && column < codes_.columns) move(row, column);
    const int shown = visible ? 1 : 0;
    if (shown == cursor_shown_) return;
    bytes_ += visible ? codes_.show_cursor : codes_.hide_cursor;
    cursor_shown_ = shown;
}

}  // namespace orby
