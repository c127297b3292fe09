// tovq_cli_st_lista, the list print of the reports the screen shows: one row
// per report (and one for its articles), page frames with the headings and
// "segue ->", and the block of amounts at the customer's rates.
#include <string>
#include <vector>

#include "platform/base/date.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/picture.hpp"
#include "platform/base/strings.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "print/print_job.hpp"
#include "print/print_vars.hpp"
#include "service/tovq_cli.hpp"
#include "ui/frames.hpp"
#include "ui/gsay.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace service {

using base::Value;

namespace {

const char* const kLabel = "Verdana";
const char* const kFigure = "Lucida Console";



// As the callers place their text, justy -1 puts col at its left end, 0 at its middle and 1 at its
// right end. cType stays unset unless a type is given.
void say(double row, double col, const std::string& text, const char* font, double height, int justy = -1,
         const char* type = nullptr) {
    ui::SayStyle st{.justy = justy, .sfont = std::string(font), .gr = height};
    if (type) st.cType = std::string(type);
    ui::GSay(row, col, Value(text), st);
}

} // namespace

// Counts nMax down from maxRow - 10 until the last page's remainder, n % nMax, is above zero and
// below nMin = maxRow - 25, which leaves room there for the amounts. With maxRow 60 and 40 rows,
// 50 to 41 leave a remainder of 40 and 40 leaves 0, so 39 is returned: 39 rows, then 1. If no
// value passes, as for n = 0, the count stops at nMin itself.
int rowsPerPage(int n, int maxRow, int& lastPage) {
    int nMax = maxRow - 10;
    const int nMin = maxRow - 25;
    while (!(nMax == nMin || (nMax > 0 && n % nMax > 0 && n % nMax < nMin))) --nMax;
    lastPage = nMin;
    return nMax;
}

