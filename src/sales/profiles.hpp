#pragma once
// The sales document kinds of the invoice and transport-document entry and
// of the till receipts, as the document engine sees them.
#include "documents/profile.hpp"

namespace sales {

// The sales invoice: Q_FATTUR / Q_RIFATT keyed by ANNOFAT + NUM_FAT, movement
// kind "4", the counter shared with the accompanying invoices (Q_FATACC) when
// the company says so, the invoice strip of running totals, the per-row
// accounting form, stock posted only when MAGASN is "S".
const documents::DocumentProfile& invoiceProfile();
// The transport document: Q_BOLLE / Q_RIBOLL keyed by ANNOBOL + NUM_BOL,
// movement kind "1", the transport strip, every article row posted.
const documents::DocumentProfile& transportProfile();
// The till receipt: rows of SCONTRI keyed by ANNOSCO + NUM_SCO, no header
// record (each row carries the date, customer and causal), movement kind
// "5" at the articles' list prices (the rows are priced with VAT), one
// sequence of numbers a year without series.
const documents::DocumentProfile& tillReceiptProfile();

} // namespace sales
