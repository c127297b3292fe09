// The stock movement print: free-stock garments shipped and returned per
// article, drop, size and customer, season by season, byte for byte in the
// user's print file.
#include <filesystem>

#include "platform/base/date.hpp"
#include "platform/event/codes.hpp"
#include "stock_fixture.hpp"
#include "customers/kesmo/stock_figures.hpp"

using namespace event;

// Stores stock movements that differ from a counted one in one respect or another, runs
// movstock_lista with scripted keys and compares the whole print file. A movement counts when its
// date is in the range, its causal is VE or RE, its warehouse is 00 and its garment is still free
// in KS_R_BAR. Keys must be scripted before printed(), because run() plays them and then expects
// none left over.
class MovementsTest : public StockTest {
protected:
    void SetUp() override {
        StockTest::SetUp();
        seasons({"S26", "W25"});
        // The third garment now belongs to C0000777, so its sale 000007 is left out although date,
        // causal and warehouse fit.
        garments({{"000000000001", "MOD0001TES101", "1", "38", "ASS"},
                  {"000000000002", "MOD0001TES101", "1", "38", "SPE"},
                  {"000000000003", "MOD0002TES202", "1", "40", "SPE", "C0000777"},   // bound to a customer now
                  {"000000000004", "MOD0009TES101", "1", "42", "SPE", "C0000000", "W25"}});
        makeTable("Q_ARTICO", {{{"COD_ART", "MOD0001TES101"}, {"DESCRIZ", "Giacca lino"}, {"DESCRI2", "blu"}}});
        const base::Date today = base::Date::fromYmd(2026, 12, 19), before = base::Date::fromYmd(2026, 12, 18);
        // Stored as the workstations appended them: seasons, dates and
        // causals among each other.
        makeTable("Q_MOVMAG", {move("000001", today, "S26", "VE", "000000000001", "C0000100", -1),
                               move("000002", today, "W25", "VE", "000000000004", "C0000100", -1, "00", "MOD0009TES101"),
                               move("000003", today, "S26", "RE", "000000000001", "C0000100", 1),
                               move("000004", today, "S26", "VE", "000000000002", "C0000200", -1),
                               move("000005", today, "S26", "SA", "000000000002", "C0000200", -1),
                               move("000006", before, "S26", "VE", "000000000002", "C0000200", -1),
                               move("000007", today, "S26", "VE", "000000000003", "C0000777", -1),
                               move("000008", today, "S26", "VE", "000000000002", "C0000300", -1, "01")});
        kesmotest::sumEveryArticle();
    }
    // The sign of the quantity is the direction: -1 leaves the stock and 1 comes back.
    static Row move(const char* num, base::Date d, const char* stag, const char* causal, const char* barcode,
                    const char* customer, double q, const char* nmag = "00", const char* art = "MOD0001TES101") {
        return {{"ANNOMAG", std::string("2026")}, {"NUM_MAG", std::string(num)}, {"DAT_MAG", d},
                {"TIPO", std::string("C")},     {"CODICE", std::string(customer)}, {"COD_ART", std::string(art)},
                {"QUANTIT", q},                 {"NMAG", std::string(nmag)},      {"COD_VEN", std::string(causal)},
                {"BARCODE", std::string(barcode)}, {"STAG", std::string(stag)}};
    }
    // Plays the keys scripted by the caller and reads the file the program wrote for user 007.
    std::string printed() {
        run("movstock_lista");
        return file("FILE007.TXT");
    }
};

const std::string kHead3 =
    "Articolo/Drop/Taglia | Cliente |Descrizione                    | OUT | IN  |TOTAL\r\n" + std::string(80, '=') +
    "\r\n";
const std::string kRule = std::string(80, '-') + "\r\n";

// Page numbers start again at 0001 for each season, so one heading text serves them all. The dates
// are those the form proposes, as no test that prints changes them.
std::string heading(const std::string& season) {
    return "               " + season + " - Movimenti Stock dal 19-12-2026 al 19-12-2026               \r\n" +
           std::string(56, ' ') + "pag.0001 Data 19-12-2026\r\n" + kHead3;
}

TEST_F(MovementsTest, EverySeasonFromItsOwnPageWithShipmentsAndReturns) {
    // Accepts the form as proposed: no season typed means all seasons, and no customer split.
    keys({K_PGDN, K_ESC});
    // The season table's order (year, then letter); the garment now bound to
    // a customer, the other causals, dates and warehouses left out.
    EXPECT_EQ(printed(),
              "\r\n" + heading("W25") + "MOD0009-TES1-01 1 42 |         |                               |    1|    0|   -1\r\n" +
                  kRule + "Tot. Mov. Stagione             |                               |    1|    0|   -1\r\n" +
                  heading("S26") + "MOD0001-TES1-01 1 38 |         |Giacca lino blu                |    2|    1|   -1\r\n" +
                  kRule + "Tot. Mov. Stagione             |                               |    2|    1|   -1");
}

TEST_F(MovementsTest, OneSeasonSplitByCustomer) {
    // Passes the two date fields to reach the season; the field after it takes the X that splits
    // by customer.
    keys({K_DOWN, K_DOWN});
    type("S26");
    keys({K_DOWN});
    type("X");
    keys({K_PGDN, K_ESC});
    // The same three movements as in the unsplit print: C0000100 took one and returned it, 1 - 1 =
    // 0, and C0000200 kept one. The season total does not change.
    EXPECT_EQ(printed(), "\r\n" + heading("S26") +
                             "MOD0001-TES1-01 1 38 |C0000100 |Giacca lino blu                |    1|    1|    0\r\n"
                             "MOD0001-TES1-01 1 38 |C0000200 |Giacca lino blu                |    1|    0|   -1\r\n" +
                             kRule + "Tot. Mov. Stagione             |                               |    2|    1|   -1");
}

TEST_F(MovementsTest, DatesInTheWrongOrderPrintNothing) {
    keys({K_DOWN});
    // Typed into the second date, 1 December lies before the proposed start of 19 December.
    type("01122026");
    keys({K_PGDN, K_ESC});
    // Calls run() and not printed(), since there must be no file to read.
    run("movstock_lista");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "FILE007.TXT"));
}
