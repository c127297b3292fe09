/*
 * Rebuilds and shows the due rows of an accompanying invoice, handing the same schedule kind to
 * both engine calls.
 */
#include "sales/pr46_sca.hpp"

#include "documents/schedule.hpp"
#include "documents/totals.hpp"
#include "sales/profiles.hpp"

namespace sales {

const documents::ScheduleKind& accompanyingSchedule() {
    // Static because callers keep its address: the leave postings in pr46_screen.cpp store a
    // pointer to it.
    static const documents::ScheduleKind k{"Q_SCARIG", "FC", &documents::kDocumentAmounts, false};
    return k;
}

bool pr46_sca(const documents::DocumentContext& ctx) {
    return documents::rebuildSchedule(accompanyingProfile(), accompanyingSchedule(), ctx.annofat, ctx.num_fat);
}

bool pr46_viscad() { return documents::viewActiveSchedule(accompanyingProfile(), accompanyingSchedule()); }

} // namespace sales
