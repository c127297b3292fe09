// The outlet's day start and day end with the index of its rows (SCONTRI.CDX)
// damaged while no one had the table open: each is run as the menu runs it,
// an error it raises going to the program's handler. The clerk is told that
// the index is damaged and to rebuild it, never of a run-time error; no row is
// written, no file taken or sent; after the rebuild the program does its work.
#include "outlets_fixture.hpp"
#include "shell/my_error.hpp"
#include "shell/startup.hpp"
#include "support/damaged_index.hpp"

using window::Answer;

class DamagedIndexTest : public OutletTest {
protected:
    // As the menu: what the program raises goes to the program's handler.
    void fromMenu(const char* name) {
        try {
            macro::callFunction(name);
        } catch (const shell::ProgramEnd&) {
            ADD_FAILURE() << name << " ended the program";
        } catch (const std::exception& error) {
            shell::MyError(error);
        }
        table::closeAll();
    }
    void damage() {
        table::closeAll();
        ASSERT_GT(testsupport::damageIndexLeaves(base::dataFolder() / "SCONTRI.CDX"), 0);
    }
    void rebuild() {
        ASSERT_EQ(table::use("SCONTRI", table::OpenMode::Exclusive), table::OpenResult::IndexDamaged);
        ASSERT_TRUE(table::current()->reindex());
        table::closeAll();
    }
    // The boxes shown since `from`: one, telling of the damaged index and the way out.
    void expectToldOfTheIndex(std::size_t from) {
        const std::vector<std::string> shown = boxes();
        ASSERT_GT(shown.size(), from);
        for (std::size_t i = from; i < shown.size(); ++i) EXPECT_EQ(shown[i].rfind("Errore!", 0), std::string::npos) << shown[i];
        const std::string& told = shown.back();
        EXPECT_NE(told.find("SCONTRI.CDX e' danneggiato"), std::string::npos) << told;
        EXPECT_NE(told.find("Servizi, Riorganizzazione"), std::string::npos) << told;
    }
};

TEST_F(DamagedIndexTest, TheDayStartTellsOfTheIndexStoresNothingAndWorksAfterTheRebuild) {
    loaded({"800000000011", "800000000012"});
    const std::vector<std::string> before = storedRows();
    damage();
    shipment("S2600123.12", {garment("CA", "800000000013", "GIAC", 80), garment("CA", "800000000014", "GIAD", 90)});

    hl.answer(Answer::Ok);  // "Confermi la sincronizzazione?"
    hl.answer(Answer::Ok);  // what the clerk is told
    const std::size_t from = boxes().size();
    fromMenu("spc_inizio_giorn");
    expectToldOfTheIndex(from);
    EXPECT_TRUE(inSpc("S2600123.12"));
    EXPECT_FALSE(inSpc("OLD/S2600123.12"));
    rebuild();
    EXPECT_EQ(storedRows(), before);

    hl.answer(Answer::Ok);
    hl.answer(Answer::Ok);  // "Sincronizzazione iniziale effettuata."
    fromMenu("spc_inizio_giorn");
    EXPECT_EQ(boxes().back(), "Sync Inizio Giornata: Sincronizzazione iniziale effettuata.");
    std::vector<std::string> after = before;
    after.push_back("2026/000002 1 CA 1 0 0 0 800000000013");
    after.push_back("2026/000002 2 CA 1 0 0 0 800000000014");
    EXPECT_EQ(storedRows(), after);
    EXPECT_TRUE(inSpc("OLD/S2600123.12"));
}

TEST_F(DamagedIndexTest, TheDayEndTellsOfTheIndexSendsNothingAndWorksAfterTheRebuild) {
    loaded({"800000000011", "800000000012"});
    const std::vector<std::string> before = storedRows();
    damage();

    hl.answer(Answer::Yes);  // "Vuoi inviare i dati alla casa madre?"
    hl.answer(Answer::Ok);   // what the clerk is told
    const std::size_t from = boxes().size();
    fromMenu("spc_fine_giorn");
    expectToldOfTheIndex(from);
    EXPECT_FALSE(inSpc("20261229.12R"));
    rebuild();
    EXPECT_EQ(storedRows(), before);

    hl.answer(Answer::Yes);
    hl.answer(Answer::Ok);  // "Sincronizzazione Finale effettuata."
    fromMenu("spc_fine_giorn");
    EXPECT_EQ(boxes().back(), "Fine Giornata: Sincronizzazione Finale effettuata.");
    for (const std::string& r : storedRows()) EXPECT_EQ(r.substr(r.size() - 2), " X") << r;
    EXPECT_TRUE(inSpc("20261229.12R"));
}
