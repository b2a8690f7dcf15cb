// Writing the editing keys of a binding table as a help text.
#include "help/editor_keys.h"

#include "platform/terminal/key_codes.h"
#include "platform/terminal/key_names.h"

#include <string_view>
#include <vector>

namespace orby {
namespace {

// A binding-table command code paired with its description for the help text.
struct Command {
    int code;
    const char* what;
};

// A heading with its commands in display order.
struct Group {
    const char* heading;
    std::vector<Command> commands;
};

// The table is built once, on the first call. Its group and command order is the order of the help
// text.
const std::vector<Group>& groups() {
    static const std::vector<Group> all = {
        {"MOVING THE CURSOR",
         {{key::cursor_up, "Up one line"},
          {key::cursor_down, "Down one line"},
          {key::cursor_left, "Left one character"},
          {key::cursor_right, "Right one character"},
          {key::word_left, "Left one word"},
          {key::word_right, "Right one word"},
          {key::line_start, "Start of the line"},
          {key::line_end, "End of the line"},
          {key::scroll_up, "Scroll the text down one line"},
          {key::scroll_down, "Scroll the text up one line"},
          {key::window_top, "Top of the window"},
          {key::window_bottom, "Bottom of the window"},
          {key::page_up, "Up one page"},
          {key::page_down, "Down one page"},
          {key::text_start, "Beginning of the text"},
          {key::text_end, "End of the text"}}},
        {"CHANGING THE TEXT",
         {{key::new_line, "Break the line here, cursor stays"},
          {key::tab_command, "Tab"},
          {key::insert_toggle, "Insert or overwrite"},
          {key::delete_previous, "Delete the character to the left"},
          {key::delete_char, "Delete the character under the cursor"},
          {key::delete_word, "Delete the word to the right"},
          {key::delete_to_line_end, "Delete to the end of the line"},
          {key::delete_line, "Delete the whole line"},
          {key::undo, "Undo the last change"}}},
        {"BLOCKS AND SEARCHING",
         {{key::block_begin, "Mark the beginning of a block"},
          {key::block_end, "Mark the end of a block"},
          {key::block_copy, "Copy the block to the cursor"},
          {key::block_move, "Move the block to the cursor"},
          {key::block_delete, "Delete the block"},
          {key::block_hide, "Hide or show the block"},
          {key::find, "Find a text"},
          {key::find_replace, "Find a text and replace it"},
          {key::find_again, "Find or replace again"}}},
        {"ORBY'S OWN KEYS",
         {{key::accept, "Accept products, or check a script"},
          {key::help, "Help"},
          {key::help_index, "Index of help topics"},
          {key::sort, "Sort (Revise\\Organize list)"},
          {key::unsort, "Unsort (Revise\\Organize list)"}}},
    };
    return all;
}

// Every key sequence bound to the code is written as its key names separated by spaces, and the
// sequences are joined by " or ". Sequences {A, B} and {C} give "A B or C". The result is empty
// when nothing is bound.
std::string keys_of(const KeyBindings& bindings, int code) {
    std::string text;
    for (const KeySequence& sequence : bindings.sequences(code)) {
        if (!text.empty()) text += " or ";
        for (std::size_t i = 0; i < sequence.size(); ++i) text += (i > 0 ? " " : "") + key_name(sequence[i]);
    }
    return text;
}

}  // namespace

std::string editor_keys_text(const KeyBindings& bindings) {
    // Each description, indented by two spaces, is padded to 40 columns so the keys line up from
    // column 41. resize also cuts a longer description; the longest here, 37 characters, makes a
    // 39-column line.
    constexpr std::size_t description_width = 40;
    std::string text =
        "THE EDITING KEYS\n"
        "\n"
        "These are the keys of the keyboard layout in force (sYstem, Keyboard\n"
        "chooses another). Typed characters are inserted at the cursor; Enter\n"
        "starts a new line; Esc leaves the editor and keeps the text.\n";
    for (const Group& group : groups()) {
        std::string lines;
        for (const Command& command : group.commands) {
            const std::string keys = keys_of(bindings, command.code);
            // Commands the layout does not bind are left out rather than listed with no keys.
            if (keys.empty()) continue;
            std::string line = std::string("  ") + command.what;
            line.resize(description_width, ' ');
            lines += line + keys + "\n";
        }
        // A group is only added when at least one of its commands is bound, so a group with no
        // bound keys has no heading either.
        if (!lines.empty()) text += std::string("\n") + group.heading + "\n\n" + lines;
    }
    return text;
}

}  // namespace orby
