#pragma once
// The sales document kinds of the invoice, transport-document, accompanying-
// invoice and receipt entry and of the till receipts, as the document engine
// sees them.
#include "documents/profile.hpp"

namespace sales {

// The sales invoice: Q_FATTUR / Q_RIFATT keyed by ANNOFAT + NUM_FAT, movement
// kind "4", the counter shared with the accompanying invoices (Q_FATACC) when
// the company says so, the invoice strip of running totals, the per-row
// accounting form, stock posted and orders fulfilled only when MAGASN is "S".
const documents::DocumentProfile& invoiceProfile();
// The transport document: Q_BOLLE / Q_RIBOLL keyed by ANNOBOL + NUM_BOL,
// movement kind "1", the transport strip, every article row posted.
const documents::DocumentProfile& transportProfile();
// The accompanying invoice: Q_FATACC / Q_RIFFAC keyed by ANNOFAC + NUM_FAC,
// movement kind "2", the counter shared with the sales invoices (Q_FATTUR)
// when the company says so; its strip rounds as its stored totals.
const documents::DocumentProfile& accompanyingProfile();
// The receipt: Q_RICEVU / Q_RIRICE keyed by ANNORIC + NUM_RIC, movement kind
// "3", prices with VAT, numbered in one sequence a year; its strip rounds as
// its stored IMPORTO.
const documents::DocumentProfile& receiptProfile();
// The till receipt: rows of SCONTRI keyed by ANNOSCO + NUM_SCO, no header
// record (each row carries the date, customer and causal), movement kind
// "5" at the articles' list prices (the rows are priced with VAT), one
// sequence of numbers a year without series.
const documents::DocumentProfile& tillReceiptProfile();

} // namespace sales
