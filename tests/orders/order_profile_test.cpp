// The customer and the supplier order as kinds of the document engine: each
// is numbered within its year over its own header table, without series and
// whatever the other kind holds, and a number taken by another workstation
// meanwhile moves on to the next free one.
#include <gtest/gtest.h>

#include "documents/context.hpp"
#include "documents/numbering.hpp"
#include "orders/profiles.hpp"
#include "quote_fixture.hpp"

using base::Value;

class OrderProfileTest : public QuoteTest {
protected:
    void SetUp() override {
        QuoteTest::SetUp();
        for (const char* t : {"ORDFOR", "ORDRIG"}) makeTable(t);
    }
};

TEST_F(OrderProfileTest, NumberedPerKindWithinTheYear) {
    struct Kind {
        const documents::DocumentProfile& profile;
        const char* other;  // the twin's header table, which must not count
        const char* otherYear;
        const char* otherNumber;
    };
    const Kind kinds[] = {
        {orders::customerOrderProfile(), "ORDFOR", "ANNOFOR", "ORDFOR"},
        {orders::supplierOrderProfile(), "Q_ORDINI", "ANNOORD", "ORDINE"},
    };
    for (const Kind& k : kinds) {
        const documents::DocumentProfile& p = k.profile;
        SCOPED_TRACE(p.header);
        makeTable(p.header, {{{p.yearField, "2025"}, {p.numberField, "000009"}},
                             {{p.yearField, "2026"}, {p.numberField, "000003"}}});
        makeTable(k.other, {{{k.otherYear, "2026"}, {k.otherNumber, "000040"}}});
        table::closeAll();

        documents::DocumentContext ctx;
        ctx.profile = &p;
        ctx.annofat = "2026";
        ctx.num_fat = "      ";
        documents::proposeNumber(p, ctx);
        EXPECT_EQ(ctx.num_fat, "000004");  // the year's last plus one, the twin's 40 aside

        // Meanwhile another workstation stores number 4.
        ASSERT_TRUE(ui::GSelect(p.header));
        table::WorkArea& h = *table::current();
        ASSERT_TRUE(h.appendBlank());
        h.fieldPut(p.yearField, Value(std::string("2026")));
        h.fieldPut(p.numberField, Value(std::string("000004")));
        h.unlock();

        ASSERT_EQ(documents::appendHeader(p, ctx, documents::NumberOrigin::Proposed,
                                          [&](table::WorkArea& w) {
                                              w.fieldPut("DAT_ORD", Value(base::Date::fromYmd(2026, 3, 2)));
                                          }),
                  documents::NewHeader::Appended);
        EXPECT_EQ(ctx.num_fat, "000005");
        h.unlock();
        table::closeAll();
        EXPECT_EQ(rowsOf(p.header, {p.yearField, p.numberField}),
                  (std::vector<Row>{{{p.yearField, "2025"}, {p.numberField, "000009"}},
                                    {{p.yearField, "2026"}, {p.numberField, "000003"}},
                                    {{p.yearField, "2026"}, {p.numberField, "000004"}},
                                    {{p.yearField, "2026"}, {p.numberField, "000005"}}}));
    }
}
