#include "ui/lookup.hpp"

#include "dictionary/match_check.hpp"
#include "dictionary/z_file.hpp"
#include "dictionary/z_menu.hpp"
#include "dictionary/z_match.hpp"
#include "platform/base/picture.hpp"
#include "platform/base/settings.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/functions.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/dialogs.hpp"
#include "platform/window/form.hpp"
#include "platform/window/static_text.hpp"
#include "ui/form_stack.hpp"
#include "ui/match_list.hpp"
#include "ui/msg.hpp"
#include "ui/read_engine.hpp"
#include "ui/table_access.hpp"
#include "ui/table_browse.hpp"
#include "ui/toolkit_settings.hpp"

namespace ui {

LookupName lookupOf(std::string_view varName) {
    LookupName out;
    std::string name = base::Upper(varName);
    if (name.size() < 4) {
        out.tooShort = true;
        return out;
    }
    if (auto p = name.rfind('>'); p != std::string::npos) name = name.substr(p + 1);
    out.name = name;
    out.entry = dict::z_match(name);
    return out;
}

bool lookupSeek(const dict::MatchEntry& entry, const base::Value& value) {
    if (!GSelect(entry.table)) return false;
    if (entry.seekOrder <= 0 || entry.seekOrder > table::current()->orderCount()) return false;
    return GSeek(value, true, entry.seekOrder);
}

bool lookupField(const dict::MatchEntry& entry, const std::string& field, base::Value& out) {
    const std::string problem = dict::lookupFieldsProblem(entry);
    if (!problem.empty()) {
        Msg("Ricerca", problem, "K", "!");
        return false;
    }
    table::WorkArea* w = table::area(entry.table);
    if (!w) return false;
    out = w->fieldGet(field);
    return true;
}

// ---------------------------------------------------------------------------
// Match and the description labels.
namespace {

bool defaultForceTrue() { return !makerBrand(); }

// A label of one text row beside the form's cursor, hidden until its first caption.
window::StaticText* makeLabel(double offset, double width) {
    window::Form* f = currentForm();
    if (!f) return nullptr;
    const double cw = f->cellWidth(), ch = f->cellHeight();
    const window::Rect r{(f->cursorCol() + offset) * cw, (f->MaxRow() - f->cursorRow()) * ch, width * cw, ch};
    auto* l = f->add<window::StaticText>(r);
    l->setFont(window::parseCompoundFont(defCompHead()));
    l->setColors(window::Color::black(), defClrBg());
    l->hide();
    return l;
}

void showCaption(window::StaticText* label, std::string caption) {
    if (!label) return;
    label->setCaption(std::move(caption));
    label->show();
}

// The label's description: its field on the lookup table's current record.
std::string description(const window::StaticText& label, const dict::MatchEntry& e) {
    table::WorkArea* w = table::area(e.table);
    const std::string field = label.cargo().isText() ? base::Alltrim(label.cargo().text()) : std::string();
    if (!w || field.empty() || !w->fieldPos(field)) return {};
    return base::Transform(w->fieldGet(field), "");
}

bool describe(const std::string& table, int tag, const base::Value& key, const std::string& field,
              window::StaticText* label) {
    table::KeepArea keep;
    std::string caption = "** Inesistente **";
    if (GSelect(table) && GSeek(key, false, tag, false)) {
        caption = base::Transform(table::current()->fieldGet(field), "");
    }
    showCaption(label, caption);
    return true;
}

bool blankValue(const base::Value& v) {
    return v.isNil() || (v.isText() && base::Alltrim(v.text()).empty());
}

// Whether the lookup table shows no record at all (its scope and filter
// applied); its position comes back as it was.
bool noRecords(table::WorkArea& w) {
    const std::uint32_t rec = w.recNo();
    w.goTop();
    const bool none = w.eof();
    w.goTo(rec);
    return none;
}

// The menu entry that keeps `table`, as the clerk reads it ("Tabella Causali
// Contabili"), or the lookup's own title when the menu has none.
const dict::MenuEntry* keeperEntry(const dict::MatchEntry& e) {
    const dict::FileEntry* f = dict::z_file(e.table);
    if (!f || base::Alltrim(f->program).empty()) return nullptr;
    for (const auto& m : dict::sys_zMenu())
        if (m.isItem() && base::iequals(m.action->program, base::Alltrim(f->program))) return &m;
    return nullptr;
}
std::string keeperOf(const dict::MatchEntry& e) {
    const dict::MenuEntry* m = keeperEntry(e);
    return m ? base::Alltrim(base::Strtran(m->caption, "~", "")) : base::Alltrim(e.title);
}

// An empty lookup: the clerk is told what to create first instead of an empty
// list. The key of a document (a year and its number, which no master table
// keeps) has no document yet: the document's own screen makes them.
void tellEmpty(const dict::MatchEntry& e) {
    if (!e.secondReturnField.empty() && !keeperEntry(e)) {
        Msg(base::Alltrim(e.title), "Non vi sono ancora documenti in archivio.;(il campo puo' restare vuoto).", "K",
            "I");
        return;
    }
    Msg(base::Alltrim(e.title),
        "Non vi sono ancora codici in archivio.;Crearli prima da \"" + keeperOf(e) + "\";(il campo puo' restare vuoto).",
        "K", "I");
}

// The word for a code that is not on file.
std::string notOnFileText(const base::Value& code) {
    return "Codice \"" + base::Alltrim(base::Transform(code, "")) + "\" inesistente: Invio apre l'elenco";
}

}  // namespace

bool fieldChanged(const get::Get& g) { return g.changed() || !(g.varGet() == g.original()); }

bool Match(window::StaticText* oDescriz, std::optional<bool> lTabelle, std::optional<bool> lForceTrue,
           const get::GetList* list) {
    table::KeepArea keep;
    keep.order();
    bool tabelle = lTabelle.value_or(true);
    const bool forceTrue = lForceTrue.value_or(defaultForceTrue());
    get::GetPtr g = get::GETACTIVE();
    if (list) {
        g = list->empty() ? nullptr : list->back();
        tabelle = false;
    }
    if (!g) return false;
    const base::Value value = g->varGet();
    const LookupName ln = lookupOf(g->name());
    if (ln.tooShort) return true;
    if (!ln.entry) {
        window::Tone(100, 1);
        return forceTrue;
    }
    const dict::MatchEntry& e = *ln.entry;
    // A code that postings read back is accepted only when on file; the list
    // opens to pick one. A blank one stays allowed.
    const bool blank = blankValue(value);
    const bool mustExist = !list && !blank && dict::codeMustExist(e);
    if (mustExist) tabelle = true;
    const bool accept = forceTrue && !mustExist;
    bool success = false;
    const bool found = lookupSeek(e, value);
    const bool f2 = event::LastAppEvent().code == event::K_F2;
    if (table::WorkArea* w = table::area(e.table)) {
        if ((!found || f2) && tabelle && noRecords(*w)) {
            // Nothing to pick: say what to create first, and let a blank field be left.
            if (!blank || !forceTrue || f2) tellEmpty(e);
            if (oDescriz) showCaption(oDescriz, std::string());
            return blank || accept;
        }
        // A code that filled its field of a form and moved on by itself, not
        // on file: the field holds it with a word, and the list opens only
        // when the clerk leaves it again, so that a Return typed with the
        // code never picks another one from a list not yet seen. (A cell's
        // code opens its list at once, on the cell's own check.)
        static std::pair<const get::Get*, base::Value> told;
        if (!found && !f2 && tabelle && !blank && g->leftFull() && g->exitState == get::GE_ENTER &&
            !get::hasTag(*g, "_cell") &&
            !(told.first == g.get() && told.second == value)) {
            told = {g.get(), value};
            get::notice(notOnFileText(value));
            if (oDescriz) showCaption(oDescriz, std::string());
            return false;
        }
        if (!found || f2) {
            if (!found && !blank) get::notice(notOnFileText(value));
            if (tabelle && MatchTab(e)) {
                base::Value ret, second;
                if (lookupField(e, e.returnField, ret) &&
                    (e.secondReturnField.empty() || lookupField(e, e.secondReturnField, second))) {
                    g->varPut(ret);
                    g->display();
                    const bool hasSecond = !e.secondReturnField.empty() && !base::Alltrim(second.isText() ? second.text() : base::Transform(second, "")).empty();
                    if (hasSecond) {
                        const get::GetList& fields = Getlist();
                        const std::size_t next = static_cast<std::size_t>(GetListPos());  // 1-based active + 1
                        if (next < fields.size()) {
                            fields[next]->varPut(second);
                            fields[next]->display();
                        }
                    }
                    g->setChanged(true);
                    get::READUPDATED(true);
                    success = true;
                    if (sysSkipF2() == 1 && g->exitState == get::GE_NOEXIT) {
                        event::PostAppEvent(event::K_ENTER);
                        if (hasSecond) event::PostAppEvent(event::K_ENTER);
                    }
                }
            }
        } else {
            base::Value ret;
            if (lookupField(e, e.returnField, ret)) {
                g->varPut(ret);
                g->display();
                success = true;
            }
        }
        if (oDescriz) showCaption(oDescriz, success ? description(*oDescriz, e) : std::string());
    }
    return success || accept;
}

bool PostMatch(window::StaticText* oDescriz, std::optional<bool> lTabelle, std::optional<bool> lForceTrue) {
    get::GetPtr g = get::GETACTIVE();
    if (!g || g->exitState == get::GE_NOEXIT) return false;
    return Match(oDescriz, lTabelle, lForceTrue);
}

window::StaticText* Descriz(get::GetList& list, std::string cField, double larg, std::optional<bool> lTabelle,
                            std::optional<bool> lForceTrue) {
    window::StaticText* label = makeLabel(1, larg);
    if (!label) return nullptr;
    label->setCargo(std::move(cField));
    const bool tabelle = lTabelle.value_or(true);
    const bool forceTrue = lForceTrue.value_or(defaultForceTrue());
    if (!list.empty())
        list.back()->postBlock = [label, tabelle, forceTrue](get::Get&) {
            return PostMatch(label, tabelle, forceTrue);
        };
    Match(label, false, std::nullopt, &list);
    return label;
}

window::StaticText* Descriz_cli(const base::Value& cSeek) {
    window::StaticText* label = makeLabel(2, 35);
    describe("Q_CLIENT", 1, cSeek, "RAG_SOC", label);
    return label;
}
bool Descriz_cli(const base::Value& cSeek, window::StaticText* oDescriz) {
    return describe("Q_CLIENT", 1, cSeek, "RAG_SOC", oDescriz);
}

bool partyValid(const base::Value& cSeek, window::StaticText* oDescriz) {
    const std::string key = cSeek.isText() ? cSeek.text() : std::string();
    const std::string type = key.substr(0, 1);
    auto onFile = [&](const std::string& k) {
        Descriz_cli(base::Value(k), oDescriz);
        table::KeepArea keep;
        return GSelect("Q_CLIENT") && GSeek(base::Value(k), false, 1, false);
    };
    if (key.size() <= 1 || base::Alltrim(key.substr(1)).empty() || onFile(key)) return true;
    // A code not on file: the list of parties to pick from, as for the other codes.
    const get::GetPtr g = get::GETACTIVE();
    const LookupName ln = g ? lookupOf(g->name()) : LookupName{};
    if (!ln.entry) return false;
    table::KeepArea keep;
    keep.order();
    base::Value picked;
    if (!GSelect(ln.entry->table) || !MatchTab(*ln.entry) || !lookupField(*ln.entry, ln.entry->returnField, picked))
        return false;
    g->varPut(picked);
    g->setChanged(true);
    g->display();
    get::READUPDATED(true);
    return onFile(type + (picked.isText() ? picked.text() : std::string()));
}
window::StaticText* Descriz_art(const base::Value& cCodArt) {
    window::StaticText* label = makeLabel(2, 35);
    describe("Q_ARTICO", 1, cCodArt, "DESCRIZ", label);
    return label;
}
bool Descriz_art(const base::Value& cCodArt, window::StaticText* oDescriz) {
    return describe("Q_ARTICO", 1, cCodArt, "DESCRIZ", oDescriz);
}

namespace {

void redrawFields() {
    for (const get::GetPtr& f : Getlist())
        if (f) f->display();
}

}  // namespace

bool citta_v() {
    const bool result = PostMatch();
    get::GetPtr g = get::GETACTIVE();
    if (!g) return result;
    if (result && fieldChanged(*g)) {
        const base::Value value = g->varGet();
        base::Value pr(std::string(2, ' ')), cap(std::string(5, ' ')), codcat(std::string(4, ' '));
        {
            table::KeepArea keep;
            if (GSelect("COMUNI")) {
                table::WorkArea& c = *table::current();
                if (c.order() == 0) c.setOrder(1);
                c.seek(value);
                if (!c.eof()) {
                    pr = c.fieldGet("PR");
                    cap = c.fieldGet("CAP");
                    codcat = c.fieldGet("N_FC");
                }
            }
        }
        table::WorkArea* w = table::current();
        auto put = [w](const char* field, const base::Value& v) {
            if (w && w->fieldPos(field)) w->fieldPut(field, v);
        };
        const std::string& name = g->name();
        if (name == "CITTA") {
            put("PR", pr);
            put("CAP", cap);
        } else if (name == "CITTA2") {
            put("PR2", pr);
            put("CAP2", cap);
        } else if (name == "NATO_A") {
            put("NATO_PR", pr);
        } else if (name == "M->CITTA") {
            macro::assignVariable("PR", pr);
            macro::assignVariable("CAP", cap);
            macro::assignVariable("cf_codcat", codcat);
        }
        redrawFields();
    }
    return result;
}

bool PR11_V() {
    get::GetPtr g = get::GETACTIVE();
    if (g && fieldChanged(*g)) redrawFields();
    return true;
}

}  // namespace ui
