#include "platform/devices/workbook_reader.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/devices/hostile_workbooks.hpp"
#include "support/temp_dir.hpp"
#include "support/xlsx_writer.hpp"

using devices::WorkbookCell;
using devices::WorkbookSheet;
using testsupport::XlsxCell;
using K = XlsxCell::Kind;

TEST(WorkbookReaderTest, ReadsTheFirstSheetsCellsByRowAndColumn) {
    testsupport::TempDir dir;
    const std::string path = (dir / "a.xlsx").string();
    // The first sheet's part is stored as sheet2.xml, the ignored one as sheet1.xml.
    testsupport::writeXlsx(path, {{"Articoli",
                                   {{1, 1, K::Text, "Codice"},
                                    {2, 1, K::Text, "AB"},
                                    {2, 5, K::Text, "Vite a & b <M6>"},
                                    {2, 13, K::Number, "12.5"},
                                    {2, 16, K::Text, "Codice"},  // a shared string used twice
                                    {3, 1, K::Number, "1234"},
                                    {3, 2, K::Inline, "in riga"},
                                    {3, 3, K::Logical, "1"},
                                    {7, 28, K::Number, "-0.25"}}},
                                  {"Altro", {{1, 1, K::Text, "NO"}, {9, 9, K::Number, "1"}}}});
    std::string error;
    const auto sheet = WorkbookSheet::openFirst(path, &error);
    ASSERT_TRUE(sheet) << error;
    EXPECT_EQ(sheet->name(), "Articoli");
    EXPECT_EQ(sheet->lastRow(), 7);
    EXPECT_EQ(sheet->cell(1, 1).text, "Codice");
    EXPECT_EQ(sheet->cell(2, 1).text, "AB");
    EXPECT_EQ(sheet->cell(2, 5).text, "Vite a & b <M6>");
    EXPECT_EQ(sheet->cell(2, 16).text, "Codice");
    EXPECT_EQ(sheet->cell(2, 13).kind, WorkbookCell::Kind::Number);
    EXPECT_DOUBLE_EQ(sheet->cell(2, 13).number, 12.5);
    EXPECT_EQ(sheet->cell(3, 1).text, "1234");
    EXPECT_EQ(sheet->cell(3, 2).text, "in riga");
    EXPECT_EQ(sheet->cell(3, 3).kind, WorkbookCell::Kind::Logical);
    EXPECT_DOUBLE_EQ(sheet->cell(7, 28).number, -0.25);
    // Cells the sheet does not hold, in and beyond its rows and columns.
    for (auto [r, c] : {std::pair{2, 2}, {2, 17}, {4, 1}, {9, 9}, {0, 1}, {1, 0}, {100, 1}})
        EXPECT_TRUE(sheet->cell(r, c).empty()) << r << "," << c;
}

