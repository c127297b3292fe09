#pragma once
// "BAR_GIAC_ERR": the garments of a season whose stock in the head-office
// warehouse does not fit their status, listed in the user's text print file.
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/value.hpp"

namespace kesmo::repair {

// Whether stock `q` fits status `s`: 0 fits shipped, cancelled, "OPT" and
// missing; 1 fits assigned, faulty and set aside; nothing else fits.
bool stockFitsStatus(double q, std::string_view s);

// The list text of season `stag` ("Elenco BarCode" and a line of 34
// characters per garment in error, each ended by CR LF), or nothing when
// warehouse "00" has no movement in that season. Reads only.
std::optional<std::string> stockErrorList(const std::string& stag);

// The tool: a season asked again and again until Esc; true.
base::Value bar_giac_err();

} // namespace kesmo::repair
