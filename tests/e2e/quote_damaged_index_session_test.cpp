// A session of the real program under a virtual X display: Vendite >
// Preventivi/Proforma > Gestione Preventivi/Proforma, a new quote asked while
// the index of the movements is damaged. The clerk is told which index and the
// way out, the quote screen closes, and no quote is left on file.
#include "e2e/session.hpp"

using namespace e2e;

TEST_F(SessionTest, ANewQuoteOverADamagedIndexOfTheMovementsIsToldAndTheScreenCloses) {
    ASSERT_NO_FATAL_FAILURE(install());
    using base::Value;
    inData([] {
        appendRow("Q_TABE01", {{"DES_DIT", Value("Ferramenta Bianchi")}, {"NDECIM", Value(2)}, {"MAGAZZ", Value("S")}},
                  true);
        appendRow("Q_CLIENT", {{"TIPO", Value("C")}, {"CODICE", Value("ROSSI")}, {"RAG_SOC", Value("Rossi Srl")}});
        appendRow("Q_MOVMAG", {{"ANNOMAG", Value("2026")}, {"NUM_MAG", Value("000001")}, {"COD_ART", Value("VITE")},
                               {"QUANTIT", Value(1000)}});
    });
    start("e2e_quote_damaged_index.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));
    // Damaged while the program waits at its menu, the table closed.
    ASSERT_NO_FATAL_FAILURE(damageAtTheMenu("alt+v", "Q_MOVMAG"));
    keys({"p", "p"});  // on from the menu open
    ASSERT_TRUE(window(".*Inserimento Preventivi/Proforma")) << "quote screen not shown: " << titles();
    keys({"Next"});  // the proposal: a new quote
    ASSERT_TRUE(window("Indice danneggiato")) << "the damaged index not told: " << titles();
    EXPECT_EQ(windows("Errore.*").size(), 0u) << titles();
    screenshot("e2e_quote_damaged_index.png");
    keys({"Return"});
    ASSERT_TRUE(gone("Indice danneggiato")) << titles();
    EXPECT_TRUE(gone(".*Inserimento Preventivi/Proforma")) << "the quote screen stayed open: " << titles();
    ASSERT_NO_FATAL_FAILURE(quit());

    std::size_t kept = 0;
    inData([&] {
        ASSERT_EQ(table::use("Q_PREV"), table::OpenResult::Ok);
        table::WorkArea& w = *table::current();
        for (std::uint32_t r = 1; r <= w.recCount(); ++r) {
            w.goTo(r);
            if (!w.deleted()) ++kept;
        }
    });
    EXPECT_EQ(kept, 0u);
}
