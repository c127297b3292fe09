// The till receipt screen end to end: keys through the event queue into the
// key form, the receipt form, the row editor and the total form, over real
// tables; the receipt rows, the movements, the screen log and the messages
// checked afterwards.
#include <gtest/gtest.h>

#include "documents/save_intent.hpp"
#include "sales/till_receipt_fixture.hpp"
#include "support/books_check.hpp"
#include "support/full_disk.hpp"
#include "support/workstations.hpp"

using namespace event;
using window::Answer;

namespace {

// One expected receipt row, in the column order the test loops over: price with VAT, signed
// quantity, takings, first discount, VAT code and sale type. The VAT code is compared unpadded
// with the three-character field, so it has to be written with its trailing blank, "22 " and not
// "22".
struct RowWant {
    const char* art;
    double prezzo, quantit, incasso, sconto;
    const char* cod_iva;
    const char* cod_ven;
};

} // namespace

// The keys and the box answer are queued first and played by run(), so the rows are checked once
// the whole session is over. One receipt covers a plain sale, a discounted article, a return, an
// unknown article and a VAT code without a rate.
TEST_F(TillReceiptTest, EachArticleTypedAppendsARowPricedWithVatFromTheArticle) {
    newReceipt();
    ring("PANE", 2);
    ring("LATTE");            // the article's discount 10 over the field's 0
    ring("SCOPA", 2, true);   // a return
    ring("NOPE");             // not an article
    hl.answer(Answer::Ok);
    // The cursor rests on the article field after a row is rung; Shift-Tab steps back to the
    // quantity and the Tab below returns to the article.
    keys({K_SH_TAB});
    type("0");                // a quantity of 0 counts as 1
    keys({K_TAB});
    ring("VARIE");            // its VAT code is not in the table: no VAT
    keys({K_ESC, K_ESC});
    run();
    EXPECT_EQ(boxes(), std::vector<std::string>{"Scontrini: Articolo Inesistente!"});
    const auto rows = receiptRows();
    // The prices are the list price plus VAT: PANE 10 at 22% gives 12.20, and two of them 24.40.
    // LATTE is 2 at 10%, so 2.20, less its 10% discount, 1.98. SCOPA, a return of two at 6.10,
    // takes the sign on both quantity and takings. The refused "NOPE" leaves no row and no gap in
    // the numbering.
    const std::vector<RowWant> want{{"PANE", 12.2, 2, 24.4, 0, "22 ", "VE"},
                                    {"LATTE", 2.2, 1, 1.98, 10, "10 ", "VE"},
                                    {"SCOPA", 6.1, -2, -12.2, 0, "22 ", "RE"},
                                    {"VARIE", 1, 1, 1, 0, "XX ", "VE"}};
    ASSERT_EQ(rows.size(), want.size());
    // The position in the list doubles as the expected ITEM, so a row stored out of order fails
    // here as well as a wrong amount.
    for (std::size_t i = 0; i < want.size(); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(want[i].art);
        EXPECT_EQ(r.at("ANNOSCO").text() + r.at("NUM_SCO").text(), "2026000001");
        EXPECT_EQ(r.at("ITEM").number(), static_cast<double>(i + 1));
        EXPECT_EQ(r.at("DAT_SCO").date(), base::Date::fromYmd(2026, 12, 19));
        EXPECT_EQ(r.at("CODICE").text(), pad("", 8));
        EXPECT_EQ(r.at("TIPOREG").text(), "A");
        EXPECT_EQ(r.at("COD_ART").text(), pad(want[i].art, 20));
        EXPECT_EQ(r.at("PREZZO").number(), want[i].prezzo);
        EXPECT_EQ(r.at("QUANTIT").number(), want[i].quantit);
        EXPECT_EQ(r.at("INCASSO").number(), want[i].incasso);
        EXPECT_EQ(r.at("SCONTO").number(), want[i].sconto);
        EXPECT_EQ(r.at("SCONTO1").number(), 0);
        EXPECT_EQ(r.at("COD_IVA").text(), want[i].cod_iva);
        EXPECT_EQ(r.at("COD_VEN").text(), want[i].cod_ven);
    }
    EXPECT_EQ(base::Trim(rows[0].at("DESCRIZ").text()), "Pane casereccio");
    EXPECT_EQ(rows[0].at("UNIMIS").text(), "KG");
    // Leaving the receipt posted it: each row a movement of kind "5" at the
    // article's list price net of the row's discounts, a return loading.
    EXPECT_EQ(tillMovements(), (std::vector<std::string>{
                                   "000001 1 PANE -2.000 10.0000 SCONTRINO  N.000001",
                                   "000001 2 LATTE -1.000 1.8000 SCONTRINO  N.000001",
                                   "000001 3 SCOPA 2.000 5.0000 SCONTRINO  N.000001",
                                   "000001 4 VARIE -1.000 1.0000 SCONTRINO  N.000001"}));
}

