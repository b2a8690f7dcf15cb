// The editor service of the platform: up to 100 open edit objects, each a full-screen text
// editor in the window that was current when it was opened, and the one-line field editor.
//
// The owner (a section editor, a help window, a line input) opens an object, sends it the key
// codes it does not handle itself, and reads back the text and status. Drawing never changes
// the stacking order: an object draws into its own window wherever that window lies, and
// leaves that window selected for output so that the text cursor shows where the keys go.
// docs/editor.md describes the keys, the layout and what the flags mean.
#pragma once

#include "platform/editor/edit_object.h"
#include "platform/terminal/key_bindings.h"
#include "platform/editor/line_field.h"
#include "platform/terminal/screen.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace orby {

class EditorService {
public:
    static constexpr int max_edit_objects = 100;
    // Called with the object's number and its help file name when F1 (336) reaches an object.
    using HelpHook = std::function<void(int id, const std::string& help_file)>;

    explicit EditorService(Screen& screen, EditorSettings settings = {});
    ~EditorService();
    EditorService(const EditorService&) = delete;
    EditorService& operator=(const EditorService&) = delete;

    // The settings of the keyboard layout in force (tab width, default insert mode); a new
    // layout's settings reach the open objects at their next key.
    void set_settings(const EditorSettings& settings) { settings_ = settings; }
    const EditorSettings& settings() const { return settings_; }
    void set_help_hook(HelpHook hook) { help_hook_ = std::move(hook); }

    // Opens an edit object in the current window, draws it and makes it active; returns its
    // number (1 to 100). No current window raises PlatformError 2102, a 101st object 2201.
    int open(const EditObjectSpec& spec);
    // Hands one key code to the object and redraws it. True when the key was used; false for
    // Esc (27) and accept (341) unless a find prompt is waiting for its answer, for keys that
    // mean nothing to an editor, for changes to a text that cannot be edited, and for an
    // unknown number. F1 (336) goes to the help hook: true when a hook is set.
    bool send_key(int id, int code);
    std::optional<std::string> text(int id) const;
    std::optional<EditStatus> status(int id) const;
    // Forgets the object; its window is the owner's and stays as it is.
    bool close(int id);
    // Makes an open object active again and redraws all of it (after another was used on top
    // of it, or anything else drew into its window).
    bool reinstall(int id);
    // The object last opened, reinstalled or sent a key; nothing once it is closed.
    std::optional<int> active() const { return active_; }
    int open_count() const;

    // One-line fields. A field in a window at (row, column) of its interior, width cells wide;
    // or, without a place, in the current window at its cursor, up to the window's right edge.
    // A window that does not exist raises PlatformError 2102.
    int create_field(int window, Row row, Column column, int width);
    int create_field();
    // Hands one key code to the field and redraws it; false for keys it leaves to its owner.
    bool field_key(int id, int code);
    std::optional<std::string> field_text(int id) const;
    bool destroy_field(int id);

private:
    EditObject* find(int id) const;
    LineField* find_field(int id) const;
    void draw(EditObject& object, bool everything);

    Screen& screen_;
    EditorSettings settings_;
    HelpHook help_hook_;
    std::array<std::unique_ptr<EditObject>, max_edit_objects> objects_;  // number = index + 1
    std::optional<int> active_;
    std::map<int, std::unique_ptr<LineField>> fields_;
    int next_field_ = 1;
};

}  // namespace orby
