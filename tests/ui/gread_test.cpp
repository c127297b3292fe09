// GRead in its three modes over a real table: results, the scripted answers
// to its questions, the record put back by RestRecord; nested reads; and the
// small functions around it.
#include "platform/base/strings.hpp"
#include "platform/table/workspace.hpp"
#include "read_fixture.hpp"
#include "table_fixture.hpp"
#include "ui/cmd_list.hpp"
#include "ui/get_set.hpp"
#include "ui/gread.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"

namespace {

using base::Value;
using namespace event;
using window::Answer;

class GReadTest : public TableScreenTest {
protected:
    void SetUp() override {
        TableScreenTest::SetUp();
        get::readStatus().initClass();
        ui::ReadStatus();
        makeClients({"A1", "B2", "C3", "D4", "E5"});
        ASSERT_TRUE(ui::GSelect("Q_CLIENT"));
        area = table::current();
        area->goTo(2);
        ASSERT_TRUE(ui::NetFunz("RLOCK"));
        ui::GForm("Clienti", 20, 80, "C");
        get::addGet(list, 2, 10, get::fieldVar("Q_CLIENT", "CODICE"), "CODICE");
        get::addGet(list, 3, 10, get::fieldVar("Q_CLIENT", "RAG_SOC"), "RAG_SOC");
    }
    void TearDown() override {
        event::boundEvents().clear();
        TableScreenTest::TearDown();
    }
    std::string code() { return area->fieldGet("CODICE").text(); }

