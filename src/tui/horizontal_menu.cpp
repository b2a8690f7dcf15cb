// The horizontal menu bar: item layout from the bar text, drawing, keys and redrawing.
#include "tui/horizontal_menu.h"

#include "platform/base/row_lookup.h"
#include "platform/terminal/key_codes.h"

#include <algorithm>

namespace orby {

namespace {

bool is_bar_space(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// The first character from "A" to "Z" and its index, or nothing.
std::optional<std::size_t> hot_letter_index(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] >= 'A' && text[i] <= 'Z') return i;
    return std::nullopt;
}

}  // namespace

void HorizontalMenu::set_horizontal_menu_colors(const std::string& key, int text, int frame, int hot_letter,
                                                int selection) {
    set_hot_letter_colors(horizontal_menu_colors, key, hot_letter, selection);
    windows_.set_window_colors(key, text, frame);
}

std::optional<MenuColors> HorizontalMenu::get_horizontal_menu_colors(const std::string& key) const {
    const HotLetterColors* hot = colors(key);
    const auto scheme = windows_.get_window_colors(key);
    if (!hot || !scheme) return std::nullopt;
    return MenuColors{scheme->text, scheme->frame, hot->hot_letter, hot->selection};
}

std::vector<std::string> HorizontalMenu::create_horizontal_menu(const std::string& name, std::string_view bar_text,
                                                                std::string_view border, const std::string& scheme) {
    // Only trailing blanks are cut here. Leading blanks stay in the view, so every offset into it
    // is also an offset into bar_text, and item columns count any leading spaces.
    std::string_view trimmed = bar_text;
    while (!trimmed.empty() && is_bar_space(trimmed.back())) trimmed.remove_suffix(1);

    std::vector<HorizontalMenuItem> items;
    std::size_t piece_start = 0;
    // The test is "<=" so that the piece after the last comma is read too. With no comma left,
    // find gives npos and min turns it into size. For "File, Edit" the pieces are [0,4) "File" at
    // column 0 and [5,10), which trims to "Edit" at column 6. Then piece_start becomes 11 and the
    // loop ends. An empty text yields one empty piece and no item.
    while (piece_start <= trimmed.size()) {
        const std::size_t comma = std::min(trimmed.find(',', piece_start), trimmed.size());
        std::size_t first = piece_start;
        std::size_t last = comma;
        while (first < last && is_bar_space(trimmed[first])) ++first;
        while (last > first && is_bar_space(trimmed[last - 1])) --last;
        // A piece with nothing left has no first character to place it by, so it is no item.
        if (first < last) {
            HorizontalMenuItem item;
            item.text = std::string(trimmed.substr(first, last - first));
            // The column is the offset in the bar text. The window is two cells wider than that
            // text, so this is an interior column of the bar.
            item.column = static_cast<int>(first);
            item.length = static_cast<int>(item.text.size());
            // The hot letter is the item's first capital from A to Z. For "eXit" at column 6 it is
            // 'X', with hot_letter_column 7. An item without a capital keeps no_hot_letter.
            if (auto index = hot_letter_index(item.text)) {
                item.hot_letter = static_cast<std::uint8_t>(item.text[*index]);
                item.hot_letter_column = item.column + static_cast<int>(*index);
            }
            items.push_back(std::move(item));
        }
        piece_start = comma + 1;
    }

    std::vector<std::string> texts;
    for (const HorizontalMenuItem& item : items) texts.push_back(item.text);
    // The item list is stored for drawing and for keys. The caller gets only the texts, which the
    // pulldown menu uses as keys for its chains.
    horizontal_menu_attributes.push_back({name, items, scheme});
    // The first item starts as current. A bar without items gets no state row, so
    // horizontal_menu_choice gives nothing and horizontal_menu_key fails for it.
    if (!items.empty()) horizontal_menu_state.push_back({name, items.front()});
    // The width uses the untrimmed text plus two cells for the frame. The height 3 gives one
    // interior row.
    windows_.define_window(name, static_cast<int>(bar_text.size()) + 2, 3, border, "", centred_title, scheme);
    return texts;
}

bool HorizontalMenu::open_horizontal_menu(const std::string& name, int column, int row) {
    const Attributes* menu = attributes(name);
    if (!menu) return false;
    const HotLetterColors* hot = colors(menu->scheme);
    // The colours are looked up under the menu's scheme key, not its name. Without them the window
    // is not opened.
    if (!hot || !windows_.open_window(name, column, row)) return false;
    return draw_bar(name, *menu, *hot);
}

bool HorizontalMenu::close_horizontal_menu(const std::string& name) { return windows_.close_window(name); }

bool HorizontalMenu::select_horizontal_menu(const std::string& name) { return windows_.select_window(name); }

std::optional<std::string> HorizontalMenu::current_window_name() const { return windows_.current_window_name(); }

