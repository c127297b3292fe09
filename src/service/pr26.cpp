// pr26, the text print of the installed services by customer range,
// customer categories, article and expiry dates: four lines per service
// under the page heading, 130 columns in condensed characters.
#include "service/pr26.hpp"

#include <string>

#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/event/queue.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/functions.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "print/print_vars.hpp"
#include "print/text_print.hpp"
#include "service/rappo.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/stinc.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace service {

using base::Value;

namespace {

// The plus signs stand under the bars of serviceBlock: cells of 48, 11, 20, 34 and 13 columns plus
// four separators make 130. A change to one cell's width has to be made here, in the column titles
// of heading and in serviceBlock together.
const std::string kRule =
    "------------------------------------------------+-----------+--------------------+----------------------------------+-------------";

// The two parts fill the print width: 40 columns for the centred title and 90 for the page and
// date, pushed to the right edge.
std::string headingLine(int page, base::Date today) {
    return base::Padc("STAMPA SCADENZA SERVIZI", 40) +
           base::Padl("pag." + base::StrZero(page, 4) + " Data " + centuryDate(today), 90);
}

// Four lines: title with page number, a blank, the column titles and the rule. The page number is
// fixed in the text, so the array has to be built again for each new page.
base::Array heading(int page, base::Date today) {
    return {Value(headingLine(page, today)), Value(std::string()),
            Value(std::string("           Cliente                              | INS./SCAD.| Servizio/Dettagli  | "
                              "Descrizione                      |       Prezzo")),
            Value(kRule)};
}

// Whether the service passes the form's tests; the customer left current.
bool passes(table::WorkArea& a, table::WorkArea& c, const ExpiryFilter& f) {
    const std::string code = textField(a, "CODICE");
    // An article given keeps that article only.
    if (!base::Trim(f.cod_art).empty() && textField(a, "COD_ART") != base::Padr(f.cod_art, 20)) return false;
    // Both ends of the code range belong to it, and the codes are compared as text, character by
    // character. From "00000010" to "00000020", the code "00000020" still passes.
    if (textField(a, "TIPO") != "C" || code > f.codice2 || code < f.codice1) return false;
    // Both dates are included, so equal dates select the services that expire on that one day.
    const base::Date scad = a.fieldGet("DATASCA").date();
    if (scad < f.datada || scad > f.dataal) return false;
    // With no category asked the customer is not looked up at all, so a true result does not
    // promise that `c` stands on the right record; serviceBlock does its own seek.
    if (base::Trim(f.catst1).empty() && base::Trim(f.catst2).empty()) return true;
    // The key is the type and the code, and the type is known to be "C" here. Once a category is
    // asked, a service whose customer is not on file is left out.
    if (!c.seek(Value("C" + code), false)) return false;
    if (!base::Trim(f.catst1).empty() && textField(c, "CATST1") != f.catst1) return false;
    if (!base::Trim(f.catst2).empty() && textField(c, "CATST2") != f.catst2) return false;
    return true;
}

// Prints one service as three lines of data and a rule. The first number of SameLine is the gap in
// columns before the text, and gaps and text widths together must fill each cell up to its bar.
void serviceBlock(table::WorkArea& a, table::WorkArea& c) {
    // A missing customer reads as the blank record.
    c.seek(Value(textField(a, "TIPO") + textField(a, "CODICE")), false);
    const auto f = [&a](const char* n) { return textField(a, n); };
    const auto cf = [&c](const char* n) { return textField(c, n); };
    using print::NextLine, print::SameLine;
    const std::string bar("|");
    NextLine(1, Value(f("TIPO")));
    SameLine(1, Value(f("CODICE")));
    SameLine(1, Value(base::Padr(cf("RAG_SOC"), 37)));
    SameLine(0, Value(bar));
    SameLine(1, Value(centuryDate(a.fieldGet("DATAINS").date())));
    SameLine(0, Value(bar));
    SameLine(0, Value(f("COD_ART")));
    SameLine(0, Value(bar));
    SameLine(0, Value(f("DESCRIZ")));
    SameLine(0, Value(bar));
    SameLine(0, Value(base::Str(numberField(a, "PREZZO"), 13, 4)));
    // The 11 blanks put the town under the customer's name: type 1, gap 1, code 8, gap 1. The
    // padding to 48 then brings the bar back to its column.
    NextLine(1, Value(base::Padr(std::string(11, ' ') + cf("LOCALIT") + " " + cf("PROVINC"), 48) + bar));
    SameLine(11, Value(bar));
    SameLine(0, Value(f("N_SERIE")));
    SameLine(0, Value(bar));
    SameLine(0, Value(f("DESCRI2") + bar));
    NextLine(1, Value(base::Padr(base::Trim(cf("TELEFON")) + " " + base::Trim(cf("INTERLO")), 48) + bar));
    SameLine(1, Value(centuryDate(a.fieldGet("DATASCA").date())));
    SameLine(0, Value(bar));
    const std::string release = f("RELEASE");
    // An empty release prints 15 blanks in place of "Vers." and the value; with the gap of 5 that
    // follows, the cell keeps its 20 columns.
    SameLine(0, Value(base::Trim(release).empty() ? std::string(15, ' ') : "Vers." + release));
    SameLine(5, Value(bar));
    const double posti = numberField(a, "NPOSTI");
    // "Posti:" and three digits take 9 columns, as do the blanks printed for 0 seats; 9 and the
    // gap of 25 make the cell of 34.
    SameLine(0, Value(posti == 0 ? std::string(9, ' ') : "Posti:" + base::Str(posti, 3, 0)));
    SameLine(25, Value(bar));
    NextLine(1, Value(kRule));
}

} // namespace

