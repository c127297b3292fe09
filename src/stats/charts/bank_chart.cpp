/*
 * Turns the RICCP movements of one account and year into three twelve-month series, lays them out
 * as a text table and shows both in a chart window. pr497_b reads the account and the year, then
 * passes one ChartData through collectBankFlows, bankTable and runChartWindow, and asks again
 * until Esc. The print program pr497_b_st takes no arguments, so it finds its data through the
 * pointer shown, which pr497_b sets for the time the window runs. The style text is shared by
 * address, so the window, the chart and the print read the same current choice.
 */
#include "stats/charts/bank_chart.hpp"

#include "platform/base/date.hpp"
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
#include "stats/charts/graph3d.hpp"
#include "stats/form.hpp"
#include "ui/form_stack.hpp"
#include "ui/memo_text.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace charts {

using base::Value;
using base::Array;

namespace {

// style points at the caller's variable instead of copying it, so a print made after a change of
// style uses the new one. That variable must outlive this struct.
struct Shown {
    ChartData data;
    std::string memo;
    const Value* style = nullptr;
};
// Null unless a chart window of pr497_b is running, and pr497_b_st then returns false. It points
// at a local of pr497_b, so it has to be set back before that local goes.
const Shown* shown = nullptr;

std::string textVar(const char* name) {
    const Value* v = macro::findVariable(name);
    return v && v->isText() ? v->text() : std::string();
}

// A missing or non-text variable gives "C". An empty text gives an empty string, which Graph3D_NEW
// draws as 'C' too.
std::string styleOf(const Value* v) { return v && v->isText() ? v->text().substr(0, 1) : std::string("C"); }

} // namespace

ChartData collectBankFlows(const std::string& cod_ccp, const std::string& annox) {
    ChartData d;
    d.heading.push_back("Mesi");
    for (const std::string& m : monthHeadings(true)) d.heading.push_back(m);
    d.rows = {{"Attivi", std::vector<double>(12, 0)},
              {"Passivi", std::vector<double>(12, 0)},
              {"Totali", std::vector<double>(12, 0)}};
    ui::GSelect("RICCP");
    table::WorkArea& w = *table::current();
    w.setOrder(1);
    const int pCcp = w.fieldPos("COD_CCP"), pData = w.fieldPos("DATA"), pFido = w.fieldPos("FIDO"),
              pSaldo = w.fieldPos("SALDO");
    // The account followed by year and month of DATA: account "00012" on 5 March 2024 gives
    // "00012202403". Order 1 must sort the movements this way, since the seeks and the month loop
    // depend on it.
    const auto keyOf = [&] {
        return (pCcp > 0 ? w.fieldGet(pCcp).text() : std::string()) +
               base::Left(pData > 0 ? w.fieldGet(pData).date().dtos() : std::string(), 6);
    };
    const auto saldo = [&] { return pSaldo > 0 ? w.fieldGet(pSaldo).number() : 0.0; };
    // The balance before the year: the last movement of the account before it.
    double balance = 0;
    // The soft seek stops at the first key not below January of the year, so the row before it is
    // the candidate for the opening balance. When no key is that high the seek ends at eof and the
    // bottom row is the candidate.
    w.seek(Value(cod_ccp + annox + "01"), true);
    if (w.eof()) w.goBottom();
    else w.skip(-1);
    // The row found may belong to another account; the balance then stays 0.
    if (!w.eof() && !w.bof() && pCcp > 0 && w.fieldGet(pCcp).text() == cod_ccp &&
        keyOf() < cod_ccp + annox + "01")
        balance = saldo();
    for (int n = 1; n <= 12; ++n) {
        const std::size_t m = static_cast<std::size_t>(n - 1);
        const std::string key = cod_ccp + annox + base::StrZero(n, 2);
        if (w.seek(Value(key), false)) {
            for (; !w.eof() && keyOf() == key; w.skip(1)) {
                const double fido = pFido > 0 ? w.fieldGet(pFido).number() : 0;
                // Debits are kept as positive amounts: a FIDO of -250 adds 250 to "Passivi".
                if (fido > 0) d.rows[0].values[m] += fido;
                else d.rows[1].values[m] -= fido;
            }
            // The loop has already moved past the month, so a second seek goes back to the last
            // movement of the same key to read its closing SALDO.
            if (w.seek(Value(key), false, true)) balance = saldo();
        }
        d.rows[2].values[m] = balance;
    }
    return d;
}

