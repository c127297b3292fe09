#pragma once
// The outlet statistic of head office: what the outlets received and sold
// over a period, from the outlet movements that the outlet synchronisation
// loaded into Q_MOVMAG (warehouse = the outlet's two-digit code, COD_VEN one
// of the four outlet codes, COSTO, PREZZO and INCASSO as the outlet stored
// them). One row per statistical category, optionally under a brand line or
// an article type and optionally detailed per article, and the grand total;
// each row's discount, margin and stock figures are derived from its sums by
// statFigures, which the print and every check read.
//
// The program only reads: it writes no table and takes no lock.
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/base/date.hpp"

namespace table {
class WorkArea;
}

namespace kesmo::outlets {

// The entry of every shop, centred in the shop list's 44 characters.
const std::string& allShopsEntry();
// The entry of every season, centred in the season list's 26 characters.
const std::string& allSeasonsEntry();

// The shop list: one entry per party of Q_CLIENT (read on its CODICE tag)
// whose CATST1 is an outlet price category of sys_aCatst1 and whose CATST2
// reads as a number above 9, CATST2 (4) + " - " + RAG_SOC (37), and the
// all-shops entry, in ascending character order (the all-shops entry first).
// Only the all-shops entry when there is no shop.
std::vector<std::string> shopList();
// The season list: COD (3) + " - " + DESCRIZ (20) per record of KS_STAG and
// the all-seasons entry, in ascending character order.
std::vector<std::string> seasonList();

// The brand/type choices.
inline constexpr const char* kNoGrouping = " --- ";
inline constexpr const char* kByBrand = "BRAND";
inline constexpr const char* kByType = "TIPO ";

// The 11-character label of an article's brand line (choice "BRAND") or
// article type (choice "TIPO "); blanks for any other choice.
std::string brandTypeLabel(std::string_view choice, std::string_view article);

// One row of the statistic. The kind of a row shows in its blank fields:
// the grand total has all three blank; a brand/type row only its label; a
// category row its category (and the label of its group); an article row
// its article too.
struct StatRow {
    std::string label;     // 11
    std::string category;  // 20
    std::string article;   // 20
    base::Date lastLoad;   // the latest load counted
    double loadedPieces = 0, loadedCost = 0, loadedRetail = 0;  // loads less unloads
    double soldPieces = 0, soldCost = 0, soldRetail = 0;        // sales less returns
    double soldTakings = 0;                                     // takings, returns negative

    std::string key() const { return label + category + article; }
    bool brandTypeRow() const;
    bool categoryRow() const;
};

// The figures of one row as printed, columns 2 to 17 of the statistic, not
// rounded (the print rounds each to its column's decimals). A row that
// loaded no pieces has no last load date. Each percentage is 0 when what it
// divides by is 0.
struct StatFigures {
    base::Date lastLoad;
    double loadedPieces = 0, loadedCost = 0, loadedRetail = 0;
    double soldPieces = 0, soldCost = 0, soldRetail = 0;
    double discount = 0;      // (gross retail - takings) * 100 / gross retail
    double soldTakings = 0;
    double costRatio = 0;     // sold cost / loaded cost * 100
    double margin = 0;        // takings * 100 / (100 + VAT rate) - sold cost
    double stockPieces = 0, stockCost = 0, stockRetail = 0;  // loaded less sold
    double stockPiecesPct = 0;  // stock pieces / loaded pieces * 100
    double stockCostPct = 0;    // stock cost / loaded cost * 100
};
// The figures of `row` with the standard VAT rate `vatRate` (sys_nIva).
StatFigures statFigures(const StatRow& row, double vatRate);
// sys_nIva, 21 when it is not set.
double standardVatRate();

// The fields of one outlet movement that its posting reads.
struct StatMovement {
    std::string cod_ven;
    base::Date dat_mag;
    double costo = 0, prezzo = 0, incasso = 0;
};
// The current record of Q_MOVMAG as a movement.
StatMovement statMovement(const table::WorkArea& movements);

// The four outlet codes of sys_aSpcMov, read once for a run of postings.
struct OutletCodes {
    std::string sale, ret, load, unload;
};
OutletCodes outletCodes();

// The row table of one run: the grand total first, then rows found or
// added by key; items are numbered from 1, 0 standing for none.
class StatTable {
public:
    StatTable();

    std::size_t size() const { return rows_.size(); }
    StatRow& item(std::size_t n) { return rows_[n - 1]; }
    const StatRow& item(std::size_t n) const { return rows_[n - 1]; }
    const std::vector<StatRow>& rows() const { return rows_; }

    // The item whose key (label + category + article) is `key`, 0 for none.
    std::size_t find(const std::string& key) const;
    // The item of an article row of `article`, 0 for none.
    std::size_t articleItem(const std::string& article) const;
    // The item of the row with these fields, appended (all sums 0) when
    // there is none.
    std::size_t add(const std::string& label, const std::string& category, const std::string& article);
    // Ascending character order of the keys: the grand total first, a
    // brand/type row before its categories, a category before its articles.
    void sort();

private:
    std::vector<StatRow> rows_;
    std::unordered_map<std::string, std::size_t> byKey_, byArticle_;
};

// spc_stat_add: posts movement `m` into item `nItem` by its code, each
// movement one piece whatever its quantity; item 0 and any other code change
// nothing. True.
bool spc_stat_add(StatTable& aDati, std::size_t nItem, const StatMovement& m, const OutletCodes& codes);

// The dialog's choices.
struct StatSelection {
    std::string shop;        // an entry of the shop list, or typed text
    std::string season;      // an entry of the season list, or typed text
    std::string brandType = kNoGrouping;
    std::string articles = " ";  // the check box: blank not ticked
    base::Date from, to;

    bool allShops() const;
    // The warehouse code of the one shop chosen: the first two characters.
    std::string warehouse() const;
    // The season code, three blanks for every season.
    std::string seasonCode() const;
    bool articlesTicked() const;
};

// The gathering of a run: the movements of Q_MOVMAG (tag NMAG+STAG+DTOS) of
// the shop chosen, or of every outlet (warehouse 10 and above), of the
// period (both dates included; an empty date is earlier than every day) and
// of the season chosen, each posted into the grand total, its brand/type
// row, its category row and its article row (articles ticked), the rows
// sorted. Q_ARTICO and CATSTAT are opened when they are not; Q_MOVMAG's
// order and scope come back.
//
// A movement without an article goes into the category "Varie" of its group
// and into no article row.
StatTable gatherStats(const StatSelection& s);

// spc_stat: the menu program, run as the print routine of GStampa. The
// dialog "Statistica Negozi" asks shop, period, season, grouping and the
// article detail; each confirm gathers and prints (Stampa_ON's printer
// choice) and comes back to the dialog as it was. False, with a message and
// no dialog, when CATSTAT holds no category or Q_CLIENT no shop; true when
// the user leaves the dialog.
bool spc_stat();

} // namespace kesmo::outlets
