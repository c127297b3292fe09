/*
 * Maintains the component records of the season and shows, for each, the models that contain it.
 * comp_ins supplies the steps of masters::KeyScreens: the key comes from comp_cod, open positions
 * KS_COMP and narrows KS_MOD_R to that code, editScreen runs the read, and leave either rewrites
 * the model notes or deletes. KS_MOD_R may already be in use by the caller, so its order, scope
 * and record are remembered at the start and put back by close and again at the end. Alt+D, F9 and
 * a selection in the model list lead to other screens, after which the areas are set again.
 */
#include "customers/kesmo/haberdashery/comp_ins.hpp"

#include <optional>
#include <vector>

#include "customers/kesmo/haberdashery/comp_dett.hpp"
#include "customers/kesmo/haberdashery/comp_stampa.hpp"
#include "customers/kesmo/haberdashery/modelli.hpp"
#include "customers/kesmo/haberdashery/rules.hpp"
#include "customers/kesmo/haberdashery/screen_parts.hpp"
#include "customers/kesmo/haberdashery/season.hpp"
#include "masters/master_table.hpp"
#include "dictionary/z_match.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "shell/log_add.hpp"
#include "shell/menu_rights.hpp"
#include "ui/browse_read.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/lookup.hpp"
#include "ui/match_list.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/table_browse.hpp"
#include "ui/toolkit_settings.hpp"

