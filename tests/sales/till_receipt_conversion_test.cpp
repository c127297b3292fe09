// The conversion of till receipts into sales invoices through the receipt
// screen's button: the invoice header and rows as written, the numbering in
// the receipt's year and in series "0", the receipt gone and the goods
// posted once; and the conversions that cannot be carried through, which
// leave no invoice and the receipt as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>

#include "documents/save_intent.hpp"
#include "documents/totals.hpp"
#include "sales/prints/fattura_pa.hpp"
#include "sales/till_receipt_fixture.hpp"
#include "shell/intent_record.hpp"
#include "support/books_check.hpp"
#include "support/power_cut.hpp"
#include "support/required_tool.hpp"
#include "support/start_kills.hpp"
#include "support/temp_dir.hpp"
#include "support/workstations.hpp"

using namespace event;
using window::Answer;

class TillReceiptConversionTest : public TillReceiptTest {
protected:
    void SetUp() override {
        TillReceiptTest::SetUp();
        company({{"COD_VEN", "VE"}, {"SERIEFT", "1"}});
        // The last invoice is of the year before, and the company's own series has one of this year.
        makeTable("Q_FATTUR", {header("2026", "100003", {{"DAT_FAT", base::Date::fromYmd(2026, 3, 1)}}),
                               header("2025", "000007", {{"DAT_FAT", base::Date::fromYmd(2025, 12, 30)}})});
        for (const char* before : {"fattura 2026100003: numerata", "fattura 2025000007: numerata"})
            testsupport::leavesBrokenBooks("the invoices before stand for the numbering alone, without rows", before);
    }
    // Opens receipt `num` and asks for its conversion, answering the question.
    void convert(const std::string& num, Answer a = Answer::Yes) {
        openNumber(num);
        keys({sales::kConvertEvent});
        hl.answer(a);                     // "Vuoi convertire questo scontrino in fattura?"
    }
    // Receipt 1 opened and converted, the invoice entry left at once;
    // `opened` runs once the receipt is open.
    void convertAndLeave(const std::function<void()>& opened = {}) {
        convertReceipt1(opened);
        run();
    }
    std::vector<Row> invoices() {
        return rowsOf("Q_FATTUR", {"ANNOFAT", "NUM_FAT", "DAT_FAT", "TIPO", "CODICE", "RAG_SOC", "COD_VEN", "TRASPOR",
                                   "MAGASN", "NMAG", "TIMESTAMP", "IMPORTO", "IVA"});
    }
    std::vector<Row> invoiceRows() {
        return rowsOf("Q_RIFATT", {"ANNOFAT", "NUM_FAT", "ITEM", "TIPOREG", "COD_ART", "DESCRIZ", "UNIMIS", "QUANTIT",
                                   "PREZZO", "COD_IVA", "SCONTO", "SCONTO1", "CAMBIO"});
    }
    std::vector<std::string> movementsOf(const std::string& zz) {
        std::vector<std::string> out;
        for (const Row& m : rowsOf("Q_MOVMAG", {"ZZ", "NUM_BOL", "ITEM", "COD_ART", "QUANTIT"}))
            if (m.at("ZZ").text() == zz)
                out.push_back(m.at("NUM_BOL").text() + " " + std::to_string(static_cast<int>(m.at("ITEM").number())) +
                              " " + base::Trim(m.at("COD_ART").text()) + " " +
                              base::Alltrim(base::Str(m.at("QUANTIT").number(), 12, 3)));
        return out;
    }
};