std::optional<HorizontalMenuChoice> HorizontalMenu::horizontal_menu_choice(const std::string& name) const {
    const State* current = state(name);
    if (!current) return std::nullopt;
    return HorizontalMenuChoice{current->current.hot_letter, current->current.text};
}

bool HorizontalMenu::horizontal_menu_key(const std::string& name, int code) {
    const Attributes* menu = attributes(name);
    const State* current = state(name);
    if (!menu || !current || menu->items.empty()) return false;
    const std::vector<HorizontalMenuItem>& items = menu->items;
    // This is copied, not referenced. current points into horizontal_menu_state, which the
    // erase_if and push_back below rewrite, and the old item is still needed for repainting.
    const HorizontalMenuItem old = current->current;
    const auto position = std::find(items.begin(), items.end(), old);
    // If the stored item is no longer among the items, index 0 is used as the current one.
    const std::size_t index = position == items.end() ? 0 : static_cast<std::size_t>(position - items.begin());

    std::size_t next = index;
    if (code == key::cursor_left) {
        // Left wraps: with 3 items, index 0 goes to 2.
        next = index == 0 ? items.size() - 1 : index - 1;
    } else if (code == key::cursor_right) {
        // Right wraps: with 3 items, index 2 goes to 0.
        next = index + 1 == items.size() ? 0 : index + 1;
    } else {
        const auto letter = typed_letter(code);
        if (!letter) return false;
        // The first item in bar order with that letter wins, even if it is already the current
        // one. typed_letter upper-cases the key, so 'f' finds the hot letter 'F'.
        const auto match = std::find_if(items.begin(), items.end(), [&](const HorizontalMenuItem& item) {
            return item.hot_letter != no_hot_letter && item.hot_letter == *letter;
        });
        if (match == items.end()) return false;
        next = static_cast<std::size_t>(match - items.begin());
    }
    const HorizontalMenuItem chosen = items[next];

    // The state row is replaced rather than edited in place, so the bar keeps one state row.
    std::erase_if(horizontal_menu_state, [&](const State& s) { return s.name == name; });
    horizontal_menu_state.push_back({name, chosen});

    const HotLetterColors* hot = colors(menu->scheme);
    const auto scheme = windows_.get_window_colors(menu->scheme);
    // Without colours the new state is kept but nothing is repainted, and the key still counts as
    // handled.
    if (hot && scheme) {
        windows_.with_window(name, [&](Screen& screen) {
            // The old item goes back to text colour, which also covers its hot letter, so that
            // letter is painted again. The selection is painted last, so it wins when the chosen
            // item is the old one.
            screen.field_attribute(Row(0), Column(old.column), old.length, to_attribute(scheme->text));
            if (old.hot_letter != no_hot_letter)
                screen.field_attribute(Row(0), Column(old.hot_letter_column), 1, to_attribute(hot->hot_letter));
            screen.field_attribute(Row(0), Column(chosen.column), chosen.length, to_attribute(hot->selection));
        });
    }
    return true;
}

bool HorizontalMenu::redraw_horizontal_menu(const std::string& name) {
    const Attributes* menu = attributes(name);
    // The window is refreshed before the bar is drawn again on it. A bar whose window cannot be
    // refreshed is not drawn.
    if (!menu || !windows_.refresh_window(name)) return false;
    const HotLetterColors* hot = colors(menu->scheme);
    if (!hot) return false;
    return draw_bar(name, *menu, *hot);
}

bool HorizontalMenu::draw_bar(const std::string& name, const Attributes& menu, const HotLetterColors& hot) {
    const State* current = state(name);
    // The highlight is painted straight from the state: feeding the current item's hot letter
    // back as a key would lose it for an item without one, or jump to an earlier item that
    // shares the letter.
    return windows_.with_window(name, [&](Screen& screen) {
        draw_items(screen, menu, hot);
        // Without a state row (a bar without items) only the texts and hot letters are drawn.
        if (current)
            screen.field_attribute(Row(0), Column(current->current.column), current->current.length,
                                   to_attribute(hot.selection));
    });
}

void HorizontalMenu::draw_items(Screen& screen, const Attributes& menu, const HotLetterColors& hot) const {
    for (const HorizontalMenuItem& item : menu.items) {
        // Each item is written at its own column. The blanks and commas between items are not
        // written.
        screen.field_write(Row(0), Column(item.column), item.length, item.text);
        if (item.hot_letter != no_hot_letter)
            screen.field_attribute(Row(0), Column(item.hot_letter_column), 1, to_attribute(hot.hot_letter));
    }
}

const HorizontalMenu::Attributes* HorizontalMenu::attributes(const std::string& name) const {
    return first_row_with(horizontal_menu_attributes, &Attributes::name, name);
}

const HotLetterColors* HorizontalMenu::colors(const std::string& key) const {
    return first_row_with(horizontal_menu_colors, &HotLetterColors::key, key);
}

const HorizontalMenu::State* HorizontalMenu::state(const std::string& name) const {
    return first_row_with(horizontal_menu_state, &State::name, name);
}

}  // namespace orby
