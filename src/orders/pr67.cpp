// pr67, the explosion of the weekly plans into the orders of one date.
#include <cstdint>
#include <string>
#include <vector>

#include "orders/standing_orders.hpp"
#include "orders/standing_parts.hpp"
#include "parties/layout.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "ui/form_stack.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/toolkit_settings.hpp"

namespace orders {

using base::Value;
using namespace standing;

namespace {

// One row of the date's orders, as it goes into ESPRIORD.
struct OrderRow {
    Value tipo, codice, cod_art, descriz, qta;
};

// The rows of date d from the plans not suspended on it, in the order of
// the plans and of their rows.
std::vector<OrderRow> plannedRows(base::Date d) {
    std::vector<OrderRow> out;
    const int weekday = weekdayNumber(d);
    if (weekday == 0) return out;
    ui::GSelect(kPlans);
    table::WorkArea& plans = *table::current();
    ui::GSelect(kPlanRows);
    table::WorkArea& rows = *table::current();
    plans.setOrder(1);
    rows.setOrder(1);
    for (plans.goTop(); !plans.eof(); plans.skip(1)) {
        // An empty date is earlier than every date.
        if (d >= plans.fieldGet("SODATADA").date() && d <= plans.fieldGet("SODATAA").date()) continue;
        const std::string key = plans.fieldGet("TIPO").text() + plans.fieldGet("CODICE").text();
        for (rows.seek(Value(key)); !rows.eof(); rows.skip(1)) {
            if (rows.fieldGet("TIPO").text() + rows.fieldGet("CODICE").text() != key) break;
            if (base::Val(rows.fieldGet("NGIORNO").text()) != weekday) continue;
            out.push_back({plans.fieldGet("TIPO"), plans.fieldGet("CODICE"), rows.fieldGet("COD_ART"),
                           rows.fieldGet("DESCRIZ"), rows.fieldGet("QTA")});
        }
    }
    return out;
}

} // namespace

bool explodeDate(base::Date d) {
    const std::vector<OrderRow> planned = plannedRows(d);
    ui::GSelect(kExploded);
    table::WorkArea& w = *table::current();
    if (!ui::NetFunz("FLOCK")) {
        ui::Msg("Esplosione Ordini", "Archivio degli ordini pianificati in uso da altro utente.;"
                                     "Gli ordini del " + base::Dtoc(d) + " non sono stati ricalcolati.",
                "K", "!");
        return false;
    }
    std::vector<std::uint32_t> old;
    for (w.goTop(); !w.eof(); w.skip(1))
        if (w.fieldGet("DATA").date() == d) old.push_back(w.recNo());
    // The records the new rows need beyond the old ones are appended before
    // anything is written: an append refused changes nothing.
    std::vector<std::uint32_t> slots = old;
    const auto dropAppended = [&] {
        for (std::size_t i = old.size(); i < slots.size(); ++i) {
            w.goTo(slots[i]);
            w.deleteRecord();
        }
        w.commit();
        w.unlock();
    };
    try {
        while (slots.size() < planned.size()) {
            if (!w.appendBlank()) {
                dropAppended();
                ui::Msg("Esplosione Ordini", "Impossibile aggiungere le righe degli ordini.;Gli ordini del " +
                                                 base::Dtoc(d) + " non sono stati ricalcolati.",
                        "K", "!");
                return false;
            }
            slots.push_back(w.recNo());
        }
    } catch (...) {
        // A write error (a full disk): the old rows stand, the error goes on to be told.
        dropAppended();
        throw;
    }
    for (std::size_t i = 0; i < slots.size(); ++i) {
        w.goTo(slots[i]);
        if (i >= planned.size()) {
            w.deleteRecord();
            continue;
        }
        const OrderRow& r = planned[i];
        if (w.deleted()) w.recall();
        w.fieldPut("TIPO", r.tipo);
        w.fieldPut("CODICE", r.codice);
        w.fieldPut("DATA", Value(d));
        w.fieldPut("COD_ART", r.cod_art);
        w.fieldPut("DESCRIZ", r.descriz);
        w.fieldPut("QTA", r.qta);
    }
    w.commit();
    w.unlock();
    return true;
}

bool pr67() {
    macro::RunningProgram running("pr67");
    macro::PrivateScope scope;
    scope.declare("data", Value(ui::sysData()));
    scope.declare("tasto", 0.0);
    ui::GForm("Esplosione Ordini", 15, 61, "M");
    ui::Puli("DN");
    get::GetList list;
    parties::Layout p(list);
    p.label(1, 30, "Data Esplosione").field("data");
    p.kind("date");
    ui::GSay(3, 4, Value(std::string("Attenzione ricalcola tutti i dati del giorno cancellando quelli vecchi")));
    ui::PBUTT("esci");
    ui::PBUTT("ok");
    ui::Getframe(list);
    int key = ui::GRead(list, 0);
    if (key == event::E_CLOSE) key = event::K_ESC;
    macro::assignVariable("tasto", double(key));
    if (key != event::K_ESC && ui::GSelect(kPlans) && ui::GSelect(kPlanRows) && ui::GSelect(kExploded)) {
        ui::ElincON();
        const bool done = explodeDate(macro::variable("data").date());
        ui::Elincoff();
        if (done) ui::Msg("", "Elaborazione Eseguita", "K");
    }
    ui::GForm();
    return true;
}

} // namespace orders
