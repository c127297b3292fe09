#pragma once
// The import wizard of a new sales document (pr41_importaz, pr42_importaz,
// pr46_importaz, pr49_importaz): three small forms, the customer, then one or
// more of the customer's open orders (or quotes and proformas), then one or
// more of their rows. The chosen customer's data goes into the header; the
// chosen rows are appended after the document's rows, each source document's
// rows after a comment row naming it ("Ordine 2026/000001 Del 02-03-2026",
// "Prev. ..."), the whole import closed by a row of dashes; the header's
// ORD_OP then records the source. A quote (pr61_importaz) imports from
// customer orders or sales invoices, its rows without the comment and closing
// rows and its header without ORD_OP. Rows from an order carry its ANNOORD +
// ORDINE, through which the document fulfils the order when it is saved
// (fulfilment.hpp). Nothing is reserved or changed in the sources.
//
// The lists of the two choices live in a work table of the wizard's own,
// known as "TmpSt" + sys_utnr, made in the workstation's private folder (never
// in the data folder), opened exclusively and removed when the wizard ends.
//
// A wizard the user leaves (Esc or "exit" in any form, no document marked,
// the retries of an append given up) changes no document: the header is put
// back as it was and rows already appended are removed. When there is nothing
// to import (no open order or quote of the customer, no row left to deliver,
// no row marked, more rows than a document holds) the user is told and the
// customer's data stays in the header.
#include <string>

namespace get {
class Get;
}

namespace documents {

struct DocumentContext;
struct DocumentProfile;

// Runs the wizard for the new document ctx.annofat + ctx.num_fat of the
// profile's kind, from customer orders when ctx.IsOrdine, else from quotes
// (or, on the quote's profile, from sales invoices);
// ctx.ord_op is the source's name ("ORDINE    ", "PREV./PROF"), ctx.cambio
// the exchange rate given to the new rows. The header table must stand on
// the new header, locked by the caller; it is current and on it again on
// return, the row table's order, scope and record as they were. Every end is
// told in a box titled "Importazione". True when rows were
// imported (ORD_OP written).
bool importWizard(const DocumentProfile& profile, DocumentContext& ctx);

// The entry condition of the key form's "Importa da" field (pr41_imp_when and
// its twins): importing is offered only for a number not on file. Seeks
// ctx.annofat + ctx.num_fat on tag 1 of the header table (it stays where the
// seek put it); when the document exists the field (and ctx.ord_op) become
// blanks, the field is shown again, and the result is false.
bool importAllowed(const DocumentProfile& profile, DocumentContext& ctx, get::Get& field);

// The user's work table of the wizard: "TmpSt" + sys_utnr.
std::string importWorkTable();

} // namespace documents
