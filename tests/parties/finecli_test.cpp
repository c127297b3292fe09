// The F4 party lookup on a form's code field: where the list opens, what a
// pick writes, the fields it refuses, Esc, an empty file, and the accounts-only
// list of the chart of accounts.
#include "parties/finecli.hpp"

#include <optional>

#include "parties/parties_fixture.hpp"
#include "platform/get/get.hpp"
#include "platform/table/workspace.hpp"
#include "ui/gread.hpp"
#include "ui/table_access.hpp"

using namespace event;
using base::Value;

namespace {

class FinecliTest : public PartyTest {
protected:
    void SetUp() override {
        PartyTest::SetUp();
        appendRows("Q_CLIENT", {party("C", "A1", "ALFA"), party("C", "B2", "BETA"), party("F", "B1", "FORN"),
                                party("P", "01", "ATTIVITA'"), party("P", "0101", "CASSA")});
        scope.emplace();
        scope->declare("tipo", std::string("C"));
        ui::GForm("Prova", 10, 40, "C");
        event::hotKeys().bind(K_F4, [this](const Value&, const Value&, event::EventTarget*) {
            results.push_back(accounts ? parties::finecliAccounts() : parties::finecli());
            return Value();
        });
        // F12 inside the list: the party under the cursor.
        event::hotKeys().bind(K_F12, [this](const Value&, const Value&, event::EventTarget*) {
            table::WorkArea* w = table::area("Q_CLIENT");
            under.push_back(w->eof() ? std::string("eof") : w->fieldGet("TIPO").text() + base::Trim(w->fieldGet("CODICE").text()));
            return Value();
        });
    }
    void TearDown() override {
        event::hotKeys().unbind(K_F4);
        event::hotKeys().unbind(K_F12);
        PartyTest::TearDown();
    }
    // A form reading a code field of that name (and a type field when asked).
    int read(const std::string& name, const std::string& typed, bool typeField = false) {
        code = Value(base::Padr(typed, 8));
        get::GetList list;
        if (typeField) get::addGet(list, 1, 1, get::varOf(tipoField), "TIPO", "!");
        get::addGet(list, 2, 1, get::varOf(code), name, "@!");
        return ui::GRead(list);
    }
    std::string tipo() { return macro::findVariable("tipo")->text(); }

    std::optional<macro::PrivateScope> scope;
    Value code, tipoField{std::string("F")};
    std::vector<bool> results;
    std::vector<std::string> under;
    bool accounts = false;
};

TEST_F(FinecliTest, OpensOnTheTypedCodeAndThePickSetsCodeAndType) {
    keys({K_F4, K_F12, K_DOWN, K_F12, K_ENTER, K_PGDN});
    read("M->CODICE", "B");
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(under, (std::vector<std::string>{"CB2", "FB1"}));   // every type, in type and code order
    EXPECT_EQ(code, Value(base::Padr("B1", 8)));
    EXPECT_EQ(tipo(), "F");
    EXPECT_TRUE(get::READUPDATED());
}

TEST_F(FinecliTest, WhereTheListOpens) {
    struct Case {
        const char* tipo;
        const char* typed;
        const char* first;
    } cases[] = {{"C", "", "CA1"}, {"P", "0", "P01"}, {"P", "9", "CA1"}};   // past the last key: the first party
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        under.clear();
        macro::assignVariable("tipo", std::string(c.tipo));
        keys({K_F4, K_F12, K_ESC, K_PGDN});
        read("M->CODICE", c.typed);
        ASSERT_EQ(under.size(), 1u);
        EXPECT_EQ(under[0], c.first);
        EXPECT_EQ(tipo(), c.tipo);                   // Esc changes nothing
        EXPECT_EQ(base::Trim(code.text()), c.typed);
    }
}

TEST_F(FinecliTest, AReadFieldTipoGivesAndTakesTheType) {
    // The field must be called TIPO (upper case) and the code field CODICE.
    keys({K_DOWN, K_F4, K_F12, K_ENTER, K_PGDN});
    read("CODICE", "B", true);
    EXPECT_EQ(under, std::vector<std::string>{"FB1"});
    EXPECT_EQ(tipoField, Value(std::string("F")));
    EXPECT_EQ(tipo(), "F");
}

TEST_F(FinecliTest, OtherFieldsAMissingTipoAndAnEmptyFile) {
    keys({K_F4, K_PGDN});            // m->codicep opens nothing
    read("m->codicep", "A");
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_TRUE(under.empty());
    EXPECT_EQ(code, Value(base::Padr("A", 8)));

    // Confirming the list of an empty file writes nothing.
    table::closeAll();
    makeTable("Q_CLIENT");
    keys({K_F4, K_ENTER, K_PGDN});
    read("M->CODICE", "A");
    EXPECT_EQ(code, Value(base::Padr("A", 8)));
    EXPECT_EQ(tipo(), "C");
}

TEST_F(FinecliTest, NoTipoVariableNoList) {
    scope.reset();
    keys({K_F4, K_PGDN});
    read("M->CODICE", "A");
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_TRUE(under.empty());
}

TEST_F(FinecliTest, TheChartOfAccountsListHoldsAccountsOnly) {
    accounts = true;
    macro::assignVariable("tipo", std::string("P"));
    keys({K_F4, K_F12, K_DOWN, K_F12, K_DOWN, K_F12, K_ENTER, K_PGDN});
    read("M->CODICE", "");
    EXPECT_EQ(under, (std::vector<std::string>{"P01", "P0101", "P0101"}));   // nothing after the accounts
    EXPECT_EQ(code, Value(base::Padr("0101", 8)));
    EXPECT_EQ(tipo(), "P");
}

} // namespace