namespace kesmo::haberdashery {

using base::Value;

namespace {

constexpr const char* kRoutine = "COMP_INS";
// Shared by the button, which posts this key, and the binding, which acts on it, so mouse and
// keyboard take the same path.
constexpr int kAltD = event::altLetter('D');

table::WorkArea& select(const char* alias) {
    ui::GSelect(alias);
    return *table::current();
}

// sys_liv for the time of the screen, given back however it ends.
class LevelOverride {
public:
    explicit LevelOverride(int level) : before_(ui::sysLiv()) { ui::setSysLiv(level); }
    ~LevelOverride() { ui::setSysLiv(before_); }
    // A copy would put the level back a second time when destroyed, so copying is ruled out.
    LevelOverride(const LevelOverride&) = delete;
    LevelOverride& operator=(const LevelOverride&) = delete;

private:
    int before_;
};

// KS_MOD_R's order, scope and record as the caller left them.
struct RowsPlace {
    int order = 0;
    std::optional<Value> top, bottom;
    std::uint32_t rec = 0;
};

// Scopes belong to an order, so they are asked for just when one is active; with order 0 both stay
// empty.
RowsPlace remember(table::WorkArea& w) {
    return {w.order(), w.order() > 0 ? w.scopeTop() : std::nullopt, w.order() > 0 ? w.scopeBottom() : std::nullopt,
            w.recNo()};
}

// Clears this screen's narrowing in order 2 first, then restores the caller's order and scope. The
// record comes last, because the earlier steps may move it. It works from the remembered place
// alone and can be called more than once.
void putBack(table::WorkArea& w, const RowsPlace& p) {
    w.setOrder(2);
    narrow(w, "");
    w.setOrder(p.order);
    if (p.order > 0) w.setScope(p.top, p.bottom);
    w.goTo(p.rec);
}

// A component created in this pass goes whatever names its code: a model
// row naming a component not on file yet is how models are written first.
void deleteComponent(bool isNew) {
    table::WorkArea& c = select("KS_COMP");
    const std::string code = text(c, "COD");
    // For a new component the look-up is skipped and the deletion goes ahead. For an existing one,
    // the first model found stops it and is named to the user.
    if (std::optional<std::string> model = isNew ? std::nullopt : modelUsing(code)) {
        tellInUse(kRoutine, "il componente " + code, Use{{}, *model});
        return;
    }
    shell::LogAdd(Value("Cancellazione scheda " + code));
    c.deleteRecord();
    // Stands on a neighbour after the deletion, the last record if there is no next one, so
    // readKey has a code to propose.
    c.skip(1);
    if (c.eof()) c.goBottom();
}

// The edit screen of the current component; the key that ended its read.
int editScreen(bool isNew, bool level1) {
    window::Form& f = *ui::currentForm();
    ui::Puli(isNew ? "UP_DN_NEW" : "UP_DN_EDIT");
    get::GetList list;
    fieldBelow(list, 0, 2, "Cod.", "KS_COMP", "COD");
    readOnly(list);
    fieldBelow(list, 0, 14, "Categor.", "KS_COMP", "CAT_COD", "@K!");
    // A component may stay without a category until the user gives one.
    ui::GetSet("...", list, [](get::Get& g) {
        const Value v = g.varGet();
        return (v.isText() && base::Trim(v.text()).empty()) || ui::PostMatch();
    });
    fieldBelow(list, 0, 22, "Tipo", "KS_COMP", "CMP_TIPO", "@K!");
    pickList(list, siteList("sys_aCmpTipo"));
    // The button sits two columns after the end of the last get, so it moves with the width of the
    // fields before it.
    std::array<double, 2> at{1, static_cast<double>(ui::endOfLast(list) + 2)};
    ui::PushButton(at, {132, 18}, std::string("~Dati Contabili"), [] { event::PostAppEvent(kAltD); });
    fieldBelow(list, 4, 2, "Descrizione", "KS_COMP", "DESCRIZ", "@K");
    fieldBelow(list, 4, 34, "UM", "KS_COMP", "UM", "@K!");
    pickList(list, {"N.", "MT"});
    fieldBelow(list, 4, 40, "Tg", "KS_COMP", "TG", "!");
    ui::GetSet("check", list);
    fieldBelow(list, 4, 44, "Cod.Alt.", "KS_COMP", "CMP_ALT", "@K!").postBlock = [](get::Get&) {
        return comp_alt();
    };
    fieldBelow(list, 4, 56, "Anim.", "KS_COMP", "X_ANIM", "!");
    ui::GetSet("check", list);
    ui::GSay(6.8, 2, Value(std::string("ESCLUDI Componente dalle stampe:")));
    const struct {
        int col;
        const char* field;
        const char* label;
    } flags[] = {{2, "X1", "Fabb. Ordini"}, {20, "X2", "Fabb. Disposiz."}, {38, "X3", "Fabb. PackList"}};
    for (const auto& x : flags) {
        get::addGet(list, 8, x.col, get::fieldVar("KS_COMP", x.field), x.field, "!");
        ui::GetSet("check", list);
        ui::GSay(8, x.col + 2, Value(std::string(x.label)));
    }
    ui::GSay(10, 2, Value(std::string("Componente presente in:")));
    // The browse is built while KS_MOD_R is current, and KS_COMP is selected again right after it
    // for the rest of the form.
    select("KS_MOD_R");
    ui::TableBrowse* b = ui::GetBrowse(list, 11, 2, f.MaxRow() - 4, f.MaxCol() - 5,
                                       Value(std::string("comp_in_mod")), Value(std::string("N")));
    if (b) b->onItemSelected([b] { comp_in_mod(b); });
    select("KS_COMP");
    ui::PBUTT("exit");
    if (level1) {
        ui::PBUTT("ok");
        ui::PBUTT("canc");
    }
    // The binding lasts until this function returns, so Alt+D opens the details during this read
    // and not on the key screen.
    event::ScopedBinding altD(kAltD, [](const Value&, const Value&, event::EventTarget*) {
        // comp_dett takes its record from the current area, and the cursor may be in the model
        // list when the key is pressed, so KS_COMP is selected first.
        table::WorkArea& c = select("KS_COMP");
        comp_dett("Componente", base::Padr(text(c, "COD"), 10));
        return Value();
    });
    return ui::GRead(list, level1 ? 1 : -1);
}

} // namespace

Value comp_ins() {
    macro::RunningProgram program("comp_ins");
    // Must be set before the screens run: open and comp_dett read sys_liv and so see the level
    // worked out from the user's level and the rights of the menu row "Componenti".
    LevelOverride level(componentLevel(ui::sysLiv(), shell::rightsRowLevel("Componenti", shell::sysGroup())));
    macro::PrivateScope scope;
    scope.declare("comp_cod", Value(std::string(10, ' ')));
    table::WorkArea& rows = select("KS_MOD_R");
    // Taken before open narrows the rows; later the caller's place could no longer be read.
    const RowsPlace before = remember(rows);
    table::WorkArea& comps = select("KS_COMP");
    comps.setOrder(1);
    comps.goTop();
    ui::GForm(std::string_view(season() + " - Scheda Componenti"), 32, 65, std::string_view("C"));
    ui::GInfo(std::string_view("merc\\comp"), std::string_view("Tabella componenti di merceria"));
    // Filled by open and used by leave, so the notes are rewritten for the code that was opened
    // even if comp_cod has changed since.
    std::string code;
    bool level1 = false;
    const auto close = [&] {
        putBack(select("KS_MOD_R"), before);
        select("KS_COMP").unlock();
    };
    masters::KeyScreens k;
    k.readKey = [] {
        table::WorkArea& c = select("KS_COMP");
        // At eof, as in an empty table, ten blanks are proposed; otherwise the code of the current
        // record.
        macro::assignVariable("comp_cod", Value(c.eof() ? std::string(10, ' ') : base::Padr(text(c, "COD"), 10)));
        ui::Puli("UP_DN");
        get::GetList keys;
        ui::GSay(0, 2, Value(std::string("Cod.")));
        get::addGetAtCursor(keys, get::varByName("comp_cod"), "m->comp_cod", "@K!");
        ui::GetSet("...", keys);
        for (const char* b : {"ok", "exit", "stampa"}) ui::PBUTT(b);
        // F9 merely ends the read here. Its key code is then handled by otherKey, so the printout
        // starts after the key read is over and its binding is gone.
        event::ScopedBinding f9(event::K_F9, ui::endReadAction);
        return ui::GRead(keys, 0);
    };
    k.otherKey = [](int key) {
        if (key == event::K_F9) comp_stampa();
    };
    k.open = [&]() -> std::optional<bool> {
        code = variableText("comp_cod", 10);
        level1 = ui::sysLiv() == 1;
        select("KS_COMP");
        // Gives a new record its kind: the first two characters of the first configured entry, or
        // "AC" when there is none.
        const auto fill = [](table::WorkArea& n) {
            const std::vector<std::string> kinds = siteList("sys_aCmpTipo");
            n.fieldPut("CMP_TIPO", Value(kinds.empty() ? std::string("AC") : kinds[0].substr(0, 2)));
        };
        if (const std::optional<bool> isNew = openSeasonRecord(code, level1, kRoutine, "componente : ", fill)) {
            table::WorkArea& r = select("KS_MOD_R");
            r.setOrder(2);
            // The narrowing happens just when a record was opened; otherwise close restores
            // KS_MOD_R and nullopt reports that there is nothing to edit.
            narrow(r, code);
            r.goTop();
            return isNew;
        }
        close();
        return std::nullopt;
    };
    k.readRecord = [&](bool isNew) {
        const int done = editScreen(isNew, level1);
        select("KS_COMP");
        return done;
    };
    k.leave = [&](int done, bool isNew) {
        // Confirmation at edit level carries the component's changes into the model notes. Any
        // other ending is tested for deletion, so one pass never does both.
        if (done == event::K_PGDN && level1) rewriteModelNotes(code);
        else if (masters::deletesRecord(done, isNew, level1)) deleteComponent(isNew);
    };
    k.close = close;
    masters::runKeyScreens(k);
    ui::GForm();
    putBack(select("KS_MOD_R"), before);
    return Value(true);
}

// Accepts a blank, or a code found exactly in the season; anything else opens a pick list, and
// closing that without a choice refuses the field. The get is bound to the KS_COMP record being
// edited, and the search uses the same area, so record and order are saved first.
bool comp_alt() {
    const get::GetPtr g = get::GETACTIVE();
    if (!g) return true;
    const Value v = g->varGet();
    const std::string value = v.isText() ? v.text() : std::string();
    if (base::Trim(value).empty()) return true;
    table::WorkArea& c = select("KS_COMP");
    const std::uint32_t rec = c.recNo();
    const int order = c.order();
    c.setOrder(1);
    bool ok = c.seek(Value(season() + base::Padr(value, 10)), false);
    if (!ok) {
        // The soft seek on the trimmed text starts the list near what was typed: "BT" leads to the
        // first code at or after "BT" in the season.
        c.seek(Value(season() + base::Trim(value)), true);
        const dict::MatchEntry* e = dict::z_match("comp_cod");
        std::string picked;
        if (e && ui::MatchTab(*e)) {
            // Read before the area goes back, while it still stands on the chosen row.
            picked = select("KS_COMP").fieldGet("COD").text();
            ok = true;
        }
        table::WorkArea& back = select("KS_COMP");
        back.setOrder(1);
        // Must come before varPut, which writes through to the current record: without it the
        // chosen code would land in the component just picked.
        back.goTo(rec);
        if (ok) {
            g->varPut(Value(picked));
            // The value was put by code and not typed, so the get and the read are marked as
            // changed by hand.
            g->setChanged(true);
            g->display();
            get::READUPDATED(true);
        }
    }
    table::WorkArea& back = select("KS_COMP");
    // Also covers the exact match, where the seek has moved the area to the alternative component.
    back.setOrder(order);
    back.goTo(rec);
    return ok;
}

// Opens the model of the selected row. Modelli may change the order, scope and record of KS_MOD_R,
// so the list is narrowed to comp_cod again afterwards and the browse starts over from its first
// row.
bool comp_in_mod(ui::TableBrowse* oTB) {
    table::WorkArea& r = select("KS_MOD_R");
    // Eof means that the narrowed list is empty, so there is no model code to open.
    if (r.eof()) {
        ui::Msg("Comp. In Modelli", "Non ci sono modelli con quel componente.", "K", "X");
    } else {
        Modelli(base::Padr(text(r, "MOD_COD"), 7));
        table::WorkArea& back = select("KS_MOD_R");
        back.setOrder(2);
        narrow(back, variableText("comp_cod", 10));
        back.goTop();
        if (oTB) {
            oTB->goTop();
            oTB->refreshAll();
            oTB->forceStable();
        }
    }
    // The edit screen's other fields belong to KS_COMP, so that area is current again on return.
    select("KS_COMP");
    return true;
}

} // namespace kesmo::haberdashery
