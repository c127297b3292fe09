/*
 * Reads and writes the season's category, component and model tables for the haberdashery screens.
 * The lookups share one pattern: a KeepArea remembers the caller's place, open selects the table,
 * and walk visits the live records under a season key. Deletion checks go from category to
 * components to model rows, and model notes are rebuilt from the component and its category. New
 * categories pass through a record description whose check and fill steps run during the append,
 * so the limit and the colour column are settled there and not beforehand.
 */
#include "customers/kesmo/haberdashery/rules.hpp"

#include <set>
#include <vector>

#include "customers/kesmo/haberdashery/season.hpp"
#include "masters/new_code.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/work_area.hpp"
#include "platform/table/workspace.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"

namespace kesmo::haberdashery {

using base::Value;

namespace {

// The table by alias, opened shared when it is not open yet; nullptr when
// the open was given up.
table::WorkArea* open(const char* alias) {
    if (!ui::GSelect(alias)) return nullptr;
    return table::current();
}

// Walks the records of order `order` whose key begins with the season and
// `prefix` (a field-width key part), in key order; `fn` returns false to stop.
// The caller keeps the order and record.
template <class Fn>
void walk(table::WorkArea& w, int order, const std::string& prefix, const char* lastField, Fn fn) {
    // The order number and the prefix belong together: the order's key must start with the season,
    // followed by the prefix at full field width. With a category "12" padded to "12  ", the
    // record of "123 " does not match and ends the walk.
    w.setOrder(order);
    const std::string stag = season();
    w.seek(Value(stag + prefix), true);
    for (; !w.eof(); w.skip(1)) {
        // Deleted records are passed over before the range checks, so one lying inside the range
        // doesn't end the walk early.
        if (w.deleted()) continue;
        if (table::fieldText(w, "STAG") != stag) break;
        if (lastField && table::fieldText(w, lastField).compare(0, prefix.size(), prefix) != 0) break;
        if (!fn(w)) break;
    }
}

} // namespace

int seasonCategories() {
    table::KeepArea keep;
    table::WorkArea* w = open("KS_CAT_C");
    if (!w) return 0;
    keep.position(*w);
    int n = 0;
    walk(*w, 1, "", nullptr, [&n](table::WorkArea&) { return ++n, true; });
    return n;
}

std::string freeColourColumn() {
    table::KeepArea keep;
    table::WorkArea* w = open("KS_CAT_C");
    if (!w) return {};
    keep.position(*w);
    std::set<std::string> held;
    // Order 3 serves here just to visit the season's categories; the search below relies on the
    // set, not on the order of the visit. With C01 and C03 held, the loop stops at C02, so gaps
    // are filled before higher numbers are used. A deleted category is not visited and its column
    // counts as free.
    walk(*w, 3, "", nullptr,
         [&held](table::WorkArea& a) { return held.insert(table::fieldText(a, "TAB_COL_C")), true; });
    for (int k = 1; k <= kMaxCategories; ++k) {
        const std::string col = "C" + base::StrZero(k, 2);
        if (!held.count(col)) return col;
    }
    return {};
}

// The lambdas copy the code and the caller's title but keep `full` as a bare pointer, so the flag
// it points to must outlive the append. Passing null is allowed when the reason for a refusal
// doesn't matter.
ui::UniqueRecord categoryRecord(const std::string& code, const std::string& caller, bool* full) {
    const std::string key = base::Padr(code, 4);
    ui::UniqueRecord r;
    r.tag = 1;
    r.key = Value(season() + key);
    r.check = [caller, full](table::WorkArea&) {
        // Counted again under the lock: another workstation may have added
        // categories since the screen counted them.
        if (seasonCategories() < kMaxCategories) return ui::Appended::New;
        ui::Msg(caller, "N. massimo di categorie raggiunto.", "K", "X");
        if (full) *full = true;
        return ui::Appended::Refused;
    };
    r.fill = [key](table::WorkArea& w) {
        // Looked up at fill time, in the same append as the check above. The lookup moves through
        // KS_CAT_C itself and relies on its KeepArea to come back to the new record before the
        // fields are put.
        const std::string column = freeColourColumn();
        const std::vector<std::string> groups = siteList("sys_aSupCat");
        w.fieldPut("STAG", Value(season()));
        w.fieldPut("COD", Value(key));
        // The group is the first character of the first site entry, or "A" when the list is empty.
        w.fieldPut("SUP", Value(groups.empty() ? std::string("A") : groups[0].substr(0, 1)));
        w.fieldPut("TAB_COL_C", Value(column));
    };
    return r;
}

NewCategory newCategory(const std::string& code, const std::string& caller) {
    if (!open("KS_CAT_C")) return NewCategory::Refused;
    bool full = false;
    ui::UniqueRecord r = categoryRecord(code, caller, &full);
    r.exists = "Il codice " + base::Trim(code) + " e' gia' stato assegnato.";
    // Whole by itself, appended under the record of a new code.
    switch (masters::appendWholeCode(r, base::Trim(code))) {
    case ui::Appended::New: return NewCategory::Created;
    case ui::Appended::Exists: return NewCategory::Exists;
    case ui::Appended::Refused: break;
    }
    // The append reports Refused both for a full season and for a lock given up; the flag set by
    // the check tells the two apart.
    return full ? NewCategory::Full : NewCategory::Refused;
}

std::optional<std::string> modelUsing(const std::string& comp) {
    table::KeepArea keep;
    table::WorkArea* w = open("KS_MOD_R");
    if (!w) return std::nullopt;
    keep.position(*w);
    std::optional<std::string> model;
    // Returning false after the first row ends the walk, as one model is enough to hold the
    // component.
    walk(*w, 2, base::Padr(comp, 10), "COMP_COD", [&model](table::WorkArea& a) {
        model = base::Trim(table::fieldText(a, "MOD_COD"));
        return false;
    });
    return model;
}

std::optional<Use> modelUsingCategory(const std::string& cat) {
    std::vector<std::string> comps;
    {
        table::KeepArea keep;
        table::WorkArea* w = open("KS_COMP");
        if (!w) return std::nullopt;
        keep.position(*w);
        // The component codes are gathered first, and the inner block closes its KeepArea before
        // modelUsing starts walking KS_MOD_R.
        walk(*w, 2, base::Padr(cat, 4), "CAT_COD",
             [&comps](table::WorkArea& a) { return comps.push_back(table::fieldText(a, "COD")), true; });
    }
    for (const std::string& c : comps)
        if (std::optional<std::string> m = modelUsing(c)) return Use{base::Trim(c), *m};
    return std::nullopt;
}

void tellInUse(const std::string& caller, const std::string& what, const Use& use) {
    std::string t = "Cancellazione non consentita:;" + what + " e' usato nel modello " + use.model;
    // An empty component means the object being deleted is named directly by the model, and the
    // bracketed part is left out.
    if (!use.component.empty()) t += " (componente " + use.component + ")";
    ui::Msg(caller, t + ".", "K", "X");
}

std::string rowNote(const std::string& cat, const std::string& name, const std::string& descriz) {
    // Fixed widths keep the separators at offsets 4 and 11, whatever the length of the texts.
    return base::Padr(cat, 4) + "|" + base::Padr(name, 6) + "|" + base::Padr(descriz, 30);
}

std::string noteOfComponent(const std::string& comp) {
    table::KeepArea keep;
    std::string cat, descriz, name;
    if (table::WorkArea* c = open("KS_COMP")) {
        keep.position(*c);
        if (c->seekIn(1, Value(season() + base::Padr(comp, 10)), false)) {
            cat = table::fieldText(*c, "CAT_COD");
            descriz = table::fieldText(*c, "DESCRIZ");
        }
    }
    if (table::WorkArea* k = open("KS_CAT_C")) {
        keep.position(*k);
        // A blank category is not looked up, so the name stays blank as it does for a code that
        // isn't found.
        if (!base::Trim(cat).empty() && k->seekIn(1, Value(season() + base::Padr(cat, 4)), false))
            name = table::fieldText(*k, "NOME");
    }
    return rowNote(cat, name, descriz);
}

bool rewriteModelNotes(const std::string& comp) {
    const std::string note = noteOfComponent(comp);
    table::KeepArea keep;
    table::WorkArea* w = open("KS_MOD_R");
    if (!w) return false;
    keep.position(*w);
    // The list is taken before the file lock, because the unlock at the end releases the record
    // locks along with it.
    const std::vector<std::uint32_t> held = w->lockList();
    if (!ui::NetFunz("FLOCK")) {
        ui::Msg("Componenti", "Le righe modelli non sono state aggiornate nelle note", "K", "!");
        return false;
    }
    walk(*w, 2, base::Padr(comp, 10), "COMP_COD", [&note](table::WorkArea& a) {
        a.fieldPut("NOTE", Value(note));
        return true;
    });
    w->commit();
    w->unlock();
    // A screen below this one may hold rows of its own: they are its again.
    for (std::uint32_t rec : held) w->rlock(rec);
    return true;
}

int accessRank(int level) {
    switch (level) {
    case 1: return 3;
    case 2: return 2;
    case 3: return 1;
    default: return 0;
    }
}

int componentLevel(int running, std::optional<int> row) {
    if (!row) return running;
    // On equal ranks the running level stays. Running 2 with row 3 compares rank 1 with 2 and
    // gives 3; running 3 with row 1 compares 3 with 1 and stays 3.
    return accessRank(*row) < accessRank(running) ? *row : running;
}

int cloneModel(const std::string& from, const std::string& to) {
    table::KeepArea keep;
    const std::string source = base::Padr(from, 7), target = base::Padr(to, 7);
    table::WorkArea* r = open("KS_MOD_R");
    if (!r) return 0;
    keep.position(*r);
    std::vector<std::vector<Value>> rows;
    // Rows are copied to memory before the first append, so the walk never meets records added by
    // the clone itself.
    walk(*r, 1, source, "MOD_COD", [&rows](table::WorkArea& a) {
        std::vector<Value> row;
        for (int f = 1; f <= a.fieldCount(); ++f) row.push_back(a.fieldGet(f));
        return rows.push_back(std::move(row)), true;
    });
    const int modField = r->fieldPos("MOD_COD");
    int copied = 0;
    for (std::vector<Value>& row : rows) {
        if (!ui::NetFunz("APPEND BLANK")) continue;
        // Field positions count from 1 and the vector from 0, hence the minus one; the model code
        // is the one value that differs from the source row.
        row[static_cast<std::size_t>(modField - 1)] = Value(target);
        for (std::size_t f = 0; f < row.size(); ++f) r->fieldPut(static_cast<int>(f) + 1, row[f]);
        r->unlock(r->recNo());
        ++copied;
    }
    table::WorkArea* m = open("KS_MOD");
    if (!m) return copied;
    // The caller must have the new model record current and writable here: its position is saved,
    // the source is read through a seek, and the pointer returns before writing. If the source
    // isn't found, `record` stays empty and no field is touched.
    const std::uint32_t rec = m->recNo();
    std::vector<Value> record;
    if (m->seekIn(1, Value(season() + source), false))
        for (int f = 1; f <= m->fieldCount(); ++f) record.push_back(m->fieldGet(f));
    m->goTo(rec);
    const int codField = m->fieldPos("COD");
    for (std::size_t f = 0; f < record.size(); ++f)
        m->fieldPut(static_cast<int>(f) + 1, static_cast<int>(f) + 1 == codField ? Value(target) : record[f]);
    return copied;
}

} // namespace kesmo::haberdashery
