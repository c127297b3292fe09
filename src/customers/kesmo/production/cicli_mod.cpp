/*
 * Drives the model-cycle screen by handing callbacks to masters::runKeyScreens for reading the
 * key, opening or creating the header, editing, ending and closing. Opening a model fills a shared
 * OpenModel, and the edit screen adds its list and two total gets to it. The row calls take no
 * arguments and find the model there. They go through cicli_mod_ctm, which recomputes the totals
 * from the stored rows, writes them to the header and redraws the gets. Closing lifts the row
 * scope, unlocks both tables and empties the shared state.
 */
#include "customers/kesmo/production/cicli_mod.hpp"

#include <optional>

#include "customers/kesmo/haberdashery/modelli.hpp"
#include "customers/kesmo/haberdashery/screen_parts.hpp"
#include "customers/kesmo/production/cycles.hpp"
#include "customers/kesmo/production/prints.hpp"
#include "masters/master_table.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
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
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/table_browse.hpp"
#include "ui/toolkit_settings.hpp"

namespace kesmo::production {

using base::Value;

namespace {

// What the row calls share with the screen while a model is open.
struct OpenModel {
    std::string code;                 // cod_mciclo[1]
    std::uint32_t rec = 0;            // the header's record
    ui::TableBrowse* list = nullptr;  // oCMBrowse
    get::GetPtr ctm, lav;             // omCTM, omLAV
};
OpenModel& open() {
    static OpenModel m;
    return m;
}

// Opens model cycle `code`: appended (and cloned from `source`) when new,
// locked when found, its rows in view. Whether it is new; none when it was
// refused or given up.
std::optional<bool> openModel(const std::string& code, const std::string& source) {
    table::WorkArea& m = selectArea("KS_CICMT");
    masters::OpenRecord r = masters::openCode(code, "COD");
    r.tellsBlank = true;
    r.mayCreate = masters::createUpTo(2, "CICLI_MOD", "Inserimento nuova voce:;Privilegi insufficienti.");
    r.logNew = "Nuova ciclo Mod.: ";
    r.logEdit = "Edit  ciclo Mod.: ";
    const std::optional<bool> isNew = masters::openRecord(r);
    if (!isNew) return std::nullopt;
    // Cloning is tied to a record just created, so typing a source for an existing model does not
    // overwrite its header or rows.
    if (*isNew && !base::Trim(source).empty()) {
        // cloneModelCycle moves around in KS_CICMT to read the source, so the new header's number
        // is kept and made current again, source found or not.
        const std::uint32_t rec = m.recNo();
        cloneModelCycle(source, code);
        selectArea("KS_CICMT").goTo(rec);
    }
    table::WorkArea& rows = selectArea("KS_CICMR");
    rows.setOrder(1);
    // The same value for top and bottom leaves just this model's rows in view; the list and
    // deleteModel both rely on it. It is set after the clone, which clears the tag's scope.
    rows.setScope(Value(code), Value(code));
    rows.goTop();
    // Through rec, cicli_mod_ctm gets back to the header from the rows. The pointers stay null
    // until editScreen creates the controls.
    open() = {code, selectArea("KS_CICMT").recNo(), nullptr, nullptr, nullptr};
    return isNew;
}

int editScreen(bool isNew) {
    window::Form& f = *ui::currentForm();
    const bool edit = ui::sysLiv() < 3;
    ui::Puli(isNew ? "UP_DN_NEW" : "UP_DN_EDIT");
    get::GetList list;
    auto field = [&list](const char* name, const char* picture) -> get::GetPtr {
        get::addGetAtCursor(list, get::fieldVar("KS_CICMT", name), name, picture);
        return list.back();
    };
    ui::labelTo(1, 15, "Codice", true);
    field("COD", "");
    haberdashery::readOnly(list);
    ui::labelTo(4, 15, "Descrizione");
    field("DESCRIZ", "@K");
    ui::labelTo(6, 15, "Categoria");
    field("CAT_MCICLO", "@!");
    ui::labelTo(6, 45, "num. Lavorazioni");
    // LAVORAZ and CTM are worked out from the rows, hence read-only; their gets are kept so that
    // cicli_mod_ctm can redraw them.
    open().lav = field("LAVORAZ", "@K 9999");
    haberdashery::readOnly(list);
    ui::labelTo(6, 60, "CTM.");
    open().ctm = field("CTM", "@K 99999");
    haberdashery::readOnly(list);
    ui::GSay(8, 2, Value(std::string("Lavorazioni")));
    selectArea("KS_CICMR");
    // Level 3 and above see the rows only.
    open().list = ui::GetBrowse(list, 9, 2, f.MaxRow() - 4, f.MaxCol() - 4, Value(std::string("ks_cicmrighe")),
                                Value(std::string(edit ? "I" : "N")));
    selectArea("KS_CICMT");
    const int key = readCycleForm(list, edit, "KS_CICMT", Cicli_mod_st);
    // The read is over: with these cleared, cicli_mod_ctm and cicli_mod_r_v still update the
    // tables but skip the screen.
    open().list = nullptr;
    open().ctm = open().lav = nullptr;
    return key;
}

// Deletes the open model with all its rows; nothing when a lock is given up.
void deleteModel(const std::string& code) {
    table::WorkArea& m = selectArea("KS_CICMT");
    // Both locks come before the log entry and the first deletion, so giving up either one leaves
    // the model whole.
    if (!ui::NetFunz("RLOCK")) return;
    table::WorkArea& rows = selectArea("KS_CICMR");
    rows.setOrder(1);
    rows.goTop();
    if (!ui::NetFunz("FLOCK")) return;
    shell::LogAdd(Value("Canc. Scheda prod. n:" + code));
    std::vector<std::uint32_t> recs;
    // The loop has no test on COD: it stops at the end of the scope set by openModel, which must
    // still be in place. Record numbers are gathered first so that deleting cannot disturb the
    // walk.
    for (rows.goTop(); !rows.eof(); rows.skip(1)) recs.push_back(rows.recNo());
    for (std::uint32_t r : recs) {
        rows.goTo(r);
        rows.deleteRecord();
    }
    rows.commit();
    selectArea("KS_CICMT");
    m.deleteRecord();
    // Steps off the deleted header, or back to the last record when there is no next one, so
    // readKey has a neighbouring code to propose.
    m.skip(1);
    if (m.eof()) m.goBottom();
}

void closeModel() {
    table::WorkArea& rows = selectArea("KS_CICMR");
    rows.setOrder(1);
    rows.setScope(std::nullopt, std::nullopt);
    rows.unlock();
    selectArea("KS_CICMT").unlock();
    open() = {};
}

} // namespace

// Header and rows are read into memory before they are written, because source and target share
// the same tables. The caller must have the target header current and ready to be written.
bool cloneModelCycle(const std::string& from, const std::string& to) {
    table::KeepArea keep;
    table::WorkArea& m = selectArea("KS_CICMT");
    const std::uint32_t target = m.recNo();
    std::vector<std::pair<std::string, Value>> header;
    {
        table::KeepArea at;
        at.order(m).position(m);
        m.setOrder(1);
        if (!m.seek(Value(code8(from)), false)) return false;
        for (const char* f : {"DESCRIZ", "CAT_MCICLO", "CTM", "LAVORAZ"}) header.emplace_back(f, m.fieldGet(f));
    }
    m.goTo(target);
    for (const auto& [f, v] : header) m.fieldPut(f, v);
    m.fieldPut("COD", Value(code8(to)));
    m.commit();
    // Every source row is read before the first copy is appended.
    table::WorkArea& rows = selectArea("KS_CICMR");
    std::vector<std::vector<Value>> copies;
    {
        table::KeepArea at;
        at.order(rows);
        rows.setOrder(1);
        // A scope left from another model would hide the source's rows; openModel sets its own
        // afterwards.
        rows.setScope(std::nullopt, std::nullopt);
        for (rows.seek(Value(code8(from)), false); !rows.eof() && code8(fieldText(rows, "COD")) == code8(from);
             rows.skip(1)) {
            std::vector<Value> v;
            for (int n = 1; n <= rows.fieldCount(); ++n) v.push_back(rows.fieldGet(n));
            // Field positions count from 1, the vector from 0: a COD in position 1 is v[0]. The
            // other fields are copied as they are.
            v[static_cast<std::size_t>(rows.fieldPos("COD") - 1)] = Value(code8(to));
            copies.push_back(std::move(v));
        }
    }
    for (const std::vector<Value>& v : copies) {
        if (!ui::NetFunz("APPEND BLANK")) continue;
        for (int n = 1; n <= static_cast<int>(v.size()); ++n) rows.fieldPut(n, v[static_cast<std::size_t>(n - 1)]);
        rows.commit();
    }
    rows.unlock();
    return true;
}

Value cicli_mod() {
    macro::RunningProgram program("cicli_mod");
    table::KeepArea caller;
    macro::PrivateScope scope;   // the caller's cod_mciclo comes back with it
    scope.declare("cod_mciclo", Value(base::Array{Value(std::string(kCode, ' ')), Value(std::string(kCode, ' '))}));
    for (const char* t : {"Q_CICLI", "KS_CICMR", "KS_CICMT"}) {
        table::WorkArea& w = selectArea(t);
        w.setOrder(1);
        w.goTop();
    }
    ui::GForm(std::string_view("Scheda Cicli Modello"), 32, 75, std::string_view("M"));
    ui::GInfo(std::string_view("index"), std::string_view("Scheda Cicli per Modelli"));
    Value first, second;
    std::string code;
    masters::KeyScreens k;
    k.readKey = [&] {
        table::WorkArea& m = selectArea("KS_CICMT");
        first = Value(m.eof() ? std::string(kCode, ' ') : code8(fieldText(m, "COD")));
        // Blank on each pass, so a source typed for one model is not carried to the next.
        second = Value(std::string(kCode, ' '));
        ui::Puli("UP_DN");
        get::GetList keys;
        ui::labelTo(1, 15, "Codice", true);
        get::addGetAtCursor(keys, get::varOf(first), "m->cod_mciclo", "@K!");
        ui::GetSet("...", keys);
        // Above level 2 the source has no get and stays blank, so openModel does not clone.
        if (ui::sysLiv() <= 2) {
            ui::labelTo(1, 38, "Clona da:");
            get::addGetAtCursor(keys, get::varOf(second), "m->cod_mciclo", "@K", {},
                                [](get::Get&) { return haberdashery::clonaz_ok(); });
            ui::GetSet("...", keys);
            const char* lines[] = {"E' possibile CLONARE una MODELLO", "duplicandone descrizione e CICLI,",
                                   "modificabili successivamente.", "SE NON si desidera clonare nulla,",
                                   "lasciare vuoto il campo 'Clona da:'"};
            for (int n = 0; n < 5; ++n) ui::GSay(4 + n, 8, Value(std::string(lines[n])));
        }
        ui::PBUTT("ok");
        ui::PBUTT("exit");
        selectArea("KS_CICMT");
        const int key = ui::GRead(keys, 0);
        // The gets edit the two locals, in spite of being named m->cod_mciclo, so the macro
        // variable receives the values here.
        macro::assignVariable("cod_mciclo", Value(base::Array{first, second}));
        return key;
    };
    k.open = [&]() -> std::optional<bool> {
        // Padded to the width of the keys: "AB" becomes "AB" and six blanks. k.leave later passes
        // the same code to deleteModel.
        code = code8(first.isText() ? first.text() : std::string());
        const std::string source = code8(second.isText() ? second.text() : std::string());
        if (const std::optional<bool> isNew = openModel(code, source)) return isNew;
        closeModel();
        return std::nullopt;
    };
    k.readRecord = [](bool isNew) {
        const int done = editScreen(isNew);
        selectArea("KS_CICMT");
        return done;
    };
    k.leave = [&](int done, bool isNew) {
        if (masters::deletesRecord(done, isNew, ui::sysLiv() < 3)) deleteModel(code);
        else if (masters::otherEnd(done)) ui::Msg("", "OTHERWISE");
    };
    k.close = closeModel;
    masters::runKeyScreens(k);
    ui::GForm();
    return Value(true);
}

// Sums the stored rows afresh instead of adjusting the old figures, so inserting, deleting and
// changing a row share one rule. The header is reached by its saved record number, and keep then
// brings back the caller's area and the header's position.
bool cicli_mod_ctm() {
    table::KeepArea keep;
    const ModelTotals t = modelTotals(open().code);
    table::WorkArea& m = selectArea("KS_CICMT");
    keep.position(m);
    m.goTo(open().rec);
    m.fieldPut("CTM", Value(t.time));
    m.fieldPut("LAVORAZ", Value(t.operations));
    m.commit();
    for (const get::GetPtr& g : {open().ctm, open().lav})
        if (g) g->display();
    return true;
}

bool cicli_mod_r_ins() {
    // Without the code the appended row would lie outside the scope and be missed by modelTotals.
    // The new row must be current.
    table::current()->fieldPut("COD", Value(open().code));
    return cicli_mod_ctm();
}

bool cicli_mod_r_del() { return cicli_mod_ctm(); }

// The active get's name tells which cell is being left. A locked operation has its description and
// time put back from the cycle table; otherwise what was typed stays. The result is false just
// when PostMatch refuses the cycle code.
bool cicli_mod_r_v() {
    table::KeepArea keep;
    table::WorkArea& row = selectArea("KS_CICMR");
    const get::GetPtr g = get::GETACTIVE();
    const std::string name = g ? base::Lower(g->name()) : std::string();
    bool ok = true;
    auto put = [&](const char* field, const Value& v) {
        if (g && base::Lower(field) == name) g->varPut(v);
        else row.fieldPut(field, v);
    };
    const std::string code = fieldText(row, "COD_CICLO");
    if (name == "cod_ciclo") {
        ok = ui::PostMatch();
        // The lookup may have changed the current area and the code, hence the new select and a
        // fresh read of COD_CICLO instead of `code`.
        selectArea("KS_CICMR");
        if (ok) {
            // A code the lookup let through without a cycle gets blanks and 0.
            const Operation op = operation(fieldText(row, "COD_CICLO"));
            put("DESCRIZ", Value(op.descriz));
            put("CTM", Value(op.time));
        }
    } else if (name == "descriz") {
        const Operation op = operation(code);
        if (op.locked) put("DESCRIZ", Value(op.descriz));
        // Four blank notes still give the separators ";;;", length 3, so a longer string holds
        // some text.
        if (op.notes.size() > 3)
            ui::Msg("cod. " + code8(code), fieldText(row, "DESCRIZ") + ";;" + op.notes, "K", "I");
    } else if (name == "ctm") {
        const Operation op = operation(code);
        if (op.locked) put("CTM", Value(op.time));
    }
    selectArea("KS_CICMR");
    cicli_mod_ctm();
    if (ui::TableBrowse* b = open().list) b->refreshCurrent();
    return ok;
}

} // namespace kesmo::production
