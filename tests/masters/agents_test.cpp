// The agents' screen with its commission rows: rows added and changed
// through the row form, the sweep of incomplete rows on leaving, and the
// delete and the sweep refused as a whole while another workstation holds one
// of the rows. Also the instalment limit of the payment terms, typed.
#include "masters/master_fixture.hpp"
#include "masters/programs.hpp"
#include "masters/tables.hpp"
#include "platform/base/numbers.hpp"
#include "ui/table_access.hpp"
#include "ui/table_fixture.hpp"

using namespace event;
using base::Value;
using window::Answer;

namespace {

class AgentsTest : public MasterTableTest {
protected:
    void SetUp() override {
        MasterTableTest::SetUp();
        masters::registerPrograms();  // the row grid calls its checks by name
        makeTable("Q_AGENTE", {{{"COD_AGE", "A1 "}, {"DES_AGE", "Rossi"}, {"PROVVIG", 5}}});
        makeTable("PROVVI", {row("A1 ", "0001", "ART1", 3.5), row("B2 ", "0009", "ARTX", 1)});
    }
    static Row row(const char* agent, const char* customer, const char* article, double commission) {
        return {{"COD_AGE", agent}, {"TIPO", "C"}, {"CODICE", customer}, {"COD_ART", article}, {"PROVVIX", commission}};
    }
    void run() {
        EXPECT_TRUE(masters::pr14());
        EXPECT_EQ(hl.scripted(), 0u);
        table::closeAll();
    }
    // Every row of PROVVI as "agent customer article commission".
    std::vector<std::string> rows() {
        std::vector<std::string> out;
        for (const Row& r : rowsOf("PROVVI", {"COD_AGE", "TIPO", "CODICE", "COD_ART", "PROVVIX"}))
            out.push_back(r.at("COD_AGE").text() + r.at("TIPO").text() + " " + base::Trim(r.at("CODICE").text()) +
                          " " + base::Trim(r.at("COD_ART").text()) + " " +
                          base::Str(r.at("PROVVIX").number(), 5, 2));
        return out;
    }
    // Opens agent A1 and moves past its two inputs onto the grid.
    void toTheGrid() {
        type("A1");
        keys({K_ENTER, K_ENTER, K_ENTER});
    }
};

TEST_F(AgentsTest, RowsAddedAndChangedInTheRowFormAndIncompleteOnesSweptOnLeaving) {
    appendRows("PROVVI", {row("A1 ", "0005", "ART5", 0)});  // no commission: incomplete
    toTheGrid();
    // A new row: the agent's code and "C" come from the insert call; PgDn
    // closes the row form.
    keys({K_CTRL_INS});
    type("0002");
    keys({K_ENTER});
    type("ART2");
    keys({K_ENTER});
    type("4");
    keys({K_PGDN});
    // The first row (Ctrl+PgUp) changed: its commission.
    keys({K_PGUP + kCtrl, K_ENTER, K_ENTER, K_ENTER});
    type("7");
    keys({K_PGDN});
    // Shift+Tab leaves the grid (where PgDn pages); PgDn keeps the agent.
    keys({K_SH_TAB, K_PGDN, K_ESC});
    run();
    EXPECT_EQ(rows(), (std::vector<std::string>{"A1 C 0001 ART1  7.00", "B2 C 0009 ARTX  1.00",
                                                "A1 C 0002 ART2  4.00"}));
    EXPECT_EQ(screenLog(), "Edit  COD_AGE : A1 \r\n");
}

TEST_F(AgentsTest, ADeleteWhileAnotherWorkstationHoldsARowDeletesNothing) {
    {
        LockHolder other("PROVVI", 1);
        ASSERT_TRUE(other.locked());
        type("A1");
        keys({K_ENTER, K_PGUP});
        hl.answer(Answer::Ok);  // the delete question
        keys({K_ESC});          // gives up the lock retry
        hl.answer(Answer::Ok);  // ... which says so
        hl.answer(Answer::Ok);  // the agent was not deleted
        keys({K_ESC});
        run();
    }
    ASSERT_GE(hl.messageBoxes().size(), 2u);
    EXPECT_EQ(hl.messageBoxes().back().text,
              "Provvigioni dell'agente A1 in uso da altro utente.\r\nL'agente non e' stato cancellato.");
    EXPECT_EQ(rowsOf("Q_AGENTE", {"COD_AGE"}).size(), 1u);
    EXPECT_EQ(rows().size(), 2u);
    EXPECT_EQ(screenLog(), "Edit  COD_AGE : A1 \r\n");  // no delete line

    // Without the other workstation the agent goes with its rows only.
    type("A1");
    keys({K_ENTER, K_PGUP});
    hl.answer(Answer::Ok);
    keys({K_ESC});
    run();
    EXPECT_TRUE(rowsOf("Q_AGENTE", {"COD_AGE"}).empty());
    EXPECT_EQ(rows(), std::vector<std::string>{"B2 C 0009 ARTX  1.00"});
}

TEST_F(AgentsTest, TheSweepDeletesNoIncompleteRowWhileOneOfThemIsHeldElsewhere) {
    appendRows("PROVVI", {row("A1 ", "0004", "", 2), row("A1 ", "0005", "ART5", 0)});
    ASSERT_TRUE(ui::GSelect("Q_AGENTE"));
    {
        LockHolder other("PROVVI", 4);
        ASSERT_TRUE(other.locked());
        keys({K_ESC});          // gives up the lock retry
        hl.answer(Answer::Ok);
        masters::sweepAgentRows("A1 ");
        EXPECT_EQ(rows().size(), 4u);
        EXPECT_TRUE(table::area("PROVVI")->lockList().empty());
    }
    masters::sweepAgentRows("A1 ");
    EXPECT_EQ(rows(), (std::vector<std::string>{"A1 C 0001 ART1  3.50", "B2 C 0009 ARTX  1.00"}));
    EXPECT_EQ(hl.scripted(), 0u);
}

// The commission is a percentage: a negative one is refused with a word and
// the field keeps the cursor for another.
TEST_F(AgentsTest, ANegativeCommissionIsRefused) {
    type("A1");
    keys({K_ENTER, K_ENTER});  // to the commission
    type("-5");
    keys({K_ENTER});
    hl.answer(Answer::Ok);
    type("3");  // the field kept, typed anew
    keys({K_PGDN, K_ESC});
    run();
    ASSERT_FALSE(hl.messageBoxes().empty());
    EXPECT_EQ(hl.messageBoxes().front().title, "Percentuale");
    EXPECT_EQ(hl.messageBoxes().front().text, "Valore -5.00 non ammesso:\r\nuna percentuale non puo' essere negativa.");
    const auto r = rowsOf("Q_AGENTE", {"PROVVIG"});
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].at("PROVVIG").number(), 3);
}

