// Short menus: items and hot letters, drawing with value columns, keys and states.
#include "tui/short_menu.h"

#include "platform/base/row_lookup.h"
#include "platform/terminal/key_codes.h"

#include <algorithm>

namespace orby {

namespace {

// Marks an item with no hot letter, the same value ShortMenuItem uses by default; lookups compare
// against it so that such items never match a typed letter.
constexpr std::uint8_t no_letter = 255;

// Only spaces and tabs count as blank, so other characters at the ends of a line, such as a
// carriage return, stay in the item text.
bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Trims blanks from both ends; a line of only blanks becomes an empty item text.
std::string_view strip(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

// The hot letter is the first ASCII capital in the text, and its index is where it is highlighted.
// "Save As" gives 'S' at 0, "open File" gives 'F' at 5, and "quit" keeps 255 and index 0.
ShortMenuItem make_item(std::string_view text) {
    ShortMenuItem item;
    item.text = std::string(text);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] >= 'A' && text[i] <= 'Z') {
            item.hot_letter = static_cast<std::uint8_t>(text[i]);
            item.hot_letter_index = static_cast<int>(i);
            break;
        }
    }
    return item;
}

}  // namespace

void ShortMenu::set_short_menu_colors(const std::string& key, int text, int frame, int hot_letter, int selection) {
    set_hot_letter_colors(smenu_colors, key, hot_letter, selection);
    windows_.set_window_colors(key, text, frame);
}

void ShortMenu::create_short_menu(const std::string& name, std::string_view item_text, int value_width,
                                  int window_width, std::string_view border, const std::string& scheme) {
    // Each '\n'-separated line becomes one item. An item is pushed before the end is checked, so
    // items always holds at least one entry: empty text gives one empty item, and a trailing
    // newline adds an empty last item.
    std::vector<ShortMenuItem> items;
    std::size_t start = 0;
    while (true) {
        const std::size_t cut = item_text.find('\n', start);
        // When no newline remains, cut is npos and substr takes the rest of the text.
        items.push_back(make_item(strip(item_text.substr(start, cut == std::string_view::npos ? cut : cut - start))));
        if (cut == std::string_view::npos) break;
        start = cut + 1;
    }
    // Two extra rows hold the top and bottom frame, so three items give a window five rows high.
    const int height = static_cast<int>(items.size()) + 2;
    // The first item is copied before items is moved into the attributes; it becomes the initial
    // current item at row 0.
    const ShortMenuItem first = items.front();
    smenu_attributes.push_back({name, std::move(items), value_width, scheme});
    replace_state(name, first, 0);
    // The window has an empty centred title and the menu's own scheme key.
    windows_.define_window(name, window_width, height, border, "", centred_title, scheme);
}

// Fails when the menu is unknown, when its scheme has no hot-letter colours, or when the window
// cannot be opened; the contents are drawn only after the window opens.
bool ShortMenu::open_short_menu(const std::string& name, int column, int row) {
    const Attributes* menu = attributes(name);
    if (!menu) return false;
    const HotLetterColors* hot = colors(menu->scheme);
    if (!hot || !windows_.open_window(name, column, row)) return false;
    return windows_.with_window(name, [&](Screen& screen) { draw(screen, *menu, *hot); });
}

bool ShortMenu::close_short_menu(const std::string& name) { return windows_.close_window(name); }

bool ShortMenu::select_short_menu(const std::string& name) { return windows_.select_window(name); }

