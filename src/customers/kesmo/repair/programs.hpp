#pragma once
// The test menu and the repair tools. Only the test menu stands in the
// registry of callable names (the dispatcher's key "test"); its eight tools
// are run by it alone, behind its access code and full rights. The tools
// that have no menu entry are kept in a table of their own, reached by name
// from the program's code only: no menu, key binding or dictionary text can
// call them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/value.hpp"

namespace kesmo::repair {

void registerPrograms();

// The names of the tools run by name only, in order.
std::vector<std::string> toolNames();
// Runs the tool `name` (letter case ignored) and gives its result; nullopt
// for a name that is not one of them.
std::optional<base::Value> runTool(std::string_view name);

} // namespace kesmo::repair
