// The set-aside garments: per customer, article and size, with customer and
// grand totals, on screen and on the graphic print.
#include "customers/kesmo/stock/app_lista.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "stock_fixture.hpp"

using namespace event;

// Stores garments of several customers out of order and checks the set-aside list first as text
// from setAsideList(), then through the app_lista screen and its print. Only garments with status
// APP, of the current season and not accessories, are counted, grouped by customer, article and
// size. The two ways differ in range: the text tests pass their own customer codes, while the
// screen proposes the codes of the type C customers.
class SetAsideTest : public StockTest {
protected:
    void SetUp() override {
        StockTest::SetUp();
        // The supplier's code lies between two customers' codes, so a list that ignored TIPO could
        // pick it up.
        makeTable("Q_CLIENT", {customer("C", "C0000100", "Boutique Alfa"), customer("F", "C0000150", "Fornitore"),
                               customer("C", "C0000200", "Negozio Beta"), customer("C", "C0000300", "Gamma Srl")});
        makeTable("Q_ARTICO", {{{"COD_ART", "MOD0001TES101"}, {"DESCRIZ", "Giacca lino"}}});
        // Six garments qualify: barcodes 1, 2, 3, 4, 7 and 9. The others fail by status, by
        // MOD_ACC or by season.
        std::vector<Garment> g = {
            {"000000000001", "MOD0001TES101", "1", "40", "APP", "C0000200"},
            {"000000000002", "MOD0001TES101", "1", "38", "APP", "C0000100"},
            {"000000000003", "MOD0002TES101", "1", "38", "APP", "C0000200"},   // an article not in the master
            {"000000000004", "MOD0001TES101", "1", "38", "APP", "C0000100"},
            {"000000000005", "MOD0001TES101", "1", "40", "ASS", "C0000100"},
            {"000000000006", "MOD0001TES101", "1", "38", "APP", "C0000100", "S26", "", "A"},   // accessory
            {"000000000007", "MOD0001TES101", "1", "42", "APP", "C0000999"},   // a code with no customer
            {"000000000008", "MOD0001TES101", "1", "38", "APP", "C0000100", "W25"},
            {"000000000009", "MOD0001TES101", "1", "44", "APP", "C0000300"},
        };
        garments(g);
    }
    static Row customer(const char* tipo, const char* code, const char* name) {
        return {{"TIPO", std::string(tipo)}, {"CODICE", std::string(code)}, {"RAG_SOC", std::string(name)}};
    }
    // The list text is the result and the grand total comes back through the reference.
    std::string list(const std::string& from, const std::string& to, double& total) {
        openSeason();
        return kesmo::stock::setAsideList(from, to, total);
    }
    // One row is 71 characters: 22 for article and size, 37 for the description, 6 for the count
    // and two separators of 3. The rules and totals use the same width.
    static std::string article(const std::string& key, const std::string& descr, int n) {
        return key + " | " + base::Padr(descr, 37) + " | " + base::Str(n, 6, 0) + "\r\n";
    }
    static std::string total(const std::string& label, int n) { return base::Padl(label + base::Str(n, 6, 0), 71); }
};

TEST_F(SetAsideTest, CustomersInCodeOrderWithTheirArticlesAndSizes) {
    double grand = 0;
    const std::string dash = std::string(71, '-') + "\r\n";
    // The dashed rule stands between customers and the double one only after the last. C0000999
    // has no customer record, so its heading shows neither code nor name, but its garment still
    // counts. An article missing from the master keeps its row with a blank description.
    EXPECT_EQ(list("C0000100", "C0000999", grand),
              "Cliente: C0000100        " + base::Padr("Boutique Alfa", 37) + "\r\n" +
                  article("MOD0001TES101       38", "Giacca lino", 2) + total("Totale: | ", 2) + "\r\n" + dash +
                  "Cliente: C0000200        " + base::Padr("Negozio Beta", 37) + "\r\n" +
                  article("MOD0001TES101       40", "Giacca lino", 1) + article("MOD0002TES101       38", "", 1) +
                  total("Totale: | ", 2) + "\r\n" + dash + "Cliente: C0000300        " + base::Padr("Gamma Srl", 37) +
                  "\r\n" + article("MOD0001TES101       44", "Giacca lino", 1) + total("Totale: | ", 1) + "\r\n" +
                  dash + base::Padr("Cliente: ", 25) + std::string(37, ' ') + "\r\n" +
                  article("MOD0001TES101       42", "Giacca lino", 1) + total("Totale: | ", 1) + "\r\n" +
                  std::string(71, '=') + "\r\n" + total("TOTALE GENERALE: | ", 6));
    EXPECT_EQ(grand, 6);
}

TEST_F(SetAsideTest, OneCustomerHasNoSeparatorAndAReversedRangeListsNothing) {
    double grand = 0;
    EXPECT_EQ(list("C0000300", "C0000300", grand), "Cliente: C0000300        " + base::Padr("Gamma Srl", 37) +
                                                       "\r\n" + article("MOD0001TES101       44", "Giacca lino", 1) +
                                                       total("Totale: | ", 1) + "\r\n" + std::string(71, '=') +
                                                       "\r\n" + total("TOTALE GENERALE: | ", 1));
    // The total still holds 1 from the call before, so the 0 below shows that an empty list resets
    // it.
    EXPECT_EQ(list("C0000300", "C0000100", grand), "");
    EXPECT_EQ(grand, 0);
}

TEST_F(SetAsideTest, TheScreenCalculatesThenPrintsTheLastCalculation) {
    // Only one printer choice is queued, for the second F9; the first must stop at the message
    // box, which takes the Ok.
    graphicPrinter(1);
    hl.answer(window::Answer::Ok);
    // Print before any calculation: the list is empty; then Calcola for the
    // first customers' range and print it.
    keys({K_F9, event::altLetter('C'), K_F9, K_ESC});
    run("app_lista");
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"Stampa Appartati: Lista vuota!"}));
    const auto p = pages();
    ASSERT_EQ(p.size(), 1u);
    for (const char* t : {"Capi Appartati ", "Pagina 1/1", "Capi/taglia", "Descrizione", "Quantita'", "S26"})
        EXPECT_TRUE(has(p[0], t)) << t;
    // The separators become blanks under the column rules; the range is
    // the customers of type "C", first to last, so C0000999 stays out.
    EXPECT_TRUE(has(p[0], "MOD0001TES101       38   " + base::Padr("Giacca lino", 37) + "        2"));
    // 5 and not the 6 of the text test, because the proposed range ends at C0000300.
    EXPECT_TRUE(has(p[0], base::Padl("TOTALE GENERALE:   " + base::Str(5, 6, 0), 71)));
}
