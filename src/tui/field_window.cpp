// Field windows: layouts, field writes, the row bar and scrolling.
#include "tui/field_window.h"

#include "platform/base/text_services.h"

#include <algorithm>

namespace orby {

// Old entries for the name go first. A redefinition therefore replaces the layout, and each list
// holds at most one entry per name for the front-first lookups.
void FieldWindows::define_field_window(const std::string& name, const FieldWindowSpec& spec) {
    std::erase_if(pwin_position, [&](const Position& p) { return p.name == name; });
    std::erase_if(pwin_attributes, [&](const Attributes& a) { return a.name == name; });
    pwin_position.push_back({name, spec.column, spec.row});
    pwin_attributes.push_back({name, spec.fields, spec.bar});
    // Size, frame, title and scheme belong to the window manager. Only the place and the layout
    // are kept here.
    windows_.define_window(name, spec.width, spec.height, spec.border, spec.title, spec.title_position, spec.scheme);
}

bool FieldWindows::open_field_window(const std::string& name) {
    for (const Position& p : pwin_position)
        if (p.name == name) return windows_.open_window(name, p.column, p.row);
    return false;
}

bool FieldWindows::close_field_window(const std::string& name) { return windows_.close_window(name); }

bool FieldWindows::select_field_window(const std::string& name) { return windows_.select_window(name); }

bool FieldWindows::clear_field_window(const std::string& name) { return windows_.clear_named_window(name); }

bool FieldWindows::write_field(const std::string& name, std::string_view field_name, int row, std::string_view value) {
    const Attributes* layout = attributes(name);
    const FieldDescription* target = layout ? field(*layout, field_name) : nullptr;
    if (!target) return false;
    // Price is written over the whole field width, so an earlier longer value cannot show through.
    // The put still cuts the text at the width and the window edge.
    if (field_name == price_field) return put(name, *target, row, text::right_aligned(value, target->width), target->width);
    // A shorter value leaves the rest of the field as it was: owners clear a row before
    // writing it anew.
    const int length = std::min(static_cast<int>(value.size()), target->width);
    return put(name, *target, row, value, length);
}

bool FieldWindows::clear_field(const std::string& name, std::string_view field_name, int row) {
    const Attributes* layout = attributes(name);
    const FieldDescription* target = layout ? field(*layout, field_name) : nullptr;
    return target && put(name, *target, row, "", target->width);
}

bool FieldWindows::write_row(const std::string& name, int row, const std::vector<std::string>& values) {
    const Attributes* layout = attributes(name);
    if (!layout) return false;
    const std::vector<FieldDescription> fields = layout->fields;
    bool written = true;
    for (std::size_t i = 0; i < fields.size() && i < values.size(); ++i)
        written = write_field(name, fields[i].field_name, row, values[i]) && written;
    return written;
}

bool FieldWindows::clear_row(const std::string& name, int row) {
    const Attributes* layout = attributes(name);
    if (!layout) return false;
    bool cleared = true;
    for (const FieldDescription& f : layout->fields) cleared = put(name, f, row, "", f.width) && cleared;
    return cleared;
}

bool FieldWindows::write_rows(const std::string& name, const std::vector<std::vector<std::string>>& records) {
    const auto rows = field_window_rows(name);
    if (!rows) return false;
    // Example: a window 10 high has 8 interior rows, so of 12 records only records 0 to 7 are
    // written, on rows 0 to 7.
    const int shown = std::min(*rows, static_cast<int>(records.size()));
    bool written = true;
    for (int r = 0; r < shown; ++r) written = write_row(name, r, records[static_cast<std::size_t>(r)]) && written;
    return written;
}

bool FieldWindows::paint_row(const std::string& name, int row, int attribute) {
    const Attributes* layout = attributes(name);
    if (!layout) return false;
    const std::vector<BarField> bar = layout->bar;
    bool inside = false;
    const bool open = windows_.with_window(name, [&](Screen& screen) {
        if (row < 0 || row >= screen.interior_height()) return;
        inside = true;
        for (const BarField& segment : bar) {
            // Each bar piece is cut at the interior's right edge. Example: column 50 and width 20
            // in an interior 60 wide paints 10 cells. A piece starting at or past the edge is
            // skipped.
            const int length = std::min(segment.width, screen.interior_width() - segment.column);
            if (segment.column < 0 || length <= 0) continue;
            screen.field_attribute(Row(row), Column(segment.column), length, to_attribute(attribute));
        }
    });
    // False when the window is not open or the row lies outside the interior. In that case nothing
    // is painted.
    return open && inside;
}

bool FieldWindows::scroll_field_window(const std::string& name, int rows) {
    return windows_.with_window(name, [&](Screen& screen) { screen.scroll(rows, 0); });
}

std::optional<int> FieldWindows::field_window_rows(const std::string& name) const {
    const auto size = windows_.window_size(name);
    if (!size) return std::nullopt;
    // Two rows go to the frame. A height of 10 gives 8, and a height of 2 or less gives 0, never a
    // negative count.
    return std::max(0, size->height - 2);
}

const FieldWindows::Attributes* FieldWindows::attributes(const std::string& name) const {
    for (const Attributes& a : pwin_attributes)
        if (a.name == name) return &a;
    return nullptr;
}

const FieldDescription* FieldWindows::field(const Attributes& layout, std::string_view field_name) const {
    for (const FieldDescription& f : layout.fields)
        if (f.field_name == field_name) return &f;
    return nullptr;
}

bool FieldWindows::put(const std::string& name, const FieldDescription& target, int row, std::string_view text,
                       int length) {
    bool inside = false;
    const bool open = windows_.with_window(name, [&](Screen& screen) {
        // The room is the smaller of the requested length and the space left to the right edge.
        // Example: length 10 at column 55 in an interior 60 wide writes 5 cells.
        const int room = std::min(length, screen.interior_width() - target.column);
        if (row < 0 || row >= screen.interior_height() || target.column < 0 || room <= 0) return;
        inside = true;
        // A field write puts every byte in one cell, control characters included, so a tab
        // or line feed in a value never moves the rest of the row.
        screen.field_write(Row(row), Column(target.column), room, text);
    });
    // False for a closed window, a row outside the interior, or a field starting at or past the
    // edge. Nothing is written in these cases.
    return open && inside;
}

}  // namespace orby
