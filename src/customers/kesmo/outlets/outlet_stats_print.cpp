/*
 * Lays out a sorted row table on a print that is already open. printStatTable walks the items from
 * 2 on and hands each to Layout::body, which opens a page when the running row has passed the last
 * body row, writes the row's text by its kind and leaves the figures to Spc_stat_riga;
 * Layout::total then sets item 1 at the foot. The running row nRiga ties the steps together:
 * heading resets it and body uses and advances it. Heading, bands and figures all take their
 * boundaries from statColumns, so a column moves in all three at once.
 */
#include "customers/kesmo/outlets/outlet_stats_print.hpp"

#include <optional>
#include <string>

#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/base/value.hpp"
#include "print/print_job.hpp"
#include "print/print_vars.hpp"
#include "ui/frames.hpp"
#include "ui/gsay.hpp"
#include "ui/toolkit_settings.hpp"

namespace kesmo::outlets {
namespace {

using base::Value;

// Columns, not boundaries: column i lies between boundaries i and i + 1, so a boundary list needs
// one entry more, 18 for these 17.
constexpr std::size_t kColumnCount = 17;
constexpr int kLeft = -1, kCentre = 0, kRight = 1;

// The two heading lines, one caption per column ("" for none).
constexpr const char* kHeading[2][kColumnCount] = {
    {"Brand/tipo-Categ.", "Data Ult.", "", "", "", "", "", "", "sconto", "", "%CST ven", "margine", "", "", "",
     "%PZ Stk", "%CST stk"},
    {"Cod. Articolo", "Immesso", "N.Pz", "CST", "RTL", "N.Pz", "CST", "RTL lordo", "medio", "RTL netto", "/CST imm",
     "contrib.lordo", "N.Pz", "CST", "RTL", "/PZ imm", "/CST imm"}};

// Width and decimals of the figures of columns 3 to 17.
struct Format {
    int width, decimals;
};
constexpr Format kPieces{4, 0}, kAmount{12, 2}, kPercent{6, 2};

bool filled() { return print::logical("prn_fill", true); }

// `col` is the anchor that `justy` refers to: the text starts there, is centred on it or ends
// there. `cells` scales the character size. Figures take the fixed font, so that their digits
// stand under each other from row to row.
void say(double row, double col, const std::string& text, int justy, bool proportional, double cells = 1,
         bool bold = false) {
    ui::SayStyle s;
    s.justy = justy;
    s.sfont = proportional ? print::text("prn_pFont", "Verdana") : print::text("prn_cFont", "Lucida Console");
    s.gr = ui::sysAlt() * cells;
    if (bold) s.cType = std::string("B");
    ui::GSay(row, col, Value(text), s);
}

// Each of the 17 cells of a band from row r0 to r1, filled.
void band(double r0, double r1) {
    const std::vector<double>& b = statColumns();
    for (std::size_t i = 0; i + 1 < b.size(); ++i) ui::XBox(r0, b[i], r1, b[i + 1], 1, filled());
}

// Keeps a reference to the selection, which must outlive it. nRigheMax has to be set before the
// first body call: left at 0, each row would start a page of its own.
struct Layout {
    const StatSelection& s;
    double nRiga = 0;
    int nPag = 0;
    int nRigheMax = 0;

    void heading() {
        // The first page is the one the open print already stands on; only later headings ask for
        // a new one.
        if (nPag > 0) print::NewPage();
        ++nPag;
        // The lower edge of the first body row: the heading box ends at 10, so that row fills 10
        // to 11.
        nRiga = 11;
        const std::vector<double>& b = statColumns();
        const double maxRow = nRigheMax + 0.2;
        ui::XBox(1, 1, 5.5, 30, 1, filled());
        say(3, 2, "KESMO Spa", kLeft, true, 2, true);
        say(5, 2, "Statistica Outlet", kLeft, true, 1.75, true);

        say(2, 52, "FILTRI:", kRight, true);
        say(3, 52, "Negozio:", kRight, true);
        // The first seven characters of a shop entry are its code (4) and the " - " (3), so the
        // name starts at offset 7. Typed text of seven characters or fewer prints nothing here.
        say(3, 53, base::Ltrim(s.shop.size() > 7 ? s.shop.substr(7) : std::string()), kLeft, false);
        say(4, 52, "Stagione:", kRight, true);
        say(4, 53, base::Ltrim(s.season), kLeft, false);
        say(5, 52, "Periodo:", kRight, true);
        say(5, 53, "dal " + base::Dtoc(s.from) + " al " + base::Dtoc(s.to), kLeft, false);

        say(2, 92, "DETTAGLI:", kRight, true);
        say(3, 92, "Tipo/Brand:", kRight, true);
        say(3, 93, s.brandType, kLeft, false);
        say(4, 92, "Articoli:", kRight, true);
        say(4, 93, s.articlesTicked() ? "SI" : "NO", kLeft, false);

        say(2, 188, "Pag. " + std::to_string(nPag), kRight, true);

        ui::XBox(7, 1, maxRow, 188, 5, false);
        ui::XBox(7, 1, 10, 188, 5, filled());
        ui::XBox(7, 25, 10, 68, 1, false);
        ui::XBox(7, 68, 10, 142, 1, false);
        for (double x : b) ui::XBox(10, x, maxRow, x, 1, false);

        say(7.8, 13, "A R T I C O L O", kCentre, true, 1, true);
        say(7.8, 46.5, "I M M E S S O", kCentre, true, 1, true);
        say(7.8, 105, "V E N D U T O", kCentre, true, 1, true);
        say(7.8, 165, "S T O C K", kCentre, true, 1, true);
        for (std::size_t line = 0; line < 2; ++line)
            for (std::size_t c = 0; c < kColumnCount; ++c)
                if (*kHeading[line][c])
                    say(8.8 + static_cast<double>(line), (b[c] + b[c + 1]) / 2, kHeading[line][c], kCentre, true);
    }

