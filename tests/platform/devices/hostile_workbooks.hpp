#pragma once
// Small packages that cost the workbook reader the most for their size, and
// a legitimate big price list to set them against: the reader's test reads
// each (refused or read within its bounds), its benchmark measures each.
// Each is some hundreds of kilobytes at most as a package.
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/devices/workbook_reader.hpp"
#include "support/xlsx_writer.hpp"

namespace testsupport {

// The parts of a one-sheet workbook whose sheet holds `sheetData` as its rows
// and whose shared strings are `strings` (each the markup inside an <si>).
inline XlsxParts rawWorkbook(const std::string& sheetData, const std::vector<std::string>& strings = {}) {
    XlsxParts parts = xlsxParts({{"Foglio", {}}});
    xlsxPart(parts, "xl/worksheets/sheet1.xml") =
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" + sheetData +
        "</sheetData></worksheet>";
    std::string sst = "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    for (const std::string& s : strings) sst += "<si>" + s + "</si>";
    xlsxPart(parts, "xl/sharedStrings.xml") = sst + "</sst>";
    return parts;
}

inline std::string repeated(const std::string& piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

struct HostileWorkbook {
    const char* name;
    XlsxParts parts;
};

// The packages, each built when asked (some unpack to hundreds of megabytes).
inline std::vector<const char*> hostileWorkbookNames() {
    return {"tiny_cells_each_row", "shared_text_every_cell", "many_long_shared_strings", "one_huge_shared_string",
            "long_inline_texts",   "one_long_text",           "markup_yielding_nothing", "many_attributes",         "many_namespaces",
            "cells_in_reverse",    "text_yielding_nothing",   "strings_named_many_times"};
}

inline XlsxParts hostileWorkbook(const std::string& name) {
    const std::size_t cells = devices::kMaxCells;
    // As many bytes per cell as the cells' text may hold in all.
    const std::size_t perCell = devices::kMaxCellText / cells;
    if (name == "tiny_cells_each_row")  // every cell a row of its own, as many as there may be
        return rawWorkbook(repeated("<row><c><v>1</v></c></row>", std::min<std::size_t>(cells, devices::kMaxRow)));
    if (name == "shared_text_every_cell")  // one shared string named by every cell, in rows of 20
        return rawWorkbook(repeated("<row>" + repeated("<c t=\"s\"><v>0</v></c>", 20) + "</row>", cells / 20),
                           {"<t>" + std::string(perCell, 'x') + "</t>"});
    if (name == "many_long_shared_strings")  // the shared strings' part full, each named once
        return rawWorkbook(repeated("<row><c t=\"s\"><v>0</v></c></row>", 600000),
                           std::vector<std::string>(600000, "<t>" + std::string(120, 'x') + "</t>"));
    if (name == "one_huge_shared_string")  // one string of 60 MB in runs, named by one cell
        return rawWorkbook("<row><c t=\"s\"><v>0</v></c></row>",
                           {repeated("<r><t>" + std::string(1000, 'x') + "</t></r>", 60000)});
    if (name == "long_inline_texts")  // the cells' text bound all but reached by inline texts of 100 KB
        return rawWorkbook(repeated("<row><c t=\"inlineStr\"><is><t>" + std::string(100000, 'x') + "</t></is></c></row>",
                                    devices::kMaxCellText / 100000 - 1));
    if (name == "one_long_text")  // one cell's text of a megabyte in one piece
        return rawWorkbook("<row><c t=\"inlineStr\"><is><t>" + std::string(1u << 20, 'x') + "</t></is></c></row>");
    if (name == "markup_yielding_nothing")  // a sheet of hundreds of megabytes of empty cells
        return rawWorkbook("<row>" + repeated("<c r=\"A1\"/>", 24u << 20) + "</row>");
    if (name == "many_attributes") {  // a row of a million attributes
        std::string row = "<row";
        for (int i = 0; i < 30000; ++i) row += " a" + std::to_string(i) + "=\"\"";
        return rawWorkbook(row + "><c><v>1</v></c></row>");
    }
    if (name == "many_namespaces") {  // a row declaring a million namespaces
        std::string row = "<row";
        for (int i = 0; i < 30000; ++i) row += " xmlns:n" + std::to_string(i) + "=\"u\"";
        return rawWorkbook(row + "><c><v>1</v></c></row>");
    }
    if (name == "cells_in_reverse") {  // the rows given last first, each of 20 cells
        std::string data;
        for (std::size_t r = cells / 20; r >= 1; --r) data += "<row r=\"" + std::to_string(r) + "\">" +
                                                              repeated("<c t=\"s\"><v>0</v></c>", 20) + "</row>";
        return rawWorkbook(data, {"<t>" + std::string(perCell, 'x') + "</t>"});
    }
    if (name == "text_yielding_nothing")  // hundreds of megabytes of text in elements of no cell
        return rawWorkbook(repeated("<row><x>" + std::string(devices::kMaxRun - 8, ' ') + "</x></row>", 2400));
    if (name == "strings_named_many_times") {  // a strings part of 10 MB, read for each of 5000 relationships
        XlsxParts parts = rawWorkbook("<row><c t=\"s\"><v>0</v></c></row>",
                                      std::vector<std::string>(10000, "<t>" + std::string(1000, 'x') + "</t>"));
        std::string& rels = xlsxPart(parts, "xl/_rels/workbook.xml.rels");
        rels.insert(rels.find("</Relationships>"),
                    repeated("<Relationship Id=\"rIdS\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                             "relationships/sharedStrings\" Target=\"sharedStrings.xml\"/>",
                             5000));
        return parts;
    }
    return {};
}

// A workbook of one cell whose package lists `entries` empty parts besides
// its own.
inline XlsxParts manyEntriesWorkbook(std::size_t entries) {
    XlsxParts parts = rawWorkbook("<row><c><v>1</v></c></row>");
    for (std::size_t i = 0; i < entries; ++i) parts.emplace_back("x/" + std::to_string(i), "");
    return parts;
}

// A price list of `rows` articles by 20 columns, texts and numbers, as an
// office program saves one.
inline void writePriceList(const std::string& path, int rows) {
    std::vector<XlsxCell> cells;
    cells.reserve(static_cast<std::size_t>(rows) * 20);
    for (int c = 1; c <= 20; ++c) cells.push_back({1, c, XlsxCell::Kind::Text, "Colonna " + std::to_string(c)});
    for (int r = 2; r <= rows + 1; ++r) {
        const std::string n = std::to_string(r);
        cells.push_back({r, 1, XlsxCell::Kind::Text, "ART" + n});
        cells.push_back({r, 2, XlsxCell::Kind::Text, "Articolo di prova numero " + n + " con descrizione lunga"});
        cells.push_back({r, 3, XlsxCell::Kind::Text, r % 2 ? "PZ" : "KG"});
        for (int c = 4; c <= 14; ++c) cells.push_back({r, c, XlsxCell::Kind::Number, std::to_string(r % 997 + c) + ".25"});
        for (int c = 15; c <= 20; ++c)
            cells.push_back({r, c, XlsxCell::Kind::Text, "Nota " + std::to_string((r * c) % 5000)});
    }
    writeXlsx(path, {{"Listino", cells}});
}

} // namespace testsupport