TEST_F(TillReceiptConversionTest, TwoReceiptsBecomeTwoInvoicesOfTheirYearAndLeaveTheirGoodsPostedOnce) {
    stored({{"000001", 1, "PANE", 12.2, 2, 21.96, 10, 0, "20261219", "ROSSI"},
            {"000001", 2, "LATTE", 2.2, 1, 2.09, 0, 5.04, "20261219", "ROSSI"},
            {"000001", 3, "SCOPA", 6.1, -1, -6.1, 0, 0, "20261219", "ROSSI"},
            {"000001", 4, "VARIE", 1, 1, 1, 0, 0, "20261219", "ROSSI"},
            {"000002", 1, "PANE", 12.2, 1, 12.2}});
    // The rows' VAT codes as the row entry gives them.
    table::closeAll();
    ASSERT_EQ(table::use("SCONTRI", table::OpenMode::Exclusive), table::OpenResult::Ok);
    const char* codes[] = {"22", "10", "22", "XX", "22"};
    int i = 0;
    table::current()->setOrder(1);  // the rows by receipt and row, wherever they lie
    for (table::current()->goTop(); !table::current()->eof(); table::current()->skip(1))
        table::current()->fieldPut("COD_IVA", base::Value(std::string(codes[i++])));
    table::closeAll();

    openNumber("1");
    keys({K_ESC});                        // left once: the receipt's movements are there
    convert("1");
    hl.answer(Answer::Ok);                // "Conversione scontrino 2026/000001 in fattura 2026/000001"
    keys({K_ESC});                        // the invoice entry opened on its key form
    convert("2");
    hl.answer(Answer::Ok);
    keys({K_ESC, K_ESC});
    run();

    const std::string question = "Conversione: Vuoi convertire questo scontrino in fattura?\r\n(lo scontrino verra' cancellato)";
    EXPECT_EQ(boxes(), (std::vector<std::string>{question, "Conversione: Conversione scontrino 2026/000001 in fattura 2026/000001",
                                                  question, "Conversione: Conversione scontrino 2026/000002 in fattura 2026/000002"}));
    EXPECT_EQ(screenLog(), "SCONTRINO 2026/000002 -> FATTURA 2026/000002\r\nSCONTRINO 2026/000001 -> FATTURA 2026/000001\r\n");
    EXPECT_TRUE(receiptRows().empty());

    const auto h = invoices();
    ASSERT_EQ(h.size(), 4u);  // 2025/000007, the two new ones, 2026/100003
    const Row& a = h[1];
    EXPECT_EQ(a.at("ANNOFAT").text() + a.at("NUM_FAT").text(), "2026000001");
    EXPECT_EQ(a.at("DAT_FAT").date(), base::Date::fromYmd(2026, 12, 19));
    EXPECT_EQ(a.at("TIPO").text() + a.at("CODICE").text(), "C" + pad("ROSSI", 8));
    EXPECT_EQ(base::Trim(a.at("RAG_SOC").text()), "Rossi Mario");
    EXPECT_EQ(a.at("COD_VEN").text(), "VE");
    EXPECT_EQ(base::Trim(a.at("TRASPOR").text()), "Vendita");
    EXPECT_EQ(a.at("MAGASN").text() + a.at("NMAG").text(), "S01");
    EXPECT_EQ(a.at("TIMESTAMP").text(), "2026121910:42:17");
    // 10.00 x 2 less 10%, 2.00 less 5.04%, a return of 5.00 and 1.00 kept: 18.00 + 1.90 - 5.00 + 1.00.
    EXPECT_EQ(a.at("IMPORTO").number(), 15.9);
    // Stored as the invoice entry stores it: the VAT of its rows by code
    // (13.00 at 22 %, 1.90 at 10 %, 1.00 at no rate), and what it is due
    // scheduled, whether or not the cashier opens it.
    EXPECT_EQ(a.at("IVA").number(), 3.05);
    const Row& b = h[2];
    EXPECT_EQ(b.at("ANNOFAT").text() + b.at("NUM_FAT").text(), "2026000002");
    EXPECT_EQ(b.at("CODICE").text() + base::Trim(b.at("RAG_SOC").text()), pad("", 8));
    EXPECT_EQ(b.at("IMPORTO").number(), 10);
    EXPECT_EQ(b.at("IVA").number(), 2.2);
    std::map<std::string, double> due;
    for (const Row& d : rowsOf("Q_SCARIG", {"TIPODOC", "ANNOFAT", "NUM_FAT", "IMPO"}))
        due[d.at("TIPODOC").text() + d.at("ANNOFAT").text() + d.at("NUM_FAT").text()] += d.at("IMPO").number();
    EXPECT_EQ(due, (std::map<std::string, double>{{"FT2026000001", 18.95}, {"FT2026000002", 12.2}}));
    testsupport::expectBooksAgreeAfter("the conversions");

    struct Want {
        const char* num;
        int item;
        const char* art;
        double quantit, prezzo, sconto, sconto1;
        const char* iva;
    };
    const std::vector<Want> want{{"000001", 1, "PANE", 2, 10, 10, 0, "22 "},
                                 {"000001", 2, "LATTE", 1, 2, 5.04, 0, "10 "},
                                 {"000001", 3, "SCOPA", -1, 5, 0, 0, "22 "},
                                 {"000001", 4, "VARIE", 1, 1, 0, 0, "XX "},
                                 {"000002", 1, "PANE", 1, 10, 0, 0, "22 "}};
    const auto rows = invoiceRows();
    ASSERT_EQ(rows.size(), want.size());
    for (std::size_t k = 0; k < want.size(); ++k) {
        SCOPED_TRACE(k);
        const Row& r = rows[k];
        EXPECT_EQ(r.at("ANNOFAT").text() + r.at("NUM_FAT").text(), std::string("2026") + want[k].num);
        EXPECT_EQ(r.at("ITEM").number(), want[k].item);
        EXPECT_EQ(r.at("TIPOREG").text(), "A");
        EXPECT_EQ(r.at("COD_ART").text(), pad(want[k].art, 20));
        EXPECT_EQ(r.at("QUANTIT").number(), want[k].quantit);
        EXPECT_EQ(r.at("PREZZO").number(), want[k].prezzo);
        EXPECT_EQ(r.at("SCONTO").number(), want[k].sconto);
        EXPECT_EQ(r.at("SCONTO1").number(), want[k].sconto1);
        EXPECT_EQ(r.at("COD_IVA").text(), want[k].iva);
        EXPECT_EQ(r.at("CAMBIO").number(), 1);
    }
    EXPECT_EQ(base::Trim(rows[0].at("DESCRIZ").text()), "Riga 1");

    EXPECT_TRUE(movementsOf("5").empty());
    EXPECT_EQ(movementsOf("4"), (std::vector<std::string>{"000001 1 PANE -2.000", "000001 2 LATTE -1.000",
                                                         "000001 3 SCOPA 1.000", "000001 4 VARIE -1.000",
                                                         "000002 1 PANE -1.000"}));
}

