// The year change: every card emptied for the new ledger year, keeping the
// employee and carrying the hours still available, under the table's
// exclusive open and as a whole or not at all.
#include <optional>
#include <string>
#include <vector>

#include "hours/hours.hpp"
#include "hours/year_swap.hpp"
#include "platform/base/date.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/get.hpp"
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

namespace hours {
namespace {

using base::Value;

// The blank value of a field of type `type`.
Value emptyOf(char type) {
    switch (type) {
    case 'N': return Value(0.0);
    case 'D': return Value(base::Date());
    case 'L': return Value(false);
    default: return Value(std::string());
    }
}

// Opens CONT_DIP again shared, on order `order`, at its top.
void reopenShared(int order) {
    if (table::area(kTable)) {
        table::select(kTable);
        table::closeArea();
    }
    if (ui::NetFunz(std::string("USE ") + kTable)) {
        table::current()->setOrder(order);
        table::current()->goTop();
    }
}

} // namespace

std::string rightLabel(const std::string& label) { return base::Padl(base::Trim(label), 15); }

YearChange changeYear(Session& s, const std::string& newYear, double newLordizz, const std::string labels[5],
                      std::string* problem) {
    // A change the release before recorded in its own file is carried to its
    // end first (a change recorded as an action is looked for once the table
    // is held, below).
    if (olderYearChangeRecorded()) {
        const int was = table::area(kTable) ? table::area(kTable)->order() : 1;
        if (table::area(kTable)) {
            table::select(kTable);
            table::closeArea();
        }
        if (finishYearChange(s.settings) != Interrupted::Finished) {
            if (problem) *problem = "cambio anno precedente non completato";
            reopenShared(was);
            return YearChange::Failed;
        }
        reopenShared(was);
    }
    if (!ui::GSelect(kTable)) return YearChange::Busy;
    const int order = table::current()->order();
    // Alone on the table: no card can be open for editing anywhere.
    const auto alone = [] { return ui::NetFunz(std::string("XUSE ") + kTable) && !table::current()->shared(); };
    bool held = alone();
    // Under that hold, a change left cut short (at another workstation, or
    // by this session when it could not write its settings) is carried on,
    // or let go, first; the cards are then read from the table it left. One
    // that cannot be carried on now stops this one.
    if (const std::optional<Interrupted> found = held ? lookedAgainUnderHold(s.settings) : std::nullopt) {
        if (table::area(kTable)) {
            table::select(kTable);
            table::closeArea();
        }
        if (*found == Interrupted::Pending || *found == Interrupted::Busy) {
            if (problem) *problem = "cambio anno precedente non completato";
            reopenShared(order);
            return YearChange::Failed;
        }
        held = alone();
    }
    if (!held) {
        if (problem) *problem = "archivio in uso";
        reopenShared(order);
        return YearChange::Busy;
    }
    table::WorkArea& w = *table::current();
    w.setOrder(order);
    const bool sameYear = newYear == s.settings.anno;
    std::string texts[5];
    for (int n = 0; n < 5; ++n) texts[n] = rightLabel(labels[n]);
    // Each card emptied but its employee, with the hours carried and the labels.
    auto renew = [&](table::WorkArea& card) {
        const Value carried = card.fieldGet(sameYear ? "RES_PR_ORE" : "TOT_ORE");
        const Value code = card.fieldGet("COD_DIP"), name = card.fieldGet("DIPENDENTE"),
                    contract = card.fieldGet("CONTRATTO");
        for (int i = 1; i <= card.fieldCount(); ++i) card.fieldPut(i, emptyOf(card.field(i).type));
        card.fieldPut("COD_DIP", code);
        card.fieldPut("DIPENDENTE", name);
        card.fieldPut("CONTRATTO", contract);
        card.fieldPut("RES_PR_ORE", carried);
        card.fieldPut("TOT_ORE", carried);
        for (int n = 0; n < 5; ++n) card.fieldPut("ACV" + std::to_string(n + 1) + "_NOT", Value(texts[n]));
    };
    Settings next = s.settings;
    next.anno = newYear;
    next.lordizz = newLordizz;
    const YearChange done = swapInNewYear(w, next, renew, problem);
    if (done == YearChange::Done || done == YearChange::Pending) s.settings = next;
    reopenShared(order);
    return done;
}

bool cont_dip_cambioanno(Session& s) {
    const int working = ui::sysData().year();
    Value year(base::StrZero(working, 4)), lordizz(s.settings.lordizz);
    event::ClearTypeahead();
    const std::string next = base::StrZero(base::Val(s.settings.anno) + 1, 4);
    if (ui::Msg("Nuovo Anno",
                "PREPARAZIONE CAMBIO ANNO;;La procedura cancellera'tutti i valori registrati  ;e preperera' le "
                "schede per un nuovo anno. ;Se l'anno inserito e' il " + next + ", verranno; riportate le ore "
                "residue dell'anno precedente.;;Procedo?",
                "SN", "!", 2) != "S")
        return false;
    std::vector<Value> labels(5, Value(base::Space(15)));
    ui::GForm(std::string_view("Cambio Anno Cont. Dip."), 16, 40, std::string_view("C"));
    for (;;) {
        ui::Puli("DN");
        get::GetList list;
        ui::labelTo(2, 12, "Nuovo Anno");
        get::addGetAtCursor(list, get::varOf(year), "cAnno", "@K 9999");
        ui::labelTo(4, 12, "Lordizzazione");
        get::addGetAtCursor(list, get::varOf(lordizz), "nLordizz", "@K 99.9999");
        for (int n = 0; n < 5; ++n) {
            ui::labelTo(6 + n, 12, "Festa/Nota " + std::to_string(n + 1));
            get::addGetAtCursor(list, get::varOf(labels[static_cast<std::size_t>(n)]), "cNota", "@K");
        }
        ui::PBUTT("ok");
        ui::PBUTT("exit");
        const int key = ui::GRead(list, 0);
        list.clear();
        if (key == event::K_ESC) break;
        const double y = base::Val(year.text());
        if (y < 2000 || y > working + 1) {
            ui::Msg("Errore", "Anno fuori range", "K", "X");
            continue;
        }
        std::string texts[5];
        for (int n = 0; n < 5; ++n) texts[n] = labels[static_cast<std::size_t>(n)].text();
        shell::GaugeGuard gauge("Aggiorno anno...");
        std::string problem;
        const YearChange done = changeYear(s, base::StrZero(y, 4), lordizz.number(), texts, &problem);
        gauge.close();
        if (done == YearChange::Done)
            ui::Msg("Cambio Anno", "Schede Aggiornate all'anno " + s.settings.anno, "K", "I");
        else if (done == YearChange::Pending)
            ui::Msg("Cambio Anno",
                    "Schede Aggiornate all'anno " + s.settings.anno + ";;Il cambio anno non e' stato completato (" +
                        problem + "):;sara' completato alla prossima apertura della Contab. Dipendenti.",
                    "K", "!");
        else if (done == YearChange::Failed)
            ui::Msg("Cambio Anno", "Cambio anno non eseguito: " + problem + ";Le schede sono rimaste invariate.",
                    "K", "X");
        break;
    }
    ui::GForm();
    return true;
}

} // namespace hours
