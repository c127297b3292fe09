#pragma once
// The per-VAT-code sums of the VAT prints: one element per record of the VAT
// code table, deleted records included, in record order, gathered at the
// start of a run. Sums are kept in cents. A journal row finds its element by
// its code; a row whose code is in no record still counts (sumsOf), so a
// summary never loses a posted amount.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/date.hpp"

namespace table {
class WorkArea;
}

namespace accounting {

// The one rule by which the VAT books take their journal entries (Q_IVA and
// Q_MOVIVA open):
// - an entry belongs to a period by its registration date DAT_IVA, both ends
//   included, whatever its year; its rows are those of its own year and
//   number;
// - the registers take the entries with a protocol (PROTIVA not zero), by
//   the type of their first row ("C" sales, "F" purchases);
// - the settlement sums the entries of the sales causals "01", "02", "05" and
//   "06" and of the purchase causals "03" and "04" (settlementSide), and
//   lists under its balance every protocolled entry with VAT rows that its
//   causal keeps out, so that the settlement and the registers reconcile on
//   paper.
// -1 none, 0 sales, 1 purchases.
int settlementSide(const std::string& cod_cau);
inline bool inPeriod(base::Date d, base::Date from, base::Date to) { return !(d < from) && !(to < d); }
bool protocolled(const table::WorkArea& entry);
// The key (ANN_IVA + NUM_IVA) of the entry Q_IVA stands on.
std::string entryKey(const table::WorkArea& entry);
// Puts Q_MOVIVA (ordered on its tag 1) on row 1 of entry `key`; false when
// the entry has no row 1. rowOf tells whether Q_MOVIVA still stands on a row
// of `key`.
bool firstRowOf(table::WorkArea& rows, const std::string& key);
bool rowOf(const table::WorkArea& rows, const std::string& key);

struct VatCodeSums {
    std::string code, des;
    double rate = 0;          // ALI_IVA
    bool deleted = false;
    bool deductible = true;   // neither exempt nor with a non-deductible share
    bool counted = false;     // a row of the run was summed here
    std::int64_t taxable[2] = {0, 0}, vat[2] = {0, 0};  // per side: 0 sales, 1 purchases
};

// The elements of Q_TABE03 (open) in record order; empty when it is not open.
std::vector<VatCodeSums> vatCodeSums();

// The element a row of VAT code `code` counts in, marked counted:
// - the code's live record;
// - else its first deleted record (a code deleted since its rows were
//   posted), so that a code deleted and added again is summed once;
// - else, for a code that is a rate's digits (the rate classes the invoice
//   posting once wrote, "22 "), the first live record of that rate,
//   whatever its code is called ("V22");
// - else a new element at the end for the code, described "* INESISTENTE *".
// Null for a blank code (a row outside VAT: the party row, the VAT row). The
// pointer holds until the next call.
VatCodeSums* sumsOf(std::vector<VatCodeSums>& sums, const std::string& code);

// Whether a summary lists the element: every live code, and a deleted one
// only when rows of the run were summed in it.
inline bool listed(const VatCodeSums& s) { return !s.deleted || s.counted; }

// A row's signed amount in cents: side "A" adds, any other subtracts.
std::int64_t signedCents(const std::string& segno, double v);
// A sum in the print engine's plain form: 13 characters, a decimal point,
// two decimals; the absolute value unless `sign`.
std::string plainAmount(std::int64_t cents, bool sign = false, int width = 13);

} // namespace accounting