TEST_F(TillReceiptConversionTest, AReceiptOfAnEarlierYearBecomesAnInvoiceOfThatYearOnItsLastDay) {
    stored({{"000004", 1, "PANE", 12.2, 1, 12.2, 0, 0, "20251230", "", "2025"}});
    type("2025");                         // four digits fill the year: the cursor moves on
    type("4");
    keys({K_PGDN, sales::kConvertEvent});
    hl.answer(Answer::Yes);
    hl.answer(Answer::Ok);
    keys({K_ESC, K_ESC});                 // the invoice entry, then the receipts
    run();
    const auto h = invoices();
    ASSERT_EQ(h.size(), 3u);
    // In key order: 2025/000007, the new 2025/000008, 2026/100003.
    EXPECT_EQ(h[1].at("ANNOFAT").text() + h[1].at("NUM_FAT").text(), "2025000008");
    EXPECT_EQ(h[1].at("DAT_FAT").date(), base::Date::fromYmd(2025, 12, 31));
}

TEST_F(TillReceiptConversionTest, AnsweringNoOrAnEmptyReceiptChangesNothing) {
    stored({{"000001", 1, "PANE", 12.2, 1, 12.2}});
    convert("1", Answer::No);
    keys({K_ESC});
    newReceipt();
    keys({sales::kConvertEvent});
    hl.answer(Answer::Yes);
    hl.answer(Answer::Ok);                // "Scontrino vuoto!"
    keys({K_ESC, K_ESC});
    run();
    ASSERT_EQ(hl.messageBoxes().size(), 3u);
    EXPECT_EQ(hl.messageBoxes()[0].defaultButton, 2);
    EXPECT_EQ(boxes()[2], "Conversione in fattura: Scontrino vuoto!");
    EXPECT_EQ(invoices().size(), 2u);
    EXPECT_EQ(receiptRows().size(), 1u);
}

TEST_F(TillReceiptConversionTest, AReceiptRowInUseAtAnotherTillStopsTheConversionBeforeAnythingIsWritten) {
    stored({{"000001", 1, "PANE", 12.2, 1, 12.2}, {"000001", 2, "LATTE", 2.2, 1, 2.2}});
    auto other = std::make_unique<testsupport::LockHolder>("SCONTRI", 2);
    ASSERT_TRUE(other->locked());
    convert("1");
    keys({K_ESC});                        // the retries given up
    hl.answer(Answer::Ok);                // "L'operazione sul file e' stata interrotta..."
    hl.answer(Answer::Ok);                // "Scontrino bloccato."
    // The end of that pass, then the receipt form left: each time the
    // posting waits for the row held, is given up too and stays recorded for
    // the next start; then the key form.
    for (int pass = 0; pass < 2; ++pass) {
        keys({K_ESC});
        if (pass == 1) keys({K_ESC});
        hl.answer(Answer::Ok);            // "L'operazione sul file e' stata interrotta..."
        hl.answer(Answer::Ok);
    }
    keys({K_ESC});
    run();
    ASSERT_EQ(hl.messageBoxes().size(), 7u);
    EXPECT_EQ(boxes()[2], "Conversione in fattura: Scontrino bloccato.");
    for (int at : {4, 6})
        EXPECT_EQ(boxes()[at], "Scontrino: Il magazzino dello scontrino non e' stato aggiornato:\r\nuna riga dello "
                               "scontrino e' in uso presso un'altra postazione.\r\n\r\nSara' aggiornato al prossimo "
                               "avvio.");
    EXPECT_EQ(invoices().size(), 2u);
    EXPECT_EQ(receiptRows().size(), 2u);
    EXPECT_TRUE(shell::intentLeft("pr49s_mag"));
    // The row let go, the next start posts the receipt.
    other.reset();
    table::closeAll();
    documents::recoverInterruptedSaves({}, {}, false);
    table::closeAll();
    EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
    testsupport::expectBooksAgreeAfter("the next start");
}

TEST_F(TillReceiptConversionTest, InvoiceRowsThatCannotBeAppendedTakeTheInvoiceBackAndKeepTheReceipt) {
    stored({{"000001", 1, "PANE", 12.2, 1, 12.2}, {"000001", 2, "LATTE", 2.2, 1, 2.2}});
    makeTable("Q_RIFATT", {line("2026", "100003", 1, {{"COD_ART", "PANE"}})});
    testsupport::LockHolder other("Q_RIFATT", 0);   // another workstation holds the whole row table
    ASSERT_TRUE(other.locked());
    convert("1");
    keys({K_ESC});
    hl.answer(Answer::Ok);
    hl.answer(Answer::Ok);
    keys({K_ESC, K_ESC});
    run();
    ASSERT_EQ(hl.messageBoxes().size(), 3u);
    EXPECT_EQ(boxes()[2], "Conversione in fattura: Database RIGHE fattura bloccato.\r\nla fattura non e' stata "
                          "creata, lo scontrino e' rimasto com'era.");
    EXPECT_EQ(invoices().size(), 2u);
    EXPECT_EQ(invoiceRows().size(), 1u);
    const auto rows = receiptRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].at("COD_ART").text(), pad("LATTE", 20));
    EXPECT_TRUE(movementsOf("4").empty());
    EXPECT_EQ(movementsOf("5").size(), 2u);
}