TEST(WorkbookReaderTest, SaysWhatFailedForFilesThatAreNoWorkbook) {
    testsupport::TempDir dir;
    testsupport::writeFile(dir / "testo.xlsx", "non e' uno zip");
    std::string error;
    EXPECT_FALSE(WorkbookSheet::openFirst((dir / "manca.xlsx").string(), &error));
    EXPECT_EQ(error, "file non trovato");
    EXPECT_FALSE(WorkbookSheet::openFirst((dir / "testo.xlsx").string(), &error));
    EXPECT_EQ(error, "il file non e' una cartella di lavoro");
    // A zip without the workbook part.
    zip_t* z = zip_open((dir / "vuoto.xlsx").c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
    ASSERT_NE(z, nullptr);
    static const char body[] = "x";
    zip_file_add(z, "readme.txt", zip_source_buffer(z, body, 1, 0), 0);
    ASSERT_EQ(zip_close(z), 0);
    EXPECT_FALSE(WorkbookSheet::openFirst((dir / "vuoto.xlsx").string(), &error));
    EXPECT_EQ(error, "parte mancante: xl/workbook.xml");
}

TEST(WorkbookReaderTest, CellReferences) {
    struct Case { const char* ref; std::optional<std::pair<int, int>> rc; };
    const Case cases[] = {{"A1", std::pair{1, 1}},      {"X24", std::pair{24, 24}}, {"AB12", std::pair{12, 28}},
                          {"XFD3", std::pair{3, 16384}}, {"a1", std::nullopt},      {"A0", std::nullopt},
                          {"A01", std::nullopt},         {"12", std::nullopt},      {"A", std::nullopt},
                          {"ABCD1", std::nullopt},       {"A1B", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(devices::cellReference(c.ref), c.rc) << c.ref;
}

namespace {

// A workbook whose first sheet's part holds `sheetData` as its rows.
std::string rawSheet(const testsupport::TempDir& dir, const std::string& sheetData) {
    testsupport::XlsxParts parts = testsupport::xlsxParts({{"Foglio", {}}});
    testsupport::xlsxPart(parts, "xl/worksheets/sheet1.xml") =
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" + sheetData +
        "</sheetData></worksheet>";
    const std::string path = (dir / "raw.xlsx").string();
    testsupport::writeZip(path, parts);
    return path;
}

std::string refused(const std::string& path) {
    std::string error;
    return WorkbookSheet::openFirst(path, &error) ? std::string("letto") : error;
}

} // namespace

// Row and column numbers come from the file: beyond the layout's last row
// and column the sheet is refused at once, whatever the file's size; the
// numbers in between cost nothing.
TEST(WorkbookReaderTest, RowsColumnsAndCellsAreBounded) {
    testsupport::TempDir dir;
    struct Case {
        const char* sheetData;
        const char* error;
    } cases[] = {
        {"<row r=\"1048577\"><c><v>1</v></c></row>", "il foglio ha righe oltre la 1048576"},
        {"<row r=\"2000000000\"><c><v>1</v></c></row>", "il foglio ha righe oltre la 1048576"},
        {"<row r=\"99999999999999\"><c><v>1</v></c></row>", "il foglio ha righe oltre la 1048576"},
        {"<row r=\"-3\"><c><v>1</v></c></row>", "riga non valida nel foglio"},
        {"<row r=\"1\"><c r=\"ZZZ1\"><v>1</v></c></row>", "il foglio ha colonne oltre la XFD"},
        {"<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>", "il foglio ha colonne oltre la XFD"},
        {"<row r=\"1\"><c r=\"XFD1\"/><c><v>1</v></c></row>", "il foglio ha colonne oltre la XFD"},
    };
    for (const Case& c : cases) EXPECT_EQ(refused(rawSheet(dir, c.sheetData)), c.error) << c.sheetData;

    const auto far = WorkbookSheet::openFirst(
        rawSheet(dir, "<row r=\"1048576\"><c r=\"XFD1048576\"><v>7</v></c></row><row r=\"3\"><c r=\"B3\"><v>2</v></c></row>"));
    ASSERT_TRUE(far);
    EXPECT_EQ(far->lastRow(), 1048576);
    EXPECT_EQ(far->cell(1048576, 16384).number, 7);
    EXPECT_EQ(far->cell(3, 2).number, 2);   // rows out of order are found all the same
    EXPECT_TRUE(far->cell(1048575, 16384).empty());

    // One cell more than a sheet may hold.
    std::string many;
    const std::size_t perRow = 16000;
    for (std::size_t n = 0, row = 1; n <= devices::kMaxCells; ++row) {
        many += "<row>";
        for (std::size_t i = 0; i < perRow && n <= devices::kMaxCells; ++i, ++n) many += "<c><v>1</v></c>";
        many += "</row>";
    }
    EXPECT_EQ(refused(rawSheet(dir, many)), "il foglio ha piu' di 1200000 celle");
}

// A part that unpacks beyond what it may hold is refused while it is read,
// whatever size the package declares for it.
TEST(WorkbookReaderTest, PartsAreBoundedByWhatTheyUnpackTo) {
    testsupport::TempDir dir;
    testsupport::XlsxParts parts = testsupport::xlsxParts({{"Foglio", {{1, 1, K::Text, "a"}}}});
    std::string& sst = testsupport::xlsxPart(parts, "xl/sharedStrings.xml");
    std::string filler;
    for (std::size_t i = 0; i < 4u * 1024u * 1024u; ++i) filler += "<xxxxxxxxxxxxx/>";   // ignored elements, 64 MB
    sst.insert(sst.find("<si>"), filler);
    const std::string path = (dir / "grande.xlsx").string();
    testsupport::writeZip(path, parts);
    EXPECT_LT(std::filesystem::file_size(path), 1024u * 1024u);
    EXPECT_EQ(refused(path), "parte troppo grande: xl/sharedStrings.xml");

    testsupport::XlsxParts rels = testsupport::xlsxParts({{"Foglio", {{1, 1, K::Text, "a"}}}});
    testsupport::xlsxPart(rels, "xl/workbook.xml").append(5u * 1024u * 1024u, ' ');
    testsupport::writeZip(path, rels);
    EXPECT_EQ(refused(path), "parte troppo grande: xl/workbook.xml");

    // One shared string of 100 KB named by four hundred cells: a package of
    // some kilobytes whose cells would name forty megabytes once read.
    testsupport::XlsxParts shared = testsupport::xlsxParts({{"Foglio", {{1, 1, K::Text, std::string(100000, 'x')}}}});
    std::string& sheet = testsupport::xlsxPart(shared, "xl/worksheets/sheet1.xml");
    std::string cells;
    for (int row = 2; row <= 400; ++row) cells += "<row r=\"" + std::to_string(row) + "\"><c t=\"s\"><v>0</v></c></row>";
    sheet.insert(sheet.find("</sheetData>"), cells);
    testsupport::writeZip(path, shared);
    EXPECT_LT(std::filesystem::file_size(path), 64u * 1024u);
    EXPECT_EQ(refused(path), "il foglio ha piu' di 32 MB di testo");

    // One cell of 40 MB in runs of a kilobyte (a package of some tens of
    // kilobytes), the sheet's XML broken right after it: refused as its text
    // passes the bound, while it is read, never held whole first.
    std::string cell = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is>";
    for (int i = 0; i < 40 * 1024; ++i) cell += "<r><t>" + std::string(1024, 'x') + "</t></r>";
    const std::string big = rawSheet(dir, cell + "<<");
    EXPECT_LT(std::filesystem::file_size(big), 1024u * 1024u);
    EXPECT_EQ(refused(big), "il foglio ha piu' di 32 MB di testo");

    // A package beyond what any sheet read needs is not opened at all.
    std::filesystem::resize_file(path, std::uintmax_t{65} << 20);
    EXPECT_EQ(refused(path), "il file supera i 64 MB");
}

// A number cell is its value, read from its digits without the C library's
// locale, whatever form the digits take.
TEST(WorkbookReaderTest, NumberCellsHoldTheValueOfTheirDigits) {
    testsupport::TempDir dir;
    struct Case {
        const char* digits;
        double value;
    } cases[] = {{"0.00005", 0.00005}, {"5E-5", 0.00005}, {"1E+20", 1e20}, {"1234567890123456", 1234567890123456.0},
                 {"-12.5", -12.5},     {".5", 0.5}};
    std::vector<testsupport::XlsxCell> cells;
    int row = 0;
    for (const Case& c : cases) cells.push_back({++row, 1, K::Number, c.digits});
    const std::string path = (dir / "n.xlsx").string();
    testsupport::writeXlsx(path, {{"Numeri", cells}});
    const auto sheet = WorkbookSheet::openFirst(path);
    ASSERT_TRUE(sheet);
    row = 0;
    for (const Case& c : cases) {
        const WorkbookCell& cell = sheet->cell(++row, 1);
        EXPECT_EQ(cell.kind, WorkbookCell::Kind::Number) << c.digits;
        EXPECT_EQ(cell.number, c.value) << c.digits;
    }
    for (const char* bad : {"1,5", "12abc", "", "inf"})
        EXPECT_EQ(refused(rawSheet(dir, std::string("<row r=\"1\"><c r=\"A1\"><v>") + bad + "</v></c></row>")),
                  "numero non valido nella cella A1")
            << bad;
}

// The small packages that cost the reader the most for their size: each is
// refused with its bound's message, or read whole (its benchmark measures
// what each costs).
TEST(WorkbookReaderTest, TheCostliestSmallPackagesAreRefusedOrReadWithinBounds) {
    testsupport::TempDir dir;
    const std::string path = (dir / "ostile.xlsx").string();
    const std::string perCell(devices::kMaxCellText / devices::kMaxCells, 'x');
    struct Case {
        const char* name;
        const char* error;  // nullptr: read, with `row` its last and `text` the text of its cell (row, 1)
        int row = 0;
        std::string text = {};
    } cases[] = {
        {"tiny_cells_each_row", nullptr, devices::kMaxRow, "1"},
        {"shared_text_every_cell", nullptr, static_cast<int>(devices::kMaxCells / 20), perCell},
        {"many_long_shared_strings", "parte troppo grande: xl/sharedStrings.xml"},
        {"one_huge_shared_string", "il foglio ha piu' di 32 MB di testo"},
        {"long_inline_texts", nullptr, 334, std::string(100000, 'x')},
        {"one_long_text", "il foglio ha un testo o un elemento di piu' di 128 KB"},
        {"markup_yielding_nothing", "il foglio ha piu' di 12000000 elementi e attributi"},
        {"many_attributes", "il foglio ha un elemento con piu' di 64 attributi"},
        {"many_namespaces", "il foglio ha un elemento con piu' di 64 attributi"},
        {"cells_in_reverse", nullptr, static_cast<int>(devices::kMaxCells / 20), perCell},
        {"text_yielding_nothing", "il foglio si decomprime in piu' di 128 MB"},
        {"strings_named_many_times", "il foglio occupa piu' di 64 MB"},
    };
    ASSERT_EQ(std::size(cases), testsupport::hostileWorkbookNames().size());
    for (const Case& c : cases) {
        testsupport::writeZip(path, testsupport::hostileWorkbook(c.name));
        EXPECT_LT(std::filesystem::file_size(path), 640u * 1024u) << c.name;
        std::string error;
        const auto sheet = WorkbookSheet::openFirst(path, &error);
        if (c.error) {
            EXPECT_FALSE(sheet) << c.name;
            EXPECT_EQ(error, c.error) << c.name;
            continue;
        }
        ASSERT_TRUE(sheet) << c.name << ": " << error;
        EXPECT_EQ(sheet->lastRow(), c.row) << c.name;
        EXPECT_EQ(sheet->cell(c.row, 1).text, c.text) << c.name;
        EXPECT_EQ(sheet->cell(1, 1).text, c.text) << c.name;
    }

    // A package whose directory lists more parts than a workbook has is not
    // opened: the archive library would hold every entry first.
    testsupport::writeZip(path, testsupport::manyEntriesWorkbook(10000));
    EXPECT_EQ(refused(path), "il file ha piu' di 10000 parti");
    testsupport::writeZip(path, testsupport::manyEntriesWorkbook(9000));
    EXPECT_EQ(refused(path), "letto");

    // A price list of fifty thousand articles by twenty columns is read whole.
    testsupport::writePriceList(path, 50000);
    std::string error;
    const auto list = WorkbookSheet::openFirst(path, &error);
    ASSERT_TRUE(list) << error;
    EXPECT_EQ(list->lastRow(), 50001);
    EXPECT_EQ(list->cell(50001, 2).text, "Articolo di prova numero 50001 con descrizione lunga");
    EXPECT_EQ(list->cell(50001, 14).number, 50001 % 997 + 14 + 0.25);
    EXPECT_EQ(list->cell(50001, 20).text, "Nota " + std::to_string(50001 * 20 % 5000));
}

// What the markup is looked at for, at the edges: an element of as many
// attributes as it may have, "=" and quotes inside values and texts; and a
// cell given twice, in rows out of order, keeping its last value.
TEST(WorkbookReaderTest, MarkupAtTheBoundsIsRead) {
    testsupport::TempDir dir;
    std::string attributes;
    for (std::size_t i = 1; i < devices::kMaxAttributes; ++i) attributes += " a" + std::to_string(i) + "='x=\"y\"'";
    const auto sheet = WorkbookSheet::openFirst(rawSheet(
        dir, "<row r=\"2\"" + attributes + "><c r=\"A2\"><v>1</v></c></row><row r=\"1\"><c r=\"A1\" t=\"str\"><v>" +
                 std::string(200, '=') + "\"</v></c></row><row r=\"2\"><c r=\"A2\"><v>3</v></c>"
                 "<c r=\"B2\" t=\"inlineStr\"><is><t>a=b</t></is></c></row>"));
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->cell(1, 1).text, std::string(200, '=') + "\"");
    EXPECT_EQ(sheet->cell(2, 1).number, 3);
    EXPECT_EQ(sheet->cell(2, 2).text, "a=b");
    EXPECT_EQ(refused(rawSheet(dir, "<row r=\"1\" b=\"\"" + attributes + "/>")),
              "il foglio ha un elemento con piu' di 64 attributi");
}
