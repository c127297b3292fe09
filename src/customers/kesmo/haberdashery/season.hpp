#pragma once
// The season the haberdashery screens work in and the season scope of its
// tables: every tag whose key begins with STAG limited at both ends to the
// season, so that walks from the top see only its records and GSeek puts the
// season in front of a key.
#include <string>
#include <vector>

namespace table {
class WorkArea;
}

namespace kesmo::haberdashery {

// sys_stag, three characters (blank when no season is chosen).
std::string season();

// Limits every STAG tag of `w` to the season; the controlling order stays.
void scopeSeason(table::WorkArea& w);
// Limits the controlling order of `w` to the season followed by `rest` at
// both ends (an empty `rest`: the season alone).
void narrow(table::WorkArea& w, const std::string& rest);

// The entries of a site list (sys_aCmpTipo, sys_aSupCat): empty when unset.
std::vector<std::string> siteList(const char* name);

} // namespace kesmo::haberdashery
