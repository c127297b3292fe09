#pragma once
// A date's text as Dtoc gives it (day, month, century year, with the
// date separator of the settings), written at the end of a caller's buffer
// so that a report's line needs no string of its own for it.
#include <string>

#include "platform/base/date.hpp"

namespace base {

void appendDtoc(std::string& out, Date d);

} // namespace base
