// The deletion of a production posting by year and production number.
#include "platform/base/numbers.hpp"
#include "platform/macro/variables.hpp"
#include "production/comprod.hpp"
#include "production/form_values.hpp"
#include "production/posting.hpp"
#include "production/programs.hpp"
#include "stock/report.hpp"
#include "stock/stock_settings.hpp"
#include "ui/form_stack.hpp"
#include "ui/msg.hpp"

namespace production {

// Asks for year and number, has the deletion confirmed, calls deleteProduction and reports its
// result, then returns to the form until Esc.
bool pr98() {
    // Held for the whole run: no explosion runs meanwhile.
    if (!openComprod()) return false;
    // Interrupted postings are settled first, so that a deletion does not work on a half-written
    // production.
    recoverInterruptedPostings();
    macro::PrivateScope scope;
    scope.declare("anno", base::StrZero(stock::sysData().year(), 4));
    scope.declare("ordpro", std::string(6, ' '));
    ui::GForm("Cancellazione Esplosione di produzione", 8, 60, "C");
    using F = stock::report::FormField;
    const std::vector<F> fields = {
        {2, 12, "Anno", "anno", "@K 9999", ""},
        {2, 36, "N. Produzione", "ordpro", "@k", "", F::Fill},
    };
    while (true) {
        const int key = stock::report::readForm(fields, {"exit", "ok"}, false);
        if (key == 27) break;
        if (key != 65570) continue;
        const std::string anno = textOf("anno", 4), ordpro = textOf("ordpro", 6);
        const std::string which = anno + "/" + ordpro;
        // Only the answer S deletes; any other answer goes back to the form with the entries kept.
        if (ui::Msg("Cancellazione", "Confermi cancellazione prod. N. " + which + "?", "SN", "!", 2) != "S")
            continue;
        ui::ElincON();
        // The sign of the result tells the cases apart: above 0 movements were deleted, 0 means
        // none were found, -1 that the production was not deleted, and any other negative value
        // that the deletion stopped partway and the stock is to be recalculated at the next start.
        const int deleted = deleteProduction(anno, ordpro);
        ui::Elincoff();
        if (deleted > 0)
            ui::Msg("Fatto!", "Cancellazione N. " + which + " effettuata.", "K", "I");
        else if (deleted == 0)
            ui::Msg("Cancellazione", "Nessun movimento della produzione N. " + which + ".", "K", "X");
        else if (deleted == -1)
            ui::Msg("Cancellazione", "La produzione N. " + which + " non e' stata cancellata.", "K", "X");
        else
            ui::Msg("Cancellazione",
                    "Cancellazione N. " + which + " non completata:;la giacenza degli articoli sara' ricalcolata al "
                    "prossimo avvio.",
                    "K", "X");
    }
    ui::GForm();
    return true;
}

} // namespace production
