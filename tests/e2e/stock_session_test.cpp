// A session of the real program under a virtual X display through the
// warehouse movement entry: a load of an article put in the tables first,
// then the movements and the article's stock figures read back.
#include "e2e/session.hpp"
#include "platform/base/date.hpp"
#include "platform/base/numbers.hpp"
#include "support/books_check.hpp"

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
    // Saved: the key form drawn again (each key taken before the next).
    ASSERT_TRUE(press({"Next"})) << titles();
    ASSERT_TRUE(escapeFrom(".*Movimenti di magazzino")) << titles();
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

// Stored movements opened and saved as a clerk corrects one: a load kept
// under an unloading causal and an invoice's returned goods keep their sign
// and the stock; a new movement's party code without its kind and a causal on
// no file are refused, each with a box that says why, and then taken.
TEST_F(SessionTest, AMovementOpenedAndSavedKeepsItsSignAndCodesNotOnFileAreToldOf) {
    ASSERT_NO_FATAL_FAILURE(install());
    using base::Value;
    const std::string year = thisYear();
    inData([&year] {
        appendRow("Q_TABE01", {{"NMAG", Value("01")}, {"NDECIM", Value(2)}}, true);
        appendRow("MAGAZZ", {{"NMAG", Value("01")}, {"DES_MAG", Value("Sede")}});
        appendRow("Q_CAUVEN", {{"COD_VEN", Value("CA")}, {"DES_VEN", Value("Carico")}, {"MOV_NEG", Value(" ")}});
        appendRow("Q_CAUVEN", {{"COD_VEN", Value("SC")}, {"DES_VEN", Value("Scarico")}, {"MOV_NEG", Value("S")}});
        appendRow("Q_CLIENT", {{"TIPO", Value("F")}, {"CODICE", Value("VERDI")}, {"RAG_SOC", Value("Verdi Spa")}});
        appendRow("Q_ARTICO", {{"COD_ART", Value("VITE06")}, {"DESCRIZ", Value("Vite M6")}, {"GIACENZ", Value(3)},
                               {"SCOMIN", Value(1)}});
        appendRow("Q_MOVMAG", {{"ANNOMAG", Value(year)}, {"NUM_MAG", Value("000001")}, {"COD_ART", Value("VITE06")},
                               {"QUANTIT", Value(2)}, {"NMAG", Value("01")}, {"COD_VEN", Value("SC")},
                               {"CAUSALE", Value("Rettifica")}, {"PREZZO", Value(0.3)}});
        appendRow("Q_MOVMAG", {{"ANNOMAG", Value(year)}, {"NUM_MAG", Value("000002")}, {"COD_ART", Value("VITE06")},
                               {"QUANTIT", Value(1)}, {"NMAG", Value("01")}, {"COD_VEN", Value("SC")},
                               {"CAUSALE", Value("Reso")}, {"ZZ", Value("4")}, {"NUM_BOL", Value("000077")},
                               {"ITEM", Value(2)}, {"TIPO", Value("C")}, {"PREZZO", Value(0.3)}});
        // The invoice that movement is of, its row 2 the article's returned
        // (keyed below 0, it loads).
        appendRow("Q_FATTUR", {{"ANNOFAT", Value(year)}, {"NUM_FAT", Value("000077")}, {"TIPO", Value("C")},
                               {"RAG_SOC", Value("Cliente di passaggio")}});
        appendRow("Q_RIFATT", {{"ANNOFAT", Value(year)}, {"NUM_FAT", Value("000077")}, {"ITEM", Value(2)},
                               {"TIPOREG", Value("A")}, {"COD_ART", Value("VITE06")}, {"DESCRIZ", Value("Vite M6")},
                               {"QUANTIT", Value(-1)}, {"PREZZO", Value(0.3)}});
        indexTables();
        testsupport::settleDocuments();
    });
    ASSERT_TRUE(screen_->windowManager()) << "openbox non avviato (scripts/setup.sh lo installa)";
    start("e2e_movement_kept.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));
    keys({"alt+m", "m"});
    ASSERT_TRUE(window(".*Movimenti di magazzino")) << "movement entry not shown: " << titles();
    ASSERT_TRUE(settled());

    // The first opened and saved at once; the invoice's walked through by
    // Return and saved.
    keys({"Return"});
    type("1");
    ASSERT_TRUE(press({"Return"})) << titles();
    screenshot("e2e_movement_opened.png");
    ASSERT_TRUE(press({"Next"})) << titles();
    keys({"Return"});
    type("2");
    ASSERT_TRUE(press({"Return"})) << titles();
    for (int i = 0; i < 10; ++i) keys({"Return"});
    ASSERT_TRUE(settled());
    screenshot("e2e_movement_document.png");
    ASSERT_TRUE(press({"Next"})) << titles();

    // A new movement: the code of no party with no kind, then a causal on no file.
    keys({"Return", "Return"});
    ASSERT_TRUE(settled());
    keys({"Return", "Return", "Return"});   // warehouse, date, the kind left blank
    type("ZZZ");
    keys({"Return"});
    ASSERT_TRUE(window("Cliente / Fornitore", 40s)) << titles();
    screenshot("e2e_movement_party_refused.png");
    ASSERT_TRUE(press({"Return"}, 30s, "Cliente / Fornitore")) << titles();
    keys({"shift+Tab"});
    type("F");
    type("verdi");
    keys({"Return"});
    type("XX");                             // full: told at once, before any list
    ASSERT_TRUE(window("Causale Magazzino", 40s)) << titles();
    screenshot("e2e_movement_causal_refused.png");
    ASSERT_TRUE(press({"Return"}, 30s, "Causale Magazzino")) << titles();
    type("CA");
    keys({"Return", "Return"});
    type("vite06");
    keys({"Return"});
    type("5");
    keys({"Return"});
    ASSERT_TRUE(settled());
    screenshot("e2e_movement_new.png");
    ASSERT_TRUE(press({"Next"})) << titles();
    ASSERT_TRUE(escapeFrom(".*Movimenti di magazzino")) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());

    std::vector<std::vector<std::string>> moves, articles;
    inData([&] {
        moves = readTable("Q_MOVMAG", {"NUM_MAG", "ZZ", "TIPO", "CODICE", "COD_VEN", "CAUSALE", "QUANTIT"});
        articles = readTable("Q_ARTICO", {"COD_ART", "GIACENZ"});
    });
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_EQ(moves[0], (std::vector<std::string>{"000001", " ", " ", std::string(8, ' '), "SC",
                                                  base::Padr("Rettifica", 20), "2"}));
    EXPECT_EQ(moves[1][1] + moves[1][6], "41");
    EXPECT_EQ(base::Trim(moves[2][2] + moves[2][3]) + "|" + moves[2][4] + "|" + base::Trim(moves[2][5]) + "|" +
                  moves[2][6],
              "FVERDI|CA|Carico|5");
    ASSERT_EQ(articles.size(), 1u);
    EXPECT_EQ(articles[0][1], "8");
}
