/*
 * Adds up invoiced sales per month and year from the invoice tables and shows them as a 3D chart
 * with a text table. Both screens go the same way: private variables feed the form, filterFromForm
 * turns them into a filter, collectSales fills a ChartData with the newest year first, and
 * salesTable formats it. pr497 then runs a chart window and publishes its data through the pointer
 * shown, which pr497_st needs when it is started by name. pr497_10 covers ten years and runs its
 * own loop over two tabs, without touching that pointer.
 */
#include "stats/charts/sales_chart.hpp"

#include <map>
#include <unordered_map>
#include <optional>

#include "documents/totals.hpp"
#include "platform/base/date.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/event/queue.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "platform/window/tab_page.hpp"
#include "print/heading.hpp"
#include "print/print_job.hpp"
#include "print/print_vars.hpp"
#include "stats/charts/chart_table.hpp"
#include "stats/charts/chart_window.hpp"
#include "stats/charts/excel_export.hpp"
#include "stats/charts/graph3d.hpp"
#include "stats/form.hpp"
#include "ui/form_stack.hpp"
#include "ui/getframe.hpp"
#include "ui/gread.hpp"
#include "ui/memo_tabs.hpp"
#include "ui/memo_text.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/read_engine.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace charts {

using base::Array;
using base::Value;

namespace {

// Key codes for the hot letters of the tabs Grafico and Dati; pr497_10 binds them to end the read
// and then picks tab 1 or 2.
constexpr int kAltG = 327751, kAltD = 327748;

// The field numbers of a table, looked up once.
struct Fields {
    // pos follows the order of names, so callers index it by the place in their own list; a
    // position of 0 or less makes raw and number return empty and 0.
    explicit Fields(const table::WorkArea& w, std::initializer_list<const char*> names) {
        for (const char* n : names) pos.push_back(w.fieldPos(n));
    }
    std::vector<int> pos;
};

// The stored bytes of a character field, valid while the record is current.
std::string_view raw(const table::WorkArea& w, int pos) {
    return pos > 0 ? w.record().raw(pos - 1) : std::string_view();
}
double number(const table::WorkArea& w, int pos) { return pos > 0 ? w.fieldGet(pos).number() : 0; }

// What the running pr497 shows, for its print routine.
struct Shown {
    ChartData data;
    std::string memo;
    // Points at the live choice of pr497, so a print takes the style selected at that moment.
    const Value* style = nullptr;
};
// Borrowed from the running pr497 and null otherwise; it owns nothing.
const Shown* shown = nullptr;

std::string styleOf(const Value* v) { return v && v->isText() ? v->text() : std::string("C"); }

std::string textVar(const char* name) {
    const Value* v = macro::findVariable(name);
    return v && v->isText() ? v->text() : std::string();
}

SalesFilter filterFromForm(int years) {
    SalesFilter f;
    f.codice1 = textVar("codice1");
    f.codice2 = textVar("codice2");
    f.cod_art1 = textVar("cod_art1");
    f.cod_art2 = textVar("cod_art2");
    f.annox = textVar("annox");
    f.withVat = textVar("IvaSiNo") == "S";
    f.years = years;
    f.upperMonths = years == 3;
    return f;
}

// The private variables of the selection form, at their defaults.
void declareSelection(macro::PrivateScope& scope) {
    ui::GSelect("Q_ARTICO");
    // The bounds are compared with stored bytes, so they take the full width of the field: a
    // CODICE of 8 characters gives a default range from 8 blanks to 8 times Z. The fixed widths
    // serve when the field is missing.
    const int artWidth = table::current()->fieldPos("COD_ART") > 0
                             ? table::current()->field(table::current()->fieldPos("COD_ART")).length
                             : 20;
    ui::GSelect("Q_FATTUR");
    const int codeWidth = table::current()->fieldPos("CODICE") > 0
                              ? table::current()->field(table::current()->fieldPos("CODICE")).length
                              : 8;
    scope.declare("codice1", Value(std::string(static_cast<std::size_t>(codeWidth), ' ')));
    scope.declare("codice2", Value(std::string(static_cast<std::size_t>(codeWidth), 'Z')));
    scope.declare("cod_art1", Value(std::string(static_cast<std::size_t>(artWidth), ' ')));
    scope.declare("cod_art2", Value(std::string(static_cast<std::size_t>(artWidth), 'Z')));
    scope.declare("annox", Value(base::Str(ui::sysData().year(), 4, 0)));
    scope.declare("IvaSiNo", Value(std::string("N")));
}

// Without the year field annox keeps its default, the year of the system date, so the ten-year
// screen ends with that year.
std::vector<stats::FormField> selectionFields(bool withYear) {
    std::vector<stats::FormField> fields{
        {1, 12, "Dal Cliente", "codice1", "@!", "..."},
        {3, 12, "Al Cliente", "codice2", "@!", "..."},
        {5, 12, "Dal Articolo", "cod_art1", "", "..."},
        {7, 12, "Al Articolo", "cod_art2", "", "..."},
    };
    if (withYear) fields.push_back({9, 12, "Anno", "annox", "", ""});
    fields.push_back({11, 31, "Includo IVA nei dati visualizzati", "IvaSiNo", "!", "list", {"S", "N"}});
    return fields;
}

std::string windowTitle(bool withVat) {
    return std::string("Grafico 3D Statistica Venduto Fatture") + (withVat ? "(+IVA)" : "");
}

} // namespace