// Walks APPARECC once from the top and prints the records that pass. Both work areas are held by
// reference, so selecting another table does not change which one `a` and `c` mean.
void printExpiries(const ExpiryFilter& f, macro::PrivateScope& scope) {
    ui::GSelect("Q_CLIENT");
    table::WorkArea& c = *table::current();
    c.setOrder(1);
    ui::GSelect("APPARECC");
    table::WorkArea& a = *table::current();
    a.setOrder(1);
    a.goTop();
    // These names are private variables declared by pr26, which therefore has to run first; the
    // values set here go away with its scope.
    macro::assignVariable("sys_model", Value(std::string("printer")));
    macro::assignVariable("sys_prn", Value(std::string("lpt1")));
    // The exits come before the output is opened, so they leave nothing to eject or close.
    if (!print::sel_prn(base::Val(print::userNumber())) || !print::controlla()) return;
    if (!print::openPrintOutput()) return;
    print::put("prn_lmar", 0);
    print::PgHd_Init();
    const base::Date today = ui::sysData();
    // The heading is made for the page about to start, hence the + 1: prn_page 0 gives "pag.0001".
    // It goes into the caller's scope, so each print started from the form declares it again.
    scope.declare("header_", Value(heading(static_cast<int>(print::num("prn_page")) + 1, today)));
    ui::StincON();
    print::Cond_ON();
    ui::GSelect("APPARECC");
    for (a.goTop(); !a.eof();) {
        // A waiting key is taken off the queue, and Esc stops the print. The break leads to the
        // normal closing steps below, so a stopped print is still ejected and closed.
        if (std::optional<event::Event> e = event::NextAppEvent(); e && event::isKey(e->code)) {
            event::AppEvent(0);
            if (e->code == event::K_ESC) break;
        }
        if (passes(a, c, f)) {
            // Called just before a service is printed, so a selection that finds nothing does not
            // bring up a heading here.
            print::PageHead();
            serviceBlock(a, c);
        }
        a.skip(1);
        if (!a.eof() && print::num("prn_page") > 0 &&
            print::num("prn_line") + 8 + print::num("prn_bmar") > print::num("prn_plen")) {
            // 9999 lies beyond the page length, which tells PageHead that the page is full.
            // header_ is renewed before the call because it carries the page number.
            print::put("prn_line", 9999);
            macro::assignVariable("header_", Value(heading(static_cast<int>(print::num("prn_page")) + 1, today)));
            print::PageHead();
        }
    }
    print::PrnEject();
    print::PrintOff();
    print::closePrintOutput();
    ui::StincOFF();
}

Value pr26() {
    macro::RunningProgram program("pr26");
    macro::PrivateScope scope;
    scope.declare("sys_model", Value(std::string()));
    scope.declare("sys_prn", Value(std::string()));
    for (const char* t : {"Q_CLIENT", "Q_ARTICO", "APPARECC"}) ui::GSelect(t);
    const base::Date today = ui::sysData();
    // Declared outside the loop, so the form shows the last choices again after a print. The first
    // values take in the codes from blanks to eight Z and the services that expire today.
    Value codice1{std::string(8, ' ')}, codice2{std::string(8, 'Z')}, catst1{std::string(3, ' ')},
        catst2{std::string(4, ' ')}, cod_art{std::string(20, ' ')}, datada{today}, dataal{today};
    ui::GForm(std::string_view("Stampa scadenza Servizi"), 15, 62, std::string_view("C"));
    for (;;) {
        ui::Puli("DN");
        get::GetList list;
        const auto fld = [&list](int row, int end, const char* label, Value& v, const char* name, const char* pict,
                                 const char* kind) {
            ui::labelTo(row, end, label);
            get::addGetAtCursor(list, get::varOf(v), name, pict);
            if (kind) ui::GetSet(kind, list);
        };
        fld(1, 16, "Dal Cliente", codice1, "codice1", "@!", "...");
        fld(3, 16, "Al Cliente", codice2, "codice2", "@!", "...");
        fld(5, 16, "Cat.Stat.Clienti 1", catst1, "catst1", "@!", nullptr);
        fld(6, 16, "Cat.Stat.Clienti 2", catst2, "catst2", "@!", nullptr);
        fld(8, 16, "Cod. Articolo", cod_art, "cod_art", "", "...");
        fld(10, 16, "Dalla data", datada, "datada", "@D", "date");
        fld(10, 40, "Alla data", dataal, "dataal", "@D", "date");
        for (const char* b : {"esci", "ok", "match"}) ui::PBUTT(b);
        ui::Getframe(list);
        int key = ui::GRead(list, 0);
        // Closing the window counts as Esc. Of the other keys only PgDn prints; the rest go round
        // the loop and build the form again with the values kept.
        if (key == event::E_CLOSE) key = event::K_ESC;
        if (key == event::K_ESC) break;
        if (key != event::K_PGDN) continue;
        ExpiryFilter f{codice1.text(), codice2.text(), catst1.text(), catst2.text(), cod_art.text(),
                       datada.date(),  dataal.date()};
        printExpiries(f, scope);
    }
    ui::GForm();
    return Value();
}

} // namespace service
