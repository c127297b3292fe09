// A session of the real program under a virtual X display through the
// warehouse movement entry: a load of an article put in the tables first,
// then the movements and the article's stock figures read back.
#include "e2e/session.hpp"

using namespace e2e;

TEST_F(SessionTest, LoadOfAnArticleThroughTheMovementEntry) {
    ASSERT_NO_FATAL_FAILURE(install());
    using base::Value;
    inData([] {
        // The company's main warehouse and two price decimals.
        appendRow("Q_TABE01", {{"NMAG", Value("01")}, {"NDECIM", Value(2)}}, true);
        appendRow("MAGAZZ", {{"NMAG", Value("01")}, {"DES_MAG", Value("Sede")}});
        appendRow("Q_CAUVEN", {{"COD_VEN", Value("CA")}, {"DES_VEN", Value("Carico")}, {"MOV_NEG", Value(" ")}});
        appendRow("Q_CLIENT", {{"TIPO", Value("F")}, {"CODICE", Value("VERDI")}, {"RAG_SOC", Value("Verdi Spa")}});
        appendRow("Q_ARTICO", {{"COD_ART", Value("VITE06")}, {"DESCRIZ", Value("Vite M6")}, {"COSTO", Value(0.25)}});
    });
    start("e2e_movement.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));

    // Magazzino > Movimenti di magazzino, by its letter.
    keys({"alt+m", "m"});
    ASSERT_TRUE(window(".*Movimenti di magazzino")) << "movement entry not shown: " << titles();
    // The key: the year and the proposed number kept.
    keys({"Return", "Return"});
    // Warehouse and date as proposed; the supplier; the loading causal fills
    // its field and its text and moves past them; no document numbers.
    keys({"Return", "Return"});
    type("F");
    type("verdi");
    keys({"Return"});
    type("CA");
    keys({"Return", "Return"});
    type("vite06");
    keys({"Return"});
    type("40");
    keys({"Return"});
    screenshot("e2e_movement.png");
    keys({"Next"});
    keys({"Escape"});
    ASSERT_TRUE(gone(".*Movimenti di magazzino")) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());

    std::vector<std::vector<std::string>> moves, articles;
    inData([&] {
        moves = readTable("Q_MOVMAG", {"NUM_MAG", "NMAG", "TIPO", "CODICE", "COD_VEN", "CAUSALE", "COD_ART",
                                       "QUANTIT", "PREZZO"});
        articles = readTable("Q_ARTICO", {"COD_ART", "GIACENZ", "CARICHI", "SCARICH", "QTA01"});
    });
    ASSERT_EQ(moves.size(), 1u);
    const std::vector<std::string> want{"000001", "01", "F", "VERDI", "CA", "Carico", "VITE06", "40", "0.25"};
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(base::Trim(moves[0][i]), want[i]) << i;
    ASSERT_EQ(articles.size(), 1u);
    EXPECT_EQ(articles[0], (std::vector<std::string>{base::Padr("VITE06", 20), "40", "40", "0", "40"}));

    const std::vector<std::string> lines = logLines();
    // A saved movement is no deletion: nothing between the login and the logout.
    ASSERT_EQ(lines.size(), 2u) << lines.back();
    EXPECT_EQ(lines.front().rfind("000 logIN  da ", 0), 0u) << lines.front();
    EXPECT_EQ(lines.back().rfind("000 logOUT da ", 0), 0u) << lines.back();
}
