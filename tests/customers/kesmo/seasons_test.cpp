// The production seasons: choosing the current one from the table, adding a
// new one with its folders, and the refusals.
#include <gtest/gtest.h>

#include <filesystem>

#include "customers/kesmo/base/stagioni.hpp"
#include "kesmo_fixture.hpp"
#include "platform/base/data_path.hpp"
#include "platform/event/codes.hpp"

using base::Value;
using namespace event;
using window::Answer;

class SeasonsTest : public KesmoTest {
protected:
    void SetUp() override {
        KesmoTest::SetUp();
        seasons({"W14", "S13", "S14", "W13"});
    }
    bool run(const std::string& key) {
        const bool ok = kesmo::stagioni(key);
        EXPECT_EQ(hl.scripted(), 0u);
        EXPECT_EQ(ui::formStackDepth(), 0u);
        table::closeAll();
        return ok;
    }
};

TEST_F(SeasonsTest, TheCodeIsTheKindsLetterAndTheYearsLastTwoDigits) {
    EXPECT_EQ(kesmo::seasonCode("Autunno/Inverno  ", 2014), "W14");
    EXPECT_EQ(kesmo::seasonCode("Primavera/Estate ", 2009), "S09");
    EXPECT_EQ(kesmo::seasonCode("Primavera/Estate ", 5), "S05");
    EXPECT_EQ(kesmo::seasonCode("Inverno", 2014), "");
}

TEST_F(SeasonsTest, TheTableOpensOnTheLatestSeasonAndOkChoosesIt) {
    hl.answer(Answer::Ok);
    hl.script(screen::kOk);
    hl.answer(Answer::Ok);
    EXPECT_TRUE(run("linee_prod"));
    EXPECT_EQ(kesmo::currentSeason(), "W14");
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{
                              "Stagione di Produzione: Non hai ancora scelto la stagione di produzione:\r\nVerra' "
                              "aperta la tabella di scelta.",
                              "Stagione di produzione: Stagione CORRENTE selezionata:\r\n\r\nAutunno/Inverno  '14"}));
    EXPECT_EQ(logLines().front(), "STAGIONE CORRENTE: Autunno/Inverno  '14");

    // Chosen once, the next program runs at once; the menu entry still
    // opens the table, and Esc keeps the season.
    EXPECT_TRUE(run("linee_prod"));
    hl.script(K_ESC);
    EXPECT_TRUE(run("stagione"));
    EXPECT_EQ(kesmo::currentSeason(), "W14");
    EXPECT_EQ(hl.messageBoxes().size(), 2u);
}

TEST_F(SeasonsTest, ANewSeasonIsAddedWithItsFoldersAndBecomesCurrent) {
    hl.script(K_CTRL_INS);
    hl.script(K_ENTER);            // the year of the system date, 2026
    hl.type("Autunno/Inverno");
    hl.script(screen::kOk);
    hl.answer(Answer::Ok);
    EXPECT_TRUE(run("stagione"));
    EXPECT_EQ(kesmo::currentSeason(), "W26");
    EXPECT_EQ(rowsOf("KS_STAG", {"COD", "DESCRIZ"}).back(),
              (Row{{"COD", "W26"}, {"DESCRIZ", "Autunno/Inverno  '26"}}));
    for (const char* folder : {"Q_DOC/W26", "Q_DOC/W26/MODELLI", "Q_DOC/W26/LINEE"})
        EXPECT_TRUE(std::filesystem::is_directory(*base::resolveDataPath(folder))) << folder;
    EXPECT_EQ(logLines()[0], "STAGIONE CORRENTE: Autunno/Inverno  '26");
    EXPECT_EQ(logLines()[1], "Nuova Stagione W26");
}

TEST_F(SeasonsTest, ASeasonThatExistsIsRefusedAndNoneIsEverDeleted) {
    kesmo::setCurrentSeason("S13");
    hl.script(K_CTRL_DEL);
    hl.answer(Answer::Ok);
    hl.script(K_CTRL_INS);
    hl.type("2014");               // the year, typed over (full: on to the kind) ...
    hl.type("Primavera/Estate");   // ... and a kind already there
    hl.script(screen::kOk);
    hl.answer(Answer::Ok);
    hl.script(K_ESC);              // leaves the new season's form
    hl.script(K_ESC);              // and the table
    EXPECT_TRUE(run("stagione"));
    EXPECT_EQ(kesmo::currentSeason(), "S13");
    EXPECT_EQ(recordCount("KS_STAG"), 4u);
    const std::vector<std::string> boxes = boxTexts();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].find("Privilegi Insufficienti."), std::string::npos);
    EXPECT_EQ(boxes[1], "Errore di inserimento: Stagione gia' presente");
}

// A year that is no season's ("-5", which the code's two digits would read as
// 2005) is refused with its word; the year typed next makes the season.
TEST_F(SeasonsTest, AYearOutOfRangeIsRefusedAndTheYearTypedNextMakesTheSeason) {
    hl.script(K_CTRL_INS);
    hl.type("-5");
    hl.script(K_ENTER);            // refused with its box
    hl.answer(Answer::Ok);
    hl.type("2026");               // typed over (full: on to the kind, the first)
    hl.script(screen::kOk);
    hl.answer(Answer::Ok);
    EXPECT_TRUE(run("stagione"));
    EXPECT_EQ(kesmo::currentSeason(), "S26");
    EXPECT_EQ(rowsOf("KS_STAG", {"COD"}).back(), (Row{{"COD", "S26"}}));
    EXPECT_NE(boxTexts().front().find("2099"), std::string::npos) << boxTexts().front();
}

TEST_F(SeasonsTest, AReadOnlyUserOnlyChooses) {
    setPublic("sys_liv", 3);
    hl.answer(Answer::Ok);
    hl.script(K_CTRL_INS);         // not bound at this level: the read goes on
    hl.script(K_ESC);
    EXPECT_FALSE(run("linee_prod"));
    EXPECT_EQ(recordCount("KS_STAG"), 4u);
}
