// The till receipts' own actions (the posting of a receipt's goods, its
// rounding, its conversion into an invoice) each killed at each of its
// writes, then the same action on the same receipt at another workstation
// (a fresh process), then the next start: the later action stands, whole
// and once, as if the killed one had never been or had been finished, no
// action record is left and the books agree, every round. And the next
// start after a kill, itself killed at each of its writes, then a third
// start, leave each action whole or as if never begun.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>

#include "documents/save_intent.hpp"
#include "sales/till_receipt_fixture.hpp"
#include "shell/intent_record.hpp"
#include "support/at_once.hpp"
#include "support/books_check.hpp"
#include "support/start_kills.hpp"
#include "support/workstations.hpp"

using namespace event;
using window::Answer;

class TillReceiptCampaignTest : public TillReceiptTest {
protected:
    void SetUp() override {
        TillReceiptTest::SetUp();
        company({{"COD_VEN", "VE"}, {"SERIEFT", "1"}});
        makeTable("Q_FATTUR", {header("2026", "000003", {{"DAT_FAT", base::Date::fromYmd(2026, 3, 1)}})});
        testsupport::leavesBrokenBooks("the invoice before stands for the numbering alone, without rows",
                                       "fattura 2026000003: numerata");
        stored({{"000001", 1, "PANE", 10, 1, 10}, {"000001", 2, "LATTE", 10, 1, 10}, {"000001", 3, "SCOPA", 10, 1, 10}});
    }

    // Receipt 1 opened and left, which posts its goods; `opened` runs once
    // the receipt is open (a kill armed there).
    void leaveReceipt(std::function<void()> opened = {}) {
        openNumber("1");
        if (opened) probe(std::move(opened));
        keys({K_ESC, K_ESC});
    }
    // The tables as `pristine` holds them, with the receipt's goods posted
    // when `posted`; every table closed.
    void fromPristine(const testsupport::FolderSnapshot& pristine, bool posted) {
        pristine.restore();
        if (posted) {
            leaveReceipt();
            run();
        }
        table::closeAll();
    }
    // The rounding of the receipt's total to `t1` from the total its rows
    // hold now, as the total form shows it.
    static bool roundTo(double t1) {
        ui::GSelect("SCONTRI");
        table::current()->setOrder(1);
        table::current()->setScope(base::Value(std::string("2026000001")), base::Value(std::string("2026000001")));
        double t0 = 0;
        for (table::current()->goTop(); !table::current()->eof(); table::current()->skip(1))
            t0 += table::current()->fieldGet("INCASSO").number();
        table::current()->goTop();
        return sales::roundReceipt(base::Round(t0, 2), t1);
    }

    // What the receipt's actions leave: the receipt's rows, the movements of
    // the receipt and of invoices (numbers aside), the invoices, their rows
    // and due rows.
    std::string state() {
        std::vector<std::string> out;
        const auto add = [&](const std::string& name, const std::vector<std::string>& fields) {
            for (const Row& r : rowsOf(name, fields)) {
                std::string line = name;
                for (const std::string& f : fields) {
                    const base::Value& v = r.at(f);
                    line += "|" + (v.isNumber() ? base::Alltrim(base::Str(v.number(), 14, 4)) : base::Trim(v.text()));
                }
                out.push_back(line);
            }
        };
        add("SCONTRI", {"NUM_SCO", "ITEM", "COD_ART", "INCASSO", "SCONTO1"});
        add("Q_MOVMAG", {"ZZ", "NUM_BOL", "ITEM", "COD_ART", "QUANTIT", "PREZZO"});
        add("Q_FATTUR", {"ANNOFAT", "NUM_FAT", "CODICE", "IMPORTO", "IVA", "MAGASN"});
        add("Q_RIFATT", {"ANNOFAT", "NUM_FAT", "ITEM", "COD_ART", "QUANTIT", "PREZZO", "SCONTO", "SCONTO1"});
        add("Q_SCARIG", {"ANNOFAT", "NUM_FAT", "ITEM", "TIPODOC", "IMPO"});
        add("Q_ARTICO", {"COD_ART", "GIACENZ", "SCARICH"});
        table::closeAll();
        std::sort(out.begin(), out.end());
        std::string text;
        for (const std::string& l : out) text += l + "\n";
        return text;
    }
};

