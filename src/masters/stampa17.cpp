// The price-list print of one customer, run from F9 on the price-list screen.
#include "masters/company.hpp"
#include "masters/form_parts.hpp"
#include "masters/pr17.hpp"
#include "platform/base/date.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/picture.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/get.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "print/heading.hpp"
#include "print/print_vars.hpp"
#include "print/text_print.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/proc_loop.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/read_engine.hpp"
#include "ui/stinc.hpp"
#include "ui/table_access.hpp"

namespace masters {
namespace {

using base::Value;

// Gives an empty string for a value that is not text, so the comparisons and keys below need no
// check of their own.
std::string text(const Value& v) { return v.isText() ? v.text() : std::string(); }

std::string pageLine(int blanks) {
    const Value* d = macro::findVariable("sys_data");
    const base::Date date = d && d->isDate() ? d->date() : base::Date::today();
    // The line is built before PageHead starts the page it belongs to, hence the + 1: with
    // prn_page at 0 it reads "pag.0001". The date is sys_data when that holds a date, otherwise
    // today's.
    return std::string(blanks, ' ') + "pag." + base::StrZero(print::num("prn_page") + 1, 4, 0) + " Data " +
           base::Dtoc(date);
}

// Looks at the next waiting event without removing it and takes it off the queue only if it is
// Esc, so other input is left for whoever reads next.
bool escWaiting() {
    const std::optional<event::Event> e = event::NextAppEvent();
    if (!e || e->code != event::K_ESC) return false;
    event::AppEvent(0.0);
    return true;
}

void printList(PriceListVars& v) {
    const std::string pic = pricePrintPicture(company().ndecim);
    std::string ragSoc(37, ' ');
    // The key is the party type followed by its code. When no such party is found the heading
    // shows 37 blanks for the name.
    if (ui::GSelect("Q_CLIENT") && ui::GSeek(Value(text(v.tipo) + text(v.codice)), false, 1))
        ragSoc = table::current()->fieldGet("RAG_SOC").text();
    ui::GSelect("LISTINI");
    table::WorkArea& rows = *table::current();
    ui::GSelect("Q_ARTICO");
    table::WorkArea& articles = *table::current();
    articles.setOrder(1);
    // The two tables were selected only to get hold of them; LISTINI is made current again for the
    // print.
    ui::GSelect("LISTINI");

    print::openPrintOutput();
    print::PgHd_Init();
    macro::PrivateScope scope;
    base::Array header{
        std::string(7, ' ') + "Stampa Listino  Cliente : " + ragSoc, pageLine(100),
        std::string("Cod.Articolo    Descrizione                                Cat          Prezzo   Cod.Iva   "
                    "Prezzo+Iva         Sconti"),
        std::string(20, '-') + "+" + std::string(113, '-')};
    // PageHead takes no arguments: the heading lines are handed over in this macro variable, which
    // is private to the scope declared above.
    scope.declare("header_", header);
    ui::StincON();
    print::Cond_ON();
    print::PageHead();
    rows.setOrder(1);
    for (rows.goTop(); !rows.eof(); rows.skip(1)) {
        // Leaves the loop only, so the closing steps after it run for a stopped print as well.
        if (escWaiting()) break;
        if (rows.fieldGet("CODICE").text() != text(v.codice) || rows.fieldGet("TIPO").text() != text(v.tipo))
            continue;
        v.cod_art = rows.fieldGet("COD_ART");
        // A row whose article is missing is still printed, with blanks of the same widths so the
        // columns stay aligned. Its category is blank too, so it drops out when one was asked for.
        const bool found = articles.seek(v.cod_art, false);
        const std::string categor = found ? articles.fieldGet("CATEGOR").text() : std::string(3, ' ');
        if (!base::Trim(text(v.categor)).empty() && categor != text(v.categor)) continue;
        const std::string code = found ? articles.fieldGet("COD_ART").text() : std::string(20, ' ');
        const std::string descriz = found ? articles.fieldGet("DESCRIZ").text() : std::string(34, ' ');
        const std::string descri2 = found ? articles.fieldGet("DESCRI2").text() : std::string(34, ' ');
        print::NextLine(1, code + "|");
        print::SameLine(1, descriz);
        print::SameLine(3, categor);
        print::SameLine(4, base::Transform(rows.fieldGet("PREZZO"), pic));
        print::SameLine(4, rows.fieldGet("COD_IVA").text());
        print::SameLine(4, base::Transform(rows.fieldGet("PREZZOI"), pic));
        // The three discounts are joined by plus signs at six characters each: 10, 5 and 0 print
        // as " 10.00+  5.00+  0.00".
        print::SameLine(4, base::Str(rows.fieldGet("SCONTO").number(), 6, 2));
        print::SameLine(0, std::string("+"));
        print::SameLine(0, base::Str(rows.fieldGet("SCONTO1").number(), 6, 2));
        print::SameLine(0, std::string("+"));
        print::SameLine(0, base::Str(rows.fieldGet("SCONTO2").number(), 6, 2));
        if (!base::Trim(descri2).empty()) {
            // Twenty blanks and the bar repeat the width of the code column, so the second
            // description stands under the first.
            print::NextLine(1, std::string(20, ' ') + "|");
            print::SameLine(1, descri2);
        }
        const std::string note = rows.fieldGet("NOTE").text();
        if (!base::Trim(note).empty()) {
            print::NextLine(1, std::string(20, ' ') + "|");
            print::SameLine(1, note);
            print::SameLine(1, rows.fieldGet("NOTE1").text());
        }
        if (print::num("prn_line") + 8 + print::num("prn_bmar") > print::num("prn_plen")) {
            // Sets the line counter far beyond the page length before PageHead is called for the
            // next page.
            print::put("prn_line", 9999);
            header[1] = pageLine(85);
            // The page line has just been rebuilt with the next number; PageHead would not be
            // certain to see it without this assignment.
            macro::assignVariable("header_", header);
            print::PageHead();
        }
    }
    v.codice = Value(std::string(8, ' '));
    v.cod_art = Value(std::string(20, ' '));
    print::PrnEject();
    print::PrintOff();
    print::Cond_OFF();
    print::closePrintOutput();
    ui::StincOFF();
}

} // namespace

bool stampa17(PriceListVars& v) {
    // Tested before anything is changed: when it answers true, v and the screen stay as they were.
    if (ui::ProcLoop("stampa17")) return false;
    macro::RunningProgram running("stampa17");
    table::KeepArea keep;
    // The form starts with blank customer and category, whatever v held when the caller passed it
    // in.
    v.codice = Value(std::string(8, ' '));
    v.categor = Value(std::string(3, ' '));
    ui::GForm("Stampa Listino", 11, 46, "C");
    bool printed = false;
    // Fields are rebuilt on each pass, but they are bound to v, so entries survive a refused
    // printer or an unhandled key.
    for (;;) {
        ui::Puli("DN");
        get::GetList list;
        labelTo(2, 14, "Codice Cliente");
        get::addGetAtCursor(list, get::varOf(v.codice), "codice", "@!");
        pastLast(list);
        ui::GetSet("...", list);
        labelTo(4, 14, "Cat. Statistica");
        get::addGetAtCursor(list, get::varOf(v.categor), "categor", "@!");
        pastLast(list);
        ui::GetSet("...", list);
        for (const char* b : {"esci", "ok", "match"}) ui::PBUTT(b);
        ui::Getframe(list);
        ui::READMODAL(list);
        const int key = lastKey();
        if (key == event::K_ESC) break;
        if (key != event::K_PGDN) continue;
        // The printer variables are private to this pass: they are declared before the printer is
        // chosen and last until printList() has finished.
        macro::PrivateScope scope;
        scope.declare("sys_model", "printer");
        scope.declare("sys_prn", "lpt1");
        if (!print::sel_prn(base::Val(print::userNumber())) || !print::controlla()) continue;
        printList(v);
        printed = true;
        break;
    }
    ui::GForm();
    // True once printList() has run, even if Esc cut the list short; false when the form was left
    // without printing.
    return printed;
}

} // namespace masters
