#include "documents/document_rows.hpp"

#include <algorithm>
#include <optional>

#include "documents/profile.hpp"
#include "platform/table/workspace.hpp"
#include "ui/table_access.hpp"

namespace documents {

bool forEachRow(const DocumentProfile& p, const std::string& key, const std::function<void(table::WorkArea&)>& fn) {
    const int area = table::currentArea();
    if (!ui::GSelect(p.rows)) {
        table::select(area);
        return false;
    }
    table::WorkArea& w = *table::current();
    const int order = w.order();
    const std::optional<base::Value> top = w.scopeTop(), bottom = w.scopeBottom();
    const std::uint32_t rec = w.eof() ? 0 : w.recNo();
    if (order != 0) w.setScope(std::nullopt, std::nullopt);
    w.setOrder(1);
    for (w.seek(base::Value(key), false);
         !w.eof() && w.fieldGet(p.yearField).text() + w.fieldGet(p.numberField).text() == key; w.skip(1))
        fn(w);
    table::select(p.rows);
    w.setOrder(order);
    if (order != 0) w.setScope(top, bottom);
    w.goTo(rec);
    table::select(area);
    return true;
}

int lastRowNumber(const DocumentProfile& p, const std::string& key) {
    int last = 0;
    forEachRow(p, key, [&](table::WorkArea& w) {
        last = std::max(last, static_cast<int>(w.fieldGet("ITEM").number()));
    });
    return last;
}

void putIfPresent(table::WorkArea& w, std::string_view name, const base::Value& v) {
    if (w.fieldPos(name) > 0) w.fieldPut(name, v);
}

} // namespace documents
