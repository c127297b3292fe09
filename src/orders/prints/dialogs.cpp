/*
 * Runs the print dialogs of quotes and orders: each proposes a document, reads the choices and
 * hands over to a print routine. The choices travel in macro variables, not arguments, so year,
 * number and modulo are found by name on both sides. Both order dialogs are one routine,
 * orderDialog, driven by an OrderDialog record, while pr62 builds its own form and loop. Module
 * "C" calls a plain print once choosePrinter has succeeded; module "G" calls a program looked up
 * by name at run time. Several helpers change the selected work area, so code that follows them
 * has to select its own.
 */
#include "orders/prints/dialogs.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "orders/prints/layouts.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/get/get.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/functions.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "print/print_vars.hpp"
#include "print/text_print.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/proc_loop.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/read_engine.hpp"
#include "ui/stinc.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace orders::prints {
namespace {

using base::Value;

constexpr const char* kShown = "N/W*,W+/B";
// Foreground and background are the same colour, so a closed field shows nothing.
constexpr const char* kHidden = "W/W";

// A table without the field gives an empty string instead of a failed read; callers that need a
// fixed width pad the result.
std::string textOf(const table::WorkArea& w, const char* field) {
    const int p = w.fieldPos(field);
    return p > 0 ? w.fieldGet(p).text() : std::string();
}

// The dialog's variables: a caller's variable of the name (the entry's year
// and number) takes the value, else the dialog holds its own.
void provide(macro::PrivateScope& scope, const char* name, Value v) {
    // The assignment replaces what the caller's variable held, and that value stays after the
    // dialog; a variable declared here ends with the dialog's scope.
    if (macro::findVariable(name)) macro::assignVariable(name, std::move(v));
    else scope.declare(name, std::move(v));
}

// The text ends at column `end`, which is why the matching get starts at end + 1.
void label(int row, int end, const char* text) { ui::GSay(row, end, Value(text), {.justy = 1}); }
void legend(int row, int col, const char* text) { ui::GSay(row, col, Value(text)); }

// The company record's first record, or a blank one.
struct Company {
    std::string stlogo = " ", stampsn = " ";
};
// Both switches come back exactly one character wide, blank when the table, record or field is
// lacking. Q_TABE01 stays selected afterwards.
Company company() {
    Company c;
    if (ui::GSelect("Q_TABE01")) {
        table::WorkArea& w = *table::current();
        w.goTop();
        c.stlogo = base::Padr(textOf(w, "STLOGO"), 1);
        c.stampsn = base::Padr(textOf(w, "STAMPSN"), 1);
    }
    return c;
}

// The year and number of the last record of `table` (blank when empty).
std::pair<std::string, std::string> proposal(const char* table, const char* year, const char* number) {
    // The blanks are as wide as the key parts, four for the year and six for the number, so an
    // empty table still gives fields of full length.
    std::pair<std::string, std::string> p{std::string(4, ' '), std::string(6, ' ')};
    if (!ui::GSelect(table)) return p;
    table::WorkArea& w = *table::current();
    // Which record is last depends on the order active in the area, since none is set here.
    w.goBottom();
    if (!w.eof()) p = {base::Padr(textOf(w, year), 4), base::Padr(textOf(w, number), 6)};
    w.goTop();
    return p;
}

// The text print frame around `layout`: the terminal's printer chosen and
// checked, the wait pointer; false when there is no printer to print on.
bool choosePrinter() {
    // The model and port are stored before the printer is selected, and controlla runs only when
    // sel_prn succeeded.
    print::put("sys_model", "printer");
    print::put("sys_prn", "lpt1");
    return print::sel_prn(base::Val(print::userNumber())) && print::controlla();
}

// A graphic layout by name inside the wait box; told when it is not there.
void graphic(const char* program, const char* title) {
    // The lookup comes before the wait box, so a missing program ends in a message and leaves no
    // box open.
    if (!macro::findFunction(program)) {
        ui::Msg(title, "Il modulo di stampa \"G\" non e' disponibile.", "K", "!");
        return;
    }
    ui::ElincON();
    macro::callFunction(program);
    ui::Elincoff();
}

// The two lines of the signed confirmation, open while conferma is "S".
void confirmationLines(get::GetList& list) {
    const bool open = base::Trim(print::text("conferma")) == "S";
    for (const auto& g : list) {
        if (g->name() != "m->testo1" && g->name() != "m->testo2") continue;
        g->colorSet = open ? kShown : kHidden;
        // Closing wipes both lines: a text typed under "S" is lost once conferma changes, and
        // going back to "S" opens them blank.
        if (!open) g->varPut(Value(std::string(70, ' ')));
        g->display();
    }
}

// ---- orders ------------------------------------------------------------

struct OrderDialog {
    // One record per order dialog. The variable names double as keys: orderDialog derives the
    // table's field names from them, and paintOrder tells the two screens apart by labelEnd.
    const char* program;
    const char* title;
    int rows;
    const char* rowsTable;  // whose last record proposes the order
    const char* yearVar;
    const char* numberVar;
    int labelEnd;
    int headingEnd;  // "Intestazione stampa"
    std::vector<std::string> headingChoices;
    // The plain print is a direct call, while the graphic one is held by name because it is looked
    // up only when chosen.
    void (*plain)();
    const char* graphicProgram;
};

const OrderDialog kCustomer{"pr64", "Stampa ordini Clienti", 14, "Q_RIORD", "annoord", "ordine", 20, 20,
                            {"S", "N"}, pr64c, "pr64w"};
const OrderDialog kSupplier{"pr95", "Stampa ordini Fornitori", 15, "ORDFOR", "annofor", "ordfor", 12, 32,
                            {" ", "S", "N"}, pr95c, "pr95w"};

// What "Intestazione stampa" proposes: the company's switch when its list
// holds it, else "S" (a blank one prints the heading too), so that leaving
// the field as proposed never opens the list.
std::string headingProposal(const std::string& company, const std::vector<std::string>& choices) {
    // With a blank company switch the customer dialog, whose list is S and N, proposes "S"; the
    // supplier dialog lists the blank and keeps it.
    return std::find(choices.begin(), choices.end(), company) != choices.end() ? company : std::string("S");
}

void paintOrder(const OrderDialog& d, get::GetList& list) {
    // The gets carry the "m->" prefix in their names, but the variables behind them are found
    // without it.
    const std::string year = std::string("m->") + d.yearVar, number = std::string("m->") + d.numberVar;
    label(2, d.labelEnd, "Anno");
    get::addGet(list, 2, d.labelEnd + 1, get::varByName(d.yearVar), year, "9999");
    ui::GetSet("...", list);
    label(4, d.labelEnd, "Numero");
    get::addGet(list, 4, d.labelEnd + 1, get::varByName(d.numberVar), number, "@K 999999",
                [](get::Get&) { return ui::riempi(); });
    label(6, d.labelEnd, "Modulo");
    get::addGet(list, 6, d.labelEnd + 1, get::varByName("modulo"), "m->modulo", "!");
    ui::GetSet("list", list, [](get::Get&) { return ui::CmdList({"C", "G"}); });
    // Column 20 marks the customer dialog, which has room for a legend on two lines from column
    // 28; the supplier dialog puts it on one line from column 18.
    if (d.labelEnd == 20) {
        legend(6, d.labelEnd + 8, "C=Carta comune");
        legend(7, d.labelEnd + 8, "G=Grafica Windows");
    } else {
        legend(6, 18, "C=Carta comune / G=Grafica Windows");
    }
    label(8, d.headingEnd, "Intestazione stampa");
    get::addGet(list, 8, d.headingEnd + 1, get::varByName("stampsn"), "m->stampsn", "!");
    // Capturing `d` by reference holds because both records are constants of this file and outlive
    // the get list.
    ui::GetSet("list", list, [&d](get::Get&) { return ui::CmdList(d.headingChoices); });
    for (const char* b : {"esci", "ok", "match"}) ui::PBUTT(b);
}

void printOrder(const OrderDialog& d) {
    // The graphic program is called before a printer is chosen here; the selection below serves
    // the plain print only.
    if (base::Padr(print::text("modulo"), 1) == "G") return graphic(d.graphicProgram, d.title);
    if (!choosePrinter()) return;
    ui::StincON();
    if (base::Padr(print::text("modulo"), 1) == "C") d.plain();
    // The eject and the closing of the output also follow when the plain print found no order, so
    // the printer is not left open.
    print::PrnEject();
    print::PrintOff();
    print::closePrintOutput();
    ui::StincOFF();
}

void orderDialog(const OrderDialog& d) {
    macro::RunningProgram running(d.program);
    if (ui::ProcLoop(d.program)) return;
    macro::PrivateScope scope;
    const Company c = company();
    provide(scope, "modulo", std::string("G"));
    provide(scope, "stlogo", c.stlogo);
    provide(scope, "stampsn", headingProposal(c.stampsn, d.headingChoices));
    // The variable names pick the field names: "annoord" and "ordine" read ANNOORD and ORDINE,
    // while the supplier's pair reads ANNOFOR and ORDFOR.
    const auto [year, number] = proposal(d.rowsTable, d.yearVar == std::string("annoord") ? "ANNOORD" : "ANNOFOR",
                                         d.numberVar == std::string("ordine") ? "ORDINE" : "ORDFOR");
    provide(scope, d.yearVar, year);
    provide(scope, d.numberVar, number);
    ui::GForm(d.title, d.rows, 60, "C");
    for (;;) {
        ui::Puli("DN");
        // The list is rebuilt on each pass, after the form is cleared, and emptied before the
        // print, so no get of the old read is left behind.
        get::GetList list;
        paintOrder(d, list);
        int key = ui::GRead(list);
        list.clear();
        if (key == event::E_CLOSE) key = event::K_ESC;
        if (key == event::K_ESC) break;
        // Only page-down prints. Other keys that end the read paint the form again, with the
        // values kept in the variables.
        if (key != event::K_PGDN) continue;
        if (ui::GSelect(d.rowsTable)) table::current()->goTop();
        printOrder(d);
    }
    ui::GForm();
}

} // namespace

