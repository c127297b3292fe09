// The base data screens driven by keys: the lines of the current season and
// the drops with their size grid.
#include <gtest/gtest.h>


#include "customers/kesmo/base/drop_taglie.hpp"
#include "customers/kesmo/base/fpr_kesmo.hpp"
#include "kesmo_fixture.hpp"
#include "platform/event/codes.hpp"
#include "support/workstations.hpp"

using base::Value;
using namespace event;
using window::Answer;

class BaseScreensTest : public KesmoTest {
protected:
    void SetUp() override {
        KesmoTest::SetUp();
        std::vector<Row> drops;
        for (const char* naz : {"IT", "DE", "FR", "GB", "US"})
            drops.push_back({{"NAZ", naz}, {"DROP", "4"}, {"T01", "40"}, {"T02", "42"}});
        drops[0]["DESCRIZ"] = Value(std::string("Donna"));
        makeTable("KS_TAG", drops);
        makeTable("KS_LINEE", {{{"STAG", "W14"}, {"COD", "AA"}, {"DESCRIZ", "Inverno"}},
                               {{"STAG", "S14"}, {"COD", "BB"}, {"DESCRIZ", "Mare"}},
                               {{"STAG", "S14"}, {"COD", "AC"}, {"DESCRIZ", "Citta"}}});
        kesmo::setCurrentSeason("S14");
    }
    void run(const std::string& key, const std::string& mode) {
        EXPECT_TRUE(kesmo::fpr_Kesmo(key, mode));
        EXPECT_EQ(hl.scripted(), 0u);
        EXPECT_EQ(ui::formStackDepth(), 0u);
        table::closeAll();
    }
    std::vector<Row> lines() { return rowsInFileOrder("KS_LINEE", {"STAG", "COD", "DESCRIZ", "NOTE", "DROP"}); }
};

TEST_F(BaseScreensTest, ANewLineOfTheSeasonIsTypedAndKept) {
    std::string proposed;
    screen::bindAction(screen::kAct, [&] { proposed = macro::variable("cod_linee").text(); });
    hl.script(screen::kAct);
    hl.type("AB");
    hl.script(screen::kOk);
    hl.type("Linea mare");
    hl.script(K_ENTER);
    hl.type("Marina");
    hl.script(K_ENTER);
    hl.script(K_ENTER);            // brand code
    hl.type("4");                  // a drop of the size table
    hl.script(screen::kOk);
    hl.script(K_ESC);
    run("linee_prod", "CS");
    EXPECT_EQ(proposed, "AC");     // the first line of S14, not W14's AA
    const std::vector<Row> all = lines();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[3], (Row{{"STAG", "S14"}, {"COD", "AB"}, {"DESCRIZ", pad("Linea mare", 30)},
                           {"NOTE", pad("Marina", 30)}, {"DROP", "4"}}));
    EXPECT_EQ(logLines().front(), "Nuova linea: AB");
}

TEST_F(BaseScreensTest, ANewLineLeftWithEscIsGoneAndABlankCodeIsRefused) {
    hl.type("ZZ");
    hl.script(screen::kOk);
    hl.script(K_ESC);              // nothing typed: no question, the line goes
    hl.type("  ");
    hl.script(screen::kOk);
    hl.answer(Answer::Ok);
    hl.script(K_ESC);
    run("linee_prod", "CS");
    EXPECT_EQ(lines().size(), 3u);   // the deleted record is hidden
    EXPECT_EQ(logLines()[0], "Cancellazione scheda ZZ");
    EXPECT_EQ(logLines()[1], "Nuova linea: ZZ");
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Cod.: Campo VUOTO non Consentito."});
}

TEST_F(BaseScreensTest, AnExistingLineIsEditedAndPgUpDeletesIt) {
    hl.type("BB");
    hl.script(screen::kOk);
    hl.type("Mare e sole");
    hl.script(screen::kOk);
    hl.type("AC");
    hl.script(screen::kOk);
    hl.script(K_PGUP);
    hl.answer(Answer::Ok);         // the read's own question on delete
    hl.script(K_ESC);
    run("linee_prod", "CS");
    const std::vector<Row> all = lines();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].at("DESCRIZ"), Value(pad("Mare e sole", 30)));
    EXPECT_EQ(logLines()[0], "Cancellazione scheda AC");
    EXPECT_EQ(logLines()[2], "Edit  linea: BB");
}

TEST_F(BaseScreensTest, WorkstationsCreatingOneLineAtOnceStoreItOnce) {
    // Each types the same new code and keeps it, while a fourth holds the
    // table's file lock for a moment, so all three have looked for the code
    // before any can store it; whoever comes after the first finds it under
    // the lock and is told.
    hl.type("XY");
    for (int k : {screen::kOk, screen::kOk, int(K_ESC), int(K_ESC), int(K_ESC)}) hl.script(k);
    for (int i = 0; i < 3; ++i) hl.answer(Answer::Ok);
    hl.setTimedWaitsScripted(false);
    table::closeAll();
    testsupport::LockHolder holder("KS_LINEE", 0);
    ASSERT_TRUE(holder.locked());
    holder.releaseLater(400);
    const std::vector<bool> ok = testsupport::runWorkstations(3, [](int) {
        try {
            kesmo::fpr_Kesmo("linee_prod", "CS");
        } catch (const std::exception&) {
        }
        table::closeAll();
        return true;
    });
    holder.release();
    EXPECT_EQ(ok, (std::vector<bool>{true, true, true}));
    int xy = 0;
    for (const Row& r : lines()) xy += r.at("STAG").text() == "S14" && r.at("COD").text() == "XY";
    EXPECT_EQ(xy, 1);
}