// A conversion killed at a write along the way: the next start takes back an
// invoice not yet whole (the receipt and its movements stay as they were) or
// finishes one that is (the receipt's rows go, the goods posted once, as the
// invoice's); never both the receipt and the invoice, never half an invoice.
TEST_F(TillReceiptConversionTest, AConversionKilledAtAWriteIsTakenBackOrFinishedAtTheNextStart) {
    const std::vector<Row> invoicesBefore = invoices();
    const std::vector<Row> loads = rowsOf("Q_MOVMAG", {"ANNOMAG", "NUM_MAG", "COD_ART", "QUANTIT", "NMAG"});
    int kills = 0, undone = 0, finished = 0;
    bool ended = false;
    for (long n = 1; n < 800 && !ended; n += 5) {
        SCOPED_TRACE("killed at write " + std::to_string(n));
        table::closeAll();
        stored({{"000001", 1, "PANE", 12.2, 1, 12.2}, {"000001", 2, "LATTE", 2.2, 1, 2.2}});
        makeTable("Q_FATTUR", invoicesBefore);
        makeTable("Q_RIFATT");
        makeTable("Q_MOVMAG", loads);
        loaded();
        openNumber("1");
        keys({K_ESC, K_ESC});  // left once: the receipt's movements are there
        run();
        ASSERT_EQ(movementsOf("5").size(), 2u);
        const bool killed = testsupport::runUntilKilled(
            [&](testsupport::KillingFileSystem& fs) { convertAndLeave([&fs, n] { fs.arm(n); }); });
        table::closeAll();
        documents::recoverInterruptedSaves({}, {}, false);
        table::closeAll();
        EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
        testsupport::expectBooksAgreeAfter("the next start");
        const bool whole = receiptRows().empty();
        if (!killed) ended = true;
        else ++kills;
        if (whole) {
            ++finished;
            EXPECT_EQ(invoices().size(), invoicesBefore.size() + 1);
            EXPECT_EQ(invoiceRows().size(), 2u);
            EXPECT_TRUE(movementsOf("5").empty());
            std::vector<std::string> posted = movementsOf("4");
            std::sort(posted.begin(), posted.end());
            EXPECT_EQ(posted, (std::vector<std::string>{"000001 1 PANE -1.000", "000001 2 LATTE -1.000"}));
        } else {
            ++undone;
            EXPECT_EQ(receiptRows().size(), 2u);
            EXPECT_EQ(invoices().size(), invoicesBefore.size());
            EXPECT_TRUE(invoiceRows().empty());
            EXPECT_EQ(movementsOf("5").size(), 2u);
            EXPECT_TRUE(movementsOf("4").empty());
        }
    }
    EXPECT_TRUE(ended);
    EXPECT_GT(undone, 2);
    EXPECT_GT(finished, 2);
    std::printf("conversion kills %d: %d taken back, %d finished\n", kills, undone, finished - 1);
}

// The receipt's state after a conversion cut short and the next start: the
// receipt stands with no row of an invoice made of it, or its invoice stands
// whole (header and both rows) and the receipt is gone; never both, never
// rows without their header.
class InterruptedConversionTest : public TillReceiptConversionTest {
protected:
    void SetUp() override {
        TillReceiptConversionTest::SetUp();
        invoicesBefore_ = invoices();
        loads_ = rowsOf("Q_MOVMAG", {"ANNOMAG", "NUM_MAG", "COD_ART", "QUANTIT", "NMAG"});
    }
    // Receipt 1 of two rows, its goods posted, no invoice of it.
    void lay() {
        table::closeAll();
        stored({{"000001", 1, "PANE", 12.2, 1, 12.2}, {"000001", 2, "LATTE", 2.2, 1, 2.2}});
        makeTable("Q_FATTUR", invoicesBefore_);
        makeTable("Q_RIFATT");
        makeTable("Q_SCARIG");
        makeTable("Q_MOVMAG", loads_);
        // What the invoice screen opens besides.
        for (const char* t : {"Q_CAUCON", "LISTINI", "Q_FATBOL", "Q_ORDINI", "Q_RIORD", "Q_AGENTE", "Q_TABE02", "Q_DESTIN"})
            makeTable(t);
        loaded();
        openNumber("1");
        keys({K_ESC, K_ESC});
        run();
    }
    // The invoice 2026/000001's header stands.
    bool invoiceStands() {
        const auto h = invoices();
        return std::any_of(h.begin(), h.end(), [](const Row& r) {
            return r.at("ANNOFAT").text() + r.at("NUM_FAT").text() == "2026000001";
        });
    }
    std::size_t rowsOfInvoice() {
        std::size_t n = 0;
        for (const Row& r : invoiceRows()) n += r.at("ANNOFAT").text() + r.at("NUM_FAT").text() == "2026000001";
        return n;
    }
    // Either the receipt or its invoice, whole (`extra`: rows a clerk added).
    void expectReceiptOrInvoice(std::size_t extra = 0) {
        EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
        testsupport::expectBooksAgreeAfter("the next start");
        if (receiptRows().empty()) {
            EXPECT_TRUE(invoiceStands());
            EXPECT_EQ(rowsOfInvoice(), 2u + extra);
        } else {
            EXPECT_EQ(receiptRows().size(), 2u);
            EXPECT_EQ(rowsOfInvoice(), extra);
            EXPECT_EQ(invoiceStands(), extra > 0);
        }
    }
    // The conversion killed at the first write that leaves its invoice half
    // made with both rows listed in its record (the second about to be
    // written), its record left.
    bool killedHalfWay() {
        lay();
        const testsupport::FolderSnapshot laid(std::filesystem::current_path(), "laid");
        for (long n = 1; n < 900; ++n) {
            laid.restore();
            testsupport::runUntilKilled(
                [&](testsupport::KillingFileSystem& fs) { convertAndLeave([&fs, n] { fs.arm(n); }); });
            table::closeAll();
            if (shell::intentLeft("pr49s_conv", [](const shell::IntentLines& l) {
                    return shell::lineOf(l, "COMPLETA").empty() &&
                           std::count_if(l.begin(), l.end(), [](const auto& line) { return line.first == "RIGAFAT"; }) == 2;
                }))
                return invoiceStands();
        }
        return false;
    }
    std::vector<Row> invoicesBefore_, loads_;
};

