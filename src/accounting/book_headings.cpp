/*
 * Prints numbered heading sheets from a small dialog, and answers the carry-over entry with a
 * message alone. The dialog and the printing share macro variables held in one private scope: the
 * fields edit them by name, and the print step reads them back when PgDn is pressed. After a print
 * the dialog returns with the same values, until Esc.
 */
#include "accounting/book_headings.hpp"

#include <string>

#include "accounting/journal_print.hpp"
#include "platform/base/numbers.hpp"
#include "platform/event/codes.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "print/print_vars.hpp"
#include "print/text_print.hpp"
#include "ui/form_stack.hpp"
#include "ui/msg.hpp"
#include "ui/stinc.hpp"

namespace accounting {
namespace {

using base::Value;

// Gives 0 when the variable is missing or holds no number.
double numberVar(const char* name) {
    const Value* v = macro::findVariable(name);
    return v && v->isNumber() ? v->number() : 0;
}

void printSheets(macro::PrivateScope& scope) {
    scope.declare("sys_model", Value(std::string("printer")));
    scope.declare("sys_prn", Value(std::string("lpt1")));
    // Leaving here comes before the output is opened, so there is nothing to close and the dialog
    // simply comes back.
    if (!print::sel_prn(base::Val(print::userNumber())) || !print::controlla()) return;
    const std::string year = textVar("annoMOD"), des = textVar("des");
    print::openPrintOutput();
    print::PgHd_Init();
    scope.declare("header_", Value(base::Array{Value(std::string())}));
    ui::StincON();
    // Both ends are included: 3 to 5 prints 0003, 0004 and 0005. With the start above the end no
    // heading is printed, yet the output is still opened and closed.
    for (int x = static_cast<int>(numberVar("pagda")); x <= static_cast<int>(numberVar("npag")); ++x) {
        // Set before PageHead so that each sheet carries its own number.
        macro::assignVariable(
            "header_", Value(base::Array{Value(print::Norm(std::string(50, ' ') + "Pag.N. " + base::StrZero(x, 4) +
                                                           "/" + year))}));
        print::PageHead();
        print::NextLine(1, print::Cond(des));
        print::put("prn_line", 9999);
    }
    print::PrnEject();
    print::PrintOff();
    print::closePrintOutput();
    ui::StincOFF();
}

} // namespace

bool pr391() {
    macro::RunningProgram running("pr391");
    macro::PrivateScope scope;
    scope.declare("des", Value(std::string(130, ' ')));
    scope.declare("annoMOD", Value(base::StrZero(workingDate().year(), 4)));
    scope.declare("pagda", Value(1.0));
    scope.declare("npag", Value(1.0));
    ui::GForm("Stampa Intestazione Moduli", 13, 83, "L");
    for (;;) {
        const int key = readDialog(
            [](get::GetList& list) {
                dialogField(list, 2, 12, "Descrizione", "des", "@S60");
                dialogField(list, 4, 12, "Anno    ", "annoMOD", "@K 9999");
                dialogField(list, 6, 12, "Da pag. ", "pagda", "@K 9999");
                dialogField(list, 8, 12, "A  pag. ", "npag", "@K 9999");
            },
            {"esci", "ok"});
        if (key == event::K_ESC) break;
        if (key == event::K_PGDN) printSheets(scope);
    }
    ui::GForm();
    return true;
}

bool pr392() {
    ui::Msg("Passaggio saldi anno successivo", "Funzione non operativa.", "K", "I");
    return true;
}

} // namespace accounting
