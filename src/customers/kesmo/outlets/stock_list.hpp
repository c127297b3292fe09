#pragma once
// What the outlet holds, per article and size, counted from its garment
// movements; the read-only list of it (spaccio_giacenza) and its print on the
// graphic printer, whole or for a range of articles (spaccio_giac_st).
#include <string>
#include <vector>

namespace kesmo::outlets {

// One article and size the outlet holds.
struct StockEntry {
    std::string cod_art;  // 20 characters, as stored
    std::string taglia;   // 2
    std::string descriz;  // 34, of the pair's first row in NUMERO order
    int stock = 0;        // may be negative
};

// The stock of every article and size over the outlet rows of SCONTRI, in
// NUMERO order, with no filter on date or export mark. Each row counts one
// garment with the sign its movement code has in sys_aSpcMov; QUANTIT is not
// read. Till receipts sharing the table are not outlet rows: they add nothing
// and name no pair (so they never lend it their description). Pairs whose
// stock comes to 0 are left out; negative ones stay. Sorted by article code
// followed by size. Reads without locks.
std::vector<StockEntry> outletStock();

// The entries a range of entered article codes selects, as 1-based
// positions. The codes lose their trailing blanks, and an article code is
// compared with one only over as many leading characters as the code has:
// an article beginning with the code equals it, and every article equals an
// empty code. `from` is the first entry equal to the from-code, else the
// first greater than it, else 0; `to` is the first entry greater than the
// to-code less one, or the last entry when that is not above 0.
struct StockRange {
    int from = 0, to = 0;
    bool empty() const { return from == 0 || to < from; }
};
StockRange stockRange(const std::vector<StockEntry>& entries, const std::string& fromCode,
                      const std::string& toCode);

// The outlet stock screen ("~Spaccio" > "~Giacenza"): the stock counted once
// when it opens, the list, and F9 or the print button running
// GStampa("spaccio_giac_st", 1, 1, 1, 1, 2) while it is open (F9 is given
// back as it was when the screen closes). True.
bool spaccio_giacenza();
// The print routine of the open stock screen's list: the range form, and
// each range that holds entries printed on the graphic printer chosen in the
// print dialog, until Esc. False (after "Nessun dato da stampare.") when the
// list is empty or no stock screen is open, else true.
bool spaccio_giac_st();

} // namespace kesmo::outlets
