#include "platform/devices/workbook_template.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "platform/base/date.hpp"
#include "platform/devices/workbook_reader.hpp"
#include "support/temp_dir.hpp"
#include "support/xlsx_writer.hpp"

namespace fs = std::filesystem;
using base::Value;
using testsupport::XlsxCell;
using K = XlsxCell::Kind;

namespace {

// A template as one makes it by hand: headings, a first data row, a
// placeholder and a closing line; a few hundred bytes packed, its parts in
// the archive from the `first`th on (any order a packer may choose).
void writeSmallTemplate(const fs::path& file, std::size_t first = 0) {
    testsupport::XlsxParts parts = testsupport::xlsxParts({{"Foglio",
                                                            {{1, 1, K::Inline, "Codice"},
                                                             {1, 2, K::Inline, "Importo"},
                                                             {3, 1, K::Inline, ""},
                                                             {4, 1, K::Inline, "segnaposto"},
                                                             {5, 1, K::Inline, "Fine"}}}});
    std::rotate(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(first % parts.size()), parts.end());
    testsupport::writeZip(file.string(), parts);
}

} // namespace

// Small templates went to the archive library as a buffer it freed: each
// size of a handful of rows is filled and reads back.
TEST(WorkbookTemplateTest, SmallHandMadeTemplatesAreFilled) {
    testsupport::TempDir dir;
    testsupport::CurrentDir here(dir.path());
    for (int n = 1; n <= 6; ++n) {
        writeSmallTemplate("MODELLO.xlsx", static_cast<std::size_t>(n));
        ASSERT_LT(fs::file_size("MODELLO.xlsx"), 3000u);
        std::vector<std::vector<Value>> rows;
        for (int i = 1; i <= n; ++i)
            rows.push_back({Value("A" + std::to_string(i)), Value(i * 1.5), Value(base::Date::fromYmd(2026, 1, i))});
        ASSERT_EQ(devices::fillTemplate("MODELLO.xlsx", "OUT.xlsx", rows, 3), "") << n;
        std::string error;
        const auto sheet = devices::WorkbookSheet::openFirst("OUT.xlsx", &error);
        ASSERT_TRUE(sheet) << error;
        EXPECT_EQ(sheet->cell(1, 1).text, "Codice");
        EXPECT_EQ(sheet->cell(2 + n, 1).text, "A" + std::to_string(n)) << n;
        EXPECT_DOUBLE_EQ(sheet->cell(2 + n, 2).number, n * 1.5) << n;
        EXPECT_EQ(sheet->cell(3 + n, 1).text, "Fine") << n;
        ASSERT_EQ(devices::fillCells("MODELLO.xlsx", "OUT.xlsx", rows, 3), "") << n;
    }
}

// A link or a pipe at the template's name is refused at once; a link swapped
// in at its name while the copy is filled changes nothing of the copy; a link
// at the output's name is replaced, what it named untouched.
TEST(WorkbookTemplateTest, NoLinkOrPipeAtTheNamesIsFollowed) {
    testsupport::TempDir home, dir;
    testsupport::CurrentDir here(dir.path());
    writeSmallTemplate(home.path() / "mine.xlsx");
    testsupport::writeFile(home.path() / "private", "TOKEN-PRIVATO");
    const std::vector<std::vector<Value>> rows = {{Value("X"), Value(1.0)}};
    fs::create_symlink(home.path() / "mine.xlsx", "LINK.xlsx");
    EXPECT_NE(devices::fillTemplate("LINK.xlsx", "OUT.xlsx", rows, 3).find("modulo non leggibile"), std::string::npos);
    ASSERT_EQ(::mkfifo("PIPE.xlsx", 0600), 0);
    EXPECT_NE(devices::fillTemplate("PIPE.xlsx", "OUT.xlsx", rows, 3).find("modulo non leggibile"), std::string::npos);
    EXPECT_FALSE(fs::exists("OUT.xlsx"));
    writeSmallTemplate("MODELLO.xlsx");
    const auto swap = [&](int) {
        fs::create_symlink(home.path() / "private", "SWAP.xlsx");
        fs::rename("SWAP.xlsx", "MODELLO.xlsx");
    };
    ASSERT_EQ(devices::fillTemplate("MODELLO.xlsx", "OUT.xlsx", rows, 3, swap), "");
    const auto sheet = devices::WorkbookSheet::openFirst("OUT.xlsx");
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->cell(3, 1).text, "X");
    EXPECT_EQ(testsupport::readFile("OUT.xlsx").find("TOKEN"), std::string::npos);
    fs::remove("OUT.xlsx");
    fs::remove("MODELLO.xlsx");
    writeSmallTemplate("MODELLO.xlsx");
    fs::create_symlink(home.path() / "private", "OUT.xlsx");
    EXPECT_EQ(devices::fillTemplate("MODELLO.xlsx", "OUT.xlsx", rows, 3), "");
    EXPECT_FALSE(fs::is_symlink("OUT.xlsx"));
    EXPECT_EQ(testsupport::readFile(home.path() / "private"), "TOKEN-PRIVATO");
}

