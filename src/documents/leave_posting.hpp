#pragma once
// The postings that follow leaving a document, in the one order every kind
// keeps: its stock movements, the orders it fulfils, its journal entry, its
// schedule.
#include <functional>

#include "documents/context.hpp"

namespace documents {

struct DocumentProfile;
struct Leaving;
struct ScheduleKind;

// A kind's postings besides stock and orders; each false when a lock was
// given up. A kind without one leaves it empty.
struct LeavePostings {
    const DocumentProfile* profile = nullptr;
    // The journal entry of a document that stays and is not a credit note
    // (causal COD_VEN "NC"), when the company posts to the journal.
    std::function<bool(DocumentContext&)> journal;
    // The schedule of a document deleted or not a credit note.
    std::function<bool(DocumentContext&)> schedule;
    // In place of the schedule, for a credit note that stays.
    std::function<bool(DocumentContext&)> creditNote;
    // The kind's schedule: a credit note that stays has none, so one it had
    // while saved with another causal goes (but its settled rows: see
    // dropSchedule), and its amounts are stored from the schedule kind's
    // totals as a rebuild stores them (none: the kind has no schedule).
    const ScheduleKind* scheduleKind = nullptr;
};

// postOnLeave: what follows leaving document ctx.annofat + ctx.num_fat of
// kind `p.profile`, in order: its movements when the company posts stock
// (also for a document deleted: its movements go); the fulfilment of its
// orders applied again when it was imported from orders (ctx.IsOrdine) and
// still stands (l.deleted false: a delete that was asked but refused leaves
// the document, whose fulfilment was given back when it was opened); the
// journal, the schedule or, for a credit note, its schedule dropped and the
// credit note's step, as `p` says: a document saved again with another
// causal is posted as a new one of that causal would be. The causal is
// read from the header's current record before anything runs. Every step
// runs even when one before gave up a lock; the header table is current on
// return. False when a step gave up a lock (the save stays recorded).
bool postOnLeave(const LeavePostings& p, DocumentContext& ctx, const Leaving& l);

} // namespace documents
