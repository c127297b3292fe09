#pragma once
// A workbook package of fixed parts around the bytes a fuzz target gives: the
// first sheet, its shared strings and (when not empty) its styles, packed in
// memory and written to a file of the current folder.
#include <zip.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "fuzz_folder.hpp"
#include "platform/devices/zip_archive.hpp"

namespace fuzzing {

inline constexpr const char* kRels =
    "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
    "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
inline constexpr const char* kWorkbook =
    "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
    "<sheet name=\"Listino\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
inline constexpr const char* kWorkbookRels =
    "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
    "worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats"
    ".org/officeDocument/2006/relationships/sharedStrings\" Target=\"sharedStrings.xml\"/><Relationship Id=\"rId3\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>"
    "</Relationships>";

// Writes the package at `name`; false when it cannot be made.
inline bool writePackage(const std::string& name, std::string_view sheet, std::string_view strings,
                         std::string_view styles = {}) {
    devices::ZipInMemory package("");
    zip_t* z = package.archive();
    if (!z) return false;
    const std::pair<const char*, std::string_view> parts[] = {{"_rels/.rels", kRels},
                                                              {"xl/workbook.xml", kWorkbook},
                                                              {"xl/_rels/workbook.xml.rels", kWorkbookRels},
                                                              {"xl/worksheets/sheet1.xml", sheet},
                                                              {"xl/sharedStrings.xml", strings},
                                                              {"xl/styles.xml", styles}};
    for (const auto& [part, body] : parts) {
        if (body.empty() && std::string_view(part) == "xl/styles.xml") continue;
        zip_source_t* src = zip_source_buffer(z, body.data(), body.size(), 0);
        if (!src || zip_file_add(z, part, src, ZIP_FL_OVERWRITE) < 0) {
            if (src) zip_source_free(src);
            return false;
        }
    }
    const std::optional<std::string> bytes = package.close();
    if (!bytes) return false;
    writeFile(name, reinterpret_cast<const unsigned char*>(bytes->data()), bytes->size());
    return true;
}

// The package a target's bytes choose (`rest`, after the first byte):
// `choice` 0 the rest is the file itself; 1 the rest is the sheet; 2 the rest
// is a second part (the shared strings, or the styles when `styles`), a NUL,
// then the sheet.
inline bool writeChosenPackage(const std::string& name, int choice, std::string_view rest, bool styles) {
    if (choice == 0) {
        writeFile(name, reinterpret_cast<const unsigned char*>(rest.data()), rest.size());
        return true;
    }
    if (choice == 1) return writePackage(name, rest, "<sst/>");
    const std::size_t nul = rest.find('\0');
    const std::string_view second = rest.substr(0, nul), sheet = nul == rest.npos ? "" : rest.substr(nul + 1);
    return styles ? writePackage(name, sheet, "<sst/>", second) : writePackage(name, sheet, second);
}

} // namespace fuzzing
