// The web stock: the recount from the garment barcodes of the season and of
// earlier ones through the conversion table, the totals, the cell rules of
// the screen, and the rows that go to the web.
#include "customers/kesmo/stock/web_stock.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "shell/settings_store.hpp"
#include "stock_fixture.hpp"
#include "support/workstations.hpp"

using namespace event;

// Checks the web stock against a small, hand-built season: articles, conversion rows, garments and
// three existing stock rows, written to disk by SetUp. Some tests call the stock functions
// directly after openStock has opened and scoped the table; others script keys and answers first
// and then run the screen, which takes them from the queue. Results are mostly read back from the
// files through stockRows, in file order, so tables left open are closed before that. The expected
// figures depend on the whole fixture: adding a garment or a conversion row can change several
// tests.
class WebStockTest : public StockTest {
protected:
    void SetUp() override {
        StockTest::SetUp();
        makeTable("Q_ARTICO", {article("MOD0001TES101", "8002005 ", "Giacca", "lino", "S26"),
                               article("MOD0001TES102", "80020051", "Giacca", "", "S26"),
                               article("MOD0002TES101", "8001005 ", "Cappotto", "", "S26"),
                               article("OLD0001TESX01", "8002010 ", "Tailleur vecchio", "", "W25")});
        // COD is this season's code and DESCRIZ the old one, or the colour's name in a COLORE row.
        // OLD0001TESX01 thus becomes NEW1 + 001 + TESY01. The W25 row would turn MOD0 into ZZZ1 if
        // another season's rows were applied.
        makeTable("KS_STO_C", {conv("S26", "COLORE    ", "TES101", "Blu notte"),
                               conv("S26", "ARTICOLO  ", "TESY01", "TESX01"),
                               conv("S26", "COLORE    ", "TESY01XX", "Rosso"),
                               conv("S26", "MODELLO   ", "NEW1", "OLD0"),
                               conv("W25", "MODELLO   ", "ZZZ1", "MOD0")});
        // Of the S26 garments only the first two count, giving T02 = 2 for MOD0001TES101. Of the
        // earlier ones only the L of W25 and the XL of W24 count, giving T03 = 1 and T04 = 1. Each
        // other garment breaks one condition, so a rule that stops working shows up as a wrong
        // digit.
        std::vector<Garment> g = {
            {"000000000001", "MOD0001TES101", "6", "M ", "ASS"},
            {"000000000002", "MOD0001TES101", "6", "M ", "   "},   // still to cut: counts too
            {"000000000003", "MOD0001TES101", "6", "XX", "ASS"},   // a size of no label
            {"000000000004", "MOD0001TES101", "1", "M ", "ASS"},   // another drop
            {"000000000005", "MOD0001TES101", "6", "M ", "APP"},
            {"000000000006", "MOD0001TES102", "6", "M ", "ASS"},   // seven characters of a category
            {"000000000007", "MOD0002TES101", "6", "M ", "ASS"},   // a category of the other season kind
            {"000000000008", "MOD0001TES101", "6", "M ", "ASS", "C0000100"},
            {"000000000009", "MOD0001TES101", "6", "M ", "ASS", "C0000000", "S26", "", "A"},
            {"000000000010", "MODZZZZTES101", "6", "M ", "ASS"},   // no article
            {"000000000011", "OLD0001TESX01", "6", "L ", "ASS", "C0000000", "W25"},
            {"000000000012", "OLD0001TESX01", "6", "L ", "FAL", "C0000000", "W25"},
            {"000000000013", "OLD0001TESQ01", "6", "L ", "ASS", "C0000000", "W25"},   // no article row
            {"000000000014", "OLD0001TESX01", "6", "S ", "ASS", "C0000100", "W25"},
            {"000000000015", "OLD0001TESX01", "6", "XL", "   ", "C0000000", "W24"},
        };
        garments(g);
        // The old sizes sit in T05, where no garment counts, so a figure left over from before the
        // import is easy to tell from a recounted one.
        makeTable("KS_STOCK", {stock("S26", "MOD0001TES101", "Mia descrizione", "nota", "", 7),
                               stock("W25", "MOD0001TES101", "", "", "", 5),
                               stock("S26", "MOD0009TES101", "Fuori", "", "X", 3)});
    }
    static Row article(const char* code, const char* codicep, const char* d1, const char* d2, const char* stag) {
        return {{"COD_ART", std::string(code)}, {"CODICEP", std::string(codicep)}, {"DESL1_1", std::string(d1)},
                {"DESL1_2", std::string(d2)},   {"DESCRIZ", std::string(d1)},     {"STAG", std::string(stag)}};
    }
    static Row conv(const char* stag, const char* cosa, const char* cod, const char* descr) {
        return {{"STAG", std::string(stag)}, {"COSA", std::string(cosa)}, {"COD", std::string(cod)},
                {"DESCRIZ", std::string(descr)}};
    }
    static Row stock(const char* stag, const char* art, const char* descr, const char* note, const char* flag,
                     double t05) {
        return {{"STAG", std::string(stag)}, {"DROP", std::string("6")}, {"COD_ART", std::string(art)},
                {"DESCRIZ", std::string(descr)}, {"NOTE", std::string(note)}, {"XFLAG", std::string(flag)},
                {"T05", t05}, {"TOTCAPI", t05}, {"COLORE", std::string("vecchio")}};
    }
    // The scope limits the open table to S26. Calls such as webTotals and webRows are given no
    // season, so they rely on the table as it is left here.
    void openStock() {
        openSeason();
        ASSERT_EQ(table::use("KS_STOCK", table::OpenMode::Exclusive), table::OpenResult::Ok);
        table::WorkArea& s = *table::current();
        s.setOrder(1);
        s.setScope(base::Value(std::string("S26")), base::Value(std::string("S26")));
    }
    // "STAG DROP COD_ART|DESCRIZ|CODICEP|COLORE|sizes|TOTCAPI" of every row.
    std::vector<std::string> stockRows() {
        // XFLAG stands between the colour and the sizes. The sizes are one digit each, T01 first:
        // two garments in T02 read 020000000000. This holds only while the fixture's counts stay
        // below ten. CODICEP is not trimmed, because its eighth character matters.
        std::vector<std::string> out;
        std::vector<std::string> f{"STAG", "DROP", "COD_ART", "DESCRIZ", "CODICEP", "COLORE", "XFLAG", "TOTCAPI"};
        for (int n = 1; n <= 12; ++n) f.push_back("T" + base::StrZero(n, 2));
        for (const Row& r : rowsInFileOrder("KS_STOCK", f)) {
            std::string sizes;
            for (int n = 1; n <= 12; ++n) sizes += base::Str(r.at("T" + base::StrZero(n, 2)).number(), 1, 0);
            out.push_back(r.at("STAG").text() + r.at("DROP").text() + base::Trim(r.at("COD_ART").text()) + "|" +
                          base::Trim(r.at("DESCRIZ").text()) + "|" + r.at("CODICEP").text() + "|" +
                          base::Trim(r.at("COLORE").text()) + "|" + r.at("XFLAG").text() + "|" + sizes + "|" +
                          base::Str(r.at("TOTCAPI").number(), 1, 0));
        }
        return out;
    }
    // The position of a label picks the size column: "M " is second and counts in T02, "XL" fourth
    // and counts in T04. Sizes are compared with their padding, and "XX" matches none.
    static std::array<std::string, 12> labels() { return {"S ", "M ", "L ", "XL", "  ", "  ", "  ", "  ", "  ", "  ", "  ", "  "}; }
};

