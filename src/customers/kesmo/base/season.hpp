#pragma once
// The current production season of this workstation (sys_stag) and the
// season-bound tables of the clothing maker (sys_KSfiles).
//
// A season code is three characters: the season letter of sys_aStag ("S"
// spring/summer, "W" autumn/winter) and the two-digit year, e.g. S14. Every
// season-bound table carries it in its leading key field STAG.
#include <string>
#include <string_view>
#include <vector>

namespace kesmo {

// sys_stag: the season chosen through stagioni, "" until one is chosen.
std::string currentSeason();
// Makes `code` the current season for the programs started afterwards
// (a program already running keeps the scope it was given).
void setCurrentSeason(std::string_view code);

// sys_KSfiles: the season-bound tables, in the order the dispatcher scopes them.
std::vector<std::string> seasonTables();

// Whether an index order is season-bound: the first four characters of its
// key expression, upper-cased, are "STAG".
bool seasonBoundKey(std::string_view keyExpression);

// The season scope: every table of seasonTables() is selected (opened shared
// with its index when it is not open), and each of its orders whose key is
// season-bound is scoped to `season` at both ends; the other orders stay
// open to every season. Each table is left on its last order, at the top.
// A table that cannot be opened is skipped (the user has been told). The
// scope lasts until the table is closed.
void applySeasonScope(const std::string& season);

} // namespace kesmo
