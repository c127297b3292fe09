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

// Posts the production: for each row of `rows` (COMPROD in K1 order) that is
// not composite, minus its CONSUMO from nmag2; then plus totpro of the
// finished article into nmag1. Each movement is appended and numbered under
// the movements' numbering lock and its article recomputed at once, with the
// stock warnings. A movement that cannot be appended stops the posting: the
// movements this posting wrote are deleted again and their articles
// recomputed, and the result is false. True when every movement was written.
bool postProduction(const ProductionPosting& p, const std::vector<ComprodRow>& rows);

// The movements of production `ordpro` of year `anno` (ZZ "P", COD_VEN "SP"
// or "CP") deleted under the file lock of Q_MOVMAG, then the stock of each of
// their articles recomputed (no warnings). With `blankAfter`, also the blank
// rows past that record (appended, never written; 0: past the start). Returns
// how many were deleted, or -1 when the file lock was given up (nothing
// deleted).
int deleteProduction(const std::string& anno, const std::string& ordpro,
                     std::optional<std::uint32_t> blankAfter = std::nullopt);

// A posting records itself in the data folder ("QPROD_" + year + "_" +
// number + ".TXT") until its last movement is written or taken back. The
// production programs run one at a time over the folder (COMPROD is theirs
// alone), so a record found when one starts is that of a posting cut short
// (a crash, a kill): its movements are deleted again and the user told.
// Returns how many were taken back.
int recoverInterruptedPostings();

} // namespace production
