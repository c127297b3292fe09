// The sales-invoice screen end to end, run as the menu runs it: keys through
// the event queue into the key form, the header and the row browse, over real
// tables; the invoice, its rows, movements, schedule and journal entry and the
// articles' stock checked afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/base/numbers.hpp"
#include "platform/event/codes.hpp"
#include "platform/macro/functions.hpp"
#include "sales/invoice_screen_fixture.hpp"
#include "support/books_check.hpp"
#include "shell/log_add.hpp"
#include "stock/ricagia.hpp"
#include "documents/save_intent.hpp"
#include "sales/profiles.hpp"
#include "sales/pr45.hpp"
#include "documents/stock_poster.hpp"
#include "support/books_check.hpp"
#include "support/full_disk.hpp"
#include "support/workstations.hpp"
#include "ui/form_stack.hpp"
#include "platform/get/read.hpp"

using namespace event;
using base::Value;
using window::Answer;


TEST_F(InvoiceScreenTest, ANewInvoiceIsSavedWithItsRowsStockScheduleAndJournalEntry) {
    typeInvoice();
    const auto h = rowsOf("Q_FATTUR", {"ANNOFAT", "NUM_FAT", "DAT_FAT", "CODICE", "RAG_SOC", "COD_PAG", "COD_VEN",
                                       "TRASPOR", "MAGASN", "NMAG", "IMPORTO", "IVA", "TIMESTAMP", "TIPO"});
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0].at("ANNOFAT").text() + h[0].at("NUM_FAT").text(), "2026000001");
    EXPECT_EQ(h[0].at("DAT_FAT").date(), base::Date::fromYmd(2026, 12, 19));
    EXPECT_EQ(base::Trim(h[0].at("RAG_SOC").text()), "Rossi Mario");
    EXPECT_EQ(h[0].at("COD_PAG").text(), "B1 ");
    EXPECT_EQ(base::Trim(h[0].at("TRASPOR").text()), "Vendita");
    EXPECT_EQ(h[0].at("MAGASN").text() + h[0].at("NMAG").text() + h[0].at("TIPO").text(), "S01C");
    EXPECT_DOUBLE_EQ(h[0].at("IMPORTO").number(), 90);
    EXPECT_DOUBLE_EQ(h[0].at("IVA").number(), 19.8);
    EXPECT_EQ(h[0].at("TIMESTAMP").text().size(), 16u);
    // ART2 at the customer's list price.
    EXPECT_EQ(rowsText(), (std::vector<std::string>{"2026000001|1|ART1|2.000|20.00|22 ", "2026000001|2|ART2|5.000|8.00|22 ",
                                                    "2026000001|3|ART3|4.000|2.50|22 "}));
    EXPECT_EQ(movements(), (std::vector<std::string>{"4|000001|ART1|-2.000|20.00", "4|000001|ART2|-5.000|8.00",
                                                     "4|000001|ART3|-4.000|2.50"}));
    EXPECT_EQ(stockOf("ART1"), 98);
    EXPECT_EQ(stockOf("ART2"), 95);
    EXPECT_EQ(stockOf("ART3"), 96);
    EXPECT_EQ(schedule(), (std::vector<std::string>{"1|B||20270131|109.80"}));
    const auto entries = rowsOf("Q_IVA", {"ANNOFAT", "NDOCUME", "COD_CAU", "NUM_IVA"});
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].at("NDOCUME").text(), "000001");
    EXPECT_EQ(entries[0].at("NUM_IVA").text(), "000001");
    EXPECT_GE(count("Q_MOVIVA"), 2u);
    EXPECT_NE(shell::logText().find("Nuovo FATT. : 2026/000001"), std::string::npos);
}

