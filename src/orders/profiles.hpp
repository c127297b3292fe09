#pragma once
// The document kinds of the order subsystems as the document engine sees
// them: the quote and proforma (Q_PREV / Q_RIPRE), the customer order
// (Q_ORDINI / Q_RIORD) and the supplier order (ORDFOR / ORDRIG).
#include "documents/profile.hpp"

namespace orders {

// Quotes and proformas: key ANNOPRE + NUM_PRE, date DAT_PRE, movement kind
// "6", numbered within the year without series or shared counter (a typed
// number past every key on file follows the year's last one), the quote
// strip of totals, rows priced for the customer "C" + CODICE whatever the
// header's type, no minimum check, the row's own unit kept; unloads stock
// only when marked (MAGASN "S") from its warehouse COD_MAG; imports from
// customer orders or sales invoices, rows only; copies from the quote list.
const documents::DocumentProfile& quoteProfile();

// Customer and supplier orders, the twins: numbered within the year without
// series or shared counter, dated DAT_ORD, posting nothing to stock (no
// movement kind). The customer order is keyed ANNOORD + ORDINE, and a typed
// number past every key on file follows the year's last one; the supplier
// order is keyed ANNOFOR + ORDFOR (its screen always takes the year's next
// number). Their rows, rules and totals are the order screen's own
// (order_entry.hpp).
const documents::DocumentProfile& customerOrderProfile();
const documents::DocumentProfile& supplierOrderProfile();

} // namespace orders
