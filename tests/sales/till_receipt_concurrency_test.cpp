// Two tills ringing up at the same moment on one data folder: real processes,
// each running the receipt screen with its own keys. Both are shown the same
// new number every time; the first row of each receipt takes the number
// under the numbering lock, so every receipt holds the rows of one till.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/table/numbering_lock.hpp"
#include "platform/table/workspace.hpp"
#include "sales/till_receipt_fixture.hpp"
#include "support/workstations.hpp"

using namespace event;

namespace {

constexpr int kReceipts = 5;  // per till

// Till t waits at round n until the other till is there too: its file is
// the sign, however long the other takes on a loaded machine (a minute at
// most, for a till that ended on an error).
bool meet(const std::filesystem::path& dir, int t, int n) {
    std::ofstream(dir / ("till" + std::to_string(t) + "." + std::to_string(n))).put('x');
    const auto other = dir / ("till" + std::to_string(1 - t) + "." + std::to_string(n));
    for (int i = 0; i < 60000; ++i) {
        if (std::filesystem::exists(other)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

} // namespace

class TillReceiptConcurrencyTest : public TillReceiptTest {};

TEST_F(TillReceiptConcurrencyTest, TwoTillsOfferedTheSameNumberStoreTwoReceipts) {
    table::closeAll();
    const std::filesystem::path dir = dir_.path();
    const std::vector<bool> ok = testsupport::runWorkstations(2, [&](int t) {
        bool met = true;
        for (int n = 0; n < kReceipts; ++n) {
            newReceipt();                 // both are offered the same number
            probe([&, n] { met = meet(dir, t, n) && met; });
            ring(t == 0 ? "PANE" : "SCOPA");
            ring(t == 0 ? "LATTE" : "VARIE");
            keys({K_ESC});
        }
        keys({K_ESC});
        const bool done = sales::pr49s();
        table::closeAll();
        return done && met && hl.scripted() == 0 && hl.messageBoxes().empty();
    });
    EXPECT_EQ(ok, (std::vector<bool>{true, true}));

    std::map<std::string, std::vector<std::string>> receipts;  // number -> "item article"
    for (const Row& r : receiptRows())
        receipts[r.at("NUM_SCO").text()].push_back(std::to_string(static_cast<int>(r.at("ITEM").number())) + " " +
                                                   base::Trim(r.at("COD_ART").text()));
    ASSERT_EQ(receipts.size(), 2u * kReceipts) << testing::PrintToString(receipts);
    EXPECT_EQ(receipts.begin()->first, "000001");
    EXPECT_EQ(receipts.rbegin()->first, base::StrZero(2 * kReceipts, 6));
    for (const auto& [num, rows] : receipts) {
        const bool first = rows.size() == 2 && rows[0] == "1 PANE" && rows[1] == "2 LATTE";
        const bool second = rows.size() == 2 && rows[0] == "1 SCOPA" && rows[1] == "2 VARIE";
        EXPECT_TRUE(first || second) << num << ": " << testing::PrintToString(rows);
    }
    // Each receipt posted under its own number.
    EXPECT_EQ(tillMovements().size(), 4u * kReceipts);
}

TEST_F(TillReceiptConcurrencyTest, ANumberTakenElsewhereWhileShownOpensTheNextOneAsNew) {
    const std::string year = base::StrZero(ui::sysData().year(), 4);
    // Another till stores the proposed 000001 while the key form shows it.
    probe([&] {
        EXPECT_TRUE(testsupport::appendElsewhere("SCONTRI", [&](table::WorkArea& w) {
            w.fieldPut("ANNOSCO", base::Value(year));
            w.fieldPut("NUM_SCO", base::Value("000001"));
            w.fieldPut("ITEM", base::Value(1));
            w.fieldPut("COD_ART", base::Value("SCOPA"));
        }));
    });
    newReceipt();
    ring("PANE");
    keys({K_ESC, K_ESC});
    run();
    std::vector<std::string> rows;
    for (const Row& r : receiptRows())
        rows.push_back(r.at("NUM_SCO").text() + " " + std::to_string(static_cast<int>(r.at("ITEM").number())) + " " +
                       base::Trim(r.at("COD_ART").text()));
    EXPECT_EQ(rows, (std::vector<std::string>{"000001 1 SCOPA", "000002 1 PANE"}));
}

// Another till holds the numbering lock while this one appends its first row:
// this till's blank record is in, it waits for the lock; the other stores the
// proposed number's row and lets go. Under the lock the number is looked up
// again, so this till moves on to the next one and the two receipts stay apart.
TEST_F(TillReceiptConcurrencyTest, ATillWaitingForTheNumberingLockMovesOnPastTheRowStoredUnderIt) {
    const std::string year = base::StrZero(ui::sysData().year(), 4);
    std::optional<testsupport::NumberingHolder> holder;
    probe([&] {
        // The size is taken before the other workstation starts: once it
        // holds the lock this till may append at once, before the other
        // process has looked.
        ASSERT_NE(table::area("SCONTRI"), nullptr);
        const std::string path = table::area("SCONTRI")->path();
        const auto size = std::filesystem::file_size(path);
        holder.emplace("SCONTRI", [&, path, size](table::WorkArea& w) {
            // This till's blank record: it is at the lock now.
            while (std::filesystem::file_size(path) == size) std::this_thread::yield();
            if (!w.appendBlank()) return false;
            w.fieldPut("ANNOSCO", base::Value(year));
            w.fieldPut("NUM_SCO", base::Value("000001"));
            w.fieldPut("ITEM", base::Value(1));
            w.fieldPut("COD_ART", base::Value("SCOPA"));
            w.commit();
            w.unlock();
            return true;
        });
    });
    newReceipt();  // offered 000001
    ring("PANE");
    keys({K_ESC, K_ESC});
    run();
    EXPECT_TRUE(holder->ended());
    std::vector<std::string> rows;
    for (const Row& r : receiptRows())
        rows.push_back(r.at("NUM_SCO").text() + " " + std::to_string(static_cast<int>(r.at("ITEM").number())) + " " +
                       base::Trim(r.at("COD_ART").text()));
    EXPECT_EQ(rows, (std::vector<std::string>{"000001 1 SCOPA", "000002 1 PANE"}));
}
