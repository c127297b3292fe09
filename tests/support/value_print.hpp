#pragma once
// Values in test failure messages as their readable form.
#include <ostream>

#include "platform/base/value.hpp"

namespace base {
inline void PrintTo(const Value& v, std::ostream* os) { *os << v.debugString(); }
}
