// The one walk of the bills over the fixture's table of bills: components,
// quantities multiplied down and summed over paths, the cycle reported with
// its path; then the requirements of a production order written to COMPROD.
#include <algorithm>

#include "production/explosion.hpp"
#include "production/programs.hpp"
#include "production_fixture.hpp"

using namespace production;

namespace {
std::string c20(const std::string& c) { return base::Padr(c, 20); }
} // namespace

TEST_F(ProductionTest, TheWalkFollowsEveryPathOnceAndStopsAtACycle) {
    struct Case {
        const char* root;
        std::vector<std::pair<const char*, const char*>> components;  // code, COMPOSIT of its first row
        std::vector<std::pair<const char*, double>> contained;
        const char* cycle;
    } cases[] = {
        // Depth first: B, then B's C and E, then D; C met again under A adds no row.
        {"A", {{"B", "C"}, {"C", "E"}, {"E", "E"}, {"D", "C"}}, {{"B", 2}, {"C", 7}, {"D", 1}, {"E", 1}}, ""},
        {"B", {{"C", "E"}, {"E", "E"}}, {{"C", 3}, {"E", 0.5}, {"A", 0}}, ""},
        {"D", {}, {{"C", 0}}, ""},
        {"C", {}, {}, ""},
        {"X", {{"Y", "C"}, {"Z", "E"}}, {{"Y", 1}, {"Z", 4}}, "X -> Y -> X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        Explosion e;
        std::vector<std::pair<std::string, std::string>> got;
        for (const Explosion::Component& k : e.components(c20(c.root))) got.emplace_back(k.cod_art, k.composit);
        std::vector<std::pair<std::string, std::string>> want;
        for (const auto& [code, kind] : c.components) want.emplace_back(c20(code), kind);
        EXPECT_EQ(got, want);
        for (const auto& [code, q] : c.contained) EXPECT_DOUBLE_EQ(e.contained(c20(c.root), c20(code)), q) << code;
        EXPECT_EQ(e.cycleText(), c.cycle);
        // The tree meets the same cycle and ends.
        Explosion t;
        EXPECT_FALSE(t.tree(c20(c.root)).size() > 100);
        EXPECT_EQ(t.cycleText(), c.cycle);
    }
}

TEST_F(ProductionTest, RequirementsOfFivePiecesOverTheWindowFromMarch) {
    ASSERT_FALSE(std::filesystem::exists(table::resolveFile("COMPROD", ".DBF")));
    ASSERT_TRUE(openComprod());  // a folder without the work table gets it
    const RequirementWindow win(base::Date::fromYmd(2026, 3, 15));
    EXPECT_EQ(win.from, base::Date::fromYmd(2026, 3, 1));
    EXPECT_EQ(win.to, base::Date::fromYmd(2027, 2, 28));
    Explosion e;
    fillComprod(e, {c20("A"), 5, [win](base::Date d) { return win.monthOf(d); }, true});
    table::closeAll();
    // Worked by hand. Consumption for 5 of A: B 2x5, C 7x5, D 1x5, E 1x5.
    // Commitments: the open 4 of A due 20/05 (month 3): B 8, C 28, D 4, E 4;
    // the 2 of B still to deliver, no date: B 2, C 6, E 1 in the total only;
    // the 1 of A due 01/03/2027, past the window: B 2, C 7, D 1, E 1 in the
    // total only; delivered and blank-article rows nothing.
    // Arrivals: only C's own 10, due 02/03 (month 1); A's supplier order is
    // not exploded.
    struct Want {
        const char* code;
        const char* composit;
        double consumo, impegnato, impegn3, ordinato, ordina1, giacenza;
    } want[] = {
        {"B", "C", 10, 12, 8, 0, 0, 4},
        {"C", "E", 35, 41, 28, 10, 10, 20},
        {"D", "C", 5, 5, 4, 0, 0, 1},
        {"E", "E", 5, 6, 4, 0, 0, 1},
    };
    std::vector<Row> rows = comprod();
    std::sort(rows.begin(), rows.end(),
              [](const Row& a, const Row& b) { return a.at("COD_ART").text() < b.at("COD_ART").text(); });
    ASSERT_EQ(rows.size(), std::size(want));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        const Want& w = want[i];
        SCOPED_TRACE(w.code);
        EXPECT_EQ(r.at("COD_ART").text(), c20(w.code));
        EXPECT_EQ(r.at("COMPOSIT").text(), w.composit);
        EXPECT_DOUBLE_EQ(r.at("CONSUMO").number(), w.consumo);
        EXPECT_DOUBLE_EQ(r.at("IMPEGNATO").number(), w.impegnato);
        EXPECT_DOUBLE_EQ(r.at("IMPEGN3").number(), w.impegn3);
        EXPECT_DOUBLE_EQ(r.at("ORDINATO").number(), w.ordinato);
        EXPECT_DOUBLE_EQ(r.at("ORDINA1").number(), w.ordina1);
        EXPECT_DOUBLE_EQ(r.at("GIACENZA").number(), w.giacenza);
        double months = 0;
        for (int m = 1; m <= 12; ++m) months += r.at("IMPEGN" + std::to_string(m)).number();
        EXPECT_DOUBLE_EQ(months, w.impegn3);  // no other month
        EXPECT_EQ(r.at("CODICE").text(), "F0000001");
        EXPECT_EQ(r.at("RAG_SOC").text(), "Viterie Lombarde Srl - Divisio");
    }
}

TEST(RequirementWindowTest, MonthsCountFromTheStartMonth) {
    const RequirementWindow jan(base::Date::fromYmd(2026, 1, 20));
    EXPECT_EQ(jan.to, base::Date::fromYmd(2026, 12, 31));
    const RequirementWindow mar(base::Date::fromYmd(2017, 3, 15));
    EXPECT_EQ(mar.to, base::Date::fromYmd(2018, 2, 28));
    EXPECT_EQ(mar.monthOf(base::Date::fromYmd(2018, 2, 28)), 12);
    EXPECT_EQ(mar.monthOf(base::Date::fromYmd(2018, 3, 1)), 0);
    EXPECT_EQ(mar.monthOf(base::Date::fromYmd(2017, 2, 28)), 0);
    EXPECT_EQ(mar.monthOf(base::Date::fromYmd(2017, 3, 1)), 1);
    EXPECT_EQ(mar.monthOf(base::Date()), 0);
}
