/*
 * Walks one key's records by narrowing an order's scope to that key and stepping from top to end.
 * Guards unwind in reverse, so the order's own scope returns before the caller's controlling
 * order. Collecting record numbers reuses this walk.
 */
#include "platform/table/key_walk.hpp"

#include <optional>

#include "platform/table/keep_area.hpp"
#include "platform/table/work_area.hpp"

namespace table {
namespace {

// Order n's own scope (the order controlling now), put back before the
// caller's controlling order.
class ScopeBack {
public:
    explicit ScopeBack(WorkArea& w) : w_(w), n_(w.order()), top_(w.scopeTop()), bottom_(w.scopeBottom()) {}
    // Destructors are noexcept by default; without this, an exception from setOrder or setScope
    // would end the process.
    ~ScopeBack() noexcept(false) {
        if (w_.order() != n_ && !w_.setOrder(n_)) return;
        w_.setScope(top_, bottom_);
    }
    ScopeBack(const ScopeBack&) = delete;
    ScopeBack& operator=(const ScopeBack&) = delete;

private:
    WorkArea& w_;
    int n_;
    std::optional<base::Value> top_, bottom_;
};

} // namespace

long eachOfKey(WorkArea& w, int n, const base::Value& key, const std::function<bool(WorkArea&)>& visit) {
    if (n < 1 || n > w.orderCount()) return 0;
    KeepArea keep;
    keep.order(w);
    w.setOrder(n);
    // Must follow setOrder(n), since it saves the scope of whichever order controls.
    const ScopeBack back(w);
    w.setScope(key, key);
    long visited = 0;
    for (w.goTop(); !w.eof(); w.skip(1)) {
        // Counted before the call, so a visit returning false on the third record gives 3.
        ++visited;
        if (!visit(w)) break;
    }
    return visited;
}

std::vector<std::uint32_t> recordsOfKey(WorkArea& w, int n, const base::Value& key) {
    std::vector<std::uint32_t> out;
    if (n < 1 || n > w.orderCount()) return out;
    const std::uint32_t here = w.recNo();
    eachOfKey(w, n, key, [&out](WorkArea& a) {
        out.push_back(a.recNo());
        return true;
    });
    w.goTo(here);
    return out;
}

} // namespace table
