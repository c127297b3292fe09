#include "platform/macro/variables.hpp"
#include "platform/macro/variable_in_place.hpp"
#include "platform/macro/variable_name.hpp"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/base/error.hpp"
#include "platform/base/strings.hpp"

namespace macro {

// Every name ever used has one slot, kept until the program ends: the public
// variable of the name (when there is one) and its privates in declaration
// order, the visible one last. A slot is found by the name's folded form, so a
// look-up scans no list of privates and builds no upper-case copy.
struct VariableSlot {
    std::optional<base::Value> pub;
    std::vector<std::pair<unsigned, base::Value>> privates;  // scope, value

    base::Value* visible() {
        if (!privates.empty()) return &privates.back().second;
        return pub ? &*pub : nullptr;
    }
};

namespace {

// A character of a name in upper case, as base::Upper makes it (plain letters
// here, the others through its table).
inline char upperOf(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 'a' && u <= 'z') return static_cast<char>(u - ('a' - 'A'));
    return u < 0x80 ? c : base::upperChar(c);
}

inline std::size_t hashStep(std::size_t h, char folded) {
    return (h ^ static_cast<unsigned char>(folded)) * 1099511628211ull;
}
constexpr std::size_t kHashStart = 1469598103934665603ull;

std::size_t foldedHash(std::string_view s) {
    std::size_t h = kHashStart;
    for (char c : s) h = hashStep(h, upperOf(c));
    return h;
}

// Keys are folded names; a name as given is folded while comparing (either
// side: the map may pass the two in either order), a VariableName compares
// its folded form.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return foldedHash(s); }
    std::size_t operator()(const VariableName& n) const noexcept { return n.hash(); }
};

struct NameEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (upperOf(a[i]) != upperOf(b[i])) return false;
        return true;
    }
    bool operator()(std::string_view key, const VariableName& n) const noexcept { return key == n.folded(); }
    bool operator()(const VariableName& n, std::string_view key) const noexcept { return key == n.folded(); }
};

struct Registry {
    std::unordered_map<std::string, VariableSlot, NameHash, NameEqual> slots;  // by folded name
    std::vector<std::pair<unsigned, VariableSlot*>> declared;  // privates: scope, slot, in declaration order
    std::vector<unsigned> scopes;                                // open scopes, innermost last
    unsigned nextScope = 1;
};

Registry& registry() {
    static Registry r;
    return r;
}

VariableSlot* existingSlot(std::string_view name) {
    auto& s = registry().slots;
    auto it = s.find(name);
    return it == s.end() ? nullptr : &it->second;
}

VariableSlot& slotOf(std::string_view name) {
    auto& s = registry().slots;
    auto it = s.find(name);
    if (it == s.end()) it = s.emplace(VariableName(name).folded(), VariableSlot{}).first;
    return it->second;
}

VariableSlot& slotOf(const VariableName& name) {
    VariableSlot*& place = name.place();
    if (!place) {
        auto& s = registry().slots;
        auto it = s.find(name);
        if (it == s.end()) it = s.emplace(name.folded(), VariableSlot{}).first;
        place = &it->second;
    }
    return *place;
}

// A private of the innermost open scope (assignment to a new name in a call).
void addPrivate(VariableSlot& slot, unsigned scope, base::Value value) {
    slot.privates.emplace_back(scope, std::move(value));
    registry().declared.emplace_back(scope, &slot);
}

void assignTo(VariableSlot& slot, base::Value value) {
    if (base::Value* v = slot.visible()) {
        *v = std::move(value);
        return;
    }
    // A new name belongs to the call that is running, as a private does.
    Registry& r = registry();
    if (!r.scopes.empty()) addPrivate(slot, r.scopes.back(), std::move(value));
    else slot.pub = std::move(value);
}

} // namespace

VariableName::VariableName(std::string_view name) {
    folded_.reserve(name.size());
    hash_ = kHashStart;
    for (char c : name) {
        const char u = upperOf(c);
        folded_.push_back(u);
        hash_ = hashStep(hash_, u);
    }
}

void setPublic(std::string_view name, base::Value value) { slotOf(name).pub = std::move(value); }
void setPublic(const VariableName& name, base::Value value) { slotOf(name).pub = std::move(value); }

const base::Value* findPublic(std::string_view name) {
    VariableSlot* s = existingSlot(name);
    return s && s->pub ? &*s->pub : nullptr;
}

base::Value* visibleVariable(std::string_view name) {
    VariableSlot* s = existingSlot(name);
    return s ? s->visible() : nullptr;
}

base::Value* visibleVariable(const VariableName& name) { return slotOf(name).visible(); }

const base::Value* findVariable(std::string_view name) { return visibleVariable(name); }
const base::Value* findVariable(const VariableName& name) { return visibleVariable(name); }

bool variableExists(std::string_view name) { return findVariable(name) != nullptr; }

base::Value variable(std::string_view name) {
    if (const base::Value* v = findVariable(name)) return *v;
    throw base::RuntimeError("Variabile non definita", std::string(name));
}

void assignVariable(std::string_view name, base::Value value) { assignTo(slotOf(name), std::move(value)); }
void assignVariable(const VariableName& name, base::Value value) { assignTo(slotOf(name), std::move(value)); }

PrivateScope::PrivateScope() : id_(registry().nextScope++) { registry().scopes.push_back(id_); }

PrivateScope::~PrivateScope() {
    Registry& r = registry();
    std::erase_if(r.declared, [this](const std::pair<unsigned, VariableSlot*>& d) {
        if (d.first != id_) return false;
        std::erase_if(d.second->privates, [this](const auto& p) { return p.first == id_; });
        return true;
    });
    std::erase(r.scopes, id_);
}

void PrivateScope::declare(std::string_view name, base::Value value) {
    VariableSlot& slot = slotOf(name);
    for (auto& p : slot.privates)
        if (p.first == id_) {
            p.second = std::move(value);
            return;
        }
    addPrivate(slot, id_, std::move(value));
}

} // namespace macro
