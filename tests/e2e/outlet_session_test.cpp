// A session of the real program at an outlet terminal (company warehouse 12)
// through each screen of "~Kesmo S.p.a." > "~Spaccio": the day start takes a
// shipment file of head office, the movement screen sells two garments by
// barcode, lowers one's takings and prints the receipt with a lower total
// into a PDF file, read back; the day end writes the day file, read back,
// and refuses a second run.
#include "customers/kesmo/garments/exchange_lines.hpp"
#include "e2e/session.hpp"
#include "platform/base/numbers.hpp"

using namespace e2e;
using base::Value;

namespace {

kesmo::ShipmentLine garment(const std::string& barcode, const std::string& art, double price) {
    kesmo::ShipmentLine l;
    l.movementCode = "CA";
    l.date = base::Date::today();  // the shipment of the day
    l.documentNumber = "00000123";
    l.season = "W26";
    l.barcode = barcode;
    l.drop = "6";
    l.size = "46";
    l.article = art;
    l.description = "Giacca " + art;
    l.cost = 40;
    l.price = price;
    return l;
}

class OutletSession : public SessionTest {
protected:
    void seed() {
        ASSERT_NO_FATAL_FAILURE(install());
        inData([] {
            appendRow("Q_TABE01", {{"DES_DIT", Value("Kesmo Outlet Riva")}, {"VIA", Value("Via del Porto 4")},
                                   {"COMUNE", Value("38066 Riva")}, {"PIVA", Value("01234567890")},
                                   {"NMAG", Value("12")}},
                      true);
        });
        // The exchange folder is the data folder's top ("V:\"), the link up.
        testsupport::writeFile(data_.path() / "VPN.TXT", "");
        fs::create_directories(data_.path() / "OLD");
        testsupport::writeFile(data_.path() / "S2600123.12",
                               kesmo::formatShipmentLine(garment("800000000011", "GIAA", 100)) +
                                   kesmo::formatShipmentLine(garment("800000000012", "GIAB", 120)));
    }
    // Kesmo S.p.a. > Spaccio > the entry of `letter`. Other entries share
    // the letter of "~Spaccio": it is reached from "~Produzione KS", below it.
    void spaccio(const std::string& letter) { choose("k", {"p", "Left", "Up", "Right", letter}); }
};

} // namespace