TEST_F(InvoiceScreenTest, AChangedInvoiceIsPostedAgainInPlaceAndADeletedOneTakesEverythingWithIt) {
    typeInvoice();
    // A fourth row: movements, schedule and journal follow; the entry keeps its number.
    openNumber("1");
    header("CLI1");
    row("ART1", "1");
    keys({K_ESC});
    hl.answer(Answer::Yes);
    keys({K_ESC});
    run();
    EXPECT_EQ(count("Q_RIFATT"), 4u);
    EXPECT_EQ(stockOf("ART1"), 97);
    EXPECT_EQ(movements().size(), 4u);
    EXPECT_EQ(schedule(), (std::vector<std::string>{"1|B||20270131|134.20"}));
    ASSERT_EQ(count("Q_IVA"), 1u);
    EXPECT_EQ(rowsOf("Q_IVA", {"NUM_IVA"})[0].at("NUM_IVA").text(), "000001");

    // Deleted with PgUp: the header, rows, movements, schedule and entry go.
    openNumber("1");
    keys({K_PGUP});
    hl.answer(Answer::Ok);  // "Confermi cancellazione Record?"
    keys({K_ESC});
    run();
    EXPECT_EQ(count("Q_FATTUR"), 0u);
    EXPECT_EQ(count("Q_RIFATT"), 0u);
    EXPECT_TRUE(movements().empty());
    EXPECT_EQ(count("Q_SCARIG"), 0u);
    EXPECT_EQ(count("Q_IVA"), 0u);
    EXPECT_EQ(count("Q_MOVIVA"), 0u);
    for (const char* a : {"ART1", "ART2", "ART3"}) EXPECT_EQ(stockOf(a), 100) << a;
    EXPECT_NE(shell::logText().find("Cancellazione FATTURA n. 2026000001"), std::string::npos);
    expectBooksAgree();
}

TEST_F(InvoiceScreenTest, ALockRefusedDuringADeleteRemovesNothing) {
    typeInvoice();
    makeTable("Q_FATBOL", {{{"ANNOFAT", "2026"}, {"NUM_FAT", "000001"}, {"NUM_BOL", "000005"}}});
    table::closeAll();
    const auto before = rowsText();
    const std::size_t entryRows = count("Q_MOVIVA");
    table::closeAll();
    testsupport::LockHolder other("Q_FATBOL", 1);
    ASSERT_TRUE(other.locked());
    openNumber("1");
    keys({K_PGUP});
    hl.answer(Answer::Ok);  // "Confermi cancellazione Record?"
    giveUpLockedDelete();
    keys({K_ESC});
    run();
    other.release();
    EXPECT_EQ(count("Q_FATTUR"), 1u);
    EXPECT_EQ(rowsText(), before);
    EXPECT_EQ(count("Q_FATBOL"), 1u);
    EXPECT_EQ(count("Q_IVA"), 1u);
    EXPECT_EQ(count("Q_MOVIVA"), entryRows);
    EXPECT_EQ(movements().size(), 3u);
    EXPECT_EQ(stockOf("ART1"), 98);
    EXPECT_EQ(schedule(), (std::vector<std::string>{"1|B||20270131|109.80"}));
    bool told = false;
    for (const auto& b : hl.messageBoxes())
        if (b.text.find("NON e' stata eseguita") != std::string::npos) told = true;
    EXPECT_TRUE(told);
    expectBooksAgree();
}

// A posting given up on the way out (a due row held elsewhere): the save
// stays recorded instead of passing for done, and the next opening of the
// invoice, once the due row is free, finishes it.
TEST_F(InvoiceScreenTest, APostingGivenUpLeavesTheSaveRecordedAndTheNextOpeningFinishesIt) {
    typeInvoice();
    testsupport::LockHolder other("Q_SCARIG", 1);
    ASSERT_TRUE(other.locked());
    openNumber("1");
    header("CLI1");
    row("ART1", "1");
    keys({K_ESC});
    hl.answer(Answer::Yes);  // "Salvo i dati modificati?"
    giveUpLockedDelete();    // the due row's lock given up
    keys({K_ESC});
    run();
    other.release();
    EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 1);
    EXPECT_EQ(schedule(), (std::vector<std::string>{"1|B||20270131|109.80"}));
    EXPECT_NE(testsupport::booksReport(testsupport::booksFindings()), "");

    const std::size_t seen = hl.messageBoxes().size();
    openNumber("1");
    answerOk();  // "Salvataggio interrotto"
    keys({K_ESC, K_ESC});
    run();
    ASSERT_GT(hl.messageBoxes().size(), seen);
    EXPECT_EQ(hl.messageBoxes()[seen].title, "Salvataggio interrotto");
    EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
    EXPECT_EQ(schedule(), (std::vector<std::string>{"1|B||20270131|134.20"}));
    expectBooksAgree();
}