// A return is rung with its "Reso" mark: a quantity typed below 0 is refused
// with the word that says so, and nothing is taken off the takings.
TEST_F(TillReceiptTest, ANegativeQuantityIsRefusedAndTheReturnTakesItsMark) {
    // The refusal keeps the cursor on the quantity, which is why the 2 can be typed straight after
    // the box is answered.
    newReceipt();
    keys({K_SH_TAB});
    type("-2");
    keys({K_TAB});
    hl.answer(Answer::Ok);
    type("2");
    keys({K_TAB});
    // From the article field two Tabs reach the mark, Space sets it and two Shift-Tabs come back,
    // so that SCOPA is typed into the article field. Changing the order of the fields in the form
    // breaks this walk.
    keys({K_TAB, K_TAB, K_SPACE, K_SH_TAB, K_SH_TAB});  // the "Reso" mark
    type("SCOPA");
    keys({K_ENTER, K_ESC, K_ESC});
    run();
    EXPECT_EQ(boxes(), std::vector<std::string>{"Valore non ammesso: Valore -2.000 non ammesso:\r\nil valore non puo' "
                                                "essere negativo.\r\nPer un reso si spunta la casella Reso."});
    const auto rows = receiptRows();
    ASSERT_EQ(rows.size(), 1u);
    // The quantity was typed as 2; the mark alone turns it into -2, and the takings into -2 x 6.10
    // = -12.20.
    EXPECT_EQ(rows[0].at("QUANTIT").number(), -2);
    EXPECT_EQ(rows[0].at("INCASSO").number(), -12.2);
    EXPECT_EQ(rows[0].at("COD_VEN").text(), "RE");
}

TEST_F(TillReceiptTest, ACustomerGivesHisDiscountAndHisVatCodeToEveryRow) {
    // This customer brings a discount of 5 and the VAT code E00. One Esc leaves a receipt for the
    // key form, where the next one is opened; the second Esc at the end leaves the screen.
    customerReceipt("ROSSI");
    ring("LATTE");   // the article's 10 over the customer's 5, for this row only
    ring("PANE");
    keys({K_ESC});
    customerReceipt("VERDI");  // no VAT code of his own: the article's
    ring("PANE");
    keys({K_ESC, K_ESC});
    run();
    auto rows = receiptRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].at("CODICE").text(), pad("VERDI", 8));
    EXPECT_EQ(rows[2].at("COD_IVA").text(), "22 ");
    EXPECT_EQ(rows[2].at("PREZZO").number(), 12.2);
    // The VERDI row is dropped once checked, because the loop at the end expects E00 on whatever
    // rows remain.
    rows.pop_back();
    EXPECT_EQ(rows[0].at("CODICE").text(), pad("ROSSI", 8));
    EXPECT_EQ(rows[0].at("SCONTO").number(), 10);
    EXPECT_EQ(rows[0].at("PREZZO").number(), 2);      // rate 0: no VAT on the price
    // List price 2 with no VAT, less the article's 10%: 1.80. The two discounts are not added
    // together, which would give 15%. The next row falls back to the customer's 5: 10 less 5% is
    // 9.50.
    EXPECT_EQ(rows[0].at("INCASSO").number(), 1.8);
    EXPECT_EQ(rows[1].at("SCONTO").number(), 5);
    EXPECT_EQ(rows[1].at("INCASSO").number(), 9.5);
    for (const Row& r : rows) EXPECT_EQ(r.at("COD_IVA").text(), "E00");
}

