// The ledger's screens driven by keys: the list behind its password, a new
// card typed and saved with its totals, an existing card, the deletion, and
// what a read-only user may do.
#include <gtest/gtest.h>

#include "ledger_fixture.hpp"
#include "support/value_print.hpp"
#include "ui/table_access.hpp"

using base::Value;
using namespace event;
using window::Answer;

// Each test queues its whole dialogue first, password included, and then calls run(), which plays
// it through in one go; the tables are read afterwards.
class LedgerScreenTest : public LedgerTest {
protected:
    void SetUp() override {
        LedgerTest::SetUp();
        settings("2026", " 1.0000");
        ledger::setPassword("segreta");
        table::closeAll();
    }
    // Returns what the program returned: false when the password stops it, true once the list has
    // been shown and left. A key left in the queue or a form left on the stack fails here, so a
    // script that is one key short or long does not pass unnoticed.
    bool run() {
        const bool ok = macro::callFunction("cont_dip_lista").logical();
        EXPECT_EQ(hl.scripted(), 0u);
        EXPECT_EQ(ui::formStackDepth(), 0u);
        table::closeAll();
        return ok;
    }
};

TEST_F(LedgerScreenTest, AWrongPasswordLeavesSilently) {
    access("gelsomarti");
    EXPECT_FALSE(run());
    EXPECT_TRUE(hl.messageBoxes().empty());
    // This run is left with Esc at the password, which is no attempt and adds nothing to the log.
    hl.script(K_ESC);
    EXPECT_FALSE(run());
    EXPECT_EQ(logFileRows(), 1u);   // only the wrong password is logged
}

TEST_F(LedgerScreenTest, ANewCardIsTypedAndSavedWithItsTotals) {
    access("segreta");
    hl.script(K_CTRL_INS);
    hl.type("b1");            // taken already
    hl.script(K_PGDN);
    hl.answer(Answer::Ok);
    hl.type("c9");
    hl.script(K_PGDN);
    hl.type("neri paola");
    hl.script(K_ENTER);
    hl.type("operaia");
    hl.script(K_ENTER);
    // One digit does not fill this two-character field, so Enter has to move on.
    hl.type("6");
    hl.script(K_ENTER);
    hl.type("160");
    hl.script(K_ENTER);
    hl.script(K_PGDN);
    hl.script(K_ESC);
    EXPECT_TRUE(run());
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Nuova Scheda: Codice gia' esistente."});
    const std::vector<Row> all = cards({"COD_DIP", "DIPENDENTE", "CONTRATTO", "ORE_MAT", "TOT_ORE", "ACV1_NOT"});
    ASSERT_EQ(all.size(), 4u);
    // The hours earned are the yearly hours for the months worked: 160 * 6 / 12 = 80. The texts
    // come back in capitals and padded to the width of their fields.
    EXPECT_EQ(all[3], (Row{{"COD_DIP", pad("C9", 8)}, {"DIPENDENTE", pad("NERI PAOLA", 30)},
                           {"CONTRATTO", pad("OPERAIA", 30)}, {"ORE_MAT", 80.0}, {"TOT_ORE", 80.0},
                           {"ACV1_NOT", std::string(15, ' ')}}));
    EXPECT_EQ(logLines().front(), "Ins. scheda_dip C9      ");
}

TEST_F(LedgerScreenTest, AnOverflowOnTheCardKeepsTheCursorAndZeroesTheField) {
    ASSERT_TRUE(ui::GSelect("CONT_DIP"));
    table::WorkArea& w = *table::current();
    // Record 2 is A1, which cards() returns at index 1 although it comes first in code order.
    w.goTo(2);
    ASSERT_TRUE(w.rlock());
    w.fieldPut("FERANZ_ORE", Value(9000.0));
    w.commit();
    table::closeAll();
    access("segreta");
    hl.script(K_PGDN);        // the card of A1, the first in code order
    hl.script(K_ENTER);       // name
    hl.script(K_ENTER);       // contract
    hl.type("12");            // a full field moves on by itself
    hl.type("999");           // 7 + 9000 + 999 hours do not fit ORE_MAT
    hl.script(K_ENTER);
    hl.answer(Answer::Ok);
    hl.type("99");            // the cursor is still on the yearly hours
    hl.script(K_ENTER);
    hl.script(K_PGDN);
    hl.script(K_ESC);
    EXPECT_TRUE(run());
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "OVERFLOW!");
    EXPECT_NE(hl.messageBoxes()[0].text.find("ORE_MAT"), std::string::npos);
    const std::vector<Row> all = cards({"COD_DIP", "FERIE_VAL", "ORE_MAT", "TOT_ORE"});
    // The second figure fits: 7 + 9000 + 99 = 9106, and the total follows it. The refused 999
    // would have made 10006.
    EXPECT_EQ(all[1], (Row{{"COD_DIP", pad("A1", 8)}, {"FERIE_VAL", 99.0}, {"ORE_MAT", 9106.0}, {"TOT_ORE", 9106.0}}));
}

TEST_F(LedgerScreenTest, DeletingTheLastCardAsksFirst) {
    access("segreta");
    hl.script(K_END);         // to the list's last card
    hl.script(K_CTRL_DEL);
    // The No leaves the card in place, so the second Ctrl+Del asks again; the third box only
    // confirms the deletion.
    hl.answer(Answer::No);
    hl.script(K_CTRL_DEL);
    hl.answer(Answer::Yes);
    hl.answer(Answer::Ok);
    hl.script(K_ESC);
    EXPECT_TRUE(run());
    const std::vector<std::string> texts = boxTexts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[2], "Cancellazione Scheda: Scheda cancellata");
    const std::vector<Row> all = cards({"COD_DIP"});
    EXPECT_EQ(all.size(), 2u);
}

TEST_F(LedgerScreenTest, AReadOnlyUserOpensCardsButChangesNothing) {
    setPublic("sys_liv", 3);
    access("segreta");
    hl.script(K_CTRL_INS);
    hl.script(K_CTRL_DEL);
    hl.script(altLetter('A'));
    hl.script(K_PGDN);
    hl.type("X");
    // The first Esc leaves the card and the second the list.
    hl.script(K_ESC);
    hl.script(K_ESC);
    const std::vector<Row> before = cards({"COD_DIP", "DIPENDENTE"});
    EXPECT_TRUE(run());
    EXPECT_EQ(cards({"COD_DIP", "DIPENDENTE"}), before);
    // The refused keys are ignored without a message, so no answer is queued for them.
    EXPECT_TRUE(hl.messageBoxes().empty());
}
