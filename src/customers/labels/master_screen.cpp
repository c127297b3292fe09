/*
 * Runs the upkeep of one code-keyed table from a MasterScreen description: a key read, the opening
 * of the record, an edit read, then a save, a delete or a way out. runMasterScreen hands these
 * steps as callbacks to masters::runKeyScreens; they share the typed code, the clone source, the
 * record number and the changed flag, all held in its locals. keyScreen, openRecord and editScreen
 * do the work of the steps. The field helpers and materialsOnFile are there for the fields and
 * recordValid hooks that a table supplies.
 */
#include "customers/labels/master_screen.hpp"

#include <optional>

#include "customers/kesmo/base/season.hpp"
#include "customers/kesmo/haberdashery/modelli.hpp"
#include "customers/kesmo/haberdashery/screen_parts.hpp"
#include "customers/labels/care_symbols.hpp"
#include "customers/labels/label_codes.hpp"
#include "masters/field_checks.hpp"
#include "masters/master_table.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "shell/log_add.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/lookup.hpp"
#include "ui/msg.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/push_buttons.hpp"
#include "ui/puli.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace labels {

using base::Value;

namespace {

// The result of GSelect is not looked at here, so the table must be one that can be opened;
// runMasterScreen tests its alias before the steps run.
table::WorkArea& select(const std::string& alias) {
    ui::GSelect(alias);
    return *table::current();
}

// The width pads the codes to the full length of the field, so that a typed code and a stored one
// compare alike; 0 when the table has no COD.
int codeWidth(const table::WorkArea& w) {
    const int n = w.fieldPos("COD");
    return n > 0 ? w.field(n).length : 0;
}

// The new record takes every field of the clone source of the season (the
// same season), then its own code again; a blank or missing source copies
// nothing. The new record and the controlling order stay as they were.
void cloneInto(table::WorkArea& w, const std::string& code, const std::string& source) {
    // The seek below moves the record pointer and needs order 1, so both are noted first.
    const std::uint32_t rec = w.recNo();
    const int order = w.order();
    w.setOrder(1);
    if (!base::Trim(source).empty() && ui::GSeek(Value(source), false)) {
        // SaveRecord and RestRecord work on the current record: the source is read while the
        // pointer stands on it, and the goTo must come between the two. RestRecord also brings
        // over the source's COD, so the code is written last. Cloning "A05" into "C10" gives COD
        // "A05" for a moment, then "C10".
        const Value saved = ui::SaveRecord();
        w.setOrder(order);
        w.goTo(rec);
        ui::RestRecord(saved);
        w.fieldPut("COD", Value(code));
    }
    // Needed after a miss as well, when the seek has moved the pointer and nothing above has put
    // it back.
    w.setOrder(order);
    w.goTo(rec);
}

// The key screen; the key that ended its read, the code and the clone source.
int keyScreen(const MasterScreen& s, int width, Value& code, Value& source) {
    table::WorkArea& w = select(s.table);
    // The read offers the code of the record the table stands on, so after an edit the same code
    // comes up again; at end of file, as in an empty table, it offers blanks.
    code = Value(w.eof() ? std::string(static_cast<std::size_t>(width), ' ')
                         : base::Padr(w.fieldGet("COD").text(), static_cast<std::size_t>(width)));
    // Blanked on each round, so that a source typed for one record is not used for the next.
    source = Value(std::string(static_cast<std::size_t>(width), ' '));
    ui::Puli("UP_DN");
    get::GetList keys;
    const std::string name = "m->" + s.keyVar;
    if (!s.seasonBound) {
        ui::labelTo(1, 12, "Codice");
        get::addGetAtCursor(keys, get::varOf(code), name, "@K!");
        ui::GetSet("...", keys);
    } else {
        ui::GSay(0, s.keyCol, Value(std::string("Codice")));
        get::addGetAtCursor(keys, get::varOf(code), name, "@K!");
        ui::GetSet("...", keys);
        // Above this level the clone field is not shown; the source stays blank and cloneInto
        // copies nothing.
        if (ui::sysLiv() <= kEditLiv) {
            ui::GSay(0, s.cloneCol, Value(std::string("Clona da:")));
            get::addGetAtCursor(keys, get::varOf(source), name, "@K!", {},
                                [](get::Get&) { return kesmo::haberdashery::clonaz_ok(); });
            ui::GetSet("...", keys);
            const std::string hints[] = {"E' possibile CLONARE " + s.cloneWhat, s.cloneCopies,
                                         "modificabili successivamente.", "SE NON si desidera clonare nulla,",
                                         "lasciare vuoto il campo 'Clona da:'"};
            for (int i = 0; i < 5; ++i) ui::GSay(4 + i, 8, Value(hints[i]));
        }
    }
    ui::PBUTT("ok");
    ui::PBUTT("exit");
    // The binding is scoped to this function, so F9 ends the key read and has its former meaning
    // in the edit screen.
    event::ScopedBinding f9(event::K_F9, ui::endReadAction);
    return ui::GRead(keys, 0);
}

// Opens the record of `code` (appended, and cloned from `source`, when new);
// whether it is new, none when refused.
std::optional<bool> openRecord(const MasterScreen& s, const std::string& code, const std::string& source) {
    table::WorkArea& w = select(s.table);
    const std::string season = s.seasonBound ? kesmo::currentSeason() : std::string();
    masters::OpenRecord r;
    r.code = code;
    r.tellsBlank = true;
    // The key must be built as index order 1 is: season then code on the season-bound tables. On
    // the others `season` is empty, the key is the code alone, and fill leaves STAG untouched.
    r.record.key = Value(season + code);
    r.record.fill = [season, code](table::WorkArea& n) {
        if (!season.empty()) n.fieldPut("STAG", Value(season));
        n.fieldPut("COD", Value(code));
    };
    r.mayCreate =
        masters::createUpTo(kEditLiv, base::Upper(s.routine), "Inserimento nuova voce:;Privilegi insufficienti.");
    const std::optional<bool> isNew = masters::openRecord(r);
    // Cloning writes over the current record, so it may run only when one has just been appended;
    // an existing record and a refusal pass by.
    if (isNew && *isNew && s.seasonBound) cloneInto(w, code, source);
    return isNew;
}

// The edit screen of the open record; the key that ended its read and
// whether a field was changed.
std::pair<int, bool> editScreen(const MasterScreen& s, bool isNew) {
    const bool level1 = ui::sysLiv() <= kEditLiv;
    ui::Puli(std::string("UP_DN_") + (isNew ? "NEW" : level1 ? "EDIT" : "VIEW"));
    get::GetList list;
    s.fields(list, level1);
    ui::PBUTT("exit");
    if (level1) {
        ui::PBUTT("ok");
        ui::PBUTT("canc");
    }
    // Optional, so that the key is bound just when the screen has symbols and the user may edit;
    // the binding ends with this function, after the read.
    std::optional<event::ScopedBinding> legend;
    if (s.symbols && level1)
        legend.emplace(kAltS, [](const Value&, const Value&, event::EventTarget*) { return Value(etich_sym()); });
    const int key = ui::GRead(list, level1 ? 1 : -1);
    // UPDATED() speaks of the latest read, so it is asked before another one can run.
    return {key, get::UPDATED()};
}

} // namespace

