// The alternative delivery destinations of customers (Q_DESTIN), one browse
// of rows per customer.
#include <algorithm>
#include <string>

#include "masters/master_table.hpp"
#include "parties/finecli.hpp"
#include "parties/layout.hpp"
#include "parties/party.hpp"
#include "parties/programs.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "ui/browse_read.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace parties {
namespace {

using base::Value;

constexpr const char* kDestinations = "Q_DESTIN";

// The main window's text columns less 2, at most 157.
int formColumns() {
    // A main window of 120 columns gives 118 and one of 200 gives 157; a main window that is not a
    // Form gives 157 too.
    if (auto* f = dynamic_cast<window::Form*>(ui::sysWindow().main)) return std::min(157, f->cols() - 2);
    return 157;
}

// Used for both steps at the same place: first with the picker, to choose the customer, then above
// the rows with the field's kind set to "false".
void codeLabel(get::GetList& list, bool shown) {
    Layout p(list);
    p.label(1, 20, "Codice Cliente", true).field("codice", "@!");
    if (shown) p.kind("false", {});
    else p.kind("...");
}

} // namespace

// Gives the current record the type and code held in pr197's private variables, which is what
// brings it within the scope pr197 sets on the rows. It works on whatever table is current, and
// returns true even when there is none.
bool pr197_R_ins() {
    table::WorkArea* w = table::current();
    if (!w) return true;
    w->fieldPut("TIPO", Value(var("tipo")));
    w->fieldPut("CODICE", Value(var("codice")));
    return true;
}

// Each pass asks for a customer code, seeks it in the party file and then browses that customer's
// destinations. Esc on the code leaves the program; a blank or unknown code asks again.
bool pr197() {
    macro::RunningProgram running("pr197");
    macro::PrivateScope scope;
    scope.declare("tipo", std::string("C"));
    scope.declare("codice", std::string(kCodeWidth, ' '));
    ui::GForm("Tabella Destinazioni", 30, formColumns(), "L");
    if (!ui::GSelect(kTable) || !ui::GSelect(kDestinations)) {
        // The form opened above has to be closed on this early way out too.
        ui::GForm();
        return false;
    }
    table::area(kTable)->setOrder(kByTypeCode);
    for (;;) {
        macro::assignVariable("tipo", std::string("C"));
        macro::assignVariable("codice", std::string(kCodeWidth, ' '));
        ui::Puli("UP_DN");
        get::GetList list;
        codeLabel(list, false);
        ui::PBUTT("esci");
        ui::PBUTT("ok");
        ui::PBUTT("match");
        int key = 0;
        {
            // Bound for the code step alone: the binding ends with this block, before the rows are
            // browsed.
            event::ScopedBinding f4(event::hotKeys(), event::K_F4, action([] { finecli(); }));
            key = ui::GRead(list, 0);
        }
        if (key == event::K_ESC) break;
        const std::string codice = var("codice");
        if (base::Trim(codice).empty()) continue;
        ui::GSelect(kTable);
        // The party file is selected just for the seek. Q_DESTIN is selected again before the
        // result is tested, so both outcomes go on with it current.
        const bool found = ui::GSeek(Value("C" + codice), false, kByTypeCode);
        ui::GSelect(kDestinations);
        if (!found) continue;
        // The type is always the customer's, whatever the lookup left in tipo.
        macro::assignVariable("tipo", std::string("C"));

        ui::Puli("UP_DN");
        // The list still holds the code field of the first step, which would otherwise be read
        // again.
        list.clear();
        codeLabel(list, true);
        table::WorkArea& rows = *table::current();
        rows.setOrder(1);
        // One letter and the code at its 8 columns, such as "C00012   ". Used as both top and
        // bottom, it limits the browse to this customer's rows.
        const Value scopeKey("C" + codice);
        rows.setScope(scopeKey, scopeKey);
        rows.goTop();
        // Levels below 3 pass "R" and the others "N"; pr21 shows a party for viewing only from the
        // same level.
        ui::GetBrowse(list, 4, Value(), Value(), Value(), Value(std::string("pr197_righe")),
                      Value(std::string(ui::sysLiv() < 3 ? "R" : "N")));
        ui::PBUTT("esci");
        ui::GRead(list, 0);
        // The read may have left another area current, and the scope must come off Q_DESTIN, or
        // later users of the open table would see this customer's rows alone.
        ui::GSelect(kDestinations);
        table::current()->setScope(std::nullopt, std::nullopt);
    }
    ui::GForm();
    return true;
}

} // namespace parties
