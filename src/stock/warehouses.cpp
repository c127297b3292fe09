#include "stock/warehouses.hpp"

#include <algorithm>

#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "ui/table_access.hpp"

namespace stock {

WarehouseFlags::WarehouseFlags(std::vector<std::pair<std::string, std::string>> rows) : rows_(std::move(rows)) {
    // Equal codes keep their record order, as the code tag holds them.
    std::stable_sort(rows_.begin(), rows_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

WarehouseFlags WarehouseFlags::load() {
    table::KeepArea keep;
    std::vector<std::pair<std::string, std::string>> rows;
    if (ui::GSelect("MAGAZZ")) {
        table::WorkArea& w = *table::current();
        const int order = w.order();
        const int fCode = w.fieldPos("NMAG"), fFlag = w.fieldPos("SOMMMAG");
        w.setOrder(0);
        for (w.goTop(); !w.eof(); w.skip(1))
            rows.emplace_back(w.fieldGet(fCode).text(), fFlag ? w.fieldGet(fFlag).text() : std::string(" "));
        w.setOrder(order);
        w.goTop();
    }
    return WarehouseFlags(std::move(rows));
}

bool WarehouseFlags::counts(std::string_view nmag) const {
    const auto it = std::lower_bound(rows_.begin(), rows_.end(), nmag,
                                     [](const auto& row, std::string_view key) { return row.first < key; });
    return it == rows_.end() || it->second != "N";
}

} // namespace stock
