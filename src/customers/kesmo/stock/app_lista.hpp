#pragma once
// The garments set aside ("APP") per customer, article and size over a range
// of customers, with customer totals and a grand total; on screen and on the
// graphic print.
#include <string>

#include "platform/base/value.hpp"

namespace kesmo::stock {

// The list text of the set-aside garments of customers `from`..`to` of the
// season (KS_R_BAR with its season scope in force); `grandTotal` gets the
// garments listed.
std::string setAsideList(const std::string& from, const std::string& to, double& grandTotal);

base::Value app_lista();
base::Value app_l_valid();
base::Value app_stampa();

} // namespace kesmo::stock
