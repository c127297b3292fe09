// The serial-number list and register over the transport-document rows.
#include "platform/macro/variables.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/workspace.hpp"
#include "production/form_values.hpp"
#include "production/prints.hpp"
#include "production/programs.hpp"
#include "stock/report.hpp"
#include "ui/form_stack.hpp"
#include "ui/table_access.hpp"

namespace production {

// Runs the form until Esc (key 27). n_serie is a private of the whole loop, so the text typed
// stays in the form for another print.
bool pr991() {
    if (ui::GSelect("Q_RIBOLL")) {
        table::current()->setOrder(1);
        table::current()->goTop();
    }
    macro::PrivateScope scope;
    scope.declare("n_serie", std::string(30, ' '));
    ui::GForm("Lista Numeri di Serie", 8, 70, "C");
    using F = stock::report::FormField;
    const std::vector<F> fields = {{2, 20, "Numeri di Serie", "n_serie", "@K", ""}};
    while (true) {
        const int key = stock::report::readForm(fields, {"exit", "ok"}, false);
        if (key == 27) break;
        const std::string typed = textOf("n_serie", 30);
        // A blank entry goes back to the form: trimmed to nothing, it would be found in every
        // serial text and serialMatches would accept every row.
        if (base::Trim(typed).empty()) continue;
        if (stock::report::choosePrinter()) printSerialList(typed);
    }
    ui::GForm();
    return true;
}

bool pr992() {
    ui::GSelect("Q_ARTICO");
    // Stays at thirty blanks when Q_RIBOLL cannot be selected or has no rows; the heading then
    // ends in blanks.
    std::string firstSerial = std::string(30, ' ');
    if (ui::GSelect("Q_RIBOLL")) {
        table::WorkArea& w = *table::current();
        w.setOrder(1);
        w.goTop();
        // The register names the serial text of the row the table stands on
        // when the first print starts; later prints find it past its end.
        if (!w.eof()) firstSerial = base::Padr(w.fieldGet("N_SERIE").text(), 30);
    }
    macro::PrivateScope scope;
    scope.declare("cod_art1", std::string(20, ' '));
    // printSerialRegister compares the two bounds as text, character by character, not as numbers.
    scope.declare("cod_art2", std::string(20, '9'));
    scope.declare("categor", std::string(3, ' '));
    ui::GForm("Registro numeri di Serie", 15, 85, "C");
    using F = stock::report::FormField;
    const std::vector<F> fields = {
        {2, 14, "Dall'articolo", "cod_art1", "@!", "..."},
        {2, 54, "all'articolo", "cod_art2", "@!", "..."},
        {4, 14, "Cat.Statistica", "categor", "", "..."},
    };
    while (true) {
        const int key = stock::report::readForm(fields, {"ok", "exit"}, false);
        if (key == 27) break;
        // Without a printer the form comes back with its three values as typed.
        if (!stock::report::choosePrinter()) continue;
        printSerialRegister(textOf("cod_art1", 20), textOf("cod_art2", 20), textOf("categor", 3), firstSerial);
        // Cleared only after a print: a printer choice given up leaves by the continue above, and
        // the serial is still there for the next attempt.
        firstSerial = std::string(30, ' ');
    }
    ui::GForm();
    return true;
}

} // namespace production