// The field goes where GSay leaves the cursor, so nothing may be drawn between the two calls. The
// returned get lets the caller attach a check.
get::Get& fieldUnder(get::GetList& list, int row, int col, const std::string& label, const std::string& alias,
                     const std::string& field, const std::string& picture) {
    ui::GSay(row, col, Value(label));
    return get::addGetAtCursor(list, get::fieldVar(alias, field), field, picture);
}

// Works like fieldUnder, but the cursor is the one labelTo leaves after the label.
get::Get& fieldAfter(get::GetList& list, int row, int endCol, const std::string& label, const std::string& alias,
                     const std::string& field, const std::string& picture) {
    ui::labelTo(row, endCol, label);
    return get::addGetAtCursor(list, get::fieldVar(alias, field), field, picture);
}

get::Get& fieldAt(get::GetList& list, int row, int col, const std::string& alias, const std::string& field,
                  const std::string& picture) {
    return get::addGet(list, row, col, get::fieldVar(alias, field), field, picture);
}

// A blank code and "---" are accepted without a lookup; for others PostMatch decides. With no
// active field, or one that is not being left, the answer is false.
bool labelCodeValid() {
    const get::GetPtr g = get::GETACTIVE();
    if (!g || g->exitState == get::GE_NOEXIT) return false;
    const Value v = g->varGet();
    const std::string code = v.isText() ? base::Trim(v.text()) : std::string();
    if (code.empty() || code == "---") return true;
    return ui::PostMatch(nullptr, true, false);
}

