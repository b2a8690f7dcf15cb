// A text page: a framed window that shows lines of text and scrolls through them with the
// cursor and page keys. The catalog program shows the title page, the news, a product's long
// description and the invoice in text pages. Lines are cut at the window's interior width
// less a blank column on either side; the owner lays out or reflows its text first.
#pragma once

#include "tui/window_manager.h"

#include <string>
#include <vector>

namespace orby {

class TextPage {
public:
    // The window: its name, where it opens (column, row, frame included) and its size.
    TextPage(WindowManager& windows, std::string window, int column, int row, int width, int height);

    void open(const std::string& title, std::vector<std::string> lines);
    // New lines for the open page; the page stays where it was as far as the text allows.
    void set_lines(std::vector<std::string> lines);
    void close();
    bool is_open() const { return open_; }

    // Up, down, page up, page down, Home/Ctrl-PgUp and End/Ctrl-PgDn; false for any other key.
    bool key(int code);
    int top() const { return top_; }
    int visible_rows() const { return height_ - 2; }
    int width() const { return width_ - 2; }

private:
    int last_top() const;
    void draw();

    WindowManager& windows_;
    std::string window_;
    int column_;
    int row_;
    int width_;
    int height_;
    std::vector<std::string> lines_;
    int top_ = 0;
    bool open_ = false;
};

// Lines of a text as the page shows them: split at line feeds, carriage returns dropped,
// tabs expanded to the next multiple of eight, long lines reflowed to width at their blanks.
std::vector<std::string> page_lines(const std::string& text, int width);

}  // namespace orby
