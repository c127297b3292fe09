#pragma once
// The purchase invoice as a kind of the document engine: registered under the
// firm's own year and number (ANNOACQ + NUM_ACQ of Q_FTACQ, rows Q_RIACQ), it
// loads the warehouse (movements of kind "9", positive quantities, into the
// company's warehouse), fills its rows from supplier orders (ORDFOR, ORDRIG)
// and receives their quantities, and has a supplier schedule ("FA" rows of
// Q_SCAFOR).
#include "documents/profile.hpp"
#include "documents/schedule.hpp"

namespace purchases {

const documents::DocumentProfile& purchaseInvoiceProfile();

// The supplier schedule: rows of TIPODOC "FA" in Q_SCAFOR, the purchase
// schedule's rounding, DESCRIZ not written, the view of "viscad_a".
const documents::ScheduleKind& purchaseSchedule();

} // namespace purchases
