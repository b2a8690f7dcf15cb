// The bytes of one terminal frame: what the real terminal back-end sends after a key.
//
// The writer remembers what the terminal shows and, given the composed screen and the spans
// that may have changed since the last frame, appends the control codes and UTF-8 text of only
// the cells that differ, moving the cursor and changing colours only where needed. All the
// terminal's codes are looked up once, beforehand (terminfo in the back-end, anything in
// tests) and kept in one pool of text, so a frame costs no formatting and no allocation, and
// the back-end sends it with a single write(). It knows no curses and no tty: tests read its
// bytes directly.
#pragma once

#include "platform/terminal/screen.h"
#include "platform/terminal/screen_types.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orby {

struct TerminalCodes {
    int rows = 25;
    int columns = 80;
    // Per screen cell, row by row: the code that puts the cursor there.
    std::vector<std::string> move_to;
    // Per PC attribute byte: the complete code that sets it (resets, then colours and modes).
    std::array<std::string, 256> attribute;
    // Per code page 437 byte: the text that shows it.
    std::array<std::string, 256> glyph;
    std::string reset;  // every mode back to the terminal's defaults
    std::string clear;  // blank the whole terminal
    std::string show_cursor;
    std::string hide_cursor;
    // Writing the bottom-right cell makes the terminal scroll (automatic margins without the
    // "eat newline" grace); that cell is then left alone.
    bool last_cell_scrolls = false;
};

class FrameWriter {
public:
    explicit FrameWriter(const TerminalCodes& codes);

    // Appends the cells of `frame` (rows * columns, row by row) that differ from what the
    // terminal shows, looking only at the spans of `damage` (one per row). After `forget`, or
    // the first time, the terminal is cleared and every cell is sent.
    void paint(const std::vector<Cell>& frame, const std::vector<Screen::RowSpan>& damage);
    // Shows the cursor at (row, column) or hides it.
    void place_cursor(bool visible, int row, int column);
    // What the terminal shows is unknown (it was resized, cleared or drawn on by someone
    // else): the next paint sends everything.
    void forget();

    // The bytes appended since the last `clear_bytes`; valid until the next change.
    std::string_view bytes() const { return {out_.data(), length_}; }
    void clear_bytes() { length_ = 0; }

private:
    // A code as a slice of one pool of text: the codes of a frame are copied from a few
    // cache lines, not from a string object each.
    struct Code {
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
    };
    Code add(const std::string& text);
    void append(Code code);
    // Makes room in the buffer for `more` bytes (and the slack `append` copies into).
    void reserve(std::size_t more);
    void put(int row, int column, Cell cell);
    void move(int row, int column);

    int rows_;
    int columns_;
    bool last_cell_scrolls_;
    std::string pool_;
    std::vector<Code> move_to_;
    std::array<Code, 256> attribute_{};
    std::array<Code, 256> glyph_{};
    Code reset_;
    Code clear_;
    Code show_cursor_;
    Code hide_cursor_;
    std::size_t longest_cell_ = 0;  // a move, an attribute and a glyph at their longest

    std::vector<Cell> shown_;
    bool known_ = false;
    int pen_attribute_ = -1;  // -1: unknown
    int at_row_ = -1;         // where the terminal's cursor is; -1: unknown
    int at_column_ = -1;
    int cursor_shown_ = -1;   // -1: unknown
    std::vector<char> out_;
    std::size_t length_ = 0;
};

}  // namespace orby
