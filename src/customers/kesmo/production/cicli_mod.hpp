#pragma once
// cicli_mod, the model cycles: a key screen (with the model to clone a new
// one from), then the header and the numbered rows ("ks_cicmrighe") of the
// model's operations, with the rows' calls and the total-time rule.
#include "platform/base/value.hpp"

namespace kesmo::production {

// The screen. The caller's cod_mciclo and work area come back on return.
base::Value cicli_mod();
// The total-time rule on the open model (CTM and LAVORAZ of its header). True.
bool cicli_mod_ctm();
// Calls of the row list: a row appended, deleted, a cell left.
bool cicli_mod_r_ins();
bool cicli_mod_r_del();
bool cicli_mod_r_v();

// Copies header `from` (its description, category and totals) into the
// current record of KS_CICMT and appends a copy of each of its rows under
// the code `to`. False when `from` is no model (nothing copied).
bool cloneModelCycle(const std::string& from, const std::string& to);

} // namespace kesmo::production