TEST_F(TillReceiptCampaignTest, EachActionAtAnotherWorkstationAfterAKillStandsOnce) {
    const struct {
        const char* what;
        const char* program;
        bool posted;                     // the receipt's goods posted before the action
        long stride;                     // the kill points tried, one in so many
        std::function<void(testsupport::KillingFileSystem&, long)> killed;
        std::function<bool()> again;     // the same action at the other workstation
    } cases[] = {
        {"the posting of the goods", "pr49s_mag", false, 1,
         [this](testsupport::KillingFileSystem& fs, long n) {
             leaveReceipt([&fs, n] { fs.arm(n); });
             sales::pr49s();
         },
         [this] {
             leaveReceipt();
             return sales::pr49s();
         }},
        // The same rounding, and one to a lower total from what the killed
        // one leaves.
        {"the rounding", "pr49s_arrotonda", true, 1,
         [](testsupport::KillingFileSystem& fs, long n) {
             fs.arm(n);
             roundTo(27);
         },
         [] { return roundTo(27); }},
        {"a rounding to less", "pr49s_arrotonda", true, 1,
         [](testsupport::KillingFileSystem& fs, long n) {
             fs.arm(n);
             roundTo(27);
         },
         [] { return roundTo(24); }},
        {"the conversion", "pr49s_conv", true, 3,
         [this](testsupport::KillingFileSystem& fs, long n) {
             convertReceipt1([&fs, n] { fs.arm(n); });
             sales::pr49s();
         },
         [this] {
             convertReceipt1();
             return sales::pr49s();
         }},
    };
    table::closeAll();
    const testsupport::FolderSnapshot pristine(std::filesystem::current_path(), "pristine");
    // The other workstation: every box it meets (a recovery's among them)
    // taken as read; an index a kill left damaged built again first, the way
    // out that workstation is told of.
    const auto elsewhere = [this](const std::function<bool()>& action) {
        return testsupport::runWorkstations(1, [&](int) {
            hl.answerEveryBox(Answer::Ok);
            try {
                const bool ok = shell::indexesSound() && action();
                table::closeAll();
                return ok;
            } catch (const std::exception& e) {
                std::fprintf(stderr, "the other workstation ended on an error: %s\n", e.what());
                return false;
            }
        });
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fromPristine(pristine, c.posted);
        const testsupport::FolderSnapshot before(std::filesystem::current_path(), "before");
        ASSERT_EQ(elsewhere(c.again), std::vector<bool>{true});
        const std::string whole = state();
        int kills = 0, left = 0;
        bool ended = false;
        for (long n = 1; n < 2000 && !ended; n += c.stride) {
            SCOPED_TRACE("killed at write " + std::to_string(n));
            before.restore();
            if (!testsupport::runUntilKilled([&](testsupport::KillingFileSystem& fs) { c.killed(fs, n); })) {
                ended = true;
                continue;
            }
            ++kills;
            left += shell::intentLeft(c.program);
            ASSERT_EQ(elsewhere(c.again), std::vector<bool>{true});
            // The next start.
            documents::recoverInterruptedSaves({}, {}, false);
            table::closeAll();
            EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
            testsupport::expectBooksAgreeAfter("the other workstation and the next start");
            EXPECT_EQ(state(), whole);
        }
        EXPECT_TRUE(ended);
        EXPECT_GT(kills, 3);
        EXPECT_GT(left, 1) << "no kill left the action's record for the other workstation";
        std::printf("%s: %d kills, %d with the action's record left\n", c.what, kills, left);
    }
}

// The posting of a receipt's goods and its rounding, each killed at the last
// write where its record stands, then the next start killed at each of its
// writes, then a third start: the receipt, its movements and the articles
// are as before the action or as after it, and the action done again where
// it was taken back stands once.
TEST_F(TillReceiptCampaignTest, TheNextStartKilledAtEachOfItsWritesThenAThirdStartLeaveEachActionWhole) {
    const struct {
        const char* program;
        bool posted;  // the receipt's goods posted before the action
        std::function<void()> action;
    } cases[] = {
        {"pr49s_mag", false,
         [this] {
             leaveReceipt();
             EXPECT_TRUE(sales::pr49s());
         }},
        {"pr49s_arrotonda", true, [] { EXPECT_TRUE(roundTo(27)); }},
    };
    hl.answerEveryBox(Answer::Ok);
    table::closeAll();
    const std::filesystem::path folder = std::filesystem::current_path();
    const testsupport::FolderSnapshot pristine(folder, "pristine");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        const auto act = [&] {
            c.action();
            table::closeAll();
        };
        fromPristine(pristine, c.posted);
        const testsupport::FolderSnapshot before(folder, "before");
        const std::string none = state();
        act();
        const std::string whole = state();
        ASSERT_NE(none, whole);
        ASSERT_GT(testsupport::killAtLastRecordedStep(before, act, [&] { return shell::intentLeft(c.program); }), 0);
        const testsupport::FolderSnapshot killed(folder, "killed");
        const testsupport::StartKills run = testsupport::startKilledAtEachWrite(killed, [&] {
            const std::string now = state();
            EXPECT_TRUE(now == none || now == whole) << now;
            if (now == whole) return;
            act();
            EXPECT_EQ(state(), whole);
            testsupport::expectBooksAgreeAfter("the action done again");
        });
        std::printf("%s: its next start killed at %d writes\n", c.program, run.kills);
        EXPECT_GT(run.kills, 3);
    }
}

