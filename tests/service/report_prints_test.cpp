// The prints of the service-report screen on a graphic printer, as drawn on
// the page: the list of the listed reports with the amounts at the
// customer's rates, the all-customers list, and the sheet of one report
// twice on a page.
#include <algorithm>

#include "platform/event/codes.hpp"
#include "service_fixture.hpp"

using namespace event;
using window::Answer;

class ReportPrintsTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        graphicPrinter();
    }
    void filterRossi() {
        keys({K_SH_TAB, K_SH_TAB, K_SH_TAB, K_SH_TAB, K_SH_TAB});
        type("C");
        type("ROSSI");
        keys({K_ENTER, K_CTRL_END});
    }
    // How many texts read `t`, the blanks a field's width adds aside.
    static std::size_t count(const std::vector<std::string>& texts, const std::string& t) {
        return static_cast<std::size_t>(
            std::count_if(texts.begin(), texts.end(), [&t](const std::string& x) { return x == t || base::Trim(x) == t; }));
    }
};

TEST_F(ReportPrintsTest, TheListOfACustomerEndsWithTheAmountsAtItsRates) {
    filterRossi();
    keys({K_F9});
    hl.answerPrinter(window::PrinterChoice{"Ufficio", 1});
    keys({K_ESC});
    runProgram("tovq_cli");
    ASSERT_EQ(hl.prints().jobs().size(), 1u);
    EXPECT_EQ(hl.prints().jobs()[0]->title, "Lista Rapporti");
    ASSERT_EQ(hl.prints().jobs()[0]->pages.size(), 1u);
    const std::vector<std::string> t = printedTexts(0, 0);
    for (const char* s : {"Lista Rapporti di intervento dal", "Cliente", "Rossi Impianti Srl", "Pagina", "01/01",
                          "Importi e spese", "Costo Unit.    TOTALE", "Totale Fattura Euro"})
        EXPECT_EQ(count(t, s), 1u) << s;
    EXPECT_TRUE(has(t, base::Dtoc(day(1, 1))));
    EXPECT_TRUE(has(t, base::Dtoc(day(19, 12))));
    // Two reports, the second with its articles row; the cancelled one left out.
    EXPECT_TRUE(has(t, base::Dtoc(day(3, 3))));
    EXPECT_TRUE(has(t, base::Dtoc(day(10, 3))));
    EXPECT_FALSE(has(t, base::Dtoc(day(12, 3))));
    EXPECT_EQ(count(t, base::Padr("Cavo 3x1.5", 68)), 1u);
    // Sums 5 h, 2 h of travel, 60 km, 5 + 10 of expenses at 40 an hour and 1 a km.
    for (const char* s : {"      5.00", "      2.00", "     60", "    200.00", "     80.00", "     60.00", "    355.00",
                          " 40.00", "  1.00"})
        EXPECT_TRUE(has(t, s)) << "'" << s << "'";
    EXPECT_FALSE(has(t, "segue ->"));
}

TEST_F(ReportPrintsTest, WithoutACustomerTheListIsOfEveryoneAndHasNoRates) {
    keys({K_F9});
    hl.answerPrinter(window::PrinterChoice{"Ufficio", 1});
    keys({K_ESC});
    runProgram("tovq_cli");
    ASSERT_EQ(hl.prints().jobs().size(), 1u);
    const std::vector<std::string> t = printedTexts(0, 0);
    EXPECT_TRUE(has(t, "tutti"));
    EXPECT_TRUE(has(t, "Importi e spese"));
    EXPECT_FALSE(has(t, "Totale Fattura Euro"));
    EXPECT_FALSE(has(t, "Costo Unit.    TOTALE"));
}

TEST_F(ReportPrintsTest, TheSheetOfAReportStandsTwiceOnOnePage) {
    filterRossi();
    keys({K_CTRL_ENTER});    // the report of 3 March
    keys({K_F9});
    hl.answerPrinter(window::PrinterChoice{"Ufficio", 1});
    keys({K_ESC, K_ESC});
    runProgram("tovq_cli");
    ASSERT_EQ(hl.prints().jobs().size(), 1u);
    EXPECT_EQ(hl.prints().jobs()[0]->title, "Scheda Rapporto");
    ASSERT_EQ(hl.prints().jobs()[0]->pages.size(), 1u);
    const std::vector<std::string> t = printedTexts(0, 0);
    for (const char* s : {"Studio Tecnico Srl", "Rapporto N.", "Rossi Impianti Srl", "Intervento del", "dalle ore",
                          "08:00", "alle ore", "12:00", "Descrizione Intervento:", "Articoli:", "Note:", "Pausa min.",
                          "Ore lavoro", " 3.0 ", "Ore viaggio", " 1.0 ", "KM viaggio", " 30   ", "Spese auto", "  5.00",
                          "Spese varie", " 10.00", "Il Programmatore", "Il Cliente"})
        EXPECT_EQ(count(t, s), 2u) << "'" << s << "'";
    EXPECT_EQ(count(t, base::Dtoc(day(3, 3))), 2u);
    EXPECT_EQ(count(t, base::Left("Intervento " + base::Dtoc(day(3, 3)), 58) + std::string(58 - 21, ' ')), 2u);
}
