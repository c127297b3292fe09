// The header rules of both order kinds over real tables, and the row rules
// that differ between them, typed into the row browse.
#include <gtest/gtest.h>

#include "order_fixture.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/functions.hpp"
#include "platform/table/workspace.hpp"
#include "ui/table_access.hpp"

using namespace event;
using base::Value;
using window::Answer;

// The header rules and the totals are called directly on an order put into the tables by hold(),
// while the discount and F6 tests script keys and let run() drive the whole screen. In both, what
// counts is what ends up in the tables.
class OrderRulesTest : public OrderTest {
protected:
    // The order 2026/000001 of kind k as the screen holds it, with these header fields.
    orders::OrderContext hold(const orders::OrderKind& k, Row fields) {
        // The year is read back from the finished row, because a case may override it through
        // fields; without an override it is 2026, which the totals test relies on for its key.
        const Row h = head(k, "000001", fields);
        const std::string year = h.at(k.profile().yearField).text();
        makeTable(k.profile().header, {h});
        // The row table starts empty, so a test that needs rows appends them after this call.
        makeTable(k.profile().rows);
        holdDocument(k.profile(), year, "000001");
        orders::OrderContext ctx;
        ctx.kind = &k;
        ctx.profile = &k.profile();
        ctx.annofat = year;
        ctx.num_fat = "000001";
        return ctx;
    }
    // Reads the record the header area stands on, so it must be called before closeAll(). Only
    // text and date fields fit: whatever is not text is taken as a date and comes back as
    // dd-mm-yyyy.
    std::string field(const orders::OrderKind& k, const char* name) {
        const Value v = table::area(k.profile().header)->fieldGet(name);
        return v.isText() ? base::Trim(v.text()) : base::Dtoc(v.date());
    }
};

// Each kind gets two passes of the party rule: first a header with a name but no payment, then one
// with a payment but no name. Together they separate "fill when the name is empty" from "fill each
// field that is empty".
TEST_F(OrderRulesTest, ThePartyFillsACustomerOrderWithoutNameAndEachEmptyFieldOfASupplierOrder) {
    struct Case {
        const orders::OrderKind& kind;
        const char* code;
        const char* payment;  // after "cli" on a header that has a name but no payment
        const char* bank;
    };
    const Case cases[] = {
        {orders::customerOrders(), "CLI1", "", ""},
        {orders::supplierOrders(), "FOR1", "R30", "Banca Verdi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.program);
        orders::OrderContext ctx = hold(c.kind, {{"CODICE", c.code}, {"RAG_SOC", "Nome scritto a mano"}});
        // The field name is passed here in capitals and below in small letters; the rule must
        // answer to both.
        EXPECT_TRUE(orders::orderHeaderValid(ctx, "CLI", nullptr));
        EXPECT_EQ(field(c.kind, "RAG_SOC"), "Nome scritto a mano");
        EXPECT_EQ(field(c.kind, "COD_PAG"), c.payment);
        EXPECT_EQ(field(c.kind, "BANAPPO"), c.bank);

        // Now the name is empty and the payment is not. For the customer order the empty name lets
        // the party's data in, and R30 replaces XXX; for the supplier order XXX stays because that
        // field is already filled.
        table::area(c.kind.profile().header)->fieldPut("RAG_SOC", Value(std::string()));
        table::area(c.kind.profile().header)->fieldPut("COD_PAG", Value(std::string("XXX")));
        EXPECT_TRUE(orders::orderHeaderValid(ctx, "cli", nullptr));
        EXPECT_NE(field(c.kind, "RAG_SOC"), "");
        // The customer order takes the party's payment over the one typed.
        EXPECT_EQ(field(c.kind, "COD_PAG"), c.kind.supplier ? "XXX" : "R30");

        // The causal's description only into an empty transport text, the
        // bank account's over whatever the bank text holds.
        table::WorkArea& h = *table::area(c.kind.profile().header);
        h.fieldPut("COD_VEN", Value(std::string("01")));
        EXPECT_TRUE(orders::orderHeaderValid(ctx, "cau", nullptr));
        EXPECT_EQ(field(c.kind, "TRASPOR"), "Vendita a clienti");
        h.fieldPut("TRASPOR", Value(std::string("A mano")));
        EXPECT_TRUE(orders::orderHeaderValid(ctx, "cau", nullptr));
        EXPECT_EQ(field(c.kind, "TRASPOR"), "A mano");
        h.fieldPut("COD_CCP", Value(std::string("BPM01")));
        EXPECT_TRUE(orders::orderHeaderValid(ctx, "ccp", nullptr));
        EXPECT_EQ(field(c.kind, "BANAPPO"), "Banca Popolare c/c 123");
        // This code brings no text of its own: the one BPM01 left stays, and the rule still
        // returns true.
        h.fieldPut("COD_CCP", Value(std::string("NONE")));
        EXPECT_TRUE(orders::orderHeaderValid(ctx, "ccp", nullptr));
        EXPECT_EQ(field(c.kind, "BANAPPO"), "Banca Popolare c/c 123");
        table::closeAll();
    }
}

// Both kinds replace a date of another year, but the return value differs: false for the customer
// order, true for the supplier order. An empty date counts as outside the year too. The suggestion
// is 19-12-2026 for an order of 2026 and the last day of the year for one of 2023.
TEST_F(OrderRulesTest, ADateOutsideTheOrdersYearIsReplacedByTheSuggestion) {
    struct Case {
        const orders::OrderKind& kind;
        const char* year;
        base::Date typed;
        const char* suggested;
        bool accepted;
    };
    const Case cases[] = {
        {orders::customerOrders(), "2026", base::Date::fromYmd(2025, 5, 5), "19-12-2026", false},
        {orders::customerOrders(), "2023", base::Date(), "31-12-2023", false},
        {orders::supplierOrders(), "2023", base::Date::fromYmd(2024, 1, 8), "31-12-2023", true},
        {orders::supplierOrders(), "2026", base::Date::fromYmd(2026, 1, 8), "08-01-2026", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind.program) + " " + c.year);
        orders::OrderContext ctx = hold(c.kind, {{c.kind.profile().yearField, c.year}, {"DAT_ORD", c.typed}});
        const std::size_t before = boxes().size();
        // The answer has to be queued before the call that shows the box, and only when a box is
        // due: the 2026 supplier date is congruent and must pass silently.
        if (c.typed.year() != base::Val(c.year)) answerOk();
        EXPECT_EQ(orders::orderHeaderValid(ctx, "data", nullptr), c.accepted);
        EXPECT_EQ(field(c.kind, "DAT_ORD"), c.suggested);
        if (c.typed.year() != base::Val(c.year)) {
            // Boxes accumulate over the cases, so the count is compared with the one taken before
            // the call.
            ASSERT_EQ(boxes().size(), before + 1);
            EXPECT_EQ(boxes().back(), "Campo Data: Data " + base::Dtoc(c.typed) + " NON CONGRUENTE\r\ncon l'anno del documento (" +
                                          c.year + ").\r\n\r\nSuggerisco la data del " + c.suggested + ".");
        } else {
            EXPECT_EQ(boxes().size(), before);
        }
        table::closeAll();
    }
}

