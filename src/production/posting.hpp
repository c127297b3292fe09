#pragma once
// The stock side of production: the production number of the company record,
// the posting of an explosion (one unload "SP" per elementary component from
// the materials warehouse, one load "CP" of the finished article into the
// finished-goods warehouse, document kind "P", the production number in
// NUM_BOL) and the deletion of such a posting.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/date.hpp"
#include "production/comprod.hpp"

namespace production {

// ORDPRO + 1 of the company record as six digits ("000001" for a blank or
// missing record); reads only.
std::string nextProductionNumber();

// Draws the next production number and stores it in ORDPRO at once, under the
// company record's lock and the numbering lock of Q_TABE01, so a number once
// drawn is never offered again, whatever follows. Empty when the record or
// a lock was given up (the user has been told; nothing stored).
std::string drawProductionNumber();

// The data of one production posting.
struct ProductionPosting {
    std::string anno;      // ANNOMAG of every movement (4)
    std::string ordpro;    // production number: NUM_BOL (6)
    std::string numdocf;   // supplier's document number (10)
    base::Date data;       // DAT_MAG
    std::string nmag1;     // finished-goods warehouse
    std::string nmag2;     // materials warehouse
    std::string cod_artx;  // the finished article (20)
    double totpro = 0;     // pieces produced
};

// How a posting ended.
enum class PostOutcome {
    Posted,     // every movement written, every article summed again
    Refused,    // a lock was given up (the user was told): nothing written
    TakenBack,  // a write failed: what was written is deleted again
    Left,       // a write failed and its take-back too: the next start does it
};

// Posts the production: for each row of `rows` (COMPROD in K1 order) that is
// not composite, minus its CONSUMO from nmag2; then plus totpro of the
// finished article into nmag1. All or nothing: the file lock of Q_MOVMAG and
// the record lock of every article concerned are taken first (each with the
// retry box; one given up, none is kept and nothing is written), then the
// posting is recorded in the data folder, the movements are appended and
// numbered, every article summed again, and the record removed; the locks
// go, and then the stock warnings show. A posting cut short (a kill) is
// taken back by the next start from that record.
PostOutcome postProduction(const ProductionPosting& p, const std::vector<ComprodRow>& rows);

// The movements of production `ordpro` of year `anno` (ZZ "P", COD_VEN "SP"
// or "CP") deleted, then the stock of each of their articles recomputed (no
// warnings), all or nothing as a posting: the file lock of Q_MOVMAG and the
// articles' locks first, the deletion recorded before its first write. Returns
// how many were deleted, -1 when a lock was given up (nothing deleted), -2
// when deleted but an article was not summed again (the record stays: the
// next start finishes it).
int deleteProduction(const std::string& anno, const std::string& ordpro);

// A posting or deletion records itself in the data folder (an action's
// record, shell/intent_record.hpp: the production, the count of Q_MOVMAG's
// records when it began, whether it is a deletion, its articles and each
// movement it writes or deletes) until its last write. The start, and a
// production program as it opens, finds one cut short (a crash, a kill): the
// production's movements are deleted (with the blank rows a posting appended
// past that count) while each is still as the posting wrote it or the
// deletion found it (one changed since stays, and is named), the articles
// summed again, and the user told. The record of the release before
// ("QPROD_" + year + "_" + number + ".TXT") is still taken back. A record
// whose locks are given up stays for a later run. Returns how many were
// dealt with.
int recoverInterruptedPostings();

// Registers the recovery of the postings' records, and the start's look for
// those of the release before.
void registerPostingRecovery();

} // namespace production