// Works in two passes: the rows of Q_RIFATT are grouped by invoice first, then the heads in
// Q_FATTUR pick up their group and add its value to a month. The article range acts in the first
// pass and the customer range in the second, so an invoice counts only where both let it through.
ChartData collectSales(const SalesFilter& f) {
    ChartData d;
    d.heading.push_back(f.years == 3 ? "Anni" : "Mesi");
    for (const std::string& m : monthHeadings(f.upperMonths)) d.heading.push_back(m);
    const int newest = static_cast<int>(base::Val(f.annox));
    // The row index is newest minus year: for "2024" and three years the rows are 2024, 2023 and
    // 2022, with twelve zeros each, so months without invoices stay 0.
    for (int k = 1; k <= f.years; ++k) d.rows.push_back({base::Str(newest - k + 1, 4, 0), std::vector<double>(12, 0)});

    ui::GSelect("Q_TABE03");
    // Kept as a reference, because rateOf seeks here while Q_RIFATT is the current area.
    table::WorkArea& vat = *table::current();
    vat.setOrder(1);
    const Fields vf(vat, {"ALI_IVA"});
    // The rate of each VAT code as the table gave it on its first use.
    std::map<std::string, double, std::less<>> rates;
    const auto rateOf = [&](std::string_view code) {
        auto it = rates.find(code);
        // An unknown code is stored with rate 0, so it too costs a single seek.
        if (it == rates.end())
            it = rates.emplace(std::string(code), vat.seek(Value(code), false) ? number(vat, vf.pos[0]) : 0.0).first;
        return it->second;
    };
    const int oldest = newest - (f.years - 1);

    // The rows of the years shown, gathered per invoice (ANNOFAT + NUM_FAT)
    // in one pass in the order they are stored, then valued by the
    // documents' own amounts: every discount in turn, VAT per code to the
    // cent, so that a month adds up to the invoices' taxable amounts (and
    // VAT). Rows of invoices stored in lire are converted at 1936.27 as by a
    // rate. What an invoice counts is the same as seeking its rows: the sign
    // of a credit note applies to the whole invoice.
    std::unordered_map<std::string, std::vector<documents::TotalsRow>> byInvoice;
    ui::GSelect("Q_RIFATT");
    table::WorkArea& rows = *table::current();
    rows.setOrder(0);
    const Fields rf(rows, {"ANNOFAT", "NUM_FAT", "COD_ART"});
    const documents::TotalsRowFields amounts(rows);
    byInvoice.reserve(rows.recCount() / 4 + 16);
    std::string key;
    for (rows.goTop(); !rows.eof(); rows.skip(1)) {
        if (rows.deleted()) continue;
        const std::string_view annofat = raw(rows, rf.pos[0]);
        const int year = static_cast<int>(base::Val(annofat));
        if (year > newest || year < oldest) continue;
        const std::string_view art = raw(rows, rf.pos[2]);
        // Rows outside the range are dropped singly, so an invoice with one of its three rows in
        // range is valued on that row alone.
        if (art < f.cod_art1 || art > f.cod_art2) continue;
        documents::TotalsRow r = amounts.read(rows);
        r.ali_iva = rateOf(r.cod_iva);
        // The years compare as text, which works for four digits. A rate of 0 counts as 1, so such
        // a row gets 1 / 1936.27, about 0.000516, and 1936270 lire become 1000 euro.
        if (annofat < "2002") r.cambio = (r.cambio == 0 ? 1 : r.cambio) / 1936.27;
        // The key copies the bytes, since the views are valid only until the next skip. Nothing is
        // trimmed, so both tables must store year and number in the same widths for the second
        // pass to find the group.
        key.assign(annofat);
        key.append(raw(rows, rf.pos[1]));
        byInvoice[key].push_back(std::move(r));
    }

    // The invoices in the order they are stored too: the sums do not depend
    // on the order.
    ui::GSelect("Q_FATTUR");
    table::WorkArea& heads = *table::current();
    heads.setOrder(0);
    const Fields hf(heads, {"TIPO", "ANNOFAT", "NUM_FAT", "CODICE", "COD_VEN", "DAT_FAT"});
    for (heads.goTop(); !heads.eof(); heads.skip(1)) {
        if (heads.deleted() || raw(heads, hf.pos[0]) != "C") continue;
        const std::string_view annofat = raw(heads, hf.pos[1]);
        const int year = static_cast<int>(base::Val(annofat));
        // This test also guards the row index further down: newest - year then lies between 0 and
        // years - 1.
        if (year > newest || year < oldest) continue;
        const std::string_view codice = raw(heads, hf.pos[3]);
        if (codice < f.codice1 || codice > f.codice2) continue;
        const base::Date date = hf.pos[5] > 0 ? heads.fieldGet(hf.pos[5]).date() : base::Date();
        if (date.empty()) continue;
        key.assign(annofat);
        key.append(raw(heads, hf.pos[2]));
        const auto it = byInvoice.find(key);
        if (it == byInvoice.end()) continue;
        const double sign = raw(heads, hf.pos[4]) == "NC" ? -1 : 1;
        const documents::DocumentTotals t = documents::documentAmounts({}, it->second);
        // The year comes from ANNOFAT and the month from DAT_FAT: an invoice of 2023 dated in
        // March, with 2024 as the newest year, goes to rows[1].values[2].
        d.rows[static_cast<std::size_t>(newest - year)].values[static_cast<std::size_t>(date.month() - 1)] +=
            sign * t.importo() + (f.withVat ? sign * t.ivaf : 0);
    }
    return d;
}

