/*
 * Drives the key screens of the code tables and the list print over a range of keys. A typed code
 * goes through openRecord, which locks the record found or has createRecord append one; the record
 * screen then edits the fields in place, and its end key decides whether the record stays. Typed
 * codes and ranges travel through macro variables declared in a PrivateScope, while records are
 * reached through the current work area, so the screens select their table again after reads and
 * hooks. The order of the closing steps matters: the leave hook, then the settling of new codes,
 * then the unlock.
 */
#include "masters/master_table.hpp"

#include <cerrno>

#include <algorithm>

#include "masters/field_checks.hpp"
#include "masters/form_parts.hpp"
#include "masters/new_code.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/error.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/functions.hpp"
#include "platform/macro/variables.hpp"
#include "platform/print/outside_devices.hpp"
#include "platform/table/workspace.hpp"
#include "print/print_vars.hpp"
#include "print/text_print.hpp"
#include "shell/log_add.hpp"
#include "ui/cmd_list.hpp"
#include "ui/dbf2htm.hpp"
#include "ui/field_domains.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/lookup.hpp"
#include "ui/msg.hpp"
#include "ui/view_only.hpp"
#include "ui/proc_loop.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/read_engine.hpp"
#include "ui/stinc.hpp"
#include "ui/table_access.hpp"
#include "platform/window/form.hpp"
#include "ui/toolkit_settings.hpp"
#include "shell/my_error.hpp"

