// etich_fod and nv_etich_fod: the linings of the season of both label lines:
// five components in the production line, two and the care symbols in the
// retail line.
#include "customers/labels/care_symbols.hpp"
#include "customers/labels/master_screen.hpp"
#include "customers/labels/screens.hpp"
#include "platform/window/form.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/get_set.hpp"

namespace labels {

namespace {

// Both lining screens come from here, and `retail` must give the same answer in the settings and
// in the field layout.
MasterScreen linings(bool retail) {
    MasterScreen s = MasterScreen::of(retail ? "nv_etich_fod" : "etich_fod", retail ? "NV_ETI_F" : "KS_ETI_F",
                                      retail ? "etinv_f" : "eti_f", "Scheda Fodere per Etichette", retail ? 16 : 20,
                                      retail ? 52 : 50, retail ? "nv_etich_fod" : "etich_fod",
                                      "Codici fodere per etichette per la stagione corrente");
    // Matches the column where the code field is placed below, 2 or 4; move the two together.
    s.keyCol = retail ? 2 : 4;
    s.cloneCol = retail ? 20 : 13;
    s.cloneWhat = "una FODERA";
    s.symbols = retail;
    // The count equals the one compositionLines gets, two for retail and five for production.
    s.recordValid = materialsOnFile(s.table, retail ? 2 : 5);
    s.fields = [retail, t = s.table](get::GetList& list, bool level1) {
        fieldUnder(list, 0, retail ? 2 : 4, "Codice", t, "COD");
        ui::GetSet("false", list, {}, false);
        fieldUnder(list, 0, retail ? 18 : 13, "Descrizione", t, "DESCRIZ", "@K");
        compositionLines(list, t, retail ? 2 : 5);
        // The production form ends with its components, in step with s.symbols being false for it.
        if (!retail) return;
        ui::Ubarra(9, 1, 9, ui::currentForm()->MaxCol() - 1);
        // The letters fall on row 10, between the bar on row 9 and the field on row 11.
        placeSymbolsField(list, t, 11, 12, 13, 21, level1);
    };
    return s;
}

} // namespace

bool etich_fod() { return runMasterScreen(linings(false)); }
bool nv_etich_fod() { return runMasterScreen(linings(true)); }

} // namespace labels
