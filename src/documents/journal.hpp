#pragma once
// The accounting journal as the postings write it: entry headers in Q_IVA
// (ANN_IVA + NUM_IVA on tag 1) and their rows in Q_MOVIVA (ANN_IVA + NUM_IVA +
// ITEM on tag 1). Journal numbers are six digits counted per year; a new
// entry's number, and its VAT protocol (protfun.hpp), are drawn under the
// journal's numbering lock (platform/table/numbering_lock.hpp) and stored
// with the new header before the lock goes, so two workstations never give
// one number twice. The numbering lock keeps out of the record locks: a
// workstation holding an entry open for editing does not hold up the others'
// postings.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace table {
class WorkArea;
}

namespace documents {

// pr41_c01: the number a new entry of year `ann_iva` would get now: the last
// NUM_IVA of the year's headers (ANN_IVA, whatever their dates) plus one, six
// digits; "000001" for a year without entries; blank when the year's numbers
// are used up. Reserves nothing. Q_IVA is opened when it is not open; the
// caller's work area is current again on return.
std::string nextJournalNumber(const std::string& ann_iva);

// The key of an entry appended by appendJournalEntry.
struct JournalEntryKey {
    std::string ann_iva;
    std::string num_iva;
    std::string protiva;
};

// Appends a new entry header of year `ann_iva` and causal `cod_cau`: a blank
// record (NetFunz "APPEND BLANK", with its retries), then, under the
// numbering lock, its number (nextJournalNumber) and protocol (protfun of
// `cod_cau`, `protiva` kept when it is one already) are drawn and written
// with ANN_IVA and COD_CAU, `fill` writes the rest it wants seen at once, and
// the record is stored. Leaves Q_IVA current on the new header, which stays
// record-locked for the caller. Nothing (the blank record deleted again,
// the user told) when the append or the lock is given up or the year's
// numbers are used up.
std::optional<JournalEntryKey> appendJournalEntry(const std::string& ann_iva, const std::string& cod_cau,
                                                  const std::string& protiva = "000000",
                                                  const std::function<void(table::WorkArea&)>& fill = {});

// The journal entry screen's new entry: number `num_iva` typed by the user
// for year `ann_iva`. Under the numbering lock the typed key is sought again:
// when no entry of the file has a key from it on, the year's next number is
// taken in its place; otherwise the typed number stands. A key another
// workstation has stored meanwhile is refused (told). The header gets
// ANN_IVA and NUM_IVA, `fill` the rest, and is stored before the lock goes;
// COD_CAU and PROTIVA stay blank. The rest as appendJournalEntry.
std::optional<JournalEntryKey> appendTypedJournalEntry(const std::string& ann_iva, const std::string& num_iva,
                                                       const std::function<void(table::WorkArea&)>& fill = {});

// One row of an entry: its fields in Q_MOVIVA (amounts stored to 2 decimals).
struct JournalRow {
    std::string tipo;     // "C" customer, "F" supplier, "P" ledger account
    std::string codice;
    std::string segno;    // "D" debit, "A" credit
    double importo = 0;
    double imposta = 0;
    std::string aliquot;  // VAT code
    std::string rag_soc;
};

// Replaces the rows of entry `ann_iva` + `num_iva` by `rows`, numbered 1, 2,
// ...: every old row of the entry (whatever its numbers) is locked first, then
// the records still needed are appended; the old records are taken again in
// row order, each cleared and written; old records left over are marked
// deleted. Whole or nothing: when a lock or an append is given up (NetFunz
// tells the user) nothing is changed and the result is false. Releases the
// locks it took; the caller's work area is current again on return.
bool writeJournalRows(const std::string& ann_iva, const std::string& num_iva, const std::vector<JournalRow>& rows);

} // namespace documents
