// Record pointer, orders, seeks, scopes, filters and deleted records.
#include <memory>

#include "platform/macro/compile.hpp"

#include "table_fixture.hpp"

namespace {

using table::WorkArea;

std::vector<std::string> codesInOrder(WorkArea& w) {
    std::vector<std::string> out;
    for (w.goTop(); !w.eof(); w.skip()) out.push_back(base::Trim(w.fieldGet("CODE").text()));
    return out;
}

class Navigation : public TableTest {};

TEST_F(Navigation, TopBottomSkipBofEof) {
    WorkArea& w = sample({{"C", "c"}, {"A", "a"}, {"B", "b"}});
    EXPECT_EQ(codesInOrder(w), (std::vector<std::string>{"A", "B", "C"}));
    w.setOrder(0);
    EXPECT_EQ(codesInOrder(w), (std::vector<std::string>{"C", "A", "B"}));
    w.setOrder(1);
    w.goTop();
    EXPECT_EQ(w.skip(-1), 0);
    EXPECT_TRUE(w.bof());
    EXPECT_EQ(w.fieldGet("CODE").text(), "A     ");
    EXPECT_EQ(w.skip(5), 2);  // B and C; the end of file is no record
    EXPECT_TRUE(w.eof());
    EXPECT_EQ(w.recNo(), 4u);
    // The end-of-file record reads as blanks of each type.
    EXPECT_EQ(w.fieldGet("CODE").text(), "      ");
    EXPECT_EQ(w.fieldGet("QTY").number(), 0);
    EXPECT_TRUE(w.fieldGet("DAY").date().empty());
    EXPECT_FALSE(w.fieldGet("FLAG").logical());
    EXPECT_EQ(w.skip(-1), -1);
    EXPECT_EQ(base::Trim(w.fieldGet("CODE").text()), "C");
    w.goBottom();
    EXPECT_EQ(w.skip(-2), -2);
    EXPECT_EQ(base::Trim(w.fieldGet("CODE").text()), "A");
    w.goTo(1);
    EXPECT_EQ(base::Trim(w.fieldGet("CODE").text()), "C");
    EXPECT_EQ(w.skip(), 0);  // from record 1 in CODE order, C is last
    EXPECT_TRUE(w.eof());
    EXPECT_EQ(w.recCount(), 3u);
}

TEST_F(Navigation, EmptyTableIsAtBothEnds) {
    WorkArea& w = sample({});
    w.goTop();
    EXPECT_TRUE(w.eof());
    EXPECT_TRUE(w.bof());
    EXPECT_EQ(w.skip(1), 0);
    EXPECT_FALSE(w.seek(std::string("A")));
}

TEST_F(Navigation, SeekModes) {
    WorkArea& w = sample({{"AB1", "1"}, {"AB2", "2"}, {"AB2", "3"}, {"CD", "4"}});
    struct Case {
        const char* key;
        std::optional<bool> soft;
        bool last;
        base::SeekMiss mode;
        bool found;
        const char* name;  // NAME of the record landed on, "" = end of file
    };
    const Case cases[] = {
        {"AB2", false, false, base::SeekMiss::EndOfFile, true, "2"},
        {"AB2", false, true, base::SeekMiss::EndOfFile, true, "3"},
        {"AB", false, false, base::SeekMiss::EndOfFile, true, "1"},   // prefix
        {"AB", false, true, base::SeekMiss::EndOfFile, true, "3"},
        {"AB3", false, false, base::SeekMiss::EndOfFile, false, ""},
        {"AB3", true, false, base::SeekMiss::EndOfFile, false, "4"},  // next greater
        {"AB3", std::nullopt, false, base::SeekMiss::EndOfFile, false, ""},
        {"AB3", std::nullopt, false, base::SeekMiss::NextGreater, false, "4"},
        {"AB3", std::nullopt, true, base::SeekMiss::NextGreater, false, "4"},
        {"ZZ", true, false, base::SeekMiss::EndOfFile, false, ""},
        {"", false, false, base::SeekMiss::EndOfFile, true, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.last ? " last" : ""));
        base::setSeekMiss(c.mode);
        EXPECT_EQ(w.seek(std::string(c.key), c.soft, c.last), c.found);
        EXPECT_EQ(w.found(), c.found);
        EXPECT_EQ(base::Trim(w.fieldGet("NAME").text()), c.name);
        EXPECT_EQ(w.eof(), std::string(c.name).empty());
    }
}

TEST_F(Navigation, SeekOnAnotherOrderKeepsTheControllingOne) {
    WorkArea& w = sample({{"B", "x"}, {"A", "y"}});
    ASSERT_TRUE(w.createTag("NAME", "NAME"));
    ASSERT_TRUE(w.setOrder("code"));
    EXPECT_TRUE(w.seekIn(2, std::string("y"), false));
    EXPECT_EQ(w.order(), 1);
    EXPECT_EQ(base::Trim(w.fieldGet("CODE").text()), "A");
    EXPECT_EQ(w.skip(), 1);  // walks the controlling order from there
    EXPECT_EQ(base::Trim(w.fieldGet("CODE").text()), "B");
    EXPECT_EQ(w.orderName(2), "NAME");
    EXPECT_EQ(w.orderPos("name"), 2);
    EXPECT_FALSE(w.setOrder("NOPE"));
    EXPECT_FALSE(w.setOrder(3));
    EXPECT_EQ(w.order(), 1);
    w.setOrder(0);
    EXPECT_THROW(w.seek(std::string("A")), base::RuntimeError);
}