TEST_F(TillReceiptTest, TheKeyFormProposesTheNextNumberAndOpensAnExistingReceiptWithItsDateAndCustomer) {
    // The values after the takings are the first discount, the second discount, the date, the
    // customer and the year. The 2025 receipt has the higher number, so a proposal that ignored
    // the year would come out as 000010 instead of 000004.
    stored({{"000003", 1, "PANE", 12.2, 1, 12.2, 0, 0, "20261201", "ROSSI"},
            {"000009", 1, "PANE", 12.2, 1, 12.2, 0, 0, "20251201", "", "2025"}});
    std::vector<std::string> seen;
    // The probe goes into the queue among the keys and reads the form when its turn comes, not
    // when look() is called. The results are therefore complete only after run(), and their order
    // is that of the calls.
    auto look = [&] { probe([&] { seen.push_back(keyLine() + " " + keyFieldsState()); }); };
    look();                              // the proposal: after the year's last, 000003
    keys({K_ENTER});
    type("3");                           // padded to 000003, which exists
    keys({K_UP});
    look();
    keys({K_PGDN});
    ring("LATTE");
    keys({K_ESC});
    keys({K_ENTER});
    type("12");                          // not on file: the next number instead
    keys({K_ENTER});
    look();
    keys({K_PGDN, K_ESC});               // opened and left without rows
    look();                              // the same number again
    type("0");                           // a year of 0 cannot be left
    keys({K_ENTER});
    look();
    type("2025");                        // four digits fill the field: the cursor moves on
    look();                              // 000009 exists in 2025: the next is 000010
    keys({K_ESC});
    run();
    // The two endings of the form's state: one for a proposal not yet confirmed, one for a new
    // number whose fields can be filled in. An existing receipt shows them closed, since its date
    // and customer come from the stored rows.
    const std::string fresh = " open ;open ;", open = " open N/W*,W+/B;open N/W*,W+/B;";
    EXPECT_EQ(seen, (std::vector<std::string>{"2026 000004|19-12-2026|" + fresh,
                                              "2026 000003|01-12-2026|ROSSI closed R+/W*;closed R+/W*;",
                                              "2026 000004|19-12-2026|" + open, "2026 000004|19-12-2026|" + fresh,
                                              "0000 000004|19-12-2026|" + fresh, "2025 000010|19-12-2026|" + open}));
    const auto rows = receiptRows();
    ASSERT_EQ(rows.size(), 3u);          // nothing stored for the receipt left empty
    // The row rung on the reopened receipt goes to the end of the table but takes the receipt's
    // next ITEM, its date of 1 December and its customer, not the current day and a blank code.
    EXPECT_EQ(rows[2].at("NUM_SCO").text(), "000003");
    EXPECT_EQ(rows[2].at("ITEM").number(), 2);
    EXPECT_EQ(rows[2].at("DAT_SCO").date(), base::Date::fromYmd(2026, 12, 1));
    EXPECT_EQ(rows[2].at("CODICE").text(), pad("ROSSI", 8));
}

