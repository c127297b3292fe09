#pragma once
// NoFilter: the filter of a work area lifted for the time of a look at every
// record (the last number of a sequence, say, which a filter set on a list
// screen must not hide), and put back when the guard goes.
#include "platform/table/work_area.hpp"

namespace table {

class NoFilter {
public:
    explicit NoFilter(WorkArea& w) : w_(w), filter_(w.filter()) { w_.setFilter(nullptr); }
    ~NoFilter() { w_.setFilter(filter_); }
    NoFilter(const NoFilter&) = delete;
    NoFilter& operator=(const NoFilter&) = delete;

private:
    WorkArea& w_;
    base::BlockPtr filter_;
};

} // namespace table
