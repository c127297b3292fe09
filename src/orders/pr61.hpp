#pragma once
// Quotes and proformas: the entry screen pr61 and the routines it calls. A
// quote is the document kind quoteProfile() of the document engine; these are
// its entry points, each a line or two over the engine where the engine has
// the mechanism, and the screen code only a quote has (the key proposal and
// import sources, the header form with its additional-data form, the stock
// unloading); the screen itself is the document screen.
//
// The screen keeps the quote's year and number in the context (annofat and
// num_fat hold annopre and num_pre). While the header form is read the quote
// is the active document, so the row callbacks run by name from the
// dictionary's row browse "pr61_righe" (pr61_R_valid, pr61_R_ins,
// pr61_R_del) find it.
#include <string_view>

#include "documents/context.hpp"
#include "platform/get/get.hpp"

namespace documents {
struct ScreenKind;
}

namespace window {
class StaticText;
}

namespace orders {

// The quote screen's context: the engine's, and the payment description
// label of the header form (the customer rule sets its caption).
struct QuoteContext : documents::DocumentContext {
    window::StaticText* oFDesPag = nullptr;
};

// The quote's document screen (documents/document_screen.hpp): its texts,
// layout and steps, and its saves as the recovery of interrupted saves knows
// them (the stock unloading done again); registered at the start.
const documents::ScreenKind& quoteScreenKind();

// The menu program "Gestione ~Preventivi/Proforma". Returns true.
bool pr61();

// The header rules, by key (lower case): "data" a date outside the quote's
// year is replaced by the suggestion (the working date in that year, else 31
// December) after "Campo Data", and refused; "cli" on a header without a name
// the customer's name, payment terms and agent (Q_CLIENT by TIPO + CODICE),
// the payment label shown, every field of GetList redisplayed; a code that is
// not a party on file opens the party list and is refused unless one is
// picked (a blank kind is taken as "C"; a prospect has a blank code and its
// name typed); "spe" the form "Dati aggiuntivi Preventivo/Proforma" (Esc puts
// the header back). False after the date was corrected or a code refused.
// Nothing is written at a level of 3 or more.
bool pr61_T_valid(QuoteContext& ctx, std::string_view cCosa, const get::GetList* GetList);

// The running totals of the quote (IMP, IVA, TOT under the rows); the
// taxable amount, VAT and their sum, unrounded.
struct QuoteTotals {
    double tot = 0, toti = 0;
};
QuoteTotals pr61_tot(const documents::DocumentContext& ctx, bool lSilent = false);

// The row callbacks of "pr61_righe", on the active quote.
bool pr61_R_ins();
bool pr61_R_valid();
bool pr61_R_del();

// The stock unloading: the quote's movements (kind "6") become the image of
// its article rows when it is marked MAGASN "S", none otherwise; whole or
// nothing (a failure leaves the movements as they were, the user told).
// Nothing happens unless the company keeps stock ("S" or "P"). True when the
// movements are the quote's image.
bool pr61_mag(const documents::DocumentContext& ctx);

// The key form's "Importa da" WHEN: only for a number not on file.
bool pr61_imp_when(documents::DocumentContext& ctx, get::Get& field);
// The import wizard into the new quote, from customer orders (ctx.IsOrdine)
// or sales invoices. True.
bool pr61_importaz(documents::DocumentContext& ctx);
// The duplication of another quote into the new one. True.
bool pr61_clonaz(const documents::DocumentContext& ctx);

} // namespace orders
