#pragma once
// The stock recomputation of one article: its stock fields in Q_ARTICO are
// never added to, they are summed again from all of the article's movements in
// Q_MOVMAG after every change of movements. A recomputation that cannot write
// (lock given up) leaves the old figures and says so to its caller;
// since every recomputation starts from nothing, no movement is ever counted
// twice.
#include <string_view>

#include "masters/article.hpp"

namespace stock {

class WarehouseFlags;

// The figures of article `cod_art` (padded to 20 when shorter) from all of its
// visible movements, read through tag 3 of Q_MOVMAG (opened shared when it is
// not open) with its filter cleared; warehouses counted by `flags`. Leaves
// Q_MOVMAG selected in order 3.
masters::StockFigures articleStock(std::string_view cod_art, const WarehouseFlags& flags);
masters::StockFigures articleStock(std::string_view cod_art);

// Writes the figures into the current record of Q_ARTICO, which the caller has
// locked: GIACENZ, CARICHI, SCARICH, QTA00 to QTA19 and ULT_MOV (the working
// date sys_data).
void writeArticleStock(const masters::StockFigures& f);

// Ricagia: recomputes article `cod_art` when the row kind `tiporeg` is "A"
// (any other kind: nothing is read or written). The article is sought exactly
// on tag 1 of Q_ARTICO and locked (NetFunz "RLOCK") before its movements are
// summed, so concurrent recomputations of one article follow one another; the
// lock is released after the write (other locks, and a lock of this record
// the caller held before, stay). With lAlert, after writing:
// "Art. <code>;Esistenza negativa!" when the stock is below 0, otherwise
// "Art. <code>;Sotto scorta minima" when it is below SCOMIN (title
// "ATTENZIONE", warning icon). An article that is missing is not written and
// gives no warning (true: it has no figures to keep). False when Q_ARTICO
// cannot be opened or the article's lock is given up: nothing is written and
// the stored figures no longer follow the movements, so the caller must treat
// it as a failure (keep its intent for the next start, or say so).
// On return Q_ARTICO is selected in order 1 on the article (on the next code
// when it is missing) and Q_MOVMAG has no filter and order 3.
bool Ricagia(std::string_view tiporeg, std::string_view cod_art, bool lAlert = true);
// The same for an article row ("A").
inline bool Ricagia(std::string_view cod_art, bool lAlert = true) { return Ricagia("A", cod_art, lAlert); }
// The same with the warehouses' flags already read (many articles in a row).
bool Ricagia(std::string_view cod_art, const WarehouseFlags& flags, bool lAlert);

// The line that ends the box telling a sum given up: the figures follow at
// the next start, which finishes the change whose record was kept.
inline constexpr const char* kSummedAtNextStart = "Sara' ricalcolata al prossimo avvio.";

// The warnings of Ricagia's lAlert from the article's stored figures, for a
// caller that recomputed without them while it held locks others wait on.
void tellStockLevel(std::string_view cod_art);

} // namespace stock
