/*
 * Runs the article import on real xlsx files written into the test's folder, then checks the
 * articles table, the message boxes and the file dialogs. A test describes its rows as loose
 * cells, sheetCells gives them their positions under a heading row, and workbook saves them and
 * returns the path. The file choice and the message answers have to be queued before art_excel is
 * called, because it runs to its end in one call. The last two tests need no tables: they open a
 * sheet and convert single cells with excel_get.
 */
#include "masters/art_excel.hpp"

#include "masters/masters_fixture.hpp"
#include "masters/stock_figures.hpp"
#include "platform/devices/workbook_reader.hpp"
#include "platform/event/codes.hpp"
#include "platform/table/workspace.hpp"
#include "support/xlsx_writer.hpp"

using testsupport::XlsxCell;
using K = XlsxCell::Kind;

namespace {

// One sheet row: column -> cell. Columns: A code, E description, J unit,
// L factor, M price, P price, Q class, S serial, X weight.
struct SheetRow {
    // The column is the first of the pair; the row and column inside the cell stay 0 until
    // sheetCells fills them in.
    std::vector<std::pair<int, XlsxCell>> cells;
};
XlsxCell text(const std::string& s) { return {0, 0, K::Text, s}; }
// The number is given as its digits in text, so a test decides exactly how it is spelled in the
// file.
XlsxCell num(const std::string& s) { return {0, 0, K::Number, s}; }

// Row 1 holds the headings and the data starts at row 2, where the import begins to read. The
// position in the vector alone decides the row number.
std::vector<XlsxCell> sheetCells(const std::vector<SheetRow>& rows) {
    std::vector<XlsxCell> out{{1, 1, K::Text, "Codice"}, {1, 5, K::Text, "Descrizione"}, {1, 16, K::Text, "Prezzo"}};
    int r = 2;
    for (const SheetRow& row : rows) {
        // The pair is taken by copy because the cell's position is changed below while the rows
        // are const.
        for (auto [col, c] : row.cells) {
            c.row = r;
            c.col = col;
            out.push_back(c);
        }
        ++r;
    }
    return out;
}

} // namespace

// Starts from two articles, ABC and EX, so that one import can show both changed and new ones.
// Both carry fields that the sheet has no column for, which must come through untouched.
class ArtExcelTest : public DictionaryTablesTest {
protected:
    void SetUp() override {
        DictionaryTablesTest::SetUp();
        makeTable("Q_ARTICO", {{{"COD_ART", "ABC"}, {"DESCRIZ", "Esistente"}, {"DESCRI2", "vecchia"},
                                {"GIACENZ", 5.0}, {"PREZZO2", 9.0}, {"NOTE", "tenere"}, {"MINFATT", 4.0}},
                               {{"COD_ART", "EX"}, {"DESCRI2", "resta"}, {"SCONTO1", 7.0}, {"QTA03", 2.0}}});
        // The stock figures are those of the articles' loads.
        makeTable("Q_MOVMAG", {{{"ANNOMAG", "2026"}, {"NUM_MAG", "1"}, {"COD_ART", "ABC"}, {"QUANTIT", 5.0}},
                               {{"ANNOMAG", "2026"}, {"NUM_MAG", "2"}, {"COD_ART", "EX"}, {"QUANTIT", 2.0},
                                {"NMAG", "03"}}});
        // Has to follow both tables: it works the stock out from the loads just made, 5 for ABC
        // and 2 for EX in store 03, the same figures the articles start with.
        testsupport::sumArticleStock();
    }
    // The second sheet has codes in the rows where the import would look for them, so reading past
    // the first sheet would show up in the count of articles. Each call writes the same file
    // again, so only the latest workbook exists.
    std::string workbook(const std::vector<SheetRow>& rows) {
        const std::string path = (dir_ / "listino.xlsx").string();
        testsupport::writeXlsx(path, {{"Listino", sheetCells(rows)},
                                      {"Secondo", {{2, 1, K::Text, "NONLETTO"}, {3, 1, K::Text, "NEMMENO"}}}});
        return path;
    }
    // Compares the whole trimmed code, so AB does not find ABC. A missing article fails the test
    // and gives an empty row, which the caller has to check before it reads a field.
    Row article(const std::string& code) {
        for (const Row& r : rowsOf("Q_ARTICO", fields))
            if (base::Trim(r.at("COD_ART").text()) == code) return r;
        ADD_FAILURE() << "no article " << code;
        return {};
    }
    // A field has to be listed here before a test can read it through article().
    const std::vector<std::string> fields{"COD_ART", "DESCRIZ", "DESCRI2", "UNIMIS", "PREZZO", "PREZZOI", "COSTO",
                                          "MINFATT", "SCONTO", "SCONTO1", "SCONTO3", "SCONTO4", "COD_IVA",
                                          "SERIAL",  "PESO",    "GIACENZ", "PREZZO2", "NOTE",    "QTA03"};
};

