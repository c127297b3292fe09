#include "platform/macro/variables.hpp"
#include "platform/macro/variable_in_place.hpp"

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

// Names compare without letter case in place, so a look-up builds no upper-case
// copy of the name it is given. A character of a name in upper case, as
// base::Upper makes it (plain letters here, the others through its table).
inline unsigned char upperOf(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 'a' && u <= 'z') return static_cast<unsigned char>(u - ('a' - 'A'));
    return u < 0x80 ? u : static_cast<unsigned char>(base::upperChar(c));
}

inline bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upperOf(a[i]) != upperOf(b[i])) return false;
    return true;
}

struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept {
        std::size_t h = 1469598103934665603ull;
        for (char c : s) h = (h ^ upperOf(c)) * 1099511628211ull;
        return h;
    }
};

struct NameEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept { return sameName(a, b); }
};

struct Registry {
    std::unordered_map<std::string, base::Value, NameHash, NameEqual> publics;   // keyed by the upper-case name
    std::vector<Private> privates;                          // in declaration order
    std::vector<unsigned> scopes;                           // open scopes, innermost last
    unsigned nextScope = 1;
};

Registry& registry() {
    static Registry r;
    return r;
}

Private* findPrivate(std::string_view name) {
    auto& p = registry().privates;
    for (auto it = p.rbegin(); it != p.rend(); ++it)
        if (sameName(it->name, name)) return &*it;
    return nullptr;
}

base::Value* findPublicSlot(std::string_view name) {
    auto& pub = registry().publics;
    auto it = pub.find(name);
    return it == pub.end() ? nullptr : &it->second;
}

} // namespace

void setPublic(std::string_view name, base::Value value) {
    registry().publics[base::Upper(name)] = std::move(value);
}

const base::Value* findPublic(std::string_view name) { return findPublicSlot(name); }

base::Value* visibleVariable(std::string_view name) {
    if (Private* p = findPrivate(name)) return &p->value;
    return findPublicSlot(name);
}

const base::Value* findVariable(std::string_view name) { return visibleVariable(name); }

bool variableExists(std::string_view name) { return findVariable(name) != nullptr; }

base::Value variable(std::string_view name) {
    if (const base::Value* v = findVariable(name)) return *v;
    throw base::RuntimeError("Variabile non definita", std::string(name));
}

void assignVariable(std::string_view name, base::Value value) {
    if (base::Value* v = visibleVariable(name)) {
        *v = std::move(value);
        return;
    }
    // A new name belongs to the call that is running, as a private does.
    Registry& r = registry();
    std::string upper = base::Upper(name);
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
