/*
 * Removes duplicate placements, fills blank till-row descriptions and shows a trial browse, as
 * three tools that do not depend on each other. The two that change data open their tables through
 * openOn, take a lock before writing and leave their trace through logChange. The removal locks
 * record by record, while the filling holds one file lock for its whole walk. undupl_piazz adds
 * the question and the viewer around removeDuplicatePlacements, which does the work and returns
 * the list.
 */
#include "customers/kesmo/repair/small_repairs.hpp"

#include "customers/kesmo/repair/tool_support.hpp"
#include "platform/base/date.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/get/get.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "ui/browse_read.hpp"
#include "ui/form_stack.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace kesmo::repair {

using base::Value;

namespace {

// dtos gives yyyymmdd, so "20240315" becomes "15/03/2024". An empty date, or a value that is no
// date, gives ten blanks and the list keeps its columns.
std::string dmy(const Value& v) {
    if (!v.isDate() || v.date().empty()) return std::string(10, ' ');
    const std::string s = v.date().dtos();
    return s.substr(6, 2) + "/" + s.substr(4, 2) + "/" + s.substr(0, 4);
}

} // namespace

std::string removeDuplicatePlacements() {
    std::string log;
    table::WorkArea* p = openOn("KS_PIAZZ", 1);
    if (p) {
        std::optional<std::string> last;
        // Going backwards, the first record met for a code is its last in the index and is kept.
        // With codes A, A, B the walk keeps B, then the second A, and deletes the first A.
        for (p->goBottom(); !p->eof() && !p->bof(); p->skip(-1)) {
            const std::string cod = raw(*p, "COD");
            // `last` starts without a value, so an empty code in the first record met is not taken
            // for a duplicate.
            if (!last || cod != *last) {
                last = cod;
                continue;
            }
            // Deletions made before a refused lock stay, and the list returned still names them.
            if (!ui::NetFunz("RLOCK")) break;
            // Read again under the lock: a row another workstation changed
            // meanwhile is not deleted on what was read before.
            p->goTo(p->recNo());
            if (p->deleted() || raw(*p, "COD") != cod) continue;
            const std::string entry = base::Padr(cod, 20) + dmy(p->fieldGet("ULT_MODIF"));
            p->deleteRecord();
            p->commit();
            logChange("undupl_piazz", "canc. " + entry);
            log += entry + kCrlf;
        }
        p->unlock();
    }
    table::closeAll();
    return log;
}

Value undupl_piazz() {
    macro::RunningProgram program("undupl_piazz");
    if (ui::Msg("Piazzamenti",
                "Questa procedura cancella i piazzamenti con codice duplicato;(resta il piazzamento registrato per "
                "ultimo).;;L'operazione e' IRREVERSIBILE!;Vuoi Procedere?",
                "SN", "!", 2) != "S")
        return Value(true);
    const std::string log = removeDuplicatePlacements();
    showUserText(log, "Piazzamenti");
    table::closeAll();
    return Value(true);
}

Value FIX_DESCRIZ() {
    macro::RunningProgram program("FIX_DESCRIZ");
    table::closeAll();
    table::WorkArea* a = openOn("Q_ARTICO", 1);
    // SCONTRI is opened last so that it is the current area when NetFunz, which is given no table,
    // asks for the file lock.
    table::WorkArea* s = openOn("SCONTRI", 1);
    if (!a || !s) return Value(false);
    s->goTop();
    if (!ui::NetFunz("FLOCK")) {
        ui::Msg("", "SCONTRI OCCUPATO!", "K", "X");
        return Value(false);
    }
    ui::GForm(std::string_view("Fix scontri"), 10, 20, std::string_view("C"));
    ui::ElincON();
    int filled = 0;
    for (s->goTop(); !s->eof(); s->skip(1)) {
        ui::GSay(1, 1, Value(static_cast<double>(s->recNo())));
        if (!base::Trim(raw(*s, "DESCRIZ")).empty()) continue;
        // An article that is not found, or has no description itself, leaves the row blank and
        // uncounted.
        if (!a->seek(Value(raw(*s, "COD_ART")), false)) continue;
        const std::string d = raw(*a, "DESCRIZ");
        if (base::Trim(d).empty()) continue;
        s->fieldPut("DESCRIZ", Value(d));
        s->commit();
        ++filled;
    }
    s->unlock();
    // One line carries the total for the whole run; a run that fills nothing leaves none.
    if (filled) logChange("FIX_DESCRIZ", "descrizioni SCONTRI: " + std::to_string(filled));
    ui::Elincoff();
    ui::GForm();
    ui::Msg("", "fatto", "K", "I");
    return Value(true);
}

Value checkbrowse() {
    macro::RunningProgram program("checkbrowse");
    table::KeepArea keep;
    const std::string name = "TmpSt" + ui::sysUtnr();
    ui::GForm(std::string_view("Prova EditCheckBrowse"), std::nullopt, 40, std::string_view("C"));
    window::Form* f = ui::currentForm();
    // A user who never made the work table is told so by the open itself.
    if (!ui::NetFunz("USE " + name)) {
        ui::GForm();
        return Value(true);
    }
    get::GetList list;
    ui::GetBrowse(list, 1, 1, f ? f->MaxRow() - 3 : 20, f ? f->MaxCol() - 2 : 38, Value(), Value(std::string("X")));
    ui::PBUTT("exit");
    ui::GRead(list, 0);
    list.clear();
    ui::GForm();
    if (table::area(base::Upper(name))) {
        // closeArea names no table and acts on the current area, so the work table is selected
        // first.
        table::select(base::Upper(name));
        table::closeArea();
    }
    return Value(true);
}

} // namespace kesmo::repair
