// A new invoice killed (as kill -9 does) at each write of its creation, from
// the blank header to its save, and another workstation that types its own
// new invoice before the next start: the save's record is written before the
// header gets its number, so the next start removes or finishes what the
// killed one left (never a numbered invoice with neither customer nor rows)
// and leaves the other workstation's invoice, which may carry the number the
// killed one had drawn, as it was saved.
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "documents/save_intent.hpp"
#include "sales/invoice_screen_fixture.hpp"
#include "support/workstations.hpp"

using namespace event;
using window::Answer;

TEST_F(InvoiceScreenTest, ANewInvoiceKilledAtAnyWriteLeavesNoEmptyNumberedInvoiceAndSparesTheNextOne) {
    // Plenty of each article, so that no posting warns of a stock below zero.
    std::vector<Row> loads;
    for (const char* a : {"ART1", "ART2", "ART3"})
        loads.push_back({{"ANNOMAG", "2026"}, {"NUM_MAG", base::StrZero(loads.size() + 1, 6)}, {"COD_ART", a},
                         {"QUANTIT", 1e6}, {"NMAG", "01"}, {"DAT_MAG", base::Date::fromYmd(2026, 1, 2)}});
    makeTable("Q_MOVMAG", loads);
    typeInvoice();
    int killed = 0;
    for (long n = 1; n <= 60; ++n) {
        SCOPED_TRACE("killed at write " + std::to_string(n));
        table::closeAll();
        const std::vector<std::string> before = rowsText();
        const bool died = testsupport::runUntilKilled([&](testsupport::KillingFileSystem& fs) {
            fs.countStores(false);
            fs.arm(n);
            typeNewInvoice("ART2", "1");
        });
        table::closeAll();
        if (!died) break;
        ++killed;
        // An index the kill left behind its table is made again, as any
        // workstation opening the table is told to.
        ASSERT_TRUE(testsupport::rebuildDamagedIndexes(std::filesystem::current_path()));
        // Another workstation, before any start: a new invoice of one row.
        typeNewInvoice("ART3", "7");
        table::closeAll();
        std::string mine;
        for (const std::string& r : rowsText())
            if (r.find("|ART3|7.000|") != std::string::npos && std::find(before.begin(), before.end(), r) == before.end())
                mine = r;
        ASSERT_FALSE(mine.empty());
        // The next start.
        documents::recoverInterruptedSaves({}, {}, false);
        table::closeAll();
        expectBooksAgree();
        const std::vector<std::string> after = rowsText();
        EXPECT_NE(std::find(after.begin(), after.end(), mine), after.end()) << mine;
    }
    std::printf("new invoice killed at %d writes\n", killed);
    EXPECT_GT(killed, 10);
}