// A power cut at a write of the conversion (every write since each file's
// last sync lost; the folder's names kept, their removals lost, or every
// change since the folder's last sync lost): the next start leaves the
// receipt or its invoice, and converting the receipt again then makes one
// invoice of its two rows.
TEST_F(InterruptedConversionTest, APowerCutAtAnyWriteNeverInvoicesTheReceiptTwice) {
    lay();
    const testsupport::FolderSnapshot laid(std::filesystem::current_path(), "laid");
    using Names = testsupport::PowerCut::Names;
    for (const Names names : {Names::Kept, Names::RemovalsLost, Names::SinceFolderSync}) {
        SCOPED_TRACE("names: " + std::to_string(static_cast<int>(names)));
        int cuts = 0;
        bool ended = false;
        for (long n = 1; n < 900 && !ended; n += 4) {
            SCOPED_TRACE("cut at write " + std::to_string(n));
            laid.restore();
            ended = !testsupport::runUntilKilled([&](testsupport::KillingFileSystem&) {
                testsupport::PowerCut power(names);
                power.cutAtWrite(n);
                convertAndLeave();
            });
            cuts += !ended;
            table::closeAll();
            documents::recoverInterruptedSaves({}, {}, false);
            table::closeAll();
            expectReceiptOrInvoice();
            if (!receiptRows().empty()) {
                convertAndLeave();
                expectReceiptOrInvoice();
                EXPECT_TRUE(receiptRows().empty());
            }
        }
        EXPECT_TRUE(ended);
        EXPECT_GT(cuts, 30);
    }
}

// A conversion killed at a write, then a clerk at another workstation opening
// its invoice in the invoice screen (when its header stands) and adding a row
// of PANE: the screen first takes a half-made invoice back (the clerk then
// leaves the new one empty) or finishes a whole one, which the clerk saves
// with the row; the next start deletes nothing of the clerk's.
TEST_F(InterruptedConversionTest, AClerkOpeningTheInvoiceOfAKilledConversionNeverLosesWhatTheClerkSaves) {
    lay();
    const testsupport::FolderSnapshot laid(std::filesystem::current_path(), "laid");
    int takenBack = 0, saved = 0;
    bool ended = false;
    for (long n = 1; n < 900 && !ended; n += 3) {
        SCOPED_TRACE("killed at write " + std::to_string(n));
        laid.restore();
        ended = !testsupport::runUntilKilled(
            [&](testsupport::KillingFileSystem& fs) { convertAndLeave([&fs, n] { fs.arm(n); }); });
        table::closeAll();
        bool recorded = false, whole = false;
        shell::intentLeft("pr49s_conv", [&](const shell::IntentLines& l) {
            recorded = true;
            whole = shell::lineOf(l, "COMPLETA") == "S";
            return true;
        });
        std::size_t extra = 0;
        if (invoiceStands()) {
            const std::size_t before = hl.messageBoxes().size();
            keys({K_ENTER});  // the invoice's key form: the year proposed, its number typed
            type("1");
            keys({K_PGDN});
            if (recorded) hl.answer(Answer::Ok);  // "Ripristino": taken back, or completed
            if (recorded && !whole) {
                ++takenBack;
                keys({K_ESC, K_ESC});  // the new invoice of that number left empty, then the key form
            } else {
                ++saved;
                extra = 1;
                for (int i = 0; i < 17; ++i) keys({K_ENTER});  // through the header to the rows
                keys({K_CTRL_INS, K_ENTER, K_ENTER});
                type("PANE");
                keys({K_ENTER, K_RIGHT, K_RIGHT, K_ENTER});
                type("1");
                keys({K_ENTER, K_LEFT, K_LEFT, K_LEFT});
                keys({K_ESC});
                hl.answer(Answer::Yes);  // "Salvo i dati modificati?"
                keys({K_ESC});
            }
            runProgram("pr41_menu");
            table::closeAll();
            if (recorded && !whole) {
                ASSERT_GT(boxes().size(), before);
                EXPECT_EQ(boxes()[before], "Ripristino: La conversione dello scontrino 2026/000001 era incompleta:\r\nla "
                                           "fattura 2026/000001 e' stata tolta, lo scontrino e' rimasto com'era.");
            }
            EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
        }
        documents::recoverInterruptedSaves({}, {}, false);
        table::closeAll();
        expectReceiptOrInvoice(extra);
    }
    EXPECT_TRUE(ended);
    EXPECT_GT(takenBack, 2);
    EXPECT_GE(saved, 2);
}

