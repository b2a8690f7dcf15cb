// The in-memory text screen: window stack, frames, writes and composition.
#include "platform/terminal/screen.h"

#include "platform/base/platform_error.h"

#include <algorithm>
#include <cstring>

namespace orby {

// Owns the window's cells and its text cursor; every coordinate it takes is trusted, since outer()
// indexes the cell vector with no bounds check, so callers must keep within the spec's height and
// width.
struct Screen::Window {
    WindowSpec spec;
    bool framed = true;
    std::vector<Cell> cells;  // outer rectangle, row by row, frame included
    int cursor_row = 0;       // interior coordinates
    int cursor_column = 0;    // may equal the interior width: the wrap happens on the next character
    bool scrolled = false;    // set when writing scrolled the interior

    // A frame takes one cell on each side, so a framed 10 x 4 window has an 8 x 2 interior.
    int inset() const { return framed ? 1 : 0; }
    // Clamped at zero: a framed window one or two cells high has no interior, and put then writes
    // nothing.
    int interior_height() const { return std::max(0, spec.height - 2 * inset()); }
    int interior_width() const { return std::max(0, spec.width - 2 * inset()); }
    Cell& outer(int row, int column) { return cells[static_cast<std::size_t>(row * spec.width + column)]; }
    Cell& inner(int row, int column) { return outer(row + inset(), column + inset()); }

    void blank_interior() {
        for (int r = 0; r < interior_height(); ++r)
            for (int c = 0; c < interior_width(); ++c) inner(r, c) = Cell{' ', spec.text_attribute};
    }

    // Windows under 2 x 2 get no frame. The glyph lambda reads the border string by position: 0 to
    // 3 are the corners (top-left, top-right, bottom-left, bottom-right), 4 the horizontal edge
    // and 5 the vertical edge; a border shorter than six characters gets spaces in the missing
    // positions.
    void draw_frame() {
        if (spec.width < 2 || spec.height < 2) return;
        auto glyph = [this](int index) {
            return static_cast<std::uint8_t>(index < static_cast<int>(spec.border.size()) ? spec.border[index] : ' ');
        };
        const Attribute a = spec.frame_attribute;
        const int last_row = spec.height - 1;
        const int last_column = spec.width - 1;
        for (int c = 1; c < last_column; ++c) {
            outer(0, c) = Cell{glyph(4), a};
            outer(last_row, c) = Cell{glyph(4), a};
        }
        for (int r = 1; r < last_row; ++r) {
            outer(r, 0) = Cell{glyph(5), a};
            outer(r, last_column) = Cell{glyph(5), a};
        }
        // The corners are written after the edges, and the title last, so each overwrites the edge
        // cells under it.
        outer(0, 0) = Cell{glyph(0), a};
        outer(0, last_column) = Cell{glyph(1), a};
        outer(last_row, 0) = Cell{glyph(2), a};
        outer(last_row, last_column) = Cell{glyph(3), a};
        draw_title();
    }

    void draw_title() {
        if (spec.title.empty() || spec.width < 3) return;
        const int room = spec.width - 2;
        const int length = std::min<int>(static_cast<int>(spec.title.size()), room);
        // Centred example: width 20 gives room 18; a 6-character title starts at 1 + (18 - 6) / 2
        // = 7 and fills columns 7 to 12. A given position is clamped so that the title stays
        // between the corners; a title longer than the room is cut to it.
        int start = spec.title_position == centred_title ? 1 + (room - length) / 2
                                                         : std::clamp(spec.title_position, 1, spec.width - 1 - length);
        for (int i = 0; i < length; ++i)
            outer(0, start + i) = Cell{static_cast<std::uint8_t>(spec.title[static_cast<std::size_t>(i)]), spec.frame_attribute};
    }

    // The interior is copied out first because source and target overlap. With rows = 1, row r
    // takes old row r + 1 and the bottom row, whose source lies outside, becomes blank in the text
    // attribute.
    void scroll_interior(int rows, int columns) {
        const int h = interior_height();
        const int w = interior_width();
        std::vector<Cell> old;
        old.reserve(static_cast<std::size_t>(h * w));
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c) old.push_back(inner(r, c));
        for (int r = 0; r < h; ++r) {
            for (int c = 0; c < w; ++c) {
                const int from_r = r + rows;
                const int from_c = c + columns;
                inner(r, c) = (from_r >= 0 && from_r < h && from_c >= 0 && from_c < w)
                                  ? old[static_cast<std::size_t>(from_r * w + from_c)]
                                  : Cell{' ', spec.text_attribute};
            }
        }
    }

