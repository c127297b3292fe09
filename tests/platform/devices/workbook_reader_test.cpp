#include "platform/devices/workbook_reader.hpp"

#include <gtest/gtest.h>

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
