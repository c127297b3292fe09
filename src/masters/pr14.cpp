// The agents table Q_AGENTE with its commission rows PROVVI (pr14) and its list.
#include <vector>

#include "masters/field_checks.hpp"
#include "masters/tables.hpp"
#include "platform/base/strings.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "shell/log_add.hpp"
#include "ui/browse_read.hpp"
#include "ui/form_stack.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"
#include "platform/window/form.hpp"
#include "ui/toolkit_settings.hpp"

namespace masters {
namespace {

using base::Value;

// Edits agents together with their commission rows, which live in PROVVI and are tied to the agent
// by COD_AGE. The profile's hooks carry the flow: PROVVI is scoped to the agent before the record
// is shown, a browse over it is added to the page, and afterwards incomplete rows are removed and
// the scope is lifted. Deletions lock every chosen row first and then delete whatever the lock
// list holds, so that list must contain nothing else. The hooks move between the two work areas
// and select Q_AGENTE again before handing back control.
bool blank(const Value& v) {
    if (v.isText()) return base::Trim(v.text()).empty();
    if (v.isNumber()) return v.number() == 0;
    return true;
}

// Locks every row of the agent that `pick` chooses, adding to the locks held;
// false as soon as one is refused (the locks taken stay until the caller lets
// them go).
bool lockRows(const std::string& code, const std::function<bool(table::WorkArea&)>& pick) {
    table::WorkArea& w = *table::current();
    for (w.goTop(); !w.eof(); w.skip(1)) {
        // The comparison is exact, trailing blanks included: "A1" does not match a stored "A1 ".
        // Pass the code as read from the field, not trimmed.
        if (w.fieldGet("COD_AGE").text() != code) continue;
        if (pick(w) && !ui::NetFunz("RLOCK")) return false;
    }
    return true;
}

void deleteLocked() {
    table::WorkArea& w = *table::current();
    // The record numbers are collected before the cursor moves, so deleting does not depend on the
    // order or scope of the rows.
    const std::vector<std::uint32_t> rows = w.lockList();
    for (std::uint32_t r : rows) {
        w.goTo(r);
        w.deleteRecord();
    }
    w.goTop();
}

// Reads from Q_AGENTE by name, whichever area is current. The area must be open, since the pointer
// is not checked here.
std::string agentCode() { return table::area("Q_AGENTE")->fieldGet("COD_AGE").text(); }

} // namespace

// With no active input there is nothing to refuse, so the result is true. A blank value is
// refused, and a zero counts as blank: 0 in PROVVIX fails before the percentage check is reached.
bool pr14_R_valid() {
    const get::GetPtr g = get::GETACTIVE();
    if (!g || blank(g->varGet())) return !g;
    return !base::iequals(g->name(), "PROVVIX") || percentAccepted(g->varGet());
}

// Without the agent's code the row would fall outside the scope set in beforeRecord, and the sweep
// would not find it.
bool pr14_R_ins() {
    table::WorkArea* w = table::current();
    if (!w || !table::area("Q_AGENTE")) return true;
    w->fieldPut("COD_AGE", Value(agentCode()));
    w->fieldPut("TIPO", "C");
    return true;
}

bool deleteAgent(const std::string& code) {
    if (!ui::GSelect("PROVVI")) return false;
    table::WorkArea& rows = *table::current();
    // All the locks come before the first deletion, so one row in use elsewhere leaves both the
    // agent and the other rows untouched.
    if (!lockRows(code, [](table::WorkArea&) { return true; })) {
        rows.unlock();
        ui::Msg("Cancellazione", "Provvigioni dell'agente " + base::Trim(code) +
                                     " in uso da altro utente.;L'agente non e' stato cancellato.",
                "K", "!");
        ui::GSelect("Q_AGENTE");
        return false;
    }
    shell::LogAdd("Cancellazione scheda " + code);
    if (!rows.lockList().empty()) deleteLocked();
    ui::GSelect("Q_AGENTE");
    table::WorkArea& a = *table::current();
    a.deleteRecord();
    // Moves off the deleted agent to the next one, or to the last record when there is none after
    // it.
    a.skip(1);
    if (a.eof()) a.goBottom();
    return true;
}

void sweepAgentRows(const std::string& code) {
    if (!ui::GSelect("PROVVI")) return;
    table::WorkArea& w = *table::current();
    // Locks left from editing must go first: deleteLocked removes every locked row, so a complete
    // row still locked would be deleted too.
    w.unlock();
    const bool locked = lockRows(code, [](table::WorkArea& r) {
        // One blank field among the four is enough to pick the row. A row with TIPO, CODICE and
        // COD_ART filled but PROVVIX at 0 is removed.
        for (const char* f : {"TIPO", "CODICE", "COD_ART", "PROVVIX"})
            if (blank(r.fieldGet(f))) return true;
        return false;
    });
    // If any lock is refused nothing is deleted, and the incomplete rows stay until a later sweep.
    if (locked && !w.lockList().empty()) deleteLocked();
    w.unlock();
}

TableProfile agentProfile() {
    using In = RecordInput;
    TableProfile p = TableProfile::of("pr14", "Q_AGENTE", "COD_AGE", "Tabella Agenti", 24, 56, "Pr14",
                                      "Tabella Agenti", "Cod. Agente", 12, "COD_AGE : ");
    p.listPrint = pr14_st;
    p.bindF4 = true;
    p.partyType = "C";
    p.onKeyScreen = [] { macro::assignVariable("TIPO", "C"); };
    p.beforeRecord = [] {
        const std::string code = agentCode();
        if (ui::GSelect("PROVVI")) {
            table::current()->setOrder(1);
            // The same code at both ends limits the area to this agent's rows. The order is chosen
            // first because the scope applies to its key.
            table::current()->setScope(Value(code), Value(code));
            table::current()->goTop();
        }
    };
    p.inputs = {
        In::at(4, "Descrizione", 12, "DES_AGE", "@K ").required(),
        In::at(6, "Provvigione", 12, "PROVVIG", "@K 99.99", RecordInput::Kind::Number).text(" %", 0).percentage(),
    };
    p.addToRecord = [](get::GetList& list) {
        window::Form* f = ui::currentForm();
        // The fallbacks are the last row and column of the 24 by 56 form declared above. With 23
        // and 55 the browse ends at row 19, column 49, and the note goes on row 20.
        const int maxRow = f ? f->rows() - 1 : 23, maxCol = f ? f->cols() - 1 : 55;
        ui::GSay(8, 13, "Provvigioni Specifiche Cliente/Articolo");
        ui::GetBrowse(list, 9, 13, maxRow - 4, maxCol - 6, "pr14_righe", ui::sysLiv() < 3 ? "R" : "N");
        ui::GSay(maxRow - 3, 13, "(righe non complete verranno cancellate)");
        ui::GSelect("Q_AGENTE");
    };
    p.deleteRecord = [](const std::string& code, bool) { return deleteAgent(code); };
    p.afterRecord = [] {
        const std::string code = agentCode();
        // Runs while the scope still holds, so only this agent's rows are walked. The scope is
        // then cleared, or later users of PROVVI would see just these rows.
        sweepAgentRows(code);
        if (table::WorkArea* w = table::area("PROVVI")) {
            table::select("PROVVI");
            w->setScope(std::nullopt, std::nullopt);
            w->unlock();
        }
        ui::GSelect("Q_AGENTE");
    };
    return p;
}

bool pr14() { return runMasterTable(agentProfile()); }

bool pr14_st() {
    ListProfile p = ListProfile::of("pr14_st", "COD_AGE", "Stampa Tabella Agenti", 10, 42, "Dal codice", "Al codice",
                                    std::string(10, ' ') + "Tabella Agenti");
    p.help("Pr14", "Stampa Tabella Agenti")
        .html(" Tabella Agenti", {"cod_age", "des_age"}, {"Codice", "Descrizione"});
    p.line = [] { barLine({listValue("COD_AGE"), listValue("DES_AGE"), listValue("PROVVIG")}, true); };
    return runListPrint(p);
}

} // namespace masters