    // The cursor column may sit at the interior width after the last column is filled; the wrap to
    // the next line is deferred until another printable character or tab arrives, so a text that
    // exactly fills the bottom row does not scroll.
    void put(std::uint8_t character) {
        const int h = interior_height();
        const int w = interior_width();
        if (h == 0 || w == 0) return;
        // Passing the bottom scrolls the interior up one row and keeps the cursor on the last row;
        // `scrolled` tells write to damage the whole window.
        auto next_line = [&] {
            cursor_column = 0;
            if (++cursor_row >= h) {
                scroll_interior(1, 0);
                scrolled = true;
                cursor_row = h - 1;
            }
        };
        switch (character) {
        case '\n':
            next_line();
            return;
        case '\r':
            cursor_column = 0;
            return;
        case '\t':
            if (cursor_column >= w) next_line();
            // Tab stops are every 8 columns: column 3 goes to 8, 13 to 16; with width 20, column
            // 17 goes to 20, the deferred-wrap position, not past it.
            cursor_column = std::min(w, (cursor_column / 8 + 1) * 8);
            return;
        default:
            if (cursor_column >= w) next_line();
            inner(cursor_row, cursor_column) = Cell{character, spec.text_attribute};
            ++cursor_column;
        }
    }
};

// Every row starts fully damaged in both lists, so the first composition paints the whole screen
// and the back-end compares every cell.
Screen::Screen(int rows, int columns)
    : rows_(rows),
      columns_(columns),
      composed_(static_cast<std::size_t>(rows * columns)),
      uncomposed_(static_cast<std::size_t>(rows), RowSpan{0, columns - 1}),
      unpresented_(static_cast<std::size_t>(rows), RowSpan{0, columns - 1}) {}

// Clips the rectangle to the screen and widens each row's pending span to include it. A rectangle
// entirely left or right of the screen returns early; one above or below leaves the row loop
// empty.
void Screen::damage(int row, int column, int height, int width) {
    const int first_row = std::max(row, 0);
    const int last_row = std::min(row + height, rows_) - 1;
    const int first = std::max(column, 0);
    const int last = std::min(column + width, columns_) - 1;
    if (first > last) return;
    for (int r = first_row; r <= last_row; ++r) {
        RowSpan& span = uncomposed_[static_cast<std::size_t>(r)];
        span.first = std::min(span.first, first);
        span.last = std::max(span.last, last);
    }
}

void Screen::damage_window(const Window& window) {
    damage(window.spec.row, window.spec.column, window.spec.height, window.spec.width);
}

// Interior coordinates are shifted by the window's position and inset. This is the only damage
// helper that bumps the version, so the field writes bump it only when a cell really changed.
void Screen::damage_interior(const Window& window, int row, int column, int length) {
    damage(window.spec.row + window.inset() + row, window.spec.column + window.inset() + column, 1, length);
    ++version_;
}
Screen::~Screen() = default;

Screen::Window* Screen::find(int number) const {
    // From the top: the window a key works in is nearly always the front one.
    for (auto window = stack_.rbegin(); window != stack_.rend(); ++window)
        if ((*window)->spec.number == number) return window->get();
    return nullptr;
}

// 0 stands for the base screen, where require_current throws.
Screen::Window* Screen::current() const { return current_ == 0 ? nullptr : find(current_); }

Screen::Window& Screen::require_current() const {
    Window* window = current();
    if (!window) throw PlatformError(message::bad_window_number, "no current window");
    return *window;
}

// Validation happens before anything changes, so a rejected spec leaves the screen as it was.
void Screen::create_window(const WindowSpec& spec) {
    if (spec.number < 1 || spec.number > max_window_number)
        throw PlatformError(message::bad_window_number, "window number " + std::to_string(spec.number));
    if (spec.height < 1 || spec.width < 1 || spec.row < 0 || spec.column < 0 || spec.row + spec.height > rows_ ||
        spec.column + spec.width > columns_)
        throw PlatformError(message::window_off_screen, "window " + std::to_string(spec.number) + " off screen");
    // The old window with this number is removed first, so an uncleared replacement copies what
    // lies under the old window, not the old window itself.
    if (find(spec.number)) remove_window(spec.number);

    auto window = std::make_unique<Window>();
    window->spec = spec;
    window->cells.assign(static_cast<std::size_t>(spec.width * spec.height), Cell{' ', spec.text_attribute});
    if (!spec.clear) {
        // An uncleared window starts with what the screen shows under it.
        for (int r = 0; r < spec.height; ++r)
            for (int c = 0; c < spec.width; ++c) window->outer(r, c) = cell(spec.row + r, spec.column + c);
    }
    // The frame is drawn over the copied or blank cells; an unframed start is not possible here
    // since `framed` defaults to true.
    window->draw_frame();
    damage_window(*window);
    stack_.push_back(std::move(window));
    current_ = spec.number;
    ++version_;
}

