// Showing help texts and turning their pages.
#include "help/help_windows.h"

#include "platform/base/platform_error.h"
#include "platform/storage/file_services.h"
#include "platform/terminal/key_codes.h"

namespace orby {

// On a read error the help file becomes an empty one, so topics from a help file read earlier do
// not outlast a failed reread.
bool HelpWindows::open_help_file(DatabaseService& databases, int selector, const std::string& name) {
    try {
        help_file_ = HelpFile::read(databases, selector, name, file_help_location);
        return true;
    } catch (const PlatformError& error) {
        help_file_ = HelpFile();
        host_.error_window(error.number());
        return false;
    }
}

void HelpWindows::define_help_window(int column, int row, int width, int height, std::string_view border,
                                     const std::string& scheme, const std::string& help_file) {
    // Each definition goes in front, and open_help uses the front definition's column and row, so
    // the latest definition decides where help opens.
    help_window_data.insert(help_window_data.begin(), WindowData{column, row, help_file});
    windows_.define_window(window_name, width, height, border, "Help", 255, scheme);
}

// A help_str entry holds its text in value; any other entry's value names a help text file, which
// is read through file_text.
std::optional<std::string> HelpWindows::help_text(const std::string& topic) {
    const auto entry = help_file_.entry(topic);
    if (!entry) return std::nullopt;
    if (entry->kind == HelpEntry::Kind::help_str) return entry->value;
    return file_text(entry->value);
}

std::optional<std::string> HelpWindows::file_text(const std::string& file) {
    // ORBY.HPH is written from the binding table when it is asked for, so that it always
    // speaks of the layout in force.
    if (file == editor_help_file) return host_.editor_keys_text();
    // A file that cannot be read is reported in the error window here, so callers only have to
    // stop on nothing.
    try {
        return files::read_file(file);
    } catch (const PlatformError& error) {
        host_.error_window(error.number());
        return std::nullopt;
    }
}

bool HelpWindows::show_help(const std::string& topic) {
    // The entry's kind sets the page's file: a help_file entry records its file name, and a
    // help_str topic records an empty one, after which next_page_file offers HELP.HLP.
    const auto entry = help_file_.entry(topic);
    if (!entry) return false;
    const auto text = help_text(topic);
    if (!text) return false;
    return open_help(*text, entry->kind == HelpEntry::Kind::help_file ? entry->value : "");
}

bool HelpWindows::show_help_file(const std::string& file) {
    const auto text = file_text(file);
    if (!text) return false;
    return open_help(*text, file);
}

bool HelpWindows::open_help(const std::string& text, const std::string& file) {
    // The text is in hand before anything opens: a help that cannot be shown leaves no window
    // and no s_help entry behind, and the keys go where they went before.
    if (is_open()) {
        // When help is already open, the new page goes in front in the same window with no second
        // s_help entry, and Esc later returns to the page beneath.
        help_id.insert(help_id.begin(), Page{open_page(text), file});
        return true;
    }
    // With no definition, the window opens at column 0, row 3, which are the WindowData defaults.
    const WindowData place = help_window_data.empty() ? WindowData{} : help_window_data.front();
    if (!windows_.open_window(window_name, place.column, place.row)) return false;
    // s_help is pushed before the page opens; if open_page throws, the catch pops it and closes
    // the window before rethrowing.
    objects_.push_object(ObjectKind::s_help);
    try {
        windows_.screen().set_status_messages(false);
        windows_.screen().set_cursor_visible(true);
        help_id.insert(help_id.begin(), Page{open_page(text), file});
    } catch (...) {
        objects_.pop_object(ObjectKind::s_help);
        windows_.close_window(window_name);
        throw;
    }
    return true;
}

int HelpWindows::open_page(const std::string& text) {
    // The help window is selected before the edit object opens: it is read-only and word-wrapped,
    // starts at the top of the text, and its own F1 help is ORBY.HPH.
    windows_.select_window(window_name);
    EditObjectSpec spec;
    spec.text = text;
    spec.message = help_message;
    spec.cursor = 0;
    spec.help_file = editor_help_file;
    spec.editing_allowed = false;
    spec.auto_indent = false;
    spec.insert = false;
    spec.word_wrap = true;
    spec.header_line = false;
    return editors_.open(spec);
}

std::optional<int> HelpWindows::front_page() const {
    if (help_id.empty()) return std::nullopt;
    return help_id.front().id;
}

std::optional<std::string> HelpWindows::next_page_file() const {
    // Pages chain from a topic or other file to HELP.HLP and then to ORBY.HPH. A topic page with
    // an empty file gives HELP.HLP, HELP.HLP gives ORBY.HPH, and ORBY.HPH gives nothing, so F1
    // there does nothing.
    if (help_id.empty()) return std::nullopt;
    const std::string& file = help_id.front().file;
    if (file == editor_help_file) return std::nullopt;
    if (file == how_to_use_help) return editor_help_file;
    return how_to_use_help;
}

bool HelpWindows::turn_to(const std::string& file) {
    const auto text = file_text(file);
    if (!text) return false;
    // The page beneath keeps its edit object open, which is how Esc comes back to the same line.
    help_id.insert(help_id.begin(), Page{open_page(*text), file});
    return true;
}

bool HelpWindows::help_key(int code) {
    if (help_id.empty()) return false;
    if (code == key::escape) {
        if (help_id.size() > 1) {
            // Only the front page closes; the window is selected again and the page beneath is
            // reinstalled, so it shows where it was left.
            editors_.close(help_id.front().id);
            help_id.erase(help_id.begin());
            windows_.select_window(window_name);
            editors_.reinstall(help_id.front().id);
            return true;
        }
        close_help_window();
        return true;
    }
    if (code == key::help) {
        const auto next = next_page_file();
        return next && turn_to(*next);
    }
    // Everything else goes to the text, which moves but cannot change.
    return editors_.send_key(help_id.front().id, code);
}

void HelpWindows::close_help_window() {
    // s_help is popped before help_closed runs, so the host sees the object that was in front
    // before help opened.
    objects_.pop_object(ObjectKind::s_help);
    for (const Page& page : help_id) editors_.close(page.id);
    help_id.clear();
    windows_.screen().set_cursor_visible(false);
    windows_.close_window(window_name);
    host_.help_closed();
}

}  // namespace orby
