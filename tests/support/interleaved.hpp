#pragma once
// The physical order fixtures store their records in. At a site, rows, links,
// due dates, journal rows and movements lie in the file as the workstations
// appended them: a document's rows among other documents', a row added later
// after everything stored since. Fixtures of those tables store theirs in a
// shuffled order, so that a reader that leans on where a record lies fails
// here and not at a customer's.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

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

} // namespace testsupport
