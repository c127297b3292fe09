/*
 * Numbers the stock movements, gives their quantities a sign and sweeps away rows that got a
 * number and nothing more. An append adds a blank row, takes the numbering lock, reads the year's
 * highest number through nextMovementNumber and stores the next one before the lock goes. If the
 * process dies before the other fields are filled, the row stays behind, and
 * dropNumberedBlankMovements, registered as a recovery step, deletes it. These functions work on
 * the current work area, so its record and order matter to the caller.
 */
#include "stock/movement.hpp"

#include <algorithm>
#include <cctype>
#include <memory>
#include <vector>

#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/file_system.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/numbering_lock.hpp"
#include "platform/table/workspace.hpp"
#include "shell/intent_record.hpp"
#include "shell/log_add.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"

namespace stock {
namespace {

constexpr int kLastNumber = 999999;

bool sixDigits(std::string_view s) {
    if (s.size() != 6) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Writes the current record's changes to the table now (without asking the
// system to sync), so other workstations see them on their next read.
void storeNow(table::WorkArea& w) { w.goTo(w.recNo()); }

// Whether the current movement holds its year and number and nothing else.
bool numberedBlank(const table::WorkArea& w) {
    if (w.eof() || w.deleted()) return false;
    // A row with neither year nor number is not counted as numbered, so a wholly blank row gives
    // false.
    bool numbered = false;
    for (int n = 1; n <= w.fieldCount(); ++n) {
        const std::string& name = w.field(n).name;
        const base::Value v = w.fieldGet(n);
        const bool empty = v.isText()     ? base::Trim(v.text()).empty()
                           : v.isNumber() ? v.number() == 0
                           : v.isDate()   ? v.date().empty()
                           : v.isLogical() ? !v.logical()
                                           : true;
        // Either of the two fields being filled is enough; a value in another field ends the
        // check.
        if (name == "ANNOMAG" || name == "NUM_MAG") numbered = numbered || !empty;
        else if (!empty) return false;
    }
    return numbered;
}

// A lock on the whole file counts as holding each record.
bool heldHere(const table::WorkArea& w, std::uint32_t rec) {
    const auto& l = w.lockList();
    return w.fileLocked() || std::find(l.begin(), l.end(), rec) != l.end();
}

} // namespace

std::optional<std::string> documentCausalText(std::string_view zz) {
    if (zz.size() != 1) return std::nullopt;
    switch (zz[0]) {
    case kKindTransport: return "BOLLA      N.";
    case kKindAccompanying: return "FAT.ACC.   N.";
    case kKindReceipt: return "RIC.FISC.  N.";
    case kKindInvoice: return "FATTURA    N.";
    case kKindTill: return "SCONTRINO  N.";
    case kKindQuote: return "PREVENTIVO N.";
    case kKindPurchase: return "FATT. ACQ. N.";
    default: return std::nullopt;
    }
}

double signedQuantity(std::string_view zz, double quantit, double consumo) {
    // Quantity 3 with consumo 2 is stored as 6 for kind "9" and as -6 for kind "4"; a return row
    // of -3 on kind "4" becomes 6. Zero leaves early because negating it would give -0.
    const double q = consumo * quantit;
    if (q == 0) return 0.0;
    return zz.size() == 1 && zz[0] == kKindPurchase ? q : -q;
}

double quantityForCausal(double quantit, std::string_view mov_neg) {
    // The sign is dropped first, so applying the same causal again does not flip it: -5 stays -5
    // with "S" and becomes 5 with a blank.
    const double size = quantit < 0 ? -quantit : quantit;
    if (size == 0) return 0.0;
    return causalUnloads(mov_neg) ? -size : size;
}

NextNumber nextMovementNumber(std::string_view annomag) {
    table::WorkArea& w = *table::current();
    const int order = w.order();
    const std::uint32_t rec = w.recNo();
    const std::string year = base::Padr(annomag, 4);
    const int fYear = w.fieldPos("ANNOMAG"), fNum = w.fieldPos("NUM_MAG");

    NextNumber next;
    std::string& highest = next.highest;
    w.setOrder(kMovByNumber);
    // The walk goes backwards through the year to the first six-digit number. Six digits with
    // leading zeros sort as text in numeric order, so that one is the highest: with 000041,
    // 000042, 000042 and 99A, the last is passed over, highest is 000042 and the next number
    // 000043.
    if (w.seek(base::Value(year), false, true)) {
        for (;;) {
            if (w.fieldGet(fYear).text() != year) break;
            const std::string num = w.fieldGet(fNum).text();
            if (sixDigits(num)) {
                highest = num;
                break;
            }
            if (w.skip(-1) != -1) break;
        }
        // Equal numbers stand side by side in this order, so one more step back is enough to find
        // a duplicate.
        if (!highest.empty() && w.skip(-1) == -1)
            next.duplicate = w.fieldGet(fYear).text() == year && w.fieldGet(fNum).text() == highest;
    }
    const int n = highest.empty() ? 1 : std::stoi(highest) + 1;
    // After 999999 num_mag stays empty, which is how the caller learns that the year is full.
    if (n <= kLastNumber) next.num_mag = base::StrZero(n, 6);
    w.setOrder(order);
    w.goTo(rec);
    return next;
}

bool appendNumberedMovement(std::string_view annomag, std::string* num_mag, const OnMovementNumber& onNumber) {
    if (!ui::NetFunz("APPEND")) return false;
    table::WorkArea& w = *table::current();
    const std::uint32_t rec = w.recNo();
    const std::string year = base::Padr(annomag, 4);
    NextNumber next;
    bool numbered = true;
    {
        // The lock must cover both the read and the store: if it went before storeNow, another
        // workstation could read the same highest number and give it again. nextMovementNumber
        // returns to the appended row, so the two fields are written there.
        table::NumberingLock lock(w.path());
        numbered = lock.held();
        if (numbered) next = nextMovementNumber(year);
        if (!next.num_mag.empty()) {
            if (onNumber) onNumber(rec, next.num_mag);
            w.fieldPut("ANNOMAG", year);
            w.fieldPut("NUM_MAG", next.num_mag);
            storeNow(w);
        }
    }
    // Reached both when the lock was not obtained and when the year is full; numbered tells the
    // two apart for the message. The blank row is deleted and unlocked before the user is told.
    if (next.num_mag.empty()) {
        w.deleteRecord();
        w.unlock(rec);
        ui::Msg("Movimenti di Magazzino",
                numbered ? "Numerazione dei movimenti esaurita per l'anno " + year + ";(ultimo numero 999999)."
                         : std::string("Impossibile riservare il numero del movimento:;l'archivio dei movimenti "
                                       "non e' accessibile."),
                "K", "X");
        return false;
    }
    if (next.duplicate)
        shell::LogAdd("Movimento duplicato n. " + year + "/" + next.highest, true);
    if (num_mag) *num_mag = next.num_mag;
    return true;
}

int dropNumberedBlankMovements() {
    // A table that is neither open nor can be opened as a file ends the sweep here with 0, before
    // GSelect is tried.
    if (!table::area("Q_MOVMAG") && !table::fileSystem().open(table::resolveFile("Q_MOVMAG", ".DBF"), false)) return 0;
    table::KeepArea keep;
    if (!ui::GSelect("Q_MOVMAG")) return 0;
    table::WorkArea& w = *table::current();
    keep.position(w);
    // A blank article sorts first on the article's order: a seek, cheap at
    // every start; a table ordered otherwise is read whole.
    std::vector<std::uint32_t> found;
    std::string lead;
    // Blanks are removed and letters raised so that a key written "cod_art + annomag" still
    // matches the prefix "COD_ART+" tested below.
    if (w.orderCount() >= kMovByArticle)
        for (char c : w.orderKey(kMovByArticle))
            if (c != ' ') lead += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // A scope left on the area would hide rows from the sweep.
    w.setScope(std::nullopt, std::nullopt);
    if (lead.rfind("COD_ART+", 0) == 0) {
        w.setOrder(kMovByArticle);
        const int width = w.field(w.fieldPos("COD_ART")).length;
        // Rows with a blank article stand together in this order, so the loop can stop at the
        // first filled one.
        for (w.seek(base::Value(std::string(static_cast<std::size_t>(width), ' ')), true);
             !w.eof() && base::Trim(w.fieldGet("COD_ART").text()).empty(); w.skip(1))
            if (numberedBlank(w)) found.push_back(w.recNo());
    } else {
        w.setOrder(0);
        for (w.goTop(); !w.eof(); w.skip(1))
            if (numberedBlank(w)) found.push_back(w.recNo());
    }
    int dropped = 0;
    // Rows are deleted only after the scan has ended, so the deletions cannot disturb its walk.
    for (std::uint32_t rec : found) {
        // A row this process already holds is passed over, as it may be an append in progress, and
        // the unlock below would take its lock away. A row locked elsewhere is left too.
        if (heldHere(w, rec) || !w.rlock(rec)) continue;
        w.goTo(rec);
        // Tested again under the lock, because another workstation may have filled the row since
        // the scan.
        if (numberedBlank(w)) {
            w.deleteRecord();
            ++dropped;
        }
        w.commit();
        w.unlock(rec);
    }
    return dropped;
}

void registerMovementSweep() {
    // The step reports true whatever number of rows was dropped, and ignores its argument.
    shell::registerRecoveryStep(shell::RecoveryStage::AfterRecords, "stock.numbered",
                                [](bool) { return dropNumberedBlankMovements(), true; });
}

} // namespace stock
