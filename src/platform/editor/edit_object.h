// One edit object of the editor service: a text being edited in a window, with its headers,
// message line, cursor, modes, marked block, search prompt and undo history.
//
// Invariants: `cursor_` and `top_` always name a valid place (offset, its line number, the
// start of that line); every change of the text goes through apply(), which keeps both places,
// the block marks and the undo history in step with the text. Lines are found by scanning
// from the nearest known place, so the cost of a key grows with how far the cursor moves,
// never with the size of the text.
#pragma once

#include "platform/editor/gap_buffer.h"
#include "platform/terminal/key_bindings.h"
#include "platform/terminal/screen.h"
#include "platform/editor/undo_log.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orby {

// What the owner gives when opening an edit object.
struct EditObjectSpec {
    std::string text;
    std::string left_header;
    std::string right_header;
    std::string message;         // the message line, kept for the object's life
    std::size_t cursor = 0;      // character offset; past the end means the end
    std::string help_file;       // handed to the help hook on F1
    bool editing_allowed = true; // false: the text can be read, searched and marked, not changed
    bool auto_indent = false;     // a new line starts with the blanks of the one above
    bool insert = true;          // insert mode; false: typing overwrites
    bool word_wrap = false;       // typed text breaks at the window's right margin
    bool header_line = true;     // the last flag: a header line above the text
};

// What the owner reads back: the text and the options as the user left them.
struct EditStatus {
    std::string text;
    bool auto_indent = false;
    bool insert = true;
    bool word_wrap = false;
    std::size_t cursor = 0;
    std::size_t line = 0;    // 0-based line of the cursor
    std::size_t column = 0;  // 0-based character column of the cursor in its line
};

class EditObject {
public:
    EditObject(Screen& screen, int window, const EditObjectSpec& spec, const EditorSettings& settings);

    // Acts on one key code; false when the key means nothing to this object (Esc, F10, an
    // unknown code, a change to a text that cannot be edited), so the owner may use it.
    bool handle_key(int code);
    // Redraws into the object's window and places the cursor there: every visible row when
    // `everything` is set or the view moved, otherwise only the rows a key changed (the
    // window's cells are its own, so what was drawn before is still there).
    void draw(bool everything);

    std::string text() const { return buffer_.text(); }
    EditStatus status() const;
    int window() const { return window_; }
    const std::string& help_file() const { return help_file_; }
    bool prompting() const { return prompt_ != Prompt::none; }

private:
    struct Place {
        std::size_t offset = 0;
        std::size_t line = 0;
        std::size_t line_start = 0;
    };
    enum class Prompt { none, find, replace_what, replace_with, replace_all };
    enum class Search { none, find, replace };

    // Editing (edit_object.cpp).
    bool command(int code);
    bool type_character(char character);
    bool split_line(bool move_cursor);
    bool delete_range(std::size_t from, std::size_t to, EditGroup group);
    void apply(std::size_t position, std::size_t count, std::string_view inserted, bool record);
    void adjust(Place& place, std::size_t position, const std::string& removed, std::size_t inserted_size,
                std::size_t inserted_breaks) const;
    void wrap_typed_line();
    bool undo();

    // Blocks (edit_block.cpp).
    bool block_command(int code);
    std::optional<std::pair<std::size_t, std::size_t>> block() const;

    // Cursor and lines (edit_cursor.cpp).
    Place place_of(std::size_t offset) const;
    void move_to(std::size_t offset);
    void move_to_line(std::size_t line);
    Place line_place(const Place& from, std::size_t line) const;
    std::size_t line_end(std::size_t line_start) const { return buffer_.next_line_break(line_start); }
    std::size_t display_column(std::size_t line_start, std::size_t offset) const;
    // The offset on the line whose display column is the first at or after `column`, and
    // that column; the line's end when the line is shorter.
    std::pair<std::size_t, std::size_t> offset_at_column(std::size_t line_start, std::size_t column) const;
    bool move_command(int code);
    std::size_t word_right(std::size_t offset) const;
    std::size_t word_left(std::size_t offset) const;
    void keep_cursor_visible();
    std::size_t last_line() const { return buffer_.line_breaks(); }

    // Prompts, find and replace (edit_search.cpp).
    bool search_command(int code);
    bool prompt_key(int code);
    void finish_prompt();
    std::optional<std::size_t> find_from(std::size_t from) const;
    void find_next(std::size_t from);
    void replace_next();
    void replace_all();

    // Screen layout (edit_view.cpp).
    void measure();
    int text_rows() const;
    int first_text_row() const { return header_line_ ? 1 : 0; }
    bool message_row_shown() const;
    void draw_header(Attribute marked);
    void draw_blank_row(int row, Attribute attribute);
    std::string message_text() const;
    // Draws one line into a row; returns where the line ends.
    std::size_t draw_text_row(int row, std::size_t line_start, Attribute normal, Attribute marked);
    // Gives the cells of a marked block on that row the marked attribute.
    void mark_block(std::size_t line_start, std::pair<std::size_t, std::size_t> marks, Attribute marked);

    Screen& screen_;
    int window_;
    const EditorSettings& settings_;
    GapBuffer buffer_;
    std::string left_header_;
    std::string right_header_;
    std::string message_;
    std::string notice_;  // a passing message ("Not found"), gone at the next key
    std::string help_file_;
    bool editing_allowed_;
    bool auto_indent_;
    bool insert_;
    bool word_wrap_;
    bool header_line_;

    Place cursor_;
    Place top_;                  // the first visible line (offset == line_start)
    std::size_t goal_column_ = 0; // the display column that up and down aim for
    std::size_t left_column_ = 0; // the first visible display column
    int height_ = 0;              // the window's interior, measured before each key and redraw
    int width_ = 0;

    std::optional<std::size_t> block_begin_;
    std::optional<std::size_t> block_end_;
    bool block_hidden_ = false;

    // The display column last worked out, so that the several questions a key asks about
    // the cursor's column scan a long line once, and typing at its end scans nothing.
    // Valid while no change touches the text before `offset`.
    struct ColumnMemo {
        std::size_t line_start = static_cast<std::size_t>(-1);
        std::size_t offset = 0;
        std::size_t column = 0;
        std::size_t tab_width = 0;
    };
    mutable ColumnMemo column_memo_;

    // What the last draw showed, to redraw only the rows a key changed.
    bool redraw_all_ = true;
    std::optional<std::size_t> dirty_line_;
    std::size_t drawn_top_ = 0;
    std::size_t drawn_left_ = 0;
    int drawn_rows_ = -1;
    int drawn_width_ = -1;
    int drawn_tab_width_ = -1;
    bool drawn_block_ = false;
    // Scratch of the drawing, kept so that a key allocates nothing.
    std::vector<Cell> row_cells_;

    UndoLog undo_;
    std::size_t last_edit_end_ = static_cast<std::size_t>(-1);
    char last_typed_ = '\0';

    Prompt prompt_ = Prompt::none;
    std::string answer_;
    std::string pattern_;
    std::string replacement_;
    Search last_search_ = Search::none;
};

}  // namespace orby
