// The data rules of the cycles: a model's total time and operation count,
// the composite time, and the deletion of a cycle, which takes the rows that
// name it and brings the composites that lose them up to date; refused whole
// while another workstation holds one of those rows.
#include "customers/kesmo/production/cycles.hpp"
#include "platform/event/codes.hpp"
#include "platform/table/file_system.hpp"
#include "platform/table/table_lock.hpp"
#include "production_fixture.hpp"

using kesmo::production::applyCompositeTime;
using kesmo::production::deleteCycle;
using kesmo::production::modelTotals;
using window::Answer;

class RulesTest : public ProductionTest {
protected:
    // The record of cycle `code` in Q_CICLI, made current.
    std::uint32_t cycleRecord(const char* code) {
        ui::GSelect("Q_CICLI");
        table::WorkArea& c = *table::current();
        c.setOrder(1);
        EXPECT_TRUE(c.seek(base::Value(base::Padr(code, 8)), false)) << code;
        return c.recNo();
    }
};

TEST_F(RulesTest, AModelsTotalTimeAndOperations) {
    const struct {
        const char* name;
        std::vector<Row> steps;
        double time, operations;
    } cases[] = {
        // 12 + 30; 1 + the composite's two timed rows (C 10, D 20, not Z0); the separator nothing.
        {"simple, composite and separator",
         {step("T", 1, "A", "", 12), step("T", 2, "K", "", 30), step("T", 3, "SEPARA", "", 0)}, 42, 3},
        {"a composite with untimed rows only", {step("T", 1, "M2", "", 7)}, 7, 0},
        {"a row of time 0 of a simple cycle", {step("T", 1, "A", "", 0), step("T", 2, "B", "", 8)}, 8, 1},
        {"a code not in the table", {step("T", 1, "NOPE", "", 5)}, 5, 1},
        {"no rows", {}, 0, 0},
        {"more than the header holds", {step("T", 1, "A", "", 9999), step("T", 2, "B", "", 9999),
                                        step("T", 3, "C", "", 9999), step("T", 4, "D", "", 9999),
                                        step("T", 5, "A", "", 9999), step("T", 6, "B", "", 9999),
                                        step("T", 7, "C", "", 9999), step("T", 8, "D", "", 9999),
                                        step("T", 9, "A", "", 9999), step("T", 10, "B", "", 9999),
                                        step("T", 11, "C", "", 9999)}, 99999, 11},
    };
    appendRows("Q_CICLI", {cycle("M2", "Composito senza tempi", 0, "X")});
    appendRows("Q_DCICLI", {sub("M2", "Z0", "Senza tempo", 0), sub("M2", "S1", "Riga vuota", 0)});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Row> steps = c.steps;
        steps.push_back(step("OTHER", 1, "A", "", 500));   // another model's row
        makeTable("KS_CICMR", steps);
        const kesmo::production::ModelTotals t = modelTotals("T");
        EXPECT_EQ(t.time, c.time);
        EXPECT_EQ(t.operations, c.operations);
        table::closeAll();
    }
}

TEST_F(RulesTest, TheCompositeTimeIsTheSumOfTheRowsAndNoRowsMakeTheCycleSimple) {
    appendRows("Q_CICLI", {cycle("BIG", "Grande", 0, "X"), cycle("EMPTY", "Svuotato", 55, "X")});
    appendRows("Q_DCICLI", {sub("BIG", "A", "", 9000), sub("BIG", "B", "", 2000)});
    // Each cycle locked, as its open screen holds it.
    auto locked = [this](const char* code) {
        const std::uint32_t rec = cycleRecord(code);
        EXPECT_TRUE(table::current()->rlock());
        return rec;
    };
    EXPECT_TRUE(applyCompositeTime(locked("K")));
    EXPECT_TRUE(applyCompositeTime(locked("BIG")));    // held at what the field holds
    EXPECT_FALSE(applyCompositeTime(locked("EMPTY")));
    table::closeAll();
    EXPECT_EQ(rows("Q_CICLI", {"COD_CICLO", "CTM", "X_COMPOSIT"})[2], "K|30|X");
    EXPECT_EQ(rows("Q_CICLI", {"COD_CICLO", "CTM", "X_COMPOSIT"})[11], "BIG|9999|X");
    EXPECT_EQ(rows("Q_CICLI", {"COD_CICLO", "CTM", "X_COMPOSIT"})[12], "EMPTY|0|");
}

TEST_F(RulesTest, DeletingACycleTakesItsRowsAndTheRowsNamingItAndUpdatesTheirComposites) {
    // K itself: its three rows go, and with them nothing else.
    // C: K's row naming it goes, K's time drops to 20; B: M's only row goes, M is simple again.
    appendRows("Q_DCICLI", {sub("M", "C", "Cucire collo", 10)});
    for (const char* code : {"C", "B"}) {
        cycleRecord(code);
        ASSERT_TRUE(table::current()->rlock());
        EXPECT_TRUE(deleteCycle(code)) << code;
        table::closeAll();
    }
    EXPECT_EQ(rows("Q_DCICLI", {"COD_CICLO", "COD_CICLO1"}), (std::vector<std::string>{"K|D", "K|Z0"}));
    const std::vector<std::string> cycles = rows("Q_CICLI", {"COD_CICLO", "CTM", "X_COMPOSIT"});
    EXPECT_EQ(cycles[0], "A|12|");
    EXPECT_EQ(cycles[1], "K|20|X");
    EXPECT_EQ(cycles[4], "M|0|");   // its rows B and C both gone
    EXPECT_EQ(cycles.size(), 9u);
    EXPECT_NE(screenLog().find("Cancellazione Ciclo C"), std::string::npos);
}

TEST_F(RulesTest, ADeletionWaitsForNoLockAndLeavesEverythingWhenTheUserGivesUp) {
    // Another workstation holds K's row that names D (record 3).
    table::closeAll();
    ASSERT_EQ(table::use("Q_DCICLI"), table::OpenResult::Ok);
    const auto other = table::fileSystem().open(table::current()->path(), false);
    table::closeAll();
    ASSERT_TRUE(other && table::locks::lockRecord(*other, 3));
    keys({event::K_ESC});        // the retry loop given up
    hl.answer(Answer::Ok);       // "... ancora occupati da altro utente."
    cycleRecord("D");
    ASSERT_TRUE(table::current()->rlock());
    EXPECT_FALSE(deleteCycle("D"));
    table::closeAll();
    table::locks::unlockRecord(*other, 3);
    EXPECT_EQ(rows("Q_DCICLI", {"COD_CICLO1"}).size(), 4u);
    EXPECT_EQ(rows("Q_CICLI", {"COD_CICLO"}).size(), 11u);
    EXPECT_EQ(rows("Q_CICLI", {"COD_CICLO", "CTM"})[2], "K|30");
    EXPECT_EQ(screenLog().find("Cancellazione"), std::string::npos);
}
