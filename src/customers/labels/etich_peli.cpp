// etich_peli: the fur codes of the season, in Italian and English, with the
// care symbols of the trimming.
#include "customers/labels/care_symbols.hpp"
#include "customers/labels/master_screen.hpp"
#include "customers/labels/screens.hpp"
#include "platform/macro/variables.hpp"
#include "platform/window/form.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/get_set.hpp"
#include "ui/gsay.hpp"

namespace labels {

// Describes the screen over table KS_ETI_P in a MasterScreen, with the fields supplied as a
// callback, and returns the result of runMasterScreen.
bool etich_peli() {
    MasterScreen s = MasterScreen::of("etich_peli", "KS_ETI_P", "eti_p", "Scheda Peli per Etichette", 19, 70,
                                      "etich_peli", "Codici Composizioni peli per la stagione corrente");
    s.cloneCol = 24;
    s.cloneWhat = "un codice PELI";
    s.cloneCopies = "duplicandone le caratteristiche,";
    s.symbols = true;
    // The callback captures nothing, so it depends on no local of this function; level1 is handed
    // on unchanged to placeSymbolsField.
    s.fields = [](get::GetList& list, bool level1) {
        const std::string t = "KS_ETI_P";
        fieldUnder(list, 0, 4, "Codice", t, "COD");
        ui::GetSet("false", list, {}, false);
        fieldUnder(list, 0, 20, "Descriz. tecnica", t, "DESCR_L", "@K");
        ui::SayStyle heading;
        // The headings take their font from the public sys_font when it holds a non-empty text; if
        // it is absent, of another type or empty, the style keeps its default font.
        if (const base::Value* f = macro::findPublic("sys_font"); f && f->isText() && !f->text().empty())
            heading.sfont = f->text();
        ui::GSay(4, 25, base::Value(std::string("ITALIANO")), heading);
        ui::GSay(4, 55, base::Value(std::string("INGLESE")), heading);
        // Each entry is one row of the form, with the Italian field at column 12 and the English
        // one at column 42. The first entry, for example, puts DESCRIZ and DESCR_E side by side on
        // row 6. A further pair has to stay above row 12, where the frame closes.
        const struct {
            int row;
            const char* label;
            const char* italian;
            const char* english;
            const char* picture;
        } lines[] = {{6, "Pelo", "DESCRIZ", "DESCR_E", "@K!"},
                     {8, "Tipo", "T_PELO_I", "T_PELO_E", "@K"},
                     {10, "Origine", "ORIGIN_I", "ORIGIN_E", "@K"}};
        for (const auto& l : lines) {
            ui::labelTo(l.row, 9, l.label);
            fieldAt(list, l.row, 12, t, l.italian, l.picture);
            fieldAt(list, l.row, 42, t, l.english, l.picture);
        }
        ui::Ubarra(3, 10, 12, 10);
        ui::Ubarra(3, 39, 12, 39);
        ui::Ubarra(12, 0, 12, ui::currentForm()->MaxCol());
        placeSymbolsField(list, t, 14, 9, 12, 20, level1);
    };
    return runMasterScreen(s);
}

} // namespace labels
