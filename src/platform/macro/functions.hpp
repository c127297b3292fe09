#pragma once
// The registry of functions callable by name from expressions: the base functions
// of the language, which are there from the start, and the programs the modules
// of the application register (menu programs, maintaining programs, the valid,
// insert and delete calls of the lookup dictionary). Names compare without letter
// case. Register at start-up, from the GUI thread; lookups may then run anywhere.
#include <functional>
#include <span>
#include <string_view>

#include "platform/base/value.hpp"

namespace macro {

// A callable: receives the arguments as written in the call (an empty position is
// NIL), returns its result (NIL for none). Raises base::RuntimeError on bad
// arguments.
using Function = std::function<base::Value(std::span<const base::Value>)>;

// Registers `fn` under `name`, replacing a function of the same name. Expressions
// compiled earlier call the new one, except where they use IIF/IF or the key
// functions STR, DTOS, SUBSTR, LEFT, RIGHT with constant counts: those belong to
// the language and are compiled in place.
void registerFunction(std::string_view name, Function fn);

// The function registered under `name`, or nullptr. The pointer stays valid for the
// life of the process and follows later registrations of the same name.
const Function* findFunction(std::string_view name);
bool functionExists(std::string_view name);

// Calls `name` with `args`. Raises base::RuntimeError("Funzione non definita",
// NAME) when no function has that name; errors of the function pass through.
base::Value callFunction(std::string_view name, std::span<const base::Value> args = {});

} // namespace macro
