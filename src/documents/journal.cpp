/*
 * Adds entry headers to Q_IVA and replaces their rows in Q_MOVIVA. Both ways of adding a header go
 * through appendHeader, which appends and locks a blank record, takes the numbering lock, asks one
 * callback for the number and another for the remaining fields, then writes the key. Rows are
 * written separately by writeJournalRows, which needs the year and number of an entry and gathers
 * its locks and records before it changes an old row. Searches and callbacks move the record
 * pointer of the shared work area, so record numbers are kept and returned to with goTo.
 */
#include "documents/journal.hpp"

#include <optional>

#include "documents/own_locks.hpp"
#include "documents/protfun.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/table/numbering_lock.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"

namespace documents {
namespace {

using base::Value;

const char* kTitle = "Contabilita'";

// The next number of the year on the current Q_IVA, without opening anything.
std::string nextNumberIn(table::WorkArea& w, const std::string& year) {
    double last = 0;
    // The seek is by year alone and lands on the year's last entry; when there is none, last stays
    // 0 and the result is "000001".
    if (w.seekIn(1, Value(year), false, true)) last = base::Val(w.fieldGet("NUM_IVA").text());
    // After "000041" comes "000042"; after "999999" six blanks are returned, which appendHeader
    // recognises because their value is below 1.
    return last < 999999 ? base::StrZero(last + 1, 6) : std::string(6, ' ');
}

void dropBlank(table::WorkArea& w, std::uint32_t rec) {
    w.goTo(rec);
    w.deleteRecord();
    // Going to the record again stores the deletion before the record lock is released.
    w.goTo(rec);
    w.unlock(rec);
}

// The empty value of field n: blanks, 0, the empty date, false.
Value blankOf(const table::WorkArea& w, int n) {
    switch (w.field(n).type) {
    case 'N': return Value(0.0);
    case 'D': return Value(base::Date());
    case 'L': return Value(false);
    default: return Value(std::string());
    }
}

} // namespace

std::string nextJournalNumber(const std::string& ann_iva) {
    table::KeepArea keep;
    // This value also stands when Q_IVA cannot be opened.
    std::string n = "000001";
    if (ui::GSelect("Q_IVA")) n = nextNumberIn(*table::current(), base::Padr(ann_iva, 4));
    return n;
}

namespace {

// The blank header appended and its number chosen under the numbering lock by
// `number` (nullopt: refused, the user told), then written by `write`.
std::optional<JournalEntryKey> appendHeader(
    const std::string& ann_iva, const std::function<std::optional<std::string>(table::WorkArea&)>& number,
    const std::function<void(table::WorkArea&, JournalEntryKey&)>& write) {
    // The append comes before the numbering lock, so its retries do not hold up numbering at other
    // workstations.
    if (!ui::GSelect("Q_IVA") || !ui::NetFunz("APPEND BLANK")) return std::nullopt;
    table::WorkArea& w = *table::current();
    const std::uint32_t rec = w.recNo();
    // Held in an optional so that the refusals below can release it before they delete the blank
    // record; on success it lasts until the function returns, after the header is stored.
    std::optional<table::NumberingLock> lock(std::in_place, w.path());
    if (!lock->held()) {
        dropBlank(w, rec);
        ui::Msg(kTitle, "Impossibile riservare il numero della registrazione:;l'archivio non e' accessibile.", "K",
                "X");
        return std::nullopt;
    }
    const std::optional<std::string> n = number(w);
    if (!n) {
        lock.reset();
        dropBlank(w, rec);
        return std::nullopt;
    }
    if (base::Val(*n) < 1) {
        lock.reset();
        dropBlank(w, rec);
        ui::Msg(kTitle, "Numerazione esaurita per l'anno " + base::Trim(ann_iva) + ".", "K", "X");
        return std::nullopt;
    }
    JournalEntryKey key{base::Padr(ann_iva, 4), *n, {}};
    // The number search has moved the pointer; without this the fields would go into another
    // entry.
    w.goTo(rec);
    write(w, key);
    // The callback may have moved the pointer too. The key fields are written after it, so they
    // override whatever it put in ANN_IVA or NUM_IVA.
    w.goTo(rec);
    w.fieldPut("ANN_IVA", Value(key.ann_iva));
    w.fieldPut("NUM_IVA", Value(key.num_iva));
    w.goTo(rec);  // stored before the lock goes, so the next workstation's search finds it
    return key;
}

} // namespace

std::optional<JournalEntryKey> appendJournalEntry(const std::string& ann_iva, const std::string& cod_cau,
                                                  const std::string& protiva,
                                                  const std::function<void(table::WorkArea&)>& fill) {
    const std::string year = base::Padr(ann_iva, 4);
    return appendHeader(
        ann_iva, [&](table::WorkArea& w) { return std::optional<std::string>(nextNumberIn(w, year)); },
        [&](table::WorkArea& w, JournalEntryKey& key) {
            const std::uint32_t rec = w.recNo();
            // The request goes in with the caller's protocol and comes back with the one to store,
            // which is also returned in the key.
            ProtocolRequest p{key.ann_iva, cod_cau, protiva};
            protfun(p);  // puts Q_IVA back on the new record
            key.protiva = p.protiva;
            w.goTo(rec);
            w.fieldPut("COD_CAU", Value(base::Padr(cod_cau, 2)));
            w.fieldPut("PROTIVA", Value(key.protiva));
            if (fill) fill(w);
        });
}

std::optional<JournalEntryKey> appendTypedJournalEntry(const std::string& ann_iva, const std::string& num_iva,
                                                       const std::function<void(table::WorkArea&)>& fill) {
    const std::string year = base::Padr(ann_iva, 4);
    return appendHeader(
        ann_iva,
        [&](table::WorkArea& w) -> std::optional<std::string> {
            const std::uint32_t rec = w.recNo();
            const std::string typed = base::Padl(base::Trim(num_iva), 6, '0');
            // A soft seek: without an exact match it stops at the next higher key, or at end of
            // file if there is none. That state must be read before goTo moves the pointer away.
            const bool taken = w.seekIn(1, Value(year + typed), true);
            const bool beyond = w.eof();
            w.goTo(rec);
            if (taken) {
                ui::Msg(kTitle, "Registrazione " + year + "/" + typed + " gia' esistente;(creata da un'altra postazione).",
                        "K", "!");
                return std::nullopt;
            }
            // End of file is judged over the whole file, not the year: with 2026/000041 as the
            // last key, a typed 50 becomes "000042", but if a 2027 entry exists "000050" stands.
            return beyond ? nextNumberIn(w, year) : typed;
        },
        [&](table::WorkArea& w, JournalEntryKey&) {
            if (fill) fill(w);
        });
}

bool writeJournalRows(const std::string& ann_iva, const std::string& num_iva, const std::vector<JournalRow>& rows) {
    table::KeepArea keep;
    if (!ui::GSelect("Q_MOVIVA")) return false;
    table::WorkArea& w = *table::current();
    keep.order(w);
    const std::string key = base::Padr(ann_iva, 4) + base::Padr(num_iva, 6);
    w.setOrder(1);
    // Record numbers are gathered before anything is written, because rewriting the key fields
    // would disturb a walk along the index.
    std::vector<std::uint32_t> old;
    w.seek(Value(key), true);
    for (; !w.eof() && w.fieldGet("ANN_IVA").text() + w.fieldGet("NUM_IVA").text() == key; w.skip(1))
        old.push_back(w.recNo());

    std::vector<std::uint32_t> taken;
    // Undoes an unfinished run: deletes the records from position appendedFrom on, which are the
    // newly appended ones, and releases the locks taken here. Old rows have not been written yet
    // at this point.
    const auto giveUp = [&](std::size_t appendedFrom, const std::vector<std::uint32_t>& recs) {
        for (std::size_t i = appendedFrom; i < recs.size(); ++i) {
            w.goTo(recs[i]);
            w.deleteRecord();
        }
        for (std::uint32_t r : taken) w.unlock(r);
        return false;
    };
    for (std::uint32_t rec : old) {
        w.goTo(rec);
        // A lock the caller already holds is left out of `taken`, so it survives both success and
        // failure.
        const bool held = holdsLock(w, rec);
        if (!ui::NetFunz("RLOCK")) return giveUp(0, {});
        if (!held) taken.push_back(rec);
    }
    // With 3 old records and 5 rows, 3 are reused and 2 appended; with 5 old and 2 rows, 2 are
    // reused and the other 3 deleted at the end.
    std::vector<std::uint32_t> recs(old.begin(), old.begin() + static_cast<long>(std::min(old.size(), rows.size())));
    const std::size_t reused = recs.size();
    while (recs.size() < rows.size()) {
        if (!ui::NetFunz("APPEND BLANK")) return giveUp(reused, recs);
        recs.push_back(w.recNo());
        taken.push_back(w.recNo());
    }

    for (std::size_t i = 0; i < rows.size(); ++i) {
        const JournalRow& r = rows[i];
        w.goTo(recs[i]);
        if (w.deleted()) w.recall();
        // Clears every field first, so that those not set below keep nothing of the row the record
        // held before.
        for (int n = 1; n <= w.fieldCount(); ++n) w.fieldPut(n, blankOf(w, n));
        w.fieldPut("ANN_IVA", Value(base::Padr(ann_iva, 4)));
        w.fieldPut("NUM_IVA", Value(base::Padr(num_iva, 6)));
        w.fieldPut("ITEM", static_cast<double>(i + 1));
        w.fieldPut("CODICE", Value(r.codice));
        w.fieldPut("RAG_SOC", Value(r.rag_soc));
        w.fieldPut("IMPORTO", base::Round(r.importo, 2));
        w.fieldPut("IMPOSTA", base::Round(r.imposta, 2));
        w.fieldPut("ALIQUOT", Value(r.aliquot));
        w.fieldPut("SEGNO", Value(r.segno));
        w.fieldPut("TIPO", Value(r.tipo));
    }
    // With an empty `rows` this deletes all the old records of the entry.
    for (std::size_t i = reused; i < old.size(); ++i) {
        w.goTo(old[i]);
        w.deleteRecord();
    }
    // Stores the last change before the locks are released.
    w.goTo(w.recNo());
    for (std::uint32_t r : taken) w.unlock(r);
    return true;
}

} // namespace documents
