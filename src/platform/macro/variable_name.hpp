#pragma once
// A variable name folded to upper case once, with its hash, for the callers
// that look the same name up many times (the print state prn_..., sys_...):
// the first look-up finds the name's place among the variables, the later ones
// go straight to it. The calls of variables.hpp, for such a name.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/base/value.hpp"

namespace macro {

struct VariableSlot;

class VariableName {
public:
    explicit VariableName(std::string_view name);
    const std::string& folded() const { return folded_; }
    std::size_t hash() const { return hash_; }
    // The name's place among the variables once found (kept until the program ends).
    VariableSlot*& place() const { return slot_; }

private:
    std::string folded_;
    std::size_t hash_;
    mutable VariableSlot* slot_ = nullptr;
};

void setPublic(const VariableName& name, base::Value value);
const base::Value* findVariable(const VariableName& name);
void assignVariable(const VariableName& name, base::Value value);
// The visible variable, writable; nullptr when there is none (see
// variable_in_place.hpp).
base::Value* visibleVariable(const VariableName& name);

} // namespace macro
