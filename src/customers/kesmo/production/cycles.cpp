/*
 * Reads and maintains cycles in Q_CICLI, their sub-cycle rows in Q_DCICLI and the rows of models
 * in KS_CICMR. The readers open a table if needed, hold an Unscoped on it and return plain values,
 * so a screen's list over the same table keeps its order, scope and record. modelTotals is built
 * from three such readers. The writers depend on locks: applyCompositeTime needs its record locked
 * by the caller, while deleteCycle locks the rows and composites it touches before deleting.
 */
#include "customers/kesmo/production/cycles.hpp"

#include <algorithm>
#include <optional>

#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/work_area.hpp"
#include "platform/table/workspace.hpp"
#include "shell/log_add.hpp"
#include "ui/gread.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"

namespace kesmo::production {

using base::Value;

namespace {

// The table `alias`, opened shared when it is not yet; nullptr when it
// cannot be. The current area stays as it was.
table::WorkArea* open(const char* alias) {
    if (table::WorkArea* w = table::area(alias)) return w;
    table::KeepArea keep;
    // The result is worked out before keep is destroyed, so it is the newly opened area even
    // though the caller's area is current again afterwards.
    return ui::GSelect(alias) ? table::current() : nullptr;
}

// A table read without its scopes: order, record and the scope of every tag
// come back when it ends.
class Unscoped {
public:
    // Order, record and end state are read before the loop, because changing tag and scope can
    // move the record.
    explicit Unscoped(table::WorkArea& w) : w_(w), order_(w.order()), rec_(w.recNo()), eof_(w.eof()) {
        for (int n = 1; n <= w.orderCount(); ++n) {
            w.setOrder(n);
            scopes_.push_back({w.scopeTop(), w.scopeBottom()});
            w.setScope(std::nullopt, std::nullopt);
        }
        w.setOrder(order_);
    }
    ~Unscoped() {
        for (int n = 1; n <= static_cast<int>(scopes_.size()); ++n) {
            w_.setOrder(n);
            w_.setScope(scopes_[static_cast<std::size_t>(n - 1)].first, scopes_[static_cast<std::size_t>(n - 1)].second);
        }
        w_.setOrder(order_);
        // Past the end there is no record to go to; one step beyond the bottom recreates that
        // state.
        if (eof_) w_.goBottom(), w_.skip(1);
        else w_.goTo(rec_);
    }
    Unscoped(const Unscoped&) = delete;
    Unscoped& operator=(const Unscoped&) = delete;

private:
    table::WorkArea& w_;
    int order_;
    std::uint32_t rec_;
    bool eof_;
    std::vector<std::pair<std::optional<Value>, std::optional<Value>>> scopes_;
};

// Record numbers of the rows of `w` whose `field` equals `code`, on tag `tag`.
std::vector<std::uint32_t> rowsOf(table::WorkArea& w, int tag, const char* field, const std::string& code) {
    std::vector<std::uint32_t> out;
    w.setOrder(tag);
    // Both sides are brought to 8 characters, since fieldText trims. Callers hold an Unscoped,
    // which frees the tag of scopes and later undoes the move made here. Record numbers let them
    // delete while going through the rows.
    const std::string key = code8(code);
    for (w.seek(Value(key), false); !w.eof() && code8(fieldText(w, field)) == key; w.skip(1)) out.push_back(w.recNo());
    return out;
}

// Locks record `rec` of `alias` through the retry loop; false when given up.
bool lockRecord(const char* alias, std::uint32_t rec) {
    ui::GSelect(alias);
    table::current()->goTo(rec);
    return ui::NetFunz("RLOCK");
}

} // namespace

const std::vector<std::string>& cycleCategories() {
    static const std::vector<std::string> list{
        " - N/D -  ", "ALAMARO   ", "ALETTA    ", "BORDARE   ", "CAPPUCCIO ", "CINTURA   ", "COLLO     ",
        "DAVANTI   ", "DIETRO    ", "GILET     ", "MANICHE   ", "MANTELLA  ", "MARTINGALA", "PISTAGNE  ",
        "POLSO     ", "SORFILARE ", "STIRO     ", "TAGLIO    ", "TASCHE    ", "VARIE     "};
    return list;
}

table::WorkArea& selectArea(const char* alias) {
    ui::GSelect(alias);
    return *table::current();
}

int readCycleForm(const get::GetList& list, bool edit, const char* header, bool (*print)()) {
    ui::PBUTT("exit");
    ui::PBUTT("stampa");
    if (edit) {
        ui::PBUTT("ok");
        ui::PBUTT("canc");
    }
    // The binding is local to this function, so it covers the read and ends with it.
    event::ScopedBinding f9(event::K_F9, [header, print](const base::Value&, const base::Value&, event::EventTarget*) {
        ui::GSelect(header);
        print();
        return base::Value();
    });
    return ui::GRead(list, edit ? 1 : -1);
}

std::string code8(const std::string& code) { return base::Padr(code, kCode); }

std::string fieldText(const table::WorkArea& w, const char* field) {
    if (w.eof()) return {};
    const Value v = w.fieldGet(field);
    return v.isText() ? base::Trim(v.text()) : std::string();
}

double fieldNumber(const table::WorkArea& w, const char* field) {
    if (w.eof()) return 0;
    const Value v = w.fieldGet(field);
    return v.isNumber() ? v.number() : 0;
}

std::vector<SubCycle> subCycles(const std::string& code) {
    std::vector<SubCycle> out;
    table::WorkArea* d = open("Q_DCICLI");
    if (!d) return out;
    Unscoped keep(*d);
    for (std::uint32_t rec : rowsOf(*d, 1, "COD_CICLO", code)) {
        d->goTo(rec);
        out.push_back({fieldText(*d, "COD_CICLO1"), fieldText(*d, "DESCRIZ"), fieldNumber(*d, "CTM")});
    }
    return out;
}

bool applyCompositeTime(std::uint32_t rec) {
    table::WorkArea* c = open("Q_CICLI");
    if (!c) return false;
    table::KeepArea keep;
    keep.position(*c);
    c->goTo(rec);
    if (c->eof()) return false;
    double sum = 0;
    const std::vector<SubCycle> rows = subCycles(fieldText(*c, "COD_CICLO"));
    for (const SubCycle& r : rows) sum += r.time;
    // Sub-cycles of 4000, 3500 and 3000 add up to 10500 and are stored as 9999. With no rows the
    // sum is 0 and overwrites CTM, so a simple cycle's own time does not survive this call.
    c->fieldPut("CTM", Value(std::min(sum, kCycleTimeMax)));
    c->fieldPut("X_COMPOSIT", Value(std::string(rows.empty() ? " " : "X")));
    c->commit();
    return !rows.empty();
}

Operation operation(const std::string& code) {
    Operation op;
    table::WorkArea* c = open("Q_CICLI");
    if (!c) return op;
    Unscoped keep(*c);
    c->setOrder(1);
    // A blank or unknown code returns the defaults: found false, no text, time 0. cicli_mod_r_v
    // relies on them to clear a row.
    if (base::Trim(code).empty() || !c->seek(Value(code8(code)), false)) return op;
    op.found = true;
    op.composite = !fieldText(*c, "X_COMPOSIT").empty();
    op.locked = fieldText(*c, "X_LOCK") == "X";
    op.descriz = fieldText(*c, "DESCRIZ");
    op.time = fieldNumber(*c, "CTM");
    // The three separators are present even when the notes are blank; cicli_mod_r_v compares the
    // length with 3 for that reason.
    op.notes = fieldText(*c, "NOTE1") + ";" + fieldText(*c, "NOTE2") + ";" + fieldText(*c, "NOTE3") + ";" +
               fieldText(*c, "NOTE4");
    return op;
}

std::vector<ModelRow> modelRows(const std::string& model) {
    std::vector<ModelRow> out;
    table::WorkArea* r = open("KS_CICMR");
    if (!r) return out;
    Unscoped keep(*r);
    for (std::uint32_t rec : rowsOf(*r, 1, "COD", model)) {
        r->goTo(rec);
        out.push_back({code8(fieldText(*r, "COD_CICLO")), fieldText(*r, "DESCRIZ"), fieldNumber(*r, "CTM")});
    }
    return out;
}

// Time comes from the model's own rows, the count partly from the cycle table. A simple row of 30,
// a composite row of 50 with sub-cycles of 20, 30 and 0, and a row of 0 give time 80 and
// operations 1 + 2 = 3. A composite without timed sub-cycles adds its time but no operation.
ModelTotals modelTotals(const std::string& model) {
    ModelTotals t;
    for (const ModelRow& row : modelRows(model)) {
        if (row.time == 0) continue;
        t.time += row.time;
        const Operation op = operation(row.code);
        if (op.found && op.composite) {
            for (const SubCycle& s : subCycles(row.code))
                if (s.time > 0) t.operations += 1;
        } else {
            t.operations += 1;
        }
    }
    t.time = std::min(t.time, kModelTimeMax);
    t.operations = std::min(t.operations, kOperationsMax);
    return t;
}

bool deleteCycle(const std::string& code) {
    table::KeepArea keepArea;
    table::WorkArea* c = open("Q_CICLI");
    table::WorkArea* d = open("Q_DCICLI");
    if (!c || !d) return false;
    const std::uint32_t cycleRec = c->recNo();
    std::vector<std::uint32_t> ownerRecs, lockedHere;
    {
        Unscoped keepRows(*d);
        // Tag 1 finds the cycle's own rows, tag 2 the rows that use it as a sub-cycle.
        const std::vector<std::uint32_t> rows = rowsOf(*d, 1, "COD_CICLO", code);
        const std::vector<std::uint32_t> users = rowsOf(*d, 2, "COD_CICLO1", code);
        // The composites that lose a row, each once.
        std::vector<std::string> owners;
        for (std::uint32_t rec : users) {
            d->goTo(rec);
            const std::string owner = code8(fieldText(*d, "COD_CICLO"));
            // The cycle itself is left out: it is about to be deleted and needs no new time.
            if (owner != code8(code) && std::find(owners.begin(), owners.end(), owner) == owners.end())
                owners.push_back(owner);
        }
        {
            Unscoped keepCycles(*c);
            c->setOrder(1);
            for (const std::string& o : owners)
                if (c->seek(Value(o), false)) ownerRecs.push_back(c->recNo());
        }
        // Every lock first: a refused one leaves everything as it was.
        auto giveBack = [&] {
            for (std::uint32_t r : lockedHere) c->unlock(r);
            c->goTo(cycleRec);
            return false;
        };
        for (const std::vector<std::uint32_t>* list : {&rows, &users})
            for (std::uint32_t rec : *list)
                if (!lockRecord("Q_DCICLI", rec)) return giveBack();
        for (std::uint32_t rec : ownerRecs) {
            const auto& held = c->lockList();
            // Looked up before locking, since afterwards the record is in the list either way. A
            // lock that was already held is not released here.
            const bool mine = std::find(held.begin(), held.end(), rec) != held.end();
            if (!lockRecord("Q_CICLI", rec)) return giveBack();
            if (!mine) lockedHere.push_back(rec);
        }
        shell::LogAdd(Value("Cancellazione Ciclo " + code8(code)));
        for (const std::vector<std::uint32_t>* list : {&rows, &users})
            for (std::uint32_t rec : *list) {
                d->goTo(rec);
                d->deleteRecord();
            }
        d->commit();
    }
    d->goTop();
    // Needs the rows gone first, since the time is summed from what remains: a composite of 40 and
    // 25 that loses the 25 gets 40, and one that loses its last row gets 0 and a blank flag.
    for (std::uint32_t rec : ownerRecs) applyCompositeTime(rec);
    for (std::uint32_t r : lockedHere) c->unlock(r);
    ui::GSelect("Q_CICLI");
    // Locking moved the record, so the cycle is found again by its number. Afterwards the table
    // stands on the next record, or on the last when there is none.
    c->goTo(cycleRec);
    c->deleteRecord();
    c->skip(1);
    if (c->eof()) c->goBottom();
    return true;
}

} // namespace kesmo::production