namespace {

// Where the materials are made: the button "Materiali" of the production
// label job.
std::string materialsKeeper() {
    // When the menu path is not found, the plain word "Etichette" stands in, so that the message
    // still names a place.
    const std::string path = masters::menuPathOf("fpr_Kesmo", "prod_etich");
    return (path.empty() ? std::string("Etichette") : path) + ";(pulsante Materiali)";
}

bool materialOnFile(const std::string& code) {
    // The check can run in the middle of an edit, so the area that was current must be current
    // again on each return; the pointer of KS_ETI_M is noted before the seek moves it. A table
    // that cannot be opened counts as "not on file".
    table::KeepArea keep;
    if (!ui::GSelect("KS_ETI_M") || !table::current()) return false;
    keep.position(*table::current());
    return seekMaterial(*table::current(), code);
}

// A composition line's material: while the clerk leaves the field, the
// lookup of labelCodeValid (a code not on file opens the list); checked
// while another field has the focus (every field at a save), a blank
// material or one on file.
bool materialFieldValid(get::Get& g) {
    if (get::GETACTIVE().get() == &g) return labelCodeValid();
    const Value v = g.varGet();
    const std::string code = v.isText() ? base::Alltrim(v.text()) : std::string();
    return code.empty() || materialOnFile(code);
}

} // namespace

std::function<bool(const Value&, bool)> materialsOnFile(const std::string& alias, int count) {
    // Alias and count are captured by value, because the returned function outlives this call. It
    // reads the record on which the alias stands, so the caller must be positioned on the one to
    // be checked.
    return [alias, count](const Value& opened, bool tell) {
        const table::WorkArea* w = table::area(alias);
        if (!w) return true;
        for (int k = 1; k <= count; ++k) {
            const int pos = w->fieldPos("ETI_M" + std::to_string(k));
            // A line whose field the table does not have is passed over.
            if (pos <= 0) continue;
            const Value v = w->fieldGet(pos);
            const std::string code = v.isText() ? base::Alltrim(v.text()) : std::string();
            // Field positions count from 1 and the array from 0: a material in field 7 is compared
            // with element 6 of the values as opened.
            const bool held = opened.isArray() && static_cast<std::size_t>(pos) <= opened.array().size() &&
                              opened.array()[static_cast<std::size_t>(pos - 1)] == v;
            if (code.empty()) {
                // A share kept without its material prints as no line: the
                // clerk saving it is told so.
                const int prc = w->fieldPos("PRC" + std::to_string(k));
                const Value share = prc > 0 ? w->fieldGet(prc) : Value();
                // This is a warning and not a refusal: 30 percent with a blank material is told,
                // and the record may still be kept.
                if (tell && share.isNumber() && share.number() != 0)
                    ui::Msg("Composiz. " + std::to_string(k),
                            "Percentuale " + base::Alltrim(base::Str(share.number(), 3, 0)) +
                                " senza materiale:;la riga non comparira' in etichetta.",
                            "K", "!");
                continue;
            }
            // An unchanged material passes even if it has since gone from KS_ETI_M, so an old
            // record can still be saved.
            if (held || materialOnFile(code)) continue;
            if (tell) masters::tellCodeMissing("Composiz. " + std::to_string(k), code, materialsKeeper());
            return false;
        }
        return true;
    };
}

