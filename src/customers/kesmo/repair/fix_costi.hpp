#pragma once
// The cost repair: the customer order rows give price and cost to the
// garments, and the garments give their cost to the stock movements of the
// warehouses from "11" up and to the outlet rows of the till table.
#include <string>
#include <vector>

#include "platform/base/value.hpp"

namespace kesmo::repair {

// The four outlet movement codes of sys_aSpcMov, in its order.
std::vector<std::string> outletMovementCodes();

// FIXCOSTI: after a Yes, the three passes under the file locks of SCONTRI,
// Q_MOVMAG and KS_R_BAR (each refusal told, "... OCCUPATO!", before any
// change: false). A row whose exact seek finds nothing keeps its price and
// cost; a till row that is not an outlet movement is not touched. The locks
// go before it returns; one line in the activity log. True when it ran (or
// was declined).
base::Value FIXCOSTI();

} // namespace kesmo::repair
