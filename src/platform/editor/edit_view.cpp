// Edit objects: the screen layout (header line, text rows, message line) and drawing.
//
// Only the rows the window shows are drawn, from the top line down, so a redraw costs the
// same for a line of text as for a megabyte; a key that changes one line redraws one row.
// A row is built as cells in a buffer the object keeps and handed to the screen in one call,
// which damages only the cells that differ: no allocation and no second pass per key.
#include "platform/editor/edit_object.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace orby {

namespace {

// Cells of `count` characters in one attribute. Paging redraws a thousand cells per key, so
// on little-endian machines four cells are made at a time in a 64-bit word: the characters
// spread to every other byte, the attribute in the bytes between.
void spread_characters(const char* text, std::size_t count, Attribute attribute, Cell* out) {
    std::size_t k = 0;
    if constexpr (std::endian::native == std::endian::little) {
        const std::uint64_t attributes = 0x0100010001000100ULL * attribute;
        for (; k + 4 <= count; k += 4) {
            std::uint32_t four;
            std::memcpy(&four, text + k, sizeof four);
            std::uint64_t cells = four;
            cells = (cells | (cells << 16)) & 0x0000FFFF0000FFFFULL;
            cells = (cells | (cells << 8)) & 0x00FF00FF00FF00FFULL;
            cells |= attributes;
            std::memcpy(static_cast<void*>(out + k), &cells, sizeof cells);
        }
    }
    for (; k < count; ++k) out[k] = Cell{static_cast<std::uint8_t>(text[k]), attribute};
}

// The header and message lines, and a marked block, are shown in the window's colours swapped.
Attribute inverse_of(Attribute a) { return static_cast<Attribute>(((a & 0x07) << 4) | ((a >> 4) & 0x07)); }

const char* prompt_label(bool replace_with, bool replace_all, bool replace_what) {
    if (replace_all) return "Replace all (Y/N)? ";
    if (replace_with) return "With: ";
    if (replace_what) return "Replace: ";
    return "Find: ";
}

}  // namespace

void EditObject::measure() {
    if (!screen_.window_exists(window_) || screen_.current_window() != window_) return;
    height_ = screen_.interior_height();
    width_ = screen_.interior_width();
}

bool EditObject::message_row_shown() const { return prompting() || !notice_.empty() || !message_.empty(); }

int EditObject::text_rows() const {
    return std::max(0, height_ - first_text_row() - (message_row_shown() ? 1 : 0));
}

void EditObject::draw_header(Attribute marked) {
    const auto width = static_cast<std::size_t>(width_);
    // "RIGHT HEADER  L12 C5 Ins", built in place: the numbers are the only part that changes.
    char line[24];
    char column[24];
    const char* line_end = std::to_chars(line, line + sizeof line, cursor_.line + 1).ptr;
    const char* column_end =
        std::to_chars(column, column + sizeof column, display_column(cursor_.line_start, cursor_.offset) + 1).ptr;
    const std::string_view right = right_header_;
    const std::string_view mode = insert_ ? " Ins" : " Ovr";
    const std::size_t status_size = (right.empty() ? 0 : right.size() + 2) + 1 + static_cast<std::size_t>(line_end - line) +
                                    2 + static_cast<std::size_t>(column_end - column) + mode.size();
    row_cells_.resize(width);
    std::fill(row_cells_.begin(), row_cells_.end(), Cell{' ', marked});
    const std::size_t left = std::min(left_header_.size(), width);
    for (std::size_t i = 0; i < left; ++i) row_cells_[i].character = static_cast<std::uint8_t>(left_header_[i]);
    // The status gives way to the left header in a narrow window.
    if (left + 1 + status_size <= width) {
        std::size_t at = width - status_size;
        auto put = [&](std::string_view text) {
            for (const char c : text) row_cells_[at++].character = static_cast<std::uint8_t>(c);
        };
        if (!right.empty()) {
            put(right);
            put("  ");
        }
        put("L");
        put(std::string_view(line, static_cast<std::size_t>(line_end - line)));
        put(" C");
        put(std::string_view(column, static_cast<std::size_t>(column_end - column)));
        put(mode);
    }
    screen_.write_cells(Row(0), Column(0), row_cells_);
}

void EditObject::draw_blank_row(int row, Attribute attribute) {
    row_cells_.resize(static_cast<std::size_t>(width_));
    std::fill(row_cells_.begin(), row_cells_.end(), Cell{' ', attribute});
    screen_.write_cells(Row(row), Column(0), row_cells_);
}

std::string EditObject::message_text() const {
    if (prompting())
        return prompt_label(prompt_ == Prompt::replace_with, prompt_ == Prompt::replace_all,
                            prompt_ == Prompt::replace_what) +
               answer_;
    return notice_.empty() ? message_ : notice_;
}

