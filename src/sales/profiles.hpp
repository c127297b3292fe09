#pragma once
// The two sales document kinds of the invoice and transport-document entry,
// as the document engine sees them.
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
// The accompanying invoice: Q_FATACC / Q_RIFFAC keyed by ANNOFAC + NUM_FAC,
// dated DAT_FAC, movement kind "2". So far what its schedule needs; its
// screen completes the rest.
const documents::DocumentProfile& accompanyingProfile();

} // namespace sales
