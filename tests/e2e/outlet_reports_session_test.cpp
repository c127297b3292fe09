// Sessions of the real program at an outlet terminal (company warehouse 12)
// through "~Kesmo S.p.a." > "~Spaccio": "~Report Giorno" prints today's
// sales and returns into a PDF file, read back (one page a type, the totals
// and the day's difference, and not the till receipt that shares the
// table); "~Errori Giacenza" shows every barcode, then with the filter on
// only the garment loaded twice, and returns to the menu.
#include <map>

#include "e2e/session.hpp"
#include "platform/base/numbers.hpp"

using namespace e2e;
using base::Value;

namespace {

// Seeds a company record and stock movements into a fresh install, drives the outlet's report
// screens by keys, and checks what comes out. The seeding helper also starts the program and logs
// in, so each test goes straight on to the menu helper. The day report is checked through the text
// of its PDF, the stock errors by comparing pictures of the window. Both tests quit the program
// before they look for an error log.
class OutletReportsSession : public SessionTest {
protected:
    // The outlet's company record and `rows` of SCONTRI, each {number, date,
    // code, barcode, article, quantity, takings}.
    struct Movement {
        // Rows that share a number form one movement.
        const char* num;
        base::Date date;
        const char* code;
        // Empty marks a till receipt, which the day report must leave out.
        const char* barcode;
        const char* art;
        // The quantity is signed as stock moves: 1 for a load (CA) or a return (RE), -1 for a sale
        // (VE). The takings of a return are negative.
        double qty, incasso;
    };
    // Fatal assertions leave only this function, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well. The rows are written before the program starts.
    void seed(const std::vector<Movement>& rows) {
        ASSERT_NO_FATAL_FAILURE(install());
        inData([&] {
            appendRow("Q_TABE01", {{"DES_DIT", Value("Kesmo Outlet Riva")}, {"NMAG", Value("12")}}, true);
            // A number not met before starts at 0, so the two rows of 000001 get items 1 and 2,
            // and 000002 starts again at 1.
            std::map<std::string, double> items;  // each movement's rows numbered from 1
            for (const Movement& m : rows)
                appendRow("SCONTRI",
                          {{"ANNOSCO", Value(base::StrZero(m.date.year(), 4))}, {"NUM_SCO", Value(std::string(m.num))},
                           {"ITEM", Value(++items[m.num])}, {"DAT_SCO", Value(m.date)}, {"TIPOREG", Value("A")},
                           {"COD_ART", Value(std::string(m.art))}, {"DESCRIZ", Value("Giacca " + std::string(m.art))},
                           {"QUANTIT", Value(m.qty)}, {"SCONTO", Value(30.0)}, {"INCASSO", Value(m.incasso)},
                           {"COD_VEN", Value(std::string(m.code))}, {"BARCODE", Value(std::string(m.barcode))},
                           {"TAGLIA", Value("46")}});
        });
        start("e2e_outlet_reports.log", kBareMachine);
        ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));
    }
    // Kesmo S.p.a. > Spaccio (reached from "~Produzione KS", below it) > the
    // entry of `letter`.
    void spaccio(const std::string& letter) { choose("k", {"p", "Left", "Up", "Right", letter}); }
};

} // namespace