// Two workstations doing the same action on receipt 1 at once, each having
// read what it reads before its locks while the other does the same (the
// table held until both wait): the second posting finds the goods posted and
// posts them again in their place, the second rounding finds the total
// already rounded, the second conversion finds the receipt converted; each
// stands once.
TEST_F(TillReceiptCampaignTest, TheSameActionAtTwoWorkstationsAtOnceStandsOnce) {
    const struct {
        const char* what;
        const char* held;  // the table held until both wait for a lock
        bool posted;       // the receipt's goods posted before the action
        std::function<bool()> action;
    } cases[] = {
        {"the posting of the goods", "Q_MOVMAG", false,
         [this] {
             leaveReceipt();
             return sales::pr49s();
         }},
        {"the posting of the goods, posted before", "Q_MOVMAG", true,
         [this] {
             leaveReceipt();
             return sales::pr49s();
         }},
        {"the rounding", "SCONTRI", true, [] { return roundTo(27); }},
        {"the conversion", "SCONTRI", true,
         [this] {
             convertReceipt1();
             return sales::pr49s();
         }},
    };
    table::closeAll();
    const testsupport::FolderSnapshot pristine(std::filesystem::current_path(), "pristine");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fromPristine(pristine, c.posted);
        const testsupport::FolderSnapshot before(std::filesystem::current_path(), "before");
        ASSERT_EQ(testsupport::runWorkstations(1, [&](int) { return c.action(); }), std::vector<bool>{true});
        const std::string once = state();
        before.restore();
        const std::vector<bool> ok = testsupport::sameActionAtOnce(c.held, [&](int) {
            hl.setTimedWaitsScripted(false);
            hl.answerEveryBox(Answer::Ok);
            const bool done = c.action();
            table::closeAll();
            return done;
        });
        EXPECT_EQ(ok, std::vector<bool>(2, true));
        EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
        EXPECT_EQ(state(), once);
        testsupport::expectBooksAgreeAfter("both");
    }
}

// A conversion of receipt 1 left half-way whose invoice cannot be taken back
// now (a row of it held at another workstation): the same conversion is
// refused, with a word, before anything is numbered; once the row is let go
// the next start takes that invoice back, and the receipt converts once.
TEST_F(TillReceiptCampaignTest, AConversionLeftThatCannotBeTakenBackNowStopsTheSameConversion) {
    leaveReceipt();
    run();
    appendRows("Q_FATTUR", {header("2026", "000004", {{"DAT_FAT", base::Date::fromYmd(2026, 12, 19)}})});
    appendRows("Q_RIFATT", {line("2026", "000004", 1, {{"COD_ART", "PANE"}, {"QUANTIT", 1}, {"PREZZO", 8.2}})});
    const auto keyed = [](const char* table, const char* key) {
        table::closeAll();
        std::uint32_t rec = 0;
        EXPECT_EQ(table::use(table), table::OpenResult::Ok);
        for (table::WorkArea& w = *table::current(); !w.eof() && !rec; w.skip(1))
            if (w.fieldGet("ANNOFAT").text() + w.fieldGet("NUM_FAT").text() == key) rec = w.recNo();
        table::closeAll();
        return rec;
    };
    const std::uint32_t header4 = keyed("Q_FATTUR", "2026000004");
    std::ofstream(std::filesystem::current_path() / "QSAVE_ALTRO_00000001.TXT", std::ios::binary)
        << "programma=pr49s_conv\npostazione=ALTRO\nSCONTRINO=2026000001\nFATTURA=2026000004\nTESTATA=" << header4
        << "\n";
    const std::string before = state();
    {
        testsupport::LockHolder other("Q_RIFATT", keyed("Q_RIFATT", "2026000004"));
        ASSERT_TRUE(other.locked());
        convertReceipt1();
        run();
        EXPECT_EQ(boxes().back(), "Conversione in fattura: Conversione non eseguita: una conversione interrotta\r\n"
                                  "dello scontrino non si e' potuta completare ne' annullare.\r\n\r\nLo scontrino "
                                  "e' rimasto com'era, riprovare piu' tardi.");
        EXPECT_EQ(state(), before);
    }
    documents::recoverInterruptedSaves({}, {}, false);
    table::closeAll();
    EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
    EXPECT_EQ(rowsOf("Q_FATTUR", {"NUM_FAT"}).size(), 1u);
    convertReceipt1();
    run();
    EXPECT_EQ(rowsOf("Q_RIFATT", {"NUM_FAT"}).size(), 3u);
    EXPECT_TRUE(receiptRows().empty());
    testsupport::expectBooksAgreeAfter("the conversion");
}

