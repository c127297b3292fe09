#include "browse_fixture.hpp"

#include <map>

#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/functions.hpp"
#include "ui/match_list.hpp"
#include "ui/table_access.hpp"

using window::Answer;

TEST(WordFilter, TheWordIsPlainTextComparedWithTheFieldsUpperCaseText) {
    // Words that would mean something to the expression language match as text.
    struct Case {
        const char* word;
        const char* name;
        bool kept;
    } cases[] = {
        {"ross", "Mario Rossi", true},
        {"ROSSI  ", "mario rossi", true},
        {"\"ross\"", "Rossi & C.", true},       // its double quotes go
        {"O'BRIEN", "o'brien ltd", true},
        {"$", "prezzo $ 10", true},
        {"$", "prezzo 10", false},
        {"(A)", "Ditta (a) srl", true},
        {"A) .OR. (.T.", "nulla", false},
        {"\") .OR. .T. .OR. (\"", "nulla", false},
        {"+", "a+b", true},
        {"1=1", "x", false},
        {"[X]", "campo [x]", true},
    };
    ASSERT_TRUE(table::create("WORDS", {{"RAG_SOC", 'C', 30, 0}}));
    ASSERT_EQ(table::use("WORDS", table::OpenMode::Exclusive), table::OpenResult::Ok);
    table::WorkArea& w = *table::current();
    ASSERT_TRUE(w.appendBlank());
    for (const auto& c : cases) {
        w.fieldPut("RAG_SOC", std::string(c.name));
        base::BlockPtr f = ui::wordFilter("RAG_SOC   ", c.word);
        ASSERT_NE(f, nullptr) << c.word;
        EXPECT_EQ(f->eval({}).logical(), c.kept) << c.word << " / " << c.name;
    }
    EXPECT_EQ(ui::wordFilter("RAG_SOC   ", "ross")->text(), "\"ROSS\"$TRANSFORM(RAG_SOC   ,\"@!\")");
    // Nothing left of the word: no filter, every record stays.
    EXPECT_EQ(ui::wordFilter("RAG_SOC   ", "\"\"  "), nullptr);
    table::closeAll();
    std::remove("WORDS.DBF");
}

// The agents' lookup list: Q_AGENTE is maintained by pr14, the menu entry
// "Tabella Agenti".
class MatchInsTest : public BrowseScreenTest {
protected:
    void SetUp() override {
        BrowseScreenTest::SetUp();
        makeTable("Q_AGENTE", [](table::WorkArea& w) { row(w, {{"COD_AGE", "001"}, {"DES_AGE", "Rossi"}}); });
        macro::setPublic("sys_liv", 3);  // the screen the lookup was opened from is read-only
        macro::registerFunction("MenuLiv", [this](std::span<const base::Value> a) -> base::Value {
            asked.push_back(a[0].text());
            macro::setPublic("sys_liv", rights[a[0].text()]);
            return true;
        });
        macro::registerFunction("pr14", [this](std::span<const base::Value>) -> base::Value {
            seenLiv = static_cast<int>(macro::variable("sys_liv").number());
            ui::GSelect("Q_AGENTE");
            table::current()->setOrder(0);  // the program may leave its own order behind
            if (ui::NetFunz("APPEND BLANK")) {
                table::current()->fieldPut("COD_AGE", "002");
                table::current()->unlock();
            }
            return {};
        });
        openForm();
        ASSERT_TRUE(ui::GSelect("Q_AGENTE"));
        table::current()->setOrder(1);
    }
    void TearDown() override {
        macro::registerFunction("MenuLiv", {});
        macro::registerFunction("pr14", {});
        macro::setPublic("sys_liv", 1);
        BrowseScreenTest::TearDown();
    }
    std::uint32_t agents() { return table::area("Q_AGENTE")->recCount(); }

    std::map<std::string, int> rights;
    std::vector<std::string> asked;
    int seenLiv = -1;
};

TEST_F(MatchInsTest, InsertionRunsTheMaintainingProgramWithTheRightsOfItsOwnEntry) {
    rights["Tabella Agenti"] = 1;
    EXPECT_TRUE(ui::MatchIns());
    EXPECT_TRUE(ui::MatchIns(event::K_INS));
    EXPECT_EQ(asked, (std::vector<std::string>{"Tabella Agenti"}));
    EXPECT_EQ(seenLiv, 1);                                       // not the screen's 3
    EXPECT_EQ(macro::variable("sys_liv").number(), 3);           // given back afterwards
    EXPECT_EQ(agents(), 2u);
    EXPECT_EQ(table::current()->alias(), "Q_AGENTE");
    EXPECT_EQ(table::current()->order(), 1);                     // its order back
    EXPECT_TRUE(hl.messageBoxes().empty());
}

TEST_F(MatchInsTest, NoRightsOnTheProgramsEntryCreatesNothing) {
    rights["Tabella Agenti"] = 0;
    hl.answer(Answer::Ok);
    ui::MatchIns(event::K_INS);
    EXPECT_EQ(seenLiv, -1);
    EXPECT_EQ(agents(), 1u);
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].text, "Privilegi insufficienti.");
    EXPECT_EQ(macro::variable("sys_liv").number(), 3);
}

TEST_F(MatchInsTest, NoInsertionWhileTheProgramRunsOrForATableOutsideTheDictionary) {
    {
        macro::RunningProgram running("PR14");
        EXPECT_FALSE(ui::MatchIns());
        EXPECT_FALSE(ui::MatchIns(event::K_INS));
        EXPECT_EQ(seenLiv, -1);
    }
    EXPECT_FALSE(ui::MatchIns(event::K_F1));  // no help bound: nothing, false
    EXPECT_TRUE(ui::MatchIns('x'));

    // A table the data-file dictionary does not know: told, and the screen
    // goes on with its tables open.
    ASSERT_TRUE(table::create("NOTDICT", {{"COD", 'C', 3, 0}}));
    ASSERT_TRUE(ui::GSelect("NOTDICT"));
    hl.answer(Answer::Ok);
    EXPECT_FALSE(ui::MatchIns());
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].text, "ERRORE MATCHINS.\r\n CHIAMARE PROGRAMMATORE");
    EXPECT_NE(table::area("Q_AGENTE"), nullptr);
    EXPECT_EQ(table::current()->alias(), "NOTDICT");
}