// MOD0009TES101 loses its colour along with its sizes, although TES101 has a colour row: without
// garments the row is cleared, while its description and XFLAG stay. The new code's row is
// appended, so it comes last in file order.
TEST_F(WebStockTest, TheImportRecountsTheSeasonAndEarlierSeasonsUnderThisSeasonsCodes) {
    openStock();
    kesmo::stock::importWebStock("S26", labels());
    table::closeAll();
    EXPECT_EQ(stockRows(), (std::vector<std::string>{
                               // kept description, recounted sizes, the colour of the conversion table
                               "S266MOD0001TES101|Mia descrizione|        |Blu notte| |020000000000|2",
                               "W256MOD0001TES101||        |vecchio| |000050000000|5",   // another season: untouched
                               "S266MOD0009TES101|Fuori|        ||X|000000000000|0",     // no stock left: zeros
                               // an earlier season's garments under the new model, fabric and colour; the
                               // colour row longer than six characters still serves
                               "S266NEW1001TESY01|Tailleur vecchio|8002010 |Rosso| |001100000000|2",
                           }));
}

// A W season takes the 8001 codes listed here and an S season the 8002 ones. The code must be
// eight characters with a blank at the end: a digit in that place, or a missing blank, rules it
// out.
TEST_F(WebStockTest, TheCategoriesFollowTheSeasonLetter) {
    const struct {
        const char* season;
        const char* code;
        bool web;
    } cases[] = {{"W25", "8001005 ", true},  {"W25", "8001022 ", true}, {"W25", "8002005 ", false},
                 {"S26", "8002015 ", true},  {"S26", "8001005 ", false}, {"S26", "80020051", false},
                 {"S26", "8002005", false}};
    for (const auto& c : cases)
        EXPECT_EQ(kesmo::stock::isWebCategory(kesmo::stock::webCategories(c.season), c.code), c.web)
            << c.season << " [" << c.code << "]";
    // The first part loses its trailing blanks, the second keeps its own, and a backslash joins
    // them. A blank second part adds nothing, not even the backslash.
    EXPECT_EQ(kesmo::stock::webDescription("Giacca  ", " lino "), "Giacca\\ lino ");
    EXPECT_EQ(kesmo::stock::webDescription("Giacca", "  "), "Giacca");
}

