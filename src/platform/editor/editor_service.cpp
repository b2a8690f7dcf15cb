// The editor service: numbering, opening and closing edit objects and fields, and routing keys.
#include "platform/editor/editor_service.h"

#include "platform/terminal/key_codes.h"
#include "platform/base/platform_error.h"

#include <algorithm>

namespace orby {

EditorService::EditorService(Screen& screen, EditorSettings settings) : screen_(screen), settings_(settings) {}

EditorService::~EditorService() = default;

// Numbers 1 to 100 map to slot number − 1; an out-of-range number and a closed slot both give
// null, so every caller checks a single pointer.
EditObject* EditorService::find(int id) const {
    if (id < 1 || id > max_edit_objects) return nullptr;
    return objects_[static_cast<std::size_t>(id - 1)].get();
}

// Fields live in a map keyed by their number, so a destroyed field leaves no slot behind.
LineField* EditorService::find_field(int id) const {
    const auto found = fields_.find(id);
    return found == fields_.end() ? nullptr : found->second.get();
}

// The object's window is selected before drawing so the cells land there; a window its owner has
// already removed is skipped without error.
void EditorService::draw(EditObject& object, bool everything) {
    if (!screen_.window_exists(object.window())) return;
    screen_.select_for_output(object.window());
    object.draw(everything);
}

int EditorService::open(const EditObjectSpec& spec) {
    const int window = screen_.current_window();
    if (window == 0) throw PlatformError(message::bad_window_number, "an edit object needs a window");
    // The first empty slot is reused, so numbers come back: with 1, 2 and 3 open, closing 2 and
    // opening again gives 2.
    const auto free = std::find(objects_.begin(), objects_.end(), nullptr);
    if (free == objects_.end())
        throw PlatformError(message::too_many_edit_objects, "too many edit objects open");
    *free = std::make_unique<EditObject>(screen_, window, spec, settings_);
    const int id = static_cast<int>(free - objects_.begin()) + 1;
    active_ = id;
    draw(**free, true);
    return id;
}

bool EditorService::send_key(int id, int code) {
    EditObject* object = find(id);
    if (!object) return false;
    // Help is answered before anything else, so it neither changes the active object nor redraws
    // it.
    if (code == key::help) {
        if (!help_hook_) return false;
        help_hook_(id, object->help_file());
        return true;
    }
    active_ = id;
    if (screen_.window_exists(object->window())) screen_.select_for_output(object->window());
    const bool used = object->handle_key(code);
    // The redraw happens whether or not the key was used, so a new prompt or notice shows at once.
    draw(*object, false);
    return used;
}

std::optional<std::string> EditorService::text(int id) const {
    if (const EditObject* object = find(id)) return object->text();
    return std::nullopt;
}

std::optional<EditStatus> EditorService::status(int id) const {
    if (const EditObject* object = find(id)) return object->status();
    return std::nullopt;
}

bool EditorService::close(int id) {
    if (!find(id)) return false;
    // The slot is only indexed after find has checked the number, so a bad number cannot reach the
    // array.
    objects_[static_cast<std::size_t>(id - 1)].reset();
    // The active number is cleared only when it names this object; closing another object leaves
    // it as it is.
    if (active_ == id) active_.reset();
    return true;
}

bool EditorService::reinstall(int id) {
    EditObject* object = find(id);
    if (!object) return false;
    active_ = id;
    draw(*object, true);
    return true;
}

int EditorService::open_count() const {
    return static_cast<int>(std::count_if(objects_.begin(), objects_.end(), [](const auto& o) { return o != nullptr; }));
}

int EditorService::create_field(int window, Row row, Column column, int width) {
    if (!screen_.window_exists(window))
        throw PlatformError(message::bad_window_number, "no window " + std::to_string(window) + " for a field");
    // Field numbers only count upwards, so a destroyed field's number is never handed out again.
    const int id = next_field_++;
    auto& field = fields_[id];
    field = std::make_unique<LineField>(screen_, window, row, column, width);
    field->draw();
    return id;
}

int EditorService::create_field() {
    const int window = screen_.current_window();
    if (window == 0) throw PlatformError(message::bad_window_number, "a field needs a window");
    const Row row = screen_.cursor_row();
    const Column column = screen_.cursor_column();
    // The field runs from the cursor to the interior's right edge: with an interior 60 wide and
    // the cursor in column 12 it is 48 cells wide.
    return create_field(window, row, column, screen_.interior_width() - column.value);
}

bool EditorService::field_key(int id, int code) {
    LineField* field = find_field(id);
    if (!field) return false;
    const bool used = field->handle_key(code);
    field->draw();
    return used;
}

std::optional<std::string> EditorService::field_text(int id) const {
    if (const LineField* field = find_field(id)) return field->text();
    return std::nullopt;
}

// The map's erase reports how many entries it removed, so an unknown number gives false.
bool EditorService::destroy_field(int id) { return fields_.erase(id) > 0; }

}  // namespace orby