TEST_F(OrderRulesTest, TheDiscountCellAndTheDiscountFormOfEitherKind) {
    struct Case {
        const orders::OrderKind& kind;
        const char* code;
        const char* typed;   // into the discount cell of ART1's row
        // A value typed into the cell replaces the whole cascade: after 10/5/2 from the form,
        // typing -5 leaves -5/0/0, and typing 0 leaves no discount.
        double discounts[3];  // then
    };
    // ART1 at the supplier's price list price 0: passed over, the cost with
    // the supplier's discounts 8/2/0; the customer: the article's price.
    const Case cases[] = {
        {orders::customerOrders(), "CLI1", "0", {0, 0, 0}},
        {orders::supplierOrders(), "FOR1", "-5", {-5, 0, 0}},
    };
    makeTable("LISTINI", {{{"TIPO", "F"}, {"CODICE", "FOR1"}, {"COD_ART", "ART1"}, {"PREZZO", 0}, {"SCONTO", 50}}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.program);
        makeTable(c.kind.profile().header, {head(c.kind, "000001", {{"CODICE", c.code}})});
        makeTable(c.kind.profile().rows);
        table::closeAll();
        keys({K_ENTER});
        type("1");
        keys({K_ENTER});
        for (int i = 0; i < 13; ++i) keys({K_ENTER});
        newRow("ART1");
        cell(2, "3");
        // The discounts through F6 on the discount cell: "ok" confirms the cell too.
        for (int i = 0; i < 5; ++i) keys({K_RIGHT});
        keys({K_ENTER, K_F6});
        type("10");
        keys({K_ENTER});
        type("5");
        keys({K_ENTER});
        type("2");
        keys({K_ENTER, K_PGDN});
        // Runs inside run(), between the scripted keys, to see the form's three discounts before
        // the cell is retyped. They are packed into one number: 10 * 10000 + 5 * 100 + 2 = 100502.
        probe([this, &c] {
            const auto r = rows(c.kind);
            ASSERT_EQ(r.size(), 1u);
            EXPECT_EQ(r[0].at("SCONTO").number() * 10000 + r[0].at("SCONTO1").number() * 100 + r[0].at("SCONTO2").number(),
                      100502);
        });
        keys({K_LEFT, K_ENTER});  // back from the state, where the confirmed cell moved on
        type(c.typed);
        keys({K_ENTER});
        keys({K_ESC});
        hl.answer(Answer::Yes);
        keys({K_ESC});
        run(c.kind);
        const auto r = rows(c.kind);
        ASSERT_EQ(r.size(), 1u);
        // The supplier's 6 is the cost; had the price list row been used, the price would be 0.
        EXPECT_EQ(r[0].at("PREZZO").number(), c.kind.supplier ? 6 : 10);
        EXPECT_EQ(r[0].at("SCONTO").number(), c.discounts[0]);
        EXPECT_EQ(r[0].at("SCONTO1").number(), c.discounts[1]);
        EXPECT_EQ(r[0].at("SCONTO2").number(), c.discounts[2]);
    }
}

