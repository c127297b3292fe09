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
#include "platform/table/workspace.hpp"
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

void deleteDrop(table::WorkArea& w, const std::vector<Nation>& all, const std::string& drop) {
    for (const Nation& n : all)
        if (w.seekIn(1, Value(n.code + drop), false)) w.deleteRecord();
    w.commit();
    w.goTop();
}

void saveDrop(table::WorkArea& w, const std::vector<Nation>& all, const DropEdit& d) {
    const std::string drop = d.drop.text();
    for (std::size_t n = 0; n < all.size(); ++n) {
        if (!w.seekIn(1, Value(all[n].code + drop), false)) continue;
        if (n == 0) {
            w.fieldPut("DESCRIZ", d.descriz);
            w.fieldPut("NUMERATA", d.numerata);
        }
        for (int s = 1; s <= kSizes; ++s) w.fieldPut(s + 2, d.cells[n * kSizes + s - 1]);
    }
    w.commit();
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
                deleteDrop(w, all, drop);
                return;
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
        saveDrop(w, all, d);
        return;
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

} // namespace kesmo
