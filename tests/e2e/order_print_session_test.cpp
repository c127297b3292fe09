// A session of the real program under a virtual X display through the print
// of a customer order: Vendite > stampa orDini clienti, the proposed order,
// "C" typed into "Modulo", which fills it and moves on to "Intestazione
// stampa". The heading's pick list opens only on the clerk's action: the
// "ok" clicked prints the order into the user's print file at once.
#include "e2e/session.hpp"

using namespace e2e;

TEST_F(SessionTest, AnOrderPrintedWithTheHeadingReachedByAutoSkip) {
    ASSERT_NO_FATAL_FAILURE(install());
    using base::Value;
    inData([] {
        // The company's heading switch left blank, as a new folder has it.
        appendRow("Q_TABE01", {{"DES_DIT", Value("Ferramenta Bianchi")}, {"STAMPSN", Value(" ")}}, true);
        appendRow("Q_ORDINI", {{"ANNOORD", Value(thisYear())}, {"ORDINE", Value("000001")}, {"TIPO", Value("C")},
                               {"CODICE", Value("ROSSI")}, {"RAG_SOC", Value("Rossi Srl")},
                               {"DAT_ORD", Value(dayOfThisYear(3, 2))}});
        appendRow("Q_RIORD", {{"ANNOORD", Value(thisYear())}, {"ORDINE", Value("000001")}, {"ITEM", Value(1)},
                              {"TIPOREG", Value("A")}, {"DESCRIZ", Value("Trapano a percussione")},
                              {"QUANTIT", Value(2)}, {"QTAORD", Value(2)}});  // nothing delivered yet
    });
    const NotingOpener opener;
    const std::string& opened = opener.opened();
    ASSERT_TRUE(screen_->windowManager()) << "openbox non avviato (scripts/setup.sh lo installa)";
    start("e2e_order_print.log", opener.env());
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));

    const std::vector<std::string> way = menuKeys("stampa or~Dini clienti");
    ASSERT_FALSE(way.empty());
    keys({way[0]});
    for (std::size_t k = 1; k < way.size(); ++k) {
        ASSERT_TRUE(settled());  // the menu opened by the key before
        screen_->keys({way[k]}, 40);
    }
    constexpr const char* kDialog = "Stampa ordini Clienti";
    ASSERT_TRUE(window(kDialog)) << "order print not shown: " << titles();
    ASSERT_TRUE(settled());
    keys({"Return", "Return"});  // the proposed year and number
    type("C");                   // fills "Modulo": on to "Intestazione stampa"
    ASSERT_TRUE(settled());
    screenshot("e2e_order_print_heading.png");
    // The dialog is 14 x 60 cells; "ok" stands in its bottom bar.
    screen_->clickCell(windows(kDialog).back(), 14, 60, 12, 40);
    ASSERT_TRUE(settled());
    screenshot("e2e_order_print_ok.png");
    ASSERT_TRUE(eventually([&] { return fs::exists(opened); })) << "the order was not printed: " << titles();
    ASSERT_TRUE(window(kDialog)) << titles();
    ASSERT_TRUE(escapeFrom(kDialog)) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());
    const std::string file = testsupport::readFile(data_.path() / "FILE000.TXT");
    EXPECT_NE(file.find("Trapano a percussione"), std::string::npos) << file;
}
