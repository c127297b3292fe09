#pragma once
// pr25_scad, the reminder of the installed services near their yearly expiry:
// from the menu, and silent at every login (a window only when something is due).
#include <optional>
#include <string>
#include <vector>

#include "platform/base/date.hpp"

namespace service {

inline constexpr int kGiorniScad = 30;

// The expiry a service shows on `today`: its stored expiry moved year by year
// until it lies no more than 335 days back; nullopt when it is empty or more
// than 30 days ahead. A 29 February falls on the 28th in the other years.
std::optional<base::Date> shownExpiry(base::Date datasca, base::Date today);

// The reminder's text: the heading, the rule and one line per service due,
// earliest first; "" when nothing is due. Reads APPARECC and Q_CLIENT.
std::string expiryText(base::Date today);

bool pr25_scad(std::optional<bool> lSilent = {});

} // namespace service
