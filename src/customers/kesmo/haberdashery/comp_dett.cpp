/*
 * Shows one form for three tables, taking the record from the current work area and the field
 * names from its alias. The category is edited in a private copy, while the three numbers are
 * bound straight to the record's fields. After the read, the ending key decides whether the
 * category is stored, and the result is judged from the stored values.
 */
#include "customers/kesmo/haberdashery/comp_dett.hpp"

#include "customers/kesmo/haberdashery/screen_parts.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/proc_loop.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/toolkit_settings.hpp"

namespace kesmo::haberdashery {

using base::Value;

bool comp_dett(const std::string& cTitolo, const std::string& cCodice) {
    macro::RunningProgram program("comp_dett");
    // A second entry, for instance by the same hot key while the form is open, leaves before
    // anything is read or shown.
    if (ui::ProcLoop("comp_dett")) return true;
    table::WorkArea* w = table::current();
    if (!w) return true;
    const std::string alias = w->alias();
    const bool article = base::Upper(alias) == "Q_ARTICO";
    const char* catField = article ? "CODICEP" : "CONTROVEN";
    event::ClearTypeahead();
    macro::PrivateScope scope;
    // The private is named CONTROVEN for an article too, though its value then comes from CODICEP
    // and goes back there.
    scope.declare("CONTROVEN", w->fieldGet(catField));
    Value code(cCodice);
    Value descriz = w->fieldGet("DESCRIZ");
    // The form grows with its contents: a code of 10 and a description of 30 characters give 6 +
    // 10 + 30 = 46 columns.
    const int width = 6 + static_cast<int>(cCodice.size()) + static_cast<int>(descriz.text().size());
    ui::GForm(std::string_view("Dettagli Contabili " + cTitolo), 15, width, std::string_view("C"));
    ui::Puli("UP_DN");
    window::Form& f = *ui::currentForm();
    get::GetList list;
    ui::GSay(0, 2, Value(std::string("Cod.")));
    get::addGetAtCursor(list, get::varOf(code), "cCodice");
    readOnly(list);
    // Left margin, code, then a gap of two: a 10-character code puts the description at column 14.
    const double descCol = 2 + static_cast<double>(cCodice.size()) + 2;
    ui::GSay(0, descCol, Value(std::string("Descrizione")));
    get::addGetAtCursor(list, get::varOf(descriz), "DESCRIZ");
    readOnly(list);
    const double end = f.MaxCol() - 10;
    ui::labelTo(4, end, "Categoria Omogenea");
    get::addGetAtCursor(list, get::varByName("CONTROVEN"), "M->CONTROVEN", "@K!");
    ui::GetSet("...", list);
    const struct {
        int row;
        const char* label;
        const char* field;
        const char* picture;
    } values[] = {{6, "Peso unitario Kg", "PESO", "@K 9999.999"},
                  {8, "Costo unitario", "COSTO", "@K 99999.99"},
                  {10, "Prezzo unitario", "PREZZO", "@K 99999.99"}};
    for (const auto& v : values) {
        ui::labelTo(v.row, end, v.label);
        get::addGetAtCursor(list, get::fieldVar(alias, v.field), v.field, v.picture);
    }
    ui::PBUTT("ok");
    ui::PBUTT("exit");
    const int key = ui::GRead(list, ui::sysLiv() == 3 ? -1 : 1);
    ui::GForm();
    // Selected again because the form's look-ups may have left another area current.
    table::select(alias);
    bool result = true;
    if (key == event::K_PGDN) {
        const Value cat = macro::variable("CONTROVEN");
        // Stored before the completeness test, so a confirmed category stays even when the result
        // is false, as with PESO 0.120, COSTO 0 and PREZZO 2.50.
        w->fieldPut(catField, cat);
        const auto missing = [w](const char* f) {
            const Value v = w->fieldGet(f);
            return !v.isNumber() || v.number() == 0;
        };
        result = !(base::Trim(cat.isText() ? cat.text() : std::string()).empty() || missing("PESO") ||
                   missing("COSTO") || missing("PREZZO"));
    } else if (isEsc(key)) {
        // A read ended by a key other than PgDn or Esc stores no category and returns true.
        result = false;
    }
    return result;
}

} // namespace kesmo::haberdashery
