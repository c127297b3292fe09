#pragma once
// The companion routines of the sales-invoice screen: numbering, header
// validation, running totals, the row callbacks of its row browse
// ("pr41_righe"), the stock posting, the order fulfilment, the import wizard
// and the duplication. Each works for the invoice of a
// DocumentContext; the row callbacks, which the row browse calls by name
// without arguments, work for the active document (documents/context.hpp)
// and do nothing without one.
#include <string_view>

#include "documents/context.hpp"
#include "documents/numbering.hpp"
#include "platform/get/get.hpp"

namespace sales {

// pr41_num: the invoice number to propose for ctx.annofat (documents::proposeNumber
// on the invoice profile). Always true as a validation.
documents::NumberProposal pr41_num(documents::DocumentContext& ctx);

// pr41_T_valid: the invoice header's rule of key cCosa (documents::headerValid).
bool pr41_T_valid(documents::DocumentContext& ctx, std::string_view cCosa, const get::GetList* OldGetList = nullptr);

// pr41_tot: the running totals of the invoice on which Q_FATTUR stands, from
// the rows of Q_RIFATT's scope, drawn in ctx.CurWindow unless lSilent; returns
// taxable + VAT - withholding, to 2 decimals.
double pr41_tot(const documents::DocumentContext& ctx, bool lSilent = false);

// The row callbacks (registered as "pr41_R_valid", "pr41_R_ins", "pr41_R_del").
bool pr41_R_INS();
bool pr41_R_Valid();
bool pr41_R_DEL();

// pr41_mag: the stock posting of the invoice (kind "4"; rows posted only when
// its MAGASN is "S"), whole or nothing (documents::postDocumentStock): false
// when it was given up or an article was left unsummed (the user was told).
bool pr41_mag(const documents::DocumentContext& ctx);

// pr41_ord: the order fulfilment of the invoice (documents::fulfilOrders):
// lAction true applies it (only when its MAGASN is "S"), false gives it back.
// False when asked to apply an invoice already applied, or when a lock was
// given up (nothing changed then); true otherwise.
bool pr41_ord(const documents::DocumentContext& ctx, bool lAction);

// pr41_imp_when: the WHEN of the key form's "Importa da" field
// (documents::importAllowed): false, the field blanked, for an invoice on file.
bool pr41_imp_when(documents::DocumentContext& ctx, get::Get& field);

// pr41_importaz: the import wizard into the new invoice (documents::importWizard),
// from orders when ctx.IsOrdine, else from quotes. True.
bool pr41_importaz(documents::DocumentContext& ctx);

// pr41_clonaz: the new invoice as a copy of another (documents::duplicateDocument). True.
bool pr41_clonaz(const documents::DocumentContext& ctx);

} // namespace sales