TEST_F(OutletReportsSession, TodaysReportIsPrintedFromTheMenu) {
    QUIVO_REQUIRE_TOOL(onPath("pdftotext"), "poppler's tools are not installed");
    const base::Date today = base::Date::today();
    // Sales: 84 + 70 = 154 for 2 garments; the receipt's 25 would make it 179 for 3. The return
    // takes back 1 garment and 84, which leaves a difference of 1 and 70.
    ASSERT_NO_FATAL_FAILURE(seed({{"000001", today, "CA", "800000000011", "GIAA", 1, 0},
                                  {"000001", today, "CA", "800000000012", "GIAB", 1, 0},
                                  {"000002", today, "VE", "800000000012", "GIAB", -1, 84},
                                  {"000003", today, "VE", "", "BORSA", 1, 25},  // a till receipt
                                  {"000004", today, "VE", "800000000011", "GIAA", -1, 70},
                                  {"000005", today, "RE", "800000000012", "GIAB", 1, -84}}));
    spaccio("r");
    ASSERT_TRUE(window("Stampa Giornaliero", 40s)) << titles();
    EXPECT_TRUE(settled(40s)) << titles();
    screenshot("e2e_outlet_day_report_form.png");
    keys({"Next"});
    ASSERT_TRUE(window("Stampa", 40s)) << "print dialog not shown: " << titles();
    keys({"Return"});
    const std::string text = pdfText(data_.path() / "PDF" / "Giornaliero.pdf", "e2e_outlet_day_report");
    ASSERT_TRUE(window("Stampa Giornaliero", 40s)) << titles();
    EXPECT_TRUE(settled(40s)) << titles();
    screenshot("e2e_outlet_day_report_done.png");
    keys({"Return"});
    ASSERT_TRUE(gone("Stampa Giornaliero", 40s)) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());

    std::string shownDay;
    const std::string day = base::Date::today().dtos();
    // The date string is year, month, day: 20261228 becomes 28?12?2026, with the separators at
    // positions 2 and 5.
    const std::string shown = day.substr(6, 2) + "?" + day.substr(4, 2) + "?" + day.substr(0, 4);
    // Either separator is accepted, and the one found in the print is used for the headings looked
    // for below.
    for (const char* sep : {"-", "/"}) {
        std::string d = shown;
        d[2] = d[5] = *sep;
        if (text.find(d) != std::string::npos) shownDay = d;
    }
    EXPECT_FALSE(shownDay.empty()) << text;
    for (const std::string& line : std::vector<std::string>{"Kesmo Outlet Riva", "Pag. 1", "Pag. 2", "Rapporto del giorno " + shownDay + " - VENDITA",
          "Rapporto del giorno " + shownDay + " - RESO", "Totale Capi: 2", "Totale Importo: 154.00",
          "Totale Importo: -84.00", "Differenza Capi: 1", "Differenza Importo: 70.00", "Scontrino"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " not in:\n" << text;
    // The seed puts the article code in the description too, so either column would give the
    // receipt away.
    EXPECT_EQ(text.find("BORSA"), std::string::npos) << text;
    EXPECT_FALSE(fs::exists(data_.path() / "ERROR.LOG"));
}

TEST_F(OutletReportsSession, EveryBarcodeThenTheErrorsOnly) {
    testsupport::leavesBrokenBooks("the screen of the stock errors is shown a garment loaded twice",
                                   "capo 800000000012 allo spaccio");
    auto dec = [](int d) { return base::Date::fromYmd(2026, 12, d); };
    // By barcode, 800000000011 sums to 1 - 1 = 0 and 800000000012 to 1 + 1 = 2.
    ASSERT_NO_FATAL_FAILURE(seed({{"000001", dec(28), "CA", "800000000011", "GIAA", 1, 0},
                                  {"000001", dec(28), "CA", "800000000012", "GIAB", 1, 0},
                                  {"000002", dec(29), "VE", "800000000011", "GIAA", -1, 70},
                                  {"000003", dec(29), "CA", "800000000012", "GIAB", 1, 0}}));  // stock 2
    spaccio("e");
    ASSERT_TRUE(window("Errori Giacenze", 40s)) << titles();
    EXPECT_TRUE(settled(40s)) << titles();
    screenshot("e2e_outlet_stock_errors_filter.png");
    // Kept to show that Next really replaced the form with the list.
    const std::string filter = picture();
    ASSERT_TRUE(press({"Next"}, 60s)) << titles();
    screenshot("e2e_outlet_stock_errors_all.png");
    const std::string all = picture();
    EXPECT_NE(all, filter);
    ASSERT_TRUE(press({"Escape"}, 60s)) << titles();
    ASSERT_TRUE(press({"space"})) << titles();
    screenshot("e2e_outlet_stock_errors_flag.png");
    ASSERT_TRUE(press({"Next"}, 60s)) << titles();
    screenshot("e2e_outlet_stock_errors_only.png");
    // With the filter on, the row of 800000000011 drops out, so the picture must differ from the
    // full list.
    EXPECT_NE(picture(), all);
    ASSERT_TRUE(press({"Escape"})) << titles();
    // This second Escape closes the window itself, so the wait is for its title to go.
    keys({"Escape"});
    ASSERT_TRUE(gone("Errori Giacenze", 40s)) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());
    EXPECT_FALSE(fs::exists(data_.path() / "ERROR.LOG"));
}