// A conversion killed with its invoice whole and the receipt's rows not yet
// removed, then a row rung up on the receipt at another till: the next start
// removes the rows the invoice was made of and leaves the new one, never
// invoiced, naming it; its goods stay posted with the receipt.
TEST_F(TillReceiptCampaignTest, AConversionFinishedAtTheNextStartLeavesARowTheReceiptTookSince) {
    leaveReceipt();
    run();
    const testsupport::FolderSnapshot fresh(std::filesystem::current_path());
    const auto wholeAndRowsThere = [this] {
        for (const auto& e : std::filesystem::directory_iterator(std::filesystem::current_path())) {
            const std::string name = e.path().filename().string();
            if (name.rfind("QSAVE_", 0) == 0 && file(name).find("COMPLETA=S") != std::string::npos)
                return receiptRows().size() == 3;
        }
        return false;
    };
    // The first kill that leaves it so, a write at a time.
    long step = 0;
    for (long n = 1; n < 2000 && !step; ++n) {
        fresh.restore();
        const bool killed = testsupport::runUntilKilled([&](testsupport::KillingFileSystem& fs) {
            convertReceipt1([&fs, n] { fs.arm(n); });
            sales::pr49s();
        });
        if (!killed) break;
        if (wholeAndRowsThere()) step = n;
    }
    ASSERT_GT(step, 0);
    ASSERT_TRUE(testsupport::appendElsewhere("SCONTRI", [](table::WorkArea& w) {
        w.fieldPut("ANNOSCO", base::Value(std::string("2026")));
        w.fieldPut("NUM_SCO", base::Value(std::string("000001")));
        w.fieldPut("ITEM", base::Value(4.0));
        w.fieldPut("DAT_SCO", base::Value(base::Date::fromYmd(2026, 12, 19)));
        w.fieldPut("TIPOREG", base::Value(std::string("A")));
        w.fieldPut("COD_ART", base::Value(std::string("VARIE")));
        w.fieldPut("PREZZO", base::Value(1.0));
        w.fieldPut("QUANTIT", base::Value(1.0));
        w.fieldPut("INCASSO", base::Value(1.0));
        w.fieldPut("COD_VEN", base::Value(std::string("VE")));
        w.fieldPut("COD_IVA", base::Value(std::string("22")));
    }));
    std::uint32_t added = 0;
    ASSERT_EQ(table::use("SCONTRI"), table::OpenResult::Ok);
    for (table::WorkArea& w = *table::current(); !w.eof(); w.skip(1))
        if (base::Trim(w.fieldGet("COD_ART").text()) == "VARIE") added = w.recNo();
    table::closeAll();
    hl.answer(Answer::Ok);
    documents::recoverInterruptedSaves();
    table::closeAll();
    EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
    testsupport::expectBooksAgreeAfter("the next start");
    const std::vector<Row> left = receiptRows();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(base::Trim(left[0].at("COD_ART").text()), "VARIE");
    EXPECT_EQ(rowsOf("Q_RIFATT", {"NUM_FAT"}).size(), 3u);
    EXPECT_EQ(tillMovements(), std::vector<std::string>{"000001 4 VARIE -1.000 1.0000 SCONTRINO  N.000001"});
    EXPECT_NE(boxes().back().find("SCONTRI record " + std::to_string(added)), std::string::npos) << boxes().back();
}

// A rounding of the receipt to 27 another till left recorded, none of its
// rows written yet: a rounding here to 28, asked from the 30 shown, finds 27
// once that one is written whole under its locks, and is refused as a
// higher total is; the rows stay as that one leaves them.
TEST_F(TillReceiptCampaignTest, ARoundingAboveWhatARoundingLeftHalfWayLeavesIsRefused) {
    leaveReceipt();
    run();
    std::ofstream record(std::filesystem::current_path() / "QSAVE_ALTRO_00000001.TXT", std::ios::binary);
    record << "programma=pr49s_arrotonda\npostazione=ALTRO\nSCONTRINO=2026000001\n";
    ASSERT_EQ(table::use("SCONTRI"), table::OpenResult::Ok);
    for (table::WorkArea& w = *table::current(); !w.eof(); w.skip(1)) record << "RIGA=" << w.recNo() << " 9 10 10 0\n";
    table::closeAll();
    record.close();
    hl.answer(Answer::Ok);
    EXPECT_FALSE(roundTo(28));
    table::closeAll();
    EXPECT_EQ(boxes(), std::vector<std::string>{"Errore: Importo arrotondato MAGGIORE del totale originale"});
    for (const Row& r : receiptRows()) {
        EXPECT_EQ(r.at("INCASSO").number(), 9);
        EXPECT_EQ(r.at("SCONTO1").number(), 10);
    }
    EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
}
