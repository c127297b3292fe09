/*
 * Lets the user pick a category of the season by code, edit it with its components, and delete it.
 * Categ_comp fills the callbacks of masters::KeyScreens: readKey puts the code into the private
 * variable cat_cod, open takes it from there, finds or creates the KS_CAT_C record and narrows
 * KS_COMP to it, readRecord edits, leave may delete, and close unlocks. The cat_c_ functions work
 * on the row browse inside the edit screen. They share no object with Categ_comp, just the
 * positions of the two work areas, so the browse's row and the category record must stay current.
 */
#include "customers/kesmo/haberdashery/categ_comp.hpp"

#include <optional>

#include "customers/kesmo/haberdashery/rules.hpp"
#include "customers/kesmo/haberdashery/screen_parts.hpp"
#include "customers/kesmo/haberdashery/season.hpp"
#include "masters/master_table.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/compile.hpp"
#include "platform/macro/functions.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "shell/log_add.hpp"
#include "ui/browse_read.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/table_browse.hpp"
#include "ui/toolkit_settings.hpp"

namespace kesmo::haberdashery {

using base::Value;

namespace {

constexpr const char* kRoutine = "CATEG_COMP";

// Callers need the switch as well as the reference, because calls such as ui::NetFunz name no area
// and act on the current one.
table::WorkArea& select(const char* alias) {
    ui::GSelect(alias);
    return *table::current();
}

// Deletes the current category with its components and its column in every
// colour table of the season; refused while a model uses one of them.
void deleteCategory() {
    // The in-use check and the three locks come before the first write, so a refusal at any of
    // them leaves the category, its components and the colour tables unchanged.
    table::WorkArea& cat = select("KS_CAT_C");
    const std::string code = text(cat, "COD");
    if (std::optional<Use> use = modelUsingCategory(code)) {
        tellInUse(kRoutine, "la categoria " + code, *use);
        return;
    }
    if (!ui::NetFunz("RLOCK")) return;
    select("KS_COMP");
    if (!ui::NetFunz("FLOCK")) return;
    table::WorkArea& colours = select("KS_TAB_C");
    colours.setOrder(1);
    if (!ui::NetFunz("FLOCK")) return;
    shell::LogAdd(Value("Cancellazione Categoria n. " + code));
    const std::string stag = season();
    const std::string column = text(cat, "TAB_COL_C");
    // A column that names no field of the colour table has nothing to blank.
    if (colours.fieldPos(column) > 0) {
        table::KeepArea keep;
        keep.position(colours);
        // The soft seek lands on the first row at or after the season, so the loop tests STAG
        // itself and ends at the first row of another season, or at once when the season has no
        // colour rows.
        for (colours.seek(Value(stag), true); !colours.eof() && text(colours, "STAG") == base::Trim(stag);
             colours.skip(1))
            colours.fieldPut(column, Value(std::string(6, ' ')));
    }
    {
        table::WorkArea& comp = select("KS_COMP");
        table::KeepArea keep;
        keep.order(comp);
        comp.setOrder(2);
        // Record numbers are collected first and the rows deleted afterwards, so the walk along
        // order 2 does not depend on how skip treats a row just deleted.
        std::vector<std::uint32_t> recs;
        // Order 2 is keyed by season and a four-character category, hence the padding: category
        // "AB" is sought as the season followed by "AB" and two blanks.
        const std::string key = stag + base::Padr(code, 4);
        for (comp.seek(Value(key), true); !comp.eof(); comp.skip(1)) {
            if (text(comp, "STAG") != base::Trim(stag) || text(comp, "CAT_COD") != code) break;
            recs.push_back(comp.recNo());
        }
        for (std::uint32_t r : recs) {
            comp.goTo(r);
            comp.deleteRecord();
        }
        comp.goTop();
    }
    table::WorkArea& c = select("KS_CAT_C");
    c.deleteRecord();
    // Moving off the deleted record, to the next one or back to the last, gives readKey a
    // neighbouring code to propose. An empty table stays at eof and proposes blanks.
    c.skip(1);
    if (c.eof()) c.goBottom();
}

} // namespace

Value Categ_comp() {
    macro::RunningProgram program("Categ_comp");
    macro::PrivateScope scope;
    // The key get binds to this variable by name, so it must be declared before the key screen
    // runs, four blanks wide like the code.
    scope.declare("cat_cod", Value(std::string(4, ' ')));
    constexpr int kEditLevel = 1;
    table::WorkArea& comp = select("KS_COMP");
    comp.setOrder(2);
    comp.goTop();
    table::WorkArea& cats = select("KS_CAT_C");
    cats.setOrder(1);
    cats.goTop();
    ui::GForm(std::string_view(season() + " - Scheda categorie componenti"), 32, 72, std::string_view("C"));
    ui::GInfo(std::string_view("merc\\cat_comp"), std::string_view("tabella categorie componenti"));
    window::Form& f = *ui::currentForm();
    bool level1 = false;
    // Serves both as the close step and inside open when no record was opened. It also unlocks
    // KS_TAB_C, which deleteCategory locks.
    const auto close = [] {
        select("KS_TAB_C").unlock();
        closeWithRows("KS_CAT_C", "KS_COMP", 2);
    };
    masters::KeyScreens k;
    // The proposed code comes from the record the area stands on, so the key screen follows every
    // move or deletion in KS_CAT_C.
    k.readKey = [] {
        table::WorkArea& c = select("KS_CAT_C");
        macro::assignVariable("cat_cod", Value(c.eof() ? std::string(4, ' ') : base::Padr(text(c, "COD"), 4)));
        ui::Puli("UP_DN");
        get::GetList keys;
        ui::GSay(0, 2, Value(std::string("Codice")));
        get::addGetAtCursor(keys, get::varByName("cat_cod"), "m->cat_cod", "@!");
        ui::GetSet("...", keys);
        ui::PBUTT("ok");
        ui::PBUTT("exit");
        return ui::GRead(keys, 0);
    };
    k.open = [&]() -> std::optional<bool> {
        const std::string code = variableText("cat_cod", 4);
        // Read again at each opening and kept in level1, which readRecord and leave use too, so
        // one record is shown and left under the same rights.
        level1 = ui::sysLiv() == kEditLevel;
        select("KS_CAT_C");
        masters::OpenRecord r;
        r.code = code;
        r.tellsBlank = true;
        r.record = categoryRecord(code, kRoutine);
        // The category limit is tested before the level: a user who may not insert is told of the
        // limit when the season is already full.
        r.mayCreate = [&] {
            if (seasonCategories() >= kMaxCategories) refuse(kRoutine, "N. massimo di categorie raggiunto.");
            else if (!level1) refuse(kRoutine, "Inserimento non abilitato.");
            else return true;
            return false;
        };
        r.logNew = "Nuova categoria componente: ";
        r.logEdit = "Edit  scheda: ";
        const std::optional<bool> isNew = masters::openRecord(r);
        if (!isNew) {
            close();
            return std::nullopt;
        }
        table::WorkArea& rows = select("KS_COMP");
        rows.setOrder(2);
        // Padded to the width of the key, so that the rows of category "AB" do not appear under
        // category "A".
        narrow(rows, base::Padr(code, 4));
        rows.goTop();
        select("KS_CAT_C");
        return isNew;
    };
    k.readRecord = [&](bool isNew) {
        ui::Puli(isNew ? "UP_DN_NEW" : "UP_DN_EDIT");
        get::GetList list;
        fieldBelow(list, 0, 2, "Codice", "KS_CAT_C", "COD");
        readOnly(list);
        fieldBelow(list, 0, 12, "Nome", "KS_CAT_C", "NOME", "@K!").postBlock = [](get::Get&) { return cat_c_s1(); };
        fieldBelow(list, 0, 22, "Gruppo", "KS_CAT_C", "SUP", "!");
        pickList(list, siteList("sys_aSupCat"));
        fieldBelow(list, 4, 2, "Descrizione", "KS_CAT_C", "DESCRIZ", "@K");
        ui::GSay(7, 2, Value(std::string("Componenti")));
        ui::TableBrowse* b = ui::GetBrowse(list, 8, 2, f.MaxRow() - 4, f.MaxCol() - 4,
                                           Value(std::string("cat_c_righe")), Value(std::string(level1 ? "C" : "N")));
        // The delete call is a code block that reaches cat_c_del by name, so the two names must
        // stay equal. It is set just when GetBrowse returned a browse.
        if (b) b->deleteCall = macro::evaluate("{||cat_c_del()}");
        ui::PBUTT("exit");
        if (level1) {
            ui::PBUTT("ok");
            ui::PBUTT("canc");
        }
        // Without edit level the read gets -1, the view-only mode, matching the browse's "N" and
        // the absent ok and canc buttons.
        const int done = ui::GRead(list, level1 ? 1 : -1);
        select("KS_CAT_C");
        return done;
    };
    k.leave = [&](int done, bool isNew) {
        if (masters::deletesRecord(done, isNew, level1)) deleteCategory();
    };
    k.close = close;
    masters::runKeyScreens(k);
    ui::GForm();
    return Value(true);
}

bool cat_c_s1() { return true; }

// The new row takes the season and the category of the current KS_CAT_C record, which keeps it
// within the narrowing set by open. The kind is the first two characters of the first configured
// entry, or "AC" when the list is empty.
bool cat_c_s2() {
    const std::string cat = base::Padr(text(select("KS_CAT_C"), "COD"), 4);
    table::WorkArea& comp = select("KS_COMP");
    const std::vector<std::string> kinds = siteList("sys_aCmpTipo");
    comp.fieldPut("STAG", Value(season()));
    comp.fieldPut("CAT_COD", Value(cat));
    comp.fieldPut("CMP_TIPO", Value(kinds.empty() ? std::string("AC") : kinds[0].substr(0, 2)));
    return true;
}

// Names are compared in lower case. Columns without a rule of their own, and a call with no active
// get, fall through to ui::chk.
bool cat_c_valid() {
    const get::GetPtr g = get::GETACTIVE();
    const std::string name = g ? base::Lower(g->name()) : std::string();
    if (name == "cod") return cod_comp_2();
    if (name == "descriz") return true;
    if (name == "cmp_tipo") return ui::CmdList(siteList("sys_aCmpTipo"));
    if (name == "um") return ui::CmdList({"N.", "MT"});
    return ui::chk();
}

// The refusal works by recalling the row, so the row must already be marked deleted when this
// runs. The result is true either way, and a row with a blank code is let go without a look-up.
bool cat_c_del() {
    table::WorkArea& comp = select("KS_COMP");
    const std::string code = text(comp, "COD");
    if (code.empty()) return true;
    if (std::optional<std::string> model = modelUsing(code)) {
        comp.recall();
        tellInUse(kRoutine, "il componente " + code, Use{{}, *model});
    }
    return true;
}

// The edited row may itself be on file under the code, so one holder is accepted and two are a
// clash. With "BT01" on two rows of the season, holders reaches 2, the loop stops and the code is
// refused.
bool cod_comp_2() {
    const get::GetPtr g = get::GETACTIVE();
    if (!g) return true;
    const Value v = g->varGet();
    const std::string value = base::Padr(v.isText() ? v.text() : std::string(), 10);
    table::WorkArea& comp = select("KS_COMP");
    bool ok = true;
    {
        table::KeepArea keep;
        // The search changes both order and record of the area the browse is showing, so its
        // position is kept for the block and given back before any message appears.
        keep.position(comp);
        comp.setOrder(1);
        const std::string stag = season();
        int holders = 0;
        for (comp.seek(Value(stag + value), false); !comp.eof() && holders < 2; comp.skip(1)) {
            if (base::Padr(text(comp, "STAG"), 3) != stag || base::Padr(text(comp, "COD"), 10) != value) break;
            ++holders;
        }
        ok = holders < 2;
    }
    if (!ok) {
        ui::Msg("CODICE ERRATO!", "Il codice " + base::Trim(value) + " e' gia' stato assegnato.", "K", "X");
        // Blanked to the full width of the get's buffer, so the field keeps its length.
        g->varPut(Value(std::string(g->buffer().size(), ' ')));
        g->display();
    }
    return ok;
}

} // namespace kesmo::haberdashery
