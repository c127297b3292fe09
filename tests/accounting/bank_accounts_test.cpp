// The bank current accounts end to end: the account choice and the movement
// browse of pr81 by keys, the row form, the running balances stored (never
// those of a filtered view), the statement of pr82 byte for byte.
#include "accounting/bank_accounts.hpp"
#include "due_fixture.hpp"
#include "platform/macro/functions.hpp"
#include "platform/window/browse_surface.hpp"
#include "platform/window/menu.hpp"

using namespace event;
using base::Value;
using testsupport::crlf;

// Fixture with the movements of two accounts in RICCP. A test queues its keys, answers and probes
// first; run() then plays them through the program.
class BankAccountTest : public DueDateTest {
protected:
    void SetUp() override {
        DueDateTest::SetUp();
        // The rows are not in date order; the balances run by account, date and item: 1000 - 12.50
        // = 987.50, + 500 = 1487.50, - 1.50 = 1486, - 300 = 1186. UNI02 has a balance of its own,
        // 50.
        makeTable("RICCP", {move("BPM01", day(2025, 12, 20), "1", "Saldo apertura", 1000, "APE", 1000),
                            move("BPM01", day(2026, 3, 5), "2", "Comm. bonifico", -1.5, "COM", 1486),
                            move("BPM01", day(2026, 1, 10), "1", "Commissioni bancarie", -12.5, "COM", 987.5),
                            move("BPM01", day(2026, 3, 5), "1", "Incasso fattura 1", 500, "INC", 1487.5),
                            move("UNI02", day(2026, 2, 1), "1", "Versamento", 50, "VER", 50),
                            move("BPM01", day(2026, 12, 19), "1", "Pagamento fornitore", -300, "PAG", 1186)});
    }
    // `fido` is the signed amount and `saldo` the balance after it; a test may store a wrong
    // balance, as nothing here compares them.
    static Row move(const std::string& ccp, base::Date d, const std::string& item, const std::string& text,
                    double fido, const std::string& causale, double saldo) {
        return {{"COD_CCP", ccp}, {"DATA", d}, {"ITEM", item}, {"DESCRIZION", text},
                {"FIDO", fido},   {"CAUSALE", causale}, {"SALDO", saldo}};
    }
    // Leftover keys or an open form mean that the program did not follow the script to its end, so
    // both are checked after each run.
    void run(const char* program) {
        macro::callFunction(program);
        EXPECT_EQ(hl.scripted(), 0u);
        EXPECT_EQ(ui::formStackDepth(), 0u);
        table::closeAll();
    }
    // "DESCRIZION FIDO SALDO" of every visible movement in index order.
    std::vector<std::string> stored() {
        table::closeAll();
        EXPECT_EQ(table::use("RICCP"), table::OpenResult::Ok);
        table::WorkArea& w = *table::current();
        w.setOrder(1);
        std::vector<std::string> out;
        for (w.goTop(); !w.eof(); w.skip(1))
            out.push_back(base::Trim(w.fieldGet("DESCRIZION").text()) + " " +
                          base::Alltrim(base::Str(w.fieldGet("FIDO").number(), 12, 2)) + " " +
                          base::Alltrim(base::Str(w.fieldGet("SALDO").number(), 12, 2)));
        table::closeAll();
        return out;
    }
    // The movement browse of the open form, null when there is none.
    static window::BrowseSurface* browse() {
        // The pointer belongs to the form's child list and is good only while the form is open, so
        // ask again in each probe.
        if (window::Form* f = ui::topForm())
            for (const auto& c : f->children())
                if (auto* b = dynamic_cast<window::BrowseSurface*>(c.get())) return b;
        return nullptr;
    }
    // The open browse's rows as "Descrizione|Saldo", trimmed.
    static std::vector<std::string> shown() {
        std::vector<std::string> out;
        // Columns 2 and 4, counted from 0, are the description and the balance. Rows with a blank
        // description are passed over, so an empty browse gives an empty list.
        if (window::BrowseSurface* b = browse())
            for (const auto& r : b->visibleRows())
                if (!base::Trim(r[2]).empty()) out.push_back(base::Trim(r[2]) + "|" + base::Alltrim(r[4]));
        return out;
    }
    // The head is 88 columns wide: 64 blanks and the 24 characters of page and date end at the
    // same column as the rule.
    static std::string heading() {
        return "\n" + base::Padc("Estratto conto :BPM01 Banco Popolare c/c 1", 88) + "\n" + sp(64) +
               "pag.0001 Data 19/12/2026\n"
               "D A T A      D E S C R I Z I O N E                     I M P O R T O      S A L D O CAU\n" +
               std::string(88, '-');
    }
    // The last general total drawn on the movement screen.
    std::string total() {
        // The figure is the text drawn right after its caption. The recording may hold several
        // paintings, so the last one counts; an empty string means the caption was not drawn.
        std::string last;
        bool next = false;
        for (const auto& c : headless::Headless::recording(*ui::topForm()).callsOf(headless::Op::Text)) {
            if (next) last = c.text;
            next = c.text == "Tot. Generale:";
        }
        return last;
    }
};

