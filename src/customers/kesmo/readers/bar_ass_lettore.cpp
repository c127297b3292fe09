/*
 * Runs the loop that takes garment codes one at a time and applies the current action to the
 * garment's record. A code goes from the link's cycle to handle, which finds and locks the record,
 * asks rule for the next status, has the change written and answers on the screen and, for reader
 * input, at the reader. The action, the two filters and the information switch are read again from
 * the caller's variables for each code, so a change takes effect with the next garment. Loads and
 * unloads go through Bar_movmag into the caller's posting list; the other changes are written
 * straight to the record.
 */
#include "customers/kesmo/readers/bar_ass_lettore.hpp"

#include <array>
#include <optional>

#include "customers/kesmo/base/season.hpp"
#include "customers/kesmo/garments/garment.hpp"
#include "customers/kesmo/readers/bar_ass_scheda.hpp"
#include "customers/kesmo/readers/reader_link.hpp"
#include "customers/kesmo/readers/reader_screen.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/macro/variables.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "ui/gsay.hpp"
#include "ui/table_access.hpp"

namespace kesmo::readers {

using base::Value;

namespace {

// The values follow the order of the texts in assignmentActions, counted from 1. kLoad to
// kUnloadFaulty must stay adjacent, since handle tests them as a range.
enum Action { kView = 1, kLoad, kUnload, kLoadFaulty, kUnloadFaulty, kSetAside, kRelease, kTakeBack };

// Two lines for the display. Both are empty when a lock was not obtained, and handle still treats
// that as a refusal.
struct Refusal {
    std::string l1, l2;
};

// The status an action moves a garment to, or its refusal.
std::optional<Refusal> rule(int action, const std::string& status, std::string& next) {
    // Accepts a single starting status. Otherwise the refusal names the status the garment has now
    // and `next` is left alone: loading a garment that is already assigned shows "Barcode gia' "
    // with the name of the assigned status.
    const auto from = [&](std::string_view allowed, std::string_view to) -> std::optional<Refusal> {
        if (status != allowed) return Refusal{"Barcode gia' ", statusName(status)};
        next = std::string(to);
        return std::nullopt;
    };
    switch (action) {
    case kLoad: return from(kStatusMissing, kStatusAssigned);
    case kUnload: return from(kStatusAssigned, kStatusMissing);
    case kLoadFaulty: return from(kStatusMissing, kStatusFaulty);
    case kUnloadFaulty: return from(kStatusFaulty, kStatusMissing);
    case kSetAside: return from(kStatusAssigned, kStatusSetAside);
    case kRelease: return from(kStatusSetAside, kStatusAssigned);
    // The status stays as it is, but the call still demands an assigned garment; what changes is
    // the customer, which handle sets to kFreeStock.
    case kTakeBack: return from(kStatusAssigned, kStatusAssigned);
    default: next = status; return std::nullopt;
    }
}

// The customer, the order row and the order's counters under the garment
// lines of the panel (full information only).
void orderInfo(window::Window* on, window::Window* back, table::WorkArea& g) {
    const DrawOn draw(on, back);
    const std::string stag = currentSeason();
    if (ui::GSelect("Q_CLIENT")) {
        table::WorkArea& c = *table::current();
        c.setOrder(1);
        const std::string name = c.seek(Value("C" + raw(g, "CODICE")), false) ? raw(c, "RAG_SOC") : std::string();
        ui::GSay(4, 54, Value(base::Left(name, 30)));
    }
    ui::GSelect(kGarments);
    const std::string ordext = raw(g, "SGL_ORDEXT");
    // Padding first keeps the order code at 15 characters even for a short field, so it matches
    // the comparisons and seek keys below.
    const std::string cOrd = base::Left(base::Padr(ordext, 20), 15);
    bool found = false;
    double nQtaOrd = 0;
    if (ui::GSelect("Q_RIORD")) {
        table::WorkArea& r = *table::current();
        r.setOrder(3);
        found = r.seek(Value(stag + cOrd), false);
        // Starts on the first matching row and stops at the first that differs, which needs an
        // order that keeps one customer order's rows together. Rows of 10 and 5 give 15; a
        // quantity that is not a number adds 0.
        for (; found && !r.eof() && raw(r, "STAG") == stag && base::Left(raw(r, "SGL_ORDEXT"), 15) == cOrd; r.skip(1))
            nQtaOrd += r.fieldGet("QTAORD").isNumber() ? r.fieldGet("QTAORD").number() : 0;
    }
    ui::GSelect(kGarments);
    ui::labelTo(5, 44, "ORDINE:");
    if (!found) {
        ui::GSay(5, 45, Value(std::string("NON TROVATO")));
        return;
    }
    ui::GSay(5, 45, Value(cOrd));
    ui::labelTo(5, 66, "Riga ");
    ui::GSay(5, 67, Value(base::Right(ordext, 4)));
    std::array<double, 6> counters{};
    // The count below walks the same garments table, so record and order are noted here and put
    // back at the end: handle goes on to read the barcode from the current record.
    const std::uint32_t rec = g.recNo();
    const int order = g.order();
    g.setOrder(kTagOrderRow);
    ui::GSeek(Value(std::string(kGarmentRow) + cOrd));
    for (; !g.eof() && raw(g, "STAG") == stag && raw(g, "MOD_ACC") == kGarmentRow &&
           base::Left(raw(g, "SGL_ORDEXT"), 15) == cOrd;
         g.skip(1))
        if (const int p = statusPosition(raw(g, "X_STATUS")); p > 0) counters[static_cast<std::size_t>(p - 1)] += 1;
    // Must follow the loop: the first slot shows the quantity ordered, replacing whatever was
    // counted for position 1.
    counters[0] = nQtaOrd;
    static const std::array<const char*, 6> kHeadings{"ORD", "MAN", "ASS", "FAL", "APP", "SPE"};
    for (int k = 1; k <= 6; ++k) {
        const double col = 40 + 5 * k;
        ui::GSay(7, col, Value(std::string(kHeadings[static_cast<std::size_t>(k - 1)])), {.justy = 0});
        ui::GSay(8, col, Value(base::Str(counters[static_cast<std::size_t>(k - 1)], 4, 0)), {.justy = 0});
    }
    g.setOrder(order);
    g.goTo(rec);
}

// One garment code, from the seek to the feedback; the garment's lock is
// gone when it returns.
void handle(ReaderLink& link, const std::vector<std::string>& aScelta, const Cycle& c, PostingList& aMovMag) {
    link.showCode(0, c.code);
    const std::string scelta = namedText("cScelta", 21);
    const int action = actionOf(aScelta, scelta);
    const std::string stag = currentSeason();
    ui::GSelect(kGarments);
    table::WorkArea& g = *table::current();
    std::optional<Refusal> refused;
    std::string status;
    // Each check leaves the lambda by return, so the feedback and the unlocking after it run
    // whatever the outcome.
    [&] {
        if (!ui::GSeek(Value(c.code), false)) {
            refused = Refusal{"Barcode MANCANTE", ""};
            return;
        }
        const std::string cod_ril = namedText("cod_ril", 10), codice = namedText("codice", 8);
        if (!base::Trim(cod_ril).empty() && cod_ril != raw(g, "COD_RIL")) {
            refused = Refusal{"RILASCIO non", "corrispondente"};
            return;
        }
        // When setting aside, the customer on the screen is the one who will receive the garment,
        // so it cannot be asked to match the present owner.
        if (!base::Trim(codice).empty() && codice != raw(g, "CODICE") && action != kSetAside) {
            refused = Refusal{"CLIENTE non", "corrispondente."};
            return;
        }
        // The lock precedes the reading of the status, so no other workstation can change it
        // between the check and the write. Viewing takes it too.
        if (!ui::NetFunz("RLOCK")) {
            refused = Refusal{"", ""};
            return;
        }
        const std::string oldStatus = raw(g, "X_STATUS");
        std::string newStatus = oldStatus;
        if (action != kView) refused = rule(action, oldStatus, newStatus);
        if (!refused && action == kSetAside) {
            if (raw(g, "CODICE") != kFreeStock) refused = Refusal{"Capo NON app.", "NON e' STOCK!"};
            else if (base::Trim(codice).empty()) refused = Refusal{"Capo NON app.", "MANCA CLIENTE"};
        }
        if (refused) return;
        // Bar_movmag writes the status together with the movement, so this branch does not touch
        // X_STATUS.
        if (action >= kLoad && action <= kUnloadFaulty) {
            // The status goes with its movement, in one step for the books.
            if (!Bar_movmag(aMovMag, raw(g, "CODICE"), "RIL. " + stag + "-" + raw(g, "COD_RIL"), oldStatus,
                            newStatus, stag)) {
                refused = Refusal{"Movimento NON", "registrato"};
                return;
            }
        } else {
            if (action == kSetAside) g.fieldPut("CODICE", Value(codice));
            if (action == kRelease || action == kTakeBack) g.fieldPut("CODICE", Value(std::string(kFreeStock)));
            g.fieldPut("X_STATUS", Value(newStatus));
            g.commit();
        }
        // Released before the feedback, so the garment is not held while the relations card waits
        // for the user.
        g.unlock(g.recNo());
        status = newStatus;
    }();
    ui::GSelect(kGarments);
    if (refused) {
        // The refusal may have come before or after the lock was taken; unlocking here covers
        // both.
        g.unlock();
        link.showRefusal(refused->l1, refused->l2);
        if (c.fromReader) link.sendError(base::Left(scelta, 16), c.code, refused->l1, refused->l2);
        return;
    }
    const bool twice = doubleSignal(g);
    ui::GSelect(kGarments);
    link.showOk();
    if (c.fromReader) link.sendOk(base::Left(scelta, 16), c.code, "      OK!", twice);
    garmentPanel(link.callerWindow(), link.sessionForm(), g, raw(g, "COD_RIL"), statusName(status));
    if (base::Trim(namedText("cNoInfo", 1)).empty()) orderInfo(link.callerWindow(), link.sessionForm(), g);
    memoLine(raw(g, "BARCODE") + (action == kView ? " == " : " -> ") + statusName(status) + "\r\n");
    if (action == kView) Bar_ass_scheda();
    ui::GSelect(kGarments);
    g.unlock();
}

} // namespace

// Each text is 21 characters long, the width with which handle reads cScelta; keep the padding
// when changing one.
const std::vector<std::string>& assignmentActions() {
    static const std::vector<std::string> actions{
        "1) VISUALIZZA SCHEDA ", "2) CARICA  DISPONIB. ", "3) SCARICA DISPONIB. ", "4) CARICA  FALLATO   ",
        "5) SCARICA FALLATO   ", "6) CARICA  STOCK APP.", "7) SCARICA STOCK APP.", "8) RESO AMMINISTRAT. ",
    };
    return actions;
}

bool Bar_ass_lettore(const std::vector<std::string>& aScelta, get::Get* oGet, PostingList& aMovMag) {
    // Declared before the link, which keeps its address, so that it is destroyed after it.
    const ActionList actions{aScelta, "cScelta", oGet};
    ReaderLink link(standardShape(), &actions);
    link.open();
    for (;;) {
        const Cycle c = link.cycle();
        if (c.leave) break;
        // Only whole garment codes; anything else (a short or long reader
        // text, nothing at all) is passed over.
        if (c.code.size() != 12) continue;
        handle(link, aScelta, c, aMovMag);
    }
    link.close();
    return true;
}

} // namespace kesmo::readers