TEST_F(ArtExcelTest, ImportsEveryRowUntilTheFirstEmptyCodeWithThePriceRules) {
    // Six characters longer than the 34 that go into DESCRIZ, so the description has to run over
    // into DESCRI2.
    const std::string forty = "Descrizione lunga di quaranta caratteri!";
    ASSERT_EQ(forty.size(), 40u);
    const std::string path = workbook({
        // AB is a leading part of ABC: a new article.
        {{{1, text("AB")}, {5, text("Vite M6")}, {10, text("PZ")}, {12, num("2")}, {13, text("12,50")},
          {17, text("H")}, {19, text("SER-1")}, {24, num("1.5")}}},
        {{{1, text("EX")}, {5, text(forty)}, {13, num("99")}, {16, num("10")}, {17, text("l")}}},
        {{{1, text("ABC")}, {5, text("Venti caratteri esat")}, {16, num("0")}, {17, text("A")}}},
        {{{1, num("1234")}, {16, num("3.33333")}, {17, text("L")}}},
        {{{1, text("KB")}, {17, text("B")}}},
        {{{1, text("KG")}, {17, text("Gx")}}},
        {{{5, text("codice vuoto")}}},
        {{{1, text("ZZ")}, {5, text("dopo la riga vuota")}}},
    });
    // The path answers the file dialog and the Ok answers the closing message.
    hl.answerFile(path);
    hl.answer(window::Answer::Ok);
    EXPECT_TRUE(masters::art_excel());
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].text, "Importazione Completata.");
    EXPECT_EQ(hl.messageBoxes()[0].title, "Importazione Articoli Excel");
    ASSERT_EQ(hl.fileDialogs().size(), 1u);
    EXPECT_EQ(hl.fileDialogs()[0].title, "Apri l'archivio..");
    // The import has to close the table it opened, whatever way it ends; the other tests check the
    // same after a break and after an error.
    EXPECT_EQ(table::area("Q_ARTICO"), nullptr);

    struct Case {
        std::string code;
        double prezzo, prezzoi, costo, minfatt, sconto;
        std::string descriz, descri2;
    };
    // For AB the text 12,50 is read as 12.5: with 22% tax 12.5 * 1.22 = 15.25, the cost after
    // discounts of 50% and 3% is 12.5 * 0.5 * 0.97 = 6.0625, and factor 2 gives MINFATT 2 * 12.5 =
    // 25. EX has both prices, and the 10 of column P wins over the 99 of column M. For 1234 the
    // price is rounded to 3.3333 before the tax is added, which gives 4.0666; from the unrounded
    // 3.33333 it would be 4.0667.
    const Case cases[] = {
        {"AB", 12.5, 15.25, 6.0625, 25, 30, "Vite M6", ""},
        {"EX", 10, 12.2, 4.85, 0, 0, forty.substr(0, 34), forty.substr(34)},
        {"ABC", 0, 0, 0, 4, 0, "Venti caratteri esat", "vecchia"},
        {"1234", 3.3333, 4.0666, 1.6167, 0, 26, "", ""},
        {"KB", 0, 0, 0, 0, 5, "", ""},
        {"KG", 0, 0, 0, 0, 28, "", ""},
    };
    for (const Case& c : cases) {
        const Row r = article(c.code);
        if (r.empty()) continue;
        EXPECT_DOUBLE_EQ(r.at("PREZZO").number(), c.prezzo) << c.code;
        EXPECT_DOUBLE_EQ(r.at("PREZZOI").number(), c.prezzoi) << c.code;
        EXPECT_DOUBLE_EQ(r.at("COSTO").number(), c.costo) << c.code;
        // ABC has no factor in the sheet and keeps its old 4.
        EXPECT_DOUBLE_EQ(r.at("MINFATT").number(), c.minfatt) << c.code;
        // The discount follows the first letter of the class, so Gx counts as G and gives 28. Case
        // matters: L gives 26 but the small l gives 0, as does A.
        EXPECT_DOUBLE_EQ(r.at("SCONTO").number(), c.sconto) << c.code;
        // These two discounts are the same for every imported article, and they are the ones the
        // cost is worked out with.
        EXPECT_DOUBLE_EQ(r.at("SCONTO3").number(), 50) << c.code;
        EXPECT_DOUBLE_EQ(r.at("SCONTO4").number(), 3) << c.code;
        EXPECT_EQ(base::Trim(r.at("COD_IVA").text()), "22") << c.code;
        EXPECT_EQ(base::Trim(r.at("DESCRIZ").text()), c.descriz) << c.code;
        // A description that fits in DESCRIZ leaves DESCRI2 alone, so ABC keeps vecchia; the long
        // one of EX replaces resta with its last six characters.
        EXPECT_EQ(base::Trim(r.at("DESCRI2").text()), c.descri2) << c.code;
    }
    const Row ab = article("AB");
    EXPECT_EQ(base::Trim(ab.at("UNIMIS").text()), "PZ");
    EXPECT_EQ(base::Trim(ab.at("SERIAL").text()), "SER-1");
    EXPECT_DOUBLE_EQ(ab.at("PESO").number(), 1.5);
    // Existing articles keep every field the import does not write.
    const Row abc = article("ABC"), ex = article("EX");
    EXPECT_DOUBLE_EQ(abc.at("GIACENZ").number(), 5);
    EXPECT_DOUBLE_EQ(abc.at("PREZZO2").number(), 9);
    EXPECT_EQ(base::Trim(abc.at("NOTE").text()), "tenere");
    EXPECT_DOUBLE_EQ(ex.at("SCONTO1").number(), 7);
    EXPECT_DOUBLE_EQ(ex.at("QTA03").number(), 2);
    // Two existing, four new; nothing after the empty code, nothing of the second sheet.
    EXPECT_EQ(rowsOf("Q_ARTICO", {"COD_ART"}).size(), 6u);
}

