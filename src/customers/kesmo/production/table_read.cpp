/*
 * Reads stored field text, and opens and searches tables through the current work area.
 */
#include "customers/kesmo/production/table_read.hpp"

#include "platform/base/value.hpp"
#include "platform/table/work_area.hpp"
#include "platform/table/workspace.hpp"
#include "ui/table_access.hpp"

namespace kesmo::production {

std::string_view rawAt(const table::WorkArea& w, int pos) {
    // Field positions count from 1 and raw from 0, so position 3 reads raw(2); 0 or less never
    // reaches raw.
    return pos > 0 ? w.record().raw(pos - 1) : std::string_view();
}

std::string rawOf(const table::WorkArea& w, const char* field) { return std::string(rawAt(w, w.fieldPos(field))); }

// An empty text counts as blank too.
bool blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

table::WorkArea* open(const char* alias, int order) {
    if (!ui::GSelect(alias)) return nullptr;
    table::WorkArea* w = table::current();
    w->setOrder(order);
    return w;
}

bool exact(table::WorkArea* w, const std::string& key) { return w && w->seek(base::Value(key), false); }

} // namespace kesmo::production