TEST_F(OutletSession, AnOutletDayThroughItsScreens) {
    QUIVO_REQUIRE_TOOL(onPath("pdftotext"), "poppler's tools are not installed");
    ASSERT_NO_FATAL_FAILURE(seed());
    start("e2e_outlet.log", kBareMachine);
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));
    const std::string year = thisYear();

    // The day start: asked (Cancel proposed), confirmed, told.
    spaccio("i");
    ASSERT_TRUE(window("Sync Inizio Giornata", 40s)) << titles();
    screenshot("e2e_outlet_day_start.png");
    ASSERT_TRUE(press({"Left", "space"})) << titles();
    ASSERT_TRUE(window("Sync Inizio Giornata", 40s)) << titles();
    keys({"Return"});
    ASSERT_TRUE(gone("Sync Inizio Giornata", 40s)) << titles();
    EXPECT_TRUE(fs::exists(data_.path() / "OLD" / "S2600123.12"));

    // The movements: the proposed number opened, two garments scanned.
    spaccio("m");
    ASSERT_TRUE(window("Movimenti Spaccio", 40s)) << titles();
    screenshot("e2e_outlet_key_form.png");
    ASSERT_TRUE(press({"Next"})) << titles();
    type("800000000011");
    ASSERT_TRUE(press({"Return"})) << titles();
    type("800000000012");
    ASSERT_TRUE(press({"Return"})) << titles();
    screenshot("e2e_outlet_movement.png");
    // The second row's takings from 84 to 80 in the browse.
    ASSERT_TRUE(press({"Tab", "Tab", "Tab", "Tab", "Tab"})) << titles();
    keys({"Return"});
    ASSERT_TRUE(window("Edit Prezzo", 40s)) << titles();
    type("80");
    screenshot("e2e_outlet_price.png");
    keys({"Next"});
    ASSERT_TRUE(gone("Edit Prezzo", 40s)) << titles();
    EXPECT_TRUE(settled(40s)) << titles();
    screenshot("e2e_outlet_movement_after_price.png");
    // The receipt: 150 for 70 + 80, printed.
    ASSERT_TRUE(press({"shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab"})) << titles();
    keys({"Next"});
    ASSERT_TRUE(window("Stampa Scontrini", 40s)) << titles();
    type("140");
    ASSERT_TRUE(press({"Return"})) << titles();
    ASSERT_TRUE(press({"space"})) << titles();
    screenshot("e2e_outlet_receipt.png");
    keys({"Next"});
    ASSERT_TRUE(window("Stampa", 40s)) << "print dialog not shown: " << titles();
    EXPECT_TRUE(settled(40s)) << titles();
    screenshot("e2e_outlet_receipt_dialog.png");
    keys({"Return"});
    const fs::path pdf = pdfIn(data_.path() / "PDF");
    ASSERT_FALSE(pdf.empty()) << "no PDF: " << titles();
    ASSERT_TRUE(gone("Stampa Scontrini", 40s)) << titles();
    EXPECT_TRUE(settled(40s)) << titles();
    screenshot("e2e_outlet_movement_after_receipt.png");
    ASSERT_TRUE(press({"Escape"})) << titles();
    keys({"Escape"});
    ASSERT_TRUE(gone("Movimenti Spaccio", 40s)) << titles();

    // The day end: asked (No proposed), confirmed, told; then refused.
    spaccio("f");
    ASSERT_TRUE(window("Fine Giornata", 40s)) << titles();
    ASSERT_TRUE(press({"Left", "space"})) << titles();
    screenshot("e2e_outlet_day_end.png");
    keys({"Return"});
    ASSERT_TRUE(gone("Fine Giornata", 40s)) << titles();
    spaccio("f");
    ASSERT_TRUE(window("Fine Giornata", 40s)) << titles();
    screenshot("e2e_outlet_day_end_again.png");
    keys({"Return"});
    ASSERT_TRUE(gone("Fine Giornata", 40s)) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());

    std::vector<std::vector<std::string>> rows;
    inData([&] { rows = readTable("SCONTRI", {"NUM_SCO", "ITEM", "COD_VEN", "INCASSO", "SCONTO1", "F_EXP"}); });
    EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"000001", "1", "CA", "0", "0", "X"},
                                                           {"000001", "2", "CA", "0", "0", "X"},
                                                           {"000002", "1", "VE", "65", "7.14", "X"},
                                                           {"000002", "2", "VE", "75", "10.71", "X"}}));
    const std::string dayFile = testsupport::readFile(data_.path() / (base::Date::today().dtos() + ".12R"));
    ASSERT_EQ(dayFile.size(), 4u * 129) << dayFile;
    EXPECT_EQ(dayFile.substr(2 * 129, 129), year + "000002" + base::Date::today().dtos() + "GIAA                SPC " +
                                                 year + "/000002     -1       40.00      100.00       65.00 30.00  7.14"
                                                 "12VE800000000011W26\r\n");
    const auto [code, text] = capture({"pdftotext", "-layout", pdf.string(), "-"}, {});
    ASSERT_EQ(code, 0);
    for (const char* line : {"Kesmo Outlet Riva", "Scontrino di VENDITA", "Articolo               Prezzo",
                             "GIAA                    65.00", "GIAB                    75.00",
                             "TOTALE:                140.00", "ref. Mov. n."})
        EXPECT_NE(text.find(line), std::string::npos) << line << " not in:\n" << text;
    EXPECT_FALSE(fs::exists(data_.path() / "ERROR.LOG"));
}
