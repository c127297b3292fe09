// The workbook reader: any bytes as an .xlsx file, or as the sheet and the
// shared strings of an otherwise well-formed package, read the way the
// article import reads a sheet. A malformed or oversized workbook must end
// as a refused open with its message; never a crash, a hang, a leak or a
// memory blow-up.
#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_folder.hpp"
#include "platform/devices/workbook_reader.hpp"

namespace {

constexpr const char* kRels =
    "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
    "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
constexpr const char* kWorkbook =
    "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
    "<sheet name=\"Listino\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
constexpr const char* kWorkbookRels =
    "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
    "worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats"
    ".org/officeDocument/2006/relationships/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>";

// A package of the fixed parts with this sheet and these shared strings.
bool writePackage(const char* path, std::string_view sheet, std::string_view strings) {
    zip_t* z = zip_open(path, ZIP_CREATE | ZIP_TRUNCATE, nullptr);
    if (!z) return false;
    const std::pair<const char*, std::string_view> parts[] = {{"_rels/.rels", kRels},
                                                              {"xl/workbook.xml", kWorkbook},
                                                              {"xl/_rels/workbook.xml.rels", kWorkbookRels},
                                                              {"xl/worksheets/sheet1.xml", sheet},
                                                              {"xl/sharedStrings.xml", strings}};
    for (const auto& [name, body] : parts) {
        zip_source_t* src = zip_source_buffer(z, body.data(), body.size(), 0);
        if (!src || zip_file_add(z, name, src, ZIP_FL_OVERWRITE) < 0) {
            if (src) zip_source_free(src);
            zip_discard(z);
            return false;
        }
    }
    return zip_close(z) == 0 || (zip_discard(z), false);
}

} // namespace

// The first byte chooses: 0 the rest is the file itself; 1 the rest is the
// sheet; 2 the rest is the shared strings, a NUL, then the sheet.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::enterFolder();
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const char* path = "FUZZ.xlsx";
    switch (data[0] % 3) {
    case 0: fuzzing::writeFile(path, data + 1, size - 1); break;
    case 1:
        if (!writePackage(path, rest, "<sst/>")) return 0;
        break;
    default: {
        const std::size_t nul = rest.find('\0');
        const std::string_view strings = rest.substr(0, nul), sheet = nul == rest.npos ? "" : rest.substr(nul + 1);
        if (!writePackage(path, sheet, strings)) return 0;
    }
    }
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
