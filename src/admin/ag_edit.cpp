// The agenda entry form "Scheda Evento": a new entry numbered under the
// table's numbering lock, an existing one edited under its record lock or
// shown read-only without one; the note kept as numbered lines of AG_MEMO.
#include <memory>
#include <string>
#include <vector>

#include "admin/agenda.hpp"
#include "admin/agenda_table.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/get/get.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/functions.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/numbering_lock.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "platform/window/mle.hpp"
#include "platform/window/static_text.hpp"
#include "shell/computer_time.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/lookup.hpp"
#include "ui/memo_rows.hpp"
#include "ui/memo_tabs.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/read_engine.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace admin {
namespace {

using base::Value;

constexpr int kLastSequence = 99999;

table::WorkArea& agenda() {
    ui::GSelect("AGENDA");
    return *table::current();
}

// The addressees: every user but the administrator (the first record of
// USER), after the entry for all. Each begins with the user's number.
std::vector<std::string> addressees() {
    std::vector<std::string> out;
    table::KeepArea keep;
    int width = 10;
    if (ui::GSelect("USER")) {
        table::WorkArea& u = *table::current();
        keep.position(u);
        if (const int pos = u.fieldPos("USERID")) width = u.field(pos).length;
        out.push_back("   -" + base::Padr("<tutti>", width));
        u.setOrder(0);
        u.goTop();
        for (u.skip(); !u.eof(); u.skip()) out.push_back(fieldText(u, "UTNR") + "-" + fieldText(u, "USERID"));
    } else {
        out.push_back("   -" + base::Padr("<tutti>", width));
    }
    return out;
}

// The next number of the year part of the working date, drawn and written
// into the new record `rec` under the numbering lock; "" when the year's
// numbers are used up or the lock could not be had.
std::string numberNewEntry(table::WorkArea& w, std::uint32_t rec, const std::string& yy) {
    table::NumberingLock lock(w.path());
    if (!lock.held()) return {};
    const base::BlockPtr filter = w.filter();
    w.setFilter(nullptr);
    w.goTop();
    int next = 1;
    if (ui::GSeek(Value(yy), false, 2, true)) next = static_cast<int>(base::Val(base::Right(fieldText(w, "N_EVENTO"), 5))) + 1;
    w.setFilter(filter);
    if (next > kLastSequence) return {};
    const std::string number = yy + "/" + base::StrZero(next, 5);
    w.goTo(rec);
    w.fieldPut("N_EVENTO", Value(number));
    // Written at once, before the lock goes, so the next workstation reads it.
    w.goTo(rec);
    return number;
}

// Removes an abandoned new entry: no note lines were written for it.
void dropNew(table::WorkArea& w) {
    w.deleteRecord();
    w.skip();
    w.goBottom();
}

// The post-validation of the customer field: its name beside it, the contact
// person and the agent from the customer.
bool customerValid(get::Get& g, window::StaticText* oDesCli) {
    if (!ui::fieldChanged(g)) return true;
    const Value codice = g.varGet();
    const std::string code = codice.isText() ? codice.text() : std::string();
    ui::Descriz_cli(Value("C" + code), oDesCli);
    get::GetPtr interlo, codAge;
    for (const get::GetPtr& f : ui::Getlist()) {
        if (!f) continue;
        const std::string name = get::GetVarName(*f);
        if (name == "INTERLO") interlo = f;
        else if (name == "COD_AGE") codAge = f;
    }
    std::string contact, agent;
    {
        table::KeepArea keep;
        if (ui::GSelect("Q_CLIENT") && table::current()->seekIn(1, Value("C" + code), false)) {
            contact = fieldText(*table::current(), "INTERLO");
            agent = fieldText(*table::current(), "COD_AGE");
        }
    }
    for (auto [f, v] : {std::pair{interlo, contact}, std::pair{codAge, agent}}) {
        if (!f) continue;
        f->varPut(Value(v));
        f->display();
    }
    return true;
}

} // namespace

bool Ag_cli_val(window::StaticText* oDesCli) {
    const get::GetPtr g = get::GETACTIVE();
    return g ? customerValid(*g, oDesCli) : true;
}

