// The states of order rows and of the order header: a row's state after its
// quantity or its state was typed, and the header's state from its rows.
#include <gtest/gtest.h>

#include "documents/fulfilment.hpp"

using documents::OrderRowKind;
using documents::OrderRowState;

TEST(OrderState, RowAfterQuantity) {
    struct Case {
        OrderRowState before;
        double quantit;
        OrderRowState after;
    };
    const Case cases[] = {
        {{" ", 0}, 10, {" ", 10}},  // a new row: everything left
        {{" ", 4}, 7, {" ", 7}},    // an open row follows the quantity
        {{"I", 3}, 12, {"I", 3}},   // a partly delivered row keeps what is left
        {{"E", 5}, 9, {"E", 0}},    // a delivered row has nothing left
    };
    for (const Case& c : cases)
        EXPECT_EQ(documents::orderRowAfterQuantity(c.before, c.quantit), c.after) << c.before.status << c.quantit;
}

TEST(OrderState, RowAfterStatusSetByHand) {
    struct Case {
        std::string status;
        double qtaord, quantit;
        OrderRowState after;
    };
    const Case cases[] = {
        {"I", 4, 10, {"I", 4}},    // partly delivered, 4 of 10 left
        {"I", 0, 10, {"E", 0}},    // nothing left: delivered
        {"I", -2, 10, {"E", -2}},  // over-delivered stays below 0
        {"I", 10, 10, {" ", 10}},  // all of it left: open again
        {"I", 15, 10, {" ", 10}},  // more than ordered: open with the ordered quantity
        {"E", 6, 10, {"E", 0}},    // closed by hand
        {"E", -1, 10, {"E", -1}},  // closed, already over-delivered
        {" ", 0, 10, {" ", 10}},   // reopened by a blank
    };
    for (const Case& c : cases)
        EXPECT_EQ(documents::orderRowAfterStatus(c.status, c.qtaord, c.quantit), c.after)
            << '"' << c.status << "\" " << c.qtaord;
}

TEST(OrderState, HeaderFromRows) {
    struct Case {
        std::vector<OrderRowKind> rows;
        std::string status;
    };
    const Case cases[] = {
        {{}, " "},                                // no rows: never delivered
        {{{"A", " "}, {"A", " "}}, " "},          // new
        {{{"A", "E"}, {"A", "I"}}, " "},          // partly delivered
        {{{"A", "E"}, {"C", " "}, {"A", "E"}}, "E"},  // fully delivered, comments do not count
        {{{"C", " "}}, "E"},                      // comment rows only
        {{{"A", "E"}, {"A", " "}}, " "},          // one row still open
    };
    for (const Case& c : cases) EXPECT_EQ(documents::orderHeaderState(c.rows), c.status) << c.rows.size();
}