void Screen::remove_window(int number) {
    auto found = std::find_if(stack_.begin(), stack_.end(),
                              [number](const auto& window) { return window->spec.number == number; });
    if (found == stack_.end()) return;
    damage_window(**found);
    stack_.erase(found);
    // When the current window goes, the topmost remaining window becomes current, or the base
    // screen when none remains.
    if (current_ == number) current_ = stack_.empty() ? 0 : stack_.back()->spec.number;
    ++version_;
}

void Screen::remove_current_window() {
    if (current_ != 0) remove_window(current_);
}

void Screen::remove_all_windows() {
    for (const auto& window : stack_) damage_window(*window);
    stack_.clear();
    current_ = 0;
    ++version_;
}

bool Screen::window_exists(int number) const { return find(number) != nullptr; }

void Screen::switch_window(int number) {
    auto found = std::find_if(stack_.begin(), stack_.end(),
                              [number](const auto& window) { return window->spec.number == number; });
    if (found == stack_.end())
        throw PlatformError(message::bad_window_number, "no window " + std::to_string(number));
    // Only a window that is not already on top needs damage, since raising it changes what is
    // visible.
    if (found + 1 != stack_.end()) damage_window(**found);
    // rotate moves the found window to the end and keeps the others in order: [1, 2, 3] switched
    // to 1 becomes [2, 3, 1].
    std::rotate(found, found + 1, stack_.end());
    current_ = number;
    ++version_;
}

void Screen::select_for_output(int number) {
    if (!find(number)) throw PlatformError(message::bad_window_number, "no window " + std::to_string(number));
    current_ = number;
}

int Screen::current_window() const { return current_; }

WindowSpec Screen::current_window_spec() const { return require_current().spec; }

// Only the interior's cells are recoloured; the whole window is damaged all the same.
void Screen::set_text_attribute(Attribute attribute) {
    Window& window = require_current();
    window.spec.text_attribute = attribute;
    for (int r = 0; r < window.interior_height(); ++r)
        for (int c = 0; c < window.interior_width(); ++c) window.inner(r, c).attribute = attribute;
    damage_window(window);
    ++version_;
}

void Screen::set_frame_attribute(Attribute attribute) {
    Window& window = require_current();
    window.spec.frame_attribute = attribute;
    if (window.framed) window.draw_frame();
    damage_window(window);
    ++version_;
}

// The new window is built beside the old one so that the interior copy can read the old cells; the
// old rectangle is damaged before the assignment and the new one after, so both areas are composed
// again.
void Screen::move_resize(Row row, Column column, int height, int width) {
    Window& window = require_current();
    if (height < 1 || width < 1 || row.value < 0 || column.value < 0 || row.value + height > rows_ ||
        column.value + width > columns_)
        throw PlatformError(message::window_off_screen, "window moved off screen");
    Window moved;
    moved.spec = window.spec;
    moved.spec.row = row.value;
    moved.spec.column = column.value;
    moved.spec.height = height;
    moved.spec.width = width;
    moved.framed = window.framed;
    moved.cells.assign(static_cast<std::size_t>(width * height), Cell{' ', window.spec.text_attribute});
    // Keep the interior's text, anchored at its top-left corner.
    for (int r = 0; r < std::min(window.interior_height(), moved.interior_height()); ++r)
        for (int c = 0; c < std::min(window.interior_width(), moved.interior_width()); ++c)
            moved.inner(r, c) = window.inner(r, c);
    if (moved.framed) moved.draw_frame();
    // The cursor is clamped into the new interior; the column may still equal the width, as put
    // allows.
    moved.cursor_row = std::min(window.cursor_row, std::max(0, moved.interior_height() - 1));
    moved.cursor_column = std::min(window.cursor_column, moved.interior_width());
    damage_window(window);
    window = std::move(moved);
    damage_window(window);
    ++version_;
}

void Screen::remove_frame() {
    Window& window = require_current();
    window.framed = false;
    window.cursor_row = 0;
    window.cursor_column = 0;
    ++version_;
}