// Expects the shape collectBankFlows builds: three rows of twelve values and thirteen headings.
// Nothing here checks the sizes.
std::string bankTable(const ChartData& d) {
    const std::string maskA = " [    ]|[          ]|[          ]|[          ]";
    const std::string maskB = " [                              ] [          ]";
    const Value pictA{Array{Value("@K"), Value("999999999.99"), Value("999999999.99"), Value("999999999.99")}};
    const Value pictB{Array{Value("@K"), Value("999999999.99")}};
    TableLines t;
    t.line(base::Padc("Statistica movimenti Banche per Mese", 46));
    t.line(print::GText(Value(maskA), Value(Array{Value("Mesi"), Value(base::Padc("Attivi", 12)),
                                                  Value(base::Padc("Passivi", 12)), Value(base::Padc("Totali", 12))})));
    t.line(std::string(46, '-'));
    double credits = 0, debits = 0, massimo = 0, minimo = 0;
    std::string cMassimo, cMinimo;
    for (std::size_t m = 0; m < 12; ++m) {
        const double a = d.rows[0].values[m], p = d.rows[1].values[m];
        t.line(print::GText(Value(maskA), Value(Array{Value(d.heading[m + 1]), Value(a), Value(p),
                                                      Value(d.rows[2].values[m])}),
                            pictA));
        credits += a;
        debits += p;
        // The peaks compare the net flow of each month, not its balance. The minimum takes the
        // first month whatever its sign, because its label is still empty: nets of 300, 100 and
        // 200 leave 100 with the second month.
        const double diff = a - p;
        const std::string label = base::Trim(d.heading[m + 1]);
        if (diff > massimo) massimo = diff, cMassimo = label;
        if (diff < minimo || cMinimo.empty()) minimo = diff, cMinimo = label;
    }
    t.line(std::string(46, '='));
    // The last column here is the net flow of the year, while in the month rows above it is a
    // balance, so it need not equal December's figure.
    t.line(print::GText(Value(maskA), Value(Array{Value("TOTALI"), Value(credits), Value(debits),
                                                  Value(credits - debits)}),
                        pictA));
    t.line("");
    t.line(print::GText(Value(maskB), Value(Array{Value("Picco massimo mese (" + cMassimo + "):"), Value(massimo)}),
                        pictB));
    t.line(print::GText(Value(maskB), Value(Array{Value("Picco minimo mese  (" + cMinimo + "):"), Value(minimo)}),
                        pictB));
    // Divides by twelve even when some months have no movements.
    t.line(print::GText(Value(maskB), Value(Array{Value("Media Mensile:"), Value((credits - debits) / 12)}), pictB));
    return t.text;
}

bool pr497_b_st() {
    if (!shown) return false;
    const std::vector<std::string> lines = ui::Memo2array(shown->memo, 50);
    // The print has to be on before anything is drawn, because the canvas is the page only while a
    // print is open.
    if (!print::Stampa_ON(std::string("Grafico"))) return false;
    printTableLines(lines);
    Graph3D_NEW(2, 51, 30, ui::prnMaxCol() - 2, shown->data, styleOf(shown->style));
    print::Stampa_OFF();
    return true;
}

bool pr497_b() {
    macro::RunningProgram program("pr497_b");
    macro::PrivateScope scope;
    Value cScelta{styleTexts()[0]};
    ui::GSelect("CCPCO");
    const int pos = table::current()->fieldPos("COD_CCP");
    // The variable gets the full width of COD_CCP so that the year appended to it falls where the
    // index key has it; 5 is used when the field is not found.
    const int width = pos > 0 ? table::current()->field(pos).length : 5;
    scope.declare("cod_ccp", Value(std::string(static_cast<std::size_t>(width), ' ')));
    ui::GSelect("RICCP");
    scope.declare("annox", Value(base::Str(ui::sysData().year(), 4, 0)));
    ui::GForm(std::string_view("Grafico 3D Statistica Banca"), 10, 59, std::string_view("C"));
    const std::vector<stats::FormField> fields{{1, 12, "Cod. Banca", "cod_ccp", "@K!", "..."},
                                               {3, 12, "Anno", "annox", "", ""}};
    // Kept so that leaving the window restores the earlier value and not simply null.
    const Shown* before = shown;
    for (;;) {
        const int key = stats::readForm(fields, {"exit", "ok"}, stats::ReadMode::Confirming);
        if (key == event::K_ESC) break;
        if (key != event::K_PGDN) continue;
        Shown s;
        ui::ElincON();
        s.data = collectBankFlows(textVar("cod_ccp"), textVar("annox"));
        ui::Elincoff();
        s.memo = bankTable(s.data);
        s.style = &cScelta;
        shown = &s;
        ChartWindow w;
        w.title = "Dati e Grafici";
        w.rows = 41;
        w.cols = 124;
        w.memo = s.memo;
        w.style = &cScelta;
        // These callbacks hold references to locals of this pass, which is sound because
        // runChartWindow returns before s and w go out of scope.
        w.draw = [&s, &cScelta](double r0, double c0, double r1, double c1) {
            Graph3D_NEW(r0, c0, r1, c1, s.data, styleOf(&cScelta));
        };
        w.print = [] { print::GStampa("Pr497_b_st", 1, 2, 1, 1, 2); };
        w.excel = [&s] {
            event::ClearTypeahead();
            pr497_b_excel(s.data);
        };
        runChartWindow(w);
        shown = before;
    }
    ui::GForm();
    return true;
}

} // namespace charts
