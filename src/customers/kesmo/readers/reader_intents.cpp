#include "customers/kesmo/readers/reader_intents.hpp"

#include <map>

#include "customers/kesmo/garments/bar_movmag.hpp"
#include "customers/kesmo/garments/garment.hpp"
#include "customers/kesmo/readers/movement_docs.hpp"
#include "customers/kesmo/readers/reader_screen.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "shell/intent_record.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"

namespace kesmo::readers {

using base::Value;

namespace {

constexpr const char* kRowProgram = "Bar_mag_riga";
constexpr const char* kPairProgram = "Bar_ricod";

std::map<std::string, std::string> valuesOf(const documents::IntentLines& lines) {
    std::map<std::string, std::string> v;
    for (const auto& [name, value] : lines) v[name] = value;
    return v;
}
std::uint32_t recOf(const std::string& v) { return static_cast<std::uint32_t>(base::Val(v)); }

// The garment of record `rec` when it still carries `barcode`.
bool onGarment(table::WorkArea& g, std::uint32_t rec, const std::string& barcode) {
    g.goTo(rec);
    return !g.eof() && !g.deleted() && base::Trim(raw(g, "BARCODE")) == base::Trim(barcode);
}

bool rowOf(table::WorkArea& r, std::uint32_t rec, const std::string& stag, const std::string& num,
           const std::string& barcode) {
    r.goTo(rec);
    return !r.eof() && raw(r, "STAG") == stag && raw(r, "MOV_NUM") == num &&
           base::Trim(raw(r, "BARCODE")) == base::Trim(barcode);
}

// The movements of the data folder when a step began: what comes after is
// the step's own, or later than it.
std::uint32_t movementsNow() {
    table::KeepArea keep;
    return ui::GSelect("Q_MOVMAG") ? table::current()->recCount() : 0;
}

// The step's own mark: the first movement of the garment `barcode` after
// record `after` of code `code` and causal `causal`, 0 when it has none.
std::uint32_t ownMovement(table::WorkArea& m, std::uint32_t after, const std::string& barcode,
                          const std::string& code, const std::string& causal) {
    for (std::uint32_t rec = garmentMovementAfter(m, barcode, after); rec; rec = garmentMovementAfter(m, barcode, rec)) {
        m.goTo(rec);
        if (raw(m, "COD_VEN") == code && base::Trim(raw(m, "CAUSALE")) == base::Trim(causal)) return rec;
    }
    return 0;
}

// The movement code a posting from `from` to `to` writes.
std::string codeOf(std::string_view from, std::string_view to) {
    const int n = garmentMovement(from, to);
    return n > 0 ? std::string(kGarmentMovements[static_cast<std::size_t>(n - 1)].code) : std::string();
}

// The recovery of a row step (see RowStep). The step's garment movement
// says whether its posting happened (a record of an earlier version: the
// garment's status); the row and the garment's customer follow, unless the
// garment moved since at another workstation.
bool finishRow(const documents::IntentLines& lines, const std::string&, bool tell) {
    documents::recoverInterruptedSaves("Bar_movmag", {}, false);
    std::map<std::string, std::string> v = valuesOf(lines);
    table::KeepArea keep;
    if (!ui::GSelect(kGarments) || !ui::GSelect(kDocRows) || !ui::GSelect("Q_MOVMAG")) return false;
    table::WorkArea& g = *table::area(kGarments);
    table::WorkArea& r = *table::area(kDocRows);
    table::WorkArea& m = *table::area("Q_MOVMAG");
    const std::uint32_t grec = recOf(v["CAPO"]);
    if (!onGarment(g, grec, v["BARCODE"])) return true;
    if (!g.rlock(grec)) return false;
    g.goTo(grec);
    const bool load = v["AZIONE"] == "C";
    // A step that posts no movement (its status stays) has only its status.
    const std::string code = codeOf(v["DA"], v["A"]);
    const bool marked = v.count("MOVIMENTI") > 0 && !code.empty();
    std::uint32_t own = 0, after = 0;
    if (marked) {
        own = ownMovement(m, recOf(v["MOVIMENTI"]), v["BARCODE"], code, "MOV. " + v["STAG"] + "-" + v["MOV_NUM"]);
        after = garmentMovementAfter(m, v["BARCODE"], own ? own : recOf(v["MOVIMENTI"]));
    }
    const bool done = marked ? own != 0 : raw(g, "X_STATUS") == v["A"];
    if (after || raw(g, "X_STATUS") != (done ? v["A"] : v["DA"])) {
        // Moved since at another workstation: the garment is that
        // workstation's now, and stays as it is. A load's own row, never
        // posted, goes; an unload's row, which that workstation found gone,
        // stays gone.
        shell::LaterChanges later;
        later.add(std::string(kGarments), grec);
        if (after) later.add("Q_MOVMAG", after);
        if (const std::uint32_t rec = recOf(v["RIGA"]);
            marked && !done && rec && rowOf(r, rec, v["STAG"], v["MOV_NUM"], v["BARCODE"]) && !r.deleted() && load) {
            if (!r.rlock(rec)) {
                g.unlock(grec);
                return false;
            }
            r.goTo(rec);
            r.deleteRecord();
            r.commit();
            r.unlock(rec);
        } else if (!done && rec && rowOf(r, rec, v["STAG"], v["MOV_NUM"], v["BARCODE"]) && r.deleted() != load) {
            later.add(std::string(kDocRows), rec);
        }
        g.unlock(grec);
        if (tell)
            ui::Msg("Ripristino",
                    "Il capo " + base::Trim(v["BARCODE"]) + " del documento " + v["STAG"] + "-" + v["MOV_NUM"] +
                        ";era stato interrotto." + later.told(),
                    "K", "!");
        return true;
    }
    // The row: by its record, or (a load cut before it was noted) among the
    // rows appended since the step began, with the blank one an append cut
    // short left.
    std::vector<std::uint32_t> rows;
    if (const std::uint32_t rec = recOf(v["RIGA"]); rec && rowOf(r, rec, v["STAG"], v["MOV_NUM"], v["BARCODE"]))
        rows.push_back(rec);
    else if (load)
        for (std::uint32_t rec = recOf(v["RIGHE"]) + 1; rec <= r.recCount(); ++rec) {
            const bool ours = rowOf(r, rec, v["STAG"], v["MOV_NUM"], v["BARCODE"]);
            if (ours || (!r.deleted() && base::Trim(raw(r, "BARCODE")).empty() && base::Trim(raw(r, "MOV_NUM")).empty()))
                rows.push_back(rec);
        }
    for (std::uint32_t rec : rows)
        if (!r.rlock(rec)) {
            r.unlock();
            g.unlock(grec);
            return false;
        }
    for (std::uint32_t rec : rows) {
        r.goTo(rec);
        const bool blank = base::Trim(raw(r, "BARCODE")).empty();
        // A load stands with its row, an unload without it.
        if (blank || (load && !done && !r.deleted())) r.deleteRecord();
        else if (!load && !done && r.deleted()) r.recall();
        else if (!load && done && !r.deleted()) r.deleteRecord();
    }
    r.commit();
    r.unlock();
    g.goTo(grec);
    // The customer follows the status, while it is one the step knew (before
    // or after it): one given since at another workstation stays.
    const std::string owner = done ? v["NUOVO"] : v["CLIENTE"];
    shell::LaterChanges later;
    if (raw(g, "CODICE") == v["CLIENTE"] || raw(g, "CODICE") == v["NUOVO"]) {
        if (raw(g, "CODICE") != owner) g.fieldPut("CODICE", Value(owner));
    } else {
        later.add(std::string(kGarments), grec);
    }
    g.commit();
    g.unlock(grec);
    if (tell)
        ui::Msg("Ripristino",
                "Il capo " + base::Trim(v["BARCODE"]) + " del documento " + v["STAG"] + "-" + v["MOV_NUM"] + ";" +
                    (done ? "e' stato completato" : "e' stato riportato com'era") + " dopo un'interruzione." +
                    later.told(),
                "K", "!");
    return true;
}

// The recovery of a recoding pair: the old garment cancelled by the pair's
// own movement and the new one still missing is finished (the new one
// assigned with its movement; one assigned by the pair's own movement
// already stands), unless either garment moved or changed since at another
// workstation: both then stay as they are, and are named (a record of an
// earlier version: their statuses alone say).
bool finishPair(const documents::IntentLines& lines, const std::string&, bool tell) {
    documents::recoverInterruptedSaves("Bar_movmag", {}, false);
    std::map<std::string, std::string> v = valuesOf(lines);
    table::KeepArea keep;
    if (!ui::GSelect(kGarments) || !ui::GSelect("Q_MOVMAG")) return false;
    table::WorkArea& m = *table::current();
    ui::GSelect(kGarments);
    table::WorkArea& g = *table::current();
    const std::uint32_t oldRec = recOf(v["VECCHIO"]), newRec = recOf(v["NUOVO"]);
    const bool oldCancelled = onGarment(g, oldRec, v["VBARCODE"]) && raw(g, "X_STATUS") == kStatusCancelled;
    const bool newMissing = onGarment(g, newRec, v["NBARCODE"]) && raw(g, "X_STATUS") == kStatusMissing;
    const std::string code = codeOf(v["VSTATO"], kStatusCancelled);
    bool whole = false;
    if (!v.count("MOVIMENTI") || code.empty()) {
        if (!oldCancelled || !newMissing) return true;
    } else {
        const std::uint32_t began = recOf(v["MOVIMENTI"]);
        const std::uint32_t own =
            ownMovement(m, began, v["VBARCODE"], code, recodeOutCausal(v["NSTAG"], v["NBARCODE"]));
        // Not cancelled by the pair: nothing of it was written.
        if (own == 0) return true;
        // Either garment moved or changed after the pair's movement: the
        // garments stay as they are.
        shell::LaterChanges later;
        if (const std::uint32_t after = garmentMovementAfter(m, v["VBARCODE"], own); after || !oldCancelled) {
            later.add(std::string(kGarments), oldRec);
            if (after) later.add("Q_MOVMAG", after);
        }
        // The new garment assigned by the pair's own movement: the pair
        // stands whole, and that movement is no later change.
        const std::uint32_t assigned =
            ownMovement(m, began, v["NBARCODE"], codeOf(kStatusCancelled, kStatusAssigned),
                        recodeInCausal(v["VSTAG"], v["VBARCODE"]));
        whole = assigned && onGarment(g, newRec, v["NBARCODE"]) && raw(g, "X_STATUS") == kStatusAssigned;
        if (const std::uint32_t after = garmentMovementAfter(m, v["NBARCODE"], whole ? assigned : began);
            after || !(newMissing || whole)) {
            later.add(std::string(kGarments), newRec);
            if (after) later.add("Q_MOVMAG", after);
        }
        if (!later.empty()) {
            if (tell)
                ui::Msg("Ripristino",
                        "La ricodifica " + base::Trim(v["VBARCODE"]) + " -> " + base::Trim(v["NBARCODE"]) +
                            ";era stata interrotta." + later.told(),
                        "K", "!");
            return true;
        }
    }
    if (!whole) {
        ui::GSelect(kGarments);
        if (!g.rlock(newRec)) return false;
        g.goTo(newRec);
        PostingList list;
        const bool posted = Bar_movmag(list, raw(g, "CODICE"), recodeInCausal(v["VSTAG"], v["VBARCODE"]),
                                       kStatusCancelled, kStatusAssigned, raw(g, "STAG"), kStatusMissing);
        g.unlock(newRec);
        if (!posted) return false;
        Bar_ricagia(list, false);
    }
    if (tell)
        ui::Msg("Ripristino",
                "La ricodifica " + base::Trim(v["VBARCODE"]) + " -> " + base::Trim(v["NBARCODE"]) +
                    ";e' stata completata dopo un'interruzione.",
                "K", "!");
    return true;
}

} // namespace

bool RowStep::begin(bool load, const std::string& stag, const std::string& num, std::uint32_t garment,
                    const std::string& barcode, const std::string& oldStatus, const std::string& newStatus,
                    const std::string& owner, const std::string& keeps, std::uint32_t row, std::uint32_t rowsBefore) {
    lines_ = {{"AZIONE", load ? "C" : "S"},
              {"STAG", stag},
              {"MOV_NUM", num},
              {"CAPO", std::to_string(garment)},
              {"BARCODE", barcode},
              {"DA", oldStatus},
              {"A", newStatus},
              {"CLIENTE", owner},
              {"NUOVO", keeps},
              {"RIGHE", std::to_string(rowsBefore)},
              {"RIGA", std::to_string(row)},
              {"MOVIMENTI", std::to_string(movementsNow())}};
    return intent_.begin(kRowProgram, lines_);
}

void RowStep::appended(std::uint32_t row) {
    lines_.emplace_back("RIGA", std::to_string(row));  // the later line of a name wins
    intent_.lines(lines_);
}

bool PairStep::begin(std::uint32_t oldRec, const std::string& oldBarcode, const std::string& oldStatus,
                     const std::string& oldStag, std::uint32_t newRec, const std::string& newBarcode,
                     const std::string& newStag) {
    return intent_.begin(kPairProgram, {{"VECCHIO", std::to_string(oldRec)},
                                        {"VBARCODE", oldBarcode},
                                        {"VSTATO", oldStatus},
                                        {"VSTAG", oldStag},
                                        {"NUOVO", std::to_string(newRec)},
                                        {"NBARCODE", newBarcode},
                                        {"NSTAG", newStag},
                                        {"MOVIMENTI", std::to_string(movementsNow())}});
}

std::string recodeOutCausal(const std::string& newStag, const std::string& newBarcode) {
    return "RI- " + newStag + "-" + newBarcode;
}
std::string recodeInCausal(const std::string& oldStag, const std::string& oldBarcode) {
    return "RI+ " + oldStag + "-" + oldBarcode;
}

void registerReaderRecovery() {
    using shell::recordLine, shell::textLine;
    documents::registerIntentRecovery(kRowProgram,
                                      {shell::choiceLine("AZIONE", {"C", "S"}).needed(), textLine("STAG", 3), textLine("MOV_NUM"),
                                       recordLine("CAPO").needed(), textLine("BARCODE"), textLine("DA"), textLine("A"),
                                       textLine("CLIENTE"), textLine("NUOVO"), recordLine("RIGHE"), recordLine("RIGA"),
                                       recordLine("MOVIMENTI")},
                                      finishRow);
    documents::registerIntentRecovery(kPairProgram,
                                      {recordLine("VECCHIO").needed(), textLine("VBARCODE"), textLine("VSTATO"), textLine("VSTAG", 3),
                                       recordLine("NUOVO").needed(), textLine("NBARCODE"), textLine("NSTAG", 3),
                                       recordLine("MOVIMENTI")},
                                      finishPair);
}

} // namespace kesmo::readers
