#include "customers/kesmo/outlets/movements.hpp"

#include <string>
#include <vector>

#include "customers/kesmo/outlets/price_edit.hpp"
#include "customers/kesmo/outlets/scan.hpp"
#include "customers/kesmo/outlets/screen_state.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "print/print_job.hpp"
#include "shell/session_settings.hpp"
#include "ui/browse_read.hpp"
#include "ui/cmd_list.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/read_engine.hpp"
#include "ui/table_access.hpp"
#include "ui/table_browse.hpp"
#include "ui/toolkit_settings.hpp"

namespace kesmo::outlets {
namespace {

using base::Value;
using namespace event;

const std::vector<std::string> kActions{"AGGIUNGI", "TOGLI   "};

int endOf(const get::Get& g) { return g.col() + g.width(); }

void redisplay() {
    for (const get::GetPtr& g : ui::Getlist()) {
        if (!g) continue;
        if (g->hasFocus()) g->reset();
        else g->updateBuffer();
        g->display();
    }
}

void keyDefaults(OutletScreen& s) {
    const base::Date today = ui::sysData();
    s.annosco = Value(base::StrZero(today.year(), 4));
    s.num_sco = Value(nextMovementNumber(outletRows(), s.key().year));
    s.dat_sco = Value(today);
    s.type = Movement::Sale;
    s.tipoazi = Value(kActions[0]);
    s.xReso = Value(std::string(" "));
    s.barcode = Value(std::string(12, ' '));
    s.sconto = Value(shell::sysNumber("sys_spcSconto"));
    s.sconto1 = Value(0.0);
}

int keyForm(OutletScreen& s) {
    keyDefaults(s);
    ui::Puli("UP_DN");
    get::GetList list;
    ui::labelTo(1, 14, "Anno/Numero");
    get::Get& year = get::addGet(list, 1, 15, get::varOf(s.annosco), "annosco", "@K!",
                                 [](get::Get&) { return ui::riempi(); });
    get::addGet(list, 1, endOf(year) + 1, get::varOf(s.num_sco), "num_sco", "@K 999999",
                [&s](get::Get&) { return spc_numvalid(s); });
    ui::labelTo(1, 36, "Data");
    get::addGet(list, 1, 37, get::varOf(s.dat_sco), "dat_sco", "@K!");
    ui::PBUTT("ok");
    ui::PBUTT("exit");
    const int key = ui::GRead(list, 0);
    return key == E_CLOSE ? K_ESC : key;
}

// The movement of the key form opened: its type from its first row, the day
// figures outside it.
void openMovement(OutletScreen& s) {
    const MovementTotals day = dayFigures(s.date(), s.key().number);
    s.nCapiGiorn = day.pieces;
    s.nIncassoGiorn = day.takings;
    table::WorkArea& w = outletRows();
    w.setOrder(kTagNumber);
    w.setScope(std::nullopt, std::nullopt);
    s.lNew = !w.seek(Value(s.key().key()), false);
    const std::optional<Movement> m = s.lNew ? std::nullopt : movementOf(w.fieldGet("COD_VEN").text());
    s.type = m == Movement::Load || m == Movement::Unload ? *m : Movement::Sale;
    macro::assignVariable("tipomov", movementType(s.type).description);
}

int movementForm(OutletScreen& s) {
    table::WorkArea& w = outletRows();
    w.setOrder(kTagNumber);
    w.setScope(Value(s.key().key()), Value(s.key().key()));
    w.goTop();
    window::Form& f = *ui::currentForm();
    const int level = ui::sysLiv();
    const bool entry = s.type == Movement::Sale && level < 3;

    ui::Puli(s.lNew ? "UP_DN_NEW" : "UP_DN_EDIT");
    get::GetList list;
    Value tipomov(movementType(s.type).description);
    ui::labelTo(1, 14, "Anno-Numero");
    get::Get& year = get::addGet(list, 1, 15, get::varOf(s.annosco), "annosco", "");
    ui::GetSet("false", list, {}, false);
    get::addGet(list, 1, endOf(year) + 1, get::varOf(s.num_sco), "num_sco", "");
    ui::GetSet("false", list, {}, false);
    ui::labelTo(1, 36, "Data");
    get::addGet(list, 1, 37, get::varOf(s.dat_sco), "dat_sco", "");
    ui::GetSet("false", list, {}, false);
    ui::labelTo(1, 60, "Movimento");
    get::addGet(list, 1, 61, get::varOf(tipomov), "tipomov", "");
    ui::GetSet("false", list, {}, false);

    ui::TableBrowse* browse = nullptr;
    if (entry) {
        ui::GSay(4, 2, Value(std::string("BARCODE")));
        // A full field waits for the Enter that ends a scan.
        get::addGetAtCursor(list, get::varOf(s.barcode), "barcode", "@K!",
                            [&s, &browse](get::Get&) { return spc_barcode(s, browse); })
            .cargo = Value(std::string("_full"));
        ui::GSay(4, 17, Value(std::string("sconto")));
        get::addGetAtCursor(list, get::varOf(s.sconto), "sconto", "@S 999.99");
        ui::GSay(4, 25, Value(std::string("sconto1")));
        get::Get& d1 = get::addGetAtCursor(list, get::varOf(s.sconto1), "sconto1", "@S 999.99");
        ui::GSay(4, endOf(d1) + 4, Value(std::string("Azione")));
        get::Get& act = get::addGetAtCursor(list, get::varOf(s.tipoazi), "tipoazi", "@K!");
        ui::GetSet("list", list, [](get::Get&) { return ui::CmdList(kActions); });
        ui::GSay(4, endOf(act) + 4, Value(std::string("Reso")));
        get::addGetAtCursor(list, get::varOf(s.xReso), "xReso", "!");
        ui::GetSet("check", list);
    }
    outletRows();
    browse = ui::GetBrowse(list, 7, 2, f.MaxRow() - 8, f.MaxCol() - 6, Value(std::string("spaccio_mov")),
                           Value(std::string("N")));
    outletRows();
    if (entry) {
        if (browse) {
            ui::TableBrowse* b = browse;
            b->onItemSelected([&s, b] { spc_prezzo(s, b); });
        }
        ui::PBUTT("ok");
    }
    drawTotals(s, browse);
    ui::PBUTT("exit");
    const int key = ui::GRead(list, level == 3 ? -1 : 0);
    outletRows();
    return key == E_CLOSE ? K_ESC : key;
}

} // namespace

bool spc_numvalid(OutletScreen& s) {
    ui::riempi();
    if (const get::GetPtr g = get::GETACTIVE()) {
        const Value v = g->varGet();
        if (base::Val(v.isText() ? v.text() : std::string()) == 0) return false;
    }
    table::WorkArea& w = outletRows();
    w.setScope(std::nullopt, std::nullopt);
    const bool found = w.seekIn(kTagNumber, Value(s.key().key()), false);
    for (const get::GetPtr& g : ui::Getlist()) {
        if (!g || get::GetVarName(*g) != "DAT_SCO") continue;
        g->preBlock = found ? get::GetBlock{[](get::Get&) { return false; }} : get::GetBlock{};
        g->colorSet = found ? "R+/W*" : "N/W*,W+/B";
    }
    s.dat_sco = found ? w.fieldGet("DAT_SCO") : Value(ui::sysData());
    redisplay();
    return true;
}

bool spaccio_movimenti() {
    macro::RunningProgram running("spaccio_movimenti");
    macro::PrivateScope scope;
    scope.declare("tipomov", movementType(Movement::Sale).description);
    OutletScreen s;
    table::WorkArea& w = outletRows();
    w.setOrder(kTagNumber);
    w.goTop();
    ui::GForm("Movimenti Spaccio", {}, 112, "C");
    ui::GInfo("spc\\movimenti", "Carico/scarico e vendita di spaccio");
    bool edit = false;
    for (;;) {
        if (!edit) {
            const int key = keyForm(s);
            if (key == K_ESC) break;
            if (key != K_PGDN) continue;
            openMovement(s);
            edit = true;
        }
        const int key = movementForm(s);
        if (key == K_ESC) {
            edit = false;
            s.lNew = false;
        } else if (key == K_PGDN && s.type == Movement::Sale && ui::sysLiv() < 3) {
            print::GStampa("spc_stampa_ven", 1, 1, 1, 1, 1);
        }
        table::WorkArea& t = outletRows();
        t.setScope(std::nullopt, std::nullopt);
        t.goTop();
    }
    ui::GForm();
    return true;
}

} // namespace kesmo::outlets
