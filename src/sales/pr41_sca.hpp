#pragma once
// The customer schedule of a sales invoice (TIPODOC "FT" in Q_SCARIG) and its
// view, bound to Ctrl+F4 in the invoice screen.
#include "documents/context.hpp"

namespace documents {
struct ScheduleKind;
}

namespace sales {

// How the kind is scheduled (TIPODOC "FT" in Q_SCARIG).
const documents::ScheduleKind& invoiceSchedule();

// pr41_sca: rebuilds the schedule of the invoice ctx.annofat + ctx.num_fat
// (documents::rebuildSchedule): the rows of Q_RIFATT's scope, the invoice
// schedule's rounding, IMPORTO and IVA written into the header, an advance
// row for ANTICIPO, DESCRIZ written. An invoice no longer on file loses its
// rows. Always true.
bool pr41_sca(const documents::DocumentContext& ctx);

// pr41_viscad: the schedule of the active document's invoice, read-only
// (documents::viewSchedule); false, doing nothing, unless the current table
// is Q_FATTUR and a document is active.
bool pr41_viscad();

} // namespace sales