// Each case is one row, with the expected total and tax worked out by hand. Cascade: 100 * 0.9 *
// 0.9 * 0.9 = 72.9, tax at 10% 7.29. Surcharge: a discount of -5 makes 40 * 1.05 = 42. Unknown VAT
// code: 60 * 0.9 * 0.95 = 51.3 with no tax. Rounding: 3 * 0.3333 = 0.9999 becomes 1.000, and the
// tax is taken from that.
TEST_F(OrderRulesTest, TheTotalsOfTheRows) {
    struct Case {
        const char* what;
        double quantit, prezzo, sconto, sconto1, sconto2;
        const char* vat;
        double total, tax;
    };
    const Case cases[] = {
        {"quantity 0 counts as 1", 0, 10, 0, 0, 0, "22 ", 10, 2.2},
        {"cascade", 1, 100, 10, 10, 10, "10 ", 72.9, 7.29},
        {"later discounts without the first", 1, 100, 0, 10, 10, "10 ", 100, 10},
        {"a surcharge", 1, 40, -5, 0, 0, "22 ", 42, 9.24},
        {"an unknown VAT code", 3, 20, 10, 5, 0, "XX ", 51.3, 0},
        {"amount rounded to 3 decimals", 3, 0.3333, 0, 0, 0, "10 ", 1, 0.1},
    };
    for (const orders::OrderKind* k : {&orders::customerOrders(), &orders::supplierOrders()}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(k->program) + ": " + c.what);
            orders::OrderContext ctx = hold(*k, {});
            appendRows(k->profile().rows,
                       {row(*k, "000001", 1,
                            {{"QUANTIT", c.quantit}, {"QTAORD", c.quantit}, {"PREZZO", c.prezzo}, {"SCONTO", c.sconto}, {"SCONTO1", c.sconto1},
                             {"SCONTO2", c.sconto2}, {"COD_IVA", c.vat}})});
            ASSERT_TRUE(ui::GSelect(k->profile().rows));
            table::current()->setOrder(1);
            // The scope key is year and number joined, with the same value at both ends, so just
            // this order's rows are in view when the totals are taken.
            table::current()->setScope(Value(std::string("2026000001")), Value(std::string("2026000001")));
            const orders::OrderTotals t = orders::orderTotals(ctx, true);
            // A tolerance is needed because amounts such as 72.9 have no exact binary form.
            EXPECT_NEAR(t.total, c.total, 1e-9);
            EXPECT_NEAR(t.vat, c.tax, 1e-9);
            table::closeAll();
        }
    }
}

TEST_F(OrderRulesTest, F6OnTheCodeOfASeasonRowOfASupplierOrderComposesItsComponentCode) {
    // The clothing maker's form, as the program registry offers it: it takes
    // the quantity column's name and puts a code into the field.
    std::vector<std::string> calls;
    macro::registerFunctions({{"comp_ext", [&calls](std::span<const Value> a) {
                                   // A call without a text argument is recorded as "-", so it
                                   // fails the comparison below instead of going unnoticed.
                                   calls.push_back(!a.empty() && a[0].isText() ? a[0].text() : std::string("-"));
                                   // The code goes into the field being edited, as if typed; the
                                   // Enter after F6 in the script then confirms it.
                                   if (const get::GetPtr g = get::GETACTIVE()) {
                                       g->varPut(Value(std::string("BOT01     000456 246")));
                                       g->display();
                                   }
                                   return Value(true);
                               }}});
    const orders::OrderKind& k = orders::supplierOrders();
    // The same keys run with and without a season. Header and row carry the same value, so the
    // test does not tell which of them decides.
    for (const char* stag : {"S26", ""}) {
        SCOPED_TRACE(stag);
        calls.clear();
        makeTable(k.profile().header, {head(k, "000001", {{"CODICE", "FOR1"}, {"STAG", stag}})});
        makeTable(k.profile().rows, {row(k, "000001", 1, {{"COD_ART", "ART1"}, {"QUANTIT", 2}, {"QTAORD", 2}, {"STAG", stag}})});
        table::closeAll();
        keys({K_ENTER});
        type("1");
        keys({K_ENTER});
        for (int i = 0; i < 13; ++i) keys({K_ENTER});
        // Right goes from the row's type to its code, Enter opens the cell, F6 asks for the
        // component code, Enter confirms and Esc leaves the rows.
        keys({K_RIGHT, K_ENTER, K_F6, K_ENTER, K_ESC});
        hl.answer(Answer::Yes);
        keys({K_ESC});
        run(k);
        // *stag is the first character, zero for the empty season: then comp_ext must not be
        // called at all and the code stays ART1.
        EXPECT_EQ(calls, *stag ? std::vector<std::string>{"QUANTIT"} : std::vector<std::string>{});
        EXPECT_EQ(base::Trim(rows(k)[0].at("COD_ART").text()), *stag ? "BOT01     000456 246" : "ART1");
    }
}