// Formats the rows into memory before drawing, because the page count printed on the first page
// depends on how many there are. Returns false when Stampa_ON does not start the job; after a
// print the reports table goes back to the record it stood on.
bool tovq_cli_st_lista() {
    // Thirteen edges bound twelve columns; the last edge is replaced below by one taken from the
    // page width. The eleven texts of a row in righe go by the same index, so edges, headings and
    // row texts must change together.
    std::vector<double> b{0, 12, 19, 26, 32, 102, 108, 117, 126, 133, 143, 153, 163};
    const std::vector<std::string> head{"Data", "dalle", "alle", "pausa", "Descrizione", "N.Rap",
                                        "Ore", "Ore V.", "Km", "Sp. Auto", "Sp. Varie"};
    table::WorkArea& w0 = reports();
    const std::uint32_t rec = w0.recNo();
    if (!print::Stampa_ON(std::string("Lista Rapporti"))) return false;
    const int maxRow = ui::prnMaxRow(), maxCol = ui::prnMaxCol();
    const double alt = ui::sysAlt();
    b.back() = maxCol + 1;

    ui::GSelect("Q_CLIENT");
    table::WorkArea& c = *table::current();
    c.setOrder(1);
    c.goTop();
    std::string ragSoc = "tutti";
    double lora = 0, lkm = 0;
    // When the screen's type and code find no customer, the name stays "tutti" and the rates 0;
    // customer is then false and the costs and the invoice total are left out.
    if (ui::GSeek(Value(screenText("tipo") + screenText("codice")), false)) {
        ragSoc = textField(c, "RAG_SOC");
        lora = numberField(c, "LORA");
        lkm = numberField(c, "LKM");
    }
    const bool customer = ragSoc != "tutti";

    std::vector<std::vector<std::string>> righe;
    double tot[5] = {0, 0, 0, 0, 0};
    table::WorkArea& w = reports();
    for (w.goTop(); !w.eof(); w.skip(1)) {
        // Skipped before anything is added, so a cancelled report counts neither in the rows nor
        // in the totals.
        if (textField(w, "FATTSN") == kAnnullato) continue;
        const auto n = [&w](const char* f) { return w.fieldGet(f); };
        righe.push_back({base::Dtoc(n("DATA").date()), textField(w, "DALLE"), textField(w, "ALLE"),
                         base::NumberText(numberField(w, "PAUSA")), textField(w, "DESCRIZ"), textField(w, "NRAPPO"),
                         base::Transform(n("ORE"), "@S 9,999.9"), base::Transform(n("HVIAGGIO"), "@S 9,999.9"),
                         base::Transform(n("KM"), "@S 9,999"), base::Transform(n("AUTO"), "@S 9,999.99"),
                         base::Transform(n("SPESE"), "@S 9,999.99")});
        const std::string art = textField(w, "ARTICOLI");
        // The articles take a row of their own, which counts like a report's in the page breaks.
        if (!base::Trim(art).empty()) righe.push_back({"", "", "", "", art, "", "", "", "", "", ""});
        tot[0] += numberField(w, "ORE");
        tot[1] += numberField(w, "HVIAGGIO");
        tot[2] += numberField(w, "KM");
        tot[3] += numberField(w, "AUTO");
        tot[4] += numberField(w, "SPESE");
    }

    const int n = static_cast<int>(righe.size());
    int nMin = 0;
    int nMax = rowsPerPage(n, maxRow, nMin);
    int pagx = 1;
    // Rounds up, with one page as the least: 40 rows at 39 a page give 39 / 39 + 1 = 2.
    const int pagtot = (n - 1 < 0 ? 0 : (n - 1) / nMax) + 1;
    bool due = true;
    int riga = 9;
    const auto layout = [&] {
        ui::XBox(0, 0, 999, 999, 1, false);
        ui::XBox(6, b[0], 9.5 + nMax, b[12], 5, false);
        ui::XBox(6, b[0], 8, b[12], 5, true);
        ui::XBox(8.5 + nMax, b[0], 9.5 + nMax, b[12], 1, true);
        for (double x : b) ui::XBox(6, x, 8.5 + nMax, x, 1, false);
        for (std::size_t k = 0; k < head.size(); ++k) say(7, (b[k] + b[k + 1]) / 2, head[k], kLabel, alt, 0);
        say(3, 50, "Lista Rapporti di intervento dal", kLabel, 1.5 * alt, 1);
        say(3, 51, base::Dtoc(screenDate("datada")), kFigure, 1.5 * alt);
        say(3, 70, "al", kLabel, 1.5 * alt, 1);
        say(3, 71, base::Dtoc(screenDate("dataa")), kFigure, 1.5 * alt);
        say(3, maxCol - 15, "Pagina", kLabel, alt, 1);
        say(3, maxCol - 14, base::StrZero(pagx, 2) + "/" + base::StrZero(pagtot, 2), kFigure, alt);
        say(4.5, 50, "Cliente", kLabel, 1.5 * alt, 1);
        say(4.5, 51, ragSoc, kFigure, 1.5 * alt);
    };
    for (int k = 1; k <= n; ++k) {
        if (due) {
            due = false;
            // The last page gets the shorter frame, which ends at maxRow - 15.5 and leaves the
            // rows below it to the amounts.
            if (pagx == pagtot) nMax = nMin;
            layout();
            riga = 9;
        }
        const auto& r = righe[static_cast<std::size_t>(k - 1)];
        for (std::size_t j = 0; j < r.size(); ++j) say(riga, b[j] + 1, r[j], kFigure, alt);
        // The pagx test is needed because nMax has changed on the last page: with maxRow 60 and
        // 106 rows, pages one and two take 50 each, and on page three row 105 is a multiple of 35
        // and would start a fourth page.
        if (k % nMax == 0 && pagx != pagtot && k < n) {
            say(riga + 1, maxCol - 2, "segue ->", kLabel, 22, 1);
            ++pagx;
            due = true;
            print::NewPage();
        }
        ++riga;
    }
    if (n == 0) nMax = nMin;

    // The amounts.
    double c0 = customer ? maxCol - 55 : maxCol - 30;
    ui::XBox(nMax + 10.5, c0, nMax + 17.5, c0 + 26, 5, false);
    ui::XBox(nMax + 10.5, c0, nMax + 12, c0 + 26, 5, true);
    say(nMax + 11.5, c0 + 13, "Importi e spese", kFigure, alt, 0, "B");
    const char* labels[5] = {"Ore lavoro", "Ore viaggio", "Km percorsi", "Spese Auto", "Spese varie"};
    for (int i = 0; i < 5; ++i) {
        say(nMax + 13 + i, c0 + 1, labels[i], kLabel, alt);
        say(nMax + 13 + i, c0 + 15, base::Transform(Value(tot[i]), i == 2 ? "999,999" : "999,999.99"), kFigure, alt);
    }
    if (customer) {
        // From here c0 is the left edge of the right half, and c0 - 26 reaches back so that the
        // boxes enclose both halves.
        c0 += 26;
        ui::XBox(nMax + 10.5, c0 - 26, nMax + 19, c0 + 25, 5, false);
        ui::XBox(nMax + 10.5, c0, nMax + 12, c0 + 25, 1, true);
        say(nMax + 11.5, c0 + 0.5, "Costo Unit.    TOTALE", kFigure, alt, -1, "B");
        ui::XBox(nMax + 17.5, c0 - 26, nMax + 19, c0 + 12, 1, true);
        ui::XBox(nMax + 10.5, c0 + 12, nMax + 19, c0 + 12, 1, false);
        ui::XBox(nMax + 17.5, c0 - 26, nMax + 17.5, c0 + 25, 1, false);
        const std::string units[5] = {base::Transform(Value(lora), "999.99"), base::Transform(Value(lora), "999.99"),
                                      base::Transform(Value(lkm), "999.99"), "   -", "   -"};
        for (int i = 0; i < 5; ++i) say(nMax + 13 + i, c0 + 3, units[i], kFigure, alt);
        c0 += 12;
        // Both kinds of hours are priced at lora and kilometres at lkm, while expenses go in as
        // they are: 10 hours at 40.00 make 400.00, 100 km at 0.50 make 50.00.
        const double lines[5] = {tot[0] * lora, tot[1] * lora, tot[2] * lkm, tot[3], tot[4]};
        for (int i = 0; i < 5; ++i) say(nMax + 13 + i, c0 + 1, base::Transform(Value(lines[i]), "999,999.99"), kFigure, alt);
        say(nMax + 18.5, c0 - 2, "Totale Fattura Euro", kLabel, alt, 1);
        // The invoice total comes from ReportTotals::totale, not from adding up lines, so a change
        // of pricing concerns both places. Its spese takes car and other expenses together.
        ReportTotals t;
        t.oreLavoro = tot[0];
        t.oreViaggio = tot[1];
        t.km = tot[2];
        t.spese = tot[3] + tot[4];
        say(nMax + 18.5, c0 + 1, base::Transform(Value(t.totale(lora, lkm)), "999,999.99"), kFigure, alt);
    }
    print::Stampa_OFF();
    reports().goTo(rec);
    return true;
}

} // namespace service
