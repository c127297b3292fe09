#pragma once
// The rows of one document in its row table, reached by the document's key on
// tag 1 whatever order, scope and record the screen left the table on, and put
// back as they were: the routines that read a document's rows (fulfilment,
// import, duplication) never move the screen's row browse.
#include <functional>
#include <string>
#include <string_view>

#include "platform/base/value.hpp"

namespace table {
class WorkArea;
}

namespace documents {

struct DocumentProfile;

// Runs `fn` on each row of the document `key` (year + number, 4 + 6
// characters) of the profile's row table, in row-number order, with the row
// table current and standing on the row. The table's order, scope and record
// are put back afterwards; the caller's work area is current again. False when
// the row table cannot be opened (the user has been told).
bool forEachRow(const DocumentProfile& profile, const std::string& key,
                const std::function<void(table::WorkArea&)>& fn);

// The highest row number (ITEM) of the document `key`, 0 when it has no row.
int lastRowNumber(const DocumentProfile& profile, const std::string& key);

// Writes `v` into the field `name` of the current record of `w` when its table
// has that field; document tables of different kinds share most fields, not all.
void putIfPresent(table::WorkArea& w, std::string_view name, const base::Value& v);

} // namespace documents