// A new invoice stopped by a full disk while its rows are typed (the next
// row's append refused): the clerk never kept it, and the next start takes it
// back whole. One stopped at its postings after he kept it is finished from
// its rows.
TEST_F(InvoiceScreenTest, ANewInvoiceStoppedByAnErrorIsTakenBackUnlessItsClerkKeptIt) {
    typeInvoice();
    for (const bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "kept" : "rows being typed");
        table::closeAll();
        const std::vector<std::string> before = rowsText();
        const std::size_t headers = count("Q_FATTUR");
        auto disk = std::make_shared<testsupport::FullDisk>();
        table::setFileSystem(disk);
        keys({K_PGDN});
        header("CLI1");
        row("ART1", "2");
        if (kept) {
            probe([disk] { disk->fill("Q_SCARIG.DBF"); });
            keys({K_ESC});
            hl.answer(Answer::Yes);  // "Salvo i dati modificati?"
        } else {
            probe([disk] { disk->fill("Q_RIFATT.DBF"); });
            keys({K_CTRL_INS});
        }
        bool stopped = false;
        try {
            macro::callFunction("pr41_menu");
        } catch (const std::exception&) {
            stopped = true;
        }
        EXPECT_TRUE(stopped);
        EXPECT_GT(disk->refused(), 0);
        EXPECT_EQ(hl.scripted(), 0u);
        table::closeAll();
        table::setFileSystem(nullptr);
        EXPECT_EQ(documents::recoverInterruptedSaves({}, {}, false), 1);
        table::closeAll();
        std::vector<std::string> after = before;
        if (kept) after.push_back("2026" + base::StrZero(static_cast<double>(headers + 1), 6) + "|1|ART1|2.000|20.00|22 ");
        EXPECT_EQ(rowsText(), after);
        EXPECT_EQ(count("Q_FATTUR"), headers + kept);
        expectBooksAgree();
    }
}

// A transport document invoiced into a new invoice whose screen is then left
// at its key form: the invoice is posted all the same, quietly, and no save
// stays recorded.
TEST_F(InvoiceScreenTest, AnImportedInvoiceLeftAtTheKeyFormIsPostedAllTheSame) {
    typeInvoice();
    makeTable("Q_BOLLE", {{{"ANNOBOL", "2026"}, {"NUM_BOL", "000001"}, {"DAT_BOL", base::Date::fromYmd(2026, 11, 2)},
                           {"TIPO", "C"}, {"CODICE", "CLI1"}, {"RAG_SOC", "Rossi Mario"}, {"COD_VEN", "VE"},
                           {"COD_PAG", "B1 "}}});
    makeTable("Q_RIBOLL", {{{"ANNOBOL", "2026"}, {"NUM_BOL", "000001"}, {"ITEM", 1}, {"TIPOREG", "A"},
                            {"COD_ART", "ART3"}, {"QUANTIT", 2}, {"PREZZO", 5.0}, {"COD_IVA", "22 "}}});
    makeTable("Q_CAUVEN", {{{"COD_VEN", "VE"}, {"DES_VEN", "Vendita"}, {"COD_CAU", "01"}, {"FATTUR", "S"}}});
    table::closeAll();
    holdDocument(sales::transportProfile(), "2026", "000001");
    documents::DocumentContext ctx = contextOf(sales::transportProfile(), "2026", "000001");
    ctx.company = documents::loadCompanySwitches();
    ASSERT_TRUE(documents::postDocumentStock(sales::transportProfile(), ctx));
    table::closeAll();

    documents::SaveIntent intent;
    ASSERT_EQ(sales::importDocument({"2026", "000002", base::Date::fromYmd(2026, 12, 19), true, true}, "2026",
                                    "000001", &intent),
              sales::ImportOutcome::Done);
    table::closeAll();
    const std::size_t seen = hl.messageBoxes().size();
    keys({K_ESC});  // the key form left as it came
    run();
    intent.finishAfterScreen();
    table::closeAll();
    EXPECT_EQ(hl.messageBoxes().size(), seen);
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::current_path()))
        EXPECT_NE(e.path().filename().string().rfind("QSAVE_", 0), 0u) << e.path();
    const auto h = rowsOf("Q_FATTUR", {"NUM_FAT", "IMPORTO"});
    ASSERT_EQ(h.size(), 2u);
    EXPECT_DOUBLE_EQ(h[0].at("NUM_FAT").text() == "000002" ? h[0].at("IMPORTO").number() : h[1].at("IMPORTO").number(), 10);
    expectBooksAgree();
}