std::string salesTable(const ChartData& data, bool withVat) {
    const std::size_t n = data.rows.size();
    std::string mask = " [    ]";
    // Each year adds 13 characters to the first 7: 46 for three years, 137 for ten. The bracketed
    // field of 12 matches the picture of the amounts.
    for (std::size_t k = 0; k < n; ++k) mask += "|[          ]";
    const int width = static_cast<int>(mask.size());
    std::vector<std::string> labels(n);
    for (std::size_t k = 0; k < n; ++k) labels[k] = data.rows[k].label;
    TableLines t;
    t.line(base::Padc("Statistica Venduto " + std::string(withVat ? "Fatturato" : "Imponibile") + " per Mese", width));
    t.line("");
    Array heading{Value("Anni")};
    for (const std::string& l : labels) heading.emplace_back(base::Padc(l, 12));
    t.line(print::GText(Value(mask), Value(heading)));
    t.line(std::string(static_cast<std::size_t>(width), '-'));
    Array pictures{Value("@K")};
    for (std::size_t k = 0; k < n; ++k) pictures.emplace_back("999999999.99");
    std::vector<double> totAnno(n, 0);
    double massimo = 0, minimo = 0;
    std::string cMassimo, cMinimo;
    bool seeded = false;
    for (std::size_t z = 0; z < n; ++z)
        for (std::size_t m = 0; m < 12; ++m) {
            const double v = data.rows[z].values[m];
            totAnno[z] += v;
            const std::string label = data.heading[m + 1] + " " + base::Trim(labels[z]);
            // The strict comparison starts from 0: the first of equal peaks is named, and with no
            // positive month the peak stays 0 without a name.
            if (v > massimo) massimo = v, cMassimo = label;
            // seeded makes the first month the starting value. On a tie the later one wins, so
            // when the lowest amount is 0 in several months, the last of them in the oldest such
            // year is named.
            if (!seeded || v <= minimo) minimo = v, cMinimo = label, seeded = true;
        }
    for (std::size_t m = 0; m < 12; ++m) {
        Array items{Value(data.heading[m + 1])};
        for (std::size_t z = 0; z < n; ++z) items.emplace_back(data.rows[z].values[m]);
        t.line(print::GText(Value(mask), Value(items), Value(pictures)));
    }
    t.line(std::string(static_cast<std::size_t>(width), '='));
    Array totals{Value("TOTALI")};
    double sum = 0;
    for (double v : totAnno) totals.emplace_back(v), sum += v;
    t.line(print::GText(Value(mask), Value(totals), Value(pictures)));
    t.line("");
    t.line(" Picco massimo mese (" + cMassimo + "):     " + base::Str(massimo, 10, 2));
    t.line(" Picco minimo mese  (" + cMinimo + "):     " + base::Str(minimo, 10, 2));
    // Both means divide by the full span, months of 0 included: 36000 over three years gives 12000
    // and 1000. data must hold at least one year.
    t.line(" Media Annua:                       " + base::Str(sum / static_cast<double>(n), 10, 2));
    t.line(" Media Mensile:                     " + base::Str(sum / static_cast<double>(n * 12), 10, 2));
    return t.text;
}

