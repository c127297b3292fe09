// The workbook reader: any bytes as an .xlsx file, or as the sheet and the
// shared strings of an otherwise well-formed package, read the way the
// article import reads a sheet. A malformed or oversized workbook must end
// as a refused open with its message; never a crash, a hang, a leak or a
// memory blow-up.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_folder.hpp"
#include "xlsx_package.hpp"
#include "platform/devices/workbook_reader.hpp"

// The first byte chooses: 0 the rest is the file itself; 1 the rest is the
// sheet; 2 the rest is the shared strings, a NUL, then the sheet.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::enterFolder();
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const char* path = "FUZZ.xlsx";
    if (!fuzzing::writeChosenPackage(path, data[0] % 3, rest, false)) return 0;
    std::string error;
    const auto sheet = devices::WorkbookSheet::openFirst(path, &error);
    if (!sheet) return 0;
    // As the import reads: column A down to the first empty one, a row's columns.
    const int last = sheet->lastRow();
    for (int row = 1; row <= last && row <= 200; ++row) {
        if (sheet->cell(row, 1).empty() && row > 1) break;
        for (int col = 1; col <= 30; ++col) (void)sheet->cell(row, col).number;
    }
    (void)sheet->cell(last, devices::kMaxColumn);
    (void)sheet->name();
    return 0;
}
