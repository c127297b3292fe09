// The EAN-13 pool: a code per article and variant, the next item number
// under the first prefix that is not full, the callers' low-pool warning,
// and two workstations issuing codes at once.
#include <gtest/gtest.h>

#include <set>

#include "customers/kesmo/base/ean13_pool.hpp"
#include "kesmo_fixture.hpp"
#include "platform/base/numbers.hpp"
#include "support/workstations.hpp"
#include "ui/table_access.hpp"

using base::Value;
using window::Answer;

// Checks how Ean13_ins hands out codes and how ean13WarnLow reports a pool running out. A code
// here has twelve characters: a seven-digit prefix from the public array sys_aEan, then a
// five-digit item number. Where a test needs codes already issued, pool lays them in Q_EAN13; the
// test then compares the answer and, for issued codes, the records left behind. Tables are closed
// before those records are counted or read back.
class Ean13PoolTest : public KesmoTest {
protected:
    void SetUp() override {
        KesmoTest::SetUp();
        makeTable("Q_ARTICO", {{{"COD_ART", "GIACCA01TES1BL"}, {"DESCRIZ", "Giacca in lana"}}});
    }
    // The laid records belong to articles OLD0, OLD1 and so on, which no test asks for, but they
    // carry the variant S14-6-46, which the tests do ask for. A lookup by variant without the
    // article would return an old code and fail.
    void pool(const std::vector<std::string>& codes) {
        std::vector<Row> rows;
        for (std::size_t i = 0; i < codes.size(); ++i)
            rows.push_back({{"EAN13", codes[i]}, {"COD_ART", "OLD" + std::to_string(i)}, {"COD_EXT", "S14-6-46"}});
        makeTable("Q_EAN13", rows);
    }
    // Pads the article to 20 characters for the call: the 14 of GIACCA01TES1BL get six blanks
    // after them.
    static std::string art(const std::string& code) { return base::Padr(code, 20); }
};

TEST_F(Ean13PoolTest, TheNextCodeFollowsTheHighestItemOfTheFirstPrefixNotFull) {
    struct Case {
        std::vector<std::string> prefixes;
        std::vector<std::string> issued;
        const char* next;
    };
    // Second row: items 41 and 7 are issued, so 42 follows the highest and the gaps stay unused.
    // Third row: 8076190 has reached 99999, so the next prefix goes on from 12 to 13. Last row:
    // both prefixes are full and the answer is an empty string.
    const Case cases[] = {
        {{"8076190"}, {}, "807619000001"},
        {{"8076190"}, {"807619000041", "807619000007"}, "807619000042"},
        {{"8076190", "8000001"}, {"807619099999", "800000100012"}, "800000100013"},
        {{"8076190", "8000001"}, {"807619099999"}, "800000100001"},
        {{"8076190", "8000001"}, {"807619099999", "800000199999"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next);
        base::Array prefixes;
        for (const std::string& p : c.prefixes) prefixes.emplace_back(p);
        setPublic("sys_aEan", Value(prefixes));
        pool(c.issued);
        EXPECT_EQ(kesmo::Ean13_ins(art("GIACCA01TES1BL"), "S14-6-46"), c.next);
        table::closeAll();
        // An issued code adds one record; the empty answer adds none.
        EXPECT_EQ(recordCount("Q_EAN13"), c.issued.size() + (*c.next ? 1 : 0));
    }
}

TEST_F(Ean13PoolTest, AVariantKeepsItsCodeAndTheCallersPlaceStays) {
    ASSERT_TRUE(ui::GSelect("Q_ARTICO"));
    table::WorkArea& articles = *table::current();
    articles.goBottom();
    articles.skip(1);   // the caller stands at the end of the articles
    const std::string first = kesmo::Ean13_ins(art("GIACCA01TES1BL"), "S14-6-46");
    EXPECT_EQ(table::current(), &articles);
    EXPECT_TRUE(articles.eof());
    // Four calls leave three records: this one repeats the first variant and gets its code back
    // without a new record.
    EXPECT_EQ(kesmo::Ean13_ins(art("GIACCA01TES1BL"), "S14-6-46"), first);
    EXPECT_EQ(kesmo::Ean13_ins(art("GIACCA01TES1BL"), "S14-6-48"), "807619000002");
    // An article absent from Q_ARTICO still takes the next number; its record has a blank
    // description, checked at the end.
    EXPECT_EQ(kesmo::Ean13_ins(art("MISSING"), "S14-6-46"), "807619000003");
    table::closeAll();
    const std::vector<Row> rows = rowsOf("Q_EAN13", {"EAN13", "COD_EXT", "DESCRIZ", "DATA_PROD"});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (Row{{"EAN13", "807619000001"}, {"COD_EXT", pad("S14-6-46", 20)},
                            {"DESCRIZ", pad("Giacca in lana", 34)}, {"DATA_PROD", base::Date::fromYmd(2026, 12, 19)}}));
    EXPECT_EQ(rows[2].at("DESCRIZ"), Value(pad("", 34)));
}

TEST_F(Ean13PoolTest, TheCallersAreWarnedFromItem90000On) {
    setPublic("sys_aEan", Value(base::Array{Value(std::string("8000001")), Value(std::string("8076190"))}));
    const std::pair<std::vector<std::string>, bool> cases[] = {
        {{}, false},
        {{"807619089999"}, false},
        {{"807619090000"}, true},
        {{"800000199999", "807619000001"}, false},   // only the last prefix counts
    };
    for (const auto& [codes, low] : cases) {
        pool(codes);
        // The answer is queued before the call that opens the box. The single text expected after
        // the loop also proves that the other three cases opened none.
        if (low) hl.answer(Answer::Ok);
        EXPECT_EQ(kesmo::ean13WarnLow(), low);
        table::closeAll();
    }
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Ean13: Codici Ean13 in esaurimento:\r\n Contattare il programmatore!"});
}

TEST_F(Ean13PoolTest, TwoWorkstationsIssuingAtOnceNeverShareACode) {
    table::closeAll();
    constexpr int kEach = 40;
    const std::vector<bool> ok = testsupport::runWorkstations(2, [](int w) {
        for (int i = 0; i < kEach; ++i) {
            // Both issue for the same variants too: one code each, whoever comes first.
            const std::string shared = kesmo::Ean13_ins(base::Padr("COMUNE" + std::to_string(i), 20), "S14-6-46");
            const std::string own =
                kesmo::Ean13_ins(base::Padr("WS" + std::to_string(w) + "-" + std::to_string(i), 20), "S14-6-46");
            if (shared.size() != 12 || own.size() != 12) return false;
        }
        table::closeAll();
        return true;
    });
    EXPECT_EQ(ok, (std::vector<bool>{true, true}));
    const std::vector<Row> rows = rowsInFileOrder("Q_EAN13", {"EAN13", "COD_ART"});
    // The two loops make 160 calls, but the 40 shared articles are asked for twice, which leaves
    // 40 + 2 * 40 = 120 records.
    EXPECT_EQ(rows.size(), static_cast<std::size_t>(3 * kEach));
    std::set<std::string> codes, variants;
    for (const Row& r : rows) {
        codes.insert(r.at("EAN13").text());
        variants.insert(r.at("COD_ART").text());
    }
    EXPECT_EQ(codes.size(), rows.size());
    EXPECT_EQ(variants.size(), rows.size());
    // With 120 different codes, a highest item of 00120 means that no number was skipped.
    EXPECT_EQ(*codes.rbegin(), "8076190" + base::StrZero(3 * kEach, 5));
}