TEST_F(TillReceiptTest, RoundingSpreadsTheLowerTotalOverTheRowsAsSecondDiscounts) {
    // t0 is the receipt's present total and t1 the lower one wanted; the rows have to add up to t1
    // to the cent afterwards.
    struct Case {
        const char* name;
        std::vector<Stored> rows;
        double t0, t1;
        std::vector<std::pair<double, double>> want;  // INCASSO, SCONTO1 per row
    };
    // Takings are scaled by t1/t0 and rounded to cents. In the first case 10 x 29.99/30 rounds
    // back to 10.00 three times, so the missing cent comes off the last row, whose second discount
    // stays 0. In the second, 12.20 x 18/18.95 gives 11.59, which is 5% below 12.20, and 6.75
    // becomes 6.41, which is 5.04% below: the second discount is measured on the amount left after
    // the first.
    const std::vector<Case> cases{
        {"the difference left by the scaling goes on the last row",
         {{"000001", 1, "A", 10, 1, 10}, {"000001", 2, "A", 10, 1, 10}, {"000001", 3, "A", 10, 1, 10}},
         30, 29.99, {{10, 0}, {10, 0}, {9.99, 0}}},
        {"rows with and without a first discount",
         {{"000001", 1, "A", 12.2, 1, 12.2}, {"000001", 2, "B", 2.5, 3, 6.75, 10}},
         18.95, 18, {{11.59, 5}, {6.41, 5.04}}},
        {"a row of price 0 counts its full amount as 1",
         {{"000001", 1, "A", 0, 1, 0}, {"000001", 2, "B", 10, 1, 10}},
         10, 5, {{0, 100}, {5, 50}}},
        {"a return row is scaled and keeps its second discount",
         {{"000001", 1, "A", 20, 1, 20}, {"000001", 2, "B", 10, -1, -10, 0, 7}},
         10, 9, {{18, 10}, {-9, 7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stored(c.rows);
        // roundReceipt works on the rows of the receipt in scope, so the scope has to be set after
        // the table is filled and before the call.
        scopeReceipt("2026000001");
        EXPECT_TRUE(sales::roundReceipt(c.t0, c.t1));
        const auto rows = receiptRows();
        ASSERT_EQ(rows.size(), c.want.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].at("INCASSO").number(), c.want[i].first) << i;
            EXPECT_EQ(rows[i].at("SCONTO1").number(), c.want[i].second) << i;
        }
        // The rounding takes record locks; one left behind would keep the rows from the other
        // workstations.
        EXPECT_TRUE(table::current()->lockList().empty());
        table::closeAll();
    }
    EXPECT_TRUE(hl.messageBoxes().empty());
}

// A rounding killed at a write along the way: after the next start every
// row is rounded or none is.
TEST_F(TillReceiptTest, ARoundingKilledHalfWayIsWrittenWholeAtTheNextStart) {
    // The loop kills the rounding at its first write, then at its second, and so on, until a run
    // gets through without being killed. The number of writes is thus found by the test and need
    // not be updated when the save changes.
    int kills = 0, rounded = 0;
    for (long n = 1;; ++n) {
        SCOPED_TRACE("killed at write " + std::to_string(n));
        table::closeAll();
        // Four rows of 10 brought from 40 to 36 make a half-done rounding visible in the sum: with
        // rows going from 10 to 9, a partial result would add up to 39, 38 or 37.
        stored({{"000001", 1, "A", 10, 1, 10}, {"000001", 2, "A", 10, 1, 10}, {"000001", 3, "A", 10, 1, 10},
                {"000001", 4, "A", 10, 1, 10}});
        const bool died = testsupport::runUntilKilled([&](testsupport::KillingFileSystem& fs) {
            scopeReceipt("2026000001");
            // Armed after the receipt is scoped, so that the count starts with the rounding's own
            // writes.
            fs.arm(n);
            sales::roundReceipt(40, 36);
        });
        // The killed run leaves its tables open; they are closed before the recovery, which has to
        // work from what reached the disk, as after a real restart.
        table::closeAll();
        documents::recoverInterruptedSaves({}, {}, false);
        table::closeAll();
        // A save record still present would be taken up again at a later start, over rows that may
        // have changed in the meantime.
        EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
        testsupport::expectBooksAgreeAfter("the next start");
        double sum = 0;
        for (const Row& r : receiptRows()) sum += r.at("INCASSO").number();
        EXPECT_TRUE(base::Round(sum, 2) == 40 || base::Round(sum, 2) == 36) << sum;
        rounded += base::Round(sum, 2) == 36;
        // Tested after the checks, so the run that was not killed is checked too.
        if (!died) break;
        ++kills;
    }
    EXPECT_GT(kills, 3);
    // The run that gets through adds at most one to this count. More than one means that at least
    // one killed rounding was carried to its end by the recovery, and not merely undone.
    EXPECT_GT(rounded, 1);
}

TEST_F(TillReceiptTest, AReceiptOfTotalZeroOrWithARowInUseElsewhereIsNotRounded) {
    // A row discounted by 100% makes the total zero, and there is no ratio by which to scale it.
    stored({{"000001", 1, "A", 10, 1, 0, 0, 100}});
    scopeReceipt("2026000001");
    hl.answer(Answer::Ok);
    EXPECT_FALSE(sales::roundReceipt(0, -1));
    table::closeAll();
    {
        stored({{"000001", 1, "A", 10, 1, 10}, {"000001", 2, "B", 10, 1, 10}});
        // Another holder keeps the second record locked while the first is free. A rounding that
        // wrote rows as it locked them would already have changed the first one when it met the
        // lock.
        testsupport::LockHolder other("SCONTRI", 2);
        ASSERT_TRUE(other.locked());
        scopeReceipt("2026000001");
        keys({K_ESC});                  // the retries given up
        hl.answer(Answer::Ok);          // "L'operazione sul file e' stata interrotta..."
        hl.answer(Answer::Ok);
        EXPECT_FALSE(sales::roundReceipt(20, 15));
        table::closeAll();
    }
    // Read after the holder has gone out of scope. The first row, which could have been locked,
    // must still have its full 10 and no second discount.
    const auto rows = receiptRows();
    EXPECT_EQ(rows[0].at("INCASSO").number(), 10);
    EXPECT_EQ(rows[0].at("SCONTO1").number(), 0);
    const auto b = boxes();
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0], "Errore: Il totale dello scontrino e' zero:\r\nnon c'e' importo da arrotondare.\r\n\r\nLo scontrino "
                    "non e' stato modificato.");
    EXPECT_EQ(b[2], "Errore: Arrotondamento non eseguito: una riga dello scontrino\r\ne' in uso presso un'altra "
                    "postazione.\r\n\r\nLo scontrino non e' stato modificato ne' stampato.");
}

