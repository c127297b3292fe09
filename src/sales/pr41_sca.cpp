/*
 * Binds the sales-invoice profile and one fixed schedule definition to the document engine, which
 * does both the rebuilding and the viewing.
 */
#include "sales/pr41_sca.hpp"

#include "documents/schedule.hpp"
#include "documents/totals.hpp"
#include "sales/profiles.hpp"

namespace sales {

const documents::ScheduleKind& invoiceSchedule() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const documents::ScheduleKind k{"Q_SCARIG", "FT", &documents::kDocumentAmounts, true, "viscad_v", true};
    return k;
}

bool pr41_sca(const documents::DocumentContext& ctx) {
    return documents::rebuildSchedule(invoiceProfile(), invoiceSchedule(), ctx.annofat, ctx.num_fat);
}

bool pr41_viscad() { return documents::viewActiveSchedule(invoiceProfile(), invoiceSchedule()); }

} // namespace sales
