#pragma once
// cicli_cod, the cycle table: a key screen, then the cycle's fields and the
// cell-edit list of its sub-cycles ("sottocicli"), with the list's calls and
// the composite-time rule. Reached from the production-by-cart screen only.
#include "platform/base/value.hpp"

namespace kesmo::production {

// The screen; .F. at once when it is running already further up.
base::Value cicli_cod();
// The composite-time rule on the open cycle, its time field made read-only
// or open again. True.
bool cicli_ctm();
// Calls of the sub-cycle list: a row appended, a cell left, a row deleted.
bool sottocicli_ins();
bool Sottocicli_v();
bool sottocicli_del();

} // namespace kesmo::production
