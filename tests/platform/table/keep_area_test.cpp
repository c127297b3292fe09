// The guard that gives the caller back its selection and its table's position.
#include "platform/table/keep_area.hpp"

#include "table_fixture.hpp"

namespace {

class KeepAreaTest : public TableTest {
protected:
    // SAMPLE in area 1 (tag CODE), OTHER in area 2 (no tag); area 1 current.
    table::WorkArea& twoTables() {
        table::WorkArea& w = sample({{"A", "a"}, {"B", "b"}, {"C", "c"}, {"D", "d"}});
        EXPECT_TRUE(w.createTag("NAME", "NAME"));
        EXPECT_TRUE(table::create("OTHER", sampleFields()));
        table::select(0);
        EXPECT_EQ(table::use("OTHER"), table::OpenResult::Ok);
        table::select("SAMPLE");
        return w;
    }
};

TEST_F(KeepAreaTest, TheSelectionComesBackHoweverTheRoutineEnds) {
    twoTables();
    const int sampleArea = table::currentArea();
    {
        table::KeepArea keep;
        table::select("OTHER");
    }
    EXPECT_EQ(table::currentArea(), sampleArea);
    // An error on its way out leaves with the selection back, and alone.
    try {
        table::KeepArea keep;
        table::select("OTHER");
        throw base::RuntimeError("boom", "test");
    } catch (const base::RuntimeError& e) {
        EXPECT_EQ(e.description(), "boom");
    }
    EXPECT_EQ(table::currentArea(), sampleArea);
    // A free area is given back too.
    table::select(7);
    {
        table::KeepArea keep;
        table::select("SAMPLE");
    }
    EXPECT_EQ(table::currentArea(), 7);
    EXPECT_EQ(table::current(), nullptr);
}

TEST_F(KeepAreaTest, APositionComesBackWithItsOrderScopeAndRecord) {
    table::WorkArea& w = twoTables();
    ASSERT_TRUE(w.setOrder("CODE"));
    w.setScope(base::Value("B"), base::Value("C"));
    w.goTop();
    ASSERT_EQ(w.fieldGet("CODE").text(), "B     ");
    w.skip();
    const std::uint32_t rec = w.recNo();
    {
        table::KeepArea keep;
        keep.position();
        w.setScope(std::nullopt, std::nullopt);
        w.setOrder("NAME");
        w.goTop();
        keep.position();  // the first position stays
        table::select("OTHER");
    }
    EXPECT_EQ(table::current(), &w);
    EXPECT_EQ(w.orderName(w.order()), "CODE");
    EXPECT_EQ(w.recNo(), rec);
    ASSERT_TRUE(w.scopeTop() && w.scopeBottom());
    EXPECT_EQ(w.scopeTop()->text(), "B");
    w.goTop();
    EXPECT_EQ(w.fieldGet("CODE").text(), "B     ");
    w.goBottom();
    EXPECT_EQ(w.fieldGet("CODE").text(), "C     ");
    // order() leaves the record where the routine put it.
    {
        table::KeepArea keep;
        keep.order(w);
        w.setScope(std::nullopt, std::nullopt);
        w.setOrder("NAME");
        w.goBottom();
    }
    EXPECT_EQ(w.orderName(w.order()), "CODE");
    EXPECT_EQ(w.fieldGet("CODE").text(), "D     ");
    EXPECT_EQ(w.scopeBottom()->text(), "C");
}

TEST_F(KeepAreaTest, AnotherTablesPositionAndATableClosedMeanwhile) {
    table::WorkArea& w = twoTables();
    table::WorkArea* other = table::area("OTHER");
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(w.setOrder("CODE"));
    w.goBottom();
    const std::uint32_t rec = w.recNo();
    table::select("OTHER");
    {
        table::KeepArea keep;
        keep.position(w);
        w.setOrder(0);
        w.goTop();
    }
    EXPECT_EQ(table::current(), other);
    EXPECT_EQ(w.order(), w.orderPos("CODE"));
    EXPECT_EQ(w.recNo(), rec);
    // A table closed (and its area taken by another) before the guard goes is
    // not touched; the selection still comes back.
    ASSERT_TRUE(table::create("THIRD", sampleFields()));
    {
        table::KeepArea keep;
        keep.position(w);
        table::select("SAMPLE");
        table::closeArea();
        ASSERT_EQ(table::use("THIRD", table::OpenMode::Exclusive), table::OpenResult::Ok);
        table::WorkArea& third = *table::current();
        for (int i = 0; i < 5; ++i) ASSERT_TRUE(third.appendBlank());
        third.goTo(2);
    }
    EXPECT_EQ(table::current(), other);
    table::WorkArea* third = table::area("THIRD");
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->recNo(), 2u);
}

} // namespace
