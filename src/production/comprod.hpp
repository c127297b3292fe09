#pragma once
// The production work table COMPROD: one row per distinct component of the
// last production order or explosion computed, with its figures (supplier,
// stock, consumption, commitments and arrivals, in total and by month). The
// programs that fill or guard it open it exclusively for their whole run, so
// only one of them runs at a time over the data folder.
#include <array>
#include <functional>
#include <map>
#include <string>

#include "platform/base/date.hpp"
#include "production/explosion.hpp"

namespace production {

// Opens COMPROD exclusively (NetFunz "XUSE COMPROD"); a data folder without
// the table gets it created empty first, with its tag K1. False when the open
// was given up (the user has been told).
bool openComprod();

// The open quantities of one component: in all, and by month of the window
// (element 0 is month 1).
struct Figures {
    double total = 0;
    std::array<double, 12> months{};
};

// The month (1 to 12) of the window a due date falls in, 0 for none.
using MonthOf = std::function<int(base::Date)>;

// The commitments of the open customer-order rows (Q_RIORD, STATUS " " or
// "I", article not blank) for each of `components`: QTAORD for a row of the
// component itself, QTAORD times the quantity contained for a row of an
// article that contains it at any level. Read in one scan of tag 2.
std::map<std::string, Figures> commitments(Explosion& e, const std::vector<std::string>& components,
                                           const MonthOf& monthOf);
// The open supplier-order rows (ORDRIG) of the components themselves (never
// exploded), in one scan of tag 2.
std::map<std::string, Figures> arrivals(const std::vector<std::string>& components, const MonthOf& monthOf);

// What a computation writes into COMPROD.
struct ComprodRun {
    std::string root;         // the finished article, 20 characters
    double pieces = 1;        // the pieces to produce
    MonthOf monthOf;          // the window of the monthly columns
    bool withSupplier = true; // CODICE and RAG_SOC from the article's supplier
};
// Empties the open COMPROD, builds its tag K1 on COD_ART again and writes one
// row per component of run.root with its figures. COMPROD is left on its
// first row in K1 order. The walk's cycles stay in `e` for the caller to tell.
void fillComprod(Explosion& e, const ComprodRun& run);

// The row of COMPROD as the prints and the posting read it.
struct ComprodRow {
    std::string cod_art, composit, descriz, unimis;
    double consumo = 0;
};
// Every row of COMPROD in K1 order.
std::vector<ComprodRow> comprodRows();

} // namespace production