TEST_F(BaseScreensTest, UpAndDownMoveOneNationThroughTheGrid) {
    struct Case {
        int field, key, target;
    };
    const Case cases[] = {
        {3 + 36 + 12, K_DOWN, 63},   // GB size 12 to US size 12
        {63, K_DOWN, 63},            // the US row stays
        {3 + 5, K_UP, 2},            // IT size 5 to the description
        {3 + 12, K_UP, 3},           // IT size 12 to the size run
        {3 + 12 + 3, K_UP, 6},       // DE size 3 to IT size 3
        {3 + 12 + 3, K_ENTER, 0},    // any other key: the field is left as usual
    };
    for (const Case& c : cases)
        EXPECT_EQ(kesmo::dropGetTarget(c.field, c.key, 5, 12), c.target) << c.field << " " << c.key;
}

TEST_F(BaseScreensTest, ANewDropGetsFiveNationsAndItsChangedGrid) {
    hl.type("6");
    hl.script(screen::kOk);
    hl.type("Uomo");
    hl.script(K_ENTER);
    hl.type("46");
    hl.script(K_ENTER);
    hl.type("46");                 // IT size 1, full: on to size 2
    hl.script(K_DOWN);             // to DE size 2
    hl.type("36");
    hl.script(screen::kOk);
    hl.answer(Answer::Ok);         // "Confermi la modifica dei valori?"
    hl.script(K_ESC);
    run("drop_taglie", "CN");
    const std::vector<Row> six = rowsInFileOrder("KS_TAG", {"NAZ", "DROP", "T01", "T02", "DESCRIZ", "NUMERATA"});
    ASSERT_EQ(six.size(), 10u);
    EXPECT_EQ(six[5], (Row{{"NAZ", "IT"}, {"DROP", "6"}, {"T01", "46"}, {"T02", "  "}, {"DESCRIZ", pad("Uomo", 8)},
                           {"NUMERATA", "46 "}}));
    EXPECT_EQ(six[6], (Row{{"NAZ", "DE"}, {"DROP", "6"}, {"T01", "  "}, {"T02", "36"}, {"DESCRIZ", pad("", 8)},
                           {"NUMERATA", "   "}}));
    EXPECT_EQ(six[9].at("NAZ"), Value(std::string("US")));
    EXPECT_EQ(logLines().front(), "Nuovo Drop : 6");
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Tabella Drop e Taglie: Confermi la modifica dei valori?"});
}

TEST_F(BaseScreensTest, ADropIsDeletedInEveryNationAndAReaderOnlyLooks) {
    hl.type("4");
    hl.script(screen::kOk);
    hl.script(K_PGUP);
    hl.answer(Answer::Ok);         // the read's own question on delete
    hl.answer(Answer::Ok);         // "Confermi la cancellazione del Drop 4?"
    hl.script(K_ESC);
    run("drop_taglie", "CN");
    EXPECT_TRUE(rowsInFileOrder("KS_TAG", {"NAZ"}).empty());
    EXPECT_EQ(logLines().front(), "Edit  Drop : 4");

    setPublic("sys_liv", 3);
    hl.type("7");                  // no new drop at this level
    hl.script(screen::kOk);
    hl.answer(Answer::Ok);
    hl.script(K_ESC);
    run("drop_taglie", "CN");
    EXPECT_EQ(boxTexts().back(), "Tabella Drop e Taglie: Inserimento non abilitato.");
    EXPECT_EQ(recordCount("KS_TAG"), 5u);
}

// A user who only looks changes no line: the line opened shows, and every key
// that would save or delete it (PgDn, PgUp, the delete button's F3) is told
// and stores nothing; a code not on file is not created, with a word.
TEST_F(BaseScreensTest, AViewOnlyUserChangesNoLine) {
    setPublic("sys_liv", 3);
    const std::vector<Row> before = lines();
    for (const int key : {K_PGUP, K_PGDN, K_F3}) {
        hl.type("BB");
        hl.script(screen::kOk);
        hl.script(key);
        hl.answer(Answer::Ok);   // the end key is told
    }
    hl.type("ZZ");
    hl.script(screen::kOk);
    hl.answer(Answer::Ok);
    hl.script(K_ESC);
    run("linee_prod", "CS");
    EXPECT_EQ(lines(), before);
    const std::string why = ":\r\nl'utente ha solo diritti di consultazione.";
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"Consultazione: Scheda non cancellata" + why,
                                                    "Consultazione: Scheda non salvata" + why,
                                                    "Consultazione: Scheda non cancellata" + why,
                                                    "Consultazione: Codice ZZ non creato" + why}));
}