void Screen::restore_frame() {
    Window& window = require_current();
    window.framed = true;
    window.cursor_row = 0;
    window.cursor_column = 0;
    ++version_;
}

bool Screen::has_frame() const { return require_current().framed; }

// The whole window is damaged though only the interior changes.
void Screen::clear() {
    Window& window = require_current();
    window.blank_interior();
    damage_window(window);
    window.cursor_row = 0;
    window.cursor_column = 0;
    ++version_;
}

void Screen::scroll(int rows, int columns) {
    Window& window = require_current();
    window.scroll_interior(rows, columns);
    damage_window(window);
    ++version_;
}

// Unlike write, which can leave the column at the width, this clamps the column to the last
// interior cell.
void Screen::set_cursor(Row row, Column column) {
    Window& window = require_current();
    window.cursor_row = std::clamp(row.value, 0, std::max(0, window.interior_height() - 1));
    window.cursor_column = std::clamp(column.value, 0, std::max(0, window.interior_width() - 1));
    ++version_;
}

Row Screen::cursor_row() const { return Row(require_current().cursor_row); }
Column Screen::cursor_column() const { return Column(require_current().cursor_column); }

// The damage covers full interior rows from the starting row to the ending row; once writing has
// scrolled, every row has moved, so the whole window is damaged instead.
void Screen::write(std::string_view text) {
    Window& window = require_current();
    const int first_row = window.cursor_row;
    window.scrolled = false;
    for (char c : text) window.put(static_cast<std::uint8_t>(c));
    if (window.scrolled) {
        damage_window(window);
    } else {
        damage(window.spec.row + window.inset() + first_row, window.spec.column + window.inset(),
               window.cursor_row - first_row + 1, window.interior_width());
    }
    ++version_;
}

namespace {
// The field must fit on one interior row: column 5 with length 10 needs a width of at least 15. A
// zero length passes when the column is inside or at the right edge.
void check_field(int row, int column, int length, int height, int width) {
    if (length < 0 || row < 0 || row >= height || column < 0 || column + length > width)
        throw PlatformError(message::field_outside_window, "field outside its window");
}
}  // namespace

void Screen::field_write(Row row, Column column, int length, std::string_view text) {
    Window& window = require_current();
    check_field(row.value, column.value, length, window.interior_height(), window.interior_width());
    // Only the cells that really change are damaged: an editor rewriting its whole row for
    // one typed letter costs the back-end one cell.
    Cell* cells = &window.inner(row.value, column.value);
    // Text shorter than the field is padded with blanks; longer text is cut at the field length.
    const int given = std::min(length, static_cast<int>(text.size()));
    // first and last start as an empty range (first > last) and narrow to the changed cells: with
    // length 10 and changes at 3 and 5, three cells from column + 3 are damaged.
    int first = length;
    int last = -1;
    for (int i = 0; i < length; ++i) {
        const auto character = i < given ? static_cast<std::uint8_t>(text[static_cast<std::size_t>(i)]) : std::uint8_t{' '};
        if (cells[i].character == character) continue;
        cells[i].character = character;
        first = std::min(first, i);
        last = i;
    }
    if (first <= last) damage_interior(window, row.value, column.value + first, last - first + 1);
}

void Screen::field_attribute(Row row, Column column, int length, Attribute attribute) {
    Window& window = require_current();
    check_field(row.value, column.value, length, window.interior_height(), window.interior_width());
    Cell* cells = &window.inner(row.value, column.value);
    int first = length;
    int last = -1;
    for (int i = 0; i < length; ++i) {
        if (cells[i].attribute == attribute) continue;
        cells[i].attribute = attribute;
        first = std::min(first, i);
        last = i;
    }
    if (first <= last) damage_interior(window, row.value, column.value + first, last - first + 1);
}

void Screen::write_cells(Row row, Column column, std::span<const Cell> cells) {
    Window& window = require_current();
    const int length = static_cast<int>(cells.size());
    check_field(row.value, column.value, length, window.interior_height(), window.interior_width());
    if (length == 0) return;
    Cell* target = &window.inner(row.value, column.value);
    // One comparison of the whole field; the back-end finds the cells that differ in it.
    if (std::memcmp(target, cells.data(), cells.size_bytes()) == 0) return;
    std::memcpy(target, cells.data(), cells.size_bytes());
    damage_interior(window, row.value, column.value, length);
}

Attribute Screen::current_text_attribute() const { return require_current().spec.text_attribute; }

