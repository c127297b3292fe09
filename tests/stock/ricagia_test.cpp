/*
 * Checks the recomputation of an article's stock figures from its movements, by storing small
 * tables, calling stock::Ricagia and reading the article record back once the tables are closed.
 * The cases cover what counts in which figure, the warnings on low stock, the calls that must
 * write nothing, and record locks held by another user or by the caller. The last test compares a
 * large file with sums kept in memory. Answers to message boxes are queued before the call that
 * shows the box, because it is shown inside the recomputation.
 */
#include "stock/ricagia.hpp"

#include <map>
#include <random>

#include "platform/base/numbers.hpp"
#include "stock/stock_fixture.hpp"
#include "ui/table_fixture.hpp"
#include "support/temp_dir.hpp"

using RicagiaTest = StockTest;

namespace {
double n(const DictionaryTablesTest::Row& r, const char* f) { return r.at(f).number(); }
} // namespace

// A quantity always enters its warehouse's column, if there is one, and the loads or the unloads;
// only the flag N keeps it out of the stock. So 7 in 03 and 4 in 05 flagged N give loads of 11 and
// a stock of 7.
TEST_F(RicagiaTest, FiguresFromTheMovementsByWarehouseFlag) {
    // Only A is summed: the others' figures stand as the recompute of A leaves them.
    for (const char* other : {"articolo AB: ", "articolo B: "})
        testsupport::leavesBrokenBooks("articles the recompute of another must not touch", other);
    // The expected unloads keep their minus sign, so with no flag N the stock is carichi +
    // scarich: 10 - 3.5 = 6.5.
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
        // AB begins with A, so a sum that matched only the start of the code would show up as 50
        // too many in the last case.
        makeTable("Q_ARTICO", {article("A"), article("AB"), article("B")});
        EXPECT_TRUE(stock::Ricagia(code("A"), false));
        table::closeAll();
        const Row r = articleRow("A");
        EXPECT_EQ(n(r, "GIACENZ"), c.giacenz) << c.what;
        EXPECT_EQ(n(r, "CARICHI"), c.carichi) << c.what;
        EXPECT_EQ(n(r, "SCARICH"), c.scarich) << c.what;
        for (int i = 0; i < 20; ++i) {
            // Columns a case does not name must be 0, so a quantity put in the wrong column fails
            // as well. Warehouses 20 and A1 lie outside the twenty columns 0 to 19 and count in
            // the totals alone.
            const auto it = c.qta.find(i);
            EXPECT_EQ(n(r, masters::warehouseField(i).c_str()), it == c.qta.end() ? 0 : it->second)
                << c.what << " QTA" << i;
        }
        // The date written is the working date; movement() gives its rows no date that could be
        // taken instead.
        EXPECT_EQ(r.at("ULT_MOV").date(), workingDate) << c.what;
        EXPECT_EQ(n(articleRow("B"), "GIACENZ"), 0) << c.what;  // untouched
    }
}

// At most one box is shown per call: -1 against a minimum of 10 is both negative and below it, and
// only the negative stock is reported.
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
        // The boxes of earlier cases stay in the list, so each case counts from here.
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
    testsupport::leavesBrokenBooks("the figures a comment row's recompute must not write", "articolo A: ");
    makeTable("Q_ARTICO", {article("A"), article("C")});
    appendRows("Q_MOVMAG", {movement("2026", "000001", "A", 3), movement("2026", "000002", "B", 3)});
    // The leading "C" is the kind of row, not the article C stored above. Skipping such a row is a
    // success, not a failure.
    EXPECT_TRUE(stock::Ricagia("C", code("A"), true));
    EXPECT_TRUE(stock::Ricagia(code("B")));  // not in the article file
    EXPECT_EQ(table::current()->alias(), "Q_ARTICO");
    // B is missing, so the search stops on the next code; C is in the table to give it a place to
    // stop.
    EXPECT_EQ(table::current()->fieldGet("COD_ART").text(), code("C"));  // on the next code
    table::closeAll();
    EXPECT_EQ(n(articleRow("A"), "GIACENZ"), 0);
    EXPECT_TRUE(articleRow("A").at("ULT_MOV").date().empty());
}

