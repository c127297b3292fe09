/*
 * Prints the sales and the returns of one day from the outlet rows. spaccio_report asks for the
 * date and opens the print job, collectDayReport gathers both lists with their totals, and
 * printReport then lays them out page by page through the small drawing helpers. The line layout
 * is shared: entryOf and dayReportLine fix the widths, and kHeading and kStops have to match them.
 */
#include "customers/kesmo/outlets/day_report.hpp"

#include <algorithm>
#include <optional>
#include <set>

#include "customers/kesmo/outlets/outlet_rows.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/base/value.hpp"
#include "platform/event/codes.hpp"
#include "platform/get/get.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "print/print_job.hpp"
#include "print/print_vars.hpp"
#include "shell/computer_time.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace kesmo::outlets {
namespace {

using base::Value;

constexpr const char* kTitle = "Stampa Giornaliero";
// Stands over the parts of dayReportLine: key 36, description 34, takings 12 and reference 25
// characters, with three blanks between them, 110 in all. Both are printed from column 1 in cFont,
// and they line up only if that font has a fixed width.
constexpr const char* kHeading =
    "Articolo             Tg Barcode      Descrizione                             Incasso  sc. % sc.1 %   Scontrino";
// The column rules, each in the blank between two parts of the entry line;
// the last is the frame's right edge.
constexpr double kStops[] = {21.5, 24.5, 37.5, 72.5, 85.5, 92.5, 99.5, 112};
constexpr double kRight = 112;

// The parts of the key are padded to fixed widths, so that it serves as printed text, as sort key
// by article, size and barcode, and as the test for a repeated row.
DayReportEntry entryOf(const table::WorkArea& w) {
    DayReportEntry e;
    e.key = base::Padr(table::fieldText(w, "COD_ART"), 20) + " " + base::Padr(table::fieldText(w, "TAGLIA"), 2) + " " +
            base::Padr(table::fieldText(w, "BARCODE"), 12);
    e.descriz = base::Padr(table::fieldText(w, "DESCRIZ"), 34);
    e.incasso = table::fieldNumber(w, "INCASSO");
    e.reference = base::Str(table::fieldNumber(w, "SCONTO"), 6, 2) + " " +
                  base::Str(table::fieldNumber(w, "SCONTO1"), 6, 2) + " " +
                  base::Padr(table::fieldText(w, "ANNOSCO"), 4) + "/" + base::Padr(table::fieldText(w, "NUM_SCO"), 6);
    return e;
}

struct Page {
    std::string company, title;
    int maxRow = 0;
    double alt = 0;
    std::string pFont, cFont;
    bool fill = true;
};

void say(double row, double col, const std::string& s, const std::string& font, double height, bool bold,
         int justy = -1) {
    ui::SayStyle st;
    st.justy = justy;
    st.sfont = font;
    st.gr = height;
    if (bold) st.cType = "B";
    ui::GSay(row, col, Value(s), st);
}

// The body box ends 3 rows above maxRow; totals and difference use the strip below it, and the
// printing date stands on maxRow itself.
void frame(const Page& p, int number) {
    const double bottom = p.maxRow - 3;
    ui::XBox(1, 0, 4, kRight, 5, false);
    say(2.3, 1, p.company, p.pFont, p.alt, true);
    say(2, kRight - 1, "Pag. " + std::to_string(number), p.pFont, p.alt, true, 1);
    say(3.3, 1, p.title, p.pFont, p.alt, true);
    ui::XBox(4, 0, bottom, kRight, 1, false);
    ui::XBox(4, 0, 6, kRight, 1, p.fill);
    for (double x : kStops) ui::XBox(4, x, bottom, x, 1, false);
    say(5, 1, kHeading, p.cFont, p.alt, false);
    say(p.maxRow, 1,
        "Stampato il " + base::Dtoc(base::Date::today()) + " " + "alle ore " + shell::computerTime().substr(0, 5) +
            " - Op. " + ui::sysUtnr(),
        p.pFont, p.alt * 0.75, false);
}

void totals(const Page& p, const DayReportList& l) {
    ui::XBox(p.maxRow - 3, kRight - 30, p.maxRow - 0.5, kRight, 1, false);
    say(p.maxRow - 2, kRight - 29, "   Totale Capi: " + plainNumber(l.pieces, 0), p.cFont, p.alt, true);
    say(p.maxRow - 1, kRight - 29, "Totale Importo: " + plainNumber(l.takings, 2), p.cFont, p.alt, true);
}

// Returned pieces are subtracted, but takings are added as they stand: sales of 100.00 and returns
// of -30.00 give 70.00.
void difference(const Page& p, const DayReport& r) {
    say(p.maxRow - 2, 2, "Differenza Capi: " + plainNumber(r.sales.pieces - r.returns.pieces, 0), p.cFont, p.alt,
        true);
    say(p.maxRow - 1, 2, "Differenza Importo: " + plainNumber(r.sales.takings + r.returns.takings, 2), p.cFont,
        p.alt, true);
}

void printReport(const DayReport& r, const base::Date& day, const std::string& company) {
    Page p;
    p.company = base::Trim(company);
    p.alt = ui::sysAlt();
    p.pFont = print::text("prn_pFont", "Verdana");
    p.cFont = print::text("prn_cFont", "Lucida Console");
    p.fill = print::logical("prn_fill", true);
    // Counts through both lists, so the returns go on from the last page number of the sales.
    int pages = 0;
    for (Movement type : {Movement::Sale, Movement::Return}) {
        const DayReportList& list = type == Movement::Sale ? r.sales : r.returns;
        p.title = "Rapporto del giorno " + base::Dtoc(day) + " - " + movementType(type).description;
        // Zero makes a list's first entry open a page of its own; a list without entries opens
        // none.
        int row = 0;
        for (const DayReportEntry& e : list.entries) {
            // The page's row count may change with a new page: read it again.
            if (row == 0 || row > ui::prnMaxRow() - 10) {
                if (pages > 0) print::NewPage();
                ++pages;
                p.maxRow = ui::prnMaxRow();
                frame(p, pages);
                row = 7;
            }
            say(row, 1, dayReportLine(e), p.cFont, p.alt, false);
            ++row;
        }
        // The totals stand on the list's last page. The difference comes with the returns, so a
        // day without returned pieces prints none.
        if (list.pieces != 0) {
            totals(p, list);
            if (type == Movement::Return) difference(p, r);
        }
    }
}

} // namespace

