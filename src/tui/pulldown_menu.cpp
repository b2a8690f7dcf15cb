// The pulldown menu controller: relations, chains of open menus per bar item, and keys.
#include "tui/pulldown_menu.h"

#include "platform/base/cp437.h"
#include "platform/base/row_lookup.h"
#include "platform/terminal/key_codes.h"

#include <algorithm>

namespace orby {

// One key gives the same colours to all three menu modules. The long menu takes no hot-letter
// colour.
void PulldownMenu::set_menu_colors(const std::string& key, int text, int frame, int hot_letter, int selection) {
    horizontal_.set_horizontal_menu_colors(key, text, frame, hot_letter, selection);
    short_.set_short_menu_colors(key, text, frame, hot_letter, selection);
    long_.set_long_menu_colors(key, text, frame, selection);
}

std::optional<MenuColors> PulldownMenu::get_menu_colors(const std::string& key) const {
    // The colours are read back from the bar module only. That module returns nothing until both
    // its own table and the window manager hold the key.
    return horizontal_.get_horizontal_menu_colors(key);
}

bool PulldownMenu::create_main_menu(const std::string& bar_name, std::string_view bar_text, int column, int row,
                                    const std::string& scheme) {
    const std::vector<std::string> items =
        horizontal_.create_horizontal_menu(bar_name, bar_text, single_border, scheme);
    for (const std::string& item : items) {
        // Chains are keyed by item text, so two bar items with the same text share one chain. A
        // chain left from an earlier bar with the same text is reset to empty.
        std::erase_if(pulldn_chain, [&](const Chain& c) { return c.bar_item == item; });
        pulldn_chain.push_back({item, {}});
    }
    // Enter on the last bar item ends the program (see pulldown_key). An empty bar leaves no such
    // item.
    pulldn_terminate.reset();
    if (!items.empty()) pulldn_terminate = items.back();
    // The bar is recorded even if it fails to open, so keys and redraws still refer to it.
    bar_ = PulldownObject{MenuKind::s_horizontal_menu, bar_name};
    return horizontal_.open_horizontal_menu(bar_name, column, row);
}

void PulldownMenu::create_pulldown_short_menu(const std::string& name, std::string_view item_text, int value_width,
                                              int window_width, const std::string& scheme) {
    short_.create_short_menu(name, item_text, value_width, window_width, single_border, scheme);
}

void PulldownMenu::create_pulldown_long_menu(const std::string& name, int visible_rows, const std::string& scheme) {
    long_.create_long_menu(name, single_border, visible_rows, scheme);
}

void PulldownMenu::add_menu_relation(const PulldownObject& parent, const PulldownObject& child, int column, int row) {
    // Relations are appended without a duplicate check. relation() uses the first one that
    // matches.
    pulldn_relation.push_back({parent, child, column, row});
}

bool PulldownMenu::pulldown_key(int code) {
    const auto bar_item = current_bar_item();
    if (!bar_item) return false;
    const Chain* open = chain(*bar_item);
    if (!open) return false;

    // Left and right move the bar even while menus are open. move_bar closes the old item's chain
    // and reopens the new item's chain.
    if (code == key::cursor_left || code == key::cursor_right) return move_bar(code);

    if (code == key::enter) {
        // Enter on the last bar item quits even when menus are open under it.
        if (pulldn_terminate && *bar_item == *pulldn_terminate) return shell_.quit();
        return choose(*bar_item);
    }

    // Escape fails when no menu is open under the current bar item.
    if (code == key::escape) return close_innermost_menu();

    if (open->open.empty()) {
        // A hot letter on the bar moves there and drops down its menu at once. When menus are
        // still recorded under the new item, reopening them is the drop-down: choosing again
        // would run the current item of the innermost one, a command nobody asked for.
        if (!move_bar(code)) return false;
        const auto new_item = current_bar_item();
        const Chain* now_open = new_item ? chain(*new_item) : nullptr;
        // The result of choose is ignored: once the bar has moved, the key counts as handled.
        if (new_item && now_open && now_open->open.empty()) choose(*new_item);
        return true;
    }

    const PulldownObject innermost = open->open.front();
    // Keys for a long menu only move its cursor. A long item is chosen only with Enter, through
    // choose.
    if (innermost.kind == MenuKind::s_long_menu) return long_.long_menu_key(innermost.name, code);
    if (innermost.kind != MenuKind::s_short_menu) return false;

    // The key must first move the short menu's cursor. If it fails, nothing is chosen.
    if (!short_.short_menu_key(innermost.name, code)) return false;
    // Typing an item's hot letter chooses it at once; up and down only move.
    const auto choice = short_.short_menu_choice(innermost.name);
    // This repeats typed_letter's range check. A choice is made only when the key's upper-case
    // form equals the new current item's hot letter, so a key that merely moves the cursor chooses
    // nothing.
    if (choice && code >= 1 && code <= 255 && choice->hot_letter != no_hot_letter &&
        cp437::to_upper(static_cast<std::uint8_t>(code)) == choice->hot_letter)
        choose(*bar_item);
    return true;
}

bool PulldownMenu::close_innermost_menu() {
    const auto bar_item = current_bar_item();
    Chain* open = bar_item ? chain(*bar_item) : nullptr;
    if (!open || open->open.empty()) return false;
    // The front of a chain is its innermost menu, so this closes the newest window and forgets it.
    close_menu(open->open.front());
    open->open.erase(open->open.begin());
    return true;
}

std::vector<std::pair<PulldownObject, PulldownObject>> PulldownMenu::menu_leaves() const {
    std::vector<std::pair<PulldownObject, PulldownObject>> leaves;
    // Actions and long menus are the relations that run something. Each is paired with its parent,
    // in the order the relations were added.
    for (const Relation& r : pulldn_relation)
        if (r.child.kind == MenuKind::s_action || r.child.kind == MenuKind::s_long_menu)
            leaves.emplace_back(r.parent, r.child);
    return leaves;
}

std::optional<std::string> PulldownMenu::pulldown_cursor_item() const {
    const auto bar_item = current_bar_item();
    if (!bar_item) return std::nullopt;
    const Chain* open = chain(*bar_item);
    if (!open || open->open.empty()) return bar_item;
    const PulldownObject& innermost = open->open.front();
    if (innermost.kind == MenuKind::s_short_menu) return short_.short_menu_item(innermost.name);
    // For a long menu the menu's own name is given, not its current item.
    if (innermost.kind == MenuKind::s_long_menu) return innermost.name;
    return std::nullopt;
}

bool PulldownMenu::redraw_main_menu() {
    if (!bar_ || !horizontal_.redraw_horizontal_menu(bar_->name)) return false;
    const auto bar_item = current_bar_item();
    const Chain* open = bar_item ? chain(*bar_item) : nullptr;
    if (!open) return true;
    const std::vector<PulldownObject> menus = open->open;
    // The chain is walked from the back, outermost first, so each inner menu is drawn over its
    // parent. Failed redraws are ignored.
    for (auto menu = menus.rbegin(); menu != menus.rend(); ++menu) {
        if (menu->kind == MenuKind::s_short_menu) short_.redraw_short_menu(menu->name);
        if (menu->kind == MenuKind::s_long_menu) long_.redraw_long_menu(menu->name);
    }
    return true;
}

std::optional<std::vector<PulldownObject>> PulldownMenu::pulldown_chain(const std::string& bar_item) const {
    const Chain* open = chain(bar_item);
    if (!open) return std::nullopt;
    // The copy lists the innermost menu first.
    return open->open;
}

std::optional<std::string> PulldownMenu::current_bar_item() const {
    if (!bar_) return std::nullopt;
    const auto choice = horizontal_.horizontal_menu_choice(bar_->name);
    if (!choice) return std::nullopt;
    return choice->item;
}

PulldownMenu::Chain* PulldownMenu::chain(const std::string& bar_item) {
    return first_row_with(pulldn_chain, &Chain::bar_item, bar_item);
}

const PulldownMenu::Chain* PulldownMenu::chain(const std::string& bar_item) const {
    return first_row_with(pulldn_chain, &Chain::bar_item, bar_item);
}

std::optional<MenuKind> PulldownMenu::item_kind(const std::string& menu, const std::string& item) const {
    // This matches the parent by name only, whatever its kind, unlike relation(), which compares
    // the whole parent.
    for (const Relation& r : pulldn_relation)
        if (r.parent.name == menu && r.child.name == item) return r.child.kind;
    return std::nullopt;
}

const PulldownMenu::Relation* PulldownMenu::relation(const PulldownObject& parent,
                                                     const std::string& child_name) const {
    for (const Relation& r : pulldn_relation)
        if (r.parent == parent && r.child.name == child_name) return &r;
    return nullptr;
}

void PulldownMenu::close_menu(const PulldownObject& menu) {
    if (menu.kind == MenuKind::s_short_menu) short_.close_short_menu(menu.name);
    if (menu.kind == MenuKind::s_long_menu) long_.close_long_menu(menu.name);
}

bool PulldownMenu::reopen_menu(const PulldownObject& menu, int column, int row) {
    if (menu.kind == MenuKind::s_short_menu) return short_.open_short_menu(menu.name, column, row);
    if (menu.kind == MenuKind::s_long_menu) return long_.open_long_menu(menu.name, column, row);
    return false;
}

void PulldownMenu::close_chain(const std::string& bar_item) {
    const Chain* open = chain(bar_item);
    if (!open) return;
    // The windows close but the chain stays recorded, so reopen_chain can bring it back.
    for (const PulldownObject& menu : open->open) close_menu(menu);
}

void PulldownMenu::reopen_chain(const std::string& bar_item) {
    Chain* open = chain(bar_item);
    if (!open || !bar_) return;
    // Outermost first, each at the position its parent's relation gives. A menu that cannot
    // open any more (a long menu emptied meanwhile, by cLose for instance) ends the chain
    // there: it and what was open inside it are forgotten rather than drawn from stale items.
    PulldownObject parent = *bar_;
    // kept starts past the end. If even the outermost menu fails to reopen, the whole chain is
    // erased.
    std::size_t kept = open->open.size();
    for (std::size_t i = open->open.size(); i-- > 0;) {
        const PulldownObject menu = open->open[i];
        const Relation* link = relation(parent, menu.name);
        // A relation found by name whose child has another kind also ends the chain. For a chain
        // [C, B, A] where A reopens and B fails, kept is 2, and the erase drops C and B.
        if (!link || link->child != menu || !reopen_menu(menu, link->column, link->row)) break;
        kept = i;
        parent = menu;
    }
    open->open.erase(open->open.begin(), open->open.begin() + static_cast<std::ptrdiff_t>(kept));
}

bool PulldownMenu::move_bar(int code) {
    if (!bar_) return false;
    const auto before = current_bar_item();
    // The old chain is closed before the key is tried. Whatever item is current afterwards has its
    // chain reopened, including the old one when the key fails.
    if (before) close_chain(*before);
    const bool moved = horizontal_.horizontal_menu_key(bar_->name, code);
    if (const auto after = current_bar_item()) reopen_chain(*after);
    return moved;
}

bool PulldownMenu::choose(const std::string& bar_item) {
    const Chain* open = chain(bar_item);
    if (!open || !bar_) return false;
    // With nothing open, the bar's own relation for this item says what to open or run.
    if (open->open.empty()) {
        const Relation* link = relation(*bar_, bar_item);
        return link && open_child(bar_item, *link);
    }
    const PulldownObject innermost = open->open.front();
    if (innermost.kind == MenuKind::s_short_menu) {
        const auto item = short_.short_menu_item(innermost.name);
        // The short menu's current item selects a relation whose parent is that short menu.
        const Relation* link = item ? relation(innermost, *item) : nullptr;
        return link && open_child(bar_item, *link);
    }
    if (innermost.kind == MenuKind::s_long_menu) {
        const auto item = long_.long_menu_choice(innermost.name);
        // A long menu's item goes to the shell together with the menu's name.
        return item && shell_.long_menu_chosen(innermost.name, *item);
    }
    return false;
}

bool PulldownMenu::open_child(const std::string& bar_item, const Relation& relation) {
    const PulldownObject child = relation.child;
    switch (child.kind) {
    case MenuKind::s_action:
        // An action runs at once and is not added to the chain.
        return shell_.run_menu_command(relation.parent.name, child.name);
    case MenuKind::s_short_menu:
        if (!short_.open_short_menu(child.name, relation.column, relation.row)) return false;
        break;
    case MenuKind::s_long_menu:
        // An empty long menu, or one that fails to open, is handed to the shell and not recorded
        // in the chain.
        if (long_.long_menu_count(child.name) == 0 ||
            !long_.open_long_menu(child.name, relation.column, relation.row))
            return shell_.run_empty_long_menu(child.name);
        break;
    case MenuKind::s_horizontal_menu:
        return false;
    }
    Chain* open = chain(bar_item);
    if (!open) return false;
    // The new menu goes to the front, where pulldown_key and close_innermost_menu look for the
    // innermost one.
    open->open.insert(open->open.begin(), child);
    return true;
}

}  // namespace orby