TEST_F(InvoiceScreenTest, EscOnANewInvoiceRemovesItAndAReadOnlyUserChangesNothing) {
    keys({K_PGDN, K_ESC, K_ESC});  // opened, left at once, screen left
    run();
    EXPECT_EQ(count("Q_FATTUR"), 0u);
    typeInvoice();
    const auto stamp = rowsOf("Q_FATTUR", {"TIMESTAMP"})[0].at("TIMESTAMP").text();
    setPublic("sys_liv", 3);
    openNumber("1");
    keys({K_ESC, K_ESC});
    run();
    EXPECT_EQ(count("Q_FATTUR"), 1u);
    EXPECT_EQ(rowsOf("Q_FATTUR", {"TIMESTAMP"})[0].at("TIMESTAMP").text(), stamp);
    EXPECT_EQ(count("Q_RIFATT"), 3u);
}

TEST_F(InvoiceScreenTest, ANumberProposedAndStoredMeanwhileElsewhereIsLeftAloneAndTheNewInvoiceTakesTheNext) {
    testsupport::documentLeftOnScreen("fattura", "2026000001");  // the other workstation's, still keyed there
    makeTable("Q_FATTUR");
    table::closeAll();
    probe([] {  // the key form shows 2026/000001: another workstation stores it
        ASSERT_TRUE(testsupport::appendElsewhere("Q_FATTUR", [](table::WorkArea& h) {
            h.fieldPut("ANNOFAT", Value("2026"));
            h.fieldPut("NUM_FAT", Value("000001"));
            h.fieldPut("RAG_SOC", Value("Altra postazione"));
        }));
    });
    typeInvoice();
    const auto h = rowsOf("Q_FATTUR", {"NUM_FAT", "RAG_SOC", "IMPORTO"});
    ASSERT_EQ(h.size(), 2u);
    EXPECT_EQ(h[0].at("NUM_FAT").text() + base::Trim(h[0].at("RAG_SOC").text()), "000001Altra postazione");
    EXPECT_DOUBLE_EQ(h[0].at("IMPORTO").number(), 0);
    EXPECT_EQ(h[1].at("NUM_FAT").text() + base::Trim(h[1].at("RAG_SOC").text()), "000002Rossi Mario");
    EXPECT_EQ(movements().size(), 3u);
}

