/*
 * Maintains the cycle table together with each cycle's sub-cycle rows. cicli_cod supplies the
 * callbacks for the key-screen loop: read a code, open the cycle, edit it, act on the closing key
 * and release everything. The list's calls run in the middle of the edit and find the cycle
 * through the shared OpenCycle, which is filled by openCycle, given its controls by editScreen and
 * emptied by closeCycle. Each change to a sub-cycle's code or time, and each deletion, leads to
 * cicli_ctm, which works out the cycle's time again.
 */
#include "customers/kesmo/production/cicli_cod.hpp"

#include <optional>

#include "customers/kesmo/haberdashery/screen_parts.hpp"
#include "customers/kesmo/production/cycles.hpp"
#include "customers/kesmo/production/prints.hpp"
#include "masters/master_table.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/work_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "shell/log_add.hpp"
#include "ui/browse_read.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/lookup.hpp"
#include "ui/msg.hpp"
#include "ui/proc_loop.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/table_browse.hpp"
#include "ui/toolkit_settings.hpp"

namespace kesmo::production {

using base::Value;

namespace {

// What the list's calls share with the screen while a cycle is open.
struct OpenCycle {
    std::string code;                // COD_CICLO, 8 characters
    std::uint32_t rec = 0;           // recno_T
    ui::TableBrowse* list = nullptr; // oSCBrowse
    get::GetPtr ctm;                 // oCTM
};
OpenCycle& open() {
    static OpenCycle c;
    return c;
}

// A pre-block that returns false keeps the cursor out of the field, so a composite cycle's time
// cannot be typed; clearing the block opens it again. Without a field on screen nothing happens.
void setTimeField(bool composite) {
    const get::GetPtr& g = open().ctm;
    if (!g) return;
    if (composite) {
        g->colorSet = "B/W*";
        g->preBlock = [](get::Get&) { return false; };
    } else {
        g->colorSet = "N/W*,W+/B";
        g->preBlock = {};
    }
    g->display();
}

// Opens cycle `code`: appends it when new, locks it otherwise, and scopes the
// sub-cycle rows to it. Whether it is new; none when it was refused or given
// up.
std::optional<bool> openCycle(const std::string& code) {
    selectArea("Q_CICLI");
    masters::OpenRecord r = masters::openCode(code, "COD_CICLO");
    // Who may only look creates nothing by opening an unknown code.
    r.mayCreate = masters::createUpTo(2, "CICLI_COD", "Inserimento nuova voce:;Privilegi insufficienti.");
    r.logNew = "Nuovo COD_CICLO : ";
    r.logEdit = "Edit  COD_CICLO : ";
    const std::optional<bool> isNew = masters::openRecord(r);
    if (!isNew) return std::nullopt;
    table::WorkArea& d = selectArea("Q_DCICLI");
    // Both orders get the scope, so the list stays within the cycle whichever is active. Tag 1
    // comes last because the last one set remains current.
    for (int tag : {2, 1}) {
        d.setOrder(tag);
        d.setScope(Value(code), Value(code));
    }
    d.goTop();
    // The record number is taken after openRecord, when Q_CICLI stands on the found or newly
    // appended cycle. The controls stay null until editScreen creates them.
    open() = {code, selectArea("Q_CICLI").recNo(), nullptr, nullptr};
    return isNew;
}

int editScreen(bool isNew) {
    window::Form& f = *ui::currentForm();
    const int level = ui::sysLiv();
    const bool edit = level < 3;
    // A new cycle takes precedence over the level, so the name ends in NEW even where EDIT would
    // apply as well.
    ui::Puli(std::string("UP_DN_") + (isNew ? "NEW" : edit ? "EDIT" : "VIEW"));
    get::GetList list;
    auto field = [&list](const char* name, const char* picture) -> get::Get& {
        return get::addGetAtCursor(list, get::fieldVar("Q_CICLI", name), name, picture);
    };
    ui::labelTo(1, 11, "Cod. Ciclo", true);
    field("COD_CICLO", "");
    haberdashery::readOnly(list);
    ui::labelTo(4, 11, "Descrizione");
    field("DESCRIZ", "@K");
    ui::labelTo(6, 11, "Categoria");
    field("CAT_CICLO", "@K!");
    haberdashery::pickList(list, cycleCategories());
    ui::labelTo(6, 40, "Lock");
    field("X_LOCK", "!");
    ui::GetSet("check", list);
    ui::labelTo(6, 57, "CTM");
    field("CTM", "@K 9999");
    // Must directly follow the CTM field, while that is still the last in the list; cicli_ctm
    // reaches it only through this pointer.
    open().ctm = list.back();
    ui::labelTo(8, 11, "Note:");
    for (int n = 1; n <= 4; ++n) {
        const std::string name = "NOTE" + std::to_string(n);
        get::addGet(list, 7 + n, 12, get::fieldVar("Q_CICLI", name), name, "@K");
    }
    table::WorkArea& c = selectArea("Q_CICLI");
    // A cycle already marked composite gets its time worked out before the read. cicli_ctm then
    // decides whether the field stays closed or opens again.
    if (!fieldText(c, "X_COMPOSIT").empty()) {
        setTimeField(true);
        cicli_ctm();
    }
    ui::GSay(12, 2, Value(std::string("Sottocicli")));
    // The list is created with the sub-cycle table selected, then Q_CICLI is selected again for
    // the read.
    selectArea("Q_DCICLI");
    open().list = ui::GetBrowse(list, 13, 2, f.MaxRow() - 4, f.MaxCol() - 4, Value(std::string("sottocicli")),
                                Value(std::string(edit ? "C" : "N")));
    selectArea("Q_CICLI");
    // Level 3 and above only look.
    const int key = readCycleForm(list, edit, "Q_CICLI", cicli_cod_st);
    // The controls serve this read only; with null pointers a later cicli_ctm or list call skips
    // the display part.
    open().list = nullptr;
    open().ctm = nullptr;
    return key;
}

// Undoes what openCycle set up: locks, the scopes on both orders and the shared state. It also
// runs after a refused opening, when some of that may not have been done.
void closeCycle() {
    table::WorkArea& d = selectArea("Q_DCICLI");
    d.unlock();
    for (int tag : {2, 1}) {
        d.setOrder(tag);
        d.setScope(std::nullopt, std::nullopt);
    }
    selectArea("Q_CICLI").unlock();
    open() = {};
}

} // namespace

Value cicli_cod() {
    macro::RunningProgram program("cicli_cod");
    table::KeepArea caller;
    if (ui::ProcLoop("cicli_cod")) return Value(false);
    for (const char* t : {"Q_DCICLI", "Q_CICLI"}) {
        table::WorkArea& w = selectArea(t);
        w.setOrder(1);
        w.goTop();
    }
    ui::GForm(std::string_view("Tabella Cicli"), 32, 71, std::string_view("M"));
    ui::GInfo(std::string_view("Cicli"), std::string_view("Tabella Cicli di lavorazione"));
    // The callbacks below hold these two by reference: readKey fills code, and open turns it into
    // the 8-character c that leave uses for a deletion. They must outlive runKeyScreens.
    Value code;
    std::string c;
    masters::KeyScreens k;
    k.readKey = [&] {
        code = Value(std::string(kCode, ' '));
        ui::Puli("UP_DN");
        get::GetList keys;
        ui::labelTo(1, 11, "Cod. Ciclo", true);
        get::addGetAtCursor(keys, get::varOf(code), "M->COD_CICLO", "@K!");
        ui::GetSet("...", keys);
        ui::PBUTT("ok");
        ui::PBUTT("exit");
        selectArea("Q_CICLI");
        return ui::GRead(keys, 0);
    };
    k.open = [&]() -> std::optional<bool> {
        c = code8(code.isText() ? code.text() : std::string());
        // A refused opening cleans up at once and reports no record.
        if (const std::optional<bool> isNew = openCycle(c)) return isNew;
        closeCycle();
        return std::nullopt;
    };
    k.readRecord = [](bool isNew) {
        const int done = editScreen(isNew);
        selectArea("Q_CICLI");
        return done;
    };
    k.leave = [&](int done, bool isNew) {
        // Level 3 and above cannot delete, the same limit as for editing.
        if (masters::deletesRecord(done, isNew, ui::sysLiv() < 3)) deleteCycle(c);
        else if (masters::otherEnd(done)) ui::Msg("", "OTHERWISE??");
    };
    k.close = closeCycle;
    masters::runKeyScreens(k);
    ui::GForm();
    return Value(true);
}

bool cicli_ctm() {
    table::KeepArea keep;
    // applyCompositeTime gets the record number, not the current position, so it works from
    // whichever table the caller has selected. Its result closes or opens the time field.
    setTimeField(applyCompositeTime(open().rec));
    return true;
}

bool sottocicli_ins() {
    // The new row must be current on entry. It is held by reference because Q_CICLI is selected in
    // the block below.
    table::WorkArea& row = *table::current();
    {
        table::KeepArea keep;
        table::WorkArea& c = selectArea("Q_CICLI");
        c.goTo(open().rec);
        c.fieldPut("X_COMPOSIT", Value(std::string("X")));
    }
    // The cycle's code brings the row into the scope of the list; without it the row would not
    // show. The time is left until a code or time cell is filled in.
    row.fieldPut("COD_CICLO", Value(open().code));
    if (ui::TableBrowse* b = open().list) {
        b->goBottom();
        b->pan(window::PAN_LEFT_EDGE);
        b->refreshAll();
    }
    return true;
}

// The name of the active field selects the rule for the cell. With no active field only the
// current row is drawn again. The codes are read from the record, so the edit must already be
// stored there.
bool Sottocicli_v() {
    table::KeepArea keep;
    table::WorkArea& row = selectArea("Q_DCICLI");
    const get::GetPtr g = get::GETACTIVE();
    const std::string name = g ? base::Lower(g->name()) : std::string();
    bool ok = true;
    // A value for the cell being edited goes through its field, so that the field and the record
    // do not differ; other cells are written straight to the row.
    auto put = [&](const char* field, const Value& v) {
        if (g && base::Lower(field) == name) g->varPut(v);
        else row.fieldPut(field, v);
    };
    if (name == "cod_ciclo1") {
        ok = ui::PostMatch();
        // Selects the sub-cycle table again, whichever one PostMatch left selected.
        selectArea("Q_DCICLI");
        if (ok) {
            const Operation op = operation(fieldText(row, "COD_CICLO1"));
            if (!op.composite) {
                put("DESCRIZ", Value(op.descriz));
                put("CTM", Value(op.time));
            } else {
                // A composite cycle is refused by blanking code, description and time, while ok
                // stays true: the cursor can leave the cell, and the row counts with time 0.
                ui::Msg("Sottociclo", "Non puoi inserire un ciclo composito in un sottociclo!", "K", "!");
                put("COD_CICLO1", Value(std::string(kCode, ' ')));
                put("DESCRIZ", Value(std::string(50, ' ')));
                put("CTM", Value(0.0));
            }
        }
        cicli_ctm();
    } else if (name == "descriz") {
        const std::string code = fieldText(row, "COD_CICLO1");
        const Operation op = operation(code);
        // A locked cycle imposes its own description, so whatever was typed is replaced; an
        // unlocked one lets the row keep a text of its own.
        if (op.locked) put("DESCRIZ", Value(op.descriz));
        if (op.notes.size() > 3)
            ui::Msg("cod. " + code8(code), base::Trim(fieldText(row, "DESCRIZ")) + ";;" + op.notes, "K", "I");
    } else if (name == "ctm") {
        const Operation op = operation(fieldText(row, "COD_CICLO1"));
        // The locked time is put back before the total is worked out, so a typed time never enters
        // it.
        if (op.locked) put("CTM", Value(op.time));
        cicli_ctm();
    }
    if (ui::TableBrowse* b = open().list) b->refreshCurrent();
    return ok;
}

// Deleting a row changes the total, so the time is worked out again.
bool sottocicli_del() { return cicli_ctm(); }

} // namespace kesmo::production