bool pr497_st() {
    if (!shown) return false;
    // 50 columns hold the 46-character lines of three years, and the chart starts beside them at
    // column 51.
    const std::vector<std::string> lines = ui::Memo2array(shown->memo, 50);
    if (!print::Stampa_ON(std::string("Grafico"))) return false;
    printTableLines(lines);
    Graph3D_NEW(2, 51, 30, ui::prnMaxCol() - 2, shown->data, styleOf(shown->style).substr(0, 1));
    print::Stampa_OFF();
    return true;
}

bool pr497() {
    macro::RunningProgram program("pr497");
    macro::PrivateScope scope;
    declareSelection(scope);
    Value cScelta{styleTexts()[0]};
    ui::GForm(std::string_view("Grafico 3D Statistica Venduto Fatture"), 16, 50, std::string_view("C"));
    const std::vector<stats::FormField> fields = selectionFields(true);
    const Shown* before = shown;
    for (;;) {
        const int key = stats::readForm(fields, {"exit", "ok"}, stats::ReadMode::Confirming);
        if (key == event::K_ESC) break;
        if (key != event::K_PGDN) continue;
        const SalesFilter f = filterFromForm(3);
        Shown s;
        ui::ElincON();
        s.data = collectSales(f);
        s.memo = salesTable(s.data, f.withVat);
        ui::Elincoff();
        s.style = &cScelta;
        // The print action reaches the data through this pointer, so it is set before the window
        // runs and reset below before s is destroyed.
        shown = &s;
        ChartWindow w;
        w.title = windowTitle(f.withVat);
        w.rows = 34;
        w.cols = 124;
        w.memo = s.memo;
        w.style = &cScelta;
        w.draw = [&s, &cScelta](double r0, double c0, double r1, double c1) {
            Graph3D_NEW(r0, c0, r1, c1, s.data, styleOf(&cScelta).substr(0, 1));
        };
        w.print = [] { print::GStampa("Pr497_st", 1, 2, 1, 1, 2); };
        w.excel = [&s] {
            event::ClearTypeahead();
            pr497_excel(s.data);
        };
        runChartWindow(w);
        shown = before;
    }
    shown = before;
    ui::GForm();
    return true;
}