// Two workstations typing invoices on the screen at once, the same two articles
// in every invoice: each workstation's keys reach its reads whatever lock
// waits come between, and every invoice ends with a number of its own, its
// rows' movements once, and stock and schedule as recomputed from them.
TEST_F(InvoiceScreenTest, TwoWorkstationsTypingInvoicesAtOnceGetDistinctNumbersStockAndSchedules) {
    constexpr int kEach = 4;
    makeTable("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "CLI1"}, {"RAG_SOC", "Rossi Mario"}, {"COD_PAG", "B1 "}, {"COD_AGE", "A1 "}},
                           {{"TIPO", "C"}, {"CODICE", "CLI2"}, {"RAG_SOC", "Verdi Anna"}, {"COD_PAG", "B1 "}, {"COD_AGE", "A1 "}},
                           {{"TIPO", "P"}, {"CODICE", "0401"}, {"RAG_SOC", "Ricavi"}}});
    table::closeAll();
    const std::vector<bool> ok = testsupport::runWorkstations(2, [&](int w) {
        hl.setTimedWaitsScripted(false);
        for (int i = 0; i < kEach; ++i) {
            keys({K_PGDN});  // the number proposed
            header(w ? "CLI2" : "CLI1");
            row("ART1", std::to_string(w + 1));
            row("ART2", "1");
            keys({K_ESC});
            hl.answer(Answer::Yes);
        }
        keys({K_ESC});
        try {
            const bool done = macro::callFunction("pr41_menu").logical() && hl.scripted() == 0;
            table::closeAll();
            return done;
        } catch (const std::exception&) {  // a script out of step: a box unanswered, keys left
            return false;
        }
    });
    EXPECT_EQ(ok, (std::vector<bool>{true, true}));

    // Numbers 1 to 8, four of each customer; ART2 at CLI1's list price.
    std::map<std::string, std::string> customerOf;
    std::map<std::string, double> totalOf;
    for (const Row& h : rowsOf("Q_FATTUR", {"NUM_FAT", "CODICE", "IMPORTO", "IVA"})) {
        const std::string c = base::Trim(h.at("CODICE").text());
        EXPECT_TRUE(customerOf.emplace(h.at("NUM_FAT").text(), c).second) << h.at("NUM_FAT").text();
        EXPECT_DOUBLE_EQ(h.at("IMPORTO").number(), c == "CLI1" ? 28 : 50) << c;
        totalOf[h.at("NUM_FAT").text()] = h.at("IMPORTO").number() + h.at("IVA").number();
    }
    ASSERT_EQ(customerOf.size(), 2u * kEach);
    EXPECT_EQ(customerOf.begin()->first, "000001");
    EXPECT_EQ(customerOf.rbegin()->first, base::StrZero(2 * kEach, 6));
    EXPECT_EQ(std::count_if(customerOf.begin(), customerOf.end(), [](const auto& p) { return p.second == "CLI1"; }),
              kEach);

    // Each invoice's two rows moved once; each article's figures hold them all.
    std::map<std::string, int> movesOf;
    for (const Row& m : rowsOf("Q_MOVMAG", {"ZZ", "NUM_BOL"}))
        if (m.at("ZZ").text() == "4") ++movesOf[m.at("NUM_BOL").text()];
    ASSERT_EQ(movesOf.size(), 2u * kEach);
    for (const auto& [num, n] : movesOf) EXPECT_EQ(n, 2) << num;
    EXPECT_EQ(stockOf("ART1"), 100 - kEach * 3);
    EXPECT_EQ(stockOf("ART2"), 100 - kEach * 2);
    for (const char* a : {"ART1", "ART2"})
        EXPECT_EQ(masters::thousandths(stockOf(a)), stock::articleStock(pad(a, 20)).giacenz) << a;

    // One instalment per invoice, of its customer and its total.
    std::map<std::string, double> dueOf;
    for (const Row& s : rowsOf("Q_SCARIG", {"NUM_FAT", "CODICE", "IMPO"})) {
        EXPECT_EQ(base::Trim(s.at("CODICE").text()), customerOf[s.at("NUM_FAT").text()]);
        EXPECT_TRUE(dueOf.emplace(s.at("NUM_FAT").text(), s.at("IMPO").number()).second);
    }
    for (const auto& [num, total] : totalOf) EXPECT_DOUBLE_EQ(dueOf[num], total) << num;
}