namespace masters {
namespace {

using base::Value;
using Kind = RecordInput::Kind;

// Blank text, a zero number, an empty date and nil count as empty. A logical value falls through
// to the nil test, so false counts as filled.
bool emptyValue(const Value& v) {
    if (v.isText()) return base::Trim(v.text()).empty();
    if (v.isNumber()) return v.number() == 0;
    if (v.isDate()) return v.date().empty();
    return v.isNil();
}

get::GetBlock checkOf(const RecordInput& in) {
    if (in.kind == Kind::List) {
        // A pick list gets this check alone: notEmpty, below, accepts and the other conditions are
        // not looked at for Kind::List. The items are copied because the block runs long after
        // this call.
        auto items = in.items;
        return [items](get::Get&) { return ui::CmdList(items); };
    }
    // An empty block tells placeInputs that there is nothing to attach.
    if (!in.notEmpty && !in.below && !in.nonNegative && !in.percent && !in.accepts) return {};
    // The whole input is captured by value, since the block outlives the reference. The input's
    // own `accepts` comes last, so it sees only values the built-in rules let through. `below` is
    // exclusive: with a limit of 100, 99.99 passes and 100 is refused. The below and nonNegative
    // rules skip values that are not numbers.
    return [in](get::Get& g) {
        const Value v = g.varGet();
        if (in.notEmpty && emptyValue(v)) return false;
        if (in.below && v.isNumber() && !(v.number() < *in.below)) return false;
        if (in.nonNegative && v.isNumber() && v.number() < 0) return false;
        if (in.percent && !percentAccepted(v)) return false;
        if (in.accepts && !in.accepts(v)) return false;
        return true;
    };
}

std::string keyOf(const table::WorkArea& w, const std::string& keyField) {
    return w.fieldGet(keyField).text();
}

} // namespace

void placeInputs(const std::string& table, const std::vector<RecordInput>& inputs, get::GetList& list) {
    // The list may already hold fields, as in runMasterTable, which puts the key there first;
    // `first` marks where the inputs of this call begin.
    const std::size_t first = list.size();
    placeInputs([&table](const std::string& field) { return get::fieldVar(table, field); }, inputs, list);
    ui::checkDomains(list, table, first);
}

void placeInputs(const InputVar& var, const std::vector<RecordInput>& inputs, get::GetList& list) {
    int lastRow = -1, endOfLast = 0;
    for (const RecordInput& in : inputs) {
        // Relative columns count from 0 again on a new row. Inputs of one row must therefore stand
        // together in the vector: with rows 3, 4, 3 the last input no longer knows where the first
        // one ended.
        if (in.row != lastRow) endOfLast = 0;
        lastRow = in.row;
        if (!in.label.empty()) {
            // A labelCol of 0 or more wins over labelAfter. With the previous input ending at
            // column 20 and labelAfter 12, the label ends at column 32; an unset labelAfter (-1)
            // adds nothing.
            const int end = in.labelCol >= 0 ? in.labelCol : endOfLast + std::max(in.labelAfter, 0);
            labelTo(in.row, end, in.label, in.bold);
            get::addGetAtCursor(list, var(in.field), in.field, in.picture);
        } else {
            const int col = in.inputCol >= 0 ? in.inputCol : endOfLast + std::max(in.inputAfter, 0);
            get::addGet(list, in.row, col, var(in.field), in.field, in.picture);
        }
        pastLast(list);
        const get::GetBlock check = checkOf(in);

        switch (in.kind) {
        case Kind::List: ui::GetSet("list", list, check); break;
        case Kind::Lookup: ui::GetSet("...", list, check); break;
        case Kind::Spin: ui::GetSet("spin", list, check); break;
        // A read-only input gets no check, even when its conditions produced one.
        case Kind::ReadOnly: ui::GetSet("false", list); break;
        default:
            // Text and number inputs take the check directly, and an empty one leaves the field's
            // postBlock as it was.
            if (check) list.back()->postBlock = check;
        }
        if (in.placed) in.placed(list);
        // Read after GetSet and the `placed` hook, so any cursor movement of theirs counts as part
        // of this input's width.
        endOfLast = cursorCol();
        if (!in.textAfter.empty()) {
            ui::GSay(in.row, endOfLast + in.textGap, in.textAfter);
            window::Form* f = ui::currentForm();
            // The cursor goes back to the end of the input, and endOfLast does not include the
            // text. With an input ending at column 20, a "%" drawn at 21 and a next labelAfter of
            // 10, that label ends at 30, so the distance has to leave room for the text.
            if (f) f->setCursor(in.row, endOfLast);
        }
    }
}

void deleteCurrent(const std::string& deleteLog, const std::string& code) {
    shell::LogAdd(deleteLog + code);
    table::WorkArea* w = table::current();
    // Without a work area the log line has already been written and only the delete is skipped.
    if (!w) return;
    w->deleteRecord();
    w->skip(1);
    if (w->eof()) w->goBottom();
}

ui::Appended createRecord(const OpenRecord& r) {
    if (base::Trim(r.code).empty()) {
        if (r.tellsBlank) ui::IsEmpty(Value(std::string()));
        return ui::Appended::Refused;
    }
    // The first refusal returns at once, so a user turned down by mayCreate does not get the
    // view-only box as well.
    if (r.mayCreate && !r.mayCreate()) return ui::Appended::Refused;
    if (viewOnly()) {
        tellViewOnly("Codice " + base::Trim(r.code) + " non creato");
        return ui::Appended::Refused;
    }
    // Changes go into a copy because `r` is const. keepLocked is forced on whatever the caller
    // set, since the record screen that follows edits the new record in place and needs its lock.
    ui::UniqueRecord unique = r.record;
    if (unique.exists.empty())
        unique.exists = "Codice " + base::Trim(r.code) + " gia' esistente;(creato da un'altra postazione).";
    unique.keepLocked = true;
    unique.keepFileLocked = r.wholeTable;
    // The code's record before the append, the place the append takes named
    // in it under the append's file lock before the append, then what the
    // fill left: a workstation that ends before the screen settles the
    // record leaves it, and the next start takes the blank record back.
    const ui::Appended result = appendNewCode(std::move(unique), base::Trim(r.code));
    if (result == ui::Appended::New && !r.logNew.empty()) shell::LogAdd(r.logNew + r.code);
    return result;
}

std::optional<bool> openRecord(const OpenRecord& r) {
    table::WorkArea* w = table::current();
    if (!w) return std::nullopt;
    if (!w->seekIn(r.record.tag, r.record.key, false)) {
        // Only New counts as opened. Exists is handled like Refused: the record another
        // workstation has just stored is not opened here, and the user has to confirm the code
        // again to find it.
        if (createRecord(r) == ui::Appended::New) return true;
        // Refused: the table stands on the record that follows the code in
        // its order (its end when none does), the one a key screen that shows
        // the current record offers next.
        table::select(w->alias());
        w->seekIn(r.record.tag, r.record.key, true);
        return std::nullopt;
    }
    if (r.beforeLock) {
        // The hook may select other tables or move this one. NetFunz is given the kind of lock but
        // no record, so area and position must be back in place before it runs.
        const int area = table::currentArea();
        const std::uint32_t rec = w->recNo();
        r.beforeLock();
        table::select(area);
        w->goTo(rec);
    }
    if (!ui::NetFunz(r.wholeTable ? "FLOCK" : "RLOCK")) return std::nullopt;
    // A code another workstation was creating when it ended: its blank
    // record is taken back under this lock before it is edited, and the
    // code created afresh.
    if (newCodeLookedAgain(*w, r.wholeTable)) {
        // The lock is released first because the second pass starts again at the seek and takes a
        // lock of its own. beforeLock can run a second time on that pass.
        w->unlock();
        return openRecord(r);
    }
    if (!r.logEdit.empty()) shell::LogAdd(r.logEdit + r.code);
    return false;
}

OpenRecord openCode(const std::string& code, const std::string& field) {
    OpenRecord r;
    r.code = code;
    r.record.key = Value(code);
    // The closure holds copies, so the result may outlive both arguments; the closures of openOf
    // refer to the profile instead.
    r.record.fill = [code, field](table::WorkArea& w) { w.fieldPut(field, Value(code)); };
    return r;
}

std::function<bool()> createUpTo(int maxLevel, std::string title, std::string text) {
    return [maxLevel, title = std::move(title), text = std::move(text)] {
        // The limit is inclusive, and the level is read at each call, not when the function is
        // built: with maxLevel 2, level 2 may create and level 3 gets the box.
        if (ui::sysLiv() <= maxLevel) return true;
        ui::Msg(title, text, "K", "X");
        return false;
    };
}

OpenRecord openOf(const TableProfile& p, const std::string& code) {
    OpenRecord r;
    r.code = code;
    r.record.tag = 1;
    // The prefix goes into the key only. With prefix "C" and code "001" the seek looks for "C001",
    // while keyField receives "001"; a new record gets its type only if `defaults` holds it.
    r.record.key = Value(p.keyPrefix + code);
    r.record.fill = [&p, code](table::WorkArea& w) {
        w.fieldPut(p.keyField, Value(code));
        // Defaults are written after the code, so an entry naming keyField would replace the code.
        for (const auto& [field, value] : p.defaults) w.fieldPut(field, value);
    };
    // Wrapped only when the profile has the hook, because createRecord reads an empty mayCreate as
    // permission.
    if (p.mayCreate) r.mayCreate = [&p, code] { return p.mayCreate(code); };
    r.logNew = "Nuovo " + p.logKey;
    r.logEdit = "Edit  " + p.logKey;
    return r;
}

bool appendNewCode(const TableProfile& p, const std::string& code) {
    return createRecord(openOf(p, code)) == ui::Appended::New;
}

void runKeyScreens(const KeyScreens& k) {
    for (;;) {
        const int key = k.readKey();
        if (key == event::K_ESC || key == event::E_CLOSE) break;
        if (key != event::K_PGDN) {
            if (k.otherKey) k.otherKey(key);
            continue;
        }
        const std::optional<bool> isNew = k.open();
        if (!isNew) continue;
        int end = k.readRecord(*isNew);
        // The key is changed before the leave hook sees it, so hooks need no view-only test of
        // their own. Since such a user creates no record, isNew is false and Esc deletes nothing.
        if (viewOnly() && (end == event::K_PGDN || end == event::K_PGUP)) {
            tellViewOnly(end == event::K_PGUP ? "Scheda non cancellata" : "Scheda non salvata");
            end = event::K_ESC;
        }
        if (k.leave) k.leave(end, *isNew);
        // Kept or deleted: a new code's record goes.
        settleNewCodes();
        // Locks are given back last, so the leave hook and the settling above come before the
        // record is released.
        if (k.close) k.close();
    }
}

bool viewOnly() { return ui::viewOnly(); }

void tellViewOnly(const std::string& what) { ui::tellViewOnly(what); }

bool deletesRecord(int end, bool isNew, bool mayEdit) {
    const bool esc = end == event::K_ESC || end == event::E_CLOSE;
    // Esc on a new record deletes it whatever mayEdit says, so an abandoned code does not stay in
    // the table. Esc on a record that already existed deletes nothing.
    return (end == event::K_PGUP && mayEdit && !viewOnly()) || (esc && isNew);
}

bool otherEnd(int end) {
    return end != event::K_ESC && end != event::E_CLOSE && end != event::K_PGDN && end != event::K_PGUP;
}

bool runMasterTable(const TableProfile& p) {
    macro::RunningProgram running(p.program);
    macro::PrivateScope scope;
    if (!p.partyType.empty()) scope.declare("tipo", p.partyType);
    if (!ui::GSelect(p.table)) return false;
    table::WorkArea* w = table::current();
    w->setOrder(1);
    w->goTop();
    const int width = w->field(w->fieldPos(p.keyField)).length;
    ui::GForm(p.title, p.rows, p.cols, "L");
    ui::GInfo(p.helpKey, p.info);

    // Shared by the hooks below: `open` sets code and rec, readRecord sets view and returns to
    // rec, and `leave` reads code and view. Capturing them by reference works because
    // runKeyScreens ends before this function does.
    std::string code;
    std::uint32_t rec = 0;
    bool view = false;
    KeyScreens k;
    k.readKey = [&] {
        // Declared afresh on each pass so the previous code does not stay in the field. The blanks
        // match the field's length: a 3-character key starts as three blanks.
        scope.declare(p.keyField, std::string(width, ' '));
        if (p.onKeyScreen) p.onKeyScreen();
        ui::Puli("UP_DN");
        labelTo(1, p.keyLabelCol, p.keyLabel, true);
        get::GetList list;
        get::addGetAtCursor(list, get::varByName(p.keyField), "M->" + p.keyField, "@K!");
        pastLast(list);
        ui::GetSet("...", list);
        for (const char* b : {"ok", "exit", "stampa", "match"}) ui::PBUTT(b);
        int tasto = 0;
        {
            // Both bindings end with this block, so F4 and F9 are released before the list print
            // or the record screen starts.
            std::optional<event::ScopedBinding> f4;
            if (p.keyF4)
                f4.emplace(event::K_F4, [f = p.keyF4](const Value&, const Value&, event::EventTarget*) {
                    f();
                    return Value();
                });
            // F9 only ends the read. The key comes back from GRead, and otherKey starts the list
            // print once this screen's bindings are gone.
            event::ScopedBinding f9(event::K_F9, endReadAction);
            tasto = ui::GRead(list, 0);
        }
        list.clear();
        // A lookup or F4 can leave another table current or another order set, so table, pointer
        // and order are restored before `open` seeks the code.
        table::select(p.table);
        w = table::current();
        w->setOrder(1);
        return tasto;
    };
    k.otherKey = [&](int tasto) {
        if (tasto != event::K_F9) return;
        if (p.listPrint) p.listPrint();
        table::select(p.table);
    };
    k.open = [&]() -> std::optional<bool> {
        // The variable is dereferenced untested because readKey declares it in `scope` before each
        // call of this hook.
        const Value typed = *macro::findVariable(p.keyField);
        code = typed.isText() ? typed.text() : std::string();
        const std::optional<bool> lNew = openRecord(openOf(p, code));
        if (!lNew) return std::nullopt;
        if (p.beforeRecord) p.beforeRecord();
        table::select(p.table);
        // Taken after beforeRecord, so that hook must leave the table on the opened record;
        // everything later returns to this position.
        rec = w->recNo();
        return lNew;
    };
    k.readRecord = [&](bool lNew) {
        // The level alone sets `view`. The separate viewOnly() test is made by runKeyScreens,
        // which turns PgDn and PgUp into Esc.
        view = ui::sysLiv() >= 3;
        ui::Puli(std::string("UP_DN_") + (lNew ? "NEW" : view ? "VIEW" : "EDIT"));
        labelTo(1, p.keyLabelCol, p.keyLabel, true);
        get::GetList list;
        // The key is shown as a read-only field ahead of the profile's inputs, and is bound to the
        // record, not to the variable typed on the key screen.
        get::addGetAtCursor(list, get::fieldVar(p.table, p.keyField), p.keyField);
        pastLast(list);
        ui::GetSet("false", list, {}, false);
        placeInputs(p.table, p.inputs, list);
        if (p.addToRecord) p.addToRecord(list);
        ui::PBUTT("exit");
        if (!view) {
            ui::PBUTT("ok");
            ui::PBUTT("canc");
            if (p.matchButtonOnRecord) ui::PBUTT("match");
        }
        int tasto = 0;
        {
            std::optional<event::ScopedBinding> f4;
            if (p.bindF4)
                f4.emplace(event::K_F4, [](const Value&, const Value&, event::EventTarget*) {
                    macro::callFunction("prcomm_F4CliArt", {});
                    return Value();
                });
            tasto = ui::GRead(list, view ? -1 : 1);
        }
        list.clear();
        table::select(p.table);
        // Lookups during the read may have moved the table. `leave` deletes whatever record is
        // current, so the opened one must be current again.
        w->goTo(rec);
        return tasto;
    };
    k.leave = [&](int tasto, bool lNew) {
        // At level 3 or more no end key touches the record; mayEdit can therefore be passed as
        // true below.
        if (view) return;
        if (deletesRecord(tasto, lNew, true)) {
            if (p.deleteRecord) p.deleteRecord(code, lNew);
            else deleteCurrent(p.deleteLog, code);
        } else if (p.otherwiseMessage && tasto != event::K_PGDN && tasto != event::K_ESC) {
            ui::Msg("", "OTHERWISE");
        }
    };
    k.close = [&] {
        if (p.afterRecord) p.afterRecord();
        table::select(p.table);
        w->unlock();
    };
    runKeyScreens(k);
    ui::GForm();
    return true;
}

std::function<void(get::GetList&)> accountLabel(std::string type) {
    return [type](get::GetList& list) {
        // The key is built from the current record at each call, so it follows edits to TIPO and
        // CODICE: type "C" with code "00012" gives "C00012".
        auto key = [type] {
            const table::WorkArea& w = *table::current();
            return Value((type.empty() ? w.fieldGet("TIPO").text() : type) + w.fieldGet("CODICE").text());
        };
        window::StaticText* label = ui::Descriz_cli(key());
        // Takes the place of a check placeInputs may have stored, because the `placed` hook runs
        // after the input's kind has been handled.
        list.back()->postBlock = [label, key](get::Get&) { return ui::partyValid(key(), label); };
    };
}

// ---------------------------------------------------------------- list print

base::Date workingDate() {
    const Value* v = macro::findPublic("sys_data");
    return v && v->isDate() && !v->date().empty() ? v->date() : base::Date::today();
}

std::string pageLine(int blanks) {
    // With prn_page at 0 the line reads "pag.0001".
    return std::string(blanks, ' ') + "pag." + base::StrZero(print::num("prn_page") + 1, 4) + " Data " +
           base::Dtoc(workingDate());
}

std::string listValue(const std::string& field) {
    const table::WorkArea& w = *table::current();
    const int n = w.fieldPos(field);
    const Value v = w.fieldGet(n);
    // In a field of length 8 with 2 decimals, 12.5 becomes "12.50" with three blanks in front.
    // Dates and logical values give an empty text.
    if (v.isNumber()) return base::Str(v.number(), w.field(n).length, w.field(n).decimals);
    return v.isText() ? v.text() : std::string();
}

void barLine(const std::vector<std::string>& values, bool closing) {
    if (values.empty()) return;
    print::NextLine(1, values[0]);
    for (std::size_t i = 1; i < values.size(); ++i) {
        print::SameLine(0, "|");
        print::SameLine(0, values[i]);
    }
    if (closing) print::SameLine(0, "|");
}

void spacedLine(const std::vector<std::pair<int, std::string>>& values) {
    if (values.empty()) return;
    // The first pair's offset is not used; only the later values are spaced by theirs.
    print::NextLine(1, values[0].second);
    for (std::size_t i = 1; i < values.size(); ++i) print::SameLine(values[i].first, values[i].second);
}

bool openInBrowser(const std::string& file) {
    const std::string path = base::resolveOutsidePath(file).string();
    if (prn::openWith(print::commandSetting("sys_browser"), path, false)) return true;
    ui::Msg("Attenzione", "Impossibile aprire la pagina;" + file, "K", "!");
    return false;
}

namespace {

// The range filter of the HTML list: the key between the two range variables.
class RangeFilter : public base::CodeBlock {
public:
    RangeFilter(std::string text, std::string field, std::string v1, std::string v2)
        : text_(std::move(text)), field_(std::move(field)), v1_(std::move(v1)), v2_(std::move(v2)) {}
    Value eval(std::span<const Value>) const override {
        table::WorkArea* w = table::current();
        if (!w) return Value(false);
        // The bounds are read from the variables on each evaluation and both are inclusive: "010"
        // to "020" keeps either end. A variable that is missing or not text counts as an empty
        // bound.
        const std::string key = w->fieldGet(field_).text();
        const Value* a = macro::findVariable(v1_);
        const Value* b = macro::findVariable(v2_);
        const std::string lo = a && a->isText() ? a->text() : std::string();
        const std::string hi = b && b->isText() ? b->text() : std::string();
        return Value(lo <= key && hi >= key);
    }
    // The text only describes the filter; eval compares in code and does not read it.
    const std::string& text() const override { return text_; }

private:
    std::string text_, field_, v1_, v2_;
};

std::string varText(const std::string& name) {
    const Value* v = macro::findVariable(name);
    return v && v->isText() ? v->text() : std::string();
}

void buildRangeForm(const ListProfile& p, get::GetList& list) {
    auto range = [&](int row, const std::string& text, const std::string& var, bool first) {
        labelTo(row, p.labelCol, text, false);
        // Copied into the check, which still runs after this function has returned.
        const std::string v1 = p.var1;
        get::GetBlock check;
        if (first)
            check = [](get::Get& g) { return !emptyValue(g.varGet()); };
        else
            check = [v1](get::Get& g) {
                // The lower bound is looked up when the second field is checked, so a changed
                // first field counts. With "010" in the first, "009" is refused and "010"
                // accepted.
                const Value v = g.varGet();
                return (v.isText() ? v.text() : std::string()) >= varText(v1);
            };
        get::addGetAtCursor(list, get::varByName(var), var, p.rangePicture, check);
        pastLast(list);
        ui::GetSet("...", list);
    };
    range(2, p.label1, p.var1, true);
    range(4, p.label2, p.var2, false);
    for (const std::string& b : p.buttons) ui::PBUTT(b);
}

bool escWaiting() {
    const auto e = event::NextAppEvent();
    if (!e || e->code != event::K_ESC) return false;
    // Only a waiting Esc is taken off the queue; any other event is left for the next reader.
    event::AppEvent();
    return true;
}

void textList(const ListProfile& p, macro::PrivateScope& scope, const std::string& end) {
    table::WorkArea* w = table::current();
    if (!print::openPrintOutput()) return;
    print::PgHd_Init();
    base::Array header{p.heading, pageLine(p.pageBlanks), std::string(p.rule, '-')};
    scope.declare("header_", Value(header));
    ui::StincON();
    if (p.condensed) print::Cond_ON();
    if (p.headingOnce) print::PageHead();
    // The caller has already placed the table on the first record of the range. Stopping at the
    // first key beyond `end` relies on the table being in keyField order.
    while (!w->eof() && keyOf(*w, p.keyField) <= end) {
        if (escWaiting()) break;
        if (!p.headingOnce) print::PageHead();
        p.line();
        if (!p.headingOnce) {
            // The page line is rebuilt after each record and assigned to header_ again, so a
            // heading printed before the next record carries the page number current by then.
            header[1] = Value(pageLine(p.pageBlanks));
            macro::assignVariable("header_", Value(header));
        }
        w->skip(1);
    }
    // Esc only breaks the loop, so the closing steps run for a cut-short list too.
    if (p.condensed) print::Cond_OFF();
    print::PrnEject();
    print::PrintOff();
    print::closePrintOutput();
    ui::StincOFF();
}

} // namespace

bool runListPrint(const ListProfile& p) {
    macro::RunningProgram running(p.program);
    if (p.variant && ui::ProcLoop(p.program)) return false;
    table::WorkArea* w = table::current();
    if (!w) return false;
    const int alias = table::currentArea();
    const int width = w->field(w->fieldPos(p.keyField)).length;
    macro::PrivateScope scope;
    // An empty table keeps these bounds, for a 3-character key three blanks to "ZZZ"; otherwise
    // the first and last keys of the current order replace them.
    std::string start(width, ' '), end(width, 'Z');
    w->goTop();
    if (!w->eof()) start = keyOf(*w, p.keyField);
    w->goBottom();
    if (!w->eof()) end = keyOf(*w, p.keyField);
    scope.declare(p.var1, start);
    scope.declare(p.var2, end);
    scope.declare("filehtm", "");
    scope.declare("call", "");

    ui::GForm(p.title, p.rows, p.cols, "C");
    get::GetList list;
    // The ordinary form is built once and the same list is read again on each pass; the variant
    // builds its own inside the loop.
    if (!p.variant) {
        ui::Puli("DN");
        if (!p.helpKey.empty() || !p.info.empty()) ui::GInfo(p.helpKey, p.info);
        buildRangeForm(p, list);
    }
    bool result = true;
    for (;;) {
        int tasto = 0;
        if (p.variant) {
            ui::Puli("DN");
            list.clear();
            buildRangeForm(p, list);
            ui::Getframe(list);
            ui::READMODAL(list);
            list.clear();
            tasto = event::LastAppEvent().code;
            if (tasto == event::E_CLOSE) tasto = event::K_ESC;
        } else {
            tasto = ui::GRead(list, 0);
        }
        table::select(alias);
        w = table::current();
        if (tasto == event::K_ESC) {
            result = !p.variant;
            break;
        }
        if (p.variant && tasto != event::K_PGDN) continue;
        const std::string lo = varText(p.var1), hi = varText(p.var2);
        // Changing the first field after the second was checked can still turn the range round, so
        // such a range goes back to the form.
        if (hi < lo) continue;
        // A soft seek: when `lo` itself is not on file, the list starts at the next key in order.
        w->seek(Value(lo), true);
        scope.declare("sys_model", "printer");
        // Only a starting value: sys_prn is read again after sel_prn, and "HTML" there switches to
        // the page output.
        scope.declare("sys_prn", "lpt1");
        if (!print::sel_prn(base::Val(print::userNumber())) || !print::controlla()) continue;
        table::select(alias);
        if (base::Trim(print::text("sys_prn")) == "HTML") {
            // Set before goTop, so the table starts on the first record in range, and removed
            // right after the export because the work area belongs to the caller.
            w->setFilter(std::make_shared<RangeFilter>(p.filterText, p.keyField, p.var1, p.var2));
            w->goTop();
            // The user number keeps the pages of different users apart: "12" gives "file12.htm".
            const std::string file = "file" + print::userNumber() + ".htm";
            ui::dbf2htm(file, p.htmlTitle, p.htmlFields, p.htmlHeads);
            w->setFilter(nullptr);
            print::put("filehtm", file);
            openInBrowser(file);
            if (p.variant) {
                result = true;
                break;
            }
            continue;
        }
        // Only the upper bound is passed; the lower one is the position left by the seek above.
        textList(p, scope, hi);
    }
    ui::GForm();
    return result;
}

} // namespace masters
