// One-line input windows.
#include "dialogs/line_input.h"

#include "platform/base/row_lookup.h"
#include "platform/terminal/key_codes.h"

#include <algorithm>

namespace orby {

// Each line input gets a window three rows high with a centred title. Defining a name again first
// drops its earlier position, so each name keeps exactly one place and a redefinition moves it.
void LineInputs::define_line_input(const std::string& name, int column, int row, int width, std::string_view border,
                                   const std::string& title, const std::string& scheme) {
    windows_.define_window(name, width, 3, border, title, centred_title, scheme);
    std::erase_if(edline_permanent_data, [&](const Place& p) { return p.name == name; });
    edline_permanent_data.push_back({name, column, row});
}

bool LineInputs::open_line_input(const std::string& name) {
    auto place = std::find_if(edline_permanent_data.begin(), edline_permanent_data.end(),
                              [&](const Place& p) { return p.name == name; });
    // Opening fails if the name was never defined or is already open, so a name never holds two
    // editor fields at once.
    if (place == edline_permanent_data.end() || open_field(name)) return false;
    if (!windows_.open_window(name, place->column, place->row)) return false;
    // The object pushed here is not popped by close_line_input. The Escape path below pops it
    // itself, and other callers must withdraw it before closing.
    objects_.push_object(ObjectKind::s_edline);
    windows_.screen().set_cursor_visible(true);
    // Inserting at the front makes the newest line input the one that front_line_input reports.
    edline_id.insert(edline_id.begin(), {name, editors_.create_field()});
    return true;
}

std::optional<std::string> LineInputs::front_line_input() const {
    if (edline_id.empty()) return std::nullopt;
    return edline_id.front().name;
}

bool LineInputs::line_input_key(const std::string& name, int code) {
    const OpenField* field = open_field(name);
    if (!field) return false;
    // Escape throws away the typed text along with the field.
    if (code == key::escape) {
        objects_.pop_object(ObjectKind::s_edline);
        close_line_input(name);
        return true;
    }
    if (code == key::enter) {
        // A field that yields no text is handed to the host as an empty string.
        const std::string text = editors_.field_text(field->field).value_or("");
        if (host_.accept_line_input(name, text)) return true;
        // The host's handler may have closed this line input, and that erase leaves the old
        // pointer dangling, so the record is looked up again. If it is gone, the key counts as
        // handled.
        field = open_field(name);
        if (!field) return true;
    }
    // Any other key, and an Enter the host declined, goes to the field editor, whose answer is the
    // result.
    return editors_.field_key(field->field, code);
}

std::optional<std::string> LineInputs::line_input_text(const std::string& name) const {
    const OpenField* field = open_field(name);
    if (!field) return std::nullopt;
    return editors_.field_text(field->field);
}

bool LineInputs::close_line_input(const std::string& name) {
    auto open = std::find_if(edline_id.begin(), edline_id.end(), [&](const OpenField& f) { return f.name == name; });
    // The result is whatever the window manager reports on closing; an unknown name returns false
    // before anything changes.
    if (open == edline_id.end()) return false;
    windows_.screen().set_cursor_visible(false);
    editors_.destroy_field(open->field);
    edline_id.erase(open);
    return windows_.close_window(name);
}

const LineInputs::OpenField* LineInputs::open_field(const std::string& name) const {
    return first_row_with(edline_id, &OpenField::name, name);
}

}  // namespace orby