// The check of the books over an invoice saved on its screen, then over that
// folder spoilt one way at a time: each fault is found, and named.
TEST_F(InvoiceScreenTest, TheCheckOfTheBooksPassesOnASavedInvoiceAndFindsEachFaultPutIntoIt) {
    typeInvoice();
    expectBooksAgree();
    namespace fs = std::filesystem;
    const fs::path data = fs::current_path(), kept = data.parent_path() / (data.filename().string() + "_kept");
    fs::create_directories(kept);
    for (const auto& e : fs::directory_iterator(data)) fs::copy_file(e.path(), kept / e.path().filename());
    const auto deleteRecord = [](table::WorkArea& w) { w.deleteRecord(); };
    const struct {
        const char* fault;
        std::function<void()> spoil;
        std::vector<const char*> found;
    } cases[] = {
        {"a row's quantity changed", [&] { alter("Q_RIFATT", 1, [](table::WorkArea& w) { w.fieldPut("QUANTIT", Value(3)); }); },
         {"IMPORTO/IVA 90.00/19.80 ma le righe danno 110.00/24.20", "scadenzario FT2026000001: 109.80 ma il documento deve 134.20"}},
        {"a movement gone", [&] { alter("Q_MOVMAG", 4, deleteRecord); },
         {"fattura 2026000001: riga 1 senza movimento", "articolo ART1: giacenza 98.00 ma i movimenti danno 100.00"}},
        {"the header gone", [&] { alter("Q_FATTUR", 1, deleteRecord); },
         {"Q_RIFATT riga 2026000001/1: fattura inesistente", "movimento 4 (4 2026000001): documento inesistente",
          "scadenza 1 (FT 2026000001): documento inesistente", "registrazione 2026000001: documento 2026000001 inesistente"}},
        {"a journal row's amount changed",
         [&] { alter("Q_MOVIVA", 1, [](table::WorkArea& w) { w.fieldPut("IMPORTO", Value(w.fieldGet("IMPORTO").number() + 1)); }); },
         {"registrazione 2026000001: sbilanciata di "}},
        {"the entry's rows gone", [&] {
             const std::size_t n = recordCount("Q_MOVIVA");
             for (std::uint32_t r = 1; r <= n; ++r) alter("Q_MOVIVA", r, deleteRecord);
         },
         {"registrazione 2026000001: senza righe"}},
        {"the entry gone", [&] { alter("Q_IVA", 1, deleteRecord); },
         {"riga di registrazione 1 (2026000001): registrazione inesistente", "fattura 2026000001: senza registrazione"}},
        {"a blank entry", [&] { ASSERT_TRUE(testsupport::appendElsewhere("Q_IVA", [](table::WorkArea&) {})); },
         {"registrazione 2: senza anno o numero"}},
        {"a due row gone", [&] { alter("Q_SCARIG", 1, deleteRecord); },
         {"scadenzario FT2026000001: 0.00 ma il documento deve 109.80"}},
        {"a stock figure changed", [&] { alter("Q_ARTICO", 2, [](table::WorkArea& w) { w.fieldPut("GIACENZ", Value(7)); }); },
         {"articolo ART2: giacenza 7.00 ma i movimenti danno 95.00"}},
        {"a save left half-way", [&] { std::ofstream(data / "QSAVE_9.TXT") << "x"; },
         {"salvataggio interrotto: QSAVE_9.TXT"}},
    };
    const auto restore = [&] {
        table::closeAll();
        for (const auto& e : fs::directory_iterator(kept)) fs::copy_file(e.path(), data / e.path().filename(), fs::copy_options::overwrite_existing);
        fs::remove(data / "QSAVE_9.TXT");
    };
    for (const auto& c : cases) {
        restore();
        c.spoil();
        const std::string report = testsupport::booksReport(testsupport::booksFindings());
        for (const char* f : c.found) EXPECT_NE(report.find(f), std::string::npos) << c.fault << ": " << f << "\n" << report;
    }
    restore();  // the folder left as the save left it
    fs::remove_all(kept);
}