// The start killed at each of its writes, then started again, after a
// conversion killed half-way (both rows of its invoice written, not yet
// whole: the start takes it back, the receipt stands and no row of its
// invoice is left) and after one killed at the last write where its record
// stands: the receipt or its invoice, whole, and converting the receipt
// again where it stands makes its invoice once.
TEST_F(InterruptedConversionTest, AStartKilledWhileItTakesAnInvoiceBackLeavesNoRowOfIt) {
    const std::filesystem::path folder = std::filesystem::current_path();
    const struct {
        const char* what;
        bool takenBack;
        std::function<bool()> kill;
    } points[] = {
        {"half-way", true, [this] { return killedHalfWay(); }},
        {"the last write of its record", false,
         [this] {
             lay();
             const testsupport::FolderSnapshot laid(std::filesystem::current_path(), "laid");
             return testsupport::killAtLastRecordedStep(laid, [this] { convertAndLeave(); },
                                                        [] { return shell::intentLeft("pr49s_conv"); }) > 0;
         }},
    };
    for (const auto& p : points) {
        SCOPED_TRACE(p.what);
        ASSERT_TRUE(p.kill());
        const testsupport::FolderSnapshot killed(folder, "killed");
        const testsupport::StartKills run = testsupport::startKilledAtEachWrite(killed, [&] {
            expectReceiptOrInvoice();
            if (p.takenBack) {
                EXPECT_EQ(receiptRows().size(), 2u);
            }
            if (receiptRows().empty()) return;
            convertAndLeave();
            expectReceiptOrInvoice();
            EXPECT_TRUE(receiptRows().empty());
        });
        std::printf("killed %s: its next start killed at %d writes\n", p.what, run.kills);
        EXPECT_GT(run.kills, 3);
    }
}

// A half-made invoice that another program wrote on before the next start (a
// row changed, or a due row of its own): the start takes nothing of it back
// and leaves the receipt too, and says which invoice stayed.
TEST_F(InterruptedConversionTest, AHalfMadeInvoiceWrittenOnSinceStaysWholeAndIsNamed) {
    for (const char* finding : {"fattura 2026000001", "scadenzario FT2026000001"})
        testsupport::leavesBrokenBooks("the half-made invoice another program wrote on stays as it was", finding);
    ASSERT_TRUE(killedHalfWay());
    const std::size_t written = rowsOfInvoice();
    ASSERT_GT(written, 0u);
    const testsupport::FolderSnapshot halfMade(std::filesystem::current_path(), "half");
    for (const bool dueRow : {false, true}) {
        SCOPED_TRACE(dueRow ? "a due row" : "a row changed");
        halfMade.restore();
        if (dueRow) {
            makeTable("Q_SCARIG", {{{"ANNOFAT", "2026"}, {"NUM_FAT", "000001"}, {"ITEM", 1}, {"TIPODOC", "FT"},
                                    {"IMPO", 14.4}, {"SCAD", base::Date::fromYmd(2026, 12, 31)}}});
        } else {
            ASSERT_EQ(table::use("Q_RIFATT"), table::OpenResult::Ok);
            table::WorkArea& w = *table::current();
            w.goTop();
            ASSERT_TRUE(w.rlock());
            w.fieldPut("QUANTIT", 3.0);
            w.unlock();
            table::closeAll();
        }
        const std::size_t before = hl.messageBoxes().size();
        hl.answer(Answer::Ok);
        documents::recoverInterruptedSaves();
        table::closeAll();
        ASSERT_EQ(hl.messageBoxes().size(), before + 1);
        EXPECT_EQ(boxes()[before].substr(0, boxes()[before].find("\r\n\r\n")),
                  "Ripristino: La conversione dello scontrino 2026/000001 era incompleta:\r\nla fattura 2026/000001 "
                  "e' stata salvata dopo ed e' rimasta com'era,\r\nlo scontrino anche.");
        EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
        EXPECT_TRUE(invoiceStands());
        EXPECT_EQ(rowsOfInvoice(), written);
        EXPECT_EQ(receiptRows().size(), 2u);
    }
}