bool ShortMenu::short_menu_key(const std::string& name, int code) {
    const Attributes* menu = attributes(name);
    const State* current = state(name);
    if (!menu || !current) return false;
    const std::vector<ShortMenuItem>& items = menu->items;
    const int count = static_cast<int>(items.size());
    const int old_row = current->row;

    int new_row = old_row;
    // Up and down wrap around. With four items, down on row 3 goes to row 0 and up on row 0 goes
    // to row 3.
    if (code == key::cursor_down) {
        new_row = old_row + 1 >= count ? 0 : old_row + 1;
    } else if (code == key::cursor_up) {
        new_row = old_row <= 0 ? count - 1 : old_row - 1;
    } else {
        const auto letter = typed_letter(code);
        if (!letter) return false;
        // The first item whose hot letter equals the typed letter wins; items without a hot letter
        // are skipped.
        const auto match = std::find_if(items.begin(), items.end(), [&](const ShortMenuItem& item) {
            return item.hot_letter != no_letter && item.hot_letter == *letter;
        });
        if (match == items.end()) return false;
        new_row = static_cast<int>(match - items.begin());
    }
    // When the row does not change (the current item's own hot letter, or up or down in a one-item
    // menu), the key is still taken but nothing is redrawn or stored.
    if (new_row == old_row) return true;

    const HotLetterColors* hot = colors(menu->scheme);
    const auto scheme = windows_.get_window_colors(menu->scheme);
    // Repainting happens only when both colour sets exist and the window is open; the state at 261
    // is updated either way, so a closed menu shows the new item when it is next drawn.
    if (hot && scheme && windows_.is_open(name)) {
        windows_.with_window(name, [&](Screen& screen) {
            const int cells = screen.interior_width();
            const ShortMenuItem& old_item = items[static_cast<std::size_t>(old_row)];
            // The old row goes back to the plain text attribute across the whole interior, and its
            // hot letter is then re-highlighted if it lies inside the interior.
            screen.field_attribute(Row(old_row), Column(0), cells, to_attribute(scheme->text));
            if (old_item.hot_letter != no_letter && old_item.hot_letter_index < cells)
                screen.field_attribute(Row(old_row), Column(old_item.hot_letter_index), 1,
                                       to_attribute(hot->hot_letter));
            screen.field_attribute(Row(new_row), Column(0), cells, to_attribute(hot->selection));
        });
    }
    replace_state(name, items[static_cast<std::size_t>(new_row)], new_row);
    return true;
}

std::optional<ShortMenuChoice> ShortMenu::short_menu_choice(const std::string& name) const {
    const State* current = state(name);
    if (!current) return std::nullopt;
    return ShortMenuChoice{current->hot_letter, current->row, current->text};
}

std::optional<std::string> ShortMenu::short_menu_item(const std::string& name) const {
    const State* current = state(name);
    if (!current) return std::nullopt;
    return current->text;
}

// Stores the first item whose text matches. When none matches, it still succeeds if the current
// item already has that text.
bool ShortMenu::set_short_menu_item(const std::string& name, const std::string& item) {
    const Attributes* menu = attributes(name);
    if (!menu) return false;
    for (std::size_t row = 0; row < menu->items.size(); ++row) {
        if (menu->items[row].text == item) {
            replace_state(name, menu->items[row], static_cast<int>(row));
            return true;
        }
    }
    const State* current = state(name);
    return current && current->text == item;
}

std::vector<std::pair<std::string, std::string>> ShortMenu::short_menu_states() const {
    std::vector<std::pair<std::string, std::string>> states;
    for (const Attributes& menu : smenu_attributes) {
        // A name already reported is skipped, so each menu name appears once even if it was
        // created twice.
        const bool reported =
            std::any_of(states.begin(), states.end(), [&](const auto& s) { return s.first == menu.name; });
        const State* current = state(menu.name);
        if (!reported && current) states.emplace_back(menu.name, current->text);
    }
    return states;
}

bool ShortMenu::set_short_menu_value(const std::string& name, const std::string& item, const std::string& value) {
    const Attributes* menu = attributes(name);
    if (!menu) return false;
    const auto found = std::find_if(menu->items.begin(), menu->items.end(),
                                    [&](const ShortMenuItem& i) { return i.text == item; });
    if (found == menu->items.end()) return false;
    const int row = static_cast<int>(found - menu->items.begin());
    // Any earlier value for the same menu and item is dropped first, so each pair keeps one value.
    // A closed menu shows the value when it is next drawn.
    std::erase_if(smenu_string, [&](const Value& v) { return v.name == name && v.item == item; });
    smenu_string.push_back({name, item, row, value});
    if (windows_.is_open(name))
        windows_.with_window(name, [&](Screen& screen) { write_value(screen, *menu, row, value); });
    return true;
}

