#include "stock/movement.hpp"

#include "stock/stock_fixture.hpp"
#include "support/temp_dir.hpp"

using MovementTest = StockTest;

TEST(MovementRules, TheSignOfAStoredQuantityFollowsTheKind) {
    struct Case { const char* zz; double quantit; double consumo; double stored; };
    const Case cases[] = {
        {"4", 5, 1, -5},    // an invoice unloads
        {"9", 5, 1, 5},     // a purchase invoice loads
        {"4", -2, 1, 2},    // a return row on an invoice loads
        {"9", -2, 1, -2},   // ... and on a purchase invoice unloads
        {"1", 2, 3, -6},    // the consumption factor multiplies
        {"6", 1.5, 0.5, -0.75},
        {" ", 4, 1, -4},    // any kind but "9" is negated
        {"4", 0, 1, 0},
    };
    for (const Case& c : cases) {
        const double q = stock::signedQuantity(c.zz, c.quantit, c.consumo);
        EXPECT_EQ(q, c.stored) << c.zz << " " << c.quantit;
        EXPECT_FALSE(std::signbit(q) && q == 0) << "negative zero for " << c.zz;
    }
    EXPECT_TRUE(stock::isLoad(0.001));
    EXPECT_FALSE(stock::isLoad(0));
}

TEST(MovementRules, AManualMovementTakesTheSignOfItsCausal) {
    struct Case { double quantit; const char* mov_neg; double result; };
    const Case cases[] = {{1, "X", -1}, {1, "S", -1}, {-3, " ", 3}, {-3, "N", 3}, {5, "", 5},
                          {-2, "X", -2}, {0, "X", 0}};
    for (const Case& c : cases) {
        const double q = stock::quantityForCausal(c.quantit, c.mov_neg);
        EXPECT_EQ(q, c.result) << c.quantit << " '" << c.mov_neg << "'";
        EXPECT_FALSE(std::signbit(q) && q == 0);
    }
}

TEST(MovementRules, EachDocumentKindHasItsThirteenCharacterText) {
    struct Case { const char* zz; std::optional<std::string> text; };
    const Case cases[] = {{"1", "BOLLA      N."}, {"2", "FAT.ACC.   N."}, {"3", "RIC.FISC.  N."},
                          {"4", "FATTURA    N."}, {"5", "SCONTRINO  N."}, {"6", "PREVENTIVO N."},
                          {"9", "FATT. ACQ. N."}, {"P", std::nullopt},  {" ", std::nullopt},
                          {"7", std::nullopt}};
    for (const Case& c : cases) {
        EXPECT_EQ(stock::documentCausalText(c.zz), c.text) << c.zz;
        if (c.text) {
            EXPECT_EQ(c.text->size(), 13u);
        }
    }
}

TEST_F(MovementTest, TheNextNumberFollowsTheHighestVisibleNumberOfTheYear) {
    struct Case {
        const char* what;
        std::vector<Row> rows;
        std::vector<std::string> deleted;  // year + number of the movements marked deleted
        const char* next;
    };
    const Case cases[] = {
        {"first of a year", {movement("2025", "000001", "A", 1), movement("2025", "000002", "A", 1)}, {}, "000001"},
        {"gaps are not refilled", {movement("2026", "000007", "A", 1), movement("2026", "000012", "A", 1)}, {},
         "000013"},
        {"a deleted highest is drawn again",
         {movement("2026", "000011", "A", 1), movement("2026", "000012", "A", 1)}, {"2026000012"}, "000012"},
        {"numbers not of six digits are passed over",
         {movement("2026", "000012", "A", 1), movement("2026", "A00001", "A", 1), movement("2026", "12    ", "A", 1)},
         {}, "000013"},
        {"a later year does not count", {movement("2026", "000004", "A", 1), movement("2027", "000090", "A", 1)}, {},
         "000005"},
    };
    for (const Case& c : cases) {
        makeTable("Q_MOVMAG", c.rows);
        ASSERT_EQ(table::use("Q_MOVMAG", table::OpenMode::Exclusive), table::OpenResult::Ok);
        for (const std::string& key : c.deleted) {
            ASSERT_TRUE(table::current()->seekIn(1, base::Value(key), false)) << key;
            table::current()->deleteRecord();
        }
        table::current()->setOrder(3);
        table::current()->goTo(1);
        const stock::NextNumber n = stock::nextMovementNumber("2026");
        EXPECT_EQ(n.num_mag, c.next) << c.what;
        EXPECT_FALSE(n.duplicate) << c.what;
        EXPECT_EQ(table::current()->order(), 3) << c.what;
        EXPECT_EQ(table::current()->recNo(), 1u) << c.what;
        table::closeAll();
    }
}

TEST_F(MovementTest, AnAppendTakesTheNextNumberAndADuplicateIsReportedNotMultiplied) {
    testsupport::leavesBrokenBooks("the numbered blank the append itself makes", "movimento 3 (2026000013): vuoto");
    makeTable("LOGFILE");
    setPublic("sys_logfile", 1);
    setPublic("sys_utnr", "001");
    makeTable("Q_MOVMAG", {movement("2026", "000012", "A", 1), movement("2026", "000012", "B", 1)});
    ASSERT_TRUE(ui::GSelect("Q_MOVMAG"));
    std::string num;
    ASSERT_TRUE(stock::appendNumberedMovement("2026", &num));
    EXPECT_EQ(num, "000013");
    EXPECT_EQ(table::current()->lockList().size(), 1u);  // the new row stays locked
    table::closeAll();
    const auto rows = movements();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].at("ANNOMAG").text(), "2026");
    EXPECT_EQ(rows[2].at("NUM_MAG").text(), "000013");
    const auto log = rowsOf("LOGFILE", {"COSA"});
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(base::Trim(log[0].at("COSA").text()), "Movimento duplicato n. 2026/000012");
}

TEST_F(MovementTest, AFullYearRefusesTheMovementAndLeavesNoRow) {
    makeTable("Q_MOVMAG", {movement("2026", "999999", "A", 1)});
    ASSERT_TRUE(ui::GSelect("Q_MOVMAG"));
    hl.answer(window::Answer::Ok);
    EXPECT_FALSE(stock::appendNumberedMovement("2026"));
    EXPECT_EQ(hl.messageBoxes().back().title, "Movimenti di Magazzino");
    EXPECT_TRUE(table::current()->lockList().empty());
    table::closeAll();
    EXPECT_EQ(movements().size(), 1u);
}
