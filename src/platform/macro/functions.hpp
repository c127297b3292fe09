#pragma once
// The registry of functions callable by name from expressions: the base functions
// of the language, which are there from the start, and the programs the modules
// of the application register (menu programs, maintaining programs, the valid,
// insert and delete calls of the lookup dictionary). Names compare without letter
// case. Register at start-up, from the GUI thread; lookups may then run anywhere.
#include <functional>
#include <initializer_list>
#include <span>
#include <string_view>
#include <type_traits>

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

// One row of a module's table of programs: the name it is called by and what
// runs. Each application folder registers its programs as one such table.
struct Program {
    std::string_view name;
    Function fn;
};
// Registers every row of the table, in order (registerFunction).
void registerFunctions(std::initializer_list<Program> programs);

// A program that takes no arguments: its result is the call's value, or NIL
// for a program that returns nothing.
template <class R>
Function noArgs(R (*fn)()) {
    return [fn](std::span<const base::Value>) -> base::Value {
        if constexpr (std::is_void_v<R>) {
            fn();
            return {};
        } else {
            return base::Value(fn());
        }
    };
}
// The same for a program whose result is always true (it runs for its effect
// where the caller tests the result).
template <class R>
Function noArgsTrue(R (*fn)()) {
    return [fn](std::span<const base::Value>) -> base::Value {
        fn();
        return true;
    };
}

// The function registered under `name`, or nullptr. The pointer stays valid for the
// life of the process and follows later registrations of the same name.
const Function* findFunction(std::string_view name);
bool functionExists(std::string_view name);

// Calls `name` with `args`. Raises base::RuntimeError("Funzione non definita",
// NAME) when no function has that name; errors of the function pass through.
base::Value callFunction(std::string_view name, std::span<const base::Value> args = {});

} // namespace macro