// 1234.5 with 2 decimals gives "1234.50": the number is set in 20 characters and the blanks are
// trimmed off.
std::string plainNumber(double v, int decimals) { return base::Alltrim(base::Str(v, 20, decimals)); }

std::string dayReportLine(const DayReportEntry& e) {
    return e.key + " " + e.descriz + " " + base::Str(e.incasso, 12, 2) + " " + e.reference;
}

DayReport collectDayReport(const base::Date& day) {
    DayReport r;
    table::WorkArea& w = outletRows();
    table::KeepArea keep;
    keep.position(w);
    w.setOrder(kTagDate);
    // With the same day at both ends the walk sees that date alone.
    w.setScope(Value(day), Value(day));
    // One set per list, so that an item both sold and returned on the day appears in each.
    std::set<std::string> seen[2];
    for (w.goTop(); !w.eof(); w.skip(1)) {
        // A till row carries "VE" or "RE" too, but never a barcode.
        if (!isOutletRow(w)) continue;
        const std::optional<Movement> m = movementOf(table::fieldText(w, "COD_VEN"));
        // An empty optional differs from both values, so a row with an unrecognised code is
        // skipped here too and *m below always has a value.
        if (m != Movement::Sale && m != Movement::Return) continue;
        DayReportList& list = *m == Movement::Sale ? r.sales : r.returns;
        DayReportEntry e = entryOf(w);
        // A further row with the same key in the same list adds no line, pieces or takings; the
        // first one met counts.
        if (!seen[*m == Movement::Sale ? 0 : 1].insert(e.key).second) continue;
        list.pieces += e.pieces;
        // Rounded at each step, so that binary fractions do not build up to a wrong cent over many
        // rows.
        list.takings = base::Round(list.takings + e.incasso, 2);
        list.entries.push_back(std::move(e));
    }
    // The walk follows the date tag, so the order by key is made here; keys are unique within a
    // list, which leaves no ties.
    for (DayReportList* l : {&r.sales, &r.returns})
        std::sort(l->entries.begin(), l->entries.end(),
                  [](const DayReportEntry& a, const DayReportEntry& b) { return a.key < b.key; });
    return r;
}

bool spaccio_report() {
    Value day(ui::sysData());
    ui::GForm(kTitle, 6, 40, "C");
    ui::Puli("DN");
    ui::GInfo("spc\\report_giorno", "Report movimenti della giornata");
    get::GetList list;
    ui::labelTo(2, 20, "Rapporto del giorno");
    get::addGetAtCursor(list, get::varOf(day), "dGiorno", "");
    ui::GetSet("spin", list);
    ui::PBUTT("exit");
    ui::PBUTT("ok");
    if (ui::GRead(list, 0) == event::K_ESC) {
        ui::GForm();
        return true;
    }
    const base::Date chosen = day.isDate() ? day.date() : base::Date();
    // Without a print job nothing is collected, and Stampa_OFF is not called.
    if (!print::Stampa_ON(std::string("Giornaliero"))) {
        ui::GForm();
        return true;
    }
    std::string company;
    // If the table cannot be selected the company name stays blank and the report is still
    // printed.
    if (ui::GSelect("Q_TABE01")) {
        table::WorkArea& c = *table::current();
        c.goTop();
        company = table::fieldText(c, "DES_DIT");
    }
    printReport(collectDayReport(chosen), chosen, company);
    print::Stampa_OFF();
    ui::Msg(kTitle, "Operazione completata.", "K", "I");
    ui::GForm();
    return true;
}

} // namespace kesmo::outlets
