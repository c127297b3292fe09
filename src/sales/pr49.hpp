#pragma once
// The companion routines of the receipt screen that the document engine
// carries: header rules, the running total, the row callbacks of its row
// browse ("pr49_righe"), the stock posting, the order fulfilment, the import
// wizard and the duplication; the twins of the invoice's (pr41.hpp), over the
// receipt profile.
#include "documents/document_screen.hpp"
#include <string_view>

#include "documents/context.hpp"
#include "platform/get/get.hpp"

namespace sales {

// pr49_T_valid: the header rule of key cCosa (documents::headerValid): "data",
// "cli", "cau" (into TRASPOR), "ccp", "ese".
bool pr49_T_valid(documents::DocumentContext& ctx, std::string_view cCosa, const get::GetList* OldGetList = nullptr);

// PR49_tot_new: the receipt's total with VAT from the rows of Q_RIRICE's scope,
// rounded as its stored IMPORTO, drawn in ctx.CurWindow unless lSilent.
double PR49_tot_new(const documents::DocumentContext& ctx, bool lSilent = false);

// The row callbacks (registered as "pr49_R_valid", "pr49_R_ins", "pr49_R_del").
bool pr49_R_INS();
bool pr49_R_Valid();
bool pr49_R_DEL();

// pr49_mag_new: the stock posting of the receipt (kind "3", every article row,
// in the company's warehouse), whole or nothing (documents::postDocumentStock):
// false when it was given up or an article was left unsummed (the user was
// told).
bool pr49_mag_new(const documents::DocumentContext& ctx);

// pr49_ord_new: the order fulfilment of the receipt; as pr41_ord.
bool pr49_ord_new(const documents::DocumentContext& ctx, bool lAction);

// pr49_imp_when, pr49_importaz, pr49_clonaz: as pr41_imp_when,
// pr41_importaz, pr41_clonaz.
bool pr49_imp_when(documents::DocumentContext& ctx, get::Get& field);
bool pr49_importaz(documents::DocumentContext& ctx);
bool pr49_clonaz(const documents::DocumentContext& ctx);

// pr49: the receipt screen (documents/document_screen.hpp over the receipt
// profile), the menu entry "~Ricevute Fiscali". True.
bool pr49();

// The screen's kind, for the recovery of interrupted saves.
const documents::ScreenKind& receiptScreenKind();

} // namespace sales
