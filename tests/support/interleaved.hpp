#pragma once
// The physical order fixtures store their records in. At a site, rows, links,
// due dates, journal rows and movements lie in the file as the workstations
// appended them: a document's rows among other documents', a row added later
// after everything stored since. Fixtures of those tables store theirs in a
// shuffled order, so that a reader that leans on where a record lies fails
// here and not at a customer's.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/table/key_walk.hpp"
#include "platform/table/workspace.hpp"

namespace testsupport {

// The seed of the shuffle: QUIVO_FIXTURE_SEED when set (1 to 2^32-1), else
// a fixed one. Printed on first use, once per process.
std::uint32_t fixtureSeed();

// Whether `table` (a file name, letter case ignored) is one whose records
// fixtures store interleaved: document headers and rows, transport links,
// due dates, journal entries and rows, stock movements, till receipts,
// standing-order plans.
bool storedInterleaved(std::string_view table);

// The positions 0..n-1 in the order a fixture of `table` stores them: a
// permutation drawn from the seed and the table's name, so each table is
// shuffled its own way and the same on every run; 0..n-1 as they are for
// a table not stored interleaved.
std::vector<std::size_t> storageOrder(std::string_view table, std::size_t n);

// `rows` in the order storageOrder gives.
template <class Row> std::vector<Row> inStorageOrder(std::string_view table, std::vector<Row> rows) {
    std::vector<Row> out;
    out.reserve(rows.size());
    for (std::size_t i : storageOrder(table, rows.size())) out.push_back(std::move(rows[i]));
    return out;
}

// The number of the first record whose key in order n of `table` begins
// with `key` (0 when none): where a fixture put a record it means, for a
// check or a lock elsewhere on it. The table is opened for the look in a
// free area when it is not open, and closed again; the current area stays.
inline std::uint32_t recordOfKey(const std::string& table, int n, const std::string& key) {
    const int current = table::currentArea();
    table::WorkArea* w = table::area(table);
    const bool open = w != nullptr;
    if (!open) {
        table::select(0);
        if (table::use(table) != table::OpenResult::Ok) {
            table::select(current);
            return 0;
        }
        w = table::current();
    }
    const std::vector<std::uint32_t> recs = table::recordsOfKey(*w, n, base::Value(key));
    if (!open) table::closeArea();
    table::select(current);
    return recs.empty() ? 0 : recs.front();
}

} // namespace testsupport
