#include "documents/document_rows.hpp"

#include <algorithm>
#include <optional>

#include "documents/profile.hpp"
#include "platform/table/keep_area.hpp"
#include "platform/table/workspace.hpp"
#include "ui/table_access.hpp"

namespace documents {

bool forEachRow(const DocumentProfile& p, const std::string& key, const std::function<void(table::WorkArea&)>& fn) {
    table::KeepArea keep;
    if (!ui::GSelect(p.rows)) return false;
    table::WorkArea& w = *table::current();
    keep.position(w);
    if (w.order() != 0) w.setScope(std::nullopt, std::nullopt);
    w.setOrder(1);
    for (w.seek(base::Value(key), false);
         !w.eof() && w.fieldGet(p.yearField).text() + w.fieldGet(p.numberField).text() == key; w.skip(1))
        fn(w);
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
