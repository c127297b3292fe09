#pragma once
// The per-VAT-code sums of the VAT prints: one element per record of the VAT
// code table, deleted records included, in record order, gathered at the
// start of a run. Sums are kept in cents.
#include <cstdint>
#include <string>
#include <vector>

namespace accounting {

struct VatCodeSums {
    std::string code, des;
    bool deleted = false;
    bool deductible = true;  // neither exempt nor with a non-deductible share
    std::int64_t taxable[2] = {0, 0}, vat[2] = {0, 0};  // per side: 0 sales, 1 purchases
};

// The elements of Q_TABE03 (open) in record order; empty when it is not open.
std::vector<VatCodeSums> vatCodeSums();
// The element a row of VAT code `code` counts in: the code's live record,
// else its first record, so that a code deleted and added again is summed
// once; null when no record holds the code.
VatCodeSums* sumsOf(std::vector<VatCodeSums>& sums, const std::string& code);
// A row's signed amount in cents: side "A" adds, any other subtracts.
std::int64_t signedCents(const std::string& segno, double v);
// A sum in the print engine's plain form: 13 characters, a decimal point,
// two decimals; the absolute value unless `sign`.
std::string plainAmount(std::int64_t cents, bool sign = false, int width = 13);

} // namespace accounting
