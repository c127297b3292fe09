// etich_gruppi: the label groups of the season: made-in lines, the
// customer's and the supplier's label codes, the label type.
#include "customers/kesmo/haberdashery/screen_parts.hpp"
#include "customers/labels/label_codes.hpp"
#include "customers/labels/master_screen.hpp"
#include "customers/labels/screens.hpp"
#include "platform/macro/variables.hpp"
#include "ui/get_set.hpp"
#include "ui/gsay.hpp"

namespace labels {

namespace {

// The label types the job declares (aEtichLing), or the program's own.
std::vector<std::string> typeList() {
    // The job's variable replaces the built-in types only when it is an array with at least one
    // element; undeclared, of another type or empty, it falls back to labelTypes(). Elements that
    // are not text are skipped, so {"A", 5, "B"} offers A and B.
    const base::Value* v = macro::findVariable("aEtichLing");
    if (!v || !v->isArray() || v->array().empty()) return labelTypes();
    std::vector<std::string> out;
    for (const base::Value& e : v->array())
        if (e.isText()) out.push_back(e.text());
    return out;
}

} // namespace

bool etich_gruppi() {
    MasterScreen s = MasterScreen::of("etich_gruppi", "KS_ETI_G", "eti_g", "Scheda Gruppi per Etichette", 20, 48,
                                      "etich_gruppi", "Codici Gruppi per etichette per la stagione corrente");
    s.cloneWhat = "un GRUPPO";
    s.cloneCopies = "duplicandone le caratteristiche,";
    // The layout ignores the level flag, so the same fields are placed for every user level.
    s.fields = [](get::GetList& list, bool) {
        const std::string t = "KS_ETI_G";
        fieldUnder(list, 0, 4, "Codice", t, "COD");
        ui::GetSet("false", list, {}, false);
        fieldUnder(list, 0, 13, "Descrizione", t, "DESCRIZ", "@K");
        fieldAfter(list, 4, 12, "Made in", t, "MADE_IN", "@K");
        fieldAt(list, 5, 13, t, "MADE_BY", "@K");
        fieldAt(list, 6, 13, t, "MADE_ETC", "@K");
        fieldAfter(list, 8, 12, "Cliente", t, "CLIENTE", "@K");
        fieldAfter(list, 10, 12, "Et. Cliente", t, "ETICHETTA", "@K");
        fieldAfter(list, 12, 12, "Et. Fornit.", t, "FORN_ET", "@K");
        // The list follows the FORN_ET field it belongs to; keep the two calls together, as with
        // the label types after COD_LING.
        kesmo::haberdashery::pickList(list, {"0", "1", "2"});
        ui::SayStyle red;
        red.clr = 2;
        ui::GSay(13, 13, base::Value(std::string("0 = nessuna (v. etich. composiz.)")), red);
        fieldAfter(list, 15, 12, "Lingua", t, "COD_LING", "@K");
        // The types are read each time the fields are built, not once when the screen is
        // described, so the list reflects the variable's value at that moment.
        kesmo::haberdashery::pickList(list, typeList());
    };
    return runMasterScreen(s);
}

} // namespace labels
