#include "platform/macro/functions.hpp"

#include "platform/base/error.hpp"
#include "platform/base/strings.hpp"
#include "platform/macro/function_table.hpp"

namespace macro {

void FunctionTable::add(std::string_view name, Function fn) { byName_[base::Upper(name)] = std::move(fn); }

const Function* FunctionTable::find(std::string_view name) const {
    auto it = byName_.find(base::Upper(name));
    return it == byName_.end() ? nullptr : &it->second;
}

namespace {
FunctionTable& table() {
    static FunctionTable t = [] {
        FunctionTable b;
        addBaseFunctions(b);
        return b;
    }();
    return t;
}
} // namespace

void registerFunction(std::string_view name, Function fn) { table().add(name, std::move(fn)); }

void registerFunctions(std::initializer_list<Program> programs) {
    for (const Program& p : programs) table().add(p.name, p.fn);
}
const Function* findFunction(std::string_view name) { return table().find(name); }
bool functionExists(std::string_view name) { return findFunction(name) != nullptr; }

base::Value callFunction(std::string_view name, std::span<const base::Value> args) {
    const Function* f = findFunction(name);
    if (!f || !*f) throw base::RuntimeError("Funzione non definita", std::string(name));
    return (*f)(args);
}

} // namespace macro
