// The workbook filler: any bytes as a template, or as the sheet and the
// styles of an otherwise well-formed package, filled as the exports fill
// one (rows inserted below the first data row, and values written where
// they stand). A malformed template must end as a refusal with its message;
// never a crash, a double free, a hang, a leak or a memory blow-up; a copy
// written is read back.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_folder.hpp"
#include "platform/base/date.hpp"
#include "platform/devices/workbook_reader.hpp"
#include "platform/devices/workbook_template.hpp"
#include "xlsx_package.hpp"

using base::Value;

// The first byte chooses: its lowest two bits, 0 the rest is the template
// itself; 1 the rest is the sheet; 2 (and 3) the rest is the styles, a NUL,
// then the sheet; the next bits the first data row (1 to 8) and how many rows of
// values (0 to 7).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::enterFolder();
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const char* path = "MODELLO.xlsx";
    if (!fuzzing::writeChosenPackage(path, std::min(data[0] & 3, 2), rest, true)) return 0;
    const int first = ((data[0] >> 2) & 7) + 1;
    const int count = (data[0] >> 5) & 7;
    std::vector<std::vector<Value>> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back({Value("riga <" + std::to_string(i) + "> & \x01"), Value(i * 2.5),
                        Value(base::Date::fromYmd(2026, 1 + i, 1)), Value(i % 2 == 0), Value()});
    for (bool insert : {true, false}) {
        const std::string error = insert ? devices::fillTemplate(path, "OUT.xlsx", rows, first)
                                         : devices::fillCells(path, "OUT.xlsx", rows, first);
        if (!error.empty()) continue;
        std::string why;
        if (const auto sheet = devices::WorkbookSheet::openFirst("OUT.xlsx", &why))
            for (int row = 1; row <= sheet->lastRow() && row <= 50; ++row) (void)sheet->cell(row, 1).text;
    }
    return 0;
}