// A workstation killed at any write of a save (the rows changed, the postings
// under way): the record of its save stays behind, the books disagree until
// the next start finishes it, and then they agree again, the user told which
// document it was.
TEST_F(InvoiceScreenTest, ASaveKilledAtAnyWriteIsFinishedAtTheNextStartAndTheBooksAgreeAgain) {
    typeInvoice();
    int killed = 0;
    for (long n : {1L, 2L, 3L, 5L, 8L, 13L, 21L, 34L, 55L, 89L, 144L, 233L}) {
        SCOPED_TRACE("killed at write " + std::to_string(n));
        table::closeAll();
        const bool died = testsupport::runUntilKilled([&](testsupport::KillingFileSystem& fs) {
            openNumber("1");
            header("CLI1");
            row("ART2", "1");
            probe([&fs, n] { fs.arm(n); });  // the row is in: the save begins
            keys({K_ESC});
            hl.answer(Answer::Yes);  // "Salvo i dati modificati?"
            keys({K_ESC});
            run();
        });
        table::closeAll();
        if (!died) {
            expectBooksAgree();
            continue;
        }
        ++killed;
        EXPECT_GT(testsupport::recordsLeft("QSAVE_"), 0);
        const std::size_t seen = hl.messageBoxes().size();
        answerOk();
        EXPECT_EQ(documents::recoverInterruptedSaves(), 1);
        table::closeAll();
        ASSERT_GT(hl.messageBoxes().size(), seen);
        EXPECT_NE(hl.messageBoxes()[seen].text.find("2026/000001"), std::string::npos);
        expectBooksAgree();
    }
    EXPECT_GT(killed, 3);
}

// A new invoice killed at any write or store, its header's append included
// (the blank record, its year, its number): the next start leaves no header
// without a number and no rows without a header, and the books agree.
TEST_F(InvoiceScreenTest, ANewInvoiceKilledAtAnyStoreLeavesNoHeaderWithoutANumber) {
    typeInvoice();
    std::vector<long> at;
    for (long n = 1; n <= 40; ++n) at.push_back(n);
    for (long n : {55L, 89L, 144L, 233L, 377L}) at.push_back(n);
    int killed = 0;
    for (long n : at) {
        SCOPED_TRACE("killed at store " + std::to_string(n));
        table::closeAll();
        const bool died = testsupport::runUntilKilled([&](testsupport::KillingFileSystem& fs) {
            fs.arm(n);
            typeNewInvoice("ART2", "1");
        });
        table::closeAll();
        if (!died) break;
        ++killed;
        int left = 0;
        for (const auto& e : std::filesystem::directory_iterator(std::filesystem::current_path()))
            left += e.path().filename().string().rfind("QSAVE_", 0) == 0;
        answerOk(left);
        documents::recoverInterruptedSaves();
        table::closeAll();
        expectBooksAgree();
    }
    EXPECT_GT(killed, 20);
}

// A payment of open items killed at any write or store (a row marked paid,
// the row it runs out on split): the next start takes it back, so the books
// agree and the payment made again splits the row.
TEST_F(InvoiceScreenTest, APaymentKilledAtAnyWriteLeavesBooksThatAgreeAfterTheNextStart) {
    typeInvoice();
    const std::vector<std::string> unpaid = schedule();
    int killed = 0, takenBack = 0;
    for (long n = 1;; ++n) {
        SCOPED_TRACE("killed at write " + std::to_string(n));
        table::closeAll();
        const bool died = testsupport::runUntilKilled([&](testsupport::KillingFileSystem& fs) {
            fs.arm(n);
            payFromTheMenu("10");
        });
        if (!died) break;  // the payment ran to its end
        ++killed;
        table::closeAll();
        int left = 0;
        for (const auto& e : std::filesystem::directory_iterator(std::filesystem::current_path()))
            left += e.path().filename().string().rfind("QSAVE_", 0) == 0;
        answerOk(left);
        EXPECT_EQ(documents::recoverInterruptedSaves(), left);
        takenBack += left;
        table::closeAll();
        expectBooksAgree();
        EXPECT_EQ(schedule(), unpaid);
    }
    EXPECT_GE(killed, 3);
    EXPECT_GE(takenBack, 3);  // killed after its record was written
    EXPECT_EQ(schedule(), (std::vector<std::string>{"1|B|Acconto in FT/cash/|20261219|10.00",
                                                    "2|B|Sospeso su tot. di 109.80|20261219|99.80"}));
}

