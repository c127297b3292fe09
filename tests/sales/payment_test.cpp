// The payment of open items from the menu, by keys: the list of a customer's
// open rows, the amount spread over them oldest first, the row on which it
// runs out split, the invoices marked; the schedule and the headers checked.
#include <gtest/gtest.h>

#include "platform/base/numbers.hpp"
#include "platform/event/codes.hpp"
#include "platform/macro/functions.hpp"
#include "sales/pr41_pag.hpp"
#include "sales/schedule_fixture.hpp"
#include "support/workstations.hpp"
#include "ui/form_stack.hpp"

using namespace event;
using base::Date;
using base::Value;
using window::Answer;

class PaymentTest : public PostingTest {
protected:
    void SetUp() override {
        PostingTest::SetUp();
        fresh();
    }
    void fresh() {
        makeTable("Q_FATTUR", {header("2026", "000001", {{"CODICE", "CLI1"}, {"IMPORTO", 163.93}, {"IVA", 36.07}}),
                               header("2026", "000002", {{"CODICE", "CLI1"}, {"IMPORTO", 40.98}, {"IVA", 9.02}})});
        // Invoice 1 of March (two instalments of 100), invoice 2 of April (one of 50).
        makeTable("Q_SCARIG", {due("000001", 1, Date::fromYmd(2026, 3, 1), 100), due("000001", 2, Date::fromYmd(2026, 3, 1), 100),
                               due("000002", 1, Date::fromYmd(2026, 4, 1), 50)});
    }
    static Row due(const char* num, int item, Date datFat, double impo, const char* pagato = " ") {
        return {{"ANNOFAT", "2026"}, {"NUM_FAT", num},          {"ITEM", item},   {"DAT_FAT", datFat},
                {"CODICE", "CLI1"},  {"RAG_SOC", "Rossi Mario"}, {"TIPODOC", "FT"}, {"TIPOP", "B"},
                {"SCAD", datFat + 30}, {"IMPO", impo},          {"PAGATO", pagato}};
    }
    // The menu's payment of `amount` for CLI1, confirmed.
    void pay(const std::string& amount) {
        type("CLI1");
        keys({K_TAB});
        type(amount);
        keys({K_PGDN});
        hl.answer(Answer::Yes);  // "Confermi il pagamento?"
        hl.answer(Answer::Ok);   // "Scadenziario aggiornato con successo."
        EXPECT_TRUE(macro::callFunction("pr41_pag_menu").logical());
        EXPECT_EQ(hl.scripted(), 0u);
        EXPECT_EQ(ui::formStackDepth(), 0u);
        table::closeAll();
    }
    // The schedule as "NUM_FAT/ITEM|PAGATO|DESCRIZ|SCAD|IMPO".
    std::vector<std::string> rows() {
        std::vector<std::string> out;
        for (const Row& r : rowsOf("Q_SCARIG", {"NUM_FAT", "ITEM", "PAGATO", "DESCRIZ", "SCAD", "IMPO"}))
            out.push_back(r.at("NUM_FAT").text() + "/" + base::Alltrim(base::Str(r.at("ITEM").number(), 3, 0)) + "|" +
                          r.at("PAGATO").text() + "|" + base::Trim(r.at("DESCRIZ").text()) + "|" +
                          r.at("SCAD").date().dtos() + "|" + base::Alltrim(base::Str(r.at("IMPO").number(), 16, 2)));
        return out;
    }
    std::string paidStates() {
        std::string out;
        for (const Row& r : rowsOf("Q_FATTUR", {"PAGATO", "TIMESTAMP"}))
            out += r.at("PAGATO").text() + (base::Trim(r.at("TIMESTAMP").text()).empty() ? "-" : "+");
        return out;
    }
};

TEST_F(PaymentTest, AnAmountCoversTheOldestRowsAndSplitsTheOneOnWhichItRunsOut) {
    pay("150");
    EXPECT_EQ(rows(), (std::vector<std::string>{
                          "000001/1|S|Saldo   in FT/cash/|20261219|100.00",
                          "000001/2|S|Acconto in FT/cash/|20261219|50.00",
                          "000002/1| ||20260501|50.00",
                          "000001/3| |Sospeso su tot. di 200.00|20261219|50.00",
                      }));
    // The first invoice is only part paid: an instalment of it is still open.
    EXPECT_EQ(paidStates(), "P+ -");
}

