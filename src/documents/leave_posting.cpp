#include "documents/leave_posting.hpp"

#include <string>

#include "documents/document_screen.hpp"
#include "documents/fulfilment.hpp"
#include "documents/profile.hpp"
#include "documents/schedule.hpp"
#include "documents/stock_poster.hpp"
#include "platform/table/workspace.hpp"
#include "ui/table_access.hpp"

namespace documents {

bool postOnLeave(const LeavePostings& p, DocumentContext& ctx, const Leaving& l) {
    const DocumentProfile& profile = *p.profile;
    std::string codVen;
    if (!l.deleted)
        if (table::WorkArea* w = table::area(profile.header)) codVen = table::fieldText(*w, "COD_VEN");
    const bool creditNote = codVen == "NC";
    bool done = true;
    if (ctx.company.postsStock()) done = postDocumentStock(profile, ctx);
    if (!l.deleted && ctx.IsOrdine) done = ordersFollow(fulfilOrders(profile, ctx, true)) && done;
    if (p.journal && !l.deleted && !creditNote && ctx.company.postsToAccounting()) done = p.journal(ctx) && done;
    if (l.deleted || !creditNote) {
        if (p.schedule) done = p.schedule(ctx) && done;
    } else {
        if (p.scheduleKind) {
            done = dropSchedule(*p.scheduleKind, ctx.annofat, ctx.num_fat) && done;
            done = storeDocumentAmounts(profile, *p.scheduleKind, ctx.annofat, ctx.num_fat) && done;
        }
        if (p.creditNote) done = p.creditNote(ctx) && done;
    }
    ui::GSelect(profile.header);
    return done;
}

} // namespace documents
