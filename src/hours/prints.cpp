// The ledger's prints: the dialog that asks the kind and the range of codes,
// the list of the employees and the full card of each one on its own page.
#include <array>
#include <string>
#include <vector>

#include "hours/calc.hpp"
#include "hours/hours.hpp"
#include "platform/base/code_page.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/picture.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/get/get.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/pres_space.hpp"
#include "print/dbf2xpr.hpp"
#include "print/print_job.hpp"
#include "print/print_vars.hpp"
#include "ui/cmd_list.hpp"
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

namespace hours {
namespace {

using base::Value;


// Draws on the card page: labels in the proportional font, values in the
// fixed-pitch one.
class CardPage {
public:
    // Keeps references to the work area and the settings, so both must outlive the page. The two
    // fonts are looked up once here, for each card printed.
    CardPage(const table::WorkArea& w, const Settings& s)
        : w_(w), s_(s), pFont_(print::text("prn_pFont", "Verdana")), cFont_(print::text("prn_cFont", "Lucida Console")) {}

    void draw();

private:
    // The values go to GSay as they are: with L the column is where the text starts, with C its
    // middle, with R its end. Labels end with R one column before a value that starts with L.
    enum Align { L = -1, C = 0, R = 1 };
    // `size` multiplies the normal line height, so the section titles at 1.75 grow with the
    // toolkit's own setting.
    void say(double row, double col, const std::string& text, Align a, bool fixed = false, bool bold = false,
             double size = 1) {
        ui::GSay(row, col, Value(text),
                 {.justy = static_cast<int>(a), .sfont = fixed ? cFont_ : pFont_, .gr = ui::sysAlt() * size,
                  .cType = bold ? std::optional<std::string>("B") : std::nullopt});
    }
    // A field as stored, in its width and decimals.
    std::string field(const std::string& name) const {
        // Numbers are padded to the field's full width: 12.5 in a field of 8 with 2 decimals gives
        // three blanks and "12.50". A field neither numeric nor text gives an empty string.
        const int pos = w_.fieldPos(name);
        const Value v = w_.fieldGet(pos);
        if (!v.isNumber()) return v.isText() ? v.text() : std::string();
        return base::Str(v.number(), w_.field(pos).length, w_.field(pos).decimals);
    }
    // Fixed pitch matters here: with the padding of field(), the decimal points of a column fall
    // under each other.
    void value(double row, double col, const std::string& name, bool bold = false, double size = 1) {
        say(row, col, field(name), L, true, bold, size);
    }
    double num(const std::string& name) const { return w_.fieldGet(name).number(); }
    static std::string hours(double v) { return base::Transform(Value(v), "@K 9999.99"); }
    static std::string amount(double v) { return base::Str(v, 8, 2); }

    void frame();
    void heading();
    void accrued(const CardField& f);
    void used();
    void periods();
    void payItems(const CardField& f, double ratio);