// Receipts whose takings no invoice of net rows and VAT by code rebuilds to
// the cent: a total no taxable reaches at 22 % (2.58), rows whose net prices
// and discounts round away from what was paid, a total rounded down at the
// till, and a few seeds' worth of receipts of several rows, rates,
// quantities, returns and discounts, some rounded. Each becomes an invoice
// whose total and due rows are what was paid, whose electronic invoice is
// valid under the schema in force and passes the exchange system's controls,
// and the books agree.
TEST_F(TillReceiptConversionTest, EachInvoiceOfAReceiptStatesWhatWasPaid) {
    struct Line {
        const char* code;
        double prezzo, quantit, sconto;
    };
    struct Receipt {
        std::vector<Line> lines;
        double roundedTo = 0;  // the total the cashier rounded it to (0: not rounded)
    };
    std::vector<Receipt> receipts{
        {{{"22", 2.58, 1, 0}}},
        {{{"22", 12.35, 3, 0}, {"22", 7.99, 2, 10}, {"10", 1.39, 1, 0}, {"22", 3.33, 3, 5.5}}},
        {{{"22", 19.99, 3, 0}, {"22", 17.51, 2, 0}, {"10", 4.49, 7, 0}}, 123.00},
        // Grosses that no net at four decimals divides back to the cent.
        {{{"22", 2.54, 2, 10}}},
        {{{"10", 1.29, 2, 0}}},
        {{{"22", 2.54, 2, 10}, {"10", 1.29, 2, 0}}},
    };
    // The firm and the customer with what the electronic invoice needs.
    company({{"COD_VEN", "VE"}, {"SERIEFT", "1"}, {"DES_DIT", "Forno Bianchi"}, {"VIA", "Via Roma 1"},
             {"COMUNE", "20121 Milano"}, {"PROV", "MI"}, {"PIVA", "01234567890"}, {"COD_FIX", "BNCGPP60A01F205Z"},
             {"PA_REGF", "RF01"}, {"SEFISI", "N"}});
    makeTable("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "VERDI"}, {"RAG_SOC", "Verdi Anna"}, {"INDIRIZ", "Piazza Duomo 3"},
                            {"LOCALIT", "22100 Como"}, {"PROVINC", "CO"}, {"COD_FIX", "VRDNNA70B42C933Y"}}});
    makeTable("Q_FATBOL");  // the electronic invoice reads the transport documents an invoice invoices
    const char* codes[] = {"22", "10"};
    const double quantities[] = {1, 2, 3, 0.5, 1.25, 12, -1};
    const double discounts[] = {0, 0, 10, 5.5};
    for (unsigned seed = 1; seed <= 6; ++seed) {
        std::mt19937 rng(seed);
        const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
        for (int k = 0; k < 2; ++k) {
            Receipt r;
            const std::size_t rows = 1 + pick(5);
            for (std::size_t i = 0; i < rows; ++i)
                r.lines.push_back({codes[pick(2)], static_cast<double>(10 + pick(9990)) / 100, quantities[pick(7)],
                                   discounts[pick(4)]});
            r.roundedTo = k == 1 ? -1 : 0;  // rounded down to the euro
            receipts.push_back(r);
        }
    }
    // The receipts as the till stores them: each row's takings its price x
    // quantity less its discount, to the cent; then rounded where asked.
    std::vector<Row> stored;
    for (std::size_t n = 0; n < receipts.size(); ++n)
        for (std::size_t i = 0; i < receipts[n].lines.size(); ++i) {
            const Line& l = receipts[n].lines[i];
            documents::TotalsRow gross;
            gross.quantit = l.quantit;
            gross.prezzo = l.prezzo;
            gross.sconto = l.sconto;
            stored.push_back({{"ANNOSCO", "2026"}, {"NUM_SCO", base::StrZero(n + 1, 6)}, {"ITEM", int(i + 1)},
                              {"DAT_SCO", base::Date::fromYmd(2026, 12, 19)}, {"TIPOREG", "A"}, {"COD_ART", "PANE"},
                              {"DESCRIZ", "Riga"}, {"PREZZO", l.prezzo}, {"QUANTIT", l.quantit},
                              {"INCASSO", documents::rowAmount(documents::kReceiptTotals, gross)},
                              {"SCONTO", l.sconto}, {"COD_VEN", l.quantit < 0 ? "RE" : "VE"}, {"COD_IVA", l.code},
                              {"CODICE", "VERDI"}});
        }
    makeTable("SCONTRI", stored);
    std::vector<double> paid;
    for (std::size_t n = 0; n < receipts.size(); ++n) {
        const std::string key = "2026" + base::StrZero(n + 1, 6);
        scopeReceipt(key);
        double t0 = 0;
        for (table::current()->goTop(); !table::current()->eof(); table::current()->skip(1))
            t0 = base::Round(t0 + table::current()->fieldGet("INCASSO").number(), 2);
        double t1 = receipts[n].roundedTo < 0 ? std::floor(t0) : receipts[n].roundedTo;
        if (t1 > 0 && t1 < t0) {
            table::current()->goTop();
            ASSERT_TRUE(sales::roundReceipt(t0, t1));
            t0 = t1;
        }
        paid.push_back(t0);
        table::closeAll();
    }
    EXPECT_EQ(paid[0], 2.58);
    EXPECT_EQ(paid[2], 123.00);

    for (std::size_t n = 0; n < receipts.size(); ++n) {
        convert(std::to_string(n + 1));
        hl.answer(Answer::Ok);  // "Conversione scontrino ... in fattura ..."
        keys({K_ESC});          // the invoice entry's key form
    }
    keys({K_ESC});
    run();
    EXPECT_TRUE(receiptRows().empty());

    std::map<std::string, double> due;
    for (const Row& d : rowsOf("Q_SCARIG", {"TIPODOC", "ANNOFAT", "NUM_FAT", "IMPO"}))
        due[d.at("ANNOFAT").text() + d.at("NUM_FAT").text()] += d.at("IMPO").number();
    std::map<std::string, Row> made;
    for (const Row& h : rowsOf("Q_FATTUR", {"ANNOFAT", "NUM_FAT", "IMPORTO", "IVA", "ORD_OP", "SPESEBO"}))
        made[h.at("ANNOFAT").text() + h.at("NUM_FAT").text()] = h;
    const std::filesystem::path out = std::filesystem::current_path() / "einvoices";
    std::filesystem::create_directory(out);
    for (std::size_t n = 0; n < receipts.size(); ++n) {
        const std::string key = "2026" + base::StrZero(n + 1, 6);
        SCOPED_TRACE("receipt " + key + ", paid " + base::Alltrim(base::Str(paid[n], 12, 2)));
        ASSERT_TRUE(made.count(key));
        const Row& h = made[key];
        EXPECT_EQ(h.at("ORD_OP").text(), documents::kFromTillReceipt);
        EXPECT_EQ(documents::cents(h.at("SPESEBO").number()), documents::cents(paid[n]));
        EXPECT_EQ(documents::cents(h.at("IMPORTO").number() + h.at("IVA").number()), documents::cents(paid[n]));
        EXPECT_EQ(documents::cents(due[key]), documents::cents(paid[n]));
        const std::optional<sales::prints::PaInvoice> inv = sales::prints::readPaInvoice("2026", key.substr(4));
        ASSERT_TRUE(inv);
        EXPECT_EQ(documents::cents(inv->totals.grandTotal()), documents::cents(paid[n]));
        sales::prints::PaEntry e;
        e.annofat = "2026";
        e.num_fat = key.substr(4);
        e.IdDocumento = pad("SCONTRINO", 20);
        e.DataDocumento = base::Date::fromYmd(2026, 12, 19);
        e.CodiceCUP = e.CodiceCIG = std::string(15, ' ');
        e.cond_pagam = pad("TP02 - PAGAMENTO COMPLETO", 25);
        e.mod_pagam = pad("MP01 - CONTANTI", 36);
        e.esig_iva = "IMMEDIATA";
        e.scad_pagam = base::Date::fromYmd(2026, 12, 19);
        e.pa_num = base::StrZero(n + 1, 5);
        e.totfatt = inv->totals.grandTotal();
        e.imp_pagam = sales::prints::amountToPay(*inv, false);
        testsupport::writeFile(out / (key + ".xml"), sales::prints::fatturaPA(*inv, e));
    }
    testsupport::expectBooksAgreeAfter("the conversions");

    int status = 0;
    const std::string faults = testsupport::runPython(
        std::filesystem::current_path() / "controls.py",
        testsupport::readFile(testsupport::sourceDir() / "tests/sales/prints/exchange_controls.py"), out.string(), status);
    EXPECT_EQ(status, 0) << faults;
    EXPECT_EQ(faults, "");
    // The reference folder beside the checkout, or beside the folder of
    // worktrees it is one of.
    std::filesystem::path schema;
    for (const char* up : {"..", "../.."})
        if (const auto f = testsupport::sourceDir() / up /
                           "shared/reference/fatturapa-1.2.2/Schema_del_file_xml_FatturaPA_v1.2.2.xsd";
            schema.empty() && std::filesystem::exists(f))
            schema = f;
    if (schema.empty()) GTEST_SKIP() << "the schema in force is not beside the checkout";
    QUIVO_REQUIRE_TOOL(std::system("command -v xmllint >/dev/null 2>&1") == 0, "xmllint is not installed");
    std::string cmd = "xmllint --noout --schema '" + schema.string() + "'";
    for (const auto& f : std::filesystem::directory_iterator(out)) cmd += " '" + f.path().string() + "'";
    cmd += " 2>&1";
    std::string said;
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_TRUE(p);
    char buf[4096];
    for (std::size_t got; (got = std::fread(buf, 1, sizeof buf, p)) > 0;) said.append(buf, got);
    EXPECT_EQ(pclose(p), 0) << said;
    int valid = 0;
    for (std::size_t at = 0; (at = said.find(" validates", at)) != std::string::npos; ++at) ++valid;
    EXPECT_EQ(valid, static_cast<int>(receipts.size())) << said;
}