TEST_F(TillReceiptTest, ConfirmingALowerTotalRoundsTheRowsThenPrintsTheReceipt) {
    // The same amounts as in the rounding test above, this time through the total form: the first
    // PgDn opens it, 18 replaces the proposed 18.95 and the second PgDn confirms.
    receiptPrinter();
    stored({{"000001", 1, "PANE", 12.2, 1, 12.2}, {"000001", 2, "LATTE", 2.5, 3, 6.75, 10}});
    openNumber("1");
    keys({K_PGDN});
    type("18");
    keys({K_PGDN});
    // Confirming leads to the choice of printer, so an answer has to be waiting for it.
    hl.answerPrinter(window::PrinterChoice{"Cassa", 1});
    keys({K_ESC});
    run();
    const auto rows = receiptRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].at("INCASSO").number(), 11.59);
    EXPECT_EQ(rows[0].at("SCONTO1").number(), 5);
    EXPECT_EQ(rows[1].at("INCASSO").number(), 6.41);
    EXPECT_EQ(rows[1].at("SCONTO1").number(), 5.04);
    ASSERT_EQ(hl.prints().jobs().size(), 1u);
    EXPECT_EQ(hl.prints().jobs()[0]->title, "Scontrino");
    EXPECT_TRUE(hl.messageBoxes().empty());
    // The confirmed receipt is posted as well, with one movement for each of its two rows.
    EXPECT_EQ(tillMovements().size(), 2u);
}

TEST_F(TillReceiptTest, AHigherTotalIsRefusedAndNothingIsPrintedOrPosted) {
    receiptPrinter();
    stored({{"000001", 1, "PANE", 12.2, 1, 12.2}});
    openNumber("1");
    keys({K_PGDN});
    type("20");
    keys({K_PGDN});
    hl.answer(Answer::Ok);
    // Starts from a value the table cannot give here, so that the 0 expected below can come only
    // from the probe having run.
    std::size_t movements = 99;
    // The movements are counted here, between the refusal and the leave, because leaving a receipt
    // posts it and would hide a posting made by the refused confirmation.
    probe([&] { movements = tillMovements().size(); });
    keys({K_PGDN, K_ESC});              // the total form again, left with Esc
    keys({K_ESC, K_ESC});
    run();
    EXPECT_EQ(boxes(), std::vector<std::string>{"Errore: Importo arrotondato MAGGIORE del totale originale"});
    EXPECT_EQ(movements, 0u);
    EXPECT_TRUE(hl.prints().jobs().empty());
    EXPECT_EQ(receiptRows()[0].at("INCASSO").number(), 12.2);
}

