// The where-used list: the articles whose bill holds a material directly.
#include "platform/macro/variables.hpp"
#include "production/form_values.hpp"
#include "production/prints.hpp"
#include "production/programs.hpp"
#include "stock/report.hpp"
#include "ui/form_stack.hpp"
#include "ui/msg.hpp"
#include "ui/gsay.hpp"
#include "ui/table_access.hpp"

namespace production {

// Asks for a material, checks that some bill uses it, then prints the list and asks again until
// Esc. The two tables are selected before the form is read.
bool pr96() {
    ui::GSelect("Q_ARTICO");
    ui::GSelect("Q_DIBASE");
    macro::PrivateScope scope;
    scope.declare("cod_art", std::string(20, ' '));
    ui::GForm("Lista prodotti finiti per materia prima", 10, 60, "C");
    using F = stock::report::FormField;
    const std::vector<F> fields = {{3, 0, "", "cod_art", "@!", "...", F::None, 4, false, F::Article}};
    const auto label = [] { ui::GSay(2, 4, std::string("Codice Materia Prima")); };
    while (true) {
        const int key = stock::report::readForm(fields, {"ok", "exit"}, true, label);
        if (key == 27) break;
        // Only key 65570 goes on to the search; any other key except Esc shows the form again.
        if (key != 65570) continue;
        const std::string code = textOf("cod_art", 20);
        // Tested before the printer is chosen, so that no print is started for an empty list.
        if (!whereUsedHasRows(code)) {
            ui::Msg("Lista", "Non esistono prodotti finiti per l'articolo scelto.", "K", "X");
            continue;
        }
        // When no printer is chosen nothing is printed and the form returns.
        if (stock::report::choosePrinter()) printWhereUsed(code);
    }
    ui::GForm();
    return true;
}

} // namespace production
