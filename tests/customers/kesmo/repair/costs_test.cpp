// The cost repair and the purge of generated component articles: what each
// changes and what it must leave (a garment with no order row keeps its
// cost, warehouses up to "10" and the shop's till receipts keep theirs), a
// second workstation holding a table, a run killed half-way.
#include <gtest/gtest.h>

#include "customers/kesmo/base/season.hpp"
#include "customers/kesmo/repair/fix_costi.hpp"
#include "customers/kesmo/repair/zap_components.hpp"
#include "repair_fixture.hpp"

namespace {

// Runs two repair tools over small hand-laid tables and compares what is left with exact text. The
// first tool hands price and cost from an order row to its garment, then the garment's cost to
// movements and till rows, so one order row decides values in three tables. The second deletes
// articles by category within the current season, which is set apart from the tables. Rows must be
// laid, and answers and keys scripted, before the call that uses them.
class CostsTest : public RepairTest {
protected:
    void SetUp() override {
        RepairTest::SetUp();
        tables();
    }
    void tables() {
        // Price and cost carry a third decimal so that rounding shows: 129.456 must reach the
        // garment as 129.46 and 40.444 as 40.44. The W25 row has the order key that the S26
        // garment g2 carries, so a lookup that ignored the season would give g2 the price 1.
        makeTable("Q_RIORD", {{{"STAG", "S26"}, {"SGL_ORDEXT", "2025-MPA-000042-0001"}, {"PREZZO", 129.456},
                               {"COSTO", 40.444}},
                              {{"STAG", "W25"}, {"SGL_ORDEXT", "2025-MPA-000042-0002"}, {"PREZZO", 1}, {"COSTO", 1}}});
        Row g1 = garment("S26", "26PA00000001", "A1", "ASS", "C0001234", 0, 0);
        g1["SGL_ORDEXT"] = "2025-MPA-000042-0001";
        Row g2 = garment("S26", "26PA00000002", "A1", "ASS", "C0001234", 99, 33);
        g2["SGL_ORDEXT"] = "2025-MPA-000042-0002";   // its order row is another season's
        makeTable("KS_R_BAR", {g1, g2});
        const auto m = [](const char* num, const char* nmag, const char* barcode) {
            return mov("2026", num, nmag, "S26", "A1", barcode, 1, "CA", base::Date::fromYmd(2026, 3, 1), "MOV.", 5);
        };
        // All five start at cost 5. Warehouses 00 and 10 stay there although their garment is
        // known. Warehouse 11 takes g1's new 40.44 and 12 takes g2's 33: a garment the order step
        // passed over still hands its own cost down. Barcode 26PA00000099 has no garment, so the
        // last movement stays at 5.
        makeTable("Q_MOVMAG", {m("000001", "00", "26PA00000001"), m("000002", "10", "26PA00000001"),
                               m("000003", "11", "26PA00000001"), m("000004", "12", "26PA00000002"),
                               m("000005", "11", "26PA00000099")});
        const auto s = [](const char* item, const char* code, const char* barcode) {
            return Row{{"ANNOSCO", "2026"}, {"NUM_SCO", "000001"}, {"ITEM", base::Val(item)}, {"COD_VEN", code},
                       {"BARCODE", barcode}, {"COSTO", 1}};
        };
        makeTable("SCONTRI", {s("1", "VE", "26PA00000001"), s("2", "CA", "26PA00000002"), s("3", "  ", "26PA00000001"),
                              s("4", "VE", "26PA00000099")});
        table::closeAll();
    }
    // Price and cost of each garment, the cost of each movement and of each
    // till row, in key order.
    std::string state() {
        // Three decimals are printed although the repair rounds to two, so a cost copied unrounded
        // would show as 40.444. With the padding removed the two figures run together:
        // 99.00033.000 is price 99 and cost 33.
        std::string out;
        for (const Row& r : rowsInFileOrder("KS_R_BAR", {"PREZZO", "COSTO"}))
            out += base::Str(r.at("PREZZO").number(), 8, 3) + base::Str(r.at("COSTO").number(), 8, 3) + ";";
        out += "|";
        for (const Row& r : rowsOf("Q_MOVMAG", {"COSTO"})) out += base::Str(r.at("COSTO").number(), 8, 3) + ";";
        out += "|";
        for (const Row& r : rowsOf("SCONTRI", {"COSTO"})) out += base::Str(r.at("COSTO").number(), 8, 3) + ";";
        return base::Strtran(out, " ", "");
    }
    static constexpr const char* kBefore = "0.0000.000;99.00033.000;|5.000;5.000;5.000;5.000;5.000;|1.000;1.000;1.000;1.000;";
    static constexpr const char* kRepaired =
        "129.46040.440;99.00033.000;|5.000;5.000;40.440;33.000;5.000;|40.440;33.000;1.000;1.000;";
};

TEST_F(CostsTest, PricesAndCostsGoDownTheChainAndAMissedSeekLeavesTheRowAlone) {
    ASSERT_EQ(state(), kBefore);
    hl.answer(Answer::Yes);
    EXPECT_EQ(kesmo::repair::FIXCOSTI(), base::Value(true));
    // The three tables are free again before it returns.
    for (const char* t : {"SCONTRI", "Q_MOVMAG", "KS_R_BAR"}) EXPECT_TRUE(freeElsewhere(t)) << t;
    // Closed only after the lock check: freeElsewhere looks for locks left while the tables are
    // open here, and closing first could hide one.
    table::closeAll();
    EXPECT_EQ(state(), kRepaired);
    // These count rows changed, not rows read: 1 of 2 garments, 2 of 5 movements, 2 of 4 till
    // rows.
    EXPECT_EQ(logFile().back(), "FIXCOSTI bar. 1 mov. 2 scontri 2");
    // No: nothing.
    tables();
    hl.answer(Answer::No);
    EXPECT_EQ(kesmo::repair::FIXCOSTI(), base::Value(true));
    table::closeAll();
    EXPECT_EQ(state(), kBefore);
}

TEST_F(CostsTest, ATableHeldElsewhereIsToldBeforeAnyChange) {
    // The rows are not laid again between passes, so each refusal must also leave them whole for
    // the next one. Whichever of the three is busy, the other two must keep their values as well.
    for (const char* held : {"SCONTRI", "Q_MOVMAG", "KS_R_BAR"}) {
        SCOPED_TRACE(held);
        testsupport::LockHolder other(held, 0);
        ASSERT_TRUE(other.locked());
        const std::size_t seen = hl.messageBoxes().size();
        hl.answer(Answer::Yes);
        keys({K_ESC});
        hl.answer(Answer::Ok);
        hl.answer(Answer::Ok);
        EXPECT_EQ(kesmo::repair::FIXCOSTI(), base::Value(false));
        // Let go before the lock check, which would otherwise find this holder's lock and not one
        // left by the repair.
        other.release();
        ASSERT_EQ(hl.messageBoxes().size(), seen + 3);
        EXPECT_EQ(boxTexts().back(), std::string("Quivo: ") + held + " OCCUPATO!");
        for (const char* t : {"SCONTRI", "Q_MOVMAG", "KS_R_BAR"}) EXPECT_TRUE(freeElsewhere(t)) << t;
        table::closeAll();
        EXPECT_EQ(state(), kBefore);
    }
}

TEST_F(CostsTest, ARunKilledHalfWayIsFinishedByTheNextRun) {
    int killed = 0;
    for (long n : {1L, 2L, 3L, 5L, 8L, 13L}) {
        SCOPED_TRACE("killed at write " + std::to_string(n));
        tables();
        const bool died = testsupport::runUntilKilled([&](testsupport::KillingFileSystem& fs) {
            hl.answer(Answer::Yes);
            fs.arm(n);
            kesmo::repair::FIXCOSTI();
        });
        table::closeAll();
        // A run that ends before write n would outlive the larger values too, so the loop stops at
        // the first survivor.
        if (!died) break;
        ++killed;
        // The next start rebuilds what the kill left half-written.
        documents::recoverInterruptedSaves({}, {}, false);
        table::closeAll();
        hl.answer(Answer::Yes);
        // This run meets rows that the killed one may already have repaired. Repeating the repair
        // must therefore give the same figures as doing it once.
        EXPECT_EQ(kesmo::repair::FIXCOSTI(), base::Value(true));
        table::closeAll();
        EXPECT_EQ(state(), kRepaired);
        testsupport::expectBooksAgreeAfter("the next start and the repair run again");
    }
    // More than 2 means that writes 1, 2 and 3 each killed a run. Without this, a run that was
    // never killed would leave the loop at once and pass with nothing checked.
    EXPECT_GT(killed, 2);
}

// ---- the purge of generated component articles -----------------------------

class ComponentPurgeTest : public RepairTest {
protected:
    void SetUp() override {
        RepairTest::SetUp();
        const auto a = [](const char* code, const char* cat, const char* stag) {
            return Row{{"COD_ART", code}, {"CATEGOR", cat}, {"STAG", stag}};
        };
        // A1, A2 and A5 meet both conditions, MRC or PEL in S26. A3 has the category but the wrong
        // season, A4 the season but the wrong category, so each condition is tested alone.
        makeTable("Q_ARTICO", {a("A1", "MRC", "S26"), a("A2", "PEL", "S26"), a("A3", "MRC", "W25"), a("A4", "ABB", "S26"),
                               a("A5", "PEL", "S26")});
        table::closeAll();
        kesmo::setCurrentSeason("S26");
    }
    std::vector<std::string> articles() {
        std::vector<std::string> out;
        for (const Row& r : rowsInFileOrder("Q_ARTICO", {"COD_ART"})) out.push_back(base::Trim(r.at("COD_ART").text()));
        return out;
    }
};

TEST_F(ComponentPurgeTest, OnlyTheGoodsCategoriesOfTheSeasonGoAllOrNothing) {
    hl.answer(Answer::No);
    // Unlike FIXCOSTI, this tool returns false when its question is declined.
    EXPECT_EQ(kesmo::repair::ks_test_zap(), base::Value(false));
    EXPECT_EQ(articles().size(), 5u);

    // Held elsewhere: nothing goes, the locks taken are let go, and it says so.
    {
        testsupport::LockHolder other("Q_ARTICO", 5);
        ASSERT_TRUE(other.locked());
        hl.answer(Answer::Yes);
        keys({K_ESC});
        hl.answer(Answer::Ok);
        EXPECT_EQ(kesmo::repair::ks_test_zap(), base::Value(false));
        other.release();
        EXPECT_TRUE(freeElsewhere("Q_ARTICO"));
        EXPECT_EQ(articles().size(), 5u);
    }

    hl.answer(Answer::Yes);
    hl.answer(Answer::Ok);
    EXPECT_EQ(kesmo::repair::ks_test_zap(), base::Value(true));
    EXPECT_TRUE(freeElsewhere("Q_ARTICO"));
    EXPECT_EQ(articles(), (std::vector<std::string>{"A3", "A4"}));
    EXPECT_EQ(boxTexts().back(), "Anagrafica Generale: Cancellazione componenti 'complessi' effettuata.");
    // The whole log is compared, so the declined run and the blocked run above must have written
    // no line.
    EXPECT_EQ(logFile(), (std::vector<std::string>{"ks_test_zap canc. art. A1", "ks_test_zap canc. art. A2",
                                                   "ks_test_zap canc. art. A5"}));

    // No season chosen: nothing selected, nothing told.
    kesmo::setCurrentSeason("");
    const std::size_t seen = hl.messageBoxes().size();
    hl.answer(Answer::Yes);
    // The one box is the question. With nothing selected no closing box follows, so no Ok is
    // scripted, yet the result is still true.
    EXPECT_EQ(kesmo::repair::ks_test_zap(), base::Value(true));
    EXPECT_EQ(hl.messageBoxes().size(), seen + 1);
    EXPECT_EQ(articles().size(), 2u);
}

} // namespace
