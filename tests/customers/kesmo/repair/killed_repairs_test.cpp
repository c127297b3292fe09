// The repairs that write row after row, killed at a write: the tables open
// again at the next start and a second run finishes what the first began,
// to the state a run that was never interrupted leaves.
#include <gtest/gtest.h>

#include <functional>

#include "customers/kesmo/base/season.hpp"
#include "customers/kesmo/repair/small_repairs.hpp"
#include "customers/kesmo/repair/zap_components.hpp"
#include "repair_fixture.hpp"

namespace {

// Puts three row-by-row repairs through one kill-and-rerun loop. Each tool supplies functions that
// lay its tables, run it with its answers scripted, and turn what is left into text. The loop
// first takes that text from an uninterrupted run, then kills fresh runs at chosen writes,
// recovers, runs again and expects the same text. It shows that an interrupted repair ends like a
// whole one, not that the whole one is right.
class KilledRepairsTest : public RepairTest {
protected:
    struct Tool {
        const char* name;
        std::function<void()> tables;
        std::function<void()> run;   // with its question answered
        std::function<std::string()> state;
    };
    std::vector<Tool> tools() {
        return {
            {"undupl_piazz",
             [this] {
                 std::vector<Row> rows;
                 // Codes P0 to P3 occur three times each, on different days: P0 on 1, 5 and 9
                 // January. The state includes the date, so it shows which of the three was kept
                 // and not just that one was.
                 for (int i = 0; i < 12; ++i)
                     rows.push_back({{"COD", std::string("P") + std::to_string(i % 4)}, {"ULT_MODIF", day(1, i + 1)}});
                 makeTable("KS_PIAZZ", rows);
             },
             [] { kesmo::repair::removeDuplicatePlacements(); },
             [this] {
                 std::string out;
                 for (const Row& r : rowsInFileOrder("KS_PIAZZ", {"COD", "ULT_MODIF"}))
                     out += base::Trim(r.at("COD").text()) + r.at("ULT_MODIF").date().dtos() + ";";
                 return out;
             }},
            {"FIX_DESCRIZ",
             [this] {
                 std::vector<Row> rows;
                 // Two cycles cross here: every third row names an article missing from Q_ARTICO
                 // and every fourth already has a description. Rows 1, 2, 5, 7, 10 and 11 have a
                 // known article and an empty description; row 12 has neither.
                 for (int i = 1; i <= 12; ++i)
                     rows.push_back({{"ANNOSCO", "2026"}, {"NUM_SCO", "000001"}, {"ITEM", static_cast<double>(i)},
                                     {"COD_ART", i % 3 ? "A1" : "NOART"}, {"DESCRIZ", i % 4 ? "" : "Altro"}});
                 makeTable("Q_ARTICO", {{{"COD_ART", "A1"}, {"DESCRIZ", "Giacca lino"}}});
                 makeTable("SCONTRI", rows);
             },
             [this] {
                 hl.answer(Answer::Ok);
                 kesmo::repair::FIX_DESCRIZ();
             },
             [this] {
                 std::string out;
                 for (const Row& r : rowsOf("SCONTRI", {"DESCRIZ"})) out += base::Trim(r.at("DESCRIZ").text()) + ";";
                 return out;
             }},
            {"ks_test_zap",
             [this] {
                 std::vector<Row> rows;
                 // Articles whose number divides by neither 3 nor 4 are MRC in S26: A1, A2, A5,
                 // A7, A10 and A11, six to purge among six to keep.
                 for (int i = 0; i < 12; ++i)
                     rows.push_back({{"COD_ART", "A" + std::to_string(i)}, {"CATEGOR", i % 3 ? "MRC" : "ABB"},
                                     {"STAG", i % 4 ? "S26" : "W25"}});
                 makeTable("Q_ARTICO", rows);
                 kesmo::setCurrentSeason("S26");
             },
             [this] {
                 // "effettuata" only while something is left to purge.
                 bool left = false;
                 // Read before each run, because a killed run may already have removed the last
                 // match. The closing box would then not appear, and an Ok scripted for it would
                 // be left over.
                 for (const Row& r : rowsInFileOrder("Q_ARTICO", {"CATEGOR", "STAG"}))
                     left = left || (r.at("CATEGOR").text() == "MRC" && r.at("STAG").text() == "S26");
                 hl.answer(Answer::Yes);
                 if (left) hl.answer(Answer::Ok);
                 kesmo::repair::ks_test_zap();
             },
             [this] {
                 std::string out;
                 for (const Row& r : rowsInFileOrder("Q_ARTICO", {"COD_ART"})) out += base::Trim(r.at("COD_ART").text()) + ";";
                 return out;
             }},
        };
    }
};

TEST_F(KilledRepairsTest, ARunKilledAtAWriteIsFinishedByTheNextRun) {
    for (const Tool& t : tools()) {
        SCOPED_TRACE(t.name);
        t.tables();
        table::closeAll();
        t.run();
        table::closeAll();
        const std::string clean = t.state();
        int killed = 0;
        for (long n : {1L, 2L, 3L, 5L, 8L, 13L}) {
            SCOPED_TRACE("killed at write " + std::to_string(n));
            // Each kill starts from full tables, so its result does not depend on what the
            // previous n left behind.
            t.tables();
            table::closeAll();
            const bool died = testsupport::runUntilKilled([&](testsupport::KillingFileSystem& fs) {
                fs.arm(n);
                t.run();
            });
            if (!died) break;
            ++killed;
            documents::recoverInterruptedSaves({}, {}, false);
            table::closeAll();
            t.run();
            table::closeAll();
            EXPECT_EQ(t.state(), clean);
            testsupport::expectBooksAgreeAfter("the next start and the tool run again");
        }
        // At least the runs stopped at writes 1 and 2 must have died; otherwise the loop could end
        // without testing any recovery.
        EXPECT_GT(killed, 1);
    }
}

} // namespace
