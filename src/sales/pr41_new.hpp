#pragma once
// The sales-invoice screen (documents/document_screen.hpp over the invoice
// profile): key form, edit form with the rows "pr41_righe", and on leaving the
// postings in order: stock, orders, journal, schedule, cash payment.
#include "documents/context.hpp"
#include "documents/document_screen.hpp"

namespace sales {

// pr41_new: the screen, for the caller's flags (ctx.fbflg, ctx.sfflg). True.
bool pr41_new(documents::DocumentContext& ctx);

// The invoice screen's kind (what the recovery of an interrupted save runs).
const documents::ScreenKind& invoiceScreenKind();

// pr41_menu: the menu entry "~Fatture": both flags true, then the screen. True.
bool pr41_menu();

} // namespace sales