    // Prints item `n` in the strip from nRiga - 1 to nRiga. The page test uses "greater than", so
    // row nRigheMax itself is still filled: with nRigheMax 52 a page holds rows 11 to 52, which is
    // 42 lines.
    void body(StatTable& t, std::size_t n) {
        if (nPag == 0 || nRiga > nRigheMax) heading();
        const StatRow& r = t.item(n);
        if (r.brandTypeRow()) {
            band(nRiga - 1, nRiga);
            say(nRiga - 0.2, 1.5, r.label, kLeft, false);
        } else if (r.categoryRow()) {
            // The box sets a category apart from the article rows under it; without article detail
            // there is nothing to separate.
            if (s.articlesTicked()) ui::XBox(nRiga - 1, 1, nRiga, 188, 1, false);
            say(nRiga - 0.2, 13, base::Trim(r.category), kCentre, true);
        } else {
            say(nRiga - 0.2, 24.5, base::Trim(r.article), kRight, false);
        }
        Spc_stat_riga(t, n, nRiga, statColumns());
        nRiga += 1;
    }

    // Needs no page test: it goes below the body, in the rows kept free under nRigheMax, and
    // reaches down to nRigheMax + 3.
    void total(StatTable& t) {
        band(nRigheMax, nRigheMax + 2);
        say(nRigheMax + 1.3, 1.5, "TOTALE GENERALE", kLeft, false);
        // Spc_stat_riga takes 0.2 off the row, so + 1.5 puts the figures at + 1.3, level with the
        // caption.
        Spc_stat_riga(t, 1, nRigheMax + 1.5, statColumns());
        say(nRigheMax + 3, 12, "Stampato il", kRight, true);
        say(nRigheMax + 3, 13, base::Dtoc(ui::sysData()), kLeft, false);
    }
};

std::string figure(double v, Format f) { return base::Str(v, f.width, f.decimals); }

} // namespace

const std::vector<double>& statColumns() {
    static const std::vector<double> b = {1,   25,  36,  42,  55,  68,  74,  87,  100,
                                          107, 122, 129, 142, 148, 160, 172, 180, 188};
    return b;
}

bool Spc_stat_riga(StatTable& aDati, std::size_t nItem, double nRiga, const std::vector<double>& aTabCol) {
    // The last figure reads boundary 17, hence the size check. A refused call prints nothing and
    // still returns true.
    if (nItem == 0 || nItem > aDati.size() || aTabCol.size() < kColumnCount + 1) return true;
    StatRow& r = aDati.item(nItem);
    const StatFigures f = statFigures(r, standardVatRate());
    // Written back into the table, which is why the table is not const here.
    r.lastLoad = f.lastLoad;
    const double row = nRiga - 0.2;
    say(row, aTabCol[1] + 0.5, base::Dtoc(f.lastLoad), kLeft, false);
    const struct {
        double value;
        Format format;
    } columns[] = {{f.loadedPieces, kPieces}, {f.loadedCost, kAmount},     {f.loadedRetail, kAmount},
                   {f.soldPieces, kPieces},   {f.soldCost, kAmount},       {f.soldRetail, kAmount},
                   {f.discount, kPercent},    {f.soldTakings, kAmount},    {f.costRatio, kPercent},
                   {f.margin, kAmount},       {f.stockPieces, kPieces},    {f.stockCost, kAmount},
                   {f.stockRetail, kAmount},  {f.stockPiecesPct, kPercent}, {f.stockCostPct, kPercent}};
    // Column 3 onwards, each ending half a cell before its right boundary.
    for (std::size_t i = 0; i < std::size(columns); ++i)
        say(row, aTabCol[i + 3] - 0.5, figure(columns[i].value, columns[i].format), kRight, false);
    return true;
}

void printStatTable(StatTable& aDati, const StatSelection& s) {
    Layout l{s};
    // The eight rows held back are for the grand total band and the print date.
    l.nRigheMax = ui::prnMaxRow() - 8;
    // Item 1 is the grand total and is left to total(), once the last body row is out.
    for (std::size_t n = 2; n <= aDati.size(); ++n) l.body(aDati, n);
    l.total(aDati);
}

} // namespace kesmo::outlets
