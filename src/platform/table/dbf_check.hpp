#pragma once
// The check of a data file that is to take a table's place (a restore, an
// import): opened as the engine opens it, its header, field descriptors and
// record count against the file's length, without opening it as a table;
// or, before the file is written anywhere, the same check of its first
// bytes and its length.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/table/structure.hpp"

namespace table {

struct DataFileCheck {
    // Empty when the file is a whole, readable table; otherwise why not, in
    // the user's words ("non e' un archivio DBF", "tagliato: ...").
    std::string fault;
    // The file's fields in record order (when the descriptors could be read).
    std::vector<FieldDef> fields;
};

DataFileCheck checkDataFile(const std::string& path);

// The largest data file a table may be: 4 GB, the reach of the 32-bit
// offsets other DBF programs keep.
inline constexpr std::uint64_t kLargestDataFile = std::uint64_t{1} << 32;

// The same check of a data file's first bytes `head` (at least its header:
// the 32 bytes and the field descriptors; fewer only when the file is
// shorter) and of the `size` in bytes it has, with two faults more: a file
// longer than its records, their end mark and one record cut short, and one
// larger than kLargestDataFile. `records` is the header's record count,
// `bytes` the file's size those records make (header, records, end mark).
struct DataHeadCheck : DataFileCheck {
    std::uint32_t records = 0;
    std::uint64_t bytes = 0;
};
DataHeadCheck checkDataHead(std::string_view head, std::uint64_t size);

// The first difference between a table's fields and the ones expected of it
// (names without regard to case, types, widths, decimals, order), in the
// user's words; empty when they agree.
std::string structureDifference(const std::vector<FieldDef>& have, const std::vector<FieldDef>& want);

} // namespace table
