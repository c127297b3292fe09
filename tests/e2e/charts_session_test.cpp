// Sessions of the real program under a virtual X display through the business
// charts: invoices of this year and the last put in the tables first, then
// Vendite > Statistiche > the chart, the selection confirmed with its
// defaults, the chart window shown (a screenshot of each), a style chosen
// and drawn again, Esc back to the menu.
#include "e2e/session.hpp"
#include "support/books_check.hpp"
#include "platform/base/numbers.hpp"

using namespace e2e;

namespace {

// Supplies the charts' data and the way to their menu entries. fill writes the tables directly, so
// it runs after install and before start; open is then called once for each chart, with the main
// window back in front. The test asserts on window titles and on the result of each key press,
// while the drawn charts go to screenshots.
class ChartsSession : public SessionTest {
protected:
    void fill() {
        using base::Value;
        const int year = base::Date::today().year();
        inData([&] {
            appendRow("Q_TABE03", {{"COD_IVA", Value("22 ")}, {"ALI_IVA", Value(22)}});
            appendRow("Q_CLIENT", {{"TIPO", Value("C")}, {"CODICE", Value("ROSSI")}, {"RAG_SOC", Value("Rossi Srl")}});
            appendRow("Q_CLIENT", {{"TIPO", Value("C")}, {"CODICE", Value("BIANCHI")}, {"RAG_SOC", Value("Bianchi")}});
            int n = 0;
            // Six invoices a year, in the odd months. The counter n runs on across both years, so
            // this year has 000001 to 000006 and last year 000007 to 000012.
            for (int y : {year, year - 1})
                for (int m = 1; m <= 12; m += 2) {
                    const std::string num = base::StrZero(++n, 6), annofat = base::Str(y, 4, 0);
                    // Months 1, 5 and 9 go to ROSSI, months 3, 7 and 11 to BIANCHI, so both
                    // customers have sales in both years.
                    const char* code = m % 4 == 1 ? "ROSSI" : "BIANCHI";
                    // 100 this year and 60 last year, which keeps the two years apart in a chart.
                    const double price = 100.0 + 40 * (y - year);
                    appendRow("Q_FATTUR", {{"ANNOFAT", Value(annofat)}, {"NUM_FAT", Value(num)},
                                           {"DAT_FAT", Value(base::Date::fromYmd(y, m, 10))}, {"TIPO", Value("C")},
                                           {"CODICE", Value(code)}, {"RAG_SOC", Value(std::string(code))},
                                           {"IMPORTO", Value(price * m)}, {"IVA", Value(0.22 * price * m)}});
                    // The single row multiplies out to its invoice's amount: in March of this year
                    // 3 pieces at 100 give the 300 of IMPORTO, with 66 of IVA. Change quantity or
                    // price here and the header must follow.
                    appendRow("Q_RIFATT", {{"ANNOFAT", Value(annofat)}, {"NUM_FAT", Value(num)}, {"ITEM", Value(1)},
                                           {"COD_ART", Value("VITE")}, {"QUANTIT", Value(m)},
                                           {"PREZZO", Value(price)}, {"COD_IVA", Value("22 ")}});
                }
            // The invoices' due rows, as their saves make them.
            indexTables();
            testsupport::settleDocuments();
            appendRow("CCPCO", {{"COD_CCP", Value("00001")}, {"DES_CCP", Value("Banca di prova")}});
            // The running balance lives outside the month loop, because each row stores the
            // balance after its own movement.
            double saldo = 0;
            for (int m = 1; m <= 12; ++m) {
                const double in = 1000.0 + 150 * m, out = 600.0 + 90 * (m % 5);
                // The inflow comes first, then the outflow as a negative amount. January adds 1150
                // and takes 690, leaving 460; February adds 1300 and takes 780, leaving 980.
                for (const auto& [item, fido] : {std::pair{"1", in}, std::pair{"2", -out}}) {
                    saldo += fido;
                    appendRow("RICCP", {{"COD_CCP", Value("00001")}, {"DATA", Value(base::Date::fromYmd(year, m, 5))},
                                        {"ITEM", Value(item)}, {"FIDO", Value(fido)}, {"SALDO", Value(saldo)}});
                }
            }
        });
    }
    // The index is the number of Down presses after "t", so it follows the order of the menu
    // entries: inserting an entry above a chart shifts the numbers passed by the test. It must not
    // be negative, as it is cast to an unsigned count.
    void open(int index) {
        ASSERT_TRUE(window("Quivo v\\..*", 30s)) << titles();
        std::vector<std::string> k{"t"};
        k.insert(k.end(), static_cast<std::size_t>(index), "Down");
        k.push_back("Return");
        choose("v", k);
    }
};

} // namespace

TEST_F(ChartsSession, TheSalesTurnoverAndBankCharts) {
    ASSERT_NO_FATAL_FAILURE(install());
    fill();
    start("e2e_charts.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));

    const std::string sales = "Grafico 3D Statistica Venduto Fatture";
    open(3);
    ASSERT_TRUE(window(sales)) << titles();
    screenshot("e2e_charts_pr497_form.png");
    // The form and the drawn chart share one title, so the window check alone could not tell them
    // apart; the result of the key press does.
    ASSERT_TRUE(press({"Next"}, 60s)) << "no chart drawn: " << titles();
    ASSERT_TRUE(window(sales)) << titles();
    screenshot("e2e_charts_pr497_bars.png");
    // Side by side: the next style, Enter draws it.
    ASSERT_TRUE(press({"ctrl+Down", "Return"}, 60s)) << "the style not drawn: " << titles();
    screenshot("e2e_charts_pr497_side.png");
    EXPECT_TRUE(escapeFrom(sales)) << titles();

    open(6);
    ASSERT_TRUE(window("Stat. Fatturato per Cliente")) << titles();
    keys({"Next"});
    const std::string pie = "Grafico Fatturato per Cliente anno " + base::Str(base::Date::today().year(), 4, 0);
    ASSERT_TRUE(window(pie)) << titles();
    EXPECT_TRUE(settled(60s)) << titles();
    screenshot("e2e_charts_pr497_c.png");
    // The chart has its own window over the form, so two are left in turn, the chart first.
    EXPECT_TRUE(escapeFrom(pie)) << titles();
    EXPECT_TRUE(escapeFrom("Stat. Fatturato per Cliente")) << titles();

    open(4);
    ASSERT_TRUE(window(sales)) << titles();
    ASSERT_TRUE(press({"Next"}, 60s)) << "no chart drawn: " << titles();
    screenshot("e2e_charts_pr497_10.png");
    ASSERT_TRUE(press({"alt+Next"})) << "the data page not shown: " << titles();
    screenshot("e2e_charts_pr497_10_data.png");
    EXPECT_TRUE(escapeFrom(sales, 6)) << titles();

    // The bank flows as ribbons.
    open(5);
    ASSERT_TRUE(window("Grafico 3D Statistica Banca")) << titles();
    // The account code that fill gave to the bank and its movements.
    type("00001");
    keys({"Next"});
    ASSERT_TRUE(window("Dati e Grafici")) << titles();
    ASSERT_TRUE(press({"ctrl+Down", "ctrl+Down", "Return"}, 60s)) << "the ribbons not drawn: " << titles();
    screenshot("e2e_charts_pr497_b_lines.png");
    EXPECT_TRUE(escapeFrom("Dati e Grafici")) << titles();
    EXPECT_TRUE(escapeFrom("Grafico 3D Statistica Banca")) << titles();
    EXPECT_NO_FATAL_FAILURE(quit());
}
