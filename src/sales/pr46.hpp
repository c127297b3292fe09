#pragma once
// The companion routines of the accompanying-invoice screen that the document
// engine carries: numbering, header rules, running totals, the row callbacks
// of its row browse ("pr46_righe"), the stock posting, the order fulfilment,
// the import wizard and the duplication; the twins of the invoice's
// (pr41.hpp), over the accompanying profile.
#include "documents/document_screen.hpp"
#include <string_view>

#include "documents/context.hpp"
#include "documents/numbering.hpp"
#include "platform/get/get.hpp"

namespace sales {

// pr46_num: the number to propose for ctx.annofat (documents::proposeNumber:
// the series' next number, never below the sales invoices' next when the
// company shares one counter). An existing key is kept.
documents::NumberProposal pr46_num(documents::DocumentContext& ctx);

// pr46_T_valid: the header rule of key cCosa (documents::headerValid): "data",
// "cli" (with the destination, carrier and delivery terms), "cau" (into
// CAUSALE), "vet", "ccp", "spe", "ese".
bool pr46_T_valid(documents::DocumentContext& ctx, std::string_view cCosa, const get::GetList* OldGetList = nullptr);

// PR46_tot: the running totals of the accompanying invoice on which Q_FATACC
// stands, from the rows of Q_RIFFAC's scope and the header's charges, rounded
// as its stored IMPORTO and IVA; drawn in ctx.CurWindow. Returns taxable + VAT.
double PR46_tot(const documents::DocumentContext& ctx);

// The row callbacks (registered as "pr46_R_valid", "pr46_R_ins", "pr46_R_del").
bool pr46_R_INS();
bool pr46_R_Valid();
bool pr46_R_DEL();

// pr46_mag: the stock posting of the accompanying invoice (kind "2", every
// article row, in the company's warehouse), whole or nothing
// (documents::postDocumentStock): false when it was given up or an article
// was left unsummed (the user was told).
bool pr46_mag(const documents::DocumentContext& ctx);

// pr46_ord: the order fulfilment of the accompanying invoice (every one
// applies, whatever its stock); as pr41_ord.
bool pr46_ord(const documents::DocumentContext& ctx, bool lAction);

// pr46_imp_when, pr46_importaz, pr46_clonaz: as pr41_imp_when,
// pr41_importaz, pr41_clonaz.
bool pr46_imp_when(documents::DocumentContext& ctx, get::Get& field);
bool pr46_importaz(documents::DocumentContext& ctx);
bool pr46_clonaz(const documents::DocumentContext& ctx);

// pr46: the accompanying-invoice screen (documents/document_screen.hpp over
// the accompanying profile); pr46_menu runs it from the menu entry "Fattura
// ~Accompagnatoria". True.
bool pr46(documents::DocumentContext& ctx);
bool pr46_menu();

// The screen's kind, for the recovery of interrupted saves.
const documents::ScreenKind& accompanyingScreenKind();

} // namespace sales
