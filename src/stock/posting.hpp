#pragma once
// Document stock posting: a document's rows become movements of Q_MOVMAG.
// AggMag takes one article row and explodes the article's bill of materials;
// Cremov writes one movement and, on its own, recomputes its article at once. The calling
// posting keeps the document's and the row's data in one MovementPosting and
// follows this protocol, so that a document is posted whole or not at all:
//   0. findBillCycle over the article rows: a bill that leads back to its own
//      article would stop the explosion part-way, so such a document is not
//      posted (the caller tells the user which row and article) and its old
//      movements stay as they are;
//   1. removeDocumentMovements: the document's old movements are deleted, their
//      record slots kept in aRigheMag, their articles recomputed;
//   2. for each article row (TIPOREG "A"), in row order: set the header fields
//      and the row fields (consumo 1) and call AggMag(p, p.cod_art, 1); a false
//      result (a lock or an append given up) stops the posting of the
//      remaining rows, and the caller puts the old movements back;
//   3. endDocumentPosting, then recomputeDeferred when the posting deferred
//      its recomputations (deferRecompute).
// The movements of a re-posted document take its old slots first (same years
// and numbers), and only those beyond the old count are appended with new
// numbers; slots left over stay deleted.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/date.hpp"

namespace stock {

// The stock-posting variables of a document posting.
struct MovementPosting {
    std::string zz;       // document kind, "1" ... "6", "9"
    std::string annomag;  // document year: ANNOMAG and the year of a new number
    std::string num_bol;  // document number: NUM_BOL, and after the causal text
    std::string num_sco;  // till receipt number: after the causal text of kind "5"
    std::string numdocf;  // supplier's document number: NUMDOCF of kind "9"
    base::Date dat_mag;   // document date
    std::string cod_ven;  // sales causal ("W " for a quote, set by Cremov)
    std::string nmag;     // warehouse
    std::string tipo;     // party kind "C" or "F"
    std::string codice;   // party code
    int item = 0;         // row number
    std::string cod_art;  // article of the row; Cremov sets it to the article it moves
    double quantit = 0;   // row quantity
    double prezzo = 0;    // row unit price; Cremov leaves it netted of the discounts
    double sconto = 0, sconto1 = 0, sconto2 = 0;  // row discounts, percent
    double consumo = 1;   // factor of the movement in hand (set by Cremov)
    std::string tiporeg;  // row kind (set to "A" by Cremov)
    std::string magazz;   // company warehouse mode: "P" posts no bill of materials
    // Causal text of a movement whose kind has no fixed text (blank or another
    // kind, written by the customer modules); production ("P") is refused.
    std::string xcausale;
    // Record numbers of the document's previous movements, reused in order.
    std::deque<std::uint32_t> aRigheMag;
    // When set, removeDocumentMovements and Cremov recompute no article: they
    // note it (each once, in the order first met) and recomputeDeferred sums
    // every one once after the whole document is written.
    bool deferRecompute = false;
    std::vector<std::string> removedArticles;  // of the movements deleted
    std::vector<std::string> movedArticles;    // of the movements written
};

// Deletes every movement of the document annomag + zz + num_bol (tag 2 of
// Q_MOVMAG), keeping their record numbers in p.aRigheMag in tag order, then
// recomputes each of their articles without warnings. Every movement, and
// without deferRecompute every one of their articles, is locked before any is
// deleted: when a lock is given up, nothing is deleted, the locks taken are
// released and the result is false (the caller tells the user its own
// message). A sum given up after the deletes also gives false: the article's
// figures no longer follow its movements. The movements stay locked until
// Cremov or endDocumentPosting.
bool removeDocumentMovements(MovementPosting& p, std::string_view annomag, std::string_view zz,
                             std::string_view num_bol);

// The articles of the movements of the document annomag + zz + num_bol, each
// once, in tag order; nothing is locked or changed. The caller's work area is
// current again on return.
std::vector<std::string> documentArticles(std::string_view annomag, std::string_view zz, std::string_view num_bol);

// The end of a posting: Q_MOVMAG's scope is cleared and its locks released.
void endDocumentPosting();

// The recomputations a deferring posting left: every article noted once,
// those only removed first and without warnings, then the moved ones in the
// order first moved, with warnings when `alert`. The notes are cleared.
// False when an article's lock was given up (the others are still summed):
// its figures no longer follow its movements, which the caller must treat as
// a failure.
bool recomputeDeferred(MovementPosting& p, bool alert = true);

// Cremov: writes one movement of article xCodArt with factor nConsumo from p:
// sets p.cod_art, p.tiporeg "A" and p.consumo; takes the causal text of the kind
// (kind "6" also sets p.cod_ven "W "); takes the first slot of p.aRigheMag
// (locked, recalled, keeping its ANNOMAG, NUM_MAG, NUM_BOL and ZZ) or appends a
// numbered movement; nets p.prezzo of the three discounts in cascade; writes the
// movement, stores it and releases every lock on Q_MOVMAG. Without
// deferRecompute the movement and its article's figures are one change: the
// article's record is locked first, a record of the change (kMovementRecord)
// is written before the movement's first write when the movements are the
// data folder's, the article is summed and its level told (Ricagia's
// warnings), and the record goes; a sum given up keeps the record for the
// next start and gives false. False, with nothing written, when the article's
// lock, the record, the append or the slot's lock was given up, or for kind
// "P" (after the message "CREMOV"). Leaves Q_MOVMAG selected.
bool Cremov(MovementPosting& p, std::string_view xCodArt, double nConsumo);

// A bill of materials met again on its own explosion path: the article of the
// document row whose explosion meets it, and the article met again (both 20
// characters).
struct BillCycle {
    std::string article;
    std::string repeated;
};

// The first of `articles` (the document's article rows, in row order) whose
// explosion by AggMag would come back onto an article already on its path, or
// nullopt when every explosion ends. Bills are followed as AggMag follows
// them: an article is exploded when it is in Q_ARTICO and marked with a bill,
// an elementary component never. Warehouse mode "P" explodes nothing. Reads
// only; the caller's selected table, its order and its record come back.
std::optional<BillCycle> findBillCycle(const std::vector<std::string>& articles, std::string_view magazz);

// AggMag: posts article xCodArt with factor nConsumo. In mode "P", or for an
// article without a bill (PRIMARI not "S", or missing), one movement; otherwise
// the article's own movement and then each component of its bill, in component
// order, with factor nConsumo x CONSUM and p.prezzo set to the component's list
// price: an elementary component ("E") is moved, any other is posted again
// through AggMag. An empty bill gives the message "Errore Distinta Base" and
// the article's movement stands. A bill that leads back to an article already on
// its explosion path is told (bomCycleMessage) and the explosion stops there
// with false, as for a movement refused. Returns true when every movement was
// written. Without deferRecompute an article with a bill and its components
// are one change: the explosion is followed first (a cycle is refused before
// any write), every article it moves is locked (all or none), one record of
// the change (kMovementRecord) names them before the first write, and each
// movement's number goes into it as it is drawn; a write given up takes the
// movements written back at once (finishMovementEntry), the articles are
// summed once all are stored, and the record goes. The caller's selected
// table, its order and its record come back.
bool AggMag(MovementPosting& p, std::string_view xCodArt, double nConsumo);

} // namespace stock
