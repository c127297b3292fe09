// The rules behind the outlet movement form, on SCONTRI as the day start
// leaves it: a scan adds or removes a garment after its stock check, the
// takings edit keeps a row within its bounds, and the receipt's total is
// spread over the rows without ever dividing by zero.
#include <cmath>

#include "customers/kesmo/outlets/price_edit.hpp"
#include "customers/kesmo/outlets/receipt.hpp"
#include "customers/kesmo/outlets/scan.hpp"
#include "outlets_fixture.hpp"
#include "ui/table_access.hpp"

using namespace kesmo::outlets;

// Each test builds its own SCONTRI rows, runs them through the scan, price edit or receipt
// functions, and compares both the returned verdicts and the resulting figures. The scan tests
// chain their calls on purpose: a garment's stock comes from the rows already written, so each
// scan is judged on what the earlier ones left. The takings test starts from a fresh one-row table
// for each case, and the receipt test works on rows in memory, with no table at all. Most garments
// cost 100 with a first discount of 30, so 70 is the outlet price behind most of the expected
// numbers.
class MovementRulesTest : public OutletTest {
protected:
    MovementKey key(const char* n) { return {"2026", n}; }
    Addition sale(const char* n, const std::string& barcode, double sconto = 30, double sconto1 = 0) {
        return {key(n), day, barcode, false, sconto, sconto1};
    }
    // A return is given the same positive discounts as a sale. The flag alone turns the sign, so
    // 100 less 30% is stored as takings of -70 with quantity 1, where a sale stores 70 with
    // quantity -1.
    Addition back(const char* n, const std::string& barcode, double sconto = 30, double sconto1 = 0) {
        return {key(n), day, barcode, true, sconto, sconto1};
    }
};

TEST_F(MovementRulesTest, AScanAddsTheGarmentAtItsDiscountsOnlyWhenItsStockAllows) {
    testsupport::leavesBrokenBooks("a garment loaded twice, which a scan neither sells nor takes back",
                                   "capo 800000000013 allo spaccio: giacenza 2");
    loaded({"800000000011", "800000000012", "800000000013"});
    // ITEM 4 is a garment at 99.9, there to show the rounding of the outlet price. ITEM 5 loads
    // garment 13 a second time, which brings its stock to 2.
    appendRows("SCONTRI", {{{"ANNOSCO", "2026"}, {"NUM_SCO", "000001"}, {"ITEM", 4}, {"COD_VEN", "CA"},
                            {"QUANTIT", 1}, {"PREZZO", 99.9}, {"BARCODE", "800000000014"}},
                           {{"ANNOSCO", "2026"}, {"NUM_SCO", "000001"}, {"ITEM", 5}, {"COD_VEN", "CA"},
                            {"QUANTIT", 1}, {"PREZZO", 100}, {"BARCODE", "800000000013"}}});
    struct Case {
        Addition a;
        Scan want;
        int stock;
    };
    // The order of the cases matters. A sale needs stock 1 and a return stock 0, and the stock
    // reported with an added row is the one found before it was written. Garment 11 goes 1, sold
    // to 0, returned to 1, so the second return is refused. The return of garment 12 within 000002
    // finds stock 0, which would allow it, so it is the check for a garment already listed that
    // must stop it.
    const std::vector<Case> cases{
        {sale("000002", "800000000011"), Scan::Added, 1},            // 70
        {sale("000002", "800000000011"), Scan::Listed, 0},           // twice in one movement
        {sale("000003", "800000000011"), Scan::BadStock, 0},         // sold already
        {sale("000002", "800000000012", 30, 10), Scan::Added, 1},    // 63
        {sale("000002", "800000000014"), Scan::Added, 1},            // 69.93 rounds to 70
        {sale("000002", "800000000013"), Scan::BadStock, 2},         // loaded twice: neither sold
        {back("000002", "800000000013"), Scan::BadStock, 2},         // nor returned
        {back("000002", "800000000012"), Scan::Listed, 0},
        {back("000004", "800000000011"), Scan::Added, 0},            // -70
        {back("000005", "800000000011"), Scan::BadStock, 1},         // on the shelf again
        {sale("000002", "899999999999"), Scan::Unknown, 0},
    };
    ui::GSelect("SCONTRI");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a.key.number + " " + c.a.barcode);
        const ScanResult r = addGarment(c.a);
        EXPECT_EQ(r.what, c.want);
        EXPECT_EQ(r.stock, c.stock);
    }
    EXPECT_EQ(garmentStock(outletRows(), "800000000011"), 1);
    table::closeAll();
    const std::vector<std::string> rows = storedRows();
    // The first five rows are the loads. Only the four scans that answered Added may have left a
    // row, numbered from 1 within each movement; 63 is 100 less 30%, then less 10%.
    EXPECT_EQ(std::vector<std::string>(rows.begin() + 5, rows.end()),
              (std::vector<std::string>{"2026/000002 1 VE -1 70 30 0 800000000011",
                                        "2026/000002 2 VE -1 63 30 10 800000000012",
                                        "2026/000002 3 VE -1 70 30 0 800000000014",
                                        "2026/000004 1 RE 1 -70 30 0 800000000011"}));
}

