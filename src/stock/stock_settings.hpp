#pragma once
// The public settings the stock engine reads, each through one typed accessor.
#include "platform/base/date.hpp"

namespace stock {

// sys_data: the working date of the program, set at login; today's date until
// it is set (or when it holds no date).
base::Date sysData();

} // namespace stock
