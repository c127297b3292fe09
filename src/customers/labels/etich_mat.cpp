// etich_mat: the label materials, shared by every season and both lines.
#include "customers/labels/master_screen.hpp"
#include "customers/labels/screens.hpp"
#include "ui/get_set.hpp"

namespace labels {

bool etich_mat() {
    // Static, so the field function below can use it without capturing it. The order is fixed by
    // the table: entry d - 1 names the language stored in DESLING d.
    static const char* const languages[] = {"Inglese ", "Tedesco ", "Francese", "Olandese",  "Danese",
                                            "Svedese",  "Finlandese", "Spagnolo", "Portoghese"};
    MasterScreen s = MasterScreen::of("etich_mat", "KS_ETI_M", "eti_m", "Materiali in lingua per Etichette", 25, 54,
                                      "etich_mat", "Codici materiali per etichette");
    s.seasonBound = false;
    s.logNewDelete = false;
    s.fields = [](get::GetList& list, bool) {
        fieldAfter(list, 1, 12, "Codice", "KS_ETI_M", "COD");
        ui::GetSet("false", list, {}, false);
        fieldAfter(list, 1, 36, "Int.", "KS_ETI_M", "BMP", "@K!");
        // Every second row from 4 to 20: d = 3 puts "Francese" on row 8 with DESLING3.
        for (int d = 1; d <= 9; ++d)
            fieldAfter(list, 2 + 2 * d, 12, languages[d - 1], "KS_ETI_M", "DESLING" + std::to_string(d), "@k");
    };
    return runMasterScreen(s);
}

} // namespace labels
