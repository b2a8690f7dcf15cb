// The pulldown menu: the controller of ORBY's main menu. A horizontal bar whose items drop
// down short menus, which open further short menus, long menus or run commands. The shell
// registers the menu tree once as parent -> child relations and then hands every key to
// pulldown_key while the main menu owns the screen; the controller opens and closes the menus,
// remembers which ones are open under each bar item (reopening them when the user comes back
// along the bar), and calls back into the shell when a leaf is chosen. Menus never act
// themselves: every command is the shell's.
#pragma once

#include "tui/horizontal_menu.h"
#include "tui/long_menu.h"
#include "tui/short_menu.h"
#include "tui/window_manager.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orby {

enum class MenuKind { s_horizontal_menu, s_short_menu, s_long_menu, s_action };

// A menu object: its name is the item text of the parent that leads to it, and the window
// name of a menu.
struct PulldownObject {
    MenuKind kind;
    std::string name;
    friend bool operator==(const PulldownObject&, const PulldownObject&) = default;
};

// What the shell does for the menus. Each call returns false when the shell does not handle
// its argument; the controller then ignores the choice. A command that is done with its menu
// closes it through close_innermost_menu.
class PulldownShell {
public:
    virtual ~PulldownShell() = default;
    // An s_action object was chosen in the short menu `menu`.
    virtual bool run_menu_command(const std::string& menu, const std::string& action) = 0;
    // An s_long_menu object was chosen whose long menu has nothing to list (never filled, or
    // filled with no items).
    virtual bool run_empty_long_menu(const std::string& name) = 0;
    // Enter on an item of an open long menu.
    virtual bool long_menu_chosen(const std::string& menu, const std::string& item) = 0;
    // Enter on the terminating (last) bar item.
    virtual bool quit() = 0;
};

class PulldownMenu {
public:
    PulldownMenu(WindowManager& windows, PulldownShell& shell)
        : horizontal_(windows), short_(windows), long_(windows), shell_(shell) {}

    // The same five attributes for the bar, short and long menus (long menus keep text, frame
    // and selection only).
    void set_menu_colors(const std::string& key, int text, int frame, int hot_letter, int selection);
    std::optional<MenuColors> get_menu_colors(const std::string& key) const;

    // Creates and opens the bar, with an empty chain of open menus for every bar item; the
    // last item terminates the program.
    bool create_main_menu(const std::string& bar_name, std::string_view bar_text, int column, int row,
                          const std::string& scheme);
    void create_pulldown_short_menu(const std::string& name, std::string_view item_text, int value_width,
                                    int window_width, const std::string& scheme);
    void create_pulldown_long_menu(const std::string& name, int visible_rows, const std::string& scheme);
    // Column and row are the screen position where the child's window opens (0, 0 for actions).
    void add_menu_relation(const PulldownObject& parent, const PulldownObject& child, int column, int row);

    // Handles one key; false when nothing took it.
    bool pulldown_key(int code);
    // Closes the innermost menu open under the current bar item, as Esc would; false when
    // none is open. Commands call it when they are done with the list that started them.
    bool close_innermost_menu();
    // Every leaf of the menu tree as (parent menu, leaf): the actions with the short menu they
    // sit in, and the long menus with the menu that opens them.
    std::vector<std::pair<PulldownObject, PulldownObject>> menu_leaves() const;
    // The help topic under the cursor: the current bar item when nothing is open under it,
    // else the current item of the innermost short menu, or the name of the innermost long menu.
    std::optional<std::string> pulldown_cursor_item() const;
    // Redraws the bar and the menus open under the current bar item, outermost first.
    bool redraw_main_menu();

    // The kind of object an item of a menu leads to (the bar is named by its bar name), found
    // by name among every parent of that name; nothing for an item that leads nowhere.
    std::optional<MenuKind> item_kind(const std::string& menu, const std::string& item) const;

    // The open menus under a bar item, innermost first.
    std::optional<std::vector<PulldownObject>> pulldown_chain(const std::string& bar_item) const;

    // The operations of the driven menus that the shell uses.
    bool fill_long_menu(const std::string& name, std::string_view item_text) {
        return long_.fill_long_menu(name, item_text);
    }
    bool fill_long_menu_from_list(const std::string& name, const std::vector<std::string>& items) {
        return long_.fill_long_menu_from_list(name, items);
    }
    std::string long_menu_text(const std::string& name) const { return long_.long_menu_text(name); }
    int long_menu_count(const std::string& name) const { return long_.long_menu_count(name); }
    std::optional<std::string> long_menu_choice(const std::string& name) const { return long_.long_menu_choice(name); }
    bool redraw_long_menu(const std::string& name) { return long_.redraw_long_menu(name); }
    bool set_short_menu_item(const std::string& name, const std::string& item) {
        return short_.set_short_menu_item(name, item);
    }
    std::optional<std::string> short_menu_item(const std::string& name) const { return short_.short_menu_item(name); }
    std::vector<std::pair<std::string, std::string>> short_menu_states() const { return short_.short_menu_states(); }
    bool set_short_menu_value(const std::string& name, const std::string& item, const std::string& value) {
        return short_.set_short_menu_value(name, item, value);
    }

    HorizontalMenu& horizontal_menus() { return horizontal_; }
    ShortMenu& short_menus() { return short_; }
    LongMenu& long_menus() { return long_; }

private:
    struct Relation {
        PulldownObject parent;
        PulldownObject child;
        int column;
        int row;
    };
    struct Chain {
        std::string bar_item;
        std::vector<PulldownObject> open;  // innermost first
    };

    std::optional<std::string> current_bar_item() const;
    Chain* chain(const std::string& bar_item);
    const Chain* chain(const std::string& bar_item) const;
    const Relation* relation(const PulldownObject& parent, const std::string& child_name) const;
    void close_menu(const PulldownObject& menu);
    bool reopen_menu(const PulldownObject& menu, int column, int row);
    void close_chain(const std::string& bar_item);
    void reopen_chain(const std::string& bar_item);
    // Closes what is open under the current item, moves the bar, reopens under the new item.
    bool move_bar(int code);
    bool choose(const std::string& bar_item);
    bool open_child(const std::string& bar_item, const Relation& relation);

    HorizontalMenu horizontal_;
    ShortMenu short_;
    LongMenu long_;
    PulldownShell& shell_;
    std::optional<PulldownObject> bar_;
    std::vector<Relation> pulldn_relation;
    std::vector<Chain> pulldn_chain;
    std::optional<std::string> pulldn_terminate;
};

}  // namespace orby
