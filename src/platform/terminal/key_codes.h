// The key codes every UI object compares against: 1 to 255 are typed characters of code page
// 437, 261 to 368 are commands that the key reader produces from the binding table. A keyboard
// layout changes which keys produce a command, never the command's code.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orby::key {

inline constexpr int enter = 13;
inline constexpr int escape = 27;
inline constexpr int tab = 9;
inline constexpr int backspace = 8;

inline constexpr int first_command = 261;
inline constexpr int last_command = 368;

// Cursor movement.
inline constexpr int cursor_up = 261;
inline constexpr int cursor_down = 262;
inline constexpr int cursor_left = 263;
inline constexpr int cursor_right = 264;
inline constexpr int word_left = 265;
inline constexpr int word_right = 266;
inline constexpr int line_start = 267;
inline constexpr int line_end = 268;
inline constexpr int scroll_up = 269;
inline constexpr int scroll_down = 270;
inline constexpr int window_top = 271;
inline constexpr int window_bottom = 272;
inline constexpr int page_up = 273;
inline constexpr int page_down = 274;
inline constexpr int text_start = 275;  // Ctrl-PgUp: also the first page of a list
inline constexpr int text_end = 276;    // Ctrl-PgDn: also the last page of a list

// Editing.
inline constexpr int new_line = 277;
inline constexpr int tab_command = 278;
inline constexpr int insert_toggle = 279;
inline constexpr int delete_previous = 280;
inline constexpr int delete_word = 281;
inline constexpr int delete_to_line_end = 282;
inline constexpr int delete_line = 283;
inline constexpr int delete_char = 284;  // Del: also "mark for deletion" in the product list

// Blocks, search and undo.
inline constexpr int block_begin = 285;
inline constexpr int block_end = 286;
inline constexpr int block_copy = 287;
inline constexpr int block_move = 288;
inline constexpr int block_delete = 289;
inline constexpr int block_hide = 290;
inline constexpr int find = 291;
inline constexpr int find_replace = 292;
inline constexpr int find_again = 293;
inline constexpr int undo = 294;

// Function keys with a meaning of their own in ORBY.
inline constexpr int unsort = 318;      // F3
inline constexpr int sort = 321;        // F2
inline constexpr int help = 336;        // F1
inline constexpr int help_index = 337;  // Shift-F1
inline constexpr int accept = 341;      // F10

// The name of a command in layout files ("cursor_up"); nothing for codes without one.
std::optional<std::string_view> command_name(int code);
// The code of a command name; nothing for unknown names.
std::optional<int> command_code(std::string_view name);

}  // namespace orby::key