// A lock given up is a failure told to the caller: nothing is written.
TEST_F(RicagiaTest, AnArticleLockedElsewhereFailsAndKeepsItsFiguresUntilTheNextRecomputation) {
    makeTable("Q_ARTICO", {article("A")});
    appendRows("Q_MOVMAG", {movement("2026", "000001", "A", 3)});
    {
        // Record 1 is A's; the lock lasts until the end of this block, and the calls after it find
        // the record free.
        LockHolder other("Q_ARTICO", 1);
        ASSERT_TRUE(other.locked());
        hl.answer(window::Answer::Cancel);  // "Ritento?" at the 90th try
        hl.answer(window::Answer::Ok);      // the operation was given up
        EXPECT_FALSE(stock::Ricagia(code("A")));
        EXPECT_EQ(hl.messageBoxes().back().title, "Rete Occupata");
        table::closeAll();
        EXPECT_EQ(n(articleRow("A"), "GIACENZ"), 0);
    }
    EXPECT_TRUE(stock::Ricagia(code("A")));
    EXPECT_TRUE(stock::Ricagia(code("A")));  // again: the sum is replaced, never added to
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
    // The lock taken on B for its recomputation is gone and the caller's on A is still there: an
    // unlock of everything would leave the list empty.
    EXPECT_EQ(table::current()->lockList(), std::vector<std::uint32_t>{1});
    table::closeAll();
    EXPECT_EQ(n(articleRow("A"), "GIACENZ"), 2);
    EXPECT_EQ(n(articleRow("B"), "GIACENZ"), 5);
}

// A large movement file as years of use leave it: each article's movements
// lie far apart, most one in a block, among other articles'. Every article summed
// one after the other (the walks reading ahead) gives its model's figure;
// so it does again after another work area changed quantities, moved one to
// another article and deleted some (seed printed).
TEST_F(RicagiaTest, ArticlesWhoseMovementsLieFarApartInALargeFileSumAsTheModel) {
    const int articles = 150, each = 40;
    const unsigned seed = 20261228;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::vector<Row> moves, items;
    std::map<std::string, double> model;
    for (int a = 0; a < articles; ++a) items.push_back(article("ART" + base::StrZero(a, 3)));
    for (int k = 0; k < each; ++k)
        for (int a = 0; a < articles; ++a) {
            // Whole numbers from -1000 to 1000 add up exactly in a double, so the sums can be
            // compared for equality. The cast comes before the subtraction, which would wrap
            // around in unsigned arithmetic.
            const double qty = static_cast<int>(random() % 2001) - 1000;
            const std::string art = "ART" + base::StrZero(a, 3);
            // Numbers are dealt round the articles, so two movements of one article are 150
            // numbers apart.
            moves.push_back(movement("2026", base::StrZero(k * articles + a + 1, 6), art, qty));
            model[code(art)] += qty;
        }
    makeTable("Q_ARTICO", items);
    appendRows("Q_MOVMAG", moves);  // shuffled as fixtures store movements
    const auto check = [&](const char* when) {
        // Warnings are off, since many of these random sums are negative and each would ask for an
        // answer.
        for (const auto& [art, sum] : model) EXPECT_TRUE(stock::Ricagia(art, false));
        table::closeAll();
        for (const Row& r : rowsOf("Q_ARTICO", {"COD_ART", "GIACENZ"}))
            EXPECT_EQ(n(r, "GIACENZ"), model.at(r.at("COD_ART").text())) << when << " " << r.at("COD_ART").text();
    };
    check("as stored");

    ASSERT_TRUE(ui::GSelect("Q_MOVMAG"));
    table::WorkArea& w = *table::current();
    for (int i = 0; i < 60; ++i) {
        w.goTo(1 + static_cast<std::uint32_t>(random() % static_cast<unsigned>(articles * each)));
        // A record deleted in an earlier round has already left the model and must not be
        // subtracted twice.
        if (w.deleted()) continue;
        ASSERT_TRUE(w.rlock());
        const std::string art = w.fieldGet("COD_ART").text();
        const double qty = w.fieldGet("QUANTIT").number();
        // The old quantity leaves the model first and each branch adds back what remains: nothing,
        // the quantity plus 7, or the same quantity under another article. Drawing the same
        // article again as the target therefore changes nothing.
        model[art] -= qty;
        if (i % 3 == 0) {
            w.deleteRecord();
        } else if (i % 3 == 1) {
            w.fieldPut("QUANTIT", qty + 7);
            model[art] += qty + 7;
        } else {
            const std::string to = code("ART" + base::StrZero(static_cast<int>(random() % articles), 3));
            w.fieldPut("COD_ART", to);
            model[to] += qty;
        }
        w.unlock();
    }
    table::closeAll();
    check("changed");
}
