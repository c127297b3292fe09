// pr65, the weekly standing-order plans of customers: a header in PIAORD with
// the suspension dates and notes, the rows of RIPIAORD (weekday, article,
// quantity) in a row browse, the quick insert of one article over a range of
// weekdays, and the deletion of a whole plan.
#include <algorithm>
#include <array>

#include "orders/frame.hpp"
#include "orders/standing_orders.hpp"
#include "orders/standing_parts.hpp"
#include "parties/layout.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "ui/browse_read.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/lookup.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/table_browse.hpp"

namespace orders {

using base::Value;
using parties::Layout;
using namespace standing;

namespace {

// A loop in pr65 picks a customer, and planScreen edits that customer's plan until a key ends the
// read. The customer and header values travel in macro variables that pr65 declares private; the
// header routines and the quick insert read them by name. Plan rows are edited in the table
// itself, under a scope on the customer key, while the header goes from variables to record only
// when the read is over. planBrowse links the cell and quick-insert routines to the browse on
// screen. The order at the end matters: save the header, delete if asked, then lift the scope.
constexpr int kAltC = 327747;

// The row browse of the plan screen while it is read (oTB).
ui::TableBrowse* planBrowse = nullptr;

// Does nothing when no plan screen is being read, so the routines that end with it can call it
// unconditionally.
void redisplay() {
    if (!planBrowse) return;
    planBrowse->refreshAll();
    planBrowse->forceStable();
}

// The weekday cell: the code from the list, and its number beside it.
bool weekdayCell() {
    // Taken before the list opens, so the day number goes to this work area whichever one is
    // selected afterwards.
    table::WorkArea* row = table::current();
    const bool ok = ui::CmdList(weekdayCodes());
    if (ok && row) {
        const get::GetPtr g = get::GETACTIVE();
        const std::string code = g ? base::Trim(g->varGet().text()) : std::string();
        const auto& codes = weekdayCodes();
        const auto at = std::find(codes.begin(), codes.end(), code);
        // NGIORNO is the one-based position in the list: "MER" is at index 2 and stores "3". A
        // code not in the list leaves the old number as it was.
        if (at != codes.end()) row->fieldPut("NGIORNO", Value(base::Str(double(at - codes.begin() + 1), 1, 0)));
        redisplay();
    }
    return ok;
}

// The header of the plan, appended (and left locked) when there is none;
// its record number.
std::uint32_t openHeader() {
    ui::GSelect(kPlans);
    table::WorkArea& h = *table::current();
    h.setOrder(1);
    // Header values are loaded into variables, not edited in the record, so nothing changes on
    // file until saveHeader copies them back.
    if (ui::GSeek(Value(customerKey()), false, 1)) {
        macro::assignVariable("sodatada", h.fieldGet("SODATADA"));
        macro::assignVariable("sodataa", h.fieldGet("SODATAA"));
        macro::assignVariable("note", h.fieldGet("NOTE"));
        ui::tipo(1);
        return h.recNo();
    }
    ui::NetFunz("APPEND");
    // Both ends of the suspension start as today. The explosion in pr67 counts both ends, so a
    // header saved with these dates suspends the plan for that single day.
    macro::assignVariable("sodatada", Value(base::Date()));
    macro::assignVariable("sodataa", Value(base::Date()));
    macro::assignVariable("note", std::string(40, ' '));
    ui::tipo(2);
    // 0 stands for "no header record"; saveHeader and deletePlan both return at once on it.
    return h.eof() ? 0 : h.recNo();
}

// The header's fields written from the screen, under its lock.
void saveHeader(std::uint32_t rec) {
    ui::GSelect(kPlans);
    table::WorkArea& h = *table::current();
    if (rec == 0) return;
    h.goTo(rec);
    // A refused lock leaves the stored header as it was, and the values typed are not written.
    if (!ui::NetFunz("RLOCK")) return;
    h.fieldPut("TIPO", Value(std::string("C")));
    h.fieldPut("CODICE", Value(text("codice")));
    // Each field is filled from the variable of the same name in lower case, so a field added here
    // needs its variable declared in pr65.
    for (const char* f : {"SODATADA", "SODATAA", "NOTE"}) h.fieldPut(f, macro::variable(base::Lower(f)));
    h.commit();
    h.unlock();
}

// The plan and its rows deleted together: the header's lock, the answer,
// then the rows' file lock; a refused lock deletes nothing.
void deletePlan(std::uint32_t rec) {
    ui::GSelect(kPlans);
    table::WorkArea& h = *table::current();
    if (rec == 0) return;
    h.goTo(rec);
    if (!ui::NetFunz("RLOCK")) return;
    if (ui::Msg("Cancello", "Confermi cancellazione?", "SN", "!", 2) == "S") {
        ui::GSelect(kPlanRows);
        table::WorkArea& rows = *table::current();
        if (ui::NetFunz("FLOCK")) {
            // The loop has no test on the customer: it relies on the scope planScreen has set on
            // this area. Run without that scope, it would delete the rows of every plan.
            for (rows.goTop(); !rows.eof(); rows.skip(1)) rows.deleteRecord();
            rows.commit();
            rows.unlock();
            // The header goes only after its rows are deleted and committed, so a refused file
            // lock leaves both in place.
            h.deleteRecord();
            h.commit();
        } else {
            ui::Msg("Cancello", "Righe della pianificazione in uso da altro utente.;"
                                "La pianificazione non e' stata cancellata.",
                    "K", "!");
        }
    }
    h.unlock();
}

int planScreen() {
    window::Form& f = *ui::currentForm();
    ui::Puli("TOP_DN");
    get::GetList list;
    customerBlock(list);
    // Must come before the fields below are laid out, because it gives the variables they edit
    // this customer's values.
    const std::uint32_t rec = openHeader();
    Layout p(list);
    p.label(13, 30, "Sospensione da", true).field("sodatada");
    p.kind("date");
    p.label(15, 30, "Sospensione a", true).field("sodataa");
    p.kind("date");
    p.label(17, 30, "Note", true).field("note", "@!");

    ui::GSelect(kPlanRows);
    table::WorkArea& rows = *table::current();
    rows.setOrder(1);
    // The same key at both ends limits the browse, and deletePlan later, to this customer's rows.
    rows.setScope(Value(customerKey()), Value(customerKey()));
    rows.goTop();
    planBrowse = ui::GetBrowse(list, 19, Value(), Value(), Value(), Value(std::string("ORDINIPIANIF")),
                               Value(std::string("C")));
    ui::Barra(0, f.MaxRow() - 2, f.MaxCol(), f.MaxRow() - 2);
    for (const char* b : {"esci", "ok", "match", "canc"}) ui::PBUTT(b);
    std::array<double, 2> at{17, 2};
    ui::PushButton(at, {80, 20}, std::string("&Carica"), [] { pr65_auto(); });
    ui::Getframe(list);
    int key;
    {
        // Both key bindings last only for this block, so F4 and Alt+C lose these actions as soon
        // as the read ends.
        const event::ScopedBinding f4(event::K_F4, [](const Value&, const Value&, event::EventTarget*) {
            return callByName("prcomm_F4CliArt");
        });
        const event::ScopedBinding altC(kAltC, [](const Value&, const Value&, event::EventTarget*) {
            return Value(pr65_auto());
        });
        key = ui::GRead(list, 0);
    }
    // Cleared once the read is over, so that a later redisplay cannot reach a browse that is no
    // longer being read.
    planBrowse = nullptr;
    if (key == event::E_CLOSE) key = event::K_ESC;
    // Runs whatever key closed the screen, Esc included.
    saveHeader(rec);
    if (key == event::K_PGUP) deletePlan(rec);
    ui::GSelect(kPlanRows);
    // Lifted only after deletePlan, which depends on it; left in place, it would hide the other
    // customers' rows from the next user of this area.
    table::current()->setScope(std::nullopt, std::nullopt);
    table::current()->unlock();
    return key;
}

} // namespace

// The order is part of the stored data: position plus one is NGIORNO, which the explosion compares
// with weekdayNumber. Reordering the list would give existing rows another day.
const std::vector<std::string>& weekdayCodes() {
    static const std::vector<std::string> codes{"LUN", "MAR", "MER", "GIO", "VEN", "SAB", "DOM"};
    return codes;
}

// Turns a week starting on Sunday into one starting on Monday: Wednesday, 4, becomes 3 and Sunday,
// 1, becomes 7. An empty date gives 0, for which the explosion plans no rows.
int weekdayNumber(base::Date d) {
    const int dow = d.dow();  // 1 Sunday .. 7 Saturday
    return dow == 0 ? 0 : dow == 1 ? 7 : dow - 1;
}

bool pr65_R_ins() { return fillCustomerKey(); }

// Chooses the check by the name of the active field; other fields, or no active field, are
// accepted.
bool pr65_R_valid() {
    const get::GetPtr g = get::GETACTIVE();
    if (!g) return true;
    const std::string name = base::Lower(g->name());
    if (name == "cgiorno") return weekdayCell();
    if (name == "cod_art") return articleCell();
    return true;
}

// The outcome of the check is left in lRetVal; the returned true says nothing about it.
bool pr65_giorn() {
    macro::assignVariable("lRetVal", Value(weekdayCell()));
    return true;
}

bool pr65_des() { return describeArticle(kPlanRows); }

bool pr65_auto() {
    // The insert selects other areas and moves their records, so the caller's area and record are
    // kept and restored at the end.
    table::WorkArea* back = table::current();
    const std::uint32_t backRec = back ? back->recNo() : 0;
    const std::vector<std::string>& codes = weekdayCodes();
    macro::PrivateScope scope;
    scope.declare("cDataDa", std::string("LUN"));
    scope.declare("cDataA", std::string("DOM"));
    event::ClearTypeahead();
    ui::GSelect("Q_ARTICO");
    table::current()->setOrder(1);
    table::current()->goTop();
    scope.declare("cod_art", std::string(20, ' '));
    scope.declare("qta", 1.0);
    ui::GForm("Ins. Rapido", 12, 42, "C");
    // One-based place of the day code; a code not in the list gives 8, one past Sunday.
    const auto position = [&codes](const char* var) {
        return std::find(codes.begin(), codes.end(), base::Trim(text(var))) - codes.begin() + 1;
    };
    // Each refused entry builds the form again; the variables are declared outside the loop, so
    // what was typed is still there.
    for (;;) {
        ui::Puli("UP_DN");
        get::GetList list;
        Layout p(list);
        p.label(1, 12, "Articolo").field("cod_art", "@K!");
        p.kind("...");
        p.label(4, 12, "dalla data").field("cDataDa", "@K!").postBlock = [&codes](get::Get&) {
            return ui::CmdList(codes);
        };
        p.label(4, 29, "alla data").field("cDataA", "@K!").postBlock = [&codes](get::Get&) {
            return ui::CmdList(codes);
        };
        p.label(6, 12, "Quantita'").field("qta", "@K 9999.99");
        ui::PBUTT("ok");
        ui::PBUTT("exit");
        const int key = ui::GRead(list, 0);
        if (key == event::K_ESC || key == event::E_CLOSE) break;
        if (base::Trim(text("cod_art")).empty()) continue;
        const long from = position("cDataDa"), to = position("cDataA");
        // The range does not wrap round the week: "VEN" to "LUN" is 5 to 1 and is refused. An
        // unknown code, 8, fails one of the two tests at either end.
        if (from > to || to > 7) continue;
        if (key != event::K_PGDN && key != event::K_ENTER) continue;
        ui::GSelect("Q_ARTICO");
        const Value code(text("cod_art"));
        // An article not on file does not stop the insert; its rows get an empty description.
        const Value descriz = ui::GSeek(code, false, 1) ? table::current()->fieldGet("DESCRIZ") : Value(std::string());
        ui::GSelect(kPlanRows);
        table::WorkArea& rows = *table::current();
        // One row per day: "MAR" to "GIO" runs k from 2 to 4 and adds three rows. Existing rows
        // for the same article and day are not looked for, so a repeated insert adds further rows.
        for (long k = from; k <= to; ++k) {
            // A refused append ends the loop, and the rows already added are still committed
            // below.
            if (!ui::NetFunz("APPEND")) break;
            rows.fieldPut("TIPO", Value(std::string("C")));
            rows.fieldPut("CODICE", Value(text("codice")));
            rows.fieldPut("NGIORNO", Value(base::Str(double(k), 1, 0)));
            rows.fieldPut("CGIORNO", Value(codes[std::size_t(k - 1)]));
            rows.fieldPut("COD_ART", code);
            rows.fieldPut("DESCRIZ", descriz);
            rows.fieldPut("QTA", macro::variable("qta"));
        }
        rows.commit();
        rows.unlock();
        break;
    }
    ui::GForm();
    if (back) {
        table::select(back->alias());
        if (backRec) back->goTo(backRec);
    }
    redisplay();
    return true;
}

bool pr65() {
    macro::RunningProgram running("pr65");
    macro::PrivateScope scope;
    for (const char* v : {"tipo", "codice", "rag_soc", "indiriz", "localit", "provinc", "telefon", "fax", "note"})
        scope.declare(v, std::string());
    scope.declare("sodatada", Value(base::Date()));
    scope.declare("sodataa", Value(base::Date()));
    scope.declare("tasto", 0.0);
    scope.declare("oTB");
    ui::GForm("Pianificazione Ordini Clienti", 41, 125, "L");
    // All three tables must open before a customer is asked for; otherwise the form is closed and
    // the result is false.
    if (!ui::GSelect("Q_ARTICO") || !ui::GSelect(kPlans) || !ui::GSelect(kPlanRows)) {
        ui::GForm();
        return false;
    }
    while (chooseCustomer()) macro::assignVariable("tasto", double(planScreen()));
    ui::GForm();
    return true;
}

} // namespace orders
