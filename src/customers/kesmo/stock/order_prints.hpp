#pragma once
// The graphic prints of the fast order card's two pages: exactly the rows,
// columns and totals that the card's last pass built.
#include "platform/base/value.hpp"

namespace kesmo::stock {

base::Value Bar_ordini_st1();
base::Value Bar_ordini_st2();

} // namespace kesmo::stock
