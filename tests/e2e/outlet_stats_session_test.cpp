// A session of the real program at head office through the outlet
// statistic of "~Kesmo S.p.a." > "~Contabilita'/statistiche": the dialog
// with its defaults, a period whose dates cross refused, the shop picked
// from its list, the grouping by brand and the article rows, the print into
// a PDF file read back, Esc.
#include "e2e/session.hpp"
#include "support/books_check.hpp"
#include "platform/base/date.hpp"
#include "platform/base/numbers.hpp"

using namespace e2e;
using base::Value;

namespace {

// A date as a clerk types it into a date field: its digits alone.
std::string typed(const base::Date& d) {
    return base::StrZero(d.day(), 2) + base::StrZero(d.month(), 2) + base::StrZero(d.year(), 4);
}

class OutletStatsSession : public SessionTest {
protected:
    void seed() {
        ASSERT_NO_FATAL_FAILURE(install());
        inData([] {
            const base::Date today = base::Date::today();
            appendRow("KS_STAG", {{"COD", Value("W26")}, {"DESCRIZ", Value("Autunno/Inverno '26")}});
            appendRow("CATSTAT", {{"CATEGOR", Value("MAG")}, {"DESCRIZ", Value("Maglie")}});
            appendRow("CATSTAT", {{"CATEGOR", Value("GIA")}, {"DESCRIZ", Value("Giacche")}});
            appendRow("Q_CLIENT", {{"TIPO", Value("C")}, {"CODICE", Value("00000012")}, {"CATST1", Value("SPC")},
                                   {"CATST2", Value("12")}, {"RAG_SOC", Value("Kesmo Outlet Riva")}});
            appendRow("Q_CLIENT", {{"TIPO", Value("C")}, {"CODICE", Value("00000021")}, {"CATST1", Value("FUL")},
                                   {"CATST2", Value("21")}, {"RAG_SOC", Value("Kesmo Outlet Verona")}});
            appendRow("Q_ARTICO", {{"COD_ART", Value("NKMAG01")}, {"CATEGOR", Value("MAG")}});
            appendRow("Q_ARTICO", {{"COD_ART", Value("SAGIA01")}, {"CATEGOR", Value("GIA")}});
            int number = 0;
            auto move = [&](const char* nmag, const char* code, const char* art, double cost, double price,
                            double takings) {
                appendRow("Q_MOVMAG", {{"ANNOMAG", Value(base::StrZero(today.year(), 4))},
                                       {"NUM_MAG", Value(base::StrZero(++number, 6))}, {"DAT_MAG", Value(today)},
                                       {"NMAG", Value(nmag)}, {"COD_VEN", Value(code)}, {"STAG", Value("W26")},
                                       {"COD_ART", Value(art)}, {"QUANTIT", Value(std::string(code) == "VE" ? -1.0 : 1.0)},
                                       {"COSTO", Value(cost)}, {"PREZZO", Value(price)}, {"INCASSO", Value(takings)}});
            };
            move("21", "CA", "NKMAG01", 20, 50, 0);
            move("21", "CA", "NKMAG01", 20, 50, 0);
            move("21", "VE", "NKMAG01", 20, 50, 35);
            move("12", "CA", "SAGIA01", 60, 150, 0);
            move("12", "VE", "SAGIA01", 60, 150, 120);
            // The articles' stock, as the movements' postings sum it.
            indexTables();
            testsupport::settleStock();
        });
    }
};

} // namespace

TEST_F(OutletStatsSession, TheOutletStatisticFromItsMenuEntryToThePrint) {
    QUIVO_REQUIRE_TOOL(onPath("pdftotext"), "poppler's tools are not installed");
    ASSERT_NO_FATAL_FAILURE(seed());
    start("e2e_outlet_stats.log", kBareMachine);
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));

    choose("k", {"c", "s"});
    ASSERT_TRUE(window("Statistica Negozi", 40s)) << titles();
    ASSERT_TRUE(settled());
    screenshot("e2e_outlet_stats_dialog.png");

    // The from date a day after the to date: refused, the form stays.
    const base::Date today = base::Date::today();
    std::string before = picture();
    keys({"Return"});
    type(typed(today + 1));
    keys({"Next"});
    ASSERT_TRUE(changedFrom(before));
    screenshot("e2e_outlet_stats_crossed_dates.png");
    keys({"Return"});
    ASSERT_TRUE(window("Statistica Negozi", 40s)) << titles();
    ASSERT_TRUE(settled());

    // The shop from its list (the second outlet), the from date back to the
    // first of the month, by brand, with the articles.
    before = picture();
    keys({"alt+Down"});
    ASSERT_TRUE(changedFrom(before));
    screenshot("e2e_outlet_stats_shops.png");
    keys({"Down", "Down", "Return"});
    ASSERT_TRUE(settled());
    // A full date field hands on to the next by itself; the Return typed at
    // once stays in the field reached.
    keys({"Return"});
    type(typed(base::Date::fromYmd(today.year(), today.month(), 1)));
    keys({"Return", "Return", "Return", "ctrl+Down", "Return", "space"});
    ASSERT_TRUE(settled());
    screenshot("e2e_outlet_stats_chosen.png");
    keys({"Next"});
    ASSERT_TRUE(window("Stampa", 40s)) << "print dialog not shown: " << titles();
    ASSERT_TRUE(settled());
    keys({"Return"});
    // "Stampa Completata!" before the print is closed: its box beside the
    // print's own window, both of them titled as the print's.
    eventually([&] { return windows("System").size() >= 2; });
    ASSERT_EQ(windows("System").size(), 2u) << titles();
    ASSERT_TRUE(window("System", 10s)) << titles();
    ASSERT_TRUE(settled());
    screenshot("e2e_outlet_stats_done.png");
    keys({"Return"});
    const fs::path pdf = pdfIn(data_.path() / "PDF");
    ASSERT_FALSE(pdf.empty()) << "no PDF: " << titles();
    ASSERT_TRUE(window("Statistica Negozi", 40s)) << titles();
    keys({"Escape"});
    ASSERT_TRUE(gone("Statistica Negozi", 40s)) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());

    const std::string text = pdfText(pdf, "e2e_outlet_stats_print");
    for (const char* t : {"KESMO Spa", "Statistica Outlet", "Kesmo Outlet Verona", "BRAND", "SI", "KIDS",
                          "Maglie", "NKMAG01", "TOTALE GENERALE", "Stampato il"})
        EXPECT_NE(text.find(t), std::string::npos) << t << "\n" << text;
    // Outlet 21 alone: the other outlet's article is not there.
    EXPECT_EQ(text.find("SAGIA01"), std::string::npos) << text;
    // Two loaded, one sold at 35 of 50: 30% off; 40 of cost loaded, 20 sold.
    EXPECT_NE(text.find("30.00"), std::string::npos) << text;
    EXPECT_NE(text.find("40.00"), std::string::npos) << text;
}
