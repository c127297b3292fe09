#include "stock/ricagia.hpp"

#include "stock/stock_fixture.hpp"
#include "ui/table_fixture.hpp"

using RicagiaTest = StockTest;

namespace {
double n(const DictionaryTablesTest::Row& r, const char* f) { return r.at(f).number(); }
} // namespace

TEST_F(RicagiaTest, FiguresFromTheMovementsByWarehouseFlag) {
    struct Case {
        const char* what;
        std::vector<Row> warehouses;
        std::vector<Row> moves;
        double giacenz, carichi, scarich;
        std::map<int, double> qta;  // the columns that are not 0
    };
    const Case cases[] = {
        {"a warehouse flagged N counts in loads and its column only",
         {warehouse("03"), warehouse("05", "N")},
         {movement("2026", "000001", "A", 7, "03"), movement("2026", "000002", "A", 4, "05")},
         7, 11, 0, {{3, 7}, {5, 4}}},
        {"a missing code takes the flag of the next code",
         {warehouse("01"), warehouse("05", "N")},
         {movement("2026", "000001", "A", 6, "03")},
         0, 6, 0, {{3, 6}}},
        {"past the last code the flag is blank",
         {warehouse("01"), warehouse("05", "N")},
         {movement("2026", "000001", "A", 2, "20"), movement("2026", "000002", "A", 1, "A1")},
         3, 3, 0, {}},
        {"unloads and a zero quantity",
         {},
         {movement("2025", "000009", "A", 10, "19"), movement("2026", "000001", "A", -3.5, "19"),
          movement("2026", "000002", "A", 0, "00")},
         6.5, 10, -3.5, {{19, 6.5}}},
        {"other articles and other years",
         {},
         {movement("2024", "000001", "A", 1, "00"), movement("2026", "000003", "AB", 50, "00"),
          movement("2026", "000004", "B", -9, "00")},
         1, 1, 0, {{0, 1}}},
    };
    for (const Case& c : cases) {
        makeTable("MAGAZZ", c.warehouses);
        makeTable("Q_MOVMAG", c.moves);
        makeTable("Q_ARTICO", {article("A"), article("AB"), article("B")});
        EXPECT_TRUE(stock::Ricagia(code("A"), false));
        table::closeAll();
        const Row r = articleRow("A");
        EXPECT_EQ(n(r, "GIACENZ"), c.giacenz) << c.what;
        EXPECT_EQ(n(r, "CARICHI"), c.carichi) << c.what;
        EXPECT_EQ(n(r, "SCARICH"), c.scarich) << c.what;
        for (int i = 0; i < 20; ++i) {
            const auto it = c.qta.find(i);
            EXPECT_EQ(n(r, masters::warehouseField(i).c_str()), it == c.qta.end() ? 0 : it->second)
                << c.what << " QTA" << i;
        }
        EXPECT_EQ(r.at("ULT_MOV").date(), workingDate) << c.what;
        EXPECT_EQ(n(articleRow("B"), "GIACENZ"), 0) << c.what;  // untouched
    }
}

TEST_F(RicagiaTest, WarningsOnNegativeStockAndBelowMinimum) {
    struct Case { double stock; double scomin; const char* text; };
    const Case cases[] = {
        {0, 0, nullptr},
        {0, 5, "Art. A                   ;Sotto scorta minima"},
        {10, 10, nullptr},  // equal to the minimum: no warning
        {-1, 10, "Art. A                   ;Esistenza negativa!"},
    };
    for (const Case& c : cases) {
        makeTable("Q_ARTICO", {article("A", 0, "N", c.scomin)});
        makeTable("Q_MOVMAG", c.stock ? std::vector<Row>{movement("2026", "000001", "A", c.stock)}
                                      : std::vector<Row>{});
        const std::size_t before = hl.messageBoxes().size();
        if (c.text) hl.answer(window::Answer::Ok);
        stock::Ricagia(code("A"));
        ASSERT_EQ(hl.messageBoxes().size(), before + (c.text ? 1 : 0)) << c.stock << " " << c.scomin;
        if (c.text) {
            EXPECT_EQ(hl.messageBoxes().back().title, "ATTENZIONE");
            EXPECT_EQ(hl.messageBoxes().back().text, base::Strtran(c.text, ";", "\r\n"));
            EXPECT_EQ(hl.messageBoxes().back().icon, window::Icon::Exclamation);
        }
        stock::Ricagia(code("A"), false);  // no warning asked: none shown
        EXPECT_EQ(hl.messageBoxes().size(), before + (c.text ? 1 : 0));
    }
}

TEST_F(RicagiaTest, ACommentRowOrAMissingArticleWritesNothing) {
    makeTable("Q_ARTICO", {article("A"), article("C")});
    appendRows("Q_MOVMAG", {movement("2026", "000001", "A", 3), movement("2026", "000002", "B", 3)});
    EXPECT_TRUE(stock::Ricagia("C", code("A"), true));
    EXPECT_TRUE(stock::Ricagia(code("B")));  // not in the article file
    EXPECT_EQ(table::current()->alias(), "Q_ARTICO");
    EXPECT_EQ(table::current()->fieldGet("COD_ART").text(), code("C"));  // on the next code
    table::closeAll();
    EXPECT_EQ(n(articleRow("A"), "GIACENZ"), 0);
    EXPECT_TRUE(articleRow("A").at("ULT_MOV").date().empty());
}

TEST_F(RicagiaTest, AnArticleLockedElsewhereKeepsItsFiguresUntilTheNextRecomputation) {
    makeTable("Q_ARTICO", {article("A")});
    appendRows("Q_MOVMAG", {movement("2026", "000001", "A", 3)});
    {
        LockHolder other("Q_ARTICO", 1);
        ASSERT_TRUE(other.locked());
        hl.answer(window::Answer::Cancel);  // "Ritento?" at the 90th try
        hl.answer(window::Answer::Ok);      // the operation was given up
        EXPECT_TRUE(stock::Ricagia(code("A")));
        EXPECT_EQ(hl.messageBoxes().back().title, "Rete Occupata");
        table::closeAll();
        EXPECT_EQ(n(articleRow("A"), "GIACENZ"), 0);
    }
    stock::Ricagia(code("A"));
    stock::Ricagia(code("A"));  // again: the sum is replaced, never added to
    table::closeAll();
    EXPECT_EQ(n(articleRow("A"), "GIACENZ"), 3);
}

TEST_F(RicagiaTest, TheArticleFormsOwnLockStaysWithIt) {
    makeTable("Q_ARTICO", {article("A"), article("B")});
    appendRows("Q_MOVMAG", {movement("2026", "000001", "A", 2), movement("2026", "000002", "B", 5)});
    ASSERT_TRUE(ui::GSelect("Q_ARTICO"));
    table::current()->goTo(1);
    ASSERT_TRUE(table::current()->rlock());
    stock::Ricagia(code("A"));
    stock::Ricagia(code("B"));
    EXPECT_EQ(table::current()->lockList(), std::vector<std::uint32_t>{1});
    table::closeAll();
    EXPECT_EQ(n(articleRow("A"), "GIACENZ"), 2);
    EXPECT_EQ(n(articleRow("B"), "GIACENZ"), 5);
}
