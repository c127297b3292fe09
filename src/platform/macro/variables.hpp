#pragma once
// Memory variables by name: the public ones (one registry for the process, which
// also holds the public settings sys_..., DEF_..., prn_...) and the private ones a
// caller makes visible for the extent of a call. Names compare without letter
// case. A private variable hides a public one of the same name; among privates the
// one declared last wins. Used from the GUI thread only.
#include <string_view>

#include "platform/base/value.hpp"

namespace macro {

// Creates the public variable `name` or replaces its value.
void setPublic(std::string_view name, base::Value value);
// The public variable `name`, ignoring privates; nullptr when there is none. The
// pointer stays valid until the program ends (public variables are never removed).
const base::Value* findPublic(std::string_view name);

// True when a private or a public variable of this name is visible.
bool variableExists(std::string_view name);
// The visible variable `name` (innermost private, else public), or nullptr. The
// pointer is valid until the next declaration or scope change.
const base::Value* findVariable(std::string_view name);
// The value of the visible variable; raises base::RuntimeError("Variabile non
// definita", NAME) when there is none.
base::Value variable(std::string_view name);
// Assigns the visible variable `name`; when there is none it creates a private of
// the innermost open scope, or a public one when no scope is open.
void assignVariable(std::string_view name, base::Value value);

// Private variables of one call: every variable declared through the scope is
// visible until the scope object is destroyed.
class PrivateScope {
public:
    PrivateScope();
    ~PrivateScope();
    PrivateScope(const PrivateScope&) = delete;
    PrivateScope& operator=(const PrivateScope&) = delete;

    // Makes `name` visible with `value`, hiding publics and older privates of the
    // same name; declaring a name twice in one scope replaces its value.
    void declare(std::string_view name, base::Value value = {});

private:
    unsigned id_;
};

} // namespace macro