TEST_F(ArtExcelTest, EndsAtOnceOnAnEmptyA2AndStopsOnEsc) {
    // Row 2 has a description but no code, so the import ends there and never reaches the code in
    // row 3. It still counts as completed.
    hl.answerFile(workbook({{{{5, text("niente codice")}}}, {{{1, text("NO")}}}}));
    hl.answer(window::Answer::Ok);
    EXPECT_TRUE(masters::art_excel());
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].text, "Importazione Completata.");
    EXPECT_EQ(rowsOf("Q_ARTICO", {"COD_ART"}).size(), 2u);

    // The input is polled at the first row and every 100th: Esc taken at row
    // 100 leaves rows 2 to 99 imported.
    std::vector<SheetRow> many;
    // The number in the code is the row it stands in, N2 to N150.
    for (int i = 2; i <= 150; ++i) many.push_back({{{1, text("N" + std::to_string(i))}}});
    hl.answerFile(workbook(many));
    hl.answer(window::Answer::Ok);
    // The first poll, at row 2, takes the x, which does not stop the import; the Esc is left for
    // the poll at row 100.
    hl.script('x');
    hl.script(event::K_ESC);
    EXPECT_TRUE(masters::art_excel());
    ASSERT_EQ(hl.messageBoxes().size(), 2u);
    EXPECT_EQ(hl.messageBoxes()[1].text, "Importazione Interrotta dall'utente.");
    // Rows 2 to 99 make 98 new articles beside the two that were there. What was imported before
    // the break stays.
    EXPECT_EQ(rowsOf("Q_ARTICO", {"COD_ART"}).size(), 2u + 98u);
    EXPECT_EQ(table::area("Q_ARTICO"), nullptr);
}

TEST_F(ArtExcelTest, AFailedReadClosesTheArticlesAndSaysWhatFailed) {
    // Starts with the two letters of a zip file but is not one, so the file can be found and the
    // failure comes from reading it.
    testsupport::writeFile(dir_ / "rotto.xlsx", "PK non proprio");
    hl.answerFile((dir_ / "rotto.xlsx").string());
    hl.answer(window::Answer::Ok);
    EXPECT_TRUE(masters::art_excel());
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_NE(hl.messageBoxes()[0].text.find("il file non e' una cartella di lavoro"), std::string::npos);
    EXPECT_EQ(hl.messageBoxes()[0].icon, window::Icon::Stop);
    EXPECT_EQ(table::area("Q_ARTICO"), nullptr);
    EXPECT_EQ(rowsOf("Q_ARTICO", {"COD_ART"}).size(), 2u);

    // A sheet beyond the bounds is refused whole: not even its good rows go in.
    testsupport::writeXlsx((dir_ / "enorme.xlsx").string(),
                           {{"Listino", {{2, 1, K::Text, "BUONO"}, {2000000000, 1, K::Text, "LONTANO"}}}});
    hl.answerFile((dir_ / "enorme.xlsx").string());
    hl.answer(window::Answer::Ok);
    EXPECT_TRUE(masters::art_excel());
    // 1048576 is the last row an xlsx sheet can have. BUONO in row 2 is valid, yet it must not be
    // imported either.
    EXPECT_NE(hl.messageBoxes().back().text.find("il foglio ha righe oltre la 1048576\r\n\r\nNessun articolo e' "
                                                 "stato importato."),
              std::string::npos);
    EXPECT_EQ(rowsOf("Q_ARTICO", {"COD_ART"}).size(), 2u);
    EXPECT_EQ(table::area("Q_ARTICO"), nullptr);

    // Cancelling the file choice ends without a message; a view-only level is refused.
    hl.answerFile(std::nullopt);
    EXPECT_TRUE(masters::art_excel());
    // Still the two messages of the failed reads above.
    EXPECT_EQ(hl.messageBoxes().size(), 2u);
    setPublic("sys_liv", 3);
    hl.answer(window::Answer::Ok);
    EXPECT_TRUE(masters::art_excel());
    ASSERT_EQ(hl.messageBoxes().size(), 3u);
    EXPECT_EQ(hl.messageBoxes()[2].text, "Privilegi insufficienti.");
    // The broken file, the oversized one and the cancelled choice make three dialogs; the refused
    // level never gets as far as asking for a file.
    EXPECT_EQ(hl.fileDialogs().size(), 3u);
}

