#pragma once
// The stock posting of a document (pr41_mag for invoices, pr42_mag for
// transport documents, and the postings of the other kinds): the document's
// movements in Q_MOVMAG are an image of its article rows at its last save.
// Each posting throws the old image away and posts the document again as it
// stands, on the stock engine's protocol (stock/posting.hpp): the old
// movements are deleted keeping their record slots, then every article row
// goes through AggMag, which explodes bills of materials and reuses the old
// slots before it appends; last, every article of the old and the new
// movements is recomputed once.
//
// A posting is whole or nothing: when it cannot be carried through (a bill of
// materials that leads back to its own article, a movement lock or append
// given up, the year's movement numbers used up) the document's movements are
// left as they were before the posting, their articles' figures with them,
// and the user is told which article and why. The stock figures are always
// those of a recomputation from the movements.
namespace documents {

struct DocumentContext;
struct DocumentProfile;

// Posts the stock of the document ctx.annofat + ctx.num_fat of the profile's
// kind: its header is sought on tag 1 of the header table; its article rows
// (TIPOREG "A") are the rows in the scope of the row table, in row order. A
// document that is gone (deleted), or whose MAGASN is not "S" on profiles so
// marked, ends with no movements. A header without a warehouse field of its
// own (the purchase invoice) posts into the company's warehouse, and one with
// the supplier's document number (NUMDOCF) gives it to its movements. A
// movement's price is in euro: the row's price at the row's CAMBIO (inEuro,
// totals.hpp), so the valuations of a document in another currency are in
// euro too. Nothing at all is done at a level of 3 or
// more. The caller's selected work area is current again on return; every
// lock the posting took on Q_MOVMAG is released. Returns whether the
// document's movements are its image now and every article they touch was
// summed again. False, after the user was told: the movements were left as
// before, or an article's lock was given up so that its figures no longer
// follow them (the caller keeps its save's record: the recovery posts again
// and sums the articles).
bool postDocumentStock(const DocumentProfile& profile, const DocumentContext& ctx);

} // namespace documents
