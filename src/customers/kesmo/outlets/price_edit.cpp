/*
 * Lets the user retype the takings of one outlet row and keeps its second discount in step.
 * spc_prezzo refuses rows that cannot be edited, locks the row and binds the input straight to
 * INCASSO, so the typed value is in the record before it is judged. settleTakings then compares it
 * with the value read beforehand and either recomputes SCONTO1 or puts the old takings back. The
 * lock is held from before the dialog until the result is committed.
 */
#include "customers/kesmo/outlets/price_edit.hpp"

#include <cstdint>
#include <string>

#include "customers/kesmo/outlets/scan.hpp"
#include "platform/base/numbers.hpp"
#include "platform/event/codes.hpp"
#include "platform/get/read.hpp"
#include "platform/table/workspace.hpp"
#include "ui/form_stack.hpp"
#include "ui/gread.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/puli.hpp"
#include "ui/push_buttons.hpp"
#include "ui/table_access.hpp"
#include "ui/table_browse.hpp"

namespace kesmo::outlets {
namespace {

using base::Value;

// +1 a sale row, -1 a return row, 0 a load or unload row.
int editSign(const table::WorkArea& w) {
    const std::optional<Movement> m = movementOf(w.fieldGet("COD_VEN").text());
    if (m == Movement::Load || m == Movement::Unload) return 0;
    return m == Movement::Sale ? 1 : -1;
}

} // namespace

// With an outlet price of 70 a sale may take from 0 to 70 and a return from -70 to 0. The price is
// worked out unsigned and negated here for the return.
std::optional<TakingsBounds> takingsBounds(const table::WorkArea& w) {
    const int sign = editSign(w);
    if (sign == 0) return std::nullopt;
    const double top = outletPrice(w.fieldGet("PREZZO").number(), w.fieldGet("SCONTO").number(), 1);
    return sign > 0 ? TakingsBounds{0, top} : TakingsBounds{-top, 0};
}

PriceEdit settleTakings(table::WorkArea& w, double before) {
    const double now = w.fieldGet("INCASSO").number();
    // Tested before the bounds, so takings that already lay outside them are left as they are when
    // the user changes nothing.
    if (now == before) return PriceEdit::Unchanged;
    const std::optional<TakingsBounds> b = takingsBounds(w);
    if (!b || now < b->low || now > b->high) {
        w.fieldPut("INCASSO", before);
        return PriceEdit::OutOfRange;
    }
    // Signed like the takings, so that a return compares two negative amounts, such as -60 taken
    // against -70.
    const double outlet = outletPrice(w.fieldGet("PREZZO").number(), w.fieldGet("SCONTO").number(), editSign(w));
    w.fieldPut("SCONTO1", secondDiscount(outlet, now));
    return PriceEdit::Changed;
}

bool spc_prezzo(OutletScreen& s, ui::TableBrowse* oBrowse) {
    table::WorkArea& w = outletRows();
    if (!ui::IsRecord()) return false;
    const std::uint32_t oldPos = w.recNo();
    const int rowpos = oBrowse ? oBrowse->rowPos() : 1;
    // Read before the dialog, which overwrites the field; both Esc and settleTakings need it to
    // restore the row.
    const double before = w.fieldGet("INCASSO").number();
    if (!takingsBounds(w)) return false;
    if (isSent(w)) {
        tellSent("Spc Prezzo", "l'incasso non si puo' modificare");
        return false;
    }
    // The last of the checks, so none of the refusals above leaves a lock behind.
    if (!ui::NetFunz("RLOCK")) return false;

    ui::GForm("Edit Prezzo", 10, 50, "C");
    ui::Puli("DN");
    outletRows();
    get::GetList list;
    const std::string fixed = "Lucida Console";
    ui::labelTo(1, 12, "Articolo");
    ui::GSay(1, 13, w.fieldGet("COD_ART"), {.sfont = fixed});
    ui::labelTo(2, 12, "Descrizione");
    ui::GSay(2, 13, w.fieldGet("DESCRIZ"), {.sfont = fixed});
    ui::labelTo(4, 12, "Prezzo");
    get::addGet(list, 4, 13, get::fieldVar(kOutletRows, "INCASSO"), "INCASSO", "@K 999999999.99");
    for (const char* b : {"ok", "exit", "canc"}) ui::PBUTT(b);
    outletRows();
    int key = ui::GRead(list, 0);
    // Closing the window counts as Esc, so it cancels the edit.
    if (key == event::E_CLOSE) key = event::K_ESC;
    ui::GForm();

    table::WorkArea& t = outletRows();
    t.goTo(oldPos);
    if (key == event::K_ESC) {
        if (t.fieldGet("INCASSO").number() != before) t.fieldPut("INCASSO", before);
    } else if (settleTakings(t, before) == PriceEdit::OutOfRange) {
        ui::Msg("Spc Prezzo", "Valore Fuori Range.", "K", "X");
        outletRows().goTo(oldPos);
    }
    // Committed while the row is still locked, so that the next to lock it finds the finished
    // values.
    t.commit();
    t.unlock(oldPos);

    drawTotals(s, oBrowse);
    outletRows().goTo(oldPos);
    if (oBrowse) {
        oBrowse->setRowPos(rowpos);
        oBrowse->forceStable();
        oBrowse->refreshAll();
        oBrowse->setHilite(true);
    }
    outletRows();
    return true;
}

} // namespace kesmo::outlets
