// Long menus: filling from text, paging and jumping, and drawing a page.
#include "tui/long_menu.h"

#include "platform/base/cp437.h"
#include "platform/base/row_lookup.h"
#include "platform/terminal/key_codes.h"
#include "tui/hot_letters.h"

#include <algorithm>

namespace orby {

namespace {

// Carriage return counts as blank here, although fill_long_menu splits items only at line feeds.
bool has_token(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return c != ' ' && c != '\t' && c != '\n' && c != '\r'; });
}

}  // namespace

void LongMenu::set_long_menu_colors(const std::string& key, int text, int frame, int selection) {
    // Only the selection colour is kept in this module, with any earlier row for the key replaced.
    // Text and frame go to the window manager.
    std::erase_if(lmenu_colors, [&](const Selection& c) { return c.key == key; });
    lmenu_colors.push_back({key, selection});
    windows_.set_window_colors(key, text, frame);
}

void LongMenu::create_long_menu(const std::string& name, std::string_view border, int maximum_rows,
                                const std::string& scheme) {
    // Creation records only the frame, the row limit and the scheme. The window itself is defined
    // at each fill, when the items are known.
    std::erase_if(lmenu_permanent_attributes, [&](const Permanent& p) { return p.name == name; });
    lmenu_permanent_attributes.push_back({name, std::string(border), maximum_rows, scheme});
}

bool LongMenu::fill_long_menu(const std::string& name, std::string_view item_text) {
    const Permanent* created = permanent(name);
    if (!created) return false;
    // The old items are dropped first, so a blank text leaves the menu without items. Then
    // long_menu_count gives 0 and opening fails.
    std::erase_if(lmenu_transient_attributes, [&](const Transient& t) { return t.name == name; });
    // Emptying keeps the old state record: nothing can be chosen from an empty menu anyway.
    if (!has_token(item_text)) return true;
    std::erase_if(lmenu_state, [&](const State& s) { return s.name == name; });

    // Lists arrive with a line feed after every item (the catalog names) and may hold blank
    // lines (the categories text); an empty line is no item.
    std::vector<LongMenuItem> items;
    int longest = 0;
    std::size_t start = 0;
    // The test "<=" reads a last line that has no line feed after it. For "ab\n\ncd\n" the pieces
    // are "ab", an empty one that is skipped, "cd", and an empty one at the end. Carriage returns
    // stay in the item text.
    while (start <= item_text.size()) {
        const std::size_t cut = std::min(item_text.find('\n', start), item_text.size());
        if (cut > start) {
            LongMenuItem item;
            item.text = std::string(item_text.substr(start, cut - start));
            item.length = static_cast<int>(item.text.size());
            // The initial is the upper-cased first character, which may be a blank. Letter jumps
            // compare against it.
            item.initial = cp437::to_upper(static_cast<std::uint8_t>(item.text.front()));
            longest = std::max(longest, item.length);
            items.push_back(std::move(item));
        }
        start = cut + 1;
    }

    const int count = static_cast<int>(items.size());
    // The window shows at most maximum_rows items and at least one row. With 25 items and a limit
    // of 10 it shows 10; with 3 items it shows 3.
    const int visible = std::max(1, std::min(count, created->maximum_rows));
    // An item wider than the screen is cut at its edge rather than opening a window off screen.
    const int width = std::min(longest + 2, windows_.screen().columns());
    // The two extra rows are the frame. Width and height come from this fill, so a refill can
    // change the window's size.
    windows_.define_window(name, width, visible + 2, created->border, "", centred_title, created->scheme);
    // items is not empty here: has_token found a non-blank character, and it lies in some
    // non-empty line.
    const std::string first = items.front().text;
    // The width field holds the longest text. paint_row uses it as the width of the highlight.
    lmenu_transient_attributes.push_back({name, std::move(items), longest, visible, count - 1});
    lmenu_state.push_back({name, {0, 0, first}});
    return true;
}

