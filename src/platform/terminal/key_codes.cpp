// Names of the command codes, as layout files spell them.
#include "platform/terminal/key_codes.h"

#include <array>
#include <utility>

namespace orby::key {
namespace {

// Both lookups below scan this table from the start and stop at the first match. The command-name
// spelling usually matches the constant's name, but tab_command is written "tab". Codes with no
// entry, such as 300, have no name.
constexpr std::array<std::pair<int, std::string_view>, 39> names = {{
    {cursor_up, "cursor_up"},
    {cursor_down, "cursor_down"},
    {cursor_left, "cursor_left"},
    {cursor_right, "cursor_right"},
    {word_left, "word_left"},
    {word_right, "word_right"},
    {line_start, "line_start"},
    {line_end, "line_end"},
    {scroll_up, "scroll_up"},
    {scroll_down, "scroll_down"},
    {window_top, "window_top"},
    {window_bottom, "window_bottom"},
    {page_up, "page_up"},
    {page_down, "page_down"},
    {text_start, "text_start"},
    {text_end, "text_end"},
    {new_line, "new_line"},
    {tab_command, "tab"},
    {insert_toggle, "insert_toggle"},
    {delete_previous, "delete_previous"},
    {delete_word, "delete_word"},
    {delete_to_line_end, "delete_to_line_end"},
    {delete_line, "delete_line"},
    {delete_char, "delete_char"},
    {block_begin, "block_begin"},
    {block_end, "block_end"},
    {block_copy, "block_copy"},
    {block_move, "block_move"},
    {block_delete, "block_delete"},
    {block_hide, "block_hide"},
    {find, "find"},
    {find_replace, "find_replace"},
    {find_again, "find_again"},
    {undo, "undo"},
    {unsort, "unsort"},
    {sort, "sort"},
    {help, "help"},
    {help_index, "help_index"},
    {accept, "accept"},
}};

}  // namespace

// A linear scan over the 39 entries; a code outside the table, a typed character like 65 for
// instance, gives nothing.
std::optional<std::string_view> command_name(int code) {
    for (auto [c, name] : names)
        if (c == code) return name;
    return std::nullopt;
}

// The comparison is exact and case-sensitive, so "Cursor_Up" or " cursor_up" is an unknown name.
std::optional<int> command_code(std::string_view name) {
    for (auto [c, n] : names)
        if (n == name) return c;
    return std::nullopt;
}

}  // namespace orby::key
