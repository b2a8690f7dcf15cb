// Edit objects: the screen layout (header line, text rows, message line) and drawing.
//
// Only the rows the window shows are drawn, from the top line down, so a redraw costs the
// same for a line of text as for a megabyte; a key that changes one line redraws one row.
#include "platform/editor/edit_object.h"

#include <algorithm>

namespace orby {

namespace {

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

std::string EditObject::header_text() const {
    const auto width = static_cast<std::size_t>(std::max(0, width_));
    std::string row = left_header_.substr(0, width);
    std::string status = right_header_.empty() ? "" : right_header_ + "  ";
    status += "L" + std::to_string(cursor_.line + 1) + " C" +
              std::to_string(display_column(cursor_.line_start, cursor_.offset) + 1) + (insert_ ? " Ins" : " Ovr");
    // The status gives way to the left header in a narrow window.
    if (row.size() + 1 + status.size() <= width) {
        row.resize(width - status.size(), ' ');
        row += status;
    }
    return row;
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
    const Attribute normal = screen_.current_window_spec().text_attribute;
    const Attribute marked = inverse_of(normal);
    if (header_line_) {
        screen_.field_write(Row(0), Column(0), width_, header_text());
        screen_.field_attribute(Row(0), Column(0), width_, marked);
    }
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
                screen_.field_write(Row(row), Column(0), width_, "");
                screen_.field_attribute(Row(row), Column(0), width_, normal);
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
        const std::string message = message_text();
        screen_.field_write(Row(row), Column(0), width_, message);
        screen_.field_attribute(Row(row), Column(0), width_, marked);
        if (prompting()) {
            screen_.set_cursor(Row(row), Column(std::min(static_cast<int>(message.size()), width_ - 1)));
            return;
        }
    }
    const auto column = display_column(cursor_.line_start, cursor_.offset) - left_column_;
    screen_.set_cursor(Row(first_text_row() + static_cast<int>(cursor_.line - top_.line)),
                       Column(static_cast<int>(column)));
}

std::size_t EditObject::draw_text_row(int row, std::size_t line_start, Attribute normal, Attribute marked) {
    const std::size_t tab = static_cast<std::size_t>(std::max(1, settings_.tab_width));
    const auto width = static_cast<std::size_t>(width_);
    const auto marks = block();
    std::string cells(width, ' ');
    std::size_t first_marked = width;
    std::size_t last_marked = 0;
    auto [position, column] = offset_at_column(line_start, left_column_);
    const std::size_t end = buffer_.next_line_break(position);
    // Every character takes at least one cell, so the row never needs more than `width` of them.
    const std::string shown = buffer_.substr(position, std::min(end - position, width));
    for (std::size_t i = 0; i < shown.size() && column < left_column_ + width; ++i) {
        const char c = shown[i];
        const std::size_t span = c == '\t' ? tab - column % tab : 1;
        const std::size_t from = std::max(column, left_column_) - left_column_;
        const std::size_t to = std::min(column + span, left_column_ + width) - left_column_;
        if (c != '\t') cells[from] = c;
        if (marks && position + i >= marks->first && position + i < marks->second && from < to) {
            first_marked = std::min(first_marked, from);
            last_marked = std::max(last_marked, to - 1);
        }
        column += span;
    }
    screen_.field_write(Row(row), Column(0), width_, cells);
    screen_.field_attribute(Row(row), Column(0), width_, normal);
    if (first_marked <= last_marked)
        screen_.field_attribute(Row(row), Column(static_cast<int>(first_marked)),
                                static_cast<int>(last_marked - first_marked + 1), marked);
    return end;
}

}  // namespace orby