// Works on the get list of the running read, because the validation has no list of its own; the
// cast is needed to recolour and blank its gets.
bool pr62_con_new() {
    confirmationLines(const_cast<get::GetList&>(ui::Getlist()));
    return true;
}

bool pr62() {
    macro::RunningProgram running("pr62");
    if (ui::ProcLoop("pr62")) return false;
    macro::PrivateScope scope;
    // Both kinds are ten characters wide, so cScelta keeps its length whichever is picked;
    // comparisons trim it first.
    const std::vector<std::string> kinds{"PREVENTIVO", "PROFORMA  "};
    scope.declare("cScelta", kinds[0]);
    scope.declare("cTipoDoc", std::string("Preventivo"));
    const Company c = company();
    provide(scope, "modulo", std::string("G"));
    provide(scope, "stlogo", c.stlogo);
    provide(scope, "conferma", std::string("N"));
    provide(scope, "testo1", std::string(70, ' '));
    provide(scope, "testo2", std::string(70, ' '));
    provide(scope, "xemail", std::string(" "));
    ui::GForm("Stampa Preventivi/Proforma", 15, 92, "C");
    ui::Puli("DN");
    // The proposal leaves Q_PREV selected and on its first record; the seek after the read finds
    // the chosen quote.
    const auto [year, number] = proposal("Q_PREV", "ANNOPRE", "NUM_PRE");
    provide(scope, "num_pre", number);
    provide(scope, "annopre", year);

    get::GetList list;
    label(2, 14, "Anno");
    get::addGet(list, 2, 15, get::varByName("annopre"), "m->annopre", "9999");
    ui::GetSet("...", list);
    label(2, 34, "Numero");
    get::addGet(list, 2, 35, get::varByName("num_pre"), "m->num_pre", "@K 999999", [](get::Get&) { return ui::riempi(); });
    label(4, 14, "Modulo");
    get::addGet(list, 4, 15, get::varByName("modulo"), "m->modulo", "!");
    ui::GetSet("list", list, [](get::Get&) { return ui::CmdList({"C", "G"}); });
    legend(4, 20, "C=Carta comune / G=Grafica Windows");
    label(6, 14, "Stampa come");
    get::addGet(list, 6, 15, get::varByName("cScelta"), "m->cScelta", "@K!");
    ui::GetSet("list", list, [kinds](get::Get&) { return ui::CmdList(kinds); });
    label(6, 54, "Conferma firmata (S/N)");
    get::addGet(list, 6, 55, get::varByName("conferma"), "m->conferma", "!", [](get::Get&) { return pr62_con_new(); });
    label(8, 14, "testo");
    // Tested when the cursor is about to enter a text line, so the lines are passed over until
    // conferma is "S".
    const auto openWhenConfirmed = [](get::Get&) { return base::Trim(print::text("conferma")) == "S"; };
    get::Get& t1 = get::addGet(list, 8, 15, get::varByName("testo1"), "m->testo1", "@K");
    t1.preBlock = openWhenConfirmed;
    t1.colorSet = kHidden;
    get::Get& t2 = get::addGet(list, 9, 15, get::varByName("testo2"), "m->testo2", "@K");
    t2.preBlock = openWhenConfirmed;
    t2.colorSet = kHidden;
    label(11, 14, "Email");
    get::addGet(list, 11, 15, get::varByName("xemail"), "m->xemail", "!");
    ui::GetSet("check", list);
    legend(11, 18, "(Solo modulo 'G')");
    ui::PBUTT("ok");
    ui::PBUTT("exit");

    // The same get list serves every pass, unlike in orderDialog, so the form stays as it was
    // after a print or a failed search.
    for (bool leave = false; !leave;) {
        int key = ui::GRead(list);
        if (key == event::E_CLOSE) key = event::K_ESC;
        // The print reads cTipoDoc, not the choice itself, so it is set again after each read:
        // "PROFORMA  " gives "Proforma".
        print::put("cTipoDoc", base::Trim(print::text("cScelta")) == "PREVENTIVO" ? "Preventivo" : "Proforma");
        ui::GSelect("Q_PREV");
        table::WorkArea& quotes = *table::current();
        // The key is the year in four characters followed by the number in six: "2024" and
        // "000123" seek "2024000123". The padding keeps a short year from shifting the number.
        const bool found = quotes.seekIn(1, Value(base::Padr(print::text("annopre"), 4) + base::Padr(print::text("num_pre"), 6)), false);
        // Escape is tested before the search result, so the dialog can be left with a number that
        // does not exist. Every other key prints when the quote is found.
        if (key == event::K_ESC) {
            leave = true;
        } else if (!found) {
            // An unknown quote returns to the form without a message.
            continue;
        } else if (print::text("modulo") == "C") {
            // pr62C ejects the page and closes the output itself, so nothing follows it here as it
            // does in printOrder.
            if (choosePrinter()) pr62C();
        } else if (print::text("modulo") == "G") {
            // Not done through graphic(), because the page object has to be dropped with setSysOPS
            // between the print and the end of the wait box.
            if (macro::findFunction("pr62xxe")) {
                ui::ElincON();
                macro::callFunction("pr62xxe");
                ui::setSysOPS(nullptr);
                ui::Elincoff();
            } else {
                ui::Msg("Stampa Preventivi/Proforma", "Il modulo di stampa \"G\" non e' disponibile.", "K", "!");
            }
        }
    }
    ui::GForm();
    // Order 1 is the one the seek uses; the area is handed back with it active.
    if (ui::GSelect("Q_PREV")) table::current()->setOrder(1);
    return true;
}

void pr64() { orderDialog(kCustomer); }
void pr95() { orderDialog(kSupplier); }

} // namespace orders::prints