TEST_F(BankAccountTest, TheBalanceRunsInIndexOrderAndANewMovementJoinsIt) {
    // Stored balances spoilt: the screen puts them right.
    appendRows("RICCP", {move("BPM01", day(2026, 12, 19), "2", "Errore", 0, "", 99999)});
    keys({K_ENTER});                   // the first account, BPM01
    probe([this] {
        EXPECT_EQ(shown(), (std::vector<std::string>{"Saldo apertura|1000.00", "Commissioni bancarie|987.50",
                                                     "Incasso fattura 1|1487.50", "Comm. bonifico|1486.00",
                                                     "Pagamento fornitore|1186.00", "Errore|1186.00"}));
        EXPECT_EQ(total(), "      1,186.00");
    });
    keys({589869});                    // Insert: a new movement of today, item 1
    keys({K_ENTER, K_ENTER});          // date and item as proposed
    type("Accredito interessi");
    keys({K_ENTER});
    type("14.25");                     // fills the field and moves on
    type("int");
    keys({K_PGDN});
    probe([this] { EXPECT_EQ(total(), "      1,200.25"); });
    keys({K_ESC, K_ESC});
    run("pr81");
    EXPECT_EQ(stored(), (std::vector<std::string>{"Saldo apertura 1000.00 1000.00", "Commissioni bancarie -12.50 987.50",
                                                  "Incasso fattura 1 500.00 1487.50", "Comm. bonifico -1.50 1486.00",
                                                  "Pagamento fornitore -300.00 1186.00",
                                                  "Accredito interessi 14.25 1200.25", "Errore 0.00 1200.25",
                                                  "Versamento 50.00 50.00"}));
    // rowsOf gives the new record last, while stored() lists it by index, before UNI02.
    const auto rows = rowsOf("RICCP", {"DESCRIZION", "COD_CCP", "DATA", "ITEM", "CAUSALE"});
    EXPECT_EQ(rows.back().at("COD_CCP").text(), "BPM01");
    EXPECT_EQ(rows.back().at("DATA").date(), workingDay());
    EXPECT_EQ(rows.back().at("ITEM").text(), "1");
    EXPECT_EQ(rows.back().at("CAUSALE").text(), "INT");
}

// Esc must leave no half-made row, or Delete could take that one instead of the payment. Removing
// -300 brings the total from 1186 back to 1486; the earlier balances stay as they were.
TEST_F(BankAccountTest, EscOnANewMovementLeavesNothingAndDeletingTheLastRecomputesFromZero) {
    keys({K_ENTER, 589869, K_ENTER, K_ENTER});
    type("Da scartare");
    keys({K_ESC});                     // the field's edit is dropped: nothing to ask
    hl.answer(window::Answer::Yes);    // "Confermi cancellazione?"
    keys({589870});                    // Delete: the browse stands on the last movement
    probe([this] { EXPECT_EQ(total(), "      1,486.00"); });
    keys({K_ESC, K_ESC});
    run("pr81");
    EXPECT_EQ(stored(), (std::vector<std::string>{"Saldo apertura 1000.00 1000.00", "Commissioni bancarie -12.50 987.50",
                                                  "Incasso fattura 1 500.00 1487.50", "Comm. bonifico -1.50 1486.00",
                                                  "Versamento 50.00 50.00"}));
}

// Each probe queues what needs the step before it: the browse exists once the account is chosen,
// the menu after the right click, the new total after the deletion. The closing Esc keys are
// queued in the inner probe, since earlier they would shut the form before the menu is used.
TEST_F(BankAccountTest, TheRightClickMenuOffersTheRowActionsAndDeletesTheRowUnderTheCursor) {
    keys({K_ENTER});
    probe([this] {
        ASSERT_NE(browse(), nullptr);
        hl.script(E_RBCLICK, Value(base::Array{Value(1), Value(1)}), {}, browse());
        probe([this] {
            ASSERT_EQ(hl.popups().size(), 1u);
            window::Menu& m = *hl.popups()[0].menu;
            EXPECT_EQ(hl.popups()[0].on, browse());
            ASSERT_EQ(m.itemCount(), 3);
            EXPECT_EQ(m.item(1).caption, "~Aggiungi");
            EXPECT_EQ(m.item(2).caption, "~Edita");
            EXPECT_EQ(m.item(3).caption, "~Cancella");
            hl.answer(window::Answer::Yes);  // "Confermi cancellazione?"
            m.select(3);                     // the browse stands on the last movement
            probe([this] { EXPECT_EQ(total(), "      1,486.00"); });
            keys({K_ESC, K_ESC});
        });
    });
    run("pr81");
    EXPECT_EQ(boxes(), (std::vector<std::string>{"Confermi cancellazione?"}));
    EXPECT_EQ(stored(), (std::vector<std::string>{"Saldo apertura 1000.00 1000.00", "Commissioni bancarie -12.50 987.50",
                                                  "Incasso fattura 1 500.00 1487.50", "Comm. bonifico -1.50 1486.00",
                                                  "Versamento 50.00 50.00"}));
}