TEST_F(TillReceiptTest, DeletingAReceiptAsksWithNoAsDefaultThenRemovesItsRowsAndItsMovements) {
    stored({{"000001", 1, "PANE", 12.2, 1, 12.2}, {"000001", 2, "SCOPA", 6.1, 1, 6.1},
            {"000002", 1, "PANE", 12.2, 1, 12.2}});
    openNumber("1");
    // Posting first gives the deletion some movements to remove; without this leave the last check
    // on them would prove nothing.
    keys({K_ESC});                        // left once: posted
    openNumber("1");
    keys({K_PGUP});
    hl.answer(Answer::No);                // "Confermi cancellazione Scontrino?"
    std::size_t before = 0;
    // Taken after the No: the two movements must still be there, so a refused deletion has touched
    // nothing.
    probe([&] { before = tillMovements().size(); });
    keys({K_PGUP});
    hl.answer(Answer::Yes);
    hl.answer(Answer::Ok);                // "Scontrino 2026/000001 cancellato."
    newReceipt();                         // a new receipt deleted without rows
    keys({K_PGUP});
    hl.answer(Answer::Yes);
    hl.answer(Answer::Ok);
    keys({K_ESC});
    run();
    EXPECT_EQ(before, 2u);
    // Three questions and two notices: the deletion refused, the one confirmed with its notice,
    // and that of the receipt without rows with its own.
    ASSERT_EQ(hl.messageBoxes().size(), 5u);
    EXPECT_EQ(hl.messageBoxes()[0].defaultButton, 2);
    EXPECT_EQ(boxes()[2], "cancellazione Scontrino: Scontrino 2026/000001 cancellato.");
    // The empty receipt was given 000003, the number after the highest on file, 000002. It has no
    // rows to remove, yet it is reported and logged like the other.
    EXPECT_EQ(boxes()[4], "cancellazione Scontrino: Scontrino 2026/000003 cancellato.");
    const auto rows = receiptRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("NUM_SCO").text(), "000002");
    EXPECT_TRUE(tillMovements().empty());
    // The newest line comes first, so the receipt deleted last heads the log.
    EXPECT_EQ(screenLog(), "Cancellazione SCONRINO n. 2026000003\r\nCancellazione SCONRINO n. 2026000001\r\n");
    EXPECT_EQ(logFileRows(), 0u);
}

TEST_F(TillReceiptTest, TheRowEditorTurnsNewTakingsIntoASecondDiscountOrANewPrice) {
    // A row as stored, the takings typed over it and the four values wanted back. The quantity is
    // left out of the results because the editor must reach the new takings without changing it.
    struct Case {
        double prezzo, quantit, sconto;
        const char* typed;
        double wantPrezzo, wantSconto, wantSconto1, wantIncasso;
    };
    // Lower takings become a second discount: 15 against 10 x 2 = 20 is 25%. Higher ones, or ones
    // of the opposite sign, become a price, 25 / 2 = 12.50 or -5 / 2 = -2.50, with the discounts
    // cleared. A return is repriced even when its amount shrinks: -15 / -2 = 7.50. A price of 0
    // counts as 1, so 0.40 is a discount of 60%. Typing the present takings, 9 after the first
    // discount, changes nothing.
    const std::vector<Case> cases{
        {10, 2, 0, "15", 10, 0, 25, 15},
        {10, 2, 0, "25", 12.5, 0, 0, 25},
        {10, 2, 0, "-5", -2.5, 0, 0, -5},
        {10, -2, 0, "-15", 7.5, 0, 0, -15},
        {0, 1, 0, "0.40", 0, 0, 60, 0.4},
        {10, 1, 10, "9", 10, 10, 0, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The takings are worked out from price, quantity and first discount, so the row the
        // editor opens is consistent and the change comes from the typed amount alone.
        stored({{"000001", 1, "PANE", c.prezzo, c.quantit, c.prezzo * c.quantit * (1 - c.sconto / 100), c.sconto}});
        openNumber("1");
        chooseRow(0);
        keys({K_ENTER});                  // the description as it is
        type(c.typed);
        keys({K_PGDN});
        // One Esc for the receipt and one for the screen; run() returns when the screen is left,
        // and the next case starts it afresh.
        keys({K_ESC, K_ESC});
        run();
        const auto rows = receiptRows();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].at("PREZZO").number(), c.wantPrezzo);
        EXPECT_EQ(rows[0].at("SCONTO").number(), c.wantSconto);
        EXPECT_EQ(rows[0].at("SCONTO1").number(), c.wantSconto1);
        EXPECT_EQ(rows[0].at("INCASSO").number(), c.wantIncasso);
    }
    EXPECT_TRUE(hl.messageBoxes().empty());
}

