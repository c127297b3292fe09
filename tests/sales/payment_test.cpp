// The payment of open items from the menu, by keys: the list of a customer's
// open rows, the amount spread over them oldest first, the row on which it
// runs out split, the invoices marked; the schedule and the headers checked.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "documents/save_intent.hpp"
#include "platform/base/numbers.hpp"
#include "platform/event/codes.hpp"
#include "platform/macro/functions.hpp"
#include "sales/pr41_pag.hpp"
#include "sales/schedule_fixture.hpp"
#include "support/at_once.hpp"
#include "support/books_check.hpp"
#include "support/power_cut.hpp"
#include "support/start_kills.hpp"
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
        for (const char* given : {"fattura 2026000001: ", "fattura 2026000002: ", "scadenzario FT2026000001: ",
                                  "scadenzario FT2026000002: "})
            testsupport::leavesBrokenBooks("the invoices are given by their headers and due rows alone", given);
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
        hl.answer(Answer::Yes);  // "Confermi il pagamento di ... euro?"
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
                          "000001/3| |Sospeso su tot. di 200.00|20261219|50.00",
                          "000002/1| ||20260501|50.00",
                      }));
    // The first invoice is only part paid: an instalment of it is still open.
    EXPECT_EQ(paidStates(), "P+ -");
}