void EditObject::draw(bool everything) {
    if (!screen_.window_exists(window_)) return;
    screen_.select_for_output(window_);
    measure();
    if (width_ <= 0 || height_ <= 0) return;
    keep_cursor_visible();
    const Attribute normal = screen_.current_text_attribute();
    const Attribute marked = inverse_of(normal);
    if (header_line_) draw_header(marked);
    const int rows = text_rows();
    const bool block_shown = block().has_value();
    everything = everything || redraw_all_ || top_.line != drawn_top_ || left_column_ != drawn_left_ ||
                 rows != drawn_rows_ || width_ != drawn_width_ || settings_.tab_width != drawn_tab_width_ ||
                 block_shown || drawn_block_;
    if (everything) {
        std::size_t line_start = top_.line_start;
        bool more = true;
        for (int r = 0; r < rows; ++r) {
            const int row = first_text_row() + r;
            if (!more) {
                draw_blank_row(row, normal);
                continue;
            }
            const std::size_t end = draw_text_row(row, line_start, normal, marked);
            more = end < buffer_.size();
            line_start = end + 1;
        }
    } else if (dirty_line_ && *dirty_line_ == cursor_.line) {
        draw_text_row(first_text_row() + static_cast<int>(cursor_.line - top_.line), cursor_.line_start, normal, marked);
    }
    redraw_all_ = false;
    dirty_line_.reset();
    drawn_top_ = top_.line;
    drawn_left_ = left_column_;
    drawn_rows_ = rows;
    drawn_width_ = width_;
    drawn_tab_width_ = settings_.tab_width;
    drawn_block_ = block_shown;
    if (message_row_shown() && height_ > first_text_row()) {
        const int row = height_ - 1;
        if (prompting()) {
            const std::string message = message_text();
            screen_.field_write(Row(row), Column(0), width_, message);
            screen_.field_attribute(Row(row), Column(0), width_, marked);
            screen_.set_cursor(Row(row), Column(std::min(static_cast<int>(message.size()), width_ - 1)));
            return;
        }
        const std::string& message = notice_.empty() ? message_ : notice_;
        row_cells_.assign(static_cast<std::size_t>(width_), Cell{' ', marked});
        const std::size_t shown = std::min(message.size(), row_cells_.size());
        for (std::size_t i = 0; i < shown; ++i) row_cells_[i].character = static_cast<std::uint8_t>(message[i]);
        screen_.write_cells(Row(row), Column(0), row_cells_);
    }
    const auto column = display_column(cursor_.line_start, cursor_.offset) - left_column_;
    screen_.set_cursor(Row(first_text_row() + static_cast<int>(cursor_.line - top_.line)),
                       Column(static_cast<int>(column)));
}

std::size_t EditObject::draw_text_row(int row, std::size_t line_start, Attribute normal, Attribute marked) {
    const std::size_t tab = static_cast<std::size_t>(std::max(1, settings_.tab_width));
    const auto width = static_cast<std::size_t>(width_);
    row_cells_.resize(width);
    Cell* const cells = row_cells_.data();
    auto [position, column] = offset_at_column(line_start, left_column_);
    const std::size_t end = buffer_.next_line_break(position);
    // Every character takes at least one cell, so the row never needs more than `width` of them.
    const std::size_t stop = position + std::min(end - position, width);
    const std::size_t left = left_column_;
    const std::size_t right = left + width;
    const auto [before, after] = buffer_.view(position, stop);
    // Each cell is written once: runs of characters up to the next tab, the blanks of a tab,
    // then blanks to the end of the row.
    std::size_t filled = 0;
    for (const std::string_view piece : {before, after}) {
        std::size_t i = 0;
        while (i < piece.size() && column < right) {
            if (column >= left) {
                const std::size_t tab_at = std::min(piece.find('\t', i), piece.size());
                const std::size_t run = std::min(tab_at - i, right - column);
                spread_characters(piece.data() + i, run, normal, cells + filled);
                filled += run;
                column += run;
                i += run;
                if (i >= piece.size() || column >= right) break;
            }
            if (piece[i++] != '\t') {  // a character left of the window
                ++column;
                continue;
            }
            const std::size_t tab_end = std::min(column + (tab - column % tab), right);
            for (; column < tab_end; ++column)
                if (column >= left) cells[filled++] = Cell{' ', normal};
        }
    }
    std::fill(cells + filled, cells + width, Cell{' ', normal});
    if (const auto marks = block()) mark_block(line_start, *marks, marked);
    screen_.write_cells(Row(row), Column(0), row_cells_);
    return end;
}

void EditObject::mark_block(std::size_t line_start, std::pair<std::size_t, std::size_t> marks, Attribute marked) {
    const std::size_t tab = static_cast<std::size_t>(std::max(1, settings_.tab_width));
    const auto width = static_cast<std::size_t>(width_);
    auto [position, column] = offset_at_column(line_start, left_column_);
    const std::size_t end = buffer_.next_line_break(position);
    const std::size_t stop = position + std::min(end - position, width);
    for (std::size_t at = position; at < stop && column < left_column_ + width; ++at) {
        const std::size_t span = buffer_.at(at) == '\t' ? tab - column % tab : 1;
        if (at >= marks.first && at < marks.second) {
            const std::size_t from = std::max(column, left_column_) - left_column_;
            const std::size_t to = std::min(column + span, left_column_ + width) - left_column_;
            for (std::size_t i = from; i < to; ++i) row_cells_[i].attribute = marked;
        }
        column += span;
    }
}

}  // namespace orby
