#pragma once
// fpr_NVR: the one entry of the retail line's programs (menu "Nuvela Retail").
//
// The twin of the clothing maker's dispatcher (customers/kesmo/base): the same
// switches, hot keys, site-role check and season choice, over the retail
// line's own keys and its season-bound label tables (sys_NVfiles).
#include <string>
#include <string_view>
#include <vector>

#include "customers/kesmo/base/fpr_kesmo.hpp"

namespace labels {

// "stagione" (CN) always shows the season table; "etich_nv" (CS) runs the
// retail label job once a season is chosen and the label tables are scoped.
const std::vector<kesmo::KeyRow>& retailKeyTable();

// fpr_NVR(cProg, cTipo): cTipo omitted (empty) is "CN". Always true.
bool fpr_NVR(const std::string& cProg, std::string_view cTipo = {});

} // namespace labels
