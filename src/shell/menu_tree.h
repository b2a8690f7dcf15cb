// ORBY's main menu: the bar, its drop-down short menus, the long menus and the screen position
// of each, registered with the pulldown menu system in the order the settings file relies on.
#pragma once

#include "tui/pulldown_menu.h"

namespace orby {

inline constexpr const char* main_menu_name = "main_menu";
inline constexpr const char* menu_scheme = "Menu";

// The bar, the short menus with their relations and the file long menus (oPen, cOpy, Delete).
void build_menu_tree(PulldownMenu& menus);
// The long menus that list the open catalog's categories (Product Entry, Revise\Organize).
void create_category_menus(PulldownMenu& menus);

}  // namespace orby
