// Text pages.
#include "catalog/text_page.h"

#include "platform/base/text_services.h"
#include "platform/terminal/key_codes.h"

#include <algorithm>

namespace orby {

// Only stores the geometry; the window is defined and opened by open().
TextPage::TextPage(WindowManager& windows, std::string window, int column, int row, int width, int height)
    : windows_(windows), window_(std::move(window)), column_(column), row_(row), width_(width), height_(height) {}

void TextPage::open(const std::string& title, std::vector<std::string> lines) {
    // The window is defined again on each open, so each open shows its own title, and is then
    // opened at the stored position.
    windows_.define_window(window_, width_, height_, single_border, title, centred_title, "Window");
    windows_.open_window(window_, column_, row_);
    open_ = true;
    lines_ = std::move(lines);
    // A newly opened page always starts at its first line.
    top_ = 0;
    draw();
}

void TextPage::set_lines(std::vector<std::string> lines) {
    lines_ = std::move(lines);
    top_ = std::min(top_, last_top());
    if (open_) draw();
}

void TextPage::close() {
    // Closing twice is harmless because the window is closed only while open.
    if (open_) windows_.close_window(window_);
    open_ = false;
}

// The top that puts the last line on the bottom row, or 0 when the text fits: 25 lines in a window
// 12 high (10 visible rows) give 15.
int TextPage::last_top() const { return std::max(0, static_cast<int>(lines_.size()) - visible_rows()); }

bool TextPage::key(int code) {
    // Works on a copy so the page is redrawn only when top actually moves; a bar key at either end
    // is still consumed and returns true.
    int top = top_;
    switch (code) {
    case key::cursor_up: top -= 1; break;
    case key::cursor_down: top += 1; break;
    case key::page_up: top -= visible_rows(); break;
    case key::page_down: top += visible_rows(); break;
    case key::text_start:
    case key::line_start: top = 0; break;
    case key::text_end:
    case key::line_end: top = last_top(); break;
    default: return false;
    }
    // Page up from top 3 with 10 visible rows gives -7, which is clamped to 0.
    top = std::clamp(top, 0, last_top());
    if (top != top_) {
        top_ = top;
        draw();
    }
    return true;
}

void TextPage::draw() {
    windows_.with_window(window_, [&](Screen& screen) {
        // Every visible row is written, with rows past the text left blank, so no earlier text
        // remains.
        for (int row = 0; row < visible_rows(); ++row) {
            const auto index = static_cast<std::size_t>(top_ + row);
            // A blank column on either side keeps the text off the frame.
            screen.field_write(Row(row), Column(0), width(), "");
            screen.field_write(Row(row), Column(1), width() - 2, index < lines_.size() ? lines_[index] : std::string());
        }
    });
}

std::vector<std::string> page_lines(const std::string& text, int width) {
    std::vector<std::string> lines;
    // Tabs become blanks up to the next multiple of eight, as the editor showed them.
    std::string body;
    // Counts columns since the last line feed, so tab stops are relative to the line's start: "ab"
    // and a tab become "ab" and six blanks.
    std::size_t column = 0;
    for (char c : text) {
        // Carriage returns are dropped without advancing the column.
        if (c == '\r') continue;
        if (c == '\t') {
            do {
                body += ' ';
                ++column;
            } while (column % 8 != 0);
            continue;
        }
        body += c;
        column = c == '\n' ? 0 : column + 1;
    }
    while (!body.empty() && body.back() == '\n') body.pop_back();
    std::size_t start = 0;
    // Using <= makes the loop also take the segment after the last line feed; two line feeds in a
    // row give an empty line.
    while (start <= body.size()) {
        std::size_t end = body.find('\n', start);
        if (end == std::string::npos) end = body.size();
        const std::string line = body.substr(start, end - start);
        // Lines that fit are kept as they are; only longer ones go through text::reflow and are
        // split at the line feeds it inserts.
        if (static_cast<int>(line.size()) <= width) {
            lines.push_back(line);
        } else {
            const std::string flowed = text::reflow(line, width);
            std::size_t from = 0;
            while (from <= flowed.size()) {
                std::size_t to = flowed.find('\n', from);
                if (to == std::string::npos) to = flowed.size();
                lines.push_back(flowed.substr(from, to - from));
                from = to + 1;
            }
        }
        start = end + 1;
    }
    // A text made only of line feeds and carriage returns yields no lines, not the single empty
    // line the loop produced.
    if (body.empty()) lines.clear();
    return lines;
}

}  // namespace orby
