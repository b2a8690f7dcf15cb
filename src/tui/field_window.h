// Field windows: named windows that carry a column layout, so that their owner writes records
// row by row, one value per field, and marks the current row by painting a bar. Each field has
// a fixed column and width inside the window; a field named "price" is right-aligned in its
// width, every other field is left-aligned, and any value is cut at its field's width, so a
// value never runs into the next field. The window remembers where it opens.
//
// One FieldWindows object keeps every field window of the program, keyed by window name; the
// window itself is the window manager's, so its colours, size and title are managed there.
//
// Writes go into the named window, whichever window is current, and leave the current window
// and the stacking order as they were: a list under an editor can have a row rewritten without
// the editor losing the front. Rows and fields outside the window's interior are clipped.
#pragma once

#include "tui/window_manager.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orby {

struct FieldDescription {
    std::string field_name;
    int column = 0;  // 0-based, in the window interior
    int width = 0;
};

// One piece of the highlight bar of a row.
struct BarField {
    int column = 0;
    int width = 0;
};

// Where and how a field window is drawn: the place is the top-left corner, frame included.
struct FieldWindowSpec {
    int column = 0;
    int row = 0;
    int width = 3;
    int height = 3;
    std::string title;
    int title_position = centred_title;
    std::string border{single_border};
    std::string scheme;
    std::vector<FieldDescription> fields;  // in record order
    std::vector<BarField> bar;
};

// The field whose values are right-aligned.
inline constexpr std::string_view price_field = "price";

class FieldWindows {
public:
    explicit FieldWindows(WindowManager& windows) : windows_(windows) {}

    void define_field_window(const std::string& name, const FieldWindowSpec& spec);
    bool open_field_window(const std::string& name);
    bool close_field_window(const std::string& name);
    bool select_field_window(const std::string& name);
    bool clear_field_window(const std::string& name);

    // Each is false when the window is not open, the field is not in its layout or the row
    // is outside the window.
    bool write_field(const std::string& name, std::string_view field_name, int row, std::string_view value);
    bool clear_field(const std::string& name, std::string_view field_name, int row);
    // Values go into the fields pairwise, in layout order, until either list ends; the fields
    // without a value keep what they show.
    bool write_row(const std::string& name, int row, const std::vector<std::string>& values);
    bool clear_row(const std::string& name, int row);
    // Record i goes on row i; records past the last row are not shown.
    bool write_rows(const std::string& name, const std::vector<std::vector<std::string>>& records);
    bool paint_row(const std::string& name, int row, int attribute);
    // Positive counts move the contents up, negative down; the rows uncovered are blank, and
    // a count larger than the window clears it.
    bool scroll_field_window(const std::string& name, int rows);

    // The interior rows of a defined field window (its height less the frame).
    std::optional<int> field_window_rows(const std::string& name) const;

    // The window manager's own operations (colours, size, the current window's name) apply
    // to field windows unchanged.
    WindowManager& windows() { return windows_; }

private:
    struct Position {
        std::string name;
        int column;
        int row;
    };
    struct Attributes {
        std::string name;
        std::vector<FieldDescription> fields;
        std::vector<BarField> bar;
    };

    const Attributes* attributes(const std::string& name) const;
    const FieldDescription* field(const Attributes& layout, std::string_view field_name) const;
    // Writes text over a field of a row, cut at the field's width and at the window's edge.
    bool put(const std::string& name, const FieldDescription& field, int row, std::string_view text, int length);

    WindowManager& windows_;
    // The stores keep their names; each list is searched from the front.
    std::vector<Position> pwin_position;
    std::vector<Attributes> pwin_attributes;
};

}  // namespace orby