TEST_F(WebStockTest, TotalsCountHeldBackRowsAndTheWebGetsOnlyPublishedRowsWithGarments) {
    openStock();
    kesmo::stock::importWebStock("S26", labels());
    // Fetched by name, so it does not matter which work area the import leaves selected.
    table::WorkArea& s = *table::area("KS_STOCK");
    for (s.goTop(); !s.eof(); s.skip(1))
        if (base::Trim(s.fieldGet("COD_ART").text()) == "NEW1001TESY01") s.fieldPut("XFLAG", base::Value(std::string("X")));
    s.commit();
    const kesmo::stock::WebTotals t = kesmo::stock::webTotals();
    // 2 + 0 + 2 garments make 4, and the W25 row's 5 stay out. Holding back NEW1001TESY01 leaves 2
    // available.
    EXPECT_EQ(kesmo::stock::totalsLabel(t), "TOT. CAPI: 4 - (Disponibili: 2)");
    const auto rows = kesmo::stock::webRows();
    // MOD0009TES101 is both held back and empty, NEW1001TESY01 is held back, so one row remains.
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0].size(), kesmo::stock::webColumns().size());
    // Values are checked by their place in webColumns: the sizes start at index 5, so T02 is 6 and
    // TOTCAPI, after T12, is 17. Codes and colours keep their padding, and index 3 joins
    // description and note.
    EXPECT_EQ(rows[0][0], "MOD0001TES101       ");
    EXPECT_EQ(rows[0][1], "MOD0");
    EXPECT_EQ(rows[0][3], "Mia descrizione nota");
    EXPECT_EQ(rows[0][6], "2");   // T02
    EXPECT_EQ(rows[0][17], "2");  // TOTCAPI
    EXPECT_EQ(rows[0][18], "Blu notte           ");
}

TEST_F(WebStockTest, TheScreenImportsAfterConfirmationAndRemembersItsDatesAndNote) {
    hl.answer(window::Answer::Yes);
    // The screen opens on the note field, so the note is typed before Alt-I starts the import.
    type("Nota di prova");
    // The progress display takes a key as it closes.
    keys({event::altLetter('I'), K_SPACE, K_ESC});
    EXPECT_EQ(run("Stock_web"), base::Value(true));
    EXPECT_EQ(stockRows()[0], "S266MOD0001TES101|Mia descrizione|        |Blu notte| |020000000000|2");
    EXPECT_EQ(shell::ReadIni("KS_STOCK", "last_imp"), "19-12-2026");
    // An import leaves the export date empty; the two dates are kept apart.
    EXPECT_EQ(shell::ReadIni("KS_STOCK", "last_exp"), "");
    EXPECT_EQ(shell::ReadIni("KS_STOCK", "last_note"), "Nota di prova");
    EXPECT_EQ(shell::ReadIni("KS_STOCK", "----------"), "Kesmo Stock Su WEB");
}