TEST_F(TillReceiptTest, TheRowEditorChangesTheDescriptionAndDeletesARowRenumberingTheOthers) {
    stored({{"000001", 1, "PANE", 12.2, 1, 12.2}, {"000001", 2, "SCOPA", 6.1, 1, 6.1},
            {"000001", 3, "LATTE", 2.2, 1, 2.2}});
    // The row to delete is the middle one: the numbering has to close the gap, which deleting the
    // last would not show.
    openNumber("1");
    chooseRow(0);                         // the browse opens on the first row
    type("pane fresco");
    keys({K_PGDN});
    keys({K_DOWN, K_ENTER});              // the second row
    keys({K_PGUP});
    hl.answer(Answer::Ok);                // "Confermi cancellazione Record?"
    keys({K_ESC, K_ESC});
    run();
    const auto rows = receiptRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(base::Trim(rows[0].at("COD_ART").text()) + std::to_string(static_cast<int>(rows[0].at("ITEM").number())),
              "PANE1");
    // LATTE was row 3 and has moved up to 2. Article and number are compared as one text, so a
    // number given to the wrong row fails too.
    EXPECT_EQ(base::Trim(rows[1].at("COD_ART").text()) + std::to_string(static_cast<int>(rows[1].at("ITEM").number())),
              "LATTE2");
    // Typed in small letters and stored in capitals.
    EXPECT_EQ(base::Trim(rows[0].at("DESCRIZ").text()), "PANE FRESCO");
    // The leave posts the rows that remain; the deleted SCOPA has no movement.
    EXPECT_EQ(tillMovements().size(), 2u);
}

TEST_F(TillReceiptTest, AReadOnlyUserOnlyLooksAtTheReceipt) {
    // The user's level is set before the receipt is opened, as it decides what the form shows and
    // which keys it obeys.
    setPublic("sys_liv", 3);
    // The receipt's rows of two categories, another receipt of the day and
    // one of another day.
    stored({{"000001", 1, "PANE", 12.2, 1, 12.2}, {"000002", 1, "SCOPA", 5, 1, 5}, {"000001", 2, "SCOPA", 6.1, 1, 6.1},
            {"000003", 1, "PANE", 7, 1, 7, 0, 0, "20261218"}, {"000001", 3, "LATTE", 2.2, 1, 2.2}});
    std::string shown;
    openNumber("1");
    // The screen is copied while the receipt is open; after run() the form is gone.
    probe([&] { shown = screen(); });
    keys({K_PGUP});                       // nothing
    keys({K_PGDN});                       // back to the key form
    keys({K_ESC});
    run();
    EXPECT_EQ(shown.find("Sconto"), std::string::npos);
    EXPECT_EQ(shown.find("Converti Scontrino"), std::string::npos);
    // 12.20 + 6.10 + 2.20. The rows of the other receipts stored in between must not be counted.
    EXPECT_NE(shown.find("TOTALE SCONTRINO  :          20.50"), std::string::npos) << shown;
    // The box of the categories, in the order they are met, and the day's
    // takings of every receipt of the date.
    EXPECT_NE(shown.find("Totali per categoria statistica"), std::string::npos) << shown;
    // PANE 12.20 and LATTE 2.20 share a category though another stands between them, so the totals
    // are gathered by category and not by runs of neighbouring rows.
    const std::size_t ali = shown.find("ALI|Alimentari          |         14.40");
    const std::size_t cas = shown.find("CAS|Casa                |          6.10");
    EXPECT_NE(ali, std::string::npos) << shown;
    EXPECT_NE(cas, std::string::npos) << shown;
    EXPECT_LT(ali, cas);
    // 20.50 for this receipt plus 5.00 for 000002. Receipt 000003 is dated the day before and its
    // 7.00 stays out.
    EXPECT_NE(shown.find("Totale Giornaliero:          25.50"), std::string::npos) << shown;
    EXPECT_TRUE(hl.messageBoxes().empty());
    // For this user leaving the receipt does not post it, unlike the leaves in the other tests.
    EXPECT_TRUE(tillMovements().empty());
    EXPECT_EQ(receiptRows().size(), 5u);   // nothing deleted
}

