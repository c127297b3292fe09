#include "platform/table/keep_area.hpp"

#include <exception>

#include "platform/table/workspace.hpp"

namespace table {

KeepArea::KeepArea() : area_(currentArea()), exceptions_(std::uncaught_exceptions()) {}

KeepArea::~KeepArea() noexcept(false) {
    std::exception_ptr failed;
    for (auto it = positions_.rbegin(); it != positions_.rend(); ++it) {
        try {
            restore(*it);
        } catch (...) {
            if (!failed) failed = std::current_exception();
        }
    }
    select(area_);
    // Raised only when no other error is on its way out (two at once would
    // end the process).
    if (failed && std::uncaught_exceptions() == exceptions_) std::rethrow_exception(failed);
}

KeepArea& KeepArea::remember(WorkArea* w, bool record) {
    if (!w) return *this;
    for (const Position& p : positions_)
        if (p.table == w) return *this;
    positions_.push_back(Position{w, w->number(), w->alias(), w->path(), w->order(), w->scopeTop(), w->scopeBottom(),
                                  record ? std::optional<std::uint32_t>(w->recNo()) : std::nullopt});
    return *this;
}

KeepArea& KeepArea::order(WorkArea& w) { return remember(&w, false); }
KeepArea& KeepArea::order() { return remember(current(), false); }
KeepArea& KeepArea::position(WorkArea& w) { return remember(&w, true); }
KeepArea& KeepArea::position() { return remember(current(), true); }

void KeepArea::restore(const Position& p) {
    // The same table in the same area: a table closed and another opened
    // there may have been given the same address.
    if (table::area(p.number) != p.table || p.table->alias() != p.alias || p.table->path() != p.path) return;
    WorkArea& w = *p.table;
    w.setOrder(p.order);
    // A scope belongs to an order: with record order (or a tag gone) there is none to put back.
    if (w.order() == p.order && p.order > 0) w.setScope(p.top, p.bottom);
    if (p.record) w.goTo(*p.record);
}

} // namespace table