TEST_F(MovementRulesTest, ARemovalClosesTheGapAndIsRefusedOnceTheGarmentMovedOn) {
    loaded({"800000000011", "800000000012", "800000000013"});
    ui::GSelect("SCONTRI");
    for (const char* b : {"800000000011", "800000000012", "800000000013"})
        ASSERT_EQ(addGarment(sale("000002", b)).what, Scan::Added);
    ASSERT_EQ(addGarment(back("000003", "800000000013")).what, Scan::Added);
    // Returned in a later movement: the sale row can no longer go.
    EXPECT_EQ(removeGarment(key("000002"), "800000000013").what, Scan::BadStock);
    // Garment 11 is sold in 000002, but a removal looks only in the movement it is given.
    EXPECT_EQ(removeGarment(key("000003"), "800000000011").what, Scan::NotListed);
    EXPECT_EQ(removeGarment(key("000002"), "800000000012").what, Scan::Removed);
    // The removal must not leave the table locked behind it.
    EXPECT_FALSE(outletRows().fileLocked());
    EXPECT_EQ(movementTotals(key("000002")).pieces, 2);
    EXPECT_EQ(movementTotals(key("000002")).takings, 140);
    table::closeAll();
    const std::vector<std::string> rows = storedRows();
    // After the three loads, garment 13 has moved from item 3 to item 2 of its movement, while the
    // row of 000003 keeps its number.
    EXPECT_EQ(std::vector<std::string>(rows.begin() + 3, rows.end()),
              (std::vector<std::string>{"2026/000002 1 VE -1 70 30 0 800000000011",
                                        "2026/000002 2 VE -1 70 30 0 800000000013",
                                        "2026/000003 1 RE 1 -70 30 0 800000000013"}));
}

TEST_F(MovementRulesTest, ATillReceiptsNumberTakesNoGarmentAndItsRowsCountNowhere) {
    loaded({"800000000011"});
    // The till row shares the day and the code VE with a garment sale but has no barcode, so
    // neither date nor code can tell the two apart.
    appendRows("SCONTRI", {{{"ANNOSCO", "2026"}, {"NUM_SCO", "000002"}, {"ITEM", 1}, {"DAT_SCO", day},
                            {"COD_ART", "PANE"}, {"QUANTIT", 1}, {"INCASSO", 12.2}, {"COD_VEN", "VE"}}});
    ui::GSelect("SCONTRI");
    // The till receipt still uses up its number, so the next movement must skip past 000002.
    EXPECT_EQ(nextMovementNumber(outletRows(), "2026"), "000003");
    EXPECT_EQ(addGarment(sale("000002", "800000000011")).what, Scan::TillNumber);
    ASSERT_EQ(addGarment(sale("000003", "800000000011")).what, Scan::Added);
    // No row bears the number 000009. Counting the till row would give 2 pieces and 82.2 instead
    // of 1 and 70.
    const MovementTotals dayOutside = dayFigures(day, "000009");
    EXPECT_EQ(dayOutside.pieces, 1);
    EXPECT_EQ(dayOutside.takings, 70);
}

TEST_F(MovementRulesTest, TheTakingsEditStaysWithinZeroAndThePriceAfterTheFirstDiscount) {
    struct Case {
        const char* code;
        double prezzo, typed;
        PriceEdit want;
        double incasso, sconto1;
    };
    // For a sale the bounds are 0 and 70, for a return -70 and 0. The second discount is worked
    // back from the takings: 60 of 70 is 14.29% off. An amount out of range gives way to the
    // earlier takings.
    const std::vector<Case> cases{
        {"VE", 100, 60, PriceEdit::Changed, 60, 14.29},
        {"VE", 100, 70, PriceEdit::Unchanged, 70, 0},
        {"VE", 100, 71, PriceEdit::OutOfRange, 70, 0},
        {"VE", 100, -1, PriceEdit::OutOfRange, 70, 0},
        {"VE", 100, 0, PriceEdit::Changed, 0, 100},
        {"RE", 100, -60, PriceEdit::Changed, -60, 14.29},
        {"RE", 100, 60, PriceEdit::OutOfRange, -70, 0},
        {"RE", 100, -71, PriceEdit::OutOfRange, -70, 0},
        {"VE", 0.5, 0, PriceEdit::Changed, 0, 0},   // the price after the discount rounds to 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.typed));
        // These are the takings before the edit, with the sign of the code. The garment at 0.5
        // starts from 1, so that typing 0 counts as a change.
        const double before = c.prezzo == 100 ? (c.code[0] == 'V' ? 70 : -70) : 1;
        makeTable("SCONTRI", {{{"ANNOSCO", "2026"}, {"NUM_SCO", "000002"}, {"ITEM", 1}, {"COD_VEN", c.code},
                               {"PREZZO", c.prezzo}, {"SCONTO", 30}, {"INCASSO", before}, {"BARCODE", "800000000011"}}});
        table::WorkArea& w = outletRows();
        w.goTop();
        ASSERT_TRUE(w.rlock());
        // The typed amount goes into the row first; settleTakings then judges the field against
        // the earlier value and puts that back if it must.
        w.fieldPut("INCASSO", c.typed);
        EXPECT_EQ(settleTakings(w, before), c.want);
        if (c.prezzo == 100) {
            EXPECT_EQ(w.fieldGet("INCASSO").number(), c.incasso);
        }
        EXPECT_EQ(w.fieldGet("SCONTO1").number(), c.sconto1);
        table::closeAll();
    }
    // A load row has no takings to edit, so it has no bounds either.
    makeTable("SCONTRI", {{{"ANNOSCO", "2026"}, {"NUM_SCO", "000001"}, {"ITEM", 1}, {"COD_VEN", "CA"}, {"PREZZO", 100},
                           {"BARCODE", "800000000011"}}});
    table::WorkArea& w = outletRows();
    w.goTop();
    EXPECT_FALSE(takingsBounds(w));
}