void compositionLines(get::GetList& list, const std::string& alias, int count) {
    ui::GSay(4, 14, Value(std::string("%")));
    ui::GSay(4, 18, Value(std::string("Materiale")));
    for (int k = 1; k <= count; ++k) {
        const int row = 5 + 2 * (k - 1);
        const std::string n = std::to_string(k);
        fieldAfter(list, row, 12, "Composiz. " + n, alias, "PRC" + n, "@K 999").postBlock = masters::percentCheck();
        fieldAt(list, row, 18, alias, "ETI_M" + n, "@K!");
        ui::GetSet("...", list, materialFieldValid);
    }
}

bool runMasterScreen(const MasterScreen& s) {
    macro::RunningProgram program(s.routine);
    table::KeepArea keep;
    // A table that cannot be opened has been told of by the open.
    if (!ui::GSelect(s.table) || !table::current()) return false;
    table::WorkArea& w = *table::current();
    w.setOrder(1);
    w.goTop();
    const int width = codeWidth(w);
    const std::string title = s.seasonBound ? kesmo::currentSeason() + " - " + s.title : s.title;
    ui::GForm(std::string_view(title), s.rows, s.cols, std::string_view("M"));
    ui::GInfo(std::string_view(s.helpKey), std::string_view(s.info));
    // These locals are captured by reference in the callbacks below, and so must live until
    // runKeyScreens returns.
    Value code, source;
    std::string typed;
    std::uint32_t rec = 0;
    table::WorkArea* t = nullptr;
    bool changed = false;
    masters::KeyScreens k;
    k.readKey = [&] { return keyScreen(s, width, code, source); };
    k.open = [&]() -> std::optional<bool> {
        typed = base::Padr(code.text(), static_cast<std::size_t>(width));
        const std::optional<bool> isNew =
            openRecord(s, typed, base::Padr(source.text(), static_cast<std::size_t>(width)));
        if (!isNew) return std::nullopt;
        // `t` and `rec` are set only once a record is open; readRecord, leave and close depend on
        // them and may not run after a refusal.
        t = &select(s.table);
        rec = t->recNo();
        return isNew;
    };
    k.readRecord = [&](bool isNew) {
        const bool level1 = ui::sysLiv() <= kEditLiv;
        select(s.table).goTo(rec);
        // Taken after the cloning, so a new record that is put back returns to its cloned values
        // and not to blanks.
        const Value opened = ui::SaveRecord();
        changed = false;
        // A refused save comes round again with the clerk's entries still in the record. `changed`
        // gathers over the rounds, since editScreen reports its own read alone.
        for (;;) {
            const auto [end, edited] = editScreen(s, isNew);
            changed = changed || edited;
            // Checks and lookups during the read may have moved the pointer or the area, so the
            // record is found again by number.
            select(s.table).goTo(rec);
            // What is kept of the record is checked whole, however the edit
            // screen was left.
            if (!s.recordValid || !level1 || masters::deletesRecord(end, isNew, level1)) return end;
            if (end == event::K_PGDN) {
                if (s.recordValid(opened, true)) return end;
                continue;
            }
            // Checked silently here, as the clerk is leaving and not saving.
            if (!s.recordValid(opened, false)) ui::RestRecord(opened);
            return end;
        }
    };
    k.leave = [&](int end, bool isNew) {
        if (end == event::K_PGDN) {
            // Both words fill four places, so the log lines align: "NEW  eti_c : C10" and "EDIT
            // eti_c : C10".
            if (changed) shell::LogAdd(Value(std::string(isNew ? "NEW " : "EDIT") + " " + s.keyVar + " : " + typed));
        } else if (masters::deletesRecord(end, isNew, ui::sysLiv() <= kEditLiv)) {
            if (!isNew || s.logNewDelete) shell::LogAdd(Value("CANC " + s.keyVar + ": " + typed));
            t->deleteRecord();
            // Moves on to a neighbouring record, so that the next key screen has a code to offer.
            t->skip(1);
            if (t->eof()) t->goBottom();
        }
    };
    k.close = [&] { t->unlock(); };
    masters::runKeyScreens(k);
    ui::GForm();
    return true;
}

} // namespace labels
