/*
 * Gathers customer turnover or municipality counts from the tables, ranks them and shows them as a
 * pie beside a text table. Each screen collects its rows, formats the memo from them, publishes
 * both through a file-level pointer and then runs the chart window. The print routines are started
 * by name and take no arguments, so that pointer is their way to the data; it must be set before
 * the window runs and put back before the local Shown dies.
 */
#include "stats/charts/pie_charts.hpp"

#include <map>

#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "print/heading.hpp"
#include "print/print_job.hpp"
#include "stats/charts/chart_table.hpp"
#include "stats/charts/chart_window.hpp"
#include "stats/charts/excel_export.hpp"
#include "stats/charts/pie.hpp"
#include "stats/form.hpp"
#include "ui/form_stack.hpp"
#include "ui/memo_text.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace charts {

using base::Array;
using base::Value;

namespace {

struct Shown {
    std::vector<PieRow> rows;
    std::string memo;
};
// Borrowed pointers to a local of the running screen, null when none is open; printPie tests for
// that.
const Shown* shownTurnover = nullptr;
const Shown* shownRegions = nullptr;

std::string textVar(const char* name) {
    const Value* v = macro::findVariable(name);
    return v && v->isText() ? v->text() : std::string();
}

// The mask holds three fields in the order label, value, percent. A picture is as wide as its
// field, brackets included: "9999999.99" fills the ten places of "[        ]".
std::string rowLine(const std::string& mask, const PieRow& r, const char* valuePicture, const char* pctPicture) {
    return print::GText(Value(mask), Value(Array{Value(r.label), Value(r.value), Value(r.percent)}),
                        Value(Array{Value("@K"), Value(valuePicture), Value(pctPicture)}));
}

bool printPie(const Shown* s, int columns, double r0, double c0, double r1, double c1) {
    if (!s) return false;
    const std::vector<std::string> lines = ui::Memo2array(s->memo, columns);
    if (!print::Stampa_ON(std::string("Grafico"))) return false;
    printTableLines(lines);
    // Drawn while the print is open, so the current canvas is the page; after Stampa_OFF the same
    // call would paint the form.
    PieChart2D(r0, c0, r1, c1, s->rows);
    print::Stampa_OFF();
    return true;
}

ChartWindow pieWindow(const std::string& title, int rows, int cols, const Shown& s, int memoRight) {
    ChartWindow w;
    w.title = title;
    w.rows = rows;
    w.cols = cols;
    w.memo = s.memo;
    w.memoRight = memoRight;
    w.chartLeft = memoRight + 2;
    w.excelFromBottom = 3;
    // Holds s by reference, so the caller's Shown must outlive the window; both callers run the
    // window while s is in scope.
    w.draw = [&s](double r0, double c0, double r1, double c1) { PieChart2D(r0, c0, r1, c1, s.rows); };
    return w;
}

} // namespace

// Walks one year of invoices in order 1, adds them up per customer, then ranks and labels the
// sums. anyInvoice tells only whether the year was found, before the type and code filters, so it
// can be true with an empty result.
std::vector<PieRow> collectTurnover(const std::string& annox, const std::string& codice1,
                                    const std::string& codice2, bool* anyInvoice) {
    ui::GSelect("Q_FATTUR");
    table::WorkArea& w = *table::current();
    w.setOrder(1);
    const bool found = w.seek(Value(annox), false);
    if (anyInvoice) *anyInvoice = found;
    if (!found) return {};
    const int pYear = w.fieldPos("ANNOFAT"), pTipo = w.fieldPos("TIPO"), pCode = w.fieldPos("CODICE"),
              pName = w.fieldPos("RAG_SOC"), pImp = w.fieldPos("IMPORTO"), pIva = w.fieldPos("IVA"),
              pVen = w.fieldPos("COD_VEN");
    // A field the table lacks reads as empty text or 0.
    const auto text = [&w](int p) { return p > 0 ? w.fieldGet(p).text() : std::string(); };
    const auto number = [&w](int p) { return p > 0 ? w.fieldGet(p).number() : 0.0; };
    // One row per customer code, named as its latest invoice names it.
    std::vector<PieRow> rows;
    std::vector<std::string> names;
    std::map<std::string, std::size_t> byCode;
    // Stopping at the first other year relies on order 1 keeping a year's invoices together, which
    // the seek needs as well.
    for (; !w.eof() && text(pYear) == annox; w.skip(1)) {
        if (text(pTipo) != "C") continue;
        const std::string code = text(pCode);
        if (code < codice1 || code > codice2) continue;
        const double sign = text(pVen) == "NC" ? -1 : 1;
        // rows.size() is the index the new row is about to get; for a known code emplace changes
        // nothing and returns the old index.
        auto [it, fresh] = byCode.emplace(code, rows.size());
        if (fresh) {
            rows.push_back({code, 0, 0});
            names.emplace_back();
        }
        rows[it->second].value += sign * (number(pImp) + number(pIva));
        names[it->second] = text(pName);
    }
    // The names go in before the ranking, because afterwards the row indexes no longer match those
    // of names.
    for (std::size_t k = 0; k < rows.size(); ++k) rows[k].label = names[k];
    rows = rankPieRows(std::move(rows), "\x01");
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const std::string name = rows[k].label == "\x01" ? std::string("Resto") : base::Left(rows[k].label, 24);
        // The number is two wide, " 1 - " or "11 - ", so a label has at most 5 + 24 = 29
        // characters, the width of the first field in turnoverTable's mask.
        rows[k].label = base::Str(static_cast<double>(k + 1), 2, 0) + " - " + name;
    }
    return rows;
}