    table::WorkArea* area = nullptr;
    get::GetList list;
};

TEST_F(GReadTest, AFormWithNoFieldToEnterEndsAsEscWhateverTheLastKeyWas) {
    // The last key was another read's Enter (a menu entry chosen): a form whose
    // every field is closed to input takes no key, and leaves at once.
    PostAppEvent(K_ENTER);
    AppEvent();
    for (const auto& g : list) g->preBlock = [](get::Get&) { return false; };
    EXPECT_EQ(ui::GRead(list, 1), K_ESC);
    EXPECT_EQ(code(), "B2      ");
}

struct ModeCase {
    const char* what;
    int mode;
    std::vector<int> keys;
    std::vector<Answer> answers;
    int result;
    const char* codeAfter;   // the record's code when GRead returns
    std::size_t questions;
};

TEST_F(GReadTest, ModesResultsAndQuestions) {
    const ModeCase cases[] = {
        {"0 enter on the last confirms", 0, {'Z', K_ENTER, K_ENTER}, {}, K_PGDN, "Z2      ", 0},
        {"0 esc leaves at once after changes", 0, {'Z', K_ENTER, K_ESC}, {}, K_ESC, "Z2      ", 0},
        {"0 pgup deletes without a question", 0, {K_PGUP}, {}, K_PGUP, "B2      ", 0},
        {"1 enter on the last reads again", 1, {K_ENTER, K_ENTER, K_PGDN}, {}, K_PGDN, "B2      ", 0},
        {"1 esc without change leaves", 1, {K_ESC}, {}, K_ESC, "B2      ", 0},
        {"1 esc after change, yes", 1, {'Z', K_ENTER, K_ESC}, {Answer::Yes}, K_PGDN, "Z2      ", 1},
        {"1 esc after change, no restores", 1, {'Z', K_ENTER, K_ESC}, {Answer::No}, K_ESC, "B2      ", 1},
        {"1 esc after change, cancel goes on", 1, {'Z', K_ENTER, K_ESC, K_PGDN}, {Answer::Cancel}, K_PGDN, "Z2      ", 1},
        {"1 change in an earlier pass still asks", 1, {'Z', K_ENTER, K_ENTER, K_ESC}, {Answer::No}, K_ESC, "B2      ", 1},
        {"1 pgup asks, ok restores first", 1, {'Z', K_ENTER, K_PGUP}, {Answer::Ok}, K_PGUP, "B2      ", 1},
        {"1 pgup asks, cancel goes on", 1, {K_PGUP, K_PGDN}, {Answer::Cancel}, K_PGDN, "B2      ", 1},
        {"1 close box asks as esc", 1, {'Z', K_ENTER, E_CLOSE}, {Answer::No}, K_ESC, "B2      ", 1},
        {"-1 nothing changes, enter confirms", -1, {'Z', K_ENTER}, {}, K_PGDN, "B2      ", 0},
        {"-1 esc", -1, {K_ESC}, {}, K_ESC, "B2      ", 0},
        {"-1 pgup", -1, {K_PGUP}, {}, K_PGUP, "B2      ", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        area->fieldPut("CODICE", Value("B2"));
        const std::size_t asked = hl.messageBoxes().size();
        for (int k : c.keys) {
            if (k == E_CLOSE) hl.script(k, {}, {}, ui::topForm());
            else hl.script(k);
        }
        for (Answer a : c.answers) hl.answer(a);
        int result = 0;
        try {
            result = ui::GRead(list, c.mode);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(code(), c.codeAfter) << c.what;
        EXPECT_EQ(hl.messageBoxes().size() - asked, c.questions) << c.what;
        EXPECT_EQ(hl.scripted(), 0u) << c.what;
        event::ClearQueue();
    }
    ASSERT_GE(hl.messageBoxes().size(), 2u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Uscita Editing");
    EXPECT_EQ(hl.messageBoxes()[0].text, "Salvo i dati modificati?");
}

TEST_F(GReadTest, F3IsTheDeleteRequest) {
    // The shell's binding: F3 posts PgUp, in every mode.
    boundEvents().bind(K_F3, [](const Value&, const Value&, EventTarget*) {
        PostAppEvent(K_PGUP);
        return Value();
    });
    hl.script(K_F3);
    EXPECT_EQ(ui::GRead(list, 0), K_PGUP);
    // A read of mode 1 that ends on F3 itself asks as PgUp does.
    boundEvents().bind(K_F3, [](const Value&, const Value&, EventTarget*) {
        get::READKILL(true);
        return Value();
    });
    hl.script(K_F3);
    hl.answer(Answer::Ok);
    EXPECT_EQ(ui::GRead(list, 1), K_PGUP);
    EXPECT_EQ(hl.messageBoxes().back().text, "Confermi cancellazione Record?");
}

TEST_F(GReadTest, BoundPrintKeyEndsTheRead) {
    boundEvents().bind(K_F9, [](const Value&, const Value&, EventTarget*) {
        get::READKILL(true);
        return Value();
    });
    hl.script(K_F9);
    EXPECT_EQ(ui::GRead(list, 0), K_F9);
    EXPECT_FALSE(get::READKILL());
}

// A code its check refused ("ZZ", the field keeps the cursor) is stored by no
// way out: PgDn runs the check again and stays; Esc answered Si, the close box
// answered Si and a key whose action ends the read all leave the record's code
// as it was, and RAG_SOC typed before is saved with it.
TEST_F(GReadTest, EveryWayOutThatSavesLeavesNoCodeItsCheckRefused) {
    list.front()->postBlock = [](get::Get& g) { return base::Trim(g.varGet().text()) != "ZZ"; };
    boundEvents().bind(K_F9, [](const Value&, const Value&, EventTarget*) {
        get::READKILL(true);
        return Value();
    });
    struct Case {
        const char* what;
        std::vector<int> out;  // after "ZZ" Return, refused
        std::vector<Answer> answers;
        int result;
    } const cases[] = {
        {"pgdn stays, then esc si", {K_PGDN, K_ESC}, {Answer::Yes}, K_PGDN},
        {"esc si", {K_ESC}, {Answer::Yes}, K_PGDN},
        {"close box si", {E_CLOSE}, {Answer::Yes}, K_PGDN},
        {"a bound key ending the read", {K_F9}, {}, K_F9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        area->fieldPut("CODICE", Value("B2"));
        area->fieldPut("RAG_SOC", Value("Rossi"));
        hl.script(K_DOWN);
        hl.type("Bianchi");
        hl.script(K_UP);
        hl.type("ZZ");
        hl.script(K_ENTER);
        for (int k : c.out) {
            if (k == E_CLOSE) hl.script(k, {}, {}, ui::topForm());
            else hl.script(k);
        }
        for (Answer a : c.answers) hl.answer(a);
        EXPECT_EQ(ui::GRead(list, 1), c.result);
        EXPECT_EQ(code(), "B2      ");
        EXPECT_EQ(base::Trim(area->fieldGet("RAG_SOC").text()), "Bianchi");
        EXPECT_EQ(hl.scripted(), 0u);
        event::ClearQueue();
    }
}

TEST_F(GReadTest, NestedPickListInAValidationLeavesTheOuterRead) {
    list[0]->postBlock = [](get::Get&) { return ui::CmdList({"A1      ", "B2      ", "Q9      "}); };
    hl.script(K_CTRL_Y);      // blank: not an item, the list opens on leaving
    hl.script(K_ENTER);
    hl.script(K_DOWN);        // in the list: B2 -> ... preselected A1, down to B2
    hl.script(K_DOWN);
    hl.script(K_ENTER);       // Q9 chosen
    hl.type("Nuova");         // the outer read goes on in field 2
    hl.script(K_PGDN);
    EXPECT_EQ(ui::GRead(list, 0), K_PGDN);
    EXPECT_EQ(code(), "Q9      ");
    EXPECT_EQ(area->fieldGet("RAG_SOC").text().substr(0, 8), "Nuova B2");
}

TEST_F(GReadTest, NestedMessageBoxAndKillBeforeANestedRead) {
    int asked = 0;
    list[0]->postBlock = [&](get::Get&) {
        ++asked;
        ui::Msg("Attenzione", "Codice;controllato", "K", "I");
        return true;
    };
    hl.answer(Answer::Ok);
    hl.script(K_ENTER);
    hl.script(K_PGDN);
    EXPECT_EQ(ui::GRead(list, 0), K_PGDN);
    EXPECT_EQ(asked, 1);

    // READKILL(.T.) and then a nested read: the inner read runs, the outer one ends.
    get::GetList inner;
    Value innerVar("  ");
    get::addGet(inner, 10, 10, get::varOf(innerVar), "inner");
    list[0]->postBlock = [&](get::Get&) {
        get::READKILL(true);
        ui::READMODAL(inner);
        return true;
    };
    hl.script(K_ENTER);
    hl.type("ok");
    hl.script(K_ESC);  // what ends the outer GRead after its read was killed
    EXPECT_EQ(ui::GRead(list, 0), K_ESC);
    EXPECT_EQ(innerVar, Value("ok"));
    EXPECT_EQ(list[0]->exitState, get::GE_ESCAPE);
}

TEST_F(GReadTest, RecordPhotographAndColumns) {
    const Value photo = ui::SaveRecord();
    ASSERT_EQ(photo.array().size(), 2u);
    area->fieldPut("CODICE", Value("XX"));
    EXPECT_TRUE(ui::RestRecord(photo));
    EXPECT_EQ(code(), "B2      ");

    area->goTo(5);
    ui::GSelect("Q_CLIENT");
    const Value col = ui::ArrLoad("Q_CLIENT", Value("CODICE"));
    ASSERT_EQ(col.array().size(), 5u);
    EXPECT_EQ(col.array()[0], Value("A1      "));
    EXPECT_EQ(ui::ArrLoad("Q_CLIENT", Value(2)).array()[4], Value("Ditta E5" + std::string(22, ' ')));
    EXPECT_EQ(area->recNo(), 5u);
}

TEST_F(GReadTest, RiempiAndIsEmpty) {
    struct Case { const char* typed; const char* stored; };
    for (Case c : {Case{"12    ", "000012"}, Case{"      ", "000000"}, Case{"1 2  ", "001 2"}}) {
        Value v(c.typed);
        get::GetList l;
        get::addGet(l, 5, 5, get::varOf(v), "cod", {}, [](get::Get&) { return ui::riempi(); });
        hl.script(K_ENTER);
        ui::READMODAL(l);
        EXPECT_EQ(v, Value(c.stored)) << c.typed;
    }
    const std::size_t before = hl.messageBoxes().size();
    hl.answer(Answer::Ok);
    EXPECT_TRUE(ui::IsEmpty(Value("   ")));
    EXPECT_FALSE(ui::IsEmpty(Value("A1")));
    ASSERT_EQ(hl.messageBoxes().size(), before + 1);
    EXPECT_EQ(hl.messageBoxes().back().text, "Campo VUOTO non Consentito.");
}

} // namespace
