// The binding table, its built-in contents and the layout file parser.
#include "platform/terminal/key_bindings.h"

#include "platform/terminal/key_codes.h"
#include "platform/terminal/key_names.h"
#include "platform/base/platform_error.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

namespace orby {
namespace {

// CR is trimmed along with blanks and tabs, so a layout with CRLF line ends parses the same as one
// with LF. An all-blank text gives an empty view.
std::string_view trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Empty parts are kept: "a||b" gives three parts, the middle one empty, and an empty text gives
// one empty part. The parts are views into text, so text must outlive them.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const auto at = text.find(separator, start);
        parts.push_back(trim(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start)));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return parts;
}

// A single unknown name rejects the whole alternative, as does one with no names, so a
// half-understood sequence is never bound.
std::optional<KeySequence> parse_sequence(std::string_view text) {
    KeySequence keys;
    std::istringstream words{std::string(text)};
    std::string word;
    while (words >> word) {
        auto key = key_from_name(word);
        if (!key) return std::nullopt;
        keys.push_back(*key);
    }
    if (keys.empty()) return std::nullopt;
    return keys;
}

// Reads "set name value". tab_width is taken only from 1 to 16: a non-number reads as 0 and leaves
// the width unchanged. insert takes exactly "on" or "off". Unknown names are ignored.
void apply_setting(EditorSettings& settings, std::string_view line) {
    std::istringstream words{std::string(line)};
    std::string set, name, value;
    words >> set >> name >> value;
    if (name == "tab_width") {
        int width = 0;
        std::istringstream(value) >> width;
        if (width >= 1 && width <= 16) settings.tab_width = width;
    } else if (name == "insert") {
        if (value == "on") settings.insert = true;
        if (value == "off") settings.insert = false;
    }
}

// The lookup is dereferenced unchecked, so every name used by built_in() must be one key_from_name
// knows.
KeySequence keys(std::initializer_list<std::string_view> names) {
    KeySequence sequence;
    for (auto name : names) sequence.push_back(*key_from_name(name));
    return sequence;
}

}  // namespace

// Keys 27 to 126 and 155 to 254, when not extended, can never begin a binding, because bind()
// drops such sequences. A control character from 1 to 26 can begin one.
bool KeyBindings::delivered_at_once(PcKey key) {
    if (key.is_extended()) return false;
    return (key.character >= 27 && key.character <= 126) || (key.character >= 155 && key.character <= 254);
}

// Enter and the four arrows have their codes whatever the table holds.
std::optional<int> KeyBindings::fixed_code(PcKey key) {
    if (key == PcKey::of_char(key::enter)) return key::enter;
    if (!key.is_extended()) return std::nullopt;
    switch (key.scan) {
    case scan::up: return key::cursor_up;
    case scan::down: return key::cursor_down;
    case scan::left: return key::cursor_left;
    case scan::right: return key::cursor_right;
    default: return std::nullopt;
    }
}

// Replaces every earlier binding of code; an empty list leaves the code unbound. A rejected
// sequence (empty, longer than max_keys, or starting with a key that is delivered at once or has a
// fixed code) does not count toward max_sequences.
void KeyBindings::bind(int code, const std::vector<KeySequence>& sequences) {
    std::erase_if(bindings_, [code](const Binding& b) { return b.code == code; });
    std::size_t kept = 0;
    for (const KeySequence& sequence : sequences) {
        if (kept == max_sequences) break;
        if (sequence.empty() || sequence.size() > max_keys || delivered_at_once(sequence.front()) ||
            fixed_code(sequence.front()))
            continue;
        bindings_.push_back({code, sequence});
        ++kept;
    }
}

// The first complete match in table order wins, so a sequence bound to two codes gives the earlier
// one. An empty typed is a prefix of every binding, so it gives prefix unless the table is empty.
KeyBindings::Result KeyBindings::match(std::span<const PcKey> typed) const {
    bool prefix = false;
    for (const Binding& binding : bindings_) {
        if (typed.size() > binding.keys.size()) continue;
        if (!std::equal(typed.begin(), typed.end(), binding.keys.begin())) continue;
        if (typed.size() == binding.keys.size()) return {Match::complete, binding.code};
        prefix = true;
    }
    return {prefix ? Match::prefix : Match::none, 0};
}

std::vector<KeySequence> KeyBindings::sequences(int code) const {
    std::vector<KeySequence> bound;
    // The fixed key of a command comes first: it works whatever the table holds.
    for (std::uint8_t arrow : {scan::up, scan::down, scan::left, scan::right})
        if (fixed_code(PcKey::extended(arrow)) == code) bound.push_back({PcKey::extended(arrow)});
    for (const Binding& binding : bindings_)
        if (binding.code == code) bound.push_back(binding.keys);
    return bound;
}

