/*
 * Runs the barcode assignment screen. The fields edit variables declared in a private scope, and a
 * loop reads them until Esc or a close event. PgDn hands the chosen action to Bar_ass_lettore and
 * then returns to the same fields. One posting list serves all the rounds and goes to Bar_ricagia
 * once the loop has ended.
 */
#include "customers/kesmo/readers/bar_ass.hpp"

#include <array>

#include "customers/kesmo/base/season.hpp"
#include "customers/kesmo/garments/bar_movmag.hpp"
#include "customers/kesmo/garments/garment.hpp"
#include "customers/kesmo/readers/bar_ass_lettore.hpp"
#include "customers/kesmo/readers/reader_screen.hpp"
#include "customers/kesmo/readers/screen_fields.hpp"
#include "parties/finecli.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "ui/form_stack.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/lookup.hpp"
#include "ui/puli.hpp"
#include "ui/table_access.hpp"

namespace kesmo::readers {

using base::Value;

// Checks only the customer code field; another field, or a blank code, passes at once. The key is
// "C" followed by the code as typed, blanks included, so "00000123" is sought as "C00000123". When
// the seek fails or Q_CLIENT cannot be selected, PostMatch decides.
bool bar_ass_v() {
    const get::GetPtr g = get::GETACTIVE();
    if (!g || base::Lower(g->name()) != "m->codice") return true;
    const Value v = g->varGet();
    const std::string code = v.isText() ? v.text() : std::string();
    if (base::Trim(code).empty()) return true;
    bool found = false;
    {
        table::KeepArea keep;
        if (ui::GSelect("Q_CLIENT")) {
            table::WorkArea& c = *table::current();
            found = c.seekIn(1, Value("C" + code), false);
        }
    }
    return found || ui::PostMatch();
}

Value bar_ass() {
    macro::RunningProgram program("bar_ass");
    const std::vector<std::string>& aScelta = assignmentActions();
    PostingList aMovMag;
    // Declared before the field list, so the variables the fields refer to by name are still there
    // when the list is destroyed.
    macro::PrivateScope scope;
    scope.declare("cScelta", Value(aScelta.front()));
    scope.declare("cMemo", Value(memoStart()));
    ui::GSelect(kGarments);
    table::WorkArea& g = *table::current();
    g.setOrder(kTagBarcode);
    g.goTop();
    scope.declare("cod_ril", Value(std::string(10, ' ')));
    scope.declare("codice", Value(std::string(8, ' ')));
    scope.declare("cNoInfo", Value(std::string(" ")));
    scope.declare("TIPO", Value(std::string("C")));

    ui::GForm(std::string_view(currentSeason() + " - Assegnazione Barcode"), 32, 90, std::string_view("C"));
    ui::Puli("DN");
    ui::GInfo(std::string_view("mag\\bar_ass"), std::string_view("Movimentazione barcode - assegnazione"));
    window::Form& f = *ui::currentForm();
    get::GetList list;
    actionPanel(f);
    heading(1, "= AZIONE =");
    get::Get& action = actionField(list, aScelta);
    heading(5, "= FILTRI =");
    ui::labelTo(7, 13, "N. Rilascio");
    lookupField(list, "cod_ril", "m->cod_ril", {});
    ui::labelTo(9, 15, "Cliente");
    lookupField(list, "codice", "m->codice", [](get::Get&) { return bar_ass_v(); });
    heading(11, "= OPZIONI =");
    ui::labelTo(13, 24, "meno info. (piu' veloce)");
    checkField(list, "cNoInfo", "m->cNoInfo", "@K");
    passThrough(list);
    // Needs its name: an unnamed object would be destroyed at the end of this line instead of
    // lasting as long as the screen.
    const MemoOnScreen memo(list, f);
    readerButtons(f);
    for (;;) {
        int key;
        {
            // F4 is bound for this one read only. The block ends the binding before
            // Bar_ass_lettore runs, and the next round makes it again; key is declared outside so
            // that it outlives the block.
            event::ScopedBinding f4(event::K_F4, [](const Value&, const Value&, event::EventTarget*) {
                parties::finecli();
                return Value();
            });
            key = ui::GRead(list, 0);
        }
        if (key == event::K_ESC || key == event::E_CLOSE) break;
        // Any other key simply starts another read with the field values kept.
        if (key == event::K_PGDN) Bar_ass_lettore(aScelta, &action, aMovMag);
    }
    // Reached on either way out, even when PgDn was never pressed and the list is as it was
    // created.
    Bar_ricagia(aMovMag);
    ui::GForm();
    return Value(true);
}

} // namespace kesmo::readers
