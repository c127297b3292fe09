// The F4 lookup of party codes (finecli) and of accounts only.
#include "parties/finecli.hpp"

#include <optional>
#include <string>

#include "parties/party.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "ui/browse_read.hpp"
#include "ui/form_stack.hpp"
#include "ui/gread.hpp"
#include "ui/proc_loop.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/read_engine.hpp"
#include "ui/table_access.hpp"

namespace parties {
namespace {

using base::Value;

std::string textOf(const Value& v) { return v.isText() ? v.text() : std::string(); }

// Settles the type, opens the list at the code typed so far and, after the read, takes the party
// from the record the list stopped on. onlyType both limits the list and replaces the type found
// on the screen.
bool lookup(std::optional<std::string> onlyType) {
    // The caller's area comes back; the party table, when it is the caller's,
    // on its order, scope and record.
    table::KeepArea keep;
    if (table::WorkArea* caller = table::current(); caller && caller == table::area(kTable)) keep.position(*caller);
    const get::GetPtr g = get::GETACTIVE();
    if (!macro::findVariable("tipo")) return false;
    // The name is registered for as long as the lookup runs, and ProcLoop turns away an F4 pressed
    // inside the list itself.
    macro::RunningProgram running("finecli");
    if (ui::ProcLoop("finecli") || !g) return true;

    const std::string name = get::READVAR();
    get::GetPtr typeField;
    // A CODICE field takes the type from the TIPO field of the same read, when there is one; for
    // M->CODICE the variable tipo already holds it.
    if (name == "CODICE") {
        for (const get::GetPtr& f : ui::Getlist())
            if (f && f->name() == "TIPO") {
                typeField = f;
                break;
            }
        if (typeField) macro::assignVariable("tipo", typeField->varGet());
    } else if (name != "M->CODICE") {
        return true;
    }
    // Comes after the screen's type has been copied, so that the fixed type wins.
    if (onlyType) macro::assignVariable("tipo", Value(*onlyType));
    const std::string tipo = textOf(*macro::findVariable("tipo"));
    const std::string typed = textOf(g->varGet());

    if (!ui::GSelect(kTable)) return true;
    table::WorkArea& w = *table::current();
    w.setOrder(kByTypeCode);
    if (onlyType) w.setScope(Value(*onlyType), Value(*onlyType));
    w.goTop();
    // Within a scope the type is already given and the code is sought alone. Otherwise the type
    // goes in front: tipo "C" and a typed "0012" seek "C0012".
    ui::GSeek(Value(onlyType ? typed : tipo + typed), true);

    ui::GForm("Lista ordinata per codice", 40, 118, "C");
    ui::Puli("DN");
    get::GetList list;
    window::Form* form = ui::currentForm();
    // Without a current form the limits are those of the 40 by 118 form asked for above, counted
    // from 0: 39 and 117.
    const int maxRow = form ? form->rows() - 1 : 39, maxCol = form ? form->cols() - 1 : 117;
    // Starts as Esc, so a browse that does not open counts as a list left without a choice.
    int key = event::K_ESC;
    if (ui::GetBrowse(list, 1, 2, maxRow - 4, maxCol - 5, Value(std::string("CODICE_F4")), Value(std::string("N")))) {
        ui::PBUTT("esci");
        ui::PBUTT("ok");
        key = ui::GRead(list, 0);
    }
    ui::GForm();

    table::WorkArea& party = *table::area(kTable);
    // Tested before the scope is lifted, so it tells whether the list had a row, not whether the
    // whole table has one.
    const bool empty = party.eof();
    const std::string chosenType = empty ? std::string() : textOf(party.fieldGet("TIPO"));
    const std::string chosenCode = empty ? std::string() : textOf(party.fieldGet("CODICE"));
    if (onlyType) party.setScope(std::nullopt, std::nullopt);
    // An empty list gives nothing to take: the field and tipo stay.
    if (key != event::K_ESC && !empty) {
        macro::assignVariable("tipo", Value(chosenType));
        if (typeField) {
            typeField->varPut(Value(chosenType));
            typeField->display();
        }
        g->varPut(Value(chosenCode));
        g->setChanged(true);
        g->display();
    }
    return true;
}

} // namespace

bool finecli() { return lookup(std::nullopt); }

// tipo becomes "P" before the list opens, so it stays "P" even when the list is left with Esc.
bool finecliAccounts() { return lookup(std::string("P")); }

} // namespace parties