// Each two-key sequence here starts with Ctrl-K or Ctrl-Q, and neither is bound alone, so match()
// reports a prefix after either one and waits for the second key.
KeyBindings KeyBindings::built_in() {
    KeyBindings table;
    table.bind(key::cursor_up, {keys({"Up"}), keys({"Ctrl-E"})});
    table.bind(key::cursor_down, {keys({"Down"}), keys({"Ctrl-X"})});
    table.bind(key::cursor_left, {keys({"Left"}), keys({"Ctrl-S"})});
    table.bind(key::cursor_right, {keys({"Right"}), keys({"Ctrl-D"})});
    table.bind(key::page_up, {keys({"PgUp"}), keys({"Ctrl-R"})});
    table.bind(key::page_down, {keys({"PgDn"}), keys({"Ctrl-C"})});
    table.bind(key::text_start, {keys({"Ctrl-PgUp"}), keys({"Ctrl-Q", "Ctrl-R"})});
    table.bind(key::text_end, {keys({"Ctrl-PgDn"}), keys({"Ctrl-Q", "Ctrl-C"})});
    table.bind(key::delete_char, {keys({"Del"}), keys({"Ctrl-G"})});
    table.bind(key::unsort, {keys({"F3"})});
    table.bind(key::sort, {keys({"F2"}), keys({"Ctrl-K", "Ctrl-S"})});
    table.bind(key::help, {keys({"F1"})});
    table.bind(key::help_index, {keys({"Shift-F1"})});
    table.bind(key::accept, {keys({"F10"}), keys({"Ctrl-K", "Ctrl-D"})});
    // The editing commands, with the PC's own keys and the control keys writers knew, so that
    // the editor is whole before any layout is chosen.
    table.bind(key::word_left, {keys({"Ctrl-Left"}), keys({"Ctrl-A"})});
    table.bind(key::word_right, {keys({"Ctrl-Right"}), keys({"Ctrl-F"})});
    table.bind(key::line_start, {keys({"Home"}), keys({"Ctrl-Q", "Ctrl-S"})});
    table.bind(key::line_end, {keys({"End"}), keys({"Ctrl-Q", "Ctrl-D"})});
    table.bind(key::scroll_up, {keys({"Ctrl-W"})});
    table.bind(key::scroll_down, {keys({"Ctrl-Z"})});
    table.bind(key::window_top, {keys({"Ctrl-Home"}), keys({"Ctrl-Q", "Ctrl-E"})});
    table.bind(key::window_bottom, {keys({"Ctrl-End"}), keys({"Ctrl-Q", "Ctrl-X"})});
    table.bind(key::new_line, {keys({"Ctrl-N"})});
    table.bind(key::insert_toggle, {keys({"Ins"}), keys({"Ctrl-V"})});
    table.bind(key::delete_previous, {keys({"Backspace"})});
    table.bind(key::delete_word, {keys({"Ctrl-T"})});
    table.bind(key::delete_to_line_end, {keys({"Ctrl-Q", "Ctrl-Y"})});
    table.bind(key::delete_line, {keys({"Ctrl-Y"})});
    table.bind(key::block_begin, {keys({"Ctrl-K", "Ctrl-B"})});
    table.bind(key::block_end, {keys({"Ctrl-K", "Ctrl-K"})});
    table.bind(key::block_copy, {keys({"Ctrl-K", "Ctrl-C"})});
    table.bind(key::block_move, {keys({"Ctrl-K", "Ctrl-V"})});
    table.bind(key::block_delete, {keys({"Ctrl-K", "Ctrl-Y"})});
    table.bind(key::block_hide, {keys({"Ctrl-K", "Ctrl-H"})});
    table.bind(key::find, {keys({"Ctrl-Q", "Ctrl-F"})});
    table.bind(key::find_replace, {keys({"Ctrl-Q", "Ctrl-A"})});
    table.bind(key::find_again, {keys({"Ctrl-L"})});
    table.bind(key::undo, {keys({"Ctrl-U"})});
    return table;
}

// The table starts empty, not from built_in(). Lines without '=' or with an unknown command are
// skipped silently, and a later line for the same command replaces the earlier one through bind().
KeyBindings KeyBindings::parse_layout(std::string_view contents) {
    if (contents.size() < layout_signature.size() || contents.substr(0, layout_signature.size()) != layout_signature)
        throw PlatformError(message::layout_signature, "keyboard layout without its signature");
    KeyBindings table;
    std::string_view rest = contents.substr(layout_signature.size());
    for (std::string_view raw : split(rest, '\n')) {
        // A '#' starts a comment anywhere in a line, so the text after it is never read as a key
        // name.
        const std::string_view line = trim(raw.substr(0, raw.find('#')));
        if (line.empty()) continue;
        if (line.starts_with("set ")) {
            apply_setting(table.settings_, line);
            continue;
        }
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        const auto code = key::command_code(trim(line.substr(0, equals)));
        if (!code) continue;
        std::vector<KeySequence> sequences;
        // With "name = A | B C" the command gets the sequences A and B C. If every alternative
        // fails, bind() still runs with an empty list and unbinds the command.
        for (std::string_view alternative : split(line.substr(equals + 1), '|'))
            if (auto sequence = parse_sequence(alternative)) sequences.push_back(*sequence);
        table.bind(*code, sequences);
    }
    return table;
}

// Folders are searched in order. An error from exists() counts as absence, and the search moves on
// to the next folder.
KeyBindings KeyBindings::load_layout(std::string_view file_name, const std::vector<std::filesystem::path>& folders) {
    const std::string name(file_name);
    for (const auto& folder : folders) {
        const auto path = folder / name;
        std::error_code ignored;
        if (!std::filesystem::exists(path, ignored)) continue;
        // The first file of that name is the layout: one that cannot be read is not skipped
        // for another, and is the same error as a missing one.
        std::ifstream file(path, std::ios::binary);
        std::string contents;
        bool read = file.is_open();
        try {
            if (read) contents.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        } catch (const std::exception&) {
            read = false;  // a folder, or a read error: the library throws from inside the stream
        }
        // bad() catches read failures that did not throw.
        if (!read || file.bad())
            throw PlatformError(message::layout_missing, "keyboard layout " + name + " cannot be read");
        return parse_layout(contents);
    }
    // Also reached when folders is empty.
    throw PlatformError(message::layout_missing, "keyboard layout " + name + " not found");
}

}  // namespace orby