TEST_F(PaymentTest, AnInvoiceIsPaidOnlyWhenAllItsInstalmentsAre) {
    struct Case {
        const char* name;
        const char* amount;
        const char* states;
    } cases[] = {
        {"one of two instalments", "100", "P+ -"},
        {"both instalments", "200", "S+ -"},
        {"everything", "250", "S+S+"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        pay(c.amount);
        EXPECT_EQ(paidStates(), c.states);
    }
}

TEST_F(PaymentTest, InstalmentsOfTenAndMoreComeInOrderAndARemainderTakesTheNextFreeNumber) {
    std::vector<Row> dues;
    for (int i = 8; i <= 11; ++i) dues.push_back(due("000001", i, Date::fromYmd(2026, 3, 1), 10));
    dues.push_back(due("000001", 12, Date::fromYmd(2026, 3, 1), 10, "S"));
    makeTable("Q_SCARIG", dues);
    pay("25");
    EXPECT_EQ(rows(), (std::vector<std::string>{
                          "000001/8|S|Saldo   in FT/cash/|20261219|10.00",
                          "000001/9|S|Saldo   in FT/cash/|20261219|10.00",
                          "000001/10|S|Acconto in FT/cash/|20261219|5.00",
                          "000001/11| ||20260331|10.00",
                          "000001/12|S||20260331|10.00",
                          "000001/13| |Sospeso su tot. di 200.00|20261219|5.00",
                      }));
}

TEST_F(PaymentTest, AnInvoiceBeingEditedElsewhereStopsThePaymentWithNothingWritten) {
    table::closeAll();
    const auto before = rows();
    table::closeAll();
    testsupport::LockHolder other("Q_FATTUR", 2);
    ASSERT_TRUE(other.locked());
    type("CLI1");
    keys({K_TAB});
    type("150");
    keys({K_PGDN, K_ESC});
    hl.answer(Answer::Yes);  // "Confermi il pagamento?"
    hl.answer(Answer::Ok);   // "Una delle fatture in pagamento e' in fase di modifica"
    EXPECT_TRUE(macro::callFunction("pr41_pag_menu").logical());
    EXPECT_EQ(hl.scripted(), 0u);
    EXPECT_EQ(hl.messageBoxes().back().title, "Archivi");
    // Nothing written, and no lock left behind: the schedule can be locked whole.
    EXPECT_FALSE(table::area("Q_SCARIG") && table::area("Q_SCARIG")->fileLocked());
    table::closeAll();
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(paidStates(), " - -");
    table::closeAll();
}

TEST_F(PaymentTest, ARowPaidElsewhereAfterTheListWasShownStopsThePaymentWholeAndTheListIsReadAgain) {
    table::closeAll();
    type("CLI1");
    keys({K_TAB});
    type("250");
    probe([] {  // the whole list typed as paid: another workstation pays its first row meanwhile
        ASSERT_TRUE(testsupport::changeElsewhere("Q_SCARIG", 1, [](table::WorkArea& w) {
            w.fieldPut("PAGATO", Value(std::string("S")));
        }));
    });
    keys({K_PGDN, K_ESC});
    hl.answer(Answer::Yes);  // "Confermi il pagamento?"
    hl.answer(Answer::Ok);   // the rows changed: nothing paid
    EXPECT_TRUE(macro::callFunction("pr41_pag_menu").logical());
    EXPECT_EQ(hl.scripted(), 0u);
    table::closeAll();
    EXPECT_NE(hl.messageBoxes().back().text.find("NON e' stato registrato"), std::string::npos);
    EXPECT_EQ(rows(), (std::vector<std::string>{"000001/1|S||20260331|100.00", "000001/2| ||20260331|100.00",
                                                "000002/1| ||20260501|50.00"}));
    EXPECT_EQ(paidStates(), " - -");
}

TEST_F(PaymentTest, TheListShowsEachOpenRowWithItsRunningSubtotal) {
    double total = 0;
    const std::string text = sales::openItemsText(sales::openItems("CLI1"), total);
    EXPECT_DOUBLE_EQ(total, 250);
    const std::string rule(91, '=');
    EXPECT_EQ(text,
              "Anno/N.Fatt.  I Scadenza   Descrizione                               Importo      Subtotale\r\n" +
                  rule + "\r\n" +
                  "2026 000001   1 " + base::Dtoc(Date::fromYmd(2026, 3, 31)) + " " + std::string(34, ' ') + "         100.00         100.00\r\n" +
                  "2026 000001   2 " + base::Dtoc(Date::fromYmd(2026, 3, 31)) + " " + std::string(34, ' ') + "         100.00         200.00\r\n" +
                  "2026 000002   1 " + base::Dtoc(Date::fromYmd(2026, 5, 1)) + " " + std::string(34, ' ') + "          50.00         250.00\r\n" + rule +
                  "\r\n" + base::Padr("TOTALE DA PAGARE", 77) + "        250.00");
}