// The invoice's paid mark follows its due rows whatever its form held: part
// paid from the menu, then opened and saved with its header passed over (the
// form's list has no part paid mark, and Return there picks a blank), it is
// still part paid.
TEST_F(InvoiceScreenTest, AnInvoiceSavedAfterAPartPaymentStaysPartPaid) {
    typeInvoice();
    payFromTheMenu("10");
    table::closeAll();
    const auto mark = [&] { return rowsOf("Q_FATTUR", {"PAGATO"}).at(0).at("PAGATO").text(); };
    ASSERT_EQ(mark(), "P");
    openNumber("1");
    header("CLI1");
    keys({K_ESC});
    hl.answer(Answer::Yes);  // "Salvo i dati modificati?"
    keys({K_ESC});
    run();
    table::closeAll();
    EXPECT_EQ(mark(), "P");
    EXPECT_EQ(schedule(), (std::vector<std::string>{"1|B|Acconto in FT/cash/|20261219|10.00",
                                                    "2|B|Sospeso su tot. di 109.80|20261219|99.80"}));
    expectBooksAgree();
}

// A code that must be on file and fills its field: the refusal says why
// before any list opens, and the next Return checks again (the list, left
// with Esc, then the word once more) with the focus kept; a code on file
// then goes on.
TEST_F(InvoiceScreenTest, AFullCodeNotOnFileIsRefusedWithAWordOnEachReturn) {
    makeTable("Q_TABE02", {{{"COD_PAG", "B1 "}, {"DES_PAG", "Bonifico"}}});
    struct Case {
        const char *field, *next, *typed, *good, *title, *where;
        int enters;  // from the causal to the field
    } cases[] = {
        {"COD_PAG", "COD_VAL", "ZZZ", "B1 ", "Pagamento e Scadenze", "Tabella Pagamenti", 2},
        {"COD_AGE", "MAGASN", "ZZZ", "A1 ", "Agente", "Tabella Agenti", 7},
        {"NMAG", "SPESE", "99", "01", "Magazzino", "Tabella Magazzini", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const std::size_t from = hl.messageBoxes().size();
        std::vector<std::string> seen;
        auto at = [&] { probe([&] { seen.push_back(get::GETACTIVE() ? get::GETACTIVE()->name() : "?"); }); };
        keys({event::K_PGDN, event::K_ENTER, event::K_ENTER});
        type("CLI1");
        keys({event::K_ENTER, event::K_ENTER});
        type("VE");
        for (int i = 0; i < c.enters; ++i) keys({event::K_ENTER});
        at();
        type(c.typed);                   // full: told at once
        hl.answer(Answer::Ok);
        at();
        keys({event::K_ENTER, event::K_ESC});  // checked again
        hl.answer(Answer::Ok);
        at();
        keys({event::K_HOME});
        type(c.good);
        at();
        keys({event::K_ESC});
        hl.answer(Answer::No);           // "Salvo i dati modificati?"
        keys({event::K_ESC});
        run();
        EXPECT_EQ(seen, (std::vector<std::string>{c.field, c.field, c.field, c.next}));
        const std::string told = "Codice " + base::Trim(c.typed) + " non presente in archivio.\r\nSi crea in " +
                                 "Archivi/Tabelle > " + c.where + ",\r\noppure si sceglie dall'elenco (F2).";
        ASSERT_EQ(hl.messageBoxes().size(), from + 3);
        for (std::size_t i = from; i < from + 2; ++i) {
            EXPECT_EQ(hl.messageBoxes()[i].title, c.title);
            EXPECT_EQ(hl.messageBoxes()[i].text, told);
        }
    }
}
