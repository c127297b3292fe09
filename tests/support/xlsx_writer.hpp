#pragma once
// Writes small workbooks in the zipped XML layout (.xlsx) for tests and
// benchmarks: texts go through the shared-strings part (or inline, when asked),
// numbers are stored as their digits. The sheets' parts are stored in reverse
// order (the first sheet in "sheet<N>.xml"), so a reader must follow the
// workbook's own list to find the first sheet. Needs libzip.
#include <zip.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace testsupport {

struct XlsxCell {
    enum class Kind { Text, Number, Inline, Logical };
    int row = 1, col = 1;
    Kind kind = Kind::Text;
    std::string value;  // UTF-8 text, the digits of a number, "1"/"0"
};
struct XlsxSheet {
    std::string name;
    std::vector<XlsxCell> cells;  // any order
};

inline std::string xmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

inline std::string columnLetters(int col) {
    std::string s;
    for (; col > 0; col = (col - 1) / 26) s.insert(s.begin(), static_cast<char>('A' + (col - 1) % 26));
    return s;
}

// The parts of a package, by name.
using XlsxParts = std::vector<std::pair<std::string, std::string>>;

// The parts of a workbook of these sheets (the first sheet's part is
// "xl/worksheets/sheet<N>.xml", N the number of sheets).
inline XlsxParts xlsxParts(const std::vector<XlsxSheet>& sheets) {
    std::vector<std::string> shared;
    std::map<std::string, std::size_t> sharedIndex;
    XlsxParts parts;
    const std::size_t n = sheets.size();
    std::string types =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>";
    std::string workbook =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>";
    std::string rels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (std::size_t s = 0; s < n; ++s) {
        const std::string file = "sheet" + std::to_string(n - s) + ".xml";
        workbook += "<sheet name=\"" + xmlEscape(sheets[s].name) + "\" sheetId=\"" + std::to_string(s + 1) +
                    "\" r:id=\"rId" + std::to_string(s + 1) + "\"/>";
        rels += "<Relationship Id=\"rId" + std::to_string(s + 1) +
                "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
                "Target=\"worksheets/" + file + "\"/>";
        std::map<int, std::map<int, const XlsxCell*>> grid;
        for (const XlsxCell& c : sheets[s].cells) grid[c.row][c.col] = &c;
        std::string xml =
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
        for (const auto& [row, cols] : grid) {
            xml += "<row r=\"" + std::to_string(row) + "\">";
            for (const auto& [col, c] : cols) {
                const std::string ref = columnLetters(col) + std::to_string(row);
                switch (c->kind) {
                case XlsxCell::Kind::Text: {
                    auto [it, added] = sharedIndex.try_emplace(c->value, shared.size());
                    if (added) shared.push_back(c->value);
                    xml += "<c r=\"" + ref + "\" t=\"s\"><v>" + std::to_string(it->second) + "</v></c>";
                    break;
                }
                case XlsxCell::Kind::Number:
                    xml += "<c r=\"" + ref + "\"><v>" + c->value + "</v></c>";
                    break;
                case XlsxCell::Kind::Inline:
                    xml += "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + xmlEscape(c->value) + "</t></is></c>";
                    break;
                case XlsxCell::Kind::Logical:
                    xml += "<c r=\"" + ref + "\" t=\"b\"><v>" + c->value + "</v></c>";
                    break;
                }
            }
            xml += "</row>";
        }
        xml += "</sheetData></worksheet>";
        parts.emplace_back("xl/worksheets/" + file, std::move(xml));
        types += "<Override PartName=\"/xl/worksheets/" + file +
                 "\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
    }
    workbook += "</sheets></workbook>";
    rels += "<Relationship Id=\"rId" + std::to_string(n + 1) +
            "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
            "Target=\"sharedStrings.xml\"/></Relationships>";
    std::string sst = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                      "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"" +
                      std::to_string(shared.size()) + "\" uniqueCount=\"" + std::to_string(shared.size()) + "\">";
    for (const auto& s : shared) sst += "<si><t xml:space=\"preserve\">" + xmlEscape(s) + "</t></si>";
    sst += "</sst>";
    types += "<Override PartName=\"/xl/workbook.xml\" "
             "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
             "<Override PartName=\"/xl/sharedStrings.xml\" "
             "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>"
             "</Types>";
    parts.emplace_back("[Content_Types].xml", std::move(types));
    parts.emplace_back("_rels/.rels",
                       "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                       "<Relationship Id=\"rId1\" "
                       "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
                       "Target=\"xl/workbook.xml\"/></Relationships>");
    parts.emplace_back("xl/workbook.xml", std::move(workbook));
    parts.emplace_back("xl/_rels/workbook.xml.rels", std::move(rels));
    parts.emplace_back("xl/sharedStrings.xml", std::move(sst));
    return parts;
}

// Stores the parts as a zip package.
inline void writeZip(const std::string& path, const XlsxParts& parts) {
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) throw std::runtime_error("zip_open " + path);
    for (const auto& [name, body] : parts) {
        zip_source_t* src = zip_source_buffer(z, body.data(), body.size(), 0);
        if (!src || zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE) < 0) {
            if (src) zip_source_free(src);
            zip_discard(z);
            throw std::runtime_error("zip_file_add " + name);
        }
    }
    if (zip_close(z) != 0) {
        zip_discard(z);
        throw std::runtime_error("zip_close " + path);
    }
}

inline void writeXlsx(const std::string& path, const std::vector<XlsxSheet>& sheets) {
    writeZip(path, xlsxParts(sheets));
}

// The part named `name` of the parts (it must be there).
inline std::string& xlsxPart(XlsxParts& parts, const std::string& name) {
    for (auto& [n, body] : parts)
        if (n == name) return body;
    throw std::runtime_error("no part " + name);
}

} // namespace testsupport