// A sheet naming one of the clerk's files as an external entity, as its DTD
// or over the network: the reader and the filler read only the package's
// bytes, and nothing of the file reaches a cell or the copy.
TEST(WorkbookTemplateTest, AnEntityOrADtdOfTheSheetReachesNoFile) {
    testsupport::TempDir home, dir;
    testsupport::CurrentDir here(dir.path());
    const std::string secret = (home.path() / "private").string();
    testsupport::writeFile(secret, "TOKEN-PRIVATO");
    const std::string doctypes[] = {"<!DOCTYPE worksheet [<!ENTITY t SYSTEM \"file://" + secret + "\">]>",
                                    "<!DOCTYPE worksheet [<!ENTITY t SYSTEM \"" + secret + "\">]>",
                                    "<!DOCTYPE worksheet SYSTEM \"" + secret + "\">",
                                    "<!DOCTYPE worksheet [<!ENTITY t SYSTEM \"http://127.0.0.1:9/t\">]>"};
    for (const std::string& doctype : doctypes) {
        testsupport::XlsxParts parts =
            testsupport::xlsxParts({{"Foglio", {{1, 1, K::Inline, "QUI"}, {3, 1, K::Inline, ""}, {4, 1, K::Inline, "x"}}}});
        std::string& sheet = testsupport::xlsxPart(parts, "xl/worksheets/sheet1.xml");
        sheet.insert(sheet.find("<worksheet"), doctype);
        if (doctype.find("ENTITY") != std::string::npos) sheet.replace(sheet.find("QUI"), 3, "&t;");
        testsupport::writeZip("MODELLO.xlsx", parts);
        std::string error;
        const auto read = devices::WorkbookSheet::openFirst("MODELLO.xlsx", &error);
        ASSERT_TRUE(read) << doctype << ": " << error;
        EXPECT_EQ(read->cell(1, 1).text.find("TOKEN"), std::string::npos) << doctype;
        ASSERT_EQ(devices::fillTemplate("MODELLO.xlsx", "OUT.xlsx", {{Value("X")}}, 3), "") << doctype;
        EXPECT_EQ(testsupport::readFile("OUT.xlsx").find("TOKEN"), std::string::npos) << doctype;
        const auto copy = devices::WorkbookSheet::openFirst("OUT.xlsx", &error);
        ASSERT_TRUE(copy) << error;
        EXPECT_EQ(copy->cell(1, 1).text.find("TOKEN"), std::string::npos) << doctype;
    }
}

