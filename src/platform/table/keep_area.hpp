#pragma once
// KeepArea: the caller's selection comes back when the guard goes. A routine
// that selects another table for a moment (a rate, a description, a log line,
// a lookup) declares one first; however it leaves, an error included, the
// area that was current on entry is current again. A routine that also moves
// a table its caller keeps positioned (its controlling order, that order's
// scope, its record) names that table with position(), and its position is
// put back before the selection.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/value.hpp"

namespace table {

class WorkArea;

class KeepArea {
public:
    // Remembers the current area (open or free).
    KeepArea();
    // Puts back every position remembered, the last remembered first, then
    // selects the area of the constructor. A table closed in between (or
    // another one opened in its area) is left alone. An error while putting a
    // record back (a pending change that cannot be written) is raised after
    // the selection is back, unless another error is already on its way out,
    // which then goes on alone.
    ~KeepArea() noexcept(false);
    KeepArea(const KeepArea&) = delete;
    KeepArea& operator=(const KeepArea&) = delete;

    // Remembers the controlling order of `w` and that order's scope as they
    // stand now (order), and the record too (position). The no-argument forms
    // remember the current area's table, when one is open. A table already
    // remembered keeps what was remembered first.
    KeepArea& order(WorkArea& w);
    KeepArea& order();
    KeepArea& position(WorkArea& w);
    KeepArea& position();

    // The area current at construction.
    int area() const { return area_; }

private:
    struct Position {
        WorkArea* table;
        int number;
        std::string alias, path;
        int order;
        std::optional<base::Value> top, bottom;
        std::optional<std::uint32_t> record;
    };
    KeepArea& remember(WorkArea* w, bool record);
    void restore(const Position& p);
    int area_;
    int exceptions_;
    std::vector<Position> positions_;
};

} // namespace table