TEST_F(Navigation, NumericAndDateKeys) {
    WorkArea& w = sample({});
    const double qty[] = {10, -2.5, 0, 3};
    const base::Date days[] = {base::Date::fromYmd(2024, 5, 1), base::Date(), base::Date::fromYmd(1999, 12, 31), base::Date::fromYmd(2024, 1, 2)};
    for (int i = 0; i < 4; ++i) {
        w.appendBlank();
        w.fieldPut("QTY", qty[i]);
        w.fieldPut("DAY", days[i]);
    }
    ASSERT_TRUE(w.createTag("QTY", "QTY"));
    ASSERT_TRUE(w.createTag("DATA", "DAY"));
    w.setOrder("QTY");
    std::vector<double> seen;
    for (w.goTop(); !w.eof(); w.skip()) seen.push_back(w.fieldGet("QTY").number());
    EXPECT_EQ(seen, (std::vector<double>{-2.5, 0, 3, 10}));
    EXPECT_TRUE(w.seek(3.0));
    EXPECT_FALSE(w.seek(4.0, true));
    EXPECT_EQ(w.fieldGet("QTY").number(), 10);
    w.setOrder("DATA");
    w.goTop();
    EXPECT_TRUE(w.fieldGet("DAY").date().empty());
    EXPECT_TRUE(w.seek(base::Date::fromYmd(2024, 1, 2)));
    EXPECT_EQ(w.skip(), 1);
    EXPECT_EQ(w.fieldGet("DAY").date(), base::Date::fromYmd(2024, 5, 1));
    EXPECT_THROW(w.seek(std::string("2024")), base::RuntimeError);
}

TEST_F(Navigation, ScopesLimitNavigationAndSeek) {
    WorkArea& w = sample({{"2023A", "1"}, {"2024A", "2"}, {"2024B", "3"}, {"2025A", "4"}});
    w.setScope(std::string("2024"), std::string("2024"));
    EXPECT_EQ(codesInOrder(w), (std::vector<std::string>{"2024A", "2024B"}));
    EXPECT_EQ(w.scopeTop()->text(), "2024");
    EXPECT_EQ(w.scopeBottom()->text(), "2024");
    w.goBottom();
    EXPECT_EQ(base::Trim(w.fieldGet("CODE").text()), "2024B");
    EXPECT_EQ(w.skip(), 0);
    EXPECT_TRUE(w.eof());
    EXPECT_FALSE(w.seek(std::string("2025A")));
    EXPECT_TRUE(w.seek(std::string("2024B")));
    w.setScope(std::string("2024"), std::nullopt);
    EXPECT_EQ(codesInOrder(w), (std::vector<std::string>{"2024A", "2024B", "2025A"}));
    w.setScope(std::nullopt, std::nullopt);
    EXPECT_FALSE(w.scopeTop().has_value());
    EXPECT_EQ(codesInOrder(w).size(), 4u);
}

TEST_F(Navigation, FilterAndDeletedRecordsAreHidden) {
    WorkArea& w = sample({{"A", "keep"}, {"B", "drop"}, {"C", "keep"}, {"D", "keep"}});
    w.seek(std::string("D"));
    w.deleteRecord();
    EXPECT_TRUE(w.deleted());
    base::setDeletedHidden(true);
    EXPECT_EQ(codesInOrder(w), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_FALSE(w.seek(std::string("D"), false));
    w.goTo(4);  // still reachable by number
    EXPECT_TRUE(w.deleted());
    EXPECT_EQ(base::Trim(w.fieldGet("CODE").text()), "D");
    w.setFilter(macro::evaluate("{|| NAME = 'keep'}").block());
    EXPECT_EQ(w.filterText(), "{|| NAME = 'keep'}");
    EXPECT_EQ(codesInOrder(w), (std::vector<std::string>{"A", "C"}));
    w.goBottom();
    EXPECT_EQ(base::Trim(w.fieldGet("CODE").text()), "C");
    EXPECT_EQ(w.skip(-1), -1);
    EXPECT_EQ(base::Trim(w.fieldGet("CODE").text()), "A");
    EXPECT_TRUE(w.seek(std::string("B"), true) == false && base::Trim(w.fieldGet("CODE").text()) == "C");
    w.setFilter(nullptr);
    base::setDeletedHidden(false);
    EXPECT_EQ(codesInOrder(w).size(), 4u);
    w.recall();
    EXPECT_FALSE(w.deleted());
}

TEST_F(Navigation, ChangingTheKeyWhileWalkingMovesTheRecord) {
    WorkArea& w = sample({{"A", ""}, {"C", ""}, {"E", ""}});
    w.goTop();
    w.fieldPut("CODE", std::string("D"));  // A becomes D: stays current, moves after C
    EXPECT_EQ(w.skip(), 1);
    EXPECT_EQ(base::Trim(w.fieldGet("CODE").text()), "E");
    EXPECT_EQ(codesInOrder(w), (std::vector<std::string>{"C", "D", "E"}));
    EXPECT_TRUE(w.indexConsistent());
}

TEST_F(Navigation, KeyPositionFollowsTheOrder) {
    std::vector<std::pair<std::string, std::string>> rows;
    for (int i = 0; i < 2000; ++i) rows.emplace_back(base::StrZero(1999 - i, 5), "");
    WorkArea& w = sample(rows);
    w.goTop();
    EXPECT_NEAR(w.keyPosition(), 0, 0.5);
    w.seek(std::string("01000"));
    EXPECT_NEAR(w.keyPosition(), 50, 5);
    w.setKeyPosition(25);
    EXPECT_NEAR(base::Val(w.fieldGet("CODE").text()), 500, 100);
    w.setKeyPosition(100);
    EXPECT_FALSE(w.eof());
    w.goBottom();
    EXPECT_NEAR(w.keyPosition(), 100, 1);
    w.setOrder(0);
    w.goTo(1001);
    EXPECT_NEAR(w.keyPosition(), 50, 0.1);
}

} // namespace
