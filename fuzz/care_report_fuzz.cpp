// The care-label job's reader of a disposition's text report: any bytes as a
// report. Every row holds its columns at their widths and a quantity its
// three columns can write. Never a crash, a read past the end or a hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "customers/labels/label_import.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const labels::Report r = labels::parseReport(bytes);
    if (r.dispo.size() != 4) std::abort();
    for (const labels::ReportRow& row : r.rows)
        if (row.mod.size() != 7 || row.tag.size() != 2 || row.group.size() != 1 || row.comp.size() != 2 ||
            row.fur.size() != 13 || row.qta > 999 || row.qta < -99)
            std::abort();
    if (r.rows.size() > size / 2 + 1) std::abort();
    return 0;
}
