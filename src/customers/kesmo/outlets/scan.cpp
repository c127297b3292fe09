/*
 * Adds a scanned garment to the open movement or takes it out, and draws the movement's totals.
 * The barcode field's validation picks one of the two, shows a message for a refusal, then
 * redraws. Both paths check once without a lock and again under the numbering lock, and only the
 * second answer leads to a write. A removal is first recorded as lines of text, and the same
 * routine applies those lines here and in the recovery, so it has to bear being run twice. All of
 * it moves one shared work area, so helpers that only read put its position back.
 */
#include "customers/kesmo/outlets/scan.hpp"

#include <cstdint>
#include <vector>

#include "documents/save_intent.hpp"
#include "shell/intent_record.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"
#include "platform/get/read.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/numbering_lock.hpp"
#include "platform/table/workspace.hpp"
#include "platform/window/form.hpp"
#include "ui/form_stack.hpp"
#include "ui/frames.hpp"
#include "ui/gsay.hpp"
#include "ui/msg.hpp"
#include "ui/read_engine.hpp"
#include "ui/table_access.hpp"
#include "ui/table_browse.hpp"
#include "shell/look_again.hpp"

namespace kesmo::outlets {
namespace {

using base::Value;

// A value that is not text counts as empty, so a field of another type never stops the scan.
std::string textOf(const Value& v) { return v.isText() ? v.text() : std::string(); }
// A value that is not a number counts as 0, which for a discount means none.
double numberOf(const Value& v) { return v.isNumber() ? v.number() : 0; }

// The movement's row of the garment (tag BAR_IN_MOV), 0 when none.
std::uint32_t rowInMovement(table::WorkArea& w, const MovementKey& key, const std::string& barcode) {
    // The search changes order, scope and record. The callers go on using the same work area, so
    // all three are put back on return.
    table::KeepArea keep;
    keep.position(w);
    w.setOrder(kTagBarcodeInMovement);
    // A scope left by the caller could hide the row and make a listed garment look absent.
    w.setScope(std::nullopt, std::nullopt);
    // The barcode is padded to 12 because the loop compares whole field texts joined together: 4
    // of year, 6 of number, 12 of barcode. A shorter key would not equal them.
    const std::string k = key.key() + base::Padr(barcode, 12);
    // The loop goes on through the rows with the same key, since the first one found may not be an
    // outlet row.
    for (w.seek(Value(k), false); !w.eof() && w.fieldGet("ANNOSCO").text() + w.fieldGet("NUM_SCO").text() +
                                                        w.fieldGet("BARCODE").text() == k;
         w.skip(1))
        if (isOutletRow(w)) return w.recNo();
    return 0;
}

// The records of the movement's rows in ITEM order, and whether a row that is
// not an outlet row stands under its key.
struct MovementRows {
    // Record numbers rather than a live position, so callers can move through the table while they
    // walk the list.
    std::vector<std::uint32_t> recs;
    bool tillRows = false;
};
MovementRows rowsOf(table::WorkArea& w, const MovementKey& key) {
    MovementRows out;
    table::KeepArea keep;
    keep.position(w);
    w.setOrder(kTagNumber);
    // The same key at both ends limits the walk to this one movement.
    w.setScope(Value(key.key()), Value(key.key()));
    for (w.goTop(); !w.eof(); w.skip(1)) {
        if (isOutletRow(w)) out.recs.push_back(w.recNo());
        else out.tillRows = true;
    }
    return out;
}

// What the stock must be for the action: a sale needs the garment on the
// shelf (1), a return needs it sold (0).
bool stockAllowsAdding(int stock, bool reso) { return stock == (reso ? 0 : 1); }
// Taking a sale row out (QUANTIT -1) needs stock 0, a return row (+1) stock 1.
bool stockAllowsRemoving(int stock, double quantit) { return stock == (quantit < 0 ? 0 : 1); }

// The checks of an addition; Added when it may go ahead.
ScanResult checkAddition(table::WorkArea& w, const Addition& a) {
    // The order of the tests decides which refusal the clerk sees: unknown garment, already
    // listed, wrong stock, till number. The stock is given as 0 when the garment is unknown,
    // because it has not been worked out yet.
    if (!latestRow(w, a.barcode)) return {Scan::Unknown, 0};
    const int stock = garmentStock(w, a.barcode);
    if (rowInMovement(w, a.key, a.barcode)) return {Scan::Listed, stock};
    if (!stockAllowsAdding(stock, a.reso)) return {Scan::BadStock, stock};
    if (rowsOf(w, a.key).tillRows) return {Scan::TillNumber, stock};
    return {Scan::Added, stock};
}

// On every result after the stock is known, rec holds the garment's row in the movement, or 0 when
// there is none. The caller may use it as a record number only when the result is Removed.
ScanResult checkRemoval(table::WorkArea& w, const MovementKey& key, const std::string& barcode,
                        std::uint32_t& rec) {
    if (!latestRow(w, barcode)) return {Scan::Unknown, 0};
    const int stock = garmentStock(w, barcode);
    rec = rowInMovement(w, key, barcode);
    if (!rec) return {Scan::NotListed, stock};
    table::KeepArea keep;
    keep.position(w);
    w.goTo(rec);
    if (isSent(w)) return {Scan::Sent, stock};
    if (!stockAllowsRemoving(stock, w.fieldGet("QUANTIT").number())) return {Scan::BadStock, stock};
    return {Scan::Removed, stock};
}

// This name ties three things together: the record a removal writes, the recovery registered for
// it, and the second look under the locks. They must all use the same one.
constexpr const char* kRemovalProgram = "spc_barcode";

// A removal from its record, under the rows' file lock: the row deleted and
// each later row given its new number. Written again from the start, it also
// finishes a removal cut half-way. A row sent meanwhile is left as it is (the
// removed one then stays, with every number). False when the removed row is
// not the movement's any more.
bool writeRemoval(table::WorkArea& t, const documents::IntentLines& lines, shell::LaterChanges* later = nullptr) {
    std::string key, barcode;
    std::uint32_t removed = 0;
    std::vector<std::pair<std::uint32_t, double>> items;
    for (const auto& [name, value] : lines) {
        if (name == "MOVIMENTO") key = value;
        else if (name == "BARCODE") barcode = value;
        else if (name == "TOLTA") removed = static_cast<std::uint32_t>(base::Val(value));
        else if (name == "RIGA") {
            // A value such as "57   3" means record 57 gets number 3.
            const std::size_t blank = value.find(' ');
            if (blank != std::string::npos)
                items.emplace_back(static_cast<std::uint32_t>(base::Val(value.substr(0, blank))),
                                   base::Val(value.substr(blank + 1)));
        }
    }
    // Besides testing, this leaves the table on the record. The deleted, sent and field tests that
    // follow each call depend on that. The range test comes first, so a record number beyond the
    // table is refused before any move.
    const auto ofMovement = [&](std::uint32_t rec) {
        if (rec == 0 || rec > t.recCount()) return false;
        t.goTo(rec);
        return isOutletRow(t) && t.fieldGet("ANNOSCO").text() + t.fieldGet("NUM_SCO").text() == key;
    };
    if (!ofMovement(removed)) return false;
    // A row already deleted means an earlier run got this far, so the work goes on to the
    // renumbering instead of stopping.
    if (!t.deleted()) {
        if (isSent(t)) return false;
        // Another garment on the row: it was changed after the record.
        if (!barcode.empty() && !shell::stores(t, "BARCODE", Value(barcode))) {
            if (later) later->add(t.alias(), removed);
            return false;
        }
        t.deleteRecord();
    }
    // Each later row one number down: from the number it had (one more) to
    // the new one; a row numbered otherwise since stays as it is.
    for (const auto& [rec, item] : items) {
        if (!ofMovement(rec) || t.deleted() || isSent(t)) continue;
        const double now = t.fieldGet("ITEM").number();
        // The recorded number is the new one. With 3 recorded, a row still at 4 becomes 3, and a
        // row already at 3 was done by an earlier run and is left. Any other number was given
        // since and is only reported. Without this test a second run would lower the rows twice.
        if (now == item + 1) t.fieldPut("ITEM", item);
        else if (now != item && later) later->add(t.alias(), rec);
    }
    t.commit();
    return true;
}

// A removal cut short: written whole under the rows' file lock (held
// elsewhere: the record waits for a later run).
bool finishRemoval(const documents::IntentLines& lines, const std::string&, bool tell) {
    table::KeepArea keep;
    if (!ui::GSelect(kOutletRows)) return false;
    table::WorkArea& t = *table::current();
    // A file lock already held belongs to the caller, as when a removal looks again under its own
    // lock. It is left in place, and only a lock taken here is released.
    const bool held = t.fileLocked();
    if (!held && !t.flock()) return false;
    shell::LaterChanges later;
    const bool removed = writeRemoval(t, lines, &later);
    if (!held) t.unlock();
    std::string key, barcode;
    for (const auto& [name, value] : lines) {
        if (name == "MOVIMENTO") key = value;
        else if (name == "BARCODE") barcode = value;
    }
    // The text is shown only if the garment was removed or a later change was found. The key is
    // split after the year, so "2024000123" reads 2024-000123.
    if (tell && (removed || !later.empty()) && key.size() > 4)
        ui::Msg("Ripristino", "Capo " + base::Trim(barcode) + (removed ? " tolto dal movimento " : " del movimento ") +
                                  key.substr(0, 4) + "-" + key.substr(4) + ";dopo un'interruzione." + later.told(),
                "K", "!");
    // True also when the row could not be removed; false is kept for a table or a lock that was
    // not obtained.
    return true;
}

} // namespace

// Padded to the field widths, because keys are compared with the stored year and number as whole
// texts.
MovementKey OutletScreen::key() const { return {base::Padr(textOf(annosco), 4), base::Padr(textOf(num_sco), 6)}; }
base::Date OutletScreen::date() const { return dat_sco.isDate() ? dat_sco.date() : base::Date(); }
bool OutletScreen::adding() const { return textOf(tipoazi) == "AGGIUNGI"; }
bool OutletScreen::reso() const { return textOf(xReso) == "X"; }

void registerScanRecovery() {
    // The movement and the removed record are marked as needed. The barcode is not, and the writer
    // compares it only when it is there.
    documents::registerIntentRecovery(kRemovalProgram,
                                      {shell::textLine("MOVIMENTO").needed(), shell::textLine("BARCODE"),
                                       shell::recordLine("TOLTA").needed(),
                                       shell::partsLine("RIGA", ' ', {shell::recordLine("record"), shell::numberLine("voce", -1e6, 1e6)})},
                                      finishRemoval);
}

ScanResult addGarment(const Addition& a) {
    table::WorkArea& w = outletRows();
    if (const ScanResult r = checkAddition(w, a); r.what != Scan::Added) return r;

    ScanResult result;
    // Declared outside the block because the record is visited again after the numbering lock has
    // gone.
    std::uint32_t added = 0;
    {
        // Looked at again where no other terminal can add a row meanwhile.
        const table::NumberingLock numbering(w.path());
        if (!numbering.held()) return {Scan::GivenUp, 0};
        result = checkAddition(w, a);
        if (result.what != Scan::Added) return result;
        // Looked up again under the lock, so the row copied is the garment's latest at this moment
        // and not at the first check.
        const std::uint32_t from = latestRow(w, a.barcode);
        const MovementRows rows = rowsOf(w, a.key);
        int item = 1;
        // One more than the last row's number, not the count of rows, since a removal can leave a
        // gap: rows 1, 2, 4 give 5. An empty movement starts at 1.
        if (!rows.recs.empty()) {
            w.goTo(rows.recs.back());
            item = static_cast<int>(w.fieldGet("ITEM").number()) + 1;
        }
        w.goTo(from);
        // The values are read before the append, which moves the table to the new blank record.
        std::vector<Value> copy;
        for (int n = 1; n <= w.fieldCount(); ++n) copy.push_back(w.fieldGet(n));
        if (!ui::NetFunz("APPEND BLANK")) return {Scan::GivenUp, result.stock};
        table::WorkArea& t = outletRows();
        // Every field is copied first, then those belonging to this movement are overwritten. A
        // field not set below keeps the value of the garment's latest row.
        for (int n = 1; n <= t.fieldCount(); ++n) t.fieldPut(n, copy[static_cast<std::size_t>(n - 1)]);
        const MovementType type = movementType(a.reso ? Movement::Return : Movement::Sale);
        const double prezzo = numberOf(copy[static_cast<std::size_t>(t.fieldPos("PREZZO") - 1)]);
        t.fieldPut("ANNOSCO", Value(a.key.year));
        t.fieldPut("NUM_SCO", Value(a.key.number));
        t.fieldPut("DAT_SCO", Value(a.date));
        t.fieldPut("ITEM", static_cast<double>(item));
        t.fieldPut("TIPOREG", Value(std::string("A")));
        t.fieldPut("COD_VEN", Value(type.code));
        t.fieldPut("QUANTIT", static_cast<double>(type.sign));
        t.fieldPut("SCONTO", a.sconto);
        t.fieldPut("SCONTO1", a.sconto1);
        // The second discount applies to the price already reduced by the first. A price of 100
        // with 20 and 10 gives 100 * 0.8 * 0.9 = 72, not 70; a return stores -72.
        t.fieldPut("INCASSO", wholeUnits(prezzo * (1 - a.sconto / 100) * (1 - a.sconto1 / 100)) * (a.reso ? -1 : 1));
        t.fieldPut("F_EXP", Value(std::string(" ")));
        added = t.recNo();
        // Written out before the row is unlocked and while the numbering lock still stands, so the
        // next terminal's check meets the finished row.
        t.commit();
        t.unlock(added);
    }
    // Leaves the table on the new row, as the barcode field expects after an addition.
    outletRows().goTo(added);
    return result;
}

ScanResult removeGarment(const MovementKey& key, const std::string& barcode) {
    table::WorkArea& w = outletRows();
    std::uint32_t rec = 0;
    if (const ScanResult r = checkRemoval(w, key, barcode, rec); r.what != Scan::Removed) return r;
    // No terminal adds a row of the garment between the check and the removal.
    const table::NumberingLock numbering(w.path());
    // The numbering lock is taken before the file lock. It lasts until the function returns, so it
    // outlives the unlock at the end.
    if (!numbering.held()) return {Scan::GivenUp, 0};
    if (!ui::NetFunz("FLOCK")) return {Scan::GivenUp, 0};
    // A removal another terminal left half-way is finished first; then the
    // rows are read again.
    shell::lookAgainAfterLocks(kRemovalProgram);
    table::WorkArea& t = outletRows();
    // Checked afresh, because the removal just finished or another terminal may have deleted, sent
    // or changed the row since the first check. The record number is replaced too.
    ScanResult result = checkRemoval(t, key, barcode, rec);
    if (result.what == Scan::Removed) {
        const MovementRows rows = rowsOf(t, key);
        t.goTo(rec);
        const double item = t.fieldGet("ITEM").number();
        // The rows after it move up, unless one of them was sent (its
        // number stays as head office has it, and the gap with it).
        bool sentAfter = false;
        std::vector<std::uint32_t> later;
        for (std::uint32_t r : rows.recs) {
            t.goTo(r);
            // Only rows numbered above the removed one matter. The removed row itself is skipped.
            if (r == rec || t.fieldGet("ITEM").number() <= item) continue;
            sentAfter = sentAfter || isSent(t);
            later.push_back(r);
        }
        // The lines hold record numbers and final numbers, not steps to take, which lets them be
        // applied again from the start.
        documents::IntentLines lines{{"MOVIMENTO", key.key()}, {"BARCODE", barcode}, {"TOLTA", std::to_string(rec)}};
        if (!sentAfter)
            for (std::uint32_t r : later) {
                t.goTo(r);
                // Taking row 2 out of 1, 2, 3, 4 records 2 and 3 for the last two rows. If one of
                // them was sent, no such line is written and the movement stays 1, 3, 4.
                lines.emplace_back("RIGA", std::to_string(r) + " " + base::Str(t.fieldGet("ITEM").number() - 1, 3, 0));
            }
        // The removal and the rows' new numbers, all or none: recorded first,
        // the record gone after the last.
        documents::SaveIntent intent;
        if (intent.begin(kRemovalProgram, lines)) {
            writeRemoval(t, lines);
        } else {
            ui::Msg("Spaccio", "Il capo non e' stato tolto dal movimento:;impossibile scrivere nella cartella dei dati.",
                    "K", "X");
            result = {Scan::GivenUp, result.stock};
        }
    }
    // Reached by every result once the file lock is held, refusals included.
    t.unlock();
    return result;
}

MovementTotals movementTotals(const MovementKey& key) {
    table::WorkArea& w = outletRows();
    MovementTotals t;
    table::KeepArea keep;
    keep.position(w);
    const std::string sale = movementType(Movement::Sale).code, load = movementType(Movement::Load).code;
    for (std::uint32_t r : rowsOf(w, key).recs) {
        w.goTo(r);
        const std::string code = w.fieldGet("COD_VEN").text();
        // The sign comes from the movement code, not from the quantity field: a sale or load
        // counts up, anything else down.
        t.pieces += code == sale || code == load ? 1 : -1;
        // Added as stored, with returns already negative. Two sales at 72 and a return at -30 give
        // 1 piece and 114.
        t.takings += w.fieldGet("INCASSO").number();
    }
    // Rounding to cents drops the tiny remainders that adding binary fractions leaves.
    t.takings = base::Round(t.takings, 2);
    return t;
}

MovementTotals dayFigures(const base::Date& day, const std::string& number) {
    table::WorkArea& w = outletRows();
    MovementTotals t;
    table::KeepArea keep;
    keep.position(w);
    w.setOrder(kTagDate);
    // The whole table must be in view, since a scope on the open movement would hide the day's
    // other rows.
    w.setScope(std::nullopt, std::nullopt);
    const std::string sale = movementType(Movement::Sale).code, ret = movementType(Movement::Return).code;
    for (w.seek(Value(day), false); !w.eof() && w.fieldGet("DAT_SCO").date() == day; w.skip(1)) {
        // The open movement is left out because the form adds its current totals to these figures
        // when drawing. Counting it here would count it twice.
        if (!isOutletRow(w) || w.fieldGet("NUM_SCO").text() == number) continue;
        const std::string code = w.fieldGet("COD_VEN").text();
        // Loads and unloads are not takings of the day, so they change neither figure.
        if (code != sale && code != ret) continue;
        t.pieces += code == sale ? 1 : -1;
        t.takings += w.fieldGet("INCASSO").number();
    }
    t.takings = base::Round(t.takings, 2);
    return t;
}

void drawTotals(const OutletScreen& s, ui::TableBrowse* oBrowse) {
    if (window::Form* f = ui::currentForm()) {
        const double R = f->MaxRow(), C = f->MaxCol();
        ui::Ubarra(R - 6.5, 2, R - 3, C - 2, true);
        const MovementTotals t = movementTotals(s.key());
        const std::string font = "Lucida Console";
        auto say = [&](double row, double col, const std::string& label, const std::string& value, bool bold) {
            const std::optional<std::string> style = bold ? std::optional<std::string>("B") : std::nullopt;
            ui::GSay(row, col, Value(label), {.justy = 1, .sfont = font, .cType = style});
            ui::GSay(row, col + 1, Value(value), {.sfont = font, .cType = style});
        };
        say(R - 6, C - 16, "TOTALE CAPI:", base::Str(t.pieces, 5, 0), true);
        // A load or unload shows only its pieces; money and day figures belong to sales and
        // returns.
        if (s.sales()) {
            // Day figure outside this movement plus this movement: 10 sold elsewhere and 3 here
            // show 13. The stored day figure is not changed, so redrawing does not add up.
            say(R - 6, 22, "GIORNAL. CAPI:", base::Str(s.nCapiGiorn + t.pieces, 5, 0), false);
            say(R - 5, C - 16, "TOTALE EURO:", base::Str(t.takings, 8, 2), true);
            say(R - 5, 22, "GIORNAL. EURO:", base::Str(t.takings + s.nIncassoGiorn, 8, 2), false);
        }
    }
    outletRows();
    if (oBrowse) {
        // The browse is settled at the top and then at the bottom, so it ends on its last row.
        for (bool top : {true, false}) {
            if (top) oBrowse->goTop();
            else oBrowse->goBottom();
            oBrowse->forceStable();
            oBrowse->refreshAll();
            oBrowse->setHilite(false);
        }
    }
    outletRows();
}

bool spc_barcode(OutletScreen& s, ui::TableBrowse* oBrowse) {
    const std::string code = textOf(s.barcode);
    // The test is on the key that ended the field, so leaving it by any other key never adds or
    // removes a garment.
    if (event::LastAppEvent().code != event::K_ENTER || base::Trim(code).empty()) return true;
    table::WorkArea& w = outletRows();
    // Kept because the checks and the recovery may move the table; a refused action goes back to
    // this record.
    const std::uint32_t oldPos = w.recNo();
    const ScanResult r = s.adding() ? addGarment({s.key(), s.date(), code, s.reso(), numberOf(s.sconto),
                                                  numberOf(s.sconto1)})
                                    : removeGarment(s.key(), code);
    switch (r.what) {
    case Scan::Added:
    case Scan::Removed:
    // No message here, because the user has already been told where the action was given up.
    case Scan::GivenUp: break;
    case Scan::Unknown: ui::Msg("Spaccio", "Barcode Inesistente!", "K", "X"); break;
    case Scan::Listed: ui::Msg("Attenzione!", "Barcode GIA' in lista.;; Operazione annullata", "K", "!"); break;
    case Scan::NotListed: ui::Msg("Attenzione!", "Barcode NON in lista.;; Operazione annullata", "K", "!"); break;
    case Scan::BadStock:
        ui::Msg("Attenzione",
                "Il barcode ha una giacenza non valida (" + base::Str(r.stock, 2, 0) + ").;;Operazione annullata.",
                "K", "!");
        break;
    case Scan::Sent: tellSent("Attenzione!", "il capo non si puo' togliere dal movimento"); break;
    case Scan::TillNumber:
        ui::Msg("Attenzione!",
                "Il movimento " + s.key().year + "-" + s.key().number +
                    " e' uno scontrino di cassa.;; Operazione annullata",
                "K", "!");
        break;
    }
    // After an addition the table stays on the new row. After any refusal it returns to the old
    // record, if that number still lies within the table.
    if (r.what != Scan::Added && r.what != Scan::Removed) {
        table::WorkArea& t = outletRows();
        if (oldPos >= 1 && oldPos <= t.recCount()) t.goTo(oldPos);
    }
    // The first stored row ends the movement's new state; a refusal or a removal leaves the flag
    // alone.
    if (s.lNew && r.what == Scan::Added) s.lNew = false;
    drawTotals(s, oBrowse);
    // False after a success as well, so the next garment can be scanned at once.
    return false;
}

} // namespace kesmo::outlets