TEST_F(TillReceiptTest, EveryLeaveRebuildsTheMovementsInTheOldSlots) {
    stored({{"000001", 1, "PANE", 12.2, 2, 24.4}, {"000001", 2, "PANE", 12.2, 1, 12.2}});
    // The first leave posts both rows. The second, after a row is deleted, has to replace those
    // movements rather than add to them.
    openNumber("1");
    keys({K_ESC});
    openNumber("1");
    chooseRow(1);                         // the second row goes
    keys({K_PGUP});
    hl.answer(Answer::Ok);
    keys({K_ESC, K_ESC});
    run();
    EXPECT_EQ(tillMovements(), std::vector<std::string>{"000001 1 PANE -2.000 10.0000 SCONTRINO  N.000001"});
    // Two slots were written, one is taken again, the other stays deleted.
    EXPECT_EQ(recordCount("Q_MOVMAG"), 4u + 2u);
    // The article's stock is a figure of its own beside the movements, so a rebuild has to correct
    // it as well: two pieces sold in the end, not the three of the first leave.
    EXPECT_EQ(rowsOf("Q_ARTICO", {"COD_ART", "GIACENZ"})[0].at("GIACENZ").number(), 998);
}

// A data folder that takes no record: the leave posts nothing, says so, and
// the receipt's stock is posted at the next leave that can record it.
TEST_F(TillReceiptTest, AFolderThatTakesNoRecordPostsNothingAndSaysSo) {
    stored({{"000001", 1, "PANE", 12.2, 2, 24.4}});
    // The test keeps its own pointer because it fills the disk after handing it to the table
    // layer. The receipt is stored before that, while writing still works.
    auto disk = std::make_shared<testsupport::FullDisk>();
    table::setFileSystem(disk);
    disk->fill(".TXT");
    openNumber("1");
    hl.answer(Answer::Ok);
    keys({K_ESC, K_ESC});
    run();
    // The usual file system is put back before the second leave below, which needs to write.
    table::setFileSystem(nullptr);
    EXPECT_EQ(tillMovements(), std::vector<std::string>{});
    EXPECT_EQ(boxes(), std::vector<std::string>{"Scontrino: Il magazzino dello scontrino non e' stato aggiornato:\r\n"
                                                "impossibile scrivere nella cartella dei dati."});
    // The failed leave must not leave a partial save record behind for the next start to find.
    EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
    // Opening and leaving is enough to post: the receipt is rebuilt from its rows even though none
    // has changed.
    openNumber("1");
    keys({K_ESC, K_ESC});
    run();
    EXPECT_EQ(tillMovements(), std::vector<std::string>{"000001 1 PANE -2.000 10.0000 SCONTRINO  N.000001"});
}

TEST_F(TillReceiptTest, InProductionModeTheArticlesArePostedWithoutTheirBills) {
    // KIT has a bill of two SCOPA apiece and ten pieces loaded the year before. Selling one must
    // unload the KIT itself.
    company({{"MAGAZZ", "P"}});
    appendRows("Q_ARTICO", {{{"COD_ART", "KIT"}, {"DESCRIZ", "Kit"}, {"PREZZO", 50.0}, {"COD_IVA", "22"},
                             {"PRIMARI", "S"}}});
    makeTable("Q_DIBASE", {{{"COD_ART", "KIT"}, {"COD_ART1", "SCOPA"}, {"CONSUM", 2}, {"COMPOSIT", "E"}}});
    appendRows("Q_MOVMAG", {{{"ANNOMAG", "2025"}, {"NUM_MAG", "000005"}, {"COD_ART", "KIT"}, {"QUANTIT", 10},
                             {"NMAG", "01"}}});
    newReceipt();
    ring("KIT");
    ring("PANE", 1, true);
    keys({K_ESC, K_ESC});
    run();
    // A posting that followed the bill would show a SCOPA movement of -2. The return of PANE loads
    // one piece, as it does outside this mode.
    EXPECT_EQ(tillMovements(), (std::vector<std::string>{"000001 1 KIT -1.000 50.0000 SCONTRINO  N.000001",
                                                          "000001 2 PANE 1.000 10.0000 SCONTRINO  N.000001"}));
}