bool ShortMenu::redraw_short_menu(const std::string& name) {
    const Attributes* menu = attributes(name);
    if (!menu) return false;
    const HotLetterColors* hot = colors(menu->scheme);
    // refresh_window restores the recorded position, size and colours before the contents are
    // drawn again.
    if (!hot || !windows_.refresh_window(name)) return false;
    return windows_.with_window(name, [&](Screen& screen) { draw(screen, *menu, *hot); });
}

void ShortMenu::draw(Screen& screen, const Attributes& menu, const HotLetterColors& hot) const {
    const int cells = screen.interior_width();
    const int rows = screen.interior_height();
    // Items beyond the interior height are not drawn.
    for (int row = 0; row < static_cast<int>(menu.items.size()) && row < rows; ++row) {
        const ShortMenuItem& item = menu.items[static_cast<std::size_t>(row)];
        // Cut to the interior: a longer text would wrap onto the next item, or scroll the
        // window when written on its last row.
        screen.set_cursor(Row(row), Column(0));
        screen.write(std::string_view(item.text).substr(0, static_cast<std::size_t>(cells)));
        if (item.hot_letter != no_letter && item.hot_letter_index < cells)
            screen.field_attribute(Row(row), Column(item.hot_letter_index), 1, to_attribute(hot.hot_letter));
        if (const Value* value = value_of(menu.name, item.text)) write_value(screen, menu, row, value->value);
    }
    const State* current = state(menu.name);
    // The selection highlight is applied last, so on the current row it covers the hot-letter
    // attribute.
    if (current && current->row < rows)
        screen.field_attribute(Row(current->row), Column(0), cells, to_attribute(hot.selection));
}

void ShortMenu::write_value(Screen& screen, const Attributes& menu, int row, const std::string& value) const {
    // The value column ends one cell before the right frame. A value column wider than the
    // window is cut to the interior rather than written outside it.
    const int cells = screen.interior_width();
    // With an interior of 20 cells and value_width 8, the value is written at column 12 with
    // length 8. With an interior of 5, column becomes -3, so length shrinks to 5 and column to 0.
    int column = cells - menu.value_width;
    int length = menu.value_width;
    if (column < 0) {
        length += column;
        column = 0;
    }
    length = std::min(length, cells);
    // Writes nothing for a zero or negative length or for a row below the interior.
    if (length <= 0 || row >= screen.interior_height()) return;
    screen.field_write(Row(row), Column(column), length, value);
}

const ShortMenu::Attributes* ShortMenu::attributes(const std::string& name) const {
    return first_row_with(smenu_attributes, &Attributes::name, name);
}

const HotLetterColors* ShortMenu::colors(const std::string& key) const {
    return first_row_with(smenu_colors, &HotLetterColors::key, key);
}

const ShortMenu::State* ShortMenu::state(const std::string& name) const {
    return first_row_with(smenu_state, &State::name, name);
}

const ShortMenu::Value* ShortMenu::value_of(const std::string& name, const std::string& item) const {
    for (const Value& v : smenu_string)
        if (v.name == name && v.item == item) return &v;
    return nullptr;
}

// Erase and re-append keeps exactly one state per menu name; the state moves to the end of
// smenu_state.
void ShortMenu::replace_state(const std::string& name, const ShortMenuItem& item, int row) {
    std::erase_if(smenu_state, [&](const State& s) { return s.name == name; });
    smenu_state.push_back({name, item.hot_letter, item.text, row});
}

}  // namespace orby
