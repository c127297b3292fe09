#pragma once
// The visible variable to be written in place, for helpers that assign a
// variable where it stands or make a public one when none is visible (one
// look-up in place of a test and an assignment).
#include <string_view>

#include "platform/base/value.hpp"

namespace macro {

// The visible variable `name` (innermost private, else public), writable;
// nullptr when there is none. Valid as long as findVariable's pointer.
base::Value* visibleVariable(std::string_view name);

} // namespace macro
