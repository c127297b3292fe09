#pragma once
// The periodic VAT settlement (pr38): the taxable amounts and VAT of the
// period's journal rows per VAT code, sales causals 01 02 05 06 and purchase
// causals 03 04 apart, the balance of the deductible codes plus the balance
// carried from the previous settlement. A credit (a negative result) is
// offered as the next carried balance (IVAPRE of the company record); VAT due
// is paid, not carried, so after a debit the offer is to clear it (0). The
// codes are those of the VAT table, whatever their names; deleted codes are
// listed only when rows of the period still carry them (vat_codes.hpp).
// Under the balance it lists every protocolled entry with VAT rows whose
// causal it does not count (a firm's own purchase causal, say), with the
// totals per register, so that it reconciles with the registers.
#include <cstdint>
#include <optional>

#include "platform/base/date.hpp"

namespace accounting {

struct VatSettlementRequest {
    base::Date from, to;
    double carried = 0;  // the previous balance: negative a credit
};

// One print run; the result in cents (tot + carried), or nothing when no
// printer was chosen or the run was broken off with Esc. Stores nothing.
std::optional<std::int64_t> printVatSettlement(const VatSettlementRequest& request);

bool pr38();

} // namespace accounting
