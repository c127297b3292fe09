#include "customers/labels/retail_screens.hpp"

#include <algorithm>
#include <array>

#include "customers/kesmo/base/season.hpp"
#include "customers/labels/job_settings.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "shell/settings_store.hpp"
#include "ui/browse_read.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/read_engine.hpp"
#include "ui/table_access.hpp"

namespace labels {

using base::Value;

namespace {

std::string text(const char* name) {
    const Value* v = macro::findVariable(name);
    return v && v->isText() ? v->text() : std::string();
}
double number(const char* name) {
    const Value* v = macro::findVariable(name);
    return v && v->isNumber() ? v->number() : 0;
}

// The three lines of heading n, 32 characters each, into cTitolo1..3.
void loadHeading(int n) {
    const std::string lines = base::Padr(n > 0 ? readHeading(n) : std::string(), 96);
    macro::assignVariable("cTitolo1", Value(lines.substr(0, 32)));
    macro::assignVariable("cTitolo2", Value(lines.substr(32, 32)));
    macro::assignVariable("cTitolo3", Value(lines.substr(64, 32)));
}

constexpr std::array<const char*, 7> kOptionValues = {"nTitolo", "cTitolo1", "cTitolo2", "cTitolo3",
                                                      "xStConf", "xStHead",  "nAddImp"};

} // namespace

bool nv_etich_dett() {
    macro::RunningProgram program("nv_etich_dett");
    event::ClearTypeahead();
    table::WorkArea* cur = table::current();
    const std::string alias = cur ? cur->alias() : std::string();
    std::string key;
    if (table::WorkArea* job = table::area("NV_ETI_R"); job && !job->eof())
        key = base::Padr(job->fieldGet("MOD").text(), 7) + base::Padr(job->fieldGet("ETINV_C").text(), 4);
    ui::GSelect("NV_ETI_D");
    ui::GSeek(Value(key), true, 1);
    ui::GForm(std::string_view("Dettagli Art."), 30, 50, std::string_view("M"));
    ui::Puli("DN");
    window::Form& f = *ui::currentForm();
    get::GetList list;
    ui::GetBrowse(list, 1, 1, f.MaxRow() - 4, f.MaxCol() - 4, Value(std::string("etinv_d")), Value(std::string("C")));
    ui::PBUTT("exit");
    ui::GRead(list);
    ui::GForm();
    if (!alias.empty()) table::select(alias);
    return true;
}

bool nv_etich_d_v() {
    const get::GetPtr g = get::GETACTIVE();
    const std::string name = g ? base::Lower(base::Trim(g->name())) : std::string();
    if (name != "xanim") return true;
    if (ui::chk()) return true;
    // Esc on the pick list: the cell keeps the value it had, also when what
    // was typed had already reached the record on leaving the cell.
    g->varPut(g->original());
    g->updateBuffer();
    g->display();
    return false;
}

bool nv_etich_d_ins() {
    if (table::WorkArea* w = table::current()) {
        w->fieldPut("STAG", Value(kesmo::currentSeason()));
        w->commit();
    }
    return true;
}

std::vector<std::string> headingNameList(const std::string& t) {
    std::vector<std::string> out;
    std::size_t at = 0;
    for (;;) {
        const std::size_t open = t.find('"', at);
        if (open == std::string::npos) break;
        const std::size_t close = t.find('"', open + 1);
        if (close == std::string::npos) break;
        out.push_back(t.substr(open + 1, close - open - 1));
        at = close + 1;
    }
    return out;
}

bool nv_etich_opt() {
    macro::RunningProgram program("nv_etich_opt");
    const std::string cTitle = "Config. Etichette";
    std::array<Value, kOptionValues.size()> aOldVal;
    for (std::size_t i = 0; i < kOptionValues.size(); ++i) aOldVal[i] = macro::variable(kOptionValues[i]);
    ui::GForm(std::string_view(cTitle), 21, 50, std::string_view("C"));
    ui::Puli("DN");
    window::Form& f = *ui::currentForm();
    if (number("nTitolo") == 0) {
        macro::assignVariable("nTitolo", Value(1.0));
        saveHeadingNames(defaultHeadingNames());
    }
    macro::PrivateScope scope;
    base::Array names;
    for (const std::string& n : headingNameList(shell::ReadIni(kRetailSettings, "tit_label", 100)))
        names.push_back(Value(n));
    const std::size_t pos = static_cast<std::size_t>(number("nTitolo"));
    // A heading number past the stored names shows a blank choice.
    const std::string chosen = pos >= 1 && pos <= names.size() ? names[pos - 1].text() : std::string();
    scope.declare("aTScelta", Value(std::move(names)));
    scope.declare("cTScelta", Value(base::Padr(chosen, 13)));
    const double centre = f.MaxCol() / 2.0;
    get::GetList list;
    ui::SayStyle bold;
    bold.justy = 0;
    bold.cType = "B";
    ui::GSay(1, centre, Value(std::string("STAMPA")), bold);
    ui::labelTo(3, 12, "Intestazione");
    get::addGetAtCursor(list, get::varByName("cTScelta"), "cTScelta", "@K!");
    ui::GetSet("list", list, [](get::Get&) { return nv_etich_opt_v(); });
    for (int i = 0; i < 3; ++i) {
        const char* line = kOptionValues[static_cast<std::size_t>(i) + 1];
        ui::labelTo(5 + i, 12, "");
        get::addGetAtCursor(list, get::varByName(line), line, "@K");
    }
    ui::labelTo(9, 43, "Per ogni gruppo: Chiedi conferma");
    get::addGetAtCursor(list, get::varByName("xStConf"), "xStConf", "!");
    ui::GetSet("check", list);
    ui::labelTo(11, 43, "Aggiungi Cover");
    get::addGetAtCursor(list, get::varByName("xStHead"), "xStHead", "!");
    ui::GetSet("check", list);
    ui::Ubarra(13, 1, 13, f.MaxCol() - 1);
    ui::GSay(14, centre, Value(std::string("IMPORTAZIONE")), bold);
    ui::labelTo(16, 41, "Aumento delle quantita' importate del ");
    get::addGetAtCursor(list, get::varByName("nAddImp"), "nAddImp", "@K 999");
    ui::GSay(16, 45, Value(std::string("%")));
    ui::PBUTT("ok");
    ui::PBUTT("exit");
    const int key = ui::GRead(list);
    if (key == event::K_PGDN && ui::Msg(cTitle, "Confermi i valori inseriti?", "SN", "?") == "S") {
        const char* c = kRetailSettings;
        const int heading = static_cast<int>(number("nTitolo"));
        shell::SaveIni(c, "----------", "Dati di default per le etichette NVR");
        shell::SaveIni(c, "n.etich", countText(number("nEtichMax"), 3));
        shell::SaveIni(c, "naddimp", countText(number("nAddImp"), 3));
        shell::SaveIni(c, "xstconf", base::Padr(text("xStConf"), 1));
        shell::SaveIni(c, "xsthead", base::Padr(text("xStHead"), 1));
        shell::SaveIni(c, "tit_num", countText(heading, 1));
        saveHeading(heading, base::Padr(text("cTitolo1"), 32) + base::Padr(text("cTitolo2"), 32) +
                                 base::Padr(text("cTitolo3"), 32));
    } else {
        for (std::size_t i = 0; i < kOptionValues.size(); ++i) macro::assignVariable(kOptionValues[i], aOldVal[i]);
    }
    ui::GForm();
    return true;
}

bool nv_etich_opt_v() {
    std::vector<std::string> names;
    if (const Value* a = macro::findVariable("aTScelta"); a && a->isArray())
        for (const Value& e : a->array()) names.push_back(e.isText() ? e.text() : std::string());
    const bool ok = ui::CmdList(names);
    const get::GetPtr g = get::GETACTIVE();
    const Value v = g ? g->varGet() : macro::variable("cTScelta");
    const std::string chosen = base::Trim(v.isText() ? v.text() : std::string());
    double n = 0;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (base::Trim(names[i]) == chosen) {
            n = static_cast<double>(i + 1);
            break;
        }
    macro::assignVariable("nTitolo", Value(n));
    loadHeading(static_cast<int>(n));
    for (const get::GetPtr& field : ui::Getlist())
        if (field && field != g) {
            field->updateBuffer();
            field->display();
        }
    return ok;
}

} // namespace labels
