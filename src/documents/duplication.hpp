#pragma once
// Duplication of a document (pr41_clonaz, pr46_clonaz, pr49_clonaz): a new
// document of a kind starts as a copy of another of the same kind, which the
// user picks from the kind's list of documents and confirms. The copy has the
// source's header and every row (row numbers as in the source) under the new
// document's key, the working date, the import source chosen on the key form
// (ORD_OP) and a new time stamp.
//
// A copy starts as a document of its own: unpaid (PAGATO blank), without the
// amounts IMPORTO and IVA (its postings write them when it is saved), without
// the electronic-invoice number PA_NUM, and without the source's fulfilment
// mark (ANNOORD blank), so that nothing the source was given passes to it.
// The rows keep their order references, but the copy's source is not an
// order, so it never fulfils one. Links to transport documents are not
// copied. Fields a kind's header does not have are passed over.
namespace documents {

struct DocumentContext;
struct DocumentProfile;

// Runs the duplication for the new document ctx.annofat + ctx.num_fat of the
// profile's kind. The header table must stand on the new header, which the
// caller has appended and holds locked. The pick list opens at the first
// document of the new one's year; Esc there, or any answer but Yes to the
// question, copies nothing. A row whose append is given up is left out (the
// table layer has told the user). On return the header table is current and
// on the new header; no row lock is held; the row table's order, scope and
// record are as they were. True when the copy was made.
bool duplicateDocument(const DocumentProfile& profile, const DocumentContext& ctx);

} // namespace documents
