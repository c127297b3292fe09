#pragma once
// The customer schedule of an accompanying invoice (TIPODOC "FC" in Q_SCARIG)
// and its view, bound to Ctrl+F4 in the accompanying-invoice screen.
#include "documents/context.hpp"

namespace documents {
struct ScheduleKind;
}

namespace sales {

// How the kind is scheduled (TIPODOC "FC" in Q_SCARIG).
const documents::ScheduleKind& accompanyingSchedule();

// pr46_sca: rebuilds the schedule of the accompanying invoice ctx.annofat +
// ctx.num_fat (its annofac and num_fac) from the rows of Q_RIFFAC's scope
// (documents::rebuildSchedule with the accompanying schedule's rounding: no
// advance, rate, withholding or contribution; DESCRIZ not written), and
// writes IMPORTO and IVA into its Q_FATACC header. Always true.
bool pr46_sca(const documents::DocumentContext& ctx);

// pr46_viscad: the schedule of the active accompanying invoice, read-only;
// false, doing nothing, unless the current table is Q_FATACC and a document
// is active.
bool pr46_viscad();

} // namespace sales
