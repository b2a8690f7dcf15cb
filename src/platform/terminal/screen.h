// The in-memory text screen: numbered, stacked, framed windows composed bottom to top into
// 25 x 80 cells. Everything ORBY draws goes through this model; the terminal back-end turns it
// into terminal output and tests read it directly.
//
// Each window owns its cells, so removing a window "restores" what was under it by simply
// composing the stack again. Every change marks the screen cells it may have altered
// ("damage"); the composition is kept and only its damaged spans are painted again, and a
// back-end looks only at the spans damaged since its last frame (docs/terminal.md). Writes outside a window are clipped, never undefined; operations
// that the callers must get right (a window moved off screen, a field that leaves its window,
// an unknown window number) raise PlatformError.
#pragma once

#include "platform/terminal/screen_types.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orby {

struct WindowSpec {
    int number = 0;  // 1 to 127
    Attribute text_attribute = 0x07;
    Attribute frame_attribute = 0x07;
    std::string title;
    int title_position = centred_title;  // 255 centres; otherwise the column in the top frame line
    int row = 0;                         // top-left corner on the screen, frame included
    int column = 0;
    int height = 3;  // frame included
    int width = 3;
    bool clear = true;
    std::string border{single_border};  // six code page 437 characters
};

class Screen {
public:
    static constexpr int max_window_number = 127;

    explicit Screen(int rows = 25, int columns = 80);
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    int rows() const { return rows_; }
    int columns() const { return columns_; }

    // Windows. The new window is on top and current. A number already in use is replaced.
    void create_window(const WindowSpec& spec);
    void remove_window(int number);
    void remove_current_window();
    void remove_all_windows();
    bool window_exists(int number) const;
    // Makes the window current and brings it to the front of the stack.
    void switch_window(int number);
    // Makes the window current for output without changing the stacking order, so that a
    // write into a window further down (the banner's status fields) does not cover the
    // windows above it.
    void select_for_output(int number);
    // The current window's number; 0 when no window is open (the base screen).
    int current_window() const;
    // The creation parameters of the current window, as they stand now.
    WindowSpec current_window_spec() const;

    // Operations on the current window (no-ops on the base screen).
    void set_text_attribute(Attribute attribute);  // recolours the whole interior
    void set_frame_attribute(Attribute attribute); // redraws the frame
    void move_resize(Row row, Column column, int height, int width);
    void remove_frame();   // the interior grows by one cell on each side
    // The interior shrinks back. The frame cells keep what was written into them while the
    // frame was away (the banner's key help lives there); set_frame_attribute redraws them.
    void restore_frame();
    bool has_frame() const;
    void clear();
    // Positive rows move the text up, positive columns move it left; uncovered cells are blank.
    void scroll(int rows, int columns);
    void set_cursor(Row row, Column column);
    Row cursor_row() const;
    Column cursor_column() const;
    // Writes code page 437 text at the cursor with the text attribute. Line feed starts the next
    // row, carriage return goes to column 0, tab to the next multiple of 8; text wraps at the
    // right edge and the window scrolls up when it passes the bottom.
    void write(std::string_view text);
    // Writes text into a field of the interior, blank-padded or cut to length, keeping the
    // cells' attributes. A field that leaves the window raises PlatformError.
    void field_write(Row row, Column column, int length, std::string_view text);
    void field_attribute(Row row, Column column, int length, Attribute attribute);
    // Writes whole cells (character and attribute) into a field of the interior: the fast
    // path of a row redrawn per key. A field that leaves the window raises PlatformError.
    void write_cells(Row row, Column column, std::span<const Cell> cells);
    // The current window's text attribute, without copying its whole creation record.
    Attribute current_text_attribute() const;
    int interior_height() const;
    int interior_width() const;

    // The text cursor: shown at the current window's cursor when visible.
    void set_cursor_visible(bool visible) { cursor_visible_ = visible; ++version_; }
    bool cursor_visible() const { return cursor_visible_; }
    // The screen position of the visible cursor (row, column).
    std::pair<int, int> cursor_screen_position() const;
    // Places the cursor on the bare screen (after all windows are gone, at Quit).
    void set_screen_cursor(int row, int column);

    // The platform's status-line messages; kept as an option, shown nowhere by this screen.
    void set_status_messages(bool on) { status_messages_ = on; }
    bool status_messages() const { return status_messages_; }

    // The composed screen: every window painted bottom to top over the base screen. `cell`
    // walks the stack; `composition` brings the kept composition up to date (row by row,
    // rows * columns cells) and is what a back-end reads.
    Cell cell(int row, int column) const;
    std::vector<Cell> compose() const;
    const std::vector<Cell>& composition() const;

    // The columns of one screen row that may have changed; empty when first > last.
    struct RowSpan {
        int first;
        int last;
        bool empty() const { return first > last; }
    };
    // Per screen row, what may have changed since the last `forget_presented_damage`: the one
    // back-end that presents this screen compares only these cells with what it showed.
    // Call `composition` first.
    const std::vector<RowSpan>& presented_damage() const { return unpresented_; }
    void forget_presented_damage() const;
    // One screen row as code page 437 text; handy for tests and diagnostics.
    std::string row_text(int row) const;
    // Window numbers from bottom to top.
    std::vector<int> stacking_order() const;
    // Grows on every change, so that a back-end can skip unchanged frames.
    std::uint64_t version() const { return version_; }

private:
    struct Window;
    Window* find(int number) const;
    // Marks the screen cells of a rectangle (clipped) as changed.
    void damage(int row, int column, int height, int width);
    void damage_window(const Window& window);
    // Marks `length` cells of one interior row of a window as changed, from interior `column`.
    void damage_interior(const Window& window, int row, int column, int length);
    Window* current() const;
    Window& require_current() const;

    int rows_;
    int columns_;
    std::vector<std::unique_ptr<Window>> stack_;  // bottom first
    int current_ = 0;
    bool cursor_visible_ = false;
    int screen_cursor_row_ = 0;
    int screen_cursor_column_ = 0;
    bool status_messages_ = false;
    std::uint64_t version_ = 0;

    // The kept composition and its two kinds of damage: spans not yet composed again, and
    // spans composed but not yet looked at by the back-end. Both are bookkeeping of a const
    // read, hence mutable.
    mutable std::vector<Cell> composed_;
    mutable std::vector<RowSpan> uncomposed_;
    mutable std::vector<RowSpan> unpresented_;
};

}  // namespace orby
