#pragma once
// Internal: the table behind the registry of functions.hpp.
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/macro/functions.hpp"

namespace macro {

// Every text an expression builds (SPACE, REPLICATE, STRTRAN, sums of texts
// ...) stays below this size: a wild size is an error of the expression, not
// a reason to exhaust memory.
constexpr std::size_t kMaxText = 1 << 24;

class FunctionTable {
public:
    // Adds or replaces; the entry of a name never moves once made.
    void add(std::string_view name, Function fn);
    const Function* find(std::string_view name) const;

private:
    std::unordered_map<std::string, Function> byName_;   // keyed by the upper-case name
};

// The functions of the language that base provides (STR, SUBSTR, DTOS ...).
void addBaseFunctions(FunctionTable& table);

} // namespace macro
