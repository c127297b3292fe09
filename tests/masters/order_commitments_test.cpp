/*
 * Checks the quantities that order rows commit for an article, directly or through products whose
 * bills consume it. art_ord_imp gives two sums, impegna from Q_RIORD and ordinat from ORDRIG,
 * weighting each QTAORD by the consumption per product. orderDependencies lists those products
 * with their factors. Codes are passed padded to 20 characters.
 */
#include "masters/order_commitments.hpp"

#include "masters/masters_fixture.hpp"
#include "platform/table/workspace.hpp"
#include "support/temp_dir.hpp"

using OrderCommitmentsTest = DictionaryTablesTest;

namespace {
using Row = DictionaryTablesTest::Row;
// One unit of parent takes consum of component. Kind "C" lets the calculation go on into the
// component's own bill, "E" stops it there.
Row bom(const char* parent, const char* component, double consum, const char* kind) {
    return {{"COD_ART", parent}, {"COD_ART1", component}, {"CONSUM", consum}, {"COMPOSIT", kind}};
}
// The defaults, "A" and a blank status, make a row that counts towards impegna.
Row orderRow(const char* art, double qtaord, const char* kind = "A", const char* status = " ") {
    return {{"COD_ART", art}, {"QTAORD", qtaord}, {"TIPOREG", kind}, {"STATUS", status}};
}
} // namespace

TEST_F(OrderCommitmentsTest, OrdersCountThroughEveryProductThatConsumesTheArticle) {
    // X: 2 per S; S: 3 per P as a sub-assembly; P also takes 1 X directly.
    struct Case {
        const char* what;
        std::vector<Row> bills;
        double impegna, ordinat;
    };
    // In the first case impegna is 4 + 2 + 35 + 1 = 42 and ordinat 14. With S elementary, P
    // consumes only 1 X, which gives 12 and 2.
    const Case cases[] = {
        {"composite rows are followed: P consumes 3 x 2 + 1",
         {bom("S", "X", 2, "E"), bom("P", "S", 3, "C"), bom("P", "X", 1, "E")},
         4 * 1 + 1 * 2 + 5 * 7 + 1, 2 * 7},  // the delivered row of X counts its QTAORD
        {"an elementary row is not descended into",
         {bom("S", "X", 2, "E"), bom("P", "S", 3, "E"), bom("P", "X", 1, "E")},
         4 + 1 * 2 + 5 * 1 + 1, 2 * 1},
        {"no bills: the article alone", {}, 4 + 1, 0},
    };
    testsupport::leavesBrokenBooks("a row marked delivered that still holds a quantity, as data of older years may: "
                                   "the figure counts it",
                                   "ordine cliente     /       riga 0: stato 'E' ma resta da evadere 1.00");
    for (const Case& c : cases) {
        makeTable("Q_DIBASE", c.bills);
        // The 9 of X has TIPOREG "C" and adds nothing, while status "E" does not keep a row out.
        makeTable("Q_RIORD", {orderRow("X", 4), orderRow("S", 1), orderRow("P", 5), orderRow("X", 9, "C"),
                              orderRow("X", 1, "A", "E")});
        // Y consumes no X, so its 50 must not appear in ordinat.
        makeTable("ORDRIG", {orderRow("P", 2), orderRow("Y", 50)});
        const auto q = masters::art_ord_imp(base::Padr("X", 20));
        EXPECT_DOUBLE_EQ(q.impegna, c.impegna) << c.what;
        EXPECT_DOUBLE_EQ(q.ordinat, c.ordinat) << c.what;
    }
}

TEST_F(OrderCommitmentsTest, DependenciesInBillOrderAndPositionsComeBack) {
    // B is listed before A, yet A must come out first. X2 only begins like X: matched by prefix,
    // it would raise B's factor to 2.
    makeTable("Q_DIBASE", {bom("B", "X", 1, "E"), bom("B", "X2", 1, "E"), bom("A", "X", 2, "E"),
                           bom("A", "X", 3, "E"), bom("C", "Y", 1, "E")});
    makeTable("Q_RIORD", {orderRow("A", 1), orderRow("X", 1)});
    makeTable("ORDRIG");
    const auto deps = masters::orderDependencies(base::Padr("X", 20));
    ASSERT_EQ(deps.size(), 3u);
    EXPECT_EQ(deps[0], std::make_pair(base::Padr("A", 20), 5.0));  // two rows of A both add
    EXPECT_EQ(deps[1], std::make_pair(base::Padr("B", 20), 1.0));
    // The article itself closes the list with factor 1, so its own order rows count unweighted.
    EXPECT_EQ(deps[2], std::make_pair(base::Padr("X", 20), 1.0));

    ASSERT_EQ(table::use("Q_RIORD"), table::OpenResult::Ok);
    table::current()->setOrder(1);
    table::current()->goTo(2);
    table::select(0);  // a free area is current
    const int area = table::currentArea();
    // One A at 5 plus one X at 1 gives 6, read while the caller has Q_RIORD open on record 2.
    EXPECT_DOUBLE_EQ(masters::art_ord_imp(base::Padr("X", 20)).impegna, 6);
    EXPECT_EQ(table::currentArea(), area);
    EXPECT_EQ(table::area("Q_RIORD")->order(), 1);
    EXPECT_EQ(table::area("Q_RIORD")->recNo(), 2u);
}
