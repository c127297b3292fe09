#pragma once
// The companion routines of the transport-document screen that the document
// engine carries: running totals, the row callbacks of its row browse
// ("pr42_righe"), the stock posting, the order fulfilment and the import
// wizard; the twins of the invoice's (pr41.hpp).
#include "documents/document_screen.hpp"
#include <string>
#include <string_view>

#include "documents/context.hpp"
#include "platform/get/get.hpp"

namespace table {
class WorkArea;
}

namespace sales {

// pr42_T_valid: the transport document's header rule of key cCosa (compared
// in lower case; another key does nothing), in place on the locked Q_BOLLE
// header: "data" a date outside the document's year replaced by the working
// date or 31 December (refused, "Campo Data"); "cli" the customer's delivery,
// carrier and charge data copied into a header without a name; "val"
// ctx.cambio from VALUTE (1 when missing or 0); "vet" the carrier's name and
// address into a header without a carrier name; "cau" the causal's text into
// CAUSALE for a changed code; "spe" the pick list "N", "S" and, for "S", the
// form "Spese" (charge and ledger account; Esc puts them back), for anything
// else no charge; "dest" the pick list "N", "S" on ctx.alt_dest and, for a
// "S" typed, the customer's alternative destinations (Q_DESTIN, lookup list
// "pr197_righe"): the one chosen gives DESTINA, DESPRES, DESINDI, DESLOCA,
// DESPROV, P_IVA and COD_FIS. On a header with a name, a customer code
// changed to another customer's asks before that customer's block replaces
// the header's (documents::customerTake): its destination replaces an
// alternative one, whose tax numbers are cleared and ctx.alt_dest "S" becomes
// "N". `OldGetList` (may be null) is redisplayed after a copy.
bool pr42_T_valid(documents::DocumentContext& ctx, std::string_view cCosa, const get::GetList* OldGetList = nullptr);

// The "Destinaz. Alt." of the transport-document header `header` as stored
// data tell it: "S" when its destination (name, care of, address, place,
// province and the tax numbers) is one of its customer's rows of Q_DESTIN,
// "N" when not, blank for a header without a customer.
std::string alternativeDestination(const table::WorkArea& header);

// pr42: the transport-document screen (documents/document_screen.hpp over the
// transport profile), the menu entry "~Documento di Trasporto". True.
bool pr42();

// The screen's kind, for the recovery of interrupted saves.
const documents::ScreenKind& transportScreenKind();

// pr42_tot: the running totals of the transport document, from the rows of
// Q_RIBOLL's scope, always drawn in ctx.CurWindow (when set). True.
bool pr42_tot(const documents::DocumentContext& ctx);

// The row callbacks (registered as "pr42_R_valid", "pr42_R_ins", "pr42_R_del").
bool pr42_R_INS();
bool pr42_R_valid();
bool pr42_R_DEL();

// pr42_mag: the stock posting of the transport document (kind "1", every
// article row), whole or nothing (documents::postDocumentStock): false when
// it was given up or an article was left unsummed (the user was told).
bool pr42_mag(const documents::DocumentContext& ctx);

// pr42_ord: the order fulfilment of the transport document (every one
// applies, whatever its stock); as pr41_ord.
bool pr42_ord(const documents::DocumentContext& ctx, bool lAction);

// pr42_imp_when, pr42_importaz: as pr41_imp_when, pr41_importaz.
bool pr42_imp_when(documents::DocumentContext& ctx, get::Get& field);
bool pr42_importaz(documents::DocumentContext& ctx);

} // namespace sales
