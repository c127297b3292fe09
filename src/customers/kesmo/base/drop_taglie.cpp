#include "customers/kesmo/base/drop_taglie.hpp"

#include <optional>
#include <string>
#include <vector>

#include "masters/master_table.hpp"
#include "masters/new_code.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/get.hpp"
#include "platform/macro/variables.hpp"
#include "platform/base/numbers.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/structure.hpp"
#include "platform/table/workspace.hpp"
#include "shell/intent_record.hpp"
#include "shell/look_again.hpp"
#include "shell/log_add.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace kesmo {
namespace {

using base::Value;
constexpr const char* kTable = "KS_TAG";
constexpr const char* kTitle = "DROP_TAGLIE";
constexpr int kSizes = 12;
constexpr int kFirstCell = 4;

struct Nation {
    std::string code, label;
};

std::vector<Nation> nations() {
    std::vector<Nation> out;
    const Value* v = macro::findPublic("sys_aTaglieNaz");
    if (!v || !v->isArray()) return out;
    for (const Value& r : v->array())
        if (r.isArray() && r.array().size() >= 2 && r.array()[0].isText() && r.array()[1].isText())
            out.push_back({r.array()[0].text(), r.array()[1].text()});
    return out;
}

// The state of one drop on the screen.
struct DropEdit {
    Value drop, descriz, numerata;
    std::vector<Value> cells;   // nation by nation, twelve sizes each
};

std::vector<std::string> snapshot(const DropEdit& d) {
    std::vector<std::string> out{d.descriz.text(), d.numerata.text()};
    for (const Value& c : d.cells) out.push_back(c.text());
    return out;
}

// The Up/Down navigation of a cell, as its post-validation.
get::GetBlock dropGet(int field, int eRow, int eCol) {
    return [field, eRow, eCol](get::Get&) {
        const int target = dropGetTarget(field, event::LastAppEvent().code, eRow, eCol);
        if (target == 0) return true;
        const int steps = target - field;
        for (int i = 0; i < std::abs(steps); ++i) event::PostAppEvent(steps > 0 ? event::K_TAB : event::K_SH_TAB);
        return false;
    };
}

// The record of a drop's save or delete: the drop, the step ("S" a save, "C"
// a delete) and, for each nation's record it changes, named before the
// first write, its number, its bytes as the action found them under the
// table lock and (a save) the bytes it writes there. The next start, or the
// next opening of a drop, finishes it: a record still holding what the
// action found gets what it was to get; one holding that already is done;
// one changed since (another workstation, another program) stays as it is
// and is named.
constexpr const char* kProgram = "drop_taglie";

struct DropChange {
    std::uint32_t rec = 0;
    std::string before, after;  // after empty: the record goes
};

// Whether `now` holds the bytes of `image` (the delete mark aside).
bool sameBytes(std::string_view now, const std::string& image) {
    return now.size() == image.size() && !image.empty() && now.substr(1) == std::string_view(image).substr(1);
}

// Change `c` carried out on record c.rec of `w` (the table's lock held):
// Done when it stands as the action leaves it, Later when the record holds
// neither what the action found nor what it leaves.
enum class Carried { Done, Later };
Carried carryOut(table::WorkArea& w, const DropChange& c) {
    if (c.rec < 1 || c.rec > w.recCount()) return Carried::Later;
    w.goTo(c.rec);
    const std::string_view now = w.record().bytes();
    const bool deleting = c.after.empty();
    if (deleting ? w.deleted() && sameBytes(now, c.before) : !w.deleted() && sameBytes(now, c.after))
        return Carried::Done;
    if (w.deleted() || !sameBytes(now, c.before)) return Carried::Later;
    if (deleting) {
        w.deleteRecord();
    } else {
        const table::RecordView image(w.layout(), c.after);
        for (int i = 1; i <= w.fieldCount(); ++i)
            if (w.field(i).type != 'M') w.fieldPut(i, image.get(i - 1));
    }
    w.commit();
    return Carried::Done;
}

shell::IntentLines changeLines(const std::string& drop, bool deleting, const std::vector<DropChange>& changes) {
    shell::IntentLines lines{{"DROP", drop}, {"PASSO", deleting ? "C" : "S"}};
    for (const DropChange& c : changes) {
        lines.emplace_back("RECORD", std::to_string(c.rec));
        lines.emplace_back("PRIMA", c.before);
        if (!deleting) lines.emplace_back("DOPO", c.after);
    }
    return lines;
}

// The changes of a drop's save (`d` given) or delete, read under the table
// lock once the look at an action another workstation left has been taken:
// each nation's record as it stands now.
std::vector<DropChange> changesOf(table::WorkArea& w, const std::vector<Nation>& all, const std::string& drop,
                                  const DropEdit* d) {
    shell::lookAgainAfterLocks(kProgram);
    std::vector<DropChange> out;
    for (std::size_t n = 0; n < all.size(); ++n) {
        if (!w.seekIn(1, Value(all[n].code + drop), false)) continue;
        DropChange c{w.recNo(), std::string(w.record().bytes()), {}};
        if (d) {
            c.after = c.before;
            const auto put = [&](const std::string& field, const Value& v) {
                table::putField(w.layout(), c.after, w.fieldPos(field) - 1, v);
            };
            if (n == 0) {
                put("DESCRIZ", d->descriz);
                put("NUMERATA", d->numerata);
            }
            for (int s = 1; s <= kSizes; ++s) table::putField(w.layout(), c.after, s + 1, d->cells[n * kSizes + s - 1]);
            if (c.after == c.before) continue;
        }
        out.push_back(std::move(c));
    }
    return out;
}

// The drop's save or delete as one recorded action, under the table lock
// the grid holds. False, the user told, when the folder takes no record
// (nothing changed).
bool changeDrop(table::WorkArea& w, const std::vector<Nation>& all, const std::string& drop, const DropEdit* d) {
    const std::vector<DropChange> changes = changesOf(w, all, drop, d);
    if (!changes.empty()) {
        shell::IntentRecord record;
        if (!record.begin(kProgram, changeLines(drop, d == nullptr, changes))) {
            ui::Msg(kTitle,
                    std::string(d ? "Drop " + drop + " non salvato" : "Drop " + drop + " non cancellato") +
                        ":;la cartella dei dati non accetta la registrazione dell'operazione.",
                    "K", "X");
            w.goTop();
            return false;
        }
        for (const DropChange& c : changes) carryOut(w, c);
        record.end();
    }
    if (!d) w.goTop();
    return true;
}

bool finishDrop(const shell::IntentLines& lines, const std::string&, bool tell) {
    table::KeepArea keep;
    const std::string drop = shell::lineOf(lines, "DROP");
    const bool deleting = shell::lineOf(lines, "PASSO") == "C";
    std::vector<DropChange> changes;
    for (const auto& [name, value] : lines) {
        if (name == "RECORD") changes.push_back({static_cast<std::uint32_t>(base::Val(value)), {}, {}});
        else if (name == "PRIMA" && !changes.empty()) changes.back().before = value;
        else if (name == "DOPO" && !changes.empty() && !deleting) changes.back().after = value;
    }
    if (!ui::GSelect(kTable)) return false;
    table::WorkArea& w = *table::current();
    const bool held = w.fileLocked();
    if (!held && !w.flock()) return false;
    // A save's change without the bytes it leaves (a record written by
    // hand) is not guessed: its record stays as it is, named.
    shell::LaterChanges later;
    for (const DropChange& c : changes)
        if ((!deleting && c.after.empty()) || carryOut(w, c) == Carried::Later) later.add(kTable, c.rec);
    if (!held) w.unlock();
    if (tell)
        ui::Msg(kTitle,
                std::string(deleting ? "La cancellazione" : "Il salvataggio") + " del Drop " + base::Trim(drop) +
                    ";era stato interrotto: e' stato completato ora." + later.told(),
                "K", "!");
    return true;
}

// The grid of one opened drop, until its edit ends (the table lock is the
// caller's).
void editDrop(table::WorkArea& w, const std::vector<Nation>& all, DropEdit& d, bool isNew) {
    const int eRow = static_cast<int>(all.size());
    const bool view = ui::sysLiv() >= 3;
    const std::string drop = d.drop.text();
    d.cells.assign(all.size() * kSizes, Value(std::string(2, ' ')));
    for (std::size_t n = 0; n < all.size(); ++n)
        if (w.seekIn(1, Value(all[n].code + drop), false))
            for (int s = 1; s <= kSizes; ++s) d.cells[n * kSizes + s - 1] = w.fieldGet(s + 2);
    const std::vector<std::string> opened = snapshot(d);
    for (;;) {
        ui::Puli(std::string("UP_DN_") + (isNew ? "NEW" : "EDIT"));
        get::GetList list;
        ui::GSay(0, 8, Value(std::string("Drop")));
        get::addGet(list, 1, 8, get::varOf(d.drop), "drop", "");
        ui::GetSet("false", list, {}, false);
        ui::GSay(0, 14, Value(std::string("Descrizione")));
        get::addGet(list, 1, 14, get::varOf(d.descriz), "descriz", "@K");
        ui::GSay(0, 24, Value(std::string("Numerata")));
        get::addGet(list, 1, 24, get::varOf(d.numerata), "numerata", "@K!");
        for (int n = 0; n < eRow; ++n) {
            const int row = 2 + 2 * (n + 1);
            ui::labelTo(row, 10, all[n].label, n == 0);
            for (int s = 1; s <= kSizes; ++s) {
                const int field = kFirstCell - 1 + n * kSizes + s;
                get::addGet(list, row, 8 + 3 * s, get::varOf(d.cells[n * kSizes + s - 1]), "aTaglieX", "@K!",
                            dropGet(field, eRow, kSizes));
            }
        }
        ui::PBUTT("exit");
        if (!view) {
            ui::PBUTT("ok");
            ui::PBUTT("canc");
        }
        int key = 0;
        {
            const event::ScopedBinding f3(event::K_F3, [](const Value&, const Value&, event::EventTarget*) {
                event::PostAppEvent(event::K_PGUP);
                return Value();
            });
            const event::ScopedBinding pgUp(event::K_PGUP, ui::endReadAction);
            key = ui::GRead(list, view ? -1 : 1);
        }
        ui::GSelect(kTable);
        if (view) return;
        const bool changed = snapshot(d) != opened;
        if (key == event::K_PGUP || (key == event::K_ESC && isNew)) {
            if (ui::Msg(kTitle, "Confermi la cancellazione del Drop " + drop + "?", "KA", "!", 2) == "K") {
                if (changeDrop(w, all, drop, nullptr)) return;
                continue;
            }
            continue;
        }
        if (!changed) return;
        const std::string answer = key == event::K_PGDN
                                       ? ui::Msg(kTitle, "Confermi la modifica dei valori?", "KA", "?")
                                       : ui::Msg(kTitle, "Salvo i dati modificati?", "SNA", "!", 3);
        if (answer == "N") return;
        if (answer == "A") continue;
        if (!ui::NetFunz("FLOCK")) continue;
        if (changeDrop(w, all, drop, &d)) return;
    }
}

} // namespace