bool Ag_Edit(base::Date d_data, bool lNew, bool lRapportini) {
    macro::RunningProgram running("AG_EDIT");
    const std::vector<std::string> states{kStatoAttivita, kStatoMessaggio, kStatoSospeso, kStatoChiuso};
    const std::vector<std::string> users = addressees();
    table::WorkArea* w = &agenda();
    const Value snapshot = ui::SaveRecord();
    const std::string utnr = ui::sysUtnr();
    const int liv = ui::sysLiv();
    bool mayEdit = true, opened = false, result = false;

    auto leave = [&]() {
        if (opened) ui::GForm();
        if (table::WorkArea* m = table::area("AG_MEMO")) {
            m->setScope(std::nullopt, std::nullopt);
            m->unlock();
        }
        if (table::WorkArea* a = table::area("AGENDA")) {
            a->unlock();
            table::select("AGENDA");
        }
        return result;
    };

    if (lNew) {
        if (!ui::NetFunz("APPEND BLANK")) return leave();
        w = table::current();
        const std::uint32_t rec = w->recNo();
        const std::string yy = base::Right(base::StrZero(ui::sysData().year(), 4), 2);
        const std::string number = numberNewEntry(*w, rec, yy);
        if (number.empty()) {
            w->goTo(rec);
            dropNew(*w);
            ui::Msg("Agenda", "Numerazione delle schede esaurita per l'anno " + yy + ".", "K", "X");
            return leave();
        }
        if (liv > 1) w->setFilter(visibilityFilter(utnr));
        w->goTo(rec);
        w->fieldPut("DATA", Value(d_data));
        const std::string now = shell::computerTime();
        w->fieldPut("ORA", Value(now.substr(0, 2) + ":" + now.substr(3, 2)));
        w->fieldPut("UTN_DA", Value(utnr));
        w->fieldPut("STATO", Value(kStatoAttivita));
    } else {
        if (!ui::IsRecord()) return leave();
        mayEdit = mayChange(readEntry(*w), utnr, liv);
        // Only an entry the user may change is locked: showing takes no lock.
        if (mayEdit) {
            if (!ui::NetFunz("RLOCK")) return leave();
        }
    }
    const std::string number = fieldText(*w, "N_EVENTO");

    std::string note;
    if (ui::GSelect("AG_MEMO")) {
        table::WorkArea& m = *table::current();
        m.setOrder(1);
        m.setScope(Value(number), Value(number));
        m.goTop();
        note = ui::Dbf2Memo();
    }
    w = &agenda();

    macro::PrivateScope scope;
    scope.declare("tipo", Value(std::string("C")));
    const std::string mode = lNew ? "NEW" : mayEdit ? "EDIT" : "VIEW";
    ui::GForm(std::string("Scheda Evento") + (mayEdit ? "" : "(Sola Lettura)"), lRapportini ? 26 : 20, 63,
              std::string_view("C"));
    opened = true;
    window::Form& f = *ui::currentForm();
    ui::Puli("DN_UP_FR" + mode);
    ui::GInfo(std::string_view("ag_edit"));

    get::GetList list;
    auto field = [&](int row, int col, const char* label, const char* name, std::string picture) -> get::Get& {
        ui::GSay(row, col, Value(std::string(label)));
        return get::addGetAtCursor(list, get::fieldVar("AGENDA", name), name, std::move(picture));
    };
    field(0, 2, "N. Evento", "N_EVENTO", "");
    ui::GetSet("false", list, {}, false);
    field(0, 12, "Tipo/Stato", "STATO", "@K!");
    ui::GetSet("list", list, [states](get::Get&) { return ui::CmdList(states); });
    if (!lRapportini) {
        get::Get& per = field(0, 26, "Per", "UTN_A", "@K 999");
        ui::GetSet("list", list, [users](get::Get&) { return ui::CmdList(users); });
        ui::GSay(per.row(), per.col() + per.width() + 2, Value(std::string("(vuoto = per tutti)")));
    }
    field(4, 2, "Data", "DATA", "");
    ui::GetSet("date", list);
    field(4, 16, "Ora", "ORA", "99:99");
    ui::GetSet("time", list, [](get::Get&) { return ui::GetTime(); });
    field(4, 25, "Oggetto", "DESCRIZ", "@K");
    int lastRow = 5;
    if (lRapportini) {
        auto label = std::make_shared<window::StaticText*>(nullptr);
        field(7, 2, "Cliente", "CODICE", "@K!");
        ui::GetSet("...", list, [label](get::Get& g) { return customerValid(g, *label); });
        *label = ui::Descriz_cli(Value("C" + fieldText(*w, "CODICE")));
        field(10, 2, "Referente", "INTERLO", "");
        field(10, 35, "Agente", "COD_AGE", "@K!");
        ui::GetSet("...", list);
        lastRow = 11;
    }
    ui::GSay(lastRow + 2, 2, Value(std::string("Note")));
    window::Mle* memo = ui::GetMemo(list, lastRow + 3, 2, f.MaxRow() - 4, f.MaxCol() - 2, note, mayEdit ? "X" : "N");
    ui::PBUTT("exit");
    if (mayEdit) ui::PBUTT("ok");
    ui::Getframe(list);

    bool fieldsChanged = false, notesChanged = false;
    for (;;) {
        int key;
        {
            event::ScopedBinding f4(event::hotKeys(), event::K_F4,
                                    [](const Value&, const Value&, event::EventTarget*) -> Value {
                                        if (macro::functionExists("prcomm_F4CliArt"))
                                            return macro::callFunction("prcomm_F4CliArt");
                                        return Value(true);
                                    });
            key = ui::GRead(list, mayEdit ? 0 : -1);
        }
        fieldsChanged = fieldsChanged || get::READUPDATED();
        if (memo && memo->changedFlag()) {
            note = memo->text();
            notesChanged = true;
        }
        w = &agenda();
        auto storeNote = [&] {
            if (!notesChanged) return;
            ui::Memo2Dbf("AG_MEMO", note);
            agenda();
        };
        if (key == event::K_ESC || key == event::E_CLOSE) {
            if (fieldsChanged || notesChanged) {
                const std::string answer =
                    ui::Msg("Editing Record", "Salvare le modifiche effettuate?", "SNA", "!");
                if (answer == "A") continue;
                if (answer == "S") {
                    storeNote();
                    result = true;
                } else if (lNew) {
                    dropNew(*w);
                } else {
                    ui::RestRecord(snapshot);
                }
            } else if (lNew) {
                dropNew(*w);
            }
            break;
        }
        if (key == event::K_PGDN) {
            storeNote();
            result = fieldsChanged || notesChanged;
            break;
        }
    }
    return leave();
}

} // namespace admin
