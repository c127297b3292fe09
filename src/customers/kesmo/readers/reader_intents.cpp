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

// The recovery of a row step (see RowStep). The garment's status says
// whether its posting happened; the row and the garment's customer follow.
bool finishRow(const documents::IntentLines& lines, const std::string&, bool tell) {
    documents::recoverInterruptedSaves("Bar_movmag", {}, false);
    std::map<std::string, std::string> v = valuesOf(lines);
    table::KeepArea keep;
    if (!ui::GSelect(kGarments) || !ui::GSelect(kDocRows)) return false;
    table::WorkArea& g = *table::area(kGarments);
    table::WorkArea& r = *table::area(kDocRows);
    const std::uint32_t grec = recOf(v["CAPO"]);
    if (!onGarment(g, grec, v["BARCODE"])) return true;
    if (!g.rlock(grec)) return false;
    g.goTo(grec);
    const bool load = v["AZIONE"] == "C";
    const bool done = raw(g, "X_STATUS") == v["A"];
    if (!done && raw(g, "X_STATUS") != v["DA"]) {
        // Moved since at another workstation: the garment and its rows are
        // that workstation's now, and stay as they are.
        g.unlock(grec);
        shell::LaterChanges later;
        later.add(std::string(kGarments), grec);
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

// The recovery of a recoding pair: the old garment cancelled and the new one
// still missing is finished (the new one assigned with its movement).
bool finishPair(const documents::IntentLines& lines, const std::string&, bool tell) {
    documents::recoverInterruptedSaves("Bar_movmag", {}, false);
    std::map<std::string, std::string> v = valuesOf(lines);
    table::KeepArea keep;
    if (!ui::GSelect(kGarments)) return false;
    table::WorkArea& g = *table::current();
    const std::uint32_t oldRec = recOf(v["VECCHIO"]), newRec = recOf(v["NUOVO"]);
    if (!onGarment(g, oldRec, v["VBARCODE"]) || raw(g, "X_STATUS") != kStatusCancelled) return true;
    if (!onGarment(g, newRec, v["NBARCODE"]) || raw(g, "X_STATUS") != kStatusMissing) return true;
    if (!g.rlock(newRec)) return false;
    g.goTo(newRec);
    PostingList list;
    const bool posted = Bar_movmag(list, raw(g, "CODICE"), recodeInCausal(v["VSTAG"], v["VBARCODE"]),
                                   kStatusCancelled, kStatusAssigned, raw(g, "STAG"), kStatusMissing);
    g.unlock(newRec);
    if (!posted) return false;
    Bar_ricagia(list, false);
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
              {"RIGA", std::to_string(row)}};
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
                                        {"NSTAG", newStag}});
}

std::string recodeOutCausal(const std::string& newStag, const std::string& newBarcode) {
    return "RI- " + newStag + "-" + newBarcode;
}
std::string recodeInCausal(const std::string& oldStag, const std::string& oldBarcode) {
    return "RI+ " + oldStag + "-" + oldBarcode;
}

void registerReaderRecovery() {
    documents::registerIntentRecovery(kRowProgram, finishRow);
    documents::registerIntentRecovery(kPairProgram, finishPair);
}

} // namespace kesmo::readers