TEST_F(MovementRulesTest, TheReceiptTotalIsSpreadInWholeUnitsWithTheLastRowTakingWhatIsLeft) {
    auto row = [](const char* code, double prezzo, double incasso) { return ReceiptRow{code, prezzo, 30, incasso, 0}; };
    struct Case {
        const char* what;
        std::vector<ReceiptRow> rows;
        double total;
        bool spread;
        std::vector<double> incasso, sconto1;
    };
    // Each row takes its share of what is left of the total, by its weight in the takings still to
    // visit. In "uneven", 70 * 200 / 210 gives 67, then 70 * 133 / 140 = 66.5 gives 66, and the
    // last row takes 67. In "to visit 0" the first row uses up the whole 60, so the other two keep
    // their 30 and -30.
    const std::vector<Case> cases{
        {"one row", {row("VE", 100, 100)}, 89.5, true, {89}, {-27.14}},
        {"three rows", {row("VE", 100, 70), row("VE", 100, 70), row("VE", 50, 35)}, 150, true, {60, 60, 30},
         {14.29, 14.29, 14.29}},
        {"uneven", {row("VE", 100, 70), row("VE", 100, 70), row("VE", 100, 70)}, 200, true, {67, 66, 67},
         {4.29, 5.71, 4.29}},
        {"a return", {row("VE", 100, 70), row("RE", 50, -35), row("VE", 100, 70)}, 95, true, {63, -32, 64},
         {10, 8.57, 8.57}},
        {"unchanged", {row("VE", 100, 70)}, 70, false, {70}, {0}},
        {"takings 0", {row("VE", 100, 70), row("RE", 100, -70)}, 10, false, {70, -70}, {0, 0}},
        // After the first row the takings still to visit add up to 0.
        {"to visit 0", {row("VE", 100, 70), row("VE", 50, 30), row("RE", 50, -30)}, 60, true, {60, 30, -30},
         {14.29, 14.29, 14.29}},
        // Far above the outlet price: the second discount at the bottom of its field.
        {"far above", {row("VE", 100, 70)}, 5000, true, {5000}, {-99.99}},
        // The price after the first discount rounds to 0.
        {"free garment", {row("VE", 100, 70), {"VE", 0.4, 30, 1, 0}}, 41, true, {40, 1}, {42.86, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The spread rewrites the rows in place, so it is given a copy.
        std::vector<ReceiptRow> rows = c.rows;
        EXPECT_EQ(spreadTotal(rows, c.total), c.spread);
        double sum = 0;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].incasso, c.incasso[i]) << i;
            EXPECT_EQ(rows[i].sconto1, c.sconto1[i]) << i;
            sum += rows[i].incasso;
        }
        if (c.spread) {
            // Rows hold whole units, so a total of 89.5 can only be met to within half a unit.
            EXPECT_LE(std::fabs(sum - c.total), 0.5);
        }
    }
    // A return counts against every figure: 100 + 99.9 - 50 is 149.9 retail. The outlet price is
    // rounded row by row, 70 + 70 - 35 = 105, where rounding nothing would give 104.93.
    const ReceiptFigures f = receiptFigures({row("VE", 100, 60), row("VE", 99.9, 70), row("RE", 50, -35)});
    EXPECT_EQ(f.pieces, 1);
    EXPECT_EQ(f.retail, 149.9);
    EXPECT_EQ(f.outlet, 105);
    EXPECT_EQ(f.takings, 95);
}
