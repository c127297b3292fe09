// The start killed (as kill -9 does) at each of its writes while it posts a
// save a workstation left half-way, then started again: the movement a kill
// left with its number and nothing else goes, the invoice keeps one whole
// journal entry, and the books agree.
#include <cstdio>
#include <filesystem>

#include "documents/save_intent.hpp"
#include "sales/invoice_screen_fixture.hpp"
#include "stock/movement.hpp"
#include "stock/ricagia.hpp"
#include "support/workstations.hpp"

namespace {

// Whether a record of an action is left in the data folder.
bool recordLeft() {
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::current_path()))
        if (e.path().filename().string().rfind("QSAVE_", 0) == 0) return true;
    return false;
}

} // namespace

class KilledStartTest : public InvoiceScreenTest {
protected:
    void SetUp() override {
        InvoiceScreenTest::SetUp();
        for (const char* a : {"ART1", "ART2", "ART3"}) stock::Ricagia(a, false);  // the stock of the loads
        table::closeAll();
    }
    // The movements holding a number and no article, no document and no code.
    std::size_t blanks() {
        std::size_t n = 0;
        for (const Row& r : rowsOf("Q_MOVMAG", {"NUM_MAG", "COD_ART", "ZZ", "COD_VEN"}))
            n += !base::Trim(r.at("NUM_MAG").text()).empty() && base::Trim(r.at("COD_ART").text()).empty() &&
                 base::Trim(r.at("ZZ").text()).empty() && base::Trim(r.at("COD_VEN").text()).empty();
        return n;
    }

    // A new invoice killed with its save's record left, its rows written and
    // its stock (and journal) not yet posted: the start posts it into new
    // movements. The start is killed at each of its writes, then started
    // again, and then the invoice has `entries` journal entries; returns how
    // many writes the start was killed at.
    int killAtEachWriteOfTheStart(std::size_t entries) {
        table::closeAll();
        const testsupport::FolderSnapshot fresh(std::filesystem::current_path(), "fresh");
        const long saved = testsupport::killAtLastRecordedStep(
            fresh, [&] { typeNewInvoice("ART2", "3"); },
            [&] { return recordLeft() && count("Q_RIFATT") == 1 && movements().empty() && count("Q_IVA") == 0 && blanks() == 0; });
        EXPECT_GT(saved, 0);
        EXPECT_TRUE(testsupport::rebuildDamagedIndexes(std::filesystem::current_path()));
        const testsupport::FolderSnapshot cut(std::filesystem::current_path(), "cut");
        int killed = 0;
        left_ = 0;
        for (long n = 1;; ++n) {
            SCOPED_TRACE("start killed at write " + std::to_string(n));
            cut.restore();
            const bool died = testsupport::runUntilKilled([&](testsupport::KillingFileSystem& fs) {
                fs.alsoAtNames();
                fs.arm(n);
                documents::recoverInterruptedSaves({}, {}, false);
            });
            table::closeAll();
            if (!died) break;
            ++killed;
            left_ += blanks() > 0;
            // The next start.
            documents::recoverInterruptedSaves({}, {}, false);
            table::closeAll();
            EXPECT_EQ(blanks(), 0u);
            EXPECT_FALSE(recordLeft());
            EXPECT_EQ(count("Q_IVA"), entries);
            expectBooksAgree();
        }
        return killed;
    }
    int left_ = 0;  // of the kills, those that left a numbered blank movement
};

TEST_F(KilledStartTest, AStartKilledAtEachWriteOfAPostingLeavesNoNumberedBlankMovement) {
    company({{"CONTAB", "N"}});  // the stock's posting alone: no journal
    const int killed = killAtEachWriteOfTheStart(0);
    std::printf("start killed at %d writes, %d of them leaving a numbered blank movement\n", killed, left_);
    EXPECT_GT(killed, 10);
    EXPECT_GT(left_, 0);
}

// With the journal posted too: the invoice ends with one whole entry.
TEST_F(KilledStartTest, AStartKilledAtEachWriteOfTheJournalPostingLeavesTheInvoiceOneEntry) {
    company({{"CONTAB", "S"}});
    const int killed = killAtEachWriteOfTheStart(1);
    std::printf("start killed at %d writes\n", killed);
    EXPECT_GT(killed, 20);
}

// A numbered blank that a workstation still holds is its append under way,
// and stays; one nobody holds goes, and so does nothing else.
TEST_F(KilledStartTest, TheSweepLeavesANumberedMovementAWorkstationHolds) {
    ASSERT_TRUE(testsupport::appendElsewhere("Q_MOVMAG", [](table::WorkArea& w) {
        w.fieldPut("ANNOMAG", base::Value(std::string("2026")));
        w.fieldPut("NUM_MAG", base::Value(std::string("000004")));
    }));
    table::closeAll();
    ASSERT_EQ(blanks(), 1u);
    {
        testsupport::LockHolder other("Q_MOVMAG", 4);
        ASSERT_TRUE(other.locked());
        EXPECT_EQ(stock::dropNumberedBlankMovements(), 0);
        table::closeAll();
        EXPECT_EQ(blanks(), 1u);
        other.release();
    }
    EXPECT_EQ(stock::dropNumberedBlankMovements(), 1);
    table::closeAll();
    EXPECT_EQ(blanks(), 0u);
    EXPECT_EQ(count("Q_MOVMAG"), 3u);
}