// The entries are joined with line feeds. Empty entries vanish in fill_long_menu, and an entry
// that contains a line feed becomes several items.
bool LongMenu::fill_long_menu_from_list(const std::string& name, const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += '\n';
        text += items[i];
    }
    return fill_long_menu(name, text);
}

int LongMenu::long_menu_count(const std::string& name) const {
    const Transient* menu = transient(name);
    return menu ? static_cast<int>(menu->items.size()) : 0;
}

std::string LongMenu::long_menu_text(const std::string& name) const {
    std::string text;
    if (const Transient* menu = transient(name)) {
        for (std::size_t i = 0; i < menu->items.size(); ++i) {
            if (i > 0) text += '\n';
            text += menu->items[i].text;
        }
    }
    return text;
}

bool LongMenu::open_long_menu(const std::string& name, int column, int row) {
    const Transient* menu = transient(name);
    const State* current = state(name);
    const Permanent* created = permanent(name);
    if (!menu || !current || !created) return false;
    const Selection* selection = colors(created->scheme);
    if (!selection) return false;
    // A list too wide or too long for its place opens further left or up, so that it is whole.
    if (auto size = windows_.window_size(name)) {
        // The clamp keeps the window whole: on an 80-column screen a 30-wide window asked for at
        // column 60 opens at 50. A window wider than the screen opens at 0.
        column = std::max(0, std::min(column, windows_.screen().columns() - size->width));
        row = std::max(0, std::min(row, windows_.screen().rows() - size->height));
    }
    if (!windows_.open_window(name, column, row)) return false;
    return windows_.with_window(name, [&](Screen& screen) {
        draw_page(screen, *menu, current->position, selection->selection);
    });
}

bool LongMenu::close_long_menu(const std::string& name) { return windows_.close_window(name); }

bool LongMenu::select_long_menu(const std::string& name) { return windows_.select_window(name); }

bool LongMenu::long_menu_key(const std::string& name, int code) {
    const Transient* menu = transient(name);
    const State* current = state(name);
    if (!menu || !current) return false;
    const LongMenuState from = current->position;
    const int top = from.top;
    const int row = from.row;
    const int index = top + row;
    const int visible = menu->visible_rows;
    const int last = menu->last_index;

    switch (code) {
    case key::cursor_up:
        // There is no wrap. Up on the first item does nothing but still counts as handled, and
        // down on the last item does the same.
        if (index > 0) go_to(name, *menu, from, index - 1);
        return true;
    case key::cursor_down:
        if (index < last) go_to(name, *menu, from, index + 1);
        return true;
    case key::page_up:
        // Page up with the cursor below the top row first goes to the page's top item. Only from
        // the top row does it scroll a whole page, or to item 0 when less than a page lies above.
        if (row > 0)
            go_to(name, *menu, from, top);
        else if (top < visible)
            go_to(name, *menu, from, 0);
        else
            go_to(name, *menu, from, top - visible);
        return true;
    case key::page_down:
        if (index == last) return true;
        // From the bottom row, page down moves visible - 1 items, so one item stays in view. With
        // 10 rows and 30 items, index 9 goes to 18 and the page becomes 9 to 18. Index 20 would
        // pass 29, so it goes to 29. From any other row it goes to the page's bottom row.
        if (row == visible - 1)
            go_to(name, *menu, from, index + visible > last ? last : index + visible - 1);
        else
            go_to(name, *menu, from, top + visible - 1);
        return true;
    default:
        break;
    }
    const auto letter = typed_letter(code);
    if (!letter) return false;
    // The search starts after the current item and does not wrap. When no later item starts with
    // the letter, the key fails and nothing moves.
    for (int i = index + 1; i <= last; ++i) {
        if (menu->items[static_cast<std::size_t>(i)].initial == *letter) {
            go_to(name, *menu, from, i);
            return true;
        }
    }
    return false;
}

std::optional<std::string> LongMenu::long_menu_choice(const std::string& name) const {
    const State* current = state(name);
    // The state can outlive a fill that left no items, so the items are checked too.
    if (!transient(name) || !current) return std::nullopt;
    return current->position.item;
}