    const table::WorkArea& w_;
    const Settings& s_;
    std::string pFont_, cFont_;
};

// Rows and columns are those of GSay, so moving a line here means moving the texts of the sections
// too. A box whose two columns or two rows are equal is a single line.
void CardPage::frame() {
    auto box = [](double r0, double c0, double r1, double c1) { ui::XBox(r0, c0, r1, c1, 1); };
    box(0, 0, 58, 156);
    box(0, 0, 3, 156);
    box(3, 0, 45.5, 43);
    box(3, 0, 5, 43);
    box(5, 35, 45.5, 35);
    box(3, 43, 45.5, 70);
    box(3, 43, 5, 70);
    box(5, 61, 36.5, 61);
    box(36.5, 43, 38.5, 70);
    box(38.5, 61, 45.5, 61);
    box(45.5, 0, 58, 70);
    box(3, 71, 58, 156);
    box(3, 71, 5, 156);
    // These verticals stand half a column left of the pay columns 120, 129, 138 and 147 of
    // payItems.
    for (double c : {119.5, 128.5, 137.5, 146.5}) box(5, c, 45.5, c);
    for (double r : {7.5, 10.5, 13.5, 21.5, 25.5, 29.5, 33.5, 36.5, 39.5, 42.5, 45.5}) box(r, 71, r, 156);
    // The grey is set between save and restore so that it does not spill into what is drawn next.
    // Without a presentation space the panels are still drawn, in the colours in force.
    window::PresSpace* ps = ui::sysOPS();
    if (ps) {
        ps->save();
        ps->setColor(window::Color::rgb(220, 220, 220), window::Color::rgb(220, 220, 220));
    }
    ui::XBox(36.5, 71, 45.5, 90, 1, true);
    ui::XBox(36.5, 128.5, 42.5, 146.5, 1, true);
    if (ps) ps->restore();
}

// The name is printed twice, 72 columns apart, so that the hours half and the pay half each carry
// it.
void CardPage::heading() {
    const std::string who = field("COD_DIP") + " - " + field("DIPENDENTE");
    for (double shift : {0.0, 72.0}) {
        say(2, 12 + shift, "Dipendente.", R);
        say(2, 13 + shift, who, L, true, true);
    }
    say(2, 62, "Anno", R);
    say(2, 63, s_.anno, L, true, true);
    say(2, 150, "Anno", R);
    say(2, 151, s_.anno, L, true, true);
}

// Quantities and values are printed as stored, while the hours at column 35 are worked out again
// while printing.
void CardPage::accrued(const CardField& f) {
    say(4.5, 21, "ORE MATURATE", C, false, false, 1.75);
    // The first of each pair is both the stem of the field names (FERIE gives FERIE_MAT and
    // FERIE_VAL) and the kind passed to yearlyAccrual.
    const std::array<std::pair<const char*, const char*>, 4> kinds{
        {{"FERIE", "Ferie Maturate"}, {"FSOPP", "Fest. Soppresse"}, {"RIDOR", "Riduz. Orario"},
         {"TRASF", "Trasf. Rapporto"}}};
    for (int i = 0; i < 4; ++i) {
        const std::string k = kinds[static_cast<std::size_t>(i)].first;
        say(7 + i, 16, kinds[static_cast<std::size_t>(i)].second, R);
        value(7 + i, 17, k + "_MAT");
        say(7 + i, 27, "/12 di:", R);
        value(7 + i, 28, k + "_VAL");
        say(7 + i, 35, hours(yearlyAccrual(f, k)), L, true);
    }
    say(12, 34, "residuo ore anno precedente  ", R);
    value(12, 35, "RES_PR_ORE");
    say(13, 34, "Ferie Anzianita' Servizio  ", R);
    value(13, 35, "FERANZ_ORE");
    say(15, 16, "Ore accantonate", R, false, true);
    for (int m = 1; m <= 12; ++m) {
        const std::string a = "AC" + monthNo(m);
        say(16 + m, 16, kMonths[static_cast<std::size_t>(m - 1)], R);
        value(16 + m, 17, a + "_MAT");
        say(16 + m, 28, "per", R);
        value(16 + m, 29, a + "_VAL");
        // Quantity by value: 2 and 8.5 print 17.00.
        say(16 + m, 35, hours(num(a + "_MAT") * num(a + "_VAL")), L, true);
    }
    for (int n = 1; n <= 5; ++n) {
        const std::string a = "ACV" + std::to_string(n);
        // The year change stores these labels right-aligned with blanks in front; trimming both
        // sides lets the alignment of the page alone decide.
        say(29 + n, 16, base::Alltrim(field(a + "_NOT")), R);
        value(29 + n, 17, a + "_MAT");
        say(29 + n, 28, "per", R);
        value(29 + n, 29, a + "_VAL");
        say(29 + n, 35, hours(num(a + "_MAT") * num(a + "_VAL")), L, true);
    }
    say(36, 27, "meno Incid. varie", R);
    value(36, 28, "MENINC_MAT");
    // Shown negative because it is taken off the accrued hours. At the 248/2080 given in the help
    // chapter, 10 hours of absence print -1.19.
    say(36, 35, hours(kAbsenceShare * num("MENINC_MAT") * -1), L, true);
}

// Months fall on every second row, from 7 to 29. The three totals below them are the stored
// fields; nothing is added up here.
void CardPage::used() {
    say(4.5, 56, "ORE FRUITE", C, false, false, 1.75);
    for (int m = 1; m <= 12; ++m) {
        say(5 + 2 * m, 60, kMonths[static_cast<std::size_t>(m - 1)], R);
        value(5 + 2 * m, 62, "OFRU" + monthNo(m));
    }
    say(38, 56, "TOTALI ORE", C, false, false, 1.75);
    say(41, 60, "Ore maturate", R);
    value(41, 61, "ORE_MAT", true);
    say(43, 60, "Ore Fruite", R);
    value(43, 61, "ORE_FRU", true);
    say(45, 60, "Ore Disponibili", R);
    value(45, 61, "TOT_ORE", true);
}

void CardPage::periods() {
    say(47, 2, "Posizione contrattuale", L);
    auto period = [this](double row, const char* label, int p) {
        say(row, 20, label, R, false, false, 1.5);
        value(row, 22, "RAPP" + std::to_string(p) + "_MAT", false, 1.5);
        say(row, 30, "mesi al", L, false, false, 1.5);
        value(row, 40, "RAPP" + std::to_string(p) + "_VAL", false, 1.5);
        say(row, 49, "%", L, true, false, 1.5);
    };
    period(50, "rapporto di n.", 1);
    // The second period is printed only when months and percentage are both filled in: 6 months at
    // 50 give 300 and print, while a zero in either drops the line.
    if (num("RAPP2_MAT") * num("RAPP2_VAL") > 0) period(52, "e di n.", 2);
    say(54, 6, field("CONTRATTO"), L, false, false, 1.5);
}

// Columns, headings, kItems, the fund fields and kBalances are read with the same index, so their
// order must agree or an amount lands under the wrong heading.
void CardPage::payItems(const CardField& f, double ratio) {
    const double k = s_.lordizz;
    say(4.5, 113.5, "CALCOLO DELLE MENSILITA' DIFFERITE", C, false, false, 1.75);
    const std::array<const char*, 4> heads{"Pr.Prod.", "13^Mens.", "Pr.Rend.", "Pr.Risult."};
    const std::array<double, 4> col{120, 129, 138, 147};
    // Four columns in from the left edge is the middle of an eight-character amount.
    for (std::size_t i = 0; i < 4; ++i) say(7, col[i] + 4, heads[i], C, false, true);
    std::array<double, 4> item{};
    for (std::size_t i = 0; i < 4; ++i) item[i] = num(kItems[i]);
    say(10, 118, "Ammontare dell'istituto in full time", R);
    for (std::size_t i = 0; i < 4; ++i) value(10, col[i], kItems[i]);
    say(12.5, 118, "Ammontare complessivo dell'istituto da erogare", R);
    // The full-time amount scaled to the employment: 1000 at a ratio of 0.5 prints 500.00.
    for (std::size_t i = 0; i < 4; ++i) say(12.5, col[i], amount(item[i] * ratio), L, true);
    say(15, 118, "Incidenza asten.obblig.dopo i primi 5 mesi al 100%", R);
    const std::array<const char*, 3> af{"PR", "13", "RE"};
    // Only the first three items have this reduction. Each result goes on its own row and in its
    // own column: row 17 at 120, row 19 at 129, row 21 at 138.
    for (int i = 0; i < 3; ++i) {
        const double row = 17 + 2 * i;
        const std::string a = "AF_" + std::string(af[static_cast<std::size_t>(i)]);
        say(row, 94, heads[static_cast<std::size_t>(i)], R);
        value(row, 95, a + "_MAT");
        say(row, 100, "x", R);
        value(row, 101, a + "_VAL");
        say(row, 107, "x 80% x lordizz.", L);
        say(row, col[static_cast<std::size_t>(i)], amount(maternityReduction(f, i, k)), L, true);
    }
    // Prints the title two rows above, then one amount per item: item / 2080 x hours x factor. An
    // item of 2080 with 10 hours gives 10.00 at factor 1 and 12.00 at factor 1.2.
    auto hoursLine = [&](double row, const char* title, const char* hoursField, const char* tail, double factor) {
        say(row - 2, 118, title, R);
        say(row, 106, "Valore dell'istituto / 2080 x ore n.", R);
        value(row, 107, hoursField);
        say(row, 111, tail, L);
        for (std::size_t i = 0; i < 4; ++i)
            say(row, col[i], amount(item[i] * factor * num(hoursField) / 2080), L, true);
    };
    hoursLine(25, "Incidenza per ore di scioperi e aspettative", "SCI_MAT", "di assenza", 1);
    // The only one of the three lines multiplied by the gross-up coefficient, as its tail says.
    hoursLine(29, "Incidenza per ore di allattamento", "ALL_MAT", "x lordizz.", k);
    hoursLine(33, "Incidenza Cassa Integrazione", "CAS_MAT", "di CIG", 1);
    say(36, 118, "Incidenza per ore di cassa integrazione", R);
    const std::array<const char*, 4> fund{"CAS_PR_VAL", "CAS_13_VAL", "CAS_RE_VAL", "CAS_RI_VAL"};
    // Amounts stored on the card, unlike the line above, which is computed from the hours.
    for (std::size_t i = 0; i < 4; ++i) value(36, col[i], fund[i]);
    say(38, 147, "ACCONTO", L, false, false, 1.2);
    // The two advance labels are written in the Windows code page and drawn
    // through the conversion to the table code page.
    say(39, 118, base::ansiToOem("1\xB0 ACCONTO  (con stip. LUG)"), R, false, true, 1.2);
    value(39, 120, "ACCONTO1");
    say(39, 147, "con stip. GIU", L);
    // The blank after \xB0 also ends the hex escape; with the A directly behind it, the compiler
    // would read the letters on as hex digits.
    say(42, 118, base::ansiToOem("2\xB0 ACCONTO  (con stip. OTT)"), R, false, true, 1.2);
    value(42, 120, "ACCONTO2");
    value(42, 147, "ACCONTO3");
    say(45, 118, "Importi dovuti a SALDO", R, false, true, 1.2);
    // Printed as stored: the reductions shown above are not subtracted again here.
    for (std::size_t i = 0; i < 4; ++i) value(45, col[i], kBalances[i]);
    say(47, 72, "Eventi che incidono sulla maturazione degli Istituti differiti:", L);
    for (int n = 1; n <= 5; ++n) value(48.5 + 1.5 * n, 76, "NOTE" + std::to_string(n), false, 1.5);
}

// Prints the record under the cursor and does not move it. The frame comes first, since its filled
// panels would cover text already drawn.
void CardPage::draw() {
    const CardField f = recordFields(w_);
    const double ratio = employmentRatio(f);
    frame();
    heading();
    accrued(f);
    used();
    periods();
    payItems(f, ratio);
}

// The cards of the range: from where the soft seek stands, every code whose
// first characters, as many as the to-code has, do not pass it.
void printCards(table::WorkArea& w, const Settings& s, const std::string& to) {
    // With "B" as the to-code, every code beginning with B is still printed, because only its
    // first character is compared. A blank to-code would let all cards through; the dialog turns
    // it away beforehand.
    const std::string last = base::Trim(to);
    bool first = true;
    // Stopping at the first code past the end is right only in code order, which cont_dip_st sets
    // before its seek.
    for (; !w.eof() && w.fieldGet("COD_DIP").text().substr(0, last.size()) <= last; w.skip(1)) {
        // The break comes before each card but the first, so no empty page follows the last.
        if (!first) print::NewPage();
        first = false;
        CardPage(w, s).draw();
    }
}

void printList(table::WorkArea& w, const std::string& from, const std::string& to) {
    // DBF2XPR is told no range; the scope is what confines the list to the codes asked for.
    w.setScope(Value(from), Value(to));
    w.goTop();
    print::Dbf2XprArgs a;
    a.cTitolo = "Liste dipendenti dal " + from + " al " + to;
    // Each figure as its field stores it, in the field's width and decimals.
    a.aCampi = {"COD_DIP", "DIPENDENTE"};
    for (const char* f : {"TOT_ORE", "SALDO_PR", "SALDO_13", "SALDO_RE", "SALDO_RI"}) {
        const int pos = w.fieldPos(f);
        // Builds an expression for the print to evaluate: a field of 8 with 2 decimals becomes
        // STR(TOT_ORE,8,2).
        a.aCampi.push_back("STR(" + std::string(f) + "," + std::to_string(w.field(pos).length) + "," +
                           std::to_string(w.field(pos).decimals) + ")");
    }
    // One heading for each entry of aCampi, in the same order.
    a.aTesta = {"Cod.Dip.", "Cognome e Nome", "Ore", "Saldo PR,", "Saldo 13", "Saldo Re", "Saldo Ri"};
    print::DBF2XPR(a);
    // Lifted so that the next seek of the dialog searches the whole table again.
    w.setScope(std::nullopt, std::nullopt);
    w.goTop();
}

// The print is started by name and takes no argument, so the session reaches it through this
// pointer; null while no SessionScope lives.
Session* running = nullptr;

} // namespace

// The former session is kept and put back by the destructor, so scopes can nest if they end in
// reverse order. The session must outlive its scope.
SessionScope::SessionScope(Session& s) : before_(running) { running = &s; }
SessionScope::~SessionScope() { running = before_; }

// Returns true on every path, also when the table cannot be selected or is empty, where no form is
// opened.
bool cont_dip_st() {
    Session own;
    // Stored settings are read only when no list is running; otherwise the list's own session is
    // used, with its year and coefficient.
    if (!running) own.settings = readSettings();
    Session& s = running ? *running : own;
    if (!ui::GSelect(kTable)) return true;
    table::WorkArea& w = *table::current();
    if (!ui::IsRecord()) return true;
    // Record and order are noted before the dialog moves the cursor, and put back at the end for
    // the list behind it.
    const std::uint32_t rec = w.recNo();
    const int order = w.order();
    w.setOrder(1);
    w.goTop();
    // The range starts as the whole table, first to last code in order 1. "LISTA " has a trailing
    // blank to be as long as "SCHEDE".
    Value choice(std::string("LISTA ")), from(w.fieldGet("COD_DIP")), to;
    w.goBottom();
    to = w.fieldGet("COD_DIP");
    const std::vector<std::string> kinds{"LISTA ", "SCHEDE"};
    ui::GForm(std::string_view("Stampa Schede dipendenti"), 9, 42, std::string_view("C"));
    for (;;) {
        ui::Puli("DN");
        get::GetList list;
        ui::labelTo(2, 12, "Tipo Stampa");
        get::addGetAtCursor(list, get::varOf(choice), "cScelta", "@K!");
        ui::GetSet("list", list, [kinds](get::Get&) { return ui::CmdList(kinds); });
        ui::labelTo(4, 12, "Dal Codice");
        get::addGetAtCursor(list, get::varOf(from), "daCod_dip", "@K!");
        ui::labelTo(4, 30, "al Codice");
        get::addGetAtCursor(list, get::varOf(to), "aCod_dip", "@K!");
        ui::PBUTT("ok");
        ui::PBUTT("exit");
        const int key = ui::GRead(list);
        list.clear();
        const bool cards = choice.text() == "SCHEDE";
        // Set before Stampa_ON opens the job, because the two prints use different orientations.
        print::put("prn_orient", Value(cards ? 2.0 : 1.0));
        ui::GSelect(kTable);
        // Both codes are brought to eight characters, so that the comparison further down is
        // between equal lengths.
        const std::string a = base::Padr(from.text(), 8), b = base::Padr(to.text(), 8);
        // A soft seek: it stops on the first code not below the one asked for, and printCards
        // starts from there. End of file means that the range begins after the last code.
        w.seek(Value(base::Trim(a)), true);
        if (key == event::K_ESC) break;
        if (base::Trim(a).empty() || base::Trim(b).empty()) {
            ui::Msg("Errore", "verifica intervallo codici", "K", "X");
            continue;
        }
        if (w.eof()) {
            ui::Msg("Errore", "codici fuori intervallo.", "K", "X");
            continue;
        }
        if (b < a) {
            ui::Msg("Errore", "verifica intervallo codici", "K", "X");
            continue;
        }
        // When the print job does not start, the dialog closes; after a finished print it comes
        // back with the same choices.
        if (!print::Stampa_ON()) break;
        if (cards) printCards(w, s.settings, b);
        else printList(w, a, b);
        print::Stampa_OFF();
        ui::GSelect(kTable);
    }
    ui::GForm();
    // The restoring is skipped if the table can no longer be selected.
    if (ui::GSelect(kTable)) {
        w.goTo(rec);
        w.setOrder(order);
    }
    return true;
}

} // namespace hours
