#pragma once
// The companion routines of the transport-document screen that the document
// engine carries: running totals, the row callbacks of its row browse
// ("pr42_righe") and the stock posting; the twins of the invoice's (pr41.hpp).
#include "documents/context.hpp"

namespace sales {

// pr42_tot: the running totals of the transport document, from the rows of
// Q_RIBOLL's scope, always drawn in ctx.CurWindow (when set). True.
bool pr42_tot(const documents::DocumentContext& ctx);

// The row callbacks (registered as "pr42_R_valid", "pr42_R_ins", "pr42_R_del").
bool pr42_R_INS();
bool pr42_R_valid();
bool pr42_R_DEL();

// pr42_mag: the stock posting of the transport document (kind "1", every
// article row).
bool pr42_mag(const documents::DocumentContext& ctx);

} // namespace sales