TEST_F(WebStockTest, TheCellsOfTheScreenKeepTheTotalAndMarkAnUnknownCode) {
    makeTable("KS_STOCK", {stock("S26", "MOD0001TES101", "Giacca", "", "", 7)});
    // Into the browse; the total typed over is the sum of the sizes again.
    keys({K_TAB});
    // Sixteen steps lead from the code column to the total, and the same number back. A column
    // added to the browse changes this count.
    for (int i = 0; i < 16; ++i) keys({K_RIGHT});
    keys({K_ENTER});
    type("99");
    keys({K_ENTER});
    for (int i = 0; i < 16; ++i) keys({K_LEFT});
    keys({K_ENTER});
    type("MODZZZZTES101");
    keys({K_ENTER, K_ESC});
    EXPECT_EQ(run("Stock_web"), base::Value(true));
    // The 99 is gone, since T05 = 7 is the only size. The unknown code is stored all the same,
    // with the marker in place of the description and the sizes untouched.
    EXPECT_EQ(stockRows(), (std::vector<std::string>{"S266MODZZZZTES101|- CODICE SCONOSCIUTO  -|        |vecchio| |000070000000|7"}));
}

TEST_F(WebStockTest, TheConversionTableStoresOldCodesUpperCaseAndColoursAsTyped) {
    makeTable("KS_STO_C", {conv("W25", "ARTICOLO  ", "AAAAAA", "keep"), conv("S26", "COLORE    ", "TES101", "x"),
                           conv("S26", "ARTICOLO  ", "TESY01", "x")});
    // Two steps right reach DESCRIZ. The browse shows this season's rows with ARTICOLO ahead of
    // COLORE, so the first text goes to the third row of the file and the second text to the
    // second row.
    keys({K_RIGHT, K_RIGHT, K_ENTER});
    type("tesx01");
    keys({K_ENTER, K_DOWN, K_ENTER});
    type("Blu Notte");
    keys({K_ENTER, K_ESC});
    openSeason();
    EXPECT_EQ(macro::callFunction("stock_conv"), base::Value(true));
    // Zero means that the table used up the whole script; a key left over would point to a step
    // that did not happen.
    EXPECT_EQ(hl.scripted(), 0u);
    table::closeAll();
    std::vector<std::string> rows;
    for (const Row& r : rowsInFileOrder("KS_STO_C", {"STAG", "COSA", "COD", "DESCRIZ"}))
        rows.push_back(r.at("STAG").text() + "|" + base::Trim(r.at("COSA").text()) + "|" + base::Trim(r.at("COD").text()) +
                       "|" + base::Trim(r.at("DESCRIZ").text()));
    EXPECT_EQ(rows, (std::vector<std::string>{"W25|ARTICOLO|AAAAAA|keep", "S26|COLORE|TES101|Blu Notte",
                                              "S26|ARTICOLO|TESY01|TESX01"}));
}

// A row kind typed that is none of the list's, left with Esc in the list:
// the row keeps the kind it had.
TEST_F(WebStockTest, EscInTheRowKindsListKeepsTheKindTheRowHad) {
    makeTable("KS_STO_C", {conv("S26", "COLORE    ", "TES101", "x")});
    keys({K_ENTER});
    type("Q");
    // Enter on the unknown kind opens the list and the first Esc leaves it; the remaining ones
    // lead out of the table.
    keys({K_ENTER, K_ESC, K_ESC, K_ESC});
    openSeason();
    EXPECT_EQ(macro::callFunction("stock_conv"), base::Value(true));
    EXPECT_EQ(hl.scripted(), 0u);
    table::closeAll();
    const auto rows = rowsInFileOrder("KS_STO_C", {"COSA"});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(base::Trim(rows[0].at("COSA").text()), "COLORE");
}

TEST_F(WebStockTest, AnotherWorkstationKeepingTheWebStockKeepsTheScreenShut) {
    // This process must not hold the table itself when the other holder takes its lock.
    table::closeAll();
    testsupport::LockHolder other("KS_STOCK", 1);
    hl.answer(window::Answer::Ok);
    keys({K_ESC});   // the user gives up waiting
    EXPECT_EQ(run("Stock_web"), base::Value(false));
    ASSERT_FALSE(boxTexts().empty());
    EXPECT_NE(boxTexts().back().find("L'operazione sul file e' stata interrotta."), std::string::npos);
    // The lock has to go before the rows are read back. They still show the old colour and T05 =
    // 7, so the refused screen wrote nothing to the first row.
    other.release();
    EXPECT_EQ(stockRows()[0], "S266MOD0001TES101|Mia descrizione|        |vecchio| |000070000000|7");
}
