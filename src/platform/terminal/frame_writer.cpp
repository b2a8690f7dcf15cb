// The bytes of one terminal frame: only the cells that changed.
#include "platform/terminal/frame_writer.h"

#include <algorithm>
#include <cstring>

namespace orby {

namespace {

// Codes up to this long (every move, glyph and nearly every attribute) are copied as one
// fixed-size block, which the compiler turns into two moves instead of a call; the pool and
// the buffer keep this much slack behind their last byte so that the copy never leaves them.
constexpr std::size_t block = 32;

// The first column in [column, end) where the two rows differ; `end` when none does. Four
// cells are compared at a time: a scrolled page compares a thousand cells per key.
int first_difference(const Cell* now, const Cell* shown, int column, int end) {
    for (; column + 4 <= end; column += 4) {
        std::uint64_t a;
        std::uint64_t b;
        std::memcpy(&a, now + column, sizeof a);
        std::memcpy(&b, shown + column, sizeof b);
        if (a != b) break;
    }
    for (; column < end; ++column)
        if (now[column] != shown[column]) return column;
    return end;
}

}  // namespace

FrameWriter::FrameWriter(const TerminalCodes& codes)
    : rows_(codes.rows),
      columns_(codes.columns),
      last_cell_scrolls_(codes.last_cell_scrolls),
      shown_(static_cast<std::size_t>(codes.rows * codes.columns)) {
    // Kinds of code apart, in the order of how often a frame needs them: the glyphs of a
    // whole row of text then come from a dozen cache lines.
    std::size_t longest_glyph = 0;
    std::size_t longest_move = 0;
    std::size_t longest_attribute = 0;
    for (std::size_t i = 0; i < 256; ++i) {
        glyph_[i] = add(codes.glyph[i]);
        longest_glyph = std::max(longest_glyph, codes.glyph[i].size());
    }
    move_to_.reserve(codes.move_to.size());
    for (const std::string& move : codes.move_to) {
        move_to_.push_back(add(move));
        longest_move = std::max(longest_move, move.size());
    }
    for (std::size_t i = 0; i < 256; ++i) {
        attribute_[i] = add(codes.attribute[i]);
        longest_attribute = std::max(longest_attribute, codes.attribute[i].size());
    }
    reset_ = add(codes.reset);
    clear_ = add(codes.clear);
    show_cursor_ = add(codes.show_cursor);
    hide_cursor_ = add(codes.hide_cursor);
    pool_.append(block, '\0');
    longest_cell_ = longest_move + longest_attribute + longest_glyph;
    // Room for a whole frame with a colour change on every cell, so that no frame allocates.
    reserve(codes.reset.size() + codes.clear.size() + shown_.size() * longest_cell_ + longest_move +
            std::max(codes.show_cursor.size(), codes.hide_cursor.size()));
}

FrameWriter::Code FrameWriter::add(const std::string& text) {
    const Code code{static_cast<std::uint32_t>(pool_.size()), static_cast<std::uint32_t>(text.size())};
    pool_ += text;
    return code;
}

void FrameWriter::reserve(std::size_t more) {
    const std::size_t needed = length_ + more + block;
    if (out_.size() < needed) out_.resize(std::max(needed, 2 * out_.size()));
}

void FrameWriter::append(Code code) {
    const char* from = pool_.data() + code.offset;
    char* to = out_.data() + length_;
    if (code.length <= block) std::memcpy(to, from, block);
    else std::memcpy(to, from, code.length);
    length_ += code.length;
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
    append(move_to_[static_cast<std::size_t>(row * columns_ + column)]);
    at_row_ = row;
    at_column_ = column;
}

void FrameWriter::put(int row, int column, Cell cell) {
    if (last_cell_scrolls_ && row == rows_ - 1 && column == columns_ - 1) return;
    reserve(longest_cell_);
    move(row, column);
    if (pen_attribute_ != cell.attribute) {
        append(attribute_[cell.attribute]);
        pen_attribute_ = cell.attribute;
    }
    append(glyph_[cell.character]);
    shown_[static_cast<std::size_t>(row * columns_ + column)] = cell;
    // At the right margin terminals differ in where the cursor stays: move explicitly next time.
    if (++at_column_ >= columns_) at_row_ = at_column_ = -1;
}

void FrameWriter::paint(const std::vector<Cell>& frame, const std::vector<Screen::RowSpan>& damage) {
    if (!known_) {
        reserve(reset_.length + clear_.length);
        append(reset_);
        append(clear_);
        pen_attribute_ = -1;
        at_row_ = at_column_ = -1;
        for (int row = 0; row < rows_; ++row)
            for (int column = 0; column < columns_; ++column)
                put(row, column, frame[static_cast<std::size_t>(row * columns_ + column)]);
        known_ = true;
        return;
    }
    for (int row = 0; row < rows_; ++row) {
        const Screen::RowSpan span = damage[static_cast<std::size_t>(row)];
        if (span.empty()) continue;
        const auto start = static_cast<std::size_t>(row * columns_);
        const Cell* now = frame.data() + start;
        const Cell* shown = shown_.data() + start;
        for (int column = first_difference(now, shown, span.first, span.last + 1); column <= span.last;
             column = first_difference(now, shown, column + 1, span.last + 1))
            put(row, column, now[column]);
    }
}

void FrameWriter::place_cursor(bool visible, int row, int column) {
    reserve(longest_cell_ + std::max(show_cursor_.length, hide_cursor_.length));
    if (visible && row >= 0 && row < rows_ && column >= 0 && column < columns_) move(row, column);
    const int shown = visible ? 1 : 0;
    if (shown == cursor_shown_) return;
    append(visible ? show_cursor_ : hide_cursor_);
    cursor_shown_ = shown;
}

}  // namespace orby
