#include "platform/macro/variables.hpp"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "platform/base/error.hpp"
#include "platform/base/strings.hpp"

namespace macro {
namespace {

struct Private {
    std::string name;   // upper case
    base::Value value;
    unsigned scope;
};

struct Registry {
    std::unordered_map<std::string, base::Value> publics;   // keyed by the upper-case name
    std::vector<Private> privates;                          // in declaration order
    std::vector<unsigned> scopes;                           // open scopes, innermost last
    unsigned nextScope = 1;
};

Registry& registry() {
    static Registry r;
    return r;
}

Private* findPrivate(const std::string& upper) {
    auto& p = registry().privates;
    for (auto it = p.rbegin(); it != p.rend(); ++it)
        if (it->name == upper) return &*it;
    return nullptr;
}

} // namespace

void setPublic(std::string_view name, base::Value value) {
    registry().publics[base::Upper(name)] = std::move(value);
}

const base::Value* findPublic(std::string_view name) {
    auto& pub = registry().publics;
    auto it = pub.find(base::Upper(name));
    return it == pub.end() ? nullptr : &it->second;
}

const base::Value* findVariable(std::string_view name) {
    const std::string upper = base::Upper(name);
    if (Private* p = findPrivate(upper)) return &p->value;
    auto& pub = registry().publics;
    auto it = pub.find(upper);
    return it == pub.end() ? nullptr : &it->second;
}

bool variableExists(std::string_view name) { return findVariable(name) != nullptr; }

base::Value variable(std::string_view name) {
    if (const base::Value* v = findVariable(name)) return *v;
    throw base::RuntimeError("Variabile non definita", std::string(name));
}

void assignVariable(std::string_view name, base::Value value) {
    Registry& r = registry();
    std::string upper = base::Upper(name);
    if (Private* p = findPrivate(upper)) {
        p->value = std::move(value);
        return;
    }
    auto it = r.publics.find(upper);
    if (it != r.publics.end()) {
        it->second = std::move(value);
        return;
    }
    // A new name belongs to the call that is running, as a private does.
    if (!r.scopes.empty())
        r.privates.push_back(Private{std::move(upper), std::move(value), r.scopes.back()});
    else
        r.publics.emplace(std::move(upper), std::move(value));
}

PrivateScope::PrivateScope() : id_(registry().nextScope++) { registry().scopes.push_back(id_); }

PrivateScope::~PrivateScope() {
    Registry& r = registry();
    std::erase_if(r.privates, [this](const Private& p) { return p.scope == id_; });
    std::erase(r.scopes, id_);
}

void PrivateScope::declare(std::string_view name, base::Value value) {
    std::string upper = base::Upper(name);
    auto& p = registry().privates;
    for (Private& v : p)
        if (v.scope == id_ && v.name == upper) {
            v.value = std::move(value);
            return;
        }
    p.push_back(Private{std::move(upper), std::move(value), id_});
}

} // namespace macro
