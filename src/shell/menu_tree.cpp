// The menu tree: texts, sizes, positions and relations of every menu.
#include "shell/menu_tree.h"

#include "shell/keyboard_layouts.h"

namespace orby {
namespace {

// The drop-downs below are placed at columns 2, 10, 20 and 31, where File, sYstem, Catalog and
// Invoicing begin in this text. Quit is given no relation here.
constexpr std::string_view bar_text = "  File,   sYstem,   Catalog,   Invoicing,    Master,   Quit  ";

PulldownObject bar() { return {MenuKind::s_horizontal_menu, main_menu_name}; }
PulldownObject short_menu(const char* name) { return {MenuKind::s_short_menu, name}; }
PulldownObject long_menu(const char* name) { return {MenuKind::s_long_menu, name}; }
PulldownObject action(const char* name) { return {MenuKind::s_action, name}; }

// Actions leave column and row at 0, since only submenus are placed on screen.
struct Child {
    PulldownObject object;
    int column = 0;
    int row = 0;
};

// The short menu is created before its relations are added. Children are related in the order
// listed, which need not match the item order.
void short_menu_with_children(PulldownMenu& menus, const char* name, std::string_view items, int value_width,
                              int window_width, std::initializer_list<Child> children) {
    menus.create_pulldown_short_menu(name, items, value_width, window_width, menu_scheme);
    for (const Child& child : children) menus.add_menu_relation(short_menu(name), child.object, child.column, child.row);
}

}  // namespace

// Short menus are created in the order File, sYstem, Invoicing, Catalog, Master, Colors, Window,
// Menu, Keyboard. save_settings writes short-menu states in creation order, so this order becomes
// the order of the state records in the file.
void build_menu_tree(PulldownMenu& menus) {
    menus.create_main_menu(main_menu_name, bar_text, 0, 0, menu_scheme);
    menus.add_menu_relation(bar(), short_menu("File"), 2, 2);
    menus.add_menu_relation(bar(), short_menu("sYstem"), 10, 2);
    menus.add_menu_relation(bar(), short_menu("Catalog"), 20, 2);
    menus.add_menu_relation(bar(), short_menu("Invoicing"), 31, 2);
    menus.add_menu_relation(bar(), short_menu("Master"), 44, 2);

    short_menu_with_children(menus, "File", "Create\noPen\ncLose\nDelete\ncOpy", 8, 8,
                             {{action("Create")},
                              {long_menu("oPen"), 2, 5},
                              {action("cLose")},
                              {long_menu("cOpy"), 2, 8},
                              {long_menu("Delete"), 2, 7}});
    // The file lists are created empty here; refresh_file_lists fills them with the catalog names.
    for (const char* file_list : {"oPen", "cOpy", "Delete"}) menus.create_pulldown_long_menu(file_list, 10, menu_scheme);

    // The value beside Keyboard is the layout in use; its column fits the longest of them.
    static_assert(8 + 1 + widest_layout_value() <= 24 - 2, "a layout name overlaps the Keyboard item");
    // The value column width comes from the layouts. ": Multimate" is 11 characters, so 8 + 1 + 11
    // = 20, which stays within 24 − 2 = 22, as the static_assert checks.
    short_menu_with_children(menus, "sYstem", "Colors\nKeyboard", widest_layout_value(), 24,
                             {{short_menu("Colors"), 18, 4}, {short_menu("Keyboard"), 20, 5}});
    short_menu_with_children(menus, "Invoicing", "Letter Head\nFooter\nTax\nShipping\nPayment", 13, 13,
                             {{action("Letter Head")}, {action("Footer")}, {action("Tax")}, {action("Shipping")},
                              {action("Payment")}});
    // Product Entry and Revise\Organize are related here, but their long menus are created by
    // create_category_menus.
    short_menu_with_children(menus, "Catalog", "Title\nCategories\nProduct Entry\nRevise\\Organize\nNews", 17, 17,
                             {{action("Title")},
                              {action("News")},
                              {action("Categories")},
                              {long_menu("Product Entry"), 20, 6},
                              {long_menu("Revise\\Organize"), 20, 7}});
    short_menu_with_children(menus, "Master", "Directory\ndrive A:\ndrive B:", 11, 11,
                             {{action("drive A:")}, {action("drive B:")}, {action("Directory")}});
    // Window and Menu both hold a "Screen" and a "Frame". The command table tells them apart by
    // the short menu's name.
    short_menu_with_children(menus, "Colors", "Window\nMenu", 8, 8,
                             {{short_menu("Window"), 18, 6}, {short_menu("Menu"), 18, 7}});
    short_menu_with_children(menus, "Window", "Screen\nFrame", 8, 8, {{action("Frame")}, {action("Screen")}});
    short_menu_with_children(menus, "Menu", "Screen\nFrame\nHighlight\nMenu bar", 11, 11,
                             {{action("Screen")}, {action("Frame")}, {action("Menu bar")}, {action("Highlight")}});
    // These item texts must equal the KeyboardLayout items, because choose_layout looks layouts up
    // by exact item text.
    short_menu_with_children(menus, "Keyboard", "WordStar\nMultimate\nSprint", 13, 13,
                             {{action("WordStar")}, {action("Multimate")}, {action("Sprint")}});
}

// These lists get their rows from fill_category_lists when a catalog's categories are known.
void create_category_menus(PulldownMenu& menus) {
    menus.create_pulldown_long_menu("Product Entry", 14, menu_scheme);
    menus.create_pulldown_long_menu("Revise\\Organize", 14, menu_scheme);
}

}  // namespace orby
