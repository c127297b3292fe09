/*
 * Turns warehouse codes and stored quantity texts into numbers and sums movements into stock
 * figures, without any table. Quantities are whole thousandths, so sums compare exactly.
 */
#include "masters/article.hpp"

#include <gtest/gtest.h>

TEST(ArticleTest, OnlyTheCodes00To19HaveAStockColumn) {
    struct Case { const char* nmag; std::optional<int> column; };
    // A blank beside a digit gives no column: " 1" is not read as 1.
    const Case cases[] = {{"00", 0}, {"03", 3}, {"19", 19}, {"20", std::nullopt}, {"A1", std::nullopt},
                          {" 1", std::nullopt}, {"1 ", std::nullopt}, {"  ", std::nullopt}, {"", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(masters::warehouseColumn(c.nmag), c.column) << '"' << c.nmag << '"';
    EXPECT_EQ(masters::warehouseField(0), "QTA00");
    EXPECT_EQ(masters::warehouseField(17), "QTA17");
}

TEST(ArticleTest, StoredQuantitiesReadExactlyInThousandths) {
    struct Case { const char* stored; std::optional<std::int64_t> milli; };
    // Blanks read as zero and 12.5 scales to 12500, but a fourth decimal gives no value.
    const Case cases[] = {{"       5.000", 5000},  {"      -2.500", -2500}, {"       0.001", 1},
                          {"      -0.000", 0},     {"            ", 0},     {"12.5", 12500},
                          {"************", std::nullopt}, {"  1.2345", std::nullopt}, {" 1-2", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(masters::parseThousandths(c.stored), c.milli) << '"' << c.stored << '"';
}

TEST(ArticleTest, FiguresSplitLoadsUnloadsCountedStockAndColumns) {
    masters::StockFigures f;
    f.add(7000, "03", true);
    f.add(4000, "05", false);
    f.add(0, "05", false);
    f.add(-1500, "A1", true);
    // Only rows added with true count here: 7000 - 1500 = 5500. The 4000 added with false still
    // reaches carichi and its column.
    EXPECT_EQ(f.giacenz, 5500);
    EXPECT_EQ(f.carichi, 11000);
    EXPECT_EQ(f.scarich, -1500);
    EXPECT_EQ(f.qta[3], 7000);
    EXPECT_EQ(f.qta[5], 4000);
}
