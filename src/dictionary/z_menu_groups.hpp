#pragma once
// Private to the menu tree: the entry makers its data files use, and the three
// groups of menus in tree order.
#include <initializer_list>
#include <string_view>
#include <vector>

#include "dictionary/z_menu.hpp"

namespace dict::menu {

MenuEntry separator(std::string_view level);
MenuEntry popup(std::string_view level, std::string_view caption, std::string_view barText);
// An item calling `program` with the literal arguments `args` (texts or logicals).
MenuEntry item(std::string_view level, std::string_view caption, std::string_view program,
               std::initializer_list<base::Value> args = {}, int image = 0);

// The master-table, accounting, sales, warehouse, production and
// customer-service menus: the first 145 entries.
void appendStandardMenus(std::vector<MenuEntry>& out);
// The retail line's and the clothing manufacturer's menus: the next 85.
void appendKesmoMenus(std::vector<MenuEntry>& out);
// The service and help menus that end the tree: the last 32.
void appendServiceMenus(std::vector<MenuEntry>& out);

} // namespace dict::menu