bool LongMenu::redraw_long_menu(const std::string& name) {
    const Transient* menu = transient(name);
    const State* current = state(name);
    const Permanent* created = permanent(name);
    if (!menu || !current || !created) return false;
    const Selection* selection = colors(created->scheme);
    if (!selection || !windows_.refresh_window(name)) return false;
    return windows_.with_window(name, [&](Screen& screen) {
        // The interior is cleared before the page is drawn, so rows of a longer earlier page do
        // not stay.
        screen.clear();
        draw_page(screen, *menu, current->position, selection->selection);
    });
}

std::optional<LongMenuState> LongMenu::long_menu_state(const std::string& name) const {
    const State* current = state(name);
    if (!current) return std::nullopt;
    return current->position;
}

void LongMenu::go_to(const std::string& name, const Transient& menu, const LongMenuState& from, int index) {
    const int visible = menu.visible_rows;
    LongMenuState to;
    if (index == 0) {
        to.top = 0;
        to.row = 0;
    } else if (index == menu.last_index) {
        to.row = visible - 1;
        to.top = index - (visible - 1);
    } else if (index < from.top) {
        to.top = index;
        to.row = 0;
    } else if (index > from.top + visible - 1) {
        to.row = visible - 1;
        to.top = index - (visible - 1);
    } else {
        to.top = from.top;
        to.row = index - from.top;
    }
    to.item = menu.items[static_cast<std::size_t>(index)].text;
    std::erase_if(lmenu_state, [&](const State& s) { return s.name == name; });
    lmenu_state.push_back({name, to});

    const Permanent* created = permanent(name);
    // The state is stored even for a closed menu. Only the painting needs the window to be open.
    if (!created || !windows_.is_open(name)) return;
    const Selection* selection = colors(created->scheme);
    const auto scheme = windows_.get_window_colors(created->scheme);
    if (!selection || !scheme) return;
    windows_.with_window(name, [&](Screen& screen) {
        // The old highlight is removed first. If the page did not scroll, only the new row is
        // painted. If it scrolled, the whole interior is cleared and the page is drawn afresh.
        paint_row(screen, menu, from.row, to_attribute(scheme->text));
        if (to.top == from.top) {
            paint_row(screen, menu, to.row, to_attribute(selection->selection));
        } else {
            screen.clear();
            draw_page(screen, menu, to, selection->selection);
        }
    });
}

void LongMenu::draw_page(Screen& screen, const Transient& menu, const LongMenuState& at, int selection) const {
    const int count = static_cast<int>(menu.items.size());
    // Rows and widths are clipped to the window's interior, which may come from an earlier fill.
    const int rows = std::min(menu.visible_rows, screen.interior_height());
    const int cells = screen.interior_width();
    for (int i = 0; i < rows && at.top + i < count; ++i) {
        const LongMenuItem& item = menu.items[static_cast<std::size_t>(at.top + i)];
        screen.field_write(Row(i), Column(0), std::min(item.length, cells), item.text);
    }
    paint_row(screen, menu, at.row, to_attribute(selection));
}

void LongMenu::paint_row(Screen& screen, const Transient& menu, int row, Attribute attribute) {
    // Clipped to the window as it stands: a menu refilled while open keeps its old window
    // until it is redrawn.
    if (row < 0 || row >= screen.interior_height()) return;
    // The highlight spans the longest item's width, clipped to the interior, not just the current
    // item's text.
    screen.field_attribute(Row(row), Column(0), std::min(menu.width, screen.interior_width()), attribute);
}

const LongMenu::Permanent* LongMenu::permanent(const std::string& name) const {
    return first_row_with(lmenu_permanent_attributes, &Permanent::name, name);
}

const LongMenu::Transient* LongMenu::transient(const std::string& name) const {
    return first_row_with(lmenu_transient_attributes, &Transient::name, name);
}

const LongMenu::State* LongMenu::state(const std::string& name) const {
    return first_row_with(lmenu_state, &State::name, name);
}

const LongMenu::Selection* LongMenu::colors(const std::string& key) const {
    return first_row_with(lmenu_colors, &Selection::key, key);
}

}  // namespace orby
