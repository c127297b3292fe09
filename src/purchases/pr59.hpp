#pragma once
// The companion routines of the purchase-invoice screen: header rules, the
// row callbacks of its row browse ("pr59_righe") and running totals, the
// stock loading, the supplier schedule and its view, the supplier-order
// fulfilment, the import from supplier orders and the duplication. Each works
// for the purchase invoice of a DocumentContext (its annofat and num_fat hold
// ANNOACQ and NUM_ACQ); the row callbacks and the schedule view, which are
// called by name without arguments, work for the active document
// (documents/context.hpp) and do nothing without one.
#include <string_view>

#include "documents/context.hpp"
#include "platform/get/get.hpp"

namespace purchases {

// pr59_T_valid: the header's rule of key cCosa, on the header record the
// screen holds (Q_FTACQ standing on the invoice):
// - "data": a date outside the registration year is replaced by the working
//   date (when of that year) or 31 December of the year, told ("Campo Data")
//   and refused;
// - "cli": a header without a supplier name takes the supplier's block (name,
//   bank account and bank text, terms, currency, agent, charges with their
//   accounts, exemption lines); a header with a name is left as it is;
// - "cau": a header without a causal description takes the causal's DES_VEN;
// - "val": ctx.cambio from the currency, 1 when missing or of rate 0;
// - "ccp": BANAPPO from the bank account's description.
// Other keys do nothing. False only when the date is refused. At a level of 3
// or more nothing is written (only "val" sets the rate).
bool pr59_T_valid(documents::DocumentContext& ctx, std::string_view cCosa, const get::GetList* OldGetList = nullptr);

// pr59_tot: the running totals of the invoice from the rows of Q_RIACQ's
// scope and the header's charges, drawn in ctx.CurWindow. True.
bool pr59_tot(const documents::DocumentContext& ctx);

// The row callbacks (registered as "pr59_R_valid", "pr59_R_ins", "pr59_R_del").
bool pr59_R_ins();
bool pr59_R_Valid();
bool pr59_R_del();

// pr59_mag: the stock loading of the invoice (kind "9"; rows loaded only when
// its MAGASN is "S"), whole or nothing (documents::postDocumentStock): false
// when it was given up or an article was left unsummed (the user was told).
bool pr59_mag(const documents::DocumentContext& ctx);

// pr59_sca: rebuilds the supplier schedule of the invoice and writes its
// IMPORTO and IVA (documents::rebuildSchedule); a deleted invoice loses its
// schedule rows. Rows paid keep their history. True.
bool pr59_sca(const documents::DocumentContext& ctx);

// pr59_viscad: the schedule of the active invoice, read-only; false, doing
// nothing, unless the current table is Q_FTACQ.
bool pr59_viscad();

// pr59_pagam: purchase invoices have no payment recording; the placeholder box.
bool pr59_pagam();

// pr59_ord: the supplier-order fulfilment (documents::fulfilOrders): lAction
// true applies the invoice (only when its MAGASN is "S"), false gives it back.
// False when asked to apply an invoice already applied, or when a lock was
// given up (nothing changed then); true otherwise.
bool pr59_ord(const documents::DocumentContext& ctx, bool lAction);

// pr59_imp_when: the WHEN of the key form's "Importa da" field: false, the
// field blanked, for an invoice on file.
bool pr59_imp_when(documents::DocumentContext& ctx, get::Get& field);

// pr59_importaz: the import wizard from the supplier's open orders. True.
bool pr59_importaz(documents::DocumentContext& ctx);

// pr59_clonaz: the new invoice as a copy of another purchase invoice. True.
bool pr59_clonaz(const documents::DocumentContext& ctx);

} // namespace purchases