// Parts of some tens of kilobytes that inflate a thousandfold, or to more
// nodes than a form holds, or a first data row that each inserted row would
// copy a hundred thousand cells of: the template is refused with what went
// beyond, never built as a tree of gigabytes; the reader, which streams the
// sheet, reads it through or refuses it at its bounds.
TEST(WorkbookTemplateTest, PartsThatInflateAreRefusedOrReadWithinBounds) {
    testsupport::TempDir dir;
    testsupport::CurrentDir here(dir.path());
    const std::string sheetName = "xl/worksheets/sheet1.xml";
    const auto filler = [](std::size_t bytes, const std::string& unit) {
        std::string s;
        s.reserve(bytes + unit.size());
        while (s.size() < bytes) s += unit;
        return s;
    };
    struct Case {
        const char* what;
        std::string part;        // the part inflated
        std::string before;      // inserted before this text of it ("" for a new part)
        std::string added;
        std::string filled;      // what fillTemplate says
        std::string read;        // what the reader says ("" when it reads the sheet)
        int rows = 1;            // rows of values filled in
    } cases[] = {
        {"a sheet of 40 MB", sheetName, "<sheetData>", filler(40u << 20, "<x/>"),
         "modulo non leggibile: " + sheetName + " oltre 16 MB", "", 1},
        {"a sheet of 40 MB of empty rows", sheetName, "</sheetData>",
         filler(40u << 20, "<row>" + filler(192, "<c/>") + "</row>"),
         "modulo non leggibile: " + sheetName + " oltre 16 MB", "", 1},
        {"a sheet of millions of nodes", sheetName, "<sheetData>", filler(12u << 20, "<x/>"),
         "modulo non leggibile: " + sheetName + " oltre 500000 nodi", "", 1},
        {"a styles part of millions of nodes", "xl/styles.xml", "",
         "<styleSheet><cellXfs>" + filler(12u << 20, "<xf/>") + "</cellXfs></styleSheet>",
         "modulo non leggibile: xl/styles.xml oltre 500000 nodi", "", 1},
        {"a workbook part of millions of nodes", "xl/workbook.xml", "<sheets>", filler(3u << 20, "<x/>"),
         "modulo non leggibile: parte troppo grande: xl/workbook.xml", "parte troppo grande: xl/workbook.xml", 1},
        {"a first data row of a hundred thousand cells", sheetName, "<row r=\"3\">", filler(999990, "<c s=\"0\"/>"),
         "modulo non leggibile: la riga 3 del modulo ha 100000 celle, troppe da copiare in 1000 righe",
         "il foglio ha colonne oltre la XFD", 1000},
    };
    for (Case& c : cases) {
        const std::vector<std::vector<Value>> rows(
            static_cast<std::size_t>(c.rows), {Value("X"), Value(base::Date::fromYmd(2026, 1, 2))});
        testsupport::XlsxParts parts = testsupport::xlsxParts(
            {{"Foglio", {{1, 1, K::Inline, "Codice"}, {3, 1, K::Inline, ""}, {4, 1, K::Inline, "segnaposto"}}}});
        if (c.before.empty()) {
            parts.emplace_back(c.part, std::move(c.added));
        } else {
            std::string& part = testsupport::xlsxPart(parts, c.part);
            part.insert(part.find(c.before) + (c.before[1] == '/' ? 0 : c.before.size()), c.added);
            std::string().swap(c.added);
        }
        testsupport::writeZip("MODELLO.xlsx", parts);
        parts.clear();
        EXPECT_LT(fs::file_size("MODELLO.xlsx"), 1u << 20) << c.what;
        EXPECT_EQ(devices::fillTemplate("MODELLO.xlsx", "OUT.xlsx", rows, 3), c.filled) << c.what;
        EXPECT_FALSE(fs::exists("OUT.xlsx")) << c.what;
        std::string error;
        const auto sheet = devices::WorkbookSheet::openFirst("MODELLO.xlsx", &error);
        EXPECT_EQ(error, c.read) << c.what;
        if (c.read.empty() && sheet) {
            EXPECT_EQ(sheet->cell(1, 1).text, "Codice") << c.what;
        }
    }
}