TEST_F(AgentsTest, PaymentTermsRefuseSixOrMoreInstalmentsAsTyped) {
    makeTable("Q_TABE02", {{{"COD_PAG", "R3 "}, {"DES_PAG", "Ricevuta"}, {"TIPOP", "R"}, {"NRIM", 2}}});
    type("R3");
    keys({K_ENTER, K_ENTER, K_ENTER});  // to the instalments
    // 7 and 6 are refused with a word at the Return, the field holds them
    // (a retype replaces the figure; nothing reaches the first due date); 3
    // is taken.
    type("7");
    keys({K_ENTER});
    hl.answer(Answer::Ok);
    type("6");
    keys({K_ENTER});
    hl.answer(Answer::Ok);
    type("3");
    keys({K_ENTER});
    // A due day is never negative.
    type("-30");
    keys({K_ENTER});
    hl.answer(Answer::Ok);
    type("30");
    keys({K_ENTER, K_PGDN, K_ESC});
    EXPECT_TRUE(masters::pr13());
    EXPECT_EQ(hl.scripted(), 0u);
    ASSERT_EQ(hl.messageBoxes().size(), 3u);
    EXPECT_EQ(hl.messageBoxes()[0].text, "Valore 7 non ammesso:\r\nil valore deve essere compreso tra 1 e 5.");
    EXPECT_EQ(hl.messageBoxes()[2].text, "Valore -30 non ammesso:\r\nil valore non puo' essere negativo.");
    table::closeAll();
    const auto r = rowsOf("Q_TABE02", {"NRIM", "GG1"});
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].at("NRIM").number(), 3);
    EXPECT_EQ(r[0].at("GG1").number(), 30);
}

} // namespace