std::string turnoverTable(const std::vector<PieRow>& rows, const std::string& annox) {
    const std::string mask = " [                           ] | [        ] | [    ] ";
    TableLines t;
    t.line(base::Padc("FATTURATO PER CLIENTE ANNO " + annox, 53));
    t.line(base::Padc("( Best of " + base::Str(10, 2, 0) + " )", 53));
    t.line("");
    t.line(print::GText(Value(mask), Value(Array{Value("N.  Cod Cliente"), Value("Fatturato"), Value(" %")})));
    t.line(std::string(53, '-'));
    double total = 0;
    for (const PieRow& r : rows) {
        t.line(rowLine(mask, r, "9999999.99", "999.99"));
        total += r.value;
    }
    t.line(std::string(53, '-'));
    // The 100 is fixed rather than summed, so rounded percentages cannot turn it into 99.99.
    t.line(rowLine(mask, {"TOTALE", total, 100}, "9999999.99", "999.99"));
    return t.text;
}

std::vector<PieRow> collectRegions() {
    ui::GSelect("COMUNI");
    table::WorkArea& w = *table::current();
    w.setOrder(std::string_view("REGIONE"));
    const int pReg = w.fieldPos("REG");
    std::vector<PieRow> rows;
    std::map<std::string, std::size_t> byCode;
    for (w.goTop(); !w.eof(); w.skip(1)) {
        const std::string reg = pReg > 0 ? w.fieldGet(pReg).text() : std::string();
        if (reg.rfind("  ", 0) == 0) continue;  // no region: these come first in this order
        auto [it, fresh] = byCode.emplace(reg, rows.size());
        if (fresh) rows.push_back({reg, 0, 0});
        // Each record is one municipality, so the value is a count.
        rows[it->second].value += 1;
    }
    rows = rankPieRows(std::move(rows), "ALTRO");
    for (std::size_t k = 0; k < rows.size(); ++k)
        rows[k].label = base::Str(static_cast<double>(k + 1), 2, 0) + " - " + rows[k].label;
    return rows;
}

std::string regionTable(const std::vector<PieRow>& rows) {
    const std::string mask = " [        ] | [    ] | [   ] ";
    TableLines t;
    t.line(base::Padc("Stat. Comuni per Regione", 29));
    t.line("");
    t.line(print::GText(Value(mask), Value(Array{Value("REGIONE"), Value("Num."), Value(" %")})));
    t.line(std::string(29, '-'));
    for (const PieRow& r : rows) t.line(rowLine(mask, r, "999999", "99.99"));
    return t.text;
}

bool pr497_c_st() { return printPie(shownTurnover, 60, 2, 60, 20, 140); }

bool test_pie_st() { return printPie(shownRegions, 50, 1, 40, 20, 100); }

bool pr497_c() {
    macro::RunningProgram program("pr497_c");
    macro::PrivateScope scope;
    ui::GSelect("Q_FATTUR");
    table::current()->setOrder(1);
    table::current()->goTop();
    // The form fields and textVar reach these by name, so the names here, in fields and in the
    // textVar calls must agree.
    scope.declare("annox", Value(base::Str(ui::sysData().year(), 4, 0)));
    scope.declare("codice1", Value(std::string(8, ' ')));
    scope.declare("codice2", Value(std::string(8, 'Z')));
    ui::GForm(std::string_view("Stat. Fatturato per Cliente"), 10, 60, std::string_view("C"));
    const std::vector<stats::FormField> fields{{2, 12, "Dal Cliente", "codice1", "", "..."},
                                               {2, 38, "Al Cliente", "codice2", "", "..."},
                                               {5, 12, "Anno", "annox", "", ""}};
    const Shown* before = shownTurnover;
    for (;;) {
        const int key = stats::readForm(fields, {"exit", "ok"}, stats::ReadMode::Confirming);
        if (key == event::K_ESC) break;
        if (key != event::K_PGDN) continue;
        const std::string annox = textVar("annox");
        bool any = false;
        ui::ElincON();
        Shown s;
        s.rows = collectTurnover(annox, textVar("codice1"), textVar("codice2"), &any);
        ui::Elincoff();
        if (!any) {
            ui::Msg("Statistica", "Non vi sono dati per i filtri selezionati.", "K", "!");
            continue;
        }
        s.memo = turnoverTable(s.rows, annox);
        // Set before the window runs, since its print action ends in pr497_c_st, which reads this
        // pointer.
        shownTurnover = &s;
        ChartWindow w = pieWindow("Grafico Fatturato per Cliente anno " + annox, 23, 124, s, 56);
        w.print = [] { print::GStampa("pr497_c_st", 1, 2, 1, 1, 3); };
        w.excel = [&s, annox] {
            event::ClearTypeahead();
            pr497_c_excel(s.rows, "Statistica Fatturato Clienti " + annox + " (Best 10)");
        };
        runChartWindow(w);
        // s ends with this pass of the loop, so the pointer must not keep its address; before also
        // restores the data of an outer run.
        shownTurnover = before;
    }
    ui::GForm();
    return true;
}

// Works without a selection form: it collects at once, shows the window, and restores the pointer
// before s is destroyed.
bool test_piechart() {
    macro::RunningProgram program("test_piechart");
    Shown s;
    s.rows = collectRegions();
    s.memo = regionTable(s.rows);
    const Shown* before = shownRegions;
    shownRegions = &s;
    ChartWindow w = pieWindow("Pie Chart", 25, 90, s, 34);
    w.print = [] { print::GStampa("test_pie_st", 1, 2, 1, 1, 2); };
    w.excel = [] { ui::Msg("Excel", "In costruzione.", "K", "I"); };
    runChartWindow(w);
    shownRegions = before;
    return true;
}

} // namespace charts