// The filter ignores case, so "comm" finds both "Commissioni" and "Comm.". The balance shown runs
// over the visible rows alone, -12.50 and then -12.50 - 1.50 = -14.00, while the table must keep
// 987.50 and 1486.00, the balances over the whole account.
TEST_F(BankAccountTest, AFilteredViewShowsItsOwnSumsAndStoresNone) {
    keys({K_ENTER, 327750});   // the button "~Filtro Descriz."
    type("comm");
    keys({K_PGDN});
    probe([this] {
        EXPECT_EQ(shown(), (std::vector<std::string>{"Commissioni bancarie|-12.50", "Comm. bonifico|-14.00"}));
        EXPECT_EQ(total(), "        -14.00");
    });
    keys({K_ESC});
    // The account choice again: F9 prints the statement of the filtered view.
    keys({K_F9});
    keys({K_PGDN, K_ESC});
    keys({K_ESC});
    run("pr81");
    EXPECT_EQ(stored()[1], "Commissioni bancarie -12.50 987.50");
    EXPECT_EQ(stored()[3], "Comm. bonifico -1.50 1486.00");
    // The printed column is the stored balance, yet the closing figure is the opening one plus the
    // printed rows: 1000 - 12.50 - 1.50 = 986, not the 1486 of the last row.
    EXPECT_EQ(printFile(), crlf(heading() + R"(
             Saldo iniziale:                                               1.000,00
10/01/2026 1 Commissioni bancarie                             -12,50         987,50 COM
05/03/2026 2 Comm. bonifico                                    -1,50       1.486,00 COM
----------------------------------------------------------------------------------------
             Totale Saldo :                                                  986,00)"));
}

// The movement of 20/12/2025 is not printed as a row; its stored 1000.00 appears as the opening
// balance. With all rows the total, 1000 - 12.50 + 500 - 1.50 - 300 = 1186, meets the last stored
// balance; with the causal COM it is 986 and does not.
TEST_F(BankAccountTest, TheStatementStartsFromTheStoredBalanceAndACausalRestrictsTheRows) {
    keys({K_PGDN, K_ESC});
    run("pr82");
    EXPECT_EQ(printFile(), crlf(heading() + R"(
             Saldo iniziale:                                               1.000,00
10/01/2026 1 Commissioni bancarie                             -12,50         987,50 COM
05/03/2026 1 Incasso fattura 1                                500,00       1.487,50 INC
05/03/2026 2 Comm. bonifico                                    -1,50       1.486,00 COM
19/12/2026 1 Pagamento fornitore                             -300,00       1.186,00 PAG
----------------------------------------------------------------------------------------
             Totale Saldo :                                                1.186,00)"));
    // Only the commissions: the balance column stays the stored one.
    keys({K_ENTER});
    type("COM");
    keys({K_PGDN, K_ESC});
    run("pr82");
    EXPECT_EQ(printFile(), crlf(heading() + R"(
             Saldo iniziale:                                               1.000,00
10/01/2026 1 Commissioni bancarie                             -12,50         987,50 COM
05/03/2026 2 Comm. bonifico                                    -1,50       1.486,00 COM
----------------------------------------------------------------------------------------
             Totale Saldo :                                                  986,00)"));
}

// At level 3, depth 1 after Insert means that only the movement screen is open and no row form
// came over it. No box is shown either, and the six rows of the setup remain.
TEST_F(BankAccountTest, LevelThreeBrowsesWithoutTheRowFormAndAnEmptyAccountSaysSo) {
    setPublic("sys_liv", 3);
    keys({K_ENTER, 589869});
    probe([] { EXPECT_EQ(ui::formStackDepth(), 1u); });
    keys({K_ESC, K_ESC});
    run("pr81");
    EXPECT_EQ(stored().size(), 6u);
    EXPECT_TRUE(boxes().empty());

    setPublic("sys_liv", 1);
    appendRows("CCPCO", {{{"COD_CCP", "ZZZ09"}, {"DES_CCP", "Conto nuovo"}}});
    hl.answer(window::Answer::Ok);
    hl.answer(window::Answer::Ok);
    type("ZZZ09");
    keys({K_ENTER});
    probe([this] {
        EXPECT_TRUE(shown().empty());
        EXPECT_EQ(total(), "          0.00");
    });
    // The first two keys act on a row; with none there, each brings the box, which takes one of
    // the two Ok answers queued above.
    keys({10, 589870, K_ESC, K_ESC});
    run("pr81");
    EXPECT_EQ(boxes(), (std::vector<std::string>{"L'archivio e' vuoto!", "L'archivio e' vuoto!"}));
}

// Without rows in CCPCO there is no account to choose. No keys are scripted: after its one box the
// program must return by itself with no form open, as run() checks.
TEST_F(BankAccountTest, TheStatementWithoutABankAccountSaysWhatIsMissing) {
    makeTable("CCPCO");
    hl.answer(window::Answer::Ok);
    run("pr82");
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Stampa CC banche");
    EXPECT_EQ(hl.messageBoxes()[0].text,
              "Non vi sono conti correnti bancari in archivio.\r\nInserirli prima in \"Tabella Banche\".");
}
