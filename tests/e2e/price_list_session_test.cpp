// A supplier's price list loaded through Servizi > Admin in the real program
// under a virtual X display: the question answered Si', the counts read, and
// the article master read back afterwards.
#include "e2e/session.hpp"

using namespace e2e;

TEST_F(SessionTest, ASupplierPriceListFromTheAdminMenu) {
    ASSERT_NO_FATAL_FAILURE(install());
    using base::Value;
    inData([] {
        appendRow("Q_ARTICO", {{"COD_ART", Value("VITE06")}, {"DESCRIZ", Value("Vite vecchia")},
                               {"SCONTO3", Value(10.0)}, {"COD_IVA", Value("10")}});
        ASSERT_TRUE(table::create("FN16DBF", {{"COD_ART", 'C', 20, 0}, {"DESCRIZ", 'C', 34, 0},
                                              {"DESCRI2", 'C', 34, 0}, {"UNIMIS", 'C', 2, 0},
                                              {"PREZZO", 'N', 14, 4}, {"PREZZOI", 'N', 14, 4},
                                              {"SCONTO", 'N', 6, 2}, {"SERIAL", 'C', 30, 0},
                                              {"PESO", 'N', 13, 3}}));
        table::closeAll();
        appendRow("FN16DBF", {{"COD_ART", Value("VITE06")}, {"DESCRIZ", Value("Vite M6")}, {"PREZZO", Value(0.12)}});
        appendRow("FN16DBF", {{"COD_ART", Value("DADO06")}, {"DESCRIZ", Value("Dado M6")}, {"PREZZO", Value(0.05)}});
    });
    start("e2e_price_list.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));

    // Servizi > Admin > Quessiro Fennavik ("q" highlights the first of the two).
    keys({"alt+s", "Down", "Down", "Down", "Down", "Down", "Down", "Right", "q", "Return"});
    ASSERT_TRUE(window("Quessiro")) << "question not shown: " << titles();
    screenshot("e2e_price_list_question.png");
    keys({"Left", "space"});  // from No, the default, to Si'
    ASSERT_TRUE(gone("Importazione Fennavik x Quessiro")) << titles();
    ASSERT_TRUE(window("Quessiro")) << "counts not shown: " << titles();
    screenshot("e2e_price_list_counts.png");
    keys({"Return"});
    ASSERT_TRUE(gone("Quessiro")) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());

    std::vector<std::vector<std::string>> articles;
    inData([&] { articles = readTable("Q_ARTICO", {"COD_ART", "DESCRIZ", "PREZZO", "SCONTO3", "COD_IVA"}); });
    ASSERT_EQ(articles.size(), 2u);
    EXPECT_EQ(base::Trim(articles[0][1]), "Vite M6");
    EXPECT_EQ(base::Trim(articles[0][3]), "10");  // an existing article keeps its discounts
    EXPECT_EQ(base::Trim(articles[1][0]), "DADO06");
    EXPECT_EQ(base::Trim(articles[1][3]), "50");
    EXPECT_EQ(base::Trim(articles[1][4]), "22");
}
