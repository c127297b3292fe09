// etich_comp and nv_etich_comp: the compositions of the season of both label
// lines, up to eight components and the care symbols; the production line
// also names the fabric and the supplier label codes.
#include "customers/labels/care_symbols.hpp"
#include "customers/labels/master_screen.hpp"
#include "customers/labels/screens.hpp"
#include "platform/window/form.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/get_set.hpp"

namespace labels {

namespace {

// One description serves both lines; `retail` picks the table, form size and columns, and leaves
// out the fabric code and the supplier codes.
MasterScreen compositions(bool retail) {
    MasterScreen s = MasterScreen::of(retail ? "nv_etich_comp" : "etich_comp", retail ? "NV_ETI_C" : "KS_ETI_C",
                                      retail ? "etinv_c" : "eti_c", "Scheda Composiz. per Etichette",
                                      retail ? 28 : 30, retail ? 50 : 54, retail ? "nv_ etich_comp" : "etich_comp",
                                      "Codici Composizioni per etichette per la stagione corrente");
    s.cloneWhat = "una COMPOSIZIONE";
    s.symbols = true;
    // The 8 here must agree with the 8 given to compositionLines below, so that every material
    // that can be typed is also checked.
    s.recordValid = materialsOnFile(s.table, 8);
    // The table name is captured by value because the function outlives this local `s`.
    s.fields = [retail, t = s.table](get::GetList& list, bool level1) {
        fieldUnder(list, 0, 4, "Codice", t, "COD");
        ui::GetSet("false", list, {}, false);
        if (!retail) {
            fieldUnder(list, 0, 12, "Cod.Tess.", t, "TES_COD", "@K!");
            ui::GetSet("...", list);
        }
        fieldUnder(list, 0, retail ? 18 : 20, "Descrizione", t, "DESCRIZ", "@K");
        compositionLines(list, t, 8);
        // The bar takes its width from the current form, so it fits either size, but the form must
        // be open when this runs.
        ui::Ubarra(21, 1, 21, ui::currentForm()->MaxCol() - 1);
        // The category letters go on row 22, one above the field, just under the bar on row 21.
        placeSymbolsField(list, t, 23, 12, 13, retail ? 21 : 26, level1);
        if (!retail) {
            fieldAfter(list, 25, 12, "Etich.Forn.", t, "ETI1_FORN", "@K!");
            fieldAt(list, 25, 19, t, "ETI2_FORN", "@K!");
        }
    };
    return s;
}

} // namespace

bool etich_comp() { return runMasterScreen(compositions(false)); }
bool nv_etich_comp() { return runMasterScreen(compositions(true)); }

} // namespace labels
