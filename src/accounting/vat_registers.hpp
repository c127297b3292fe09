#pragma once
// The VAT registers printed from the journal: the ordinary register of sales
// or purchases (pr37), the intra-EU register (pr371) and the margin-scheme
// register of causals 40 and 41 (pr393). One print with three layouts: the
// entries with a protocol number registered in the period whose party row is
// of the chosen type, one block each with its VAT rows, then a summary page
// of taxable amount, VAT and total per VAT code. The intra-EU register leaves
// out causals "01" to "04", "40" and "41" and takes every other (README.md).
#include <string>

#include "platform/base/date.hpp"

namespace accounting {

enum class VatRegister { Ordinary, IntraEu, Margin };

struct VatRegisterRequest {
    VatRegister kind = VatRegister::Ordinary;
    std::string partyType = "C";  // "C" sales, "F" purchases
    base::Date from, to;
};

// One print run into the terminal's printer output; false when no printer
// was chosen or it is not ready (nothing printed).
bool printVatRegister(const VatRegisterRequest& request);

bool pr37();
bool pr371();
bool pr393();

} // namespace accounting
