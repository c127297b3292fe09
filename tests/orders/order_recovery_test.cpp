// The orders' saves as one unit for the recovery of interrupted saves: an
// order deleted from its screen and killed (as kill -9 does) at any write of
// the delete is, after the next start, either whole or gone with every row;
// and the start leaves the clothing maker's orders, which share the orders'
// tables without a year and number of their own, as they are.
#include <cstdio>

#include "documents/save_intent.hpp"
#include "order_fixture.hpp"
#include "support/books_check.hpp"

using namespace event;

class OrderRecoveryTest : public OrderTest {
protected:
    void storedOrder(const orders::OrderKind& k) {
        makeTable(k.profile().header, {head(k, "000001", {{"CODICE", k.supplier ? "FOR1" : "CLI1"}, {"STATUS", " "}})});
        makeTable(k.profile().rows,
                  {row(k, "000001", 1, {{"COD_ART", "ART1"}, {"QUANTIT", 10}, {"QTAORD", 10}, {"STATUS", " "}}),
                   row(k, "000001", 2, {{"COD_ART", "ART2"}, {"QUANTIT", 5}, {"QTAORD", 5}, {"STATUS", " "}})});
        table::closeAll();
    }
};

TEST_F(OrderRecoveryTest, AnOrderDeleteKilledAtAnyWriteLeavesTheOrderWholeOrGoneWithItsRows) {
    for (const orders::OrderKind* k : {&orders::customerOrders(), &orders::supplierOrders()}) {
        SCOPED_TRACE(k->program);
        storedOrder(*k);
        int gone = 0;
        const int killed = killedAtEachWrite(
            [&](testsupport::KillingFileSystem& files) {
                files.alsoAtNames();
                keys({K_ENTER});
                type("1");
                keys({K_ENTER, K_F3});
                answerOk();  // "Confermi cancellazione Record?"
                keys({K_ESC});
                run(*k);
            },
            [&] {
                const std::size_t heads = headers(*k).size(), lines = rows(*k).size();
                if (heads == 0) ++gone;
                EXPECT_TRUE((heads == 1 && lines == 2) || (heads == 0 && lines == 0)) << heads << " headers, " << lines << " rows";
            });
        std::printf("%s: the delete killed at %d writes, the order gone after %d\n", k->program, killed, gone);
        EXPECT_GT(gone, 0);
    }
}

TEST_F(OrderRecoveryTest, TheStartKeepsTheClothingMakersOrdersWithoutYearAndNumber) {
    makeTable("Q_ORDINI", {{{"TIPO", "C"}, {"CODICE", "C0000100"}, {"STAG", "S26"}, {"SGL_ORD", "ORD26AL10000001"}}});
    makeTable("Q_RIORD", {{{"STAG", "S26"}, {"SGL_ORDEXT", "ORD26AL10000001 0001"}, {"TIPOREG", "A"}, {"COD_ART", "ART1"},
                           {"QTAT01", 2}, {"QUANTIT", 2}, {"QTAORD", 2}, {"STATUS", " "}}});
    table::closeAll();
    documents::recoverInterruptedSaves({}, {}, false);
    table::closeAll();
    EXPECT_EQ(rowsOf("Q_ORDINI", {"SGL_ORD"}).size(), 1u);
    EXPECT_EQ(rowsOf("Q_RIORD", {"SGL_ORDEXT"}).size(), 1u);
}

// A new order killed at any write of its opening and save (its blank header,
// its save's record, its number, its row, its save): the next start leaves
// no header that no document owns, blank or numbered without rows; the
// order is whole or gone.
TEST_F(OrderRecoveryTest, ANewOrderKilledAtAnyWriteLeavesNoBlankOrEmptyHeader) {
    for (const orders::OrderKind* k : {&orders::customerOrders(), &orders::supplierOrders()}) {
        SCOPED_TRACE(k->program);
        makeTable(k->profile().header);
        makeTable(k->profile().rows);
        table::closeAll();
        int whole = 0;
        const int killed = killedAtEachWrite(
            [&](testsupport::KillingFileSystem& files) {
                files.alsoAtNames();
                keys({K_PGDN});
                for (int i = 0; i < 13; ++i) keys({K_ENTER});
                newRow("ART1");
                keys({K_PGDN, K_ESC});
                run(*k);
            },
            [&] {
                const std::vector<Row> heads = headers(*k);
                const std::size_t lines = rows(*k).size();
                whole += heads.size() == 1;
                EXPECT_TRUE((heads.size() == 1 && lines == 1) || (heads.empty() && lines == 0))
                    << heads.size() << " headers, " << lines << " rows";
                EXPECT_EQ(testsupport::recordsLeft("QSAVE_") + testsupport::recordsLeft("QSAVW_"), 0);
                testsupport::expectBooksAgreeAfter("the next start");
            });
        std::printf("%s: a new order killed at %d writes, whole after %d\n", k->program, killed, whole);
        EXPECT_GT(killed, 5);
    }
}