// The last argument is the type wanted, and without it the cell comes back as text. Column 9 has
// no cell, so the calls on it show what an empty cell gives for each type.
TEST(ExcelGetTest, ConvertsByType) {
    testsupport::TempDir dir;
    const std::string path = (dir / "t.xlsx").string();
    testsupport::writeXlsx(path, {{"S",
                                   {{1, 1, K::Text, "12,50"},
                                    {1, 2, K::Number, "7"},
                                    {1, 3, K::Text, "05-03-2024"},
                                    {1, 4, K::Text, "caff\xc3\xa8"},
                                    {1, 5, K::Logical, "1"}}}});
    const auto s = devices::WorkbookSheet::openFirst(path);
    ASSERT_TRUE(s);
    EXPECT_DOUBLE_EQ(masters::excel_get(*s, 1, 1, 'N').number(), 12.5);
    EXPECT_EQ(masters::excel_get(*s, 1, 1).text(), "12,50");
    EXPECT_EQ(masters::excel_get(*s, 1, 2).text(), "7");
    EXPECT_DOUBLE_EQ(masters::excel_get(*s, 1, 9, 'N').number(), 0);
    EXPECT_EQ(masters::excel_get(*s, 1, 9).text(), "");
    // A type letter that is not known gives text, as if none had been passed.
    EXPECT_EQ(masters::excel_get(*s, 1, 9, 'X').text(), "");
    EXPECT_EQ(base::Dtoc(masters::excel_get(*s, 1, 3, 'D').date()), "05-03-2024");
    EXPECT_TRUE(masters::excel_get(*s, 1, 9, 'D').date().empty());
    // The two UTF-8 bytes of the accented letter become a single byte.
    EXPECT_EQ(masters::excel_get(*s, 1, 4).text(), "caff\x8a");  // table code page
    EXPECT_TRUE(masters::excel_get(*s, 1, 5, 'L').logical());
    EXPECT_FALSE(masters::excel_get(*s, 1, 9, 'L').logical());
    // A logical cell read as text gives the letter T and not the 1 stored in the file.
    EXPECT_EQ(masters::excel_get(*s, 1, 5).text(), "T");
}

// A number cell wanted as a number keeps every digit; as a text it is its
// plain digits, never an exponent.
TEST(ExcelGetTest, NumbersAreReadAsNumbers) {
    testsupport::TempDir dir;
    const std::string path = (dir / "n.xlsx").string();
    struct Case {
        const char* digits;
        double value;
        const char* text;
    } cases[] = {{"0.00005", 0.00005, "0.00005"},
                 {"1E+20", 1e20, "100000000000000000000"},
                 {"1234567890123456", 1234567890123456.0, "1234567890123456"},
                 {"12.5", 12.5, "12.5"}};
    std::vector<XlsxCell> cells;
    int col = 0;
    // The cases lie side by side in row 1, so the loop below has to walk them in the same order
    // with its column counted from 0 again.
    for (const Case& c : cases) cells.push_back({1, ++col, K::Number, c.digits});
    testsupport::writeXlsx(path, {{"S", cells}});
    const auto s = devices::WorkbookSheet::openFirst(path);
    ASSERT_TRUE(s);
    col = 0;
    for (const Case& c : cases) {
        ++col;
        // Compared exactly and not within a tolerance, so one lost digit fails. The 16-digit
        // number is below 2^53, about 9.007e15, so a double holds it exactly.
        EXPECT_EQ(masters::excel_get(*s, 1, col, 'N').number(), c.value) << c.digits;
        // The file spells 1E+20 with an exponent, but the text has to be a 1 and twenty zeros.
        EXPECT_EQ(masters::excel_get(*s, 1, col).text(), c.text) << c.digits;
    }
}
