// The repair of a duplicated stock-movement number, and the error-handler test.
#include "admin/fix_mag.hpp"

#include <string>

#include "platform/base/error.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/get/get.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "shell/gauge.hpp"
#include "ui/form_stack.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"
#include "platform/event/codes.hpp"

namespace admin {
namespace {

using base::Value;

constexpr int kLastNumber = 999999;

std::string textVar(const char* name) {
    const Value* v = macro::findVariable(name);
    return v && v->isText() ? v->text() : std::string();
}

std::string numMag(const table::WorkArea& w) {
    const Value v = w.fieldGet("NUM_MAG");
    return v.isText() ? v.text() : std::string();
}

// Renumbers every movement but the first of annomag + num_mag; how many were
// renumbered, or -1 when no movement has them.
int repair(table::WorkArea& w, const std::string& annomag, const std::string& num_mag) {
    const Value key(annomag + num_mag);
    if (base::Trim(annomag).empty() || !w.seek(key, false)) return -1;
    const std::uint32_t kept = w.recNo();
    w.seek(Value(annomag), false, true);
    int next = static_cast<int>(base::Val(numMag(w))) + 1;
    int count = 0;
    shell::GaugeGuard gauge("Correzione " + annomag + "/" + num_mag);
    // Each renumbered movement leaves the group, so every pass finds the one
    // before it: the last of the group gets the lowest new number.
    while (w.seek(key, false, true) && w.recNo() != kept) {
        if (next > kLastNumber) {
            gauge.close();
            ui::Msg("Dulp.Mov.Mag",
                    "Numerazione dei movimenti esaurita per l'anno " + annomag + ";(ultimo numero 999999).", "K",
                    "X");
            return count;
        }
        w.fieldPut("NUM_MAG", Value(base::StrZero(next, 6)));
        shell::Gauge2(base::Trim(w.fieldGet("ANNOMAG").text()) + "/" + numMag(w));
        ++next;
        ++count;
    }
    w.commit();
    gauge.close();
    return count;
}

} // namespace

bool FIXMAG() {
    macro::RunningProgram running("FIXMAG");
    if (!ui::NetFunz("XUSE Q_MOVMAG")) return false;
    ui::GSelect("Q_MOVMAG");
    table::WorkArea& w = *table::current();
    w.setOrder(1);
    w.goTop();

    macro::PrivateScope scope;
    scope.declare("annomag", Value(base::StrZero(ui::sysData().year(), 4)));
    scope.declare("num_mag", Value(std::string("000001")));

    ui::GForm(std::string_view("Fix duplicati Mov. Mag."), 8, 40, std::string_view("C"));
    ui::Puli("DN");
    get::GetList list;
    ui::GSay(2, 12, Value(std::string("Anno")), {.justy = 1});
    get::addGetAtCursor(list, get::varByName("annomag"), "m->annomag", "@K 9999", [](get::Get& g) {
        const Value v = g.varGet();
        return base::Val(v.isText() ? v.text() : std::string()) >= 1992;
    });
    ui::GetSet("...", list);
    ui::GSay(2, 30, Value(std::string("Numero")), {.justy = 1});
    get::addGetAtCursor(list, get::varByName("num_mag"), "m->num_mag", "@K", [](get::Get& g) {
        ui::riempi();
        const Value v = g.varGet();
        return base::Val(v.isText() ? v.text() : std::string()) > 0;
    });
    ui::PBUTT("ok");
    ui::PBUTT("exit");
    ui::Getframe(list);

    for (;;) {
        const int key = ui::GRead(list, 0);
        if (key == event::K_ESC || key == event::E_CLOSE) break;
        table::select("Q_MOVMAG");
        const std::string annomag = textVar("annomag"), num_mag = textVar("num_mag");
        const int count = repair(w, annomag, num_mag);
        if (count < 0)
            ui::Msg("Errore", "Anno/numero inesistente", "K", "!");
        else if (count > 0)
            ui::Msg("Dulp.Mov.Mag", "Duplicazioni corrette", "K", "I");
        else
            ui::Msg("Dulp.Mov.Mag", "Duplicati inesistenti.", "K", "!");
    }
    ui::GForm();
    return true;
}

void ERRORE() {
    macro::RunningProgram running("ERRORE");
    const std::string name = "FILE_ERR";
    if (table::use(name) != table::OpenResult::Ok) throw base::RuntimeError("Apertura archivio fallita", name);
    table::closeArea();
    throw base::RuntimeError("Apertura archivio fallita", name);
}

} // namespace admin