bool pr497_10() {
    macro::RunningProgram program("pr497_10");
    macro::PrivateScope scope;
    declareSelection(scope);
    Value cScelta{styleTexts()[0]};
    // The current tab, counted from 1; it outlives a selection, so the next results open on the
    // same tab.
    int nTab = 1;
    const std::vector<std::string> acTab{"~Grafico", "~Dati"};
    ui::GForm(std::string_view("Grafico 3D Statistica Venduto Fatture"), 16, 50, std::string_view("C"));
    const std::vector<stats::FormField> fields = selectionFields(false);
    for (;;) {
        const int key = stats::readForm(fields, {"exit", "ok"}, stats::ReadMode::Confirming);
        if (key == event::K_ESC) break;
        if (key != event::K_PGDN) continue;
        const SalesFilter f = filterFromForm(10);
        ui::ElincON();
        const ChartData data = collectSales(f);
        const std::string memo = salesTable(data, f.withVat);
        ui::Elincoff();
        ui::GForm(std::string_view(windowTitle(f.withVat)), 42, 146, std::string_view("C"));
        window::Form& form = *ui::currentForm();
        const int last = form.MaxRow(), lastCol = form.MaxCol();
        // Each pass clears the area, builds the tabs, fields and buttons anew for nTab, reads
        // once, and turns the ending key into the next nTab or into done.
        for (bool done = false; !done;) {
            ui::Puli("DN");
            get::GetList list;
            const std::vector<window::TabPage*> aoTab = ui::Creatab(2, 1, last - 4, lastCol - 1, acTab, nTab, &list);
            if (nTab == 1) {
                addStyleField(list, last - 3, lastCol - 15, cScelta);
                Graph3D_NEW(3, 3, last - 6, lastCol - 3, data, styleOf(&cScelta).substr(0, 1));
            } else {
                ui::GetMemo(list, 3, 3, last - 6, lastCol - 3, memo, "N");
            }
            ui::PBUTT("exit");
            ui::PBUTT("stampa");
            int key2;
            {
                // The bindings last as long as this block: the keys end this read and are released
                // before the key is acted on.
                std::vector<std::unique_ptr<event::ScopedBinding>> bound;
                for (int k : {event::K_ALT_PGUP, event::K_ALT_PGDN, kAltG, kAltD, event::K_F9})
                    bound.push_back(std::make_unique<event::ScopedBinding>(k, ui::endReadAction));
                ui::Getframe(list);
                ui::READMODAL(list);
                key2 = event::LastAppEvent().code;
            }
            // Closing the window counts as Esc and leads back to the selection form.
            if (key2 == event::E_CLOSE) key2 = event::K_ESC;
            const int n = static_cast<int>(acTab.size());
            switch (key2) {
            case event::K_ESC:
                done = true;
                break;
            case event::K_F9:
                ui::Msg("Sysyem", "Stampa in costruzione", "K", "!");
                break;
            case kAltG:
                nTab = 1;
                break;
            case kAltD:
                nTab = 2;
                break;
            case event::K_ALT_PGDN:
                nTab = nTab % n + 1;
                break;
            case event::K_ALT_PGUP:
                // Adding n keeps the dividend from going below 0: with two tabs, 1 gives 1 % 2 + 1
                // = 2, and 2 gives 2 % 2 + 1 = 1.
                nTab = (nTab + n - 2) % n + 1;
                break;
            default:
                // A tab clicked ends the read through its own activation.
                for (std::size_t i = 0; i < aoTab.size(); ++i)
                    if (aoTab[i] && !aoTab[i]->minimized()) {
                        nTab = static_cast<int>(i) + 1;
                        break;
                    }
                break;
            }
        }
        ui::GForm();
    }
    ui::GForm();
    return true;
}

} // namespace charts
