// The chart of accounts end to end: new accounts of every level, codes that a
// customer or supplier holds, Esc on a new account, the two pick lists, the
// view-only level, the delete refused while an account is named, and the
// account list byte for byte into the user's file and as an HTML page.
#include "parties/parties_fixture.hpp"
#include "parties/party.hpp"
#include "platform/base/numbers.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/headless/form_view.hpp"
#include "platform/table/workspace.hpp"
#include "ui/form_stack.hpp"
#include "ui/table_access.hpp"

using namespace event;
using base::Value;
using window::Answer;

namespace {

class Pr22Test : public PartyTest {
protected:
    void run() {
        EXPECT_TRUE(parties::pr22());
        EXPECT_EQ(hl.scripted(), 0u);
        table::closeAll();
    }
    // Types a code on the key form; Enter opens it (a code typed to the full
    // width ends the read without opening it: the form is read again).
    void open(const std::string& code) {
        type(code);
        keys({K_ENTER});
    }
    std::vector<Row> accounts() { return parties({"RAG_SOC", "CATEGOR", "BILANC", "RICLAS", "ESE", "CODICEP"}); }
};

TEST_F(Pr22Test, NewAccountsOfAnyLevelAreKeptWithWhatWasTyped) {
    open("01");
    type("attivita'");
    keys({K_ENTER});
    type("E");                       // the first letter of an item is taken without the list
    type("X");                       // not an item: the list opens; the fourth item is "Ricavi"
    keys({K_DOWN, K_DOWN, K_DOWN, K_ENTER});
    type("rc.1");
    keys({K_PGDN});
    open("015");                     // neither a ledger, a group nor an account: taken
    keys({K_PGDN});
    open("01019999");                // an account whose group does not exist: taken
    keys({K_ESC, K_ESC});
    run();
    const auto r = accounts();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].at("TIPO").text(), "P");
    EXPECT_EQ(r[0].at("CODICE").text(), "01      ");
    EXPECT_EQ(text(r[0], "RAG_SOC"), "ATTIVITA'");
    EXPECT_EQ(r[0].at("CATEGOR").text(), "E");
    EXPECT_EQ(r[0].at("BILANC").text(), "R");
    EXPECT_EQ(text(r[0], "RICLAS"), "RC.1");
    EXPECT_EQ(text(r[0], "ESE"), "");          // no other field is written
    EXPECT_EQ(r[1].at("CODICE").text(), "015     ");
    // The 8-character account was left with Esc, unchanged: it is gone again.
    EXPECT_EQ(screenLog(), "Cancellazione scheda Piano conti 01019999\r\nNuovo Piano Conti : 01019999\r\n"
                           "Nuovo Piano Conti : 015     \r\nNuovo Piano Conti : 01      \r\n");
    EXPECT_EQ(logFileRows(), 0u);
    EXPECT_EQ(parties::accountLevel("01"), 1);
    EXPECT_EQ(parties::accountLevel("0101"), 2);
    EXPECT_EQ(parties::accountLevel("01019999"), 3);
    EXPECT_EQ(parties::accountLevel("015"), 0);
    EXPECT_EQ(parties::groupOf("01019999"), "0101    ");
    EXPECT_EQ(parties::ledgerOf("01019999"), "01      ");
}

TEST_F(Pr22Test, TheAccountFormSaysWhichCodeLengthsTheBalancesPlace) {
    std::string shown;
    event::ScopedBinding look(K_F11, [&shown](const Value&, const Value&, event::EventTarget*) {
        shown = headless::FormView(*ui::topForm()).dump();
        return Value();
    });
    open("015");
    keys({K_F11, K_ESC, K_ESC});
    run();
    EXPECT_NE(shown.find("Bilanci: mastro 2, conto 4, sottoconto 8 caratteri"), std::string::npos) << shown;
}

