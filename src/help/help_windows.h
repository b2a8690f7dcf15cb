// The help windows: a help text, looked up by topic in the help file ORBY.HLP or read from a
// help text file, shown read-only in the window "help", where the merchant scrolls it with the
// cursor keys. While it is open the window is the object s_help and takes every key; Esc
// gives the screen back to whatever was in front before (a menu, an editor, the index).
//
// F1 inside a help window turns the page to HELP.HLP (how to use help), and F1 there to
// ORBY.HPH (the editing keys of the layout in force); Esc turns back one page at a time, to
// the very line the merchant was reading, and closes the window from the first page.
#pragma once

#include "help/format/help_file.h"
#include "platform/editor/editor_service.h"
#include "platform/storage/database.h"
#include "tui/object_stack.h"
#include "tui/window_manager.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orby {

// What the help windows need from the program around them.
class HelpHost {
public:
    virtual ~HelpHost() = default;
    virtual void error_window(int code) = 0;
    // The text of ORBY.HPH: the editing keys of the keyboard layout in force.
    virtual std::string editor_keys_text() = 0;
    // A help window closed: the object now in front takes the screen back.
    virtual void help_closed() = 0;
};

class HelpWindows {
public:
    static constexpr const char* window_name = "help";
    static constexpr const char* help_database_file = "ORBY.HLP";
    static constexpr const char* how_to_use_help = "HELP.HLP";
    static constexpr const char* help_message = "Use cursor keys to move about text.";

    HelpWindows(WindowManager& windows, EditorService& editors, ObjectStack& objects, HelpHost& host)
        : windows_(windows), editors_(editors), objects_(objects), host_(host) {}

    void set_help_file_location(Place place) { file_help_location = place; }
    // Reads the help file through the given selector. A missing or damaged file is shown in
    // the error window and leaves ORBY without help topics: F1 then finds nothing to show.
    bool open_help_file(DatabaseService& databases, int selector, const std::string& name);
    void define_help_window(int column, int row, int width, int height, std::string_view border,
                            const std::string& scheme, const std::string& help_file);

    // The help text of a topic. Nothing when the topic is not in the help file (no message),
    // or when the text file its entry names cannot be read (after showing that error).
    std::optional<std::string> help_text(const std::string& topic);
    // Every topic, sorted ignoring case; empty without a help file.
    std::vector<std::string> help_topics() const { return help_file_.help_topics(); }
    bool has_topic(const std::string& topic) const { return help_file_.entry(topic).has_value(); }

    // Opens the help window on a topic, or on a help text file (a section editor's help, or
    // one of the two files above). False, with nothing left open or registered, when there is
    // no text to show.
    bool show_help(const std::string& topic);
    bool show_help_file(const std::string& file);
    bool help_key(int code);
    bool is_open() const { return !help_id.empty(); }
    // The edit object of the page in front.
    std::optional<int> front_page() const;

private:
    struct Page {
        int id;            // edit object
        std::string file;  // the help text file it shows; empty for a topic of the help file
    };

    std::optional<std::string> file_text(const std::string& file);
    bool open_help(const std::string& text, const std::string& file);
    // F1 in the window: the page that follows the one in front, if any.
    std::optional<std::string> next_page_file() const;
    bool turn_to(const std::string& file);
    int open_page(const std::string& text);
    void close_help_window();

    WindowManager& windows_;
    EditorService& editors_;
    ObjectStack& objects_;
    HelpHost& host_;
    Place file_help_location = Place::in_file;
    HelpFile help_file_;
    struct WindowData {
        int column = 0;
        int row = 3;
        std::string help_file;
    };
    std::vector<WindowData> help_window_data;
    std::vector<Page> help_id;  // the pages of the open help window, front page first
};

}  // namespace orby
