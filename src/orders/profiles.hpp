#pragma once
// The document kinds of the order subsystems as the document engine sees
// them: the quote and proforma (Q_PREV / Q_RIPRE).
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

} // namespace orders
