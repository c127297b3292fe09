#pragma once
// SiglaFieldFix: one value read from the order ERP as the text a field of a
// work table stores. Every work-table field is text, whatever the type of
// its column.
#include <optional>
#include <string>

#include "platform/devices/odbc_session.hpp"

namespace kesmo::transfer {

// A text is returned unchanged; a number, read whole (exponent form too), as
// its text 13 wide with 2 decimals, right-aligned (7 gives nine blanks and
// "7.00"; one that does not read gives 0); anything else
// (NULL, a date, a logical) as "". Dates therefore come as texts YYYYMMDD.
std::string SiglaFieldFix(const std::optional<std::string>& value, devices::OdbcKind kind);

} // namespace kesmo::transfer