TEST_F(Pr22Test, CodesOfCustomersAndSuppliersAreRefused) {
    appendRows("Q_CLIENT", {party("C", "A1", "CLIENTE"), party("F", "A1", "FORNITORE"), party("F", "F1", "SOLO")});
    open("A1");
    hl.answer(Answer::Ok);
    open("F1");
    hl.answer(Answer::Ok);
    open("");                        // a blank code: nothing, no message
    keys({K_ESC});
    run();
    ASSERT_EQ(hl.messageBoxes().size(), 2u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Errore");
    EXPECT_EQ(hl.messageBoxes()[0].text, "Codice Gia' assegnato a Cliente");
    EXPECT_EQ(hl.messageBoxes()[1].text, "Codice Gia' assegnato a Fornitore");
    EXPECT_EQ(parties({}).size(), 3u);
    EXPECT_EQ(screenLog(), "");
}

TEST_F(Pr22Test, ViewOnlyLevelOpensForViewingAndCreatesNothing) {
    setPublic("sys_liv", 3);
    appendRows("Q_CLIENT", {party("P", "01", "ATTIVITA'")});
    open("01");
    type("X");
    keys({K_PGDN});                  // nothing is kept: told
    hl.answer(Answer::Ok);
    open("02");
    hl.answer(Answer::Ok);
    keys({K_ESC});
    run();
    ASSERT_EQ(hl.messageBoxes().size(), 2u);
    EXPECT_EQ(hl.messageBoxes()[0].text, "Scheda non salvata:\r\nl'utente ha solo diritti di consultazione.");
    EXPECT_EQ(hl.messageBoxes()[1].title, "Anagrafica Piano dei Conti");  // the screen's
    EXPECT_EQ(hl.messageBoxes()[1].text, "Inserimento nuova voce:\r\nPrivilegi insufficienti.");
    const auto r = accounts();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(text(r[0], "RAG_SOC"), "ATTIVITA'");
}

TEST_F(Pr22Test, AnAccountNamedAsCounterAccountIsNotDeleted) {
    appendRows("Q_CLIENT", {party("P", "0101", "CASSA"), party("P", "0102", "BANCA"),
                            party("C", "A1", "CLIENTE", {{"CODICEP", "0101"}})});
    open("0101");
    keys({K_F3});
    hl.answer(Answer::Ok);           // "Confermi cancellazione Record?"
    hl.answer(Answer::Ok);           // told where it is used
    open("0102");
    keys({K_PGUP});
    hl.answer(Answer::Ok);
    keys({K_ESC});
    run();
    ASSERT_EQ(hl.messageBoxes().size(), 3u);
    EXPECT_EQ(hl.messageBoxes()[1].text, "Il codice P-0101 e' ancora usato in:\r\n"
                                         "- contropartite di clienti/fornitori\r\n\r\n"
                                         "La scheda non e' stata cancellata.");
    const auto r = accounts();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(base::Trim(r[0].at("CODICE").text()), "0101");
    EXPECT_EQ(screenLog(), "Cancellazione scheda Piano conti 0102    \r\nEdit  Piano Conti : 0102    \r\n"
                           "Edit  Piano Conti : 0101    \r\n");
}

// ---------------------------------------------------------------- list

const std::string CRLF = "\r\n";

std::string heading(int page) {
    return std::string(10, ' ') + "Stampa Piano dei conti" + CRLF + std::string(54, ' ') + "pag." +
           base::StrZero(page, 4) + " Data 19-12-2026" + CRLF + std::string(80, '-');
}

TEST_F(Pr22Test, TheTextListHoldsTheAccountsOfTheRangeInCodeOrderWithPageBreaks) {
    std::vector<Row> rows{party("C", "01", "UN CLIENTE"), party("P", "01", "ATTIVITA'", {{"CATEGOR", "P"},
                                                                                      {"BILANC", "A"}})};
    for (int i = 1; i <= 55; ++i) rows.push_back(party("P", "01" + base::StrZero(i, 2), "GRUPPO " + std::to_string(i)));
    rows.push_back(party("P", "0101001", "CONTO"));
    rows.push_back(party("P", "02", "PASSIVITA'"));   // outside the range
    appendRows("Q_CLIENT", rows);
    keys({K_F9});
    type("01");
    keys({K_ENTER});
    type("0199");
    keys({K_ENTER});                 // Enter past the last field prints
    keys({K_ESC, K_ESC});
    run();
    auto line = [](const std::string& code, const std::string& name, const char* cat = " ", const char* bil = " ") {
        return base::Padr(code, 8) + " | " + base::Padr(name, 37) + " | " + cat + " | " + bil;
    };
    std::string want = CRLF + heading(1) + CRLF + line("01", "ATTIVITA'", "P", "A");
    want += CRLF + line("0101", "GRUPPO 1") + CRLF + line("0101001", "CONTO");
    for (int i = 2; i <= 53; ++i) want += CRLF + line("01" + base::StrZero(i, 2), "GRUPPO " + std::to_string(i));
    want += CRLF + heading(2);       // the 55th line brings the line count past 57
    for (int i = 54; i <= 55; ++i) want += CRLF + line("01" + base::StrZero(i, 2), "GRUPPO " + std::to_string(i));
    EXPECT_EQ(file("FILE007.TXT"), want);
}

TEST_F(Pr22Test, TheHtmlListHoldsTheSameAccountsAndAnEmptyRangePrintsNothing) {
    appendRows("Q_CLIENT", {party("P", "01", "ATTIVITA'"), party("P", "0101", "CASSA <contanti>"),
                            party("C", "0102", "CLIENTE"), party("P", "02", "PASSIVITA'")});
    makePrinters({"HTML"});
    ASSERT_TRUE(ui::GSelect("Q_CLIENT"));
    table::current()->setOrder(1);
    type("01");
    keys({K_ENTER});
    type("0199");
    keys({K_ENTER, K_ESC});
    EXPECT_TRUE(parties::pr22_st());
    const std::string page = file("file007.htm");
    EXPECT_NE(page.find("Stampa Piano dei Conti"), std::string::npos);
    EXPECT_NE(page.find("CASSA &lt;contanti&gt;"), std::string::npos);
    EXPECT_NE(page.find("ATTIVITA"), std::string::npos);
    EXPECT_EQ(page.find("CLIENTE"), std::string::npos);
    EXPECT_EQ(page.find("PASSIVITA'"), std::string::npos);
    EXPECT_EQ(launcher.calls.size(), 1u);

    makePrinters({});
    ASSERT_TRUE(ui::GSelect("Q_CLIENT"));
    table::current()->setOrder(1);
    type("03");
    keys({K_ENTER, K_ENTER, K_ESC});
    EXPECT_TRUE(parties::pr22_st());
    EXPECT_EQ(file("FILE007.TXT"), "");
}

} // namespace