int Screen::interior_height() const { return require_current().interior_height(); }
int Screen::interior_width() const { return require_current().interior_width(); }

// Without a current window the bare-screen cursor is used; otherwise the column is clamped so that
// a deferred-wrap cursor at the interior width is shown on the last interior cell.
std::pair<int, int> Screen::cursor_screen_position() const {
    const Window* window = current();
    if (!window) return {screen_cursor_row_, screen_cursor_column_};
    const int column = std::min(window->cursor_column, std::max(0, window->interior_width() - 1));
    return {window->spec.row + window->inset() + window->cursor_row, window->spec.column + window->inset() + column};
}

void Screen::set_screen_cursor(int row, int column) {
    screen_cursor_row_ = std::clamp(row, 0, rows_ - 1);
    screen_cursor_column_ = std::clamp(column, 0, columns_ - 1);
    ++version_;
}

std::vector<Cell> Screen::compose() const { return composition(); }

// Only the rows with pending damage are repainted; each painted span moves into the presented
// damage and the pending span is reset to empty (columns_, -1).
const std::vector<Cell>& Screen::composition() const {
    for (int row = 0; row < rows_; ++row) {
        RowSpan& span = uncomposed_[static_cast<std::size_t>(row)];
        if (span.empty()) continue;
        Cell* line = composed_.data() + static_cast<std::ptrdiff_t>(row) * columns_;
        // Windows are opaque: the highest one that covers the whole span hides everything
        // below it, so painting starts there (an editor's row is copied once, not once per
        // window under it). Without one, the span starts as the blank base screen.
        auto covers_span = [&](const Window& window) {
            const WindowSpec& s = window.spec;
            return row >= s.row && row < s.row + s.height && s.column <= span.first && s.column + s.width > span.last;
        };
        // The scan runs from the top of the stack downwards until a window covers the whole span;
        // for stack [A, B, C] with only B covering, lowest ends at 1 and painting starts with B.
        std::size_t lowest = stack_.size();
        while (lowest > 0 && !covers_span(*stack_[lowest - 1])) --lowest;
        if (lowest > 0) --lowest;
        else std::fill(line + span.first, line + span.last + 1, Cell{});
        // Bottom to top, each window painting its part of the span.
        for (std::size_t index = lowest; index < stack_.size(); ++index) {
            const Window& window = *stack_[index];
            const WindowSpec& s = window.spec;
            // Windows that miss this row or the span are skipped; each other window copies its
            // slice of the span, so higher windows overwrite lower ones.
            if (row < s.row || row >= s.row + s.height) continue;
            const int first = std::max(span.first, s.column);
            const int last = std::min(span.last, s.column + s.width - 1);
            if (first > last) continue;
            const Cell* source = window.cells.data() + static_cast<std::ptrdiff_t>(row - s.row) * s.width + (first - s.column);
            std::copy(source, source + (last - first + 1), line + first);
        }
        RowSpan& shown = unpresented_[static_cast<std::size_t>(row)];
        shown.first = std::min(shown.first, span.first);
        shown.last = std::max(shown.last, span.last);
        span = RowSpan{columns_, -1};
    }
    return composed_;
}

// Const, because the presented damage is mutable bookkeeping; the back-end calls it once it has
// compared the spans.
void Screen::forget_presented_damage() const {
    std::fill(unpresented_.begin(), unpresented_.end(), RowSpan{columns_, -1});
}

// Reads the topmost window covering the position and does not use the kept composition, so it is
// right even before composition is called; positions off the screen and the base screen give a
// default Cell.
Cell Screen::cell(int row, int column) const {
    if (row < 0 || row >= rows_ || column < 0 || column >= columns_) return Cell{};
    for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
        const WindowSpec& s = (*it)->spec;
        if (row >= s.row && row < s.row + s.height && column >= s.column && column < s.column + s.width)
            return (*it)->cells[static_cast<std::size_t>((row - s.row) * s.width + column - s.column)];
    }
    return Cell{};
}

std::string Screen::row_text(int row) const {
    std::string text;
    text.reserve(static_cast<std::size_t>(columns_));
    for (int c = 0; c < columns_; ++c) text += static_cast<char>(cell(row, c).character);
    return text;
}

// The numbers run from the bottom of the stack to the top, the order in which composition paints.
std::vector<int> Screen::stacking_order() const {
    std::vector<int> numbers;
    for (const auto& window : stack_) numbers.push_back(window->spec.number);
    return numbers;
}

}  // namespace orby