int dropGetTarget(int current, int key, int eRow, int eCol) {
    if (key != event::K_UP && key != event::K_DOWN) return 0;
    const int step = key == event::K_UP ? -1 : 1;
    const int last = kFirstCell - 1 + eRow * eCol;
    int target = current + eCol * step;
    if (target > last) target = current;
    if (target < 2) target = 2;
    return target;
}

bool Drop_Taglie() {
    const std::vector<Nation> all = nations();
    if (all.empty() || !ui::GSelect(kTable)) return true;
    table::WorkArea& w = *table::current();
    w.setOrder(1);
    const Value reference(all.front().code);
    ui::GForm(std::string_view("Tabella Drop e Taglie"), 2 * static_cast<int>(all.size()) + 8, 3 * kSizes + 14,
              std::string_view("C"));
    ui::GInfo(std::string_view("gen\\taglie"), std::string_view("Editing delle taglie per drop per nazione"));
    DropEdit d;
    masters::KeyScreens k;
    k.readKey = [&] {
        ui::GSelect(kTable);
        w.setOrder(1);
        w.setScope(reference, reference);
        w.goTop();
        d = DropEdit();
        d.drop = Value(std::string(" "));
        ui::Puli("UP_DN");
        get::GetList list;
        ui::GSay(0, 8, Value(std::string("Drop")));
        get::addGet(list, 1, 8, get::varOf(d.drop), "drop", "@K!");
        ui::cursorPastLast(list);
        ui::GetSet("...", list);
        for (const char* b : {"ok", "exit", "match"}) ui::PBUTT(b);
        const int key = ui::GRead(list, 0);
        list.clear();
        ui::GSelect(kTable);
        return key;
    };
    k.open = [&]() -> std::optional<bool> {
        const std::string drop = base::Padr(d.drop.text(), 1);
        d.drop = Value(drop);
        w.setScope(std::nullopt, std::nullopt);
        // The drop is one record per nation: its key is the first nation's,
        // and the whole table stays locked while its grid is open.
        masters::OpenRecord r;
        r.code = drop;
        r.record.key = Value(all.front().code + drop);
        r.record.fill = [&all, drop](table::WorkArea& n) {
            n.fieldPut("NAZ", Value(all.front().code));
            n.fieldPut("DROP", Value(drop));
        };
        r.wholeTable = true;
        r.mayCreate = masters::createUpTo(2, kTitle, "Inserimento non abilitato.");
        r.logNew = "Nuovo Drop : ";
        r.logEdit = "Edit  Drop : ";
        const std::optional<bool> opened = masters::openRecord(r);
        if (!opened) return std::nullopt;
        // Under the table lock: a drop's save or delete a workstation left
        // half-way is finished before the grid reads the drop.
        shell::lookAgainAfterLocks(kProgram);
        const bool isNew = *opened;
        if (isNew) {
            // Each further nation's record named in the new code's record as
            // the first one is: the next start takes the drop back whole.
            for (std::size_t n = 1; n < all.size(); ++n) {
                const bool appended = masters::appendToNewCode(w, [&](table::WorkArea& a) {
                    a.fieldPut("NAZ", Value(all[n].code));
                    a.fieldPut("DROP", Value(drop));
                });
                if (!appended) break;
            }
            w.commit();
            w.seekIn(1, Value(all.front().code + drop), false);
        }
        d.descriz = isNew ? Value(std::string(8, ' ')) : w.fieldGet("DESCRIZ");
        d.numerata = isNew ? Value(std::string(3, ' ')) : w.fieldGet("NUMERATA");
        return isNew;
    };
    // The grid asks its own questions on leaving (delete, save).
    k.readRecord = [&](bool isNew) {
        editDrop(w, all, d, isNew);
        ui::GSelect(kTable);
        return event::K_ESC;
    };
    k.close = [&] { w.unlock(); };
    masters::runKeyScreens(k);
    ui::GForm();
    return true;
}

void registerDropRecovery() {
    shell::registerIntentRecovery(kProgram,
                                  {shell::textLine("DROP", 1).needed(), shell::choiceLine("PASSO", {"S", "C"}).needed(),
                                   shell::recordLine("RECORD"), shell::imageLine("PRIMA"), shell::imageLine("DOPO")},
                                  finishDrop);
}

} // namespace kesmo