// A power cut right after "Scadenziario aggiornato" that loses the removal
// of the payment's record, or every change of the folder's names since its
// last sync: the payment stands as told, and no start takes it back.
TEST_F(PaymentTest, APaymentToldDoneStandsAfterAPowerCut) {
    pay("150");
    const std::vector<std::string> paid = rows();
    const std::string states = paidStates();
    using Names = testsupport::PowerCut::Names;
    for (const Names names : {Names::RemovalsLost, Names::SinceFolderSync}) {
        SCOPED_TRACE("names lost: " + std::to_string(static_cast<int>(names)));
        fresh();
        table::closeAll();
        {
            testsupport::PowerCut power(names);
            pay("150");
            power.cut();
        }
        EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
        EXPECT_EQ(documents::recoverInterruptedSaves({}, {}, false), 0);
        testsupport::expectBooksAgreeAfter("the next start");
        table::closeAll();
        EXPECT_EQ(rows(), paid);
        EXPECT_EQ(paidStates(), states);
    }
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
    testsupport::LockHolder other("Q_FATTUR", testsupport::recordOfKey("Q_FATTUR", 1, "2026000002"));
    ASSERT_TRUE(other.locked());
    type("CLI1");
    keys({K_TAB});
    type("150");
    keys({K_PGDN, K_ESC});
    hl.answer(Answer::Yes);  // "Confermi il pagamento di ... euro?"
    hl.answer(Answer::Ok);   // "Una delle fatture in pagamento e' in fase di modifica"
    EXPECT_TRUE(macro::callFunction("pr41_pag_menu").logical());
    EXPECT_EQ(hl.scripted(), 0u);
    EXPECT_EQ(hl.messageBoxes().back().title, "Archivi");
    EXPECT_EQ(hl.messageBoxes().front().text, "Confermi il pagamento di 150.00 euro?");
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
    const std::uint32_t first = testsupport::recordOfKey("Q_SCARIG", 1, "2026000001  1");
    ASSERT_NE(first, 0u);
    probe([first] {  // the whole list typed as paid: another workstation pays its first row meanwhile
        ASSERT_TRUE(testsupport::changeElsewhere("Q_SCARIG", first, [](table::WorkArea& w) {
            w.fieldPut("PAGATO", Value(std::string("S")));
        }));
    });
    keys({K_PGDN, K_ESC});
    hl.answer(Answer::Yes);  // "Confermi il pagamento di ... euro?"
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

// A payment killed half-way, and another workstation at work on the same open
// item before the next start: whatever the second one stored stands, and the
// books agree after the start.
class PaymentRecoveryTest : public PaymentTest {
protected:
    void SetUp() override {
        PaymentTest::SetUp();
        // One invoice of 90.00 + 22 % (109.80), one instalment.
        makeTable("Q_FATTUR", {header("2026", "000001", {{"CODICE", "CLI1"}, {"COD_PAG", "B1"}, {"IMPORTO", 90}, {"IVA", 19.80}})});
        makeTable("Q_RIFATT", {line("2026", "000001", 1, {{"COD_ART", "ART9"}, {"QUANTIT", 1}, {"PREZZO", 90}, {"COD_IVA", "22 "}})});
        makeTable("Q_SCARIG", {due("000001", 1, Date::fromYmd(2026, 3, 1), 109.80)});
        table::closeAll();
    }
    // The payment of `amount` at another workstation whose working date is
    // `day` (its paid rows carry it): whether it was told it stored.
    bool payElsewhere(const std::string& amount, Date day) {
        return testsupport::runWorkstations(1, [&](int) { return paying(amount, day); })[0];
    }
    // The schedule, and the invoice's paid mark (a take-back stamps the
    // header it writes).
    using Paid = std::pair<std::vector<std::string>, std::string>;
    Paid paidNow() {
        Paid out{rows(), paidStates().substr(0, 1)};
        table::closeAll();
        return out;
    }
    // A payment of `amount` made on the folder put back from `fresh`: what it
    // leaves.
    Paid paidOn(const testsupport::FolderSnapshot& fresh, const char* amount) {
        fresh.restore();
        pay(amount);
        return paidNow();
    }
    // After a payment of `amount` cut short and the start: the schedule and
    // the mark as before it or as after it; as before, the payment made
    // again stands once.
    void expectWholeOrNone(const char* amount, const Paid& none, const Paid& whole) {
        const Paid now = paidNow();
        EXPECT_TRUE(now == none || now == whole) << ::testing::PrintToString(now);
        if (now == whole) return;
        pay(amount);
        EXPECT_EQ(paidNow(), whole);
        testsupport::expectBooksAgreeAfter("the payment made again");
    }
    // The same, run in the workstation's own process.
    bool paying(const std::string& amount, Date day) {
        macro::setPublic("sys_data", Value(day));
        type("CLI1");
        keys({K_TAB});
        type(amount);
        keys({K_PGDN});
        for (Answer a : {Answer::Yes, Answer::Ok, Answer::Ok, Answer::Ok}) hl.answer(a);
        try {
            macro::callFunction("pr41_pag_menu");
        } catch (const std::exception& e) {
            std::fprintf(stderr, "the second workstation ended on an error: %s\n", e.what());
            return false;
        }
        for (const auto& box : hl.messageBoxes())
            if (box.text == "Scadenziario aggiornato con successo.") return true;
        return false;
    }
};

// Two workstations paying the same instalment at once, each having listed
// it open before either holds the schedule: one pays it, the other is told
// the list changed and pays nothing.
TEST_F(PaymentRecoveryTest, TheSameItemPaidAtTwoWorkstationsAtOnceIsPaidOnce) {
    const Date day = Date::fromYmd(2026, 12, 23);
    const std::vector<bool> stored = testsupport::sameActionAtOnce("Q_SCARIG", [&](int) {
        hl.setTimedWaitsScripted(false);
        return paying("109.80", day);
    });
    EXPECT_EQ(stored[0] + stored[1], 1);
    EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
    EXPECT_EQ(testsupport::booksReport(testsupport::booksFindings()), "");
    EXPECT_EQ(rows(), std::vector<std::string>{"000001/1|S|Saldo   in FT/cash/|" + day.dtos() + "|109.80"});
    EXPECT_EQ(paidStates().substr(0, 1), "S");
}

TEST_F(PaymentRecoveryTest, APaymentCutAnywhereAndTheSameItemPaidElsewhereLeaveTheSecondPaymentStanding) {
    const testsupport::FolderSnapshot fresh(std::filesystem::current_path());
    const Date second = Date::fromYmd(2026, 12, 23);
    int kills = 0;
    for (long n = 1; n < 40; ++n) {
        SCOPED_TRACE("killed at write " + std::to_string(n));
        fresh.restore();
        const bool killed = testsupport::runUntilKilled([&](testsupport::KillingFileSystem& fs) {
            fs.alsoAtNames();
            fs.arm(n);
            pay("60");  // split: 60.00 paid, 49.80 left open
        });
        if (!killed) break;
        ++kills;
        const bool stored = payElsewhere("109.80", second);
        // The next start.
        answerOk(testsupport::recordsLeft("QSAVE_"));
        documents::recoverInterruptedSaves();
        table::closeAll();
        EXPECT_EQ(testsupport::recordsLeft("QSAVE_") + testsupport::recordsLeft("QSAVW_"), 0);
        EXPECT_EQ(testsupport::booksReport(testsupport::booksFindings()), "");
        if (stored)
            EXPECT_EQ(rows(), std::vector<std::string>{"000001/1|S|Saldo   in FT/cash/|" + second.dtos() + "|109.80"});
        else
            EXPECT_EQ(rows(), std::vector<std::string>{"000001/1| ||20260331|109.80"});
        EXPECT_EQ(paidStates().substr(0, 1), stored ? "S" : " ");
    }
    EXPECT_GT(kills, 5);
}

// A payment killed once its rows were written, then one of them changed by
// another program before the next start: the start takes the rest back,
// leaves that row as the other program left it, and says so.
// A payment that splits its row and one that pays it whole, each killed at
// the last write where its record stands, then the next start killed at each
// of its writes, then a third start: the schedule and the invoice are as
// before the payment or as after it, and the payment made again stands once.
TEST_F(PaymentRecoveryTest, TheNextStartKilledAtEachOfItsWritesThenAThirdStartLeaveThePaymentWhole) {
    const std::filesystem::path folder = std::filesystem::current_path();
    const testsupport::FolderSnapshot fresh(folder, "fresh");
    const Paid none = paidNow();
    for (const char* amount : {"60", "109.80"}) {
        SCOPED_TRACE(amount);
        const Paid whole = paidOn(fresh, amount);
        ASSERT_NE(whole, none);
        ASSERT_GT(testsupport::killAtLastRecordedStep(fresh, [&] { pay(amount); },
                                                      [] { return testsupport::recordsLeft("QSAVE_") == 1; }),
                  0);
        const testsupport::FolderSnapshot killed(folder, "killed");
        const testsupport::StartKills run =
            testsupport::startKilledAtEachWrite(killed, [&] { expectWholeOrNone(amount, none, whole); });
        std::printf("a payment of %s: its next start killed at %d writes\n", amount, run.kills);
        EXPECT_GT(run.kills, 3);
    }
}

// A payment that splits its row and one that pays it whole, at another
// workstation, the power cut at each of their writes under each way a cut
// loses the folder's names, then the next start: the schedule and the
// invoice's paid mark are as before the payment or as after it, and a
// payment left undone, made again, stands once. A write in two is cut.
TEST_F(PaymentRecoveryTest, APowerCutAtEachWriteOfAPaymentLeavesItWholeOrNone) {
    const testsupport::FolderSnapshot fresh(std::filesystem::current_path(), "fresh");
    const Paid none = paidNow();
    for (const char* amount : {"60", "109.80"}) {
        SCOPED_TRACE(amount);
        const Paid whole = paidOn(fresh, amount);
        ASSERT_NE(whole, none);
        const int cuts = testsupport::powerCutAtEachWrite(
            fresh, [&] { pay(amount); }, [&] { expectWholeOrNone(amount, none, whole); }, 2);
        std::printf("a payment of %s: the power cut at %d writes\n", amount, cuts);
        EXPECT_GT(cuts, 3);
    }
}

TEST_F(PaymentRecoveryTest, ATakeBackLeavesARowChangedSinceAndNamesIt) {
    makeTable("Q_SCARIG", {due("000001", 1, Date::fromYmd(2026, 3, 1), 60), due("000001", 2, Date::fromYmd(2026, 3, 1), 49.80)});
    table::closeAll();
    const std::uint32_t second = testsupport::recordOfKey("Q_SCARIG", 1, "2026000001  2");
    const testsupport::FolderSnapshot fresh(std::filesystem::current_path());
    // Killed at the last step the record is still there for: every row paid.
    const bool rowsWritten = testsupport::killAtLastRecordedStep(
                                 fresh, [&] { pay("109.80"); },
                                 [&] {
                                     bool paid = testsupport::recordsLeft("QSAVE_") == 1;
                                     for (const Row& r : rowsOf("Q_SCARIG", {"PAGATO"})) paid = paid && r.at("PAGATO").text() == "S";
                                     table::closeAll();
                                     return paid;
                                 }) > 0;
    ASSERT_TRUE(rowsWritten);
    ASSERT_EQ(testsupport::recordsLeft("QSAVE_"), 1);
    ASSERT_TRUE(testsupport::changeElsewhere("Q_SCARIG", second, [](table::WorkArea& w) {
        w.fieldPut("DESCRIZ", Value(std::string("Bonifico del 22/12")));
    }));
    answerOk();
    EXPECT_EQ(documents::recoverInterruptedSaves(), 1);
    table::closeAll();
    const std::string told = hl.messageBoxes().back().text;
    EXPECT_NE(told.find("Scadenze e fatture sono tornate come prima"), std::string::npos) << told;
    EXPECT_NE(told.find("Cambiati dopo l'interruzione, e lasciati come sono:\r\nQ_SCARIG record " + std::to_string(second)),
              std::string::npos)
        << testing::PrintToString(told);
    EXPECT_EQ(rows(), (std::vector<std::string>{"000001/1| ||20260331|60.00",
                                                "000001/2|S|Bonifico del 22/12|20261219|49.80"}));
    // The invoice follows its schedule: an instalment is still open.
    EXPECT_EQ(paidStates(), "P+");
    EXPECT_EQ(testsupport::booksReport(testsupport::booksFindings()), "");
}

// A payment killed once it had written everything (its invoice marked paid),
// then the invoice saved at another workstation (its stamp changed): the
// start takes the rows back, and the invoice, left as it was saved, takes
// the paid mark its rows now give.
TEST_F(PaymentRecoveryTest, AnInvoiceChangedSinceAPaymentCutShortFollowsItsRowsTakenBack) {
    const testsupport::FolderSnapshot fresh(std::filesystem::current_path());
    const bool written = testsupport::killAtLastRecordedStep(
                             fresh, [&] { pay("109.80"); },
                             [&] {
                                 const bool left = testsupport::recordsLeft("QSAVE_") == 1 && paidStates() == "S+";
                                 table::closeAll();
                                 return left;
                             }) > 0;
    ASSERT_TRUE(written);
    ASSERT_TRUE(testsupport::changeElsewhere("Q_FATTUR", 1, [](table::WorkArea& w) {
        w.fieldPut("TIMESTAMP", Value(std::string("2026122309:00:00")));
    }));
    answerOk();
    EXPECT_EQ(documents::recoverInterruptedSaves(), 1);
    table::closeAll();
    EXPECT_EQ(rows(), std::vector<std::string>{"000001/1| ||20260331|109.80"});
    EXPECT_EQ(paidStates(), " +");
    EXPECT_EQ(testsupport::booksReport(testsupport::booksFindings()), "");
}
