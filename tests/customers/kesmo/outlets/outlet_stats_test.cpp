// The outlet statistic of head office over the outlet movements of
// Q_MOVMAG: the brand/type labels, the posting of each movement code, the
// derived figures of a row worked out by hand, the gathering by shop,
// season and period (every outlet from warehouse 10 up), and the landscape
// print read back from the recorded pages: texts with their places, the
// bands, frames and rules, the pages as they fill and the grand total alone.
#include <algorithm>
#include <string>
#include <vector>

#include "customers/kesmo/kesmo_fixture.hpp"
#include "customers/kesmo/outlets/outlet_stats.hpp"
#include "customers/kesmo/outlets/outlet_stats_print.hpp"
#include "customers/kesmo/base/fpr_kesmo.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/headless/form_view.hpp"
#include "platform/headless/print_recorder.hpp"
#include "print/print_job.hpp"
#include "ui/form_stack.hpp"

using namespace event;
using namespace kesmo::outlets;
using base::Date;

namespace {

Date dec(int day) { return Date::fromYmd(2026, 12, day); }

// A number in as few characters as it needs, four decimals at most.
std::string n4(double v) {
    std::string s = base::Alltrim(base::Str(v, 20, 4));
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

// A row as "key|last load (yyyymmdd)|loaded pieces cost retail|sold
// pieces cost retail takings", the key with its trailing blanks off.
std::string rowText(const StatRow& r) {
    return base::Trim(r.key()) + "|" + base::Trim(r.lastLoad.dtos()) + "|" + n4(r.loadedPieces) + " " +
           n4(r.loadedCost) + " " + n4(r.loadedRetail) + "|" + n4(r.soldPieces) + " " + n4(r.soldCost) + " " +
           n4(r.soldRetail) + " " + n4(r.soldTakings);
}

std::vector<std::string> rowTexts(const StatTable& t) {
    std::vector<std::string> out;
    for (const StatRow& r : t.rows()) out.push_back(rowText(r));
    return out;
}

std::string key(const std::string& label, const std::string& category, const std::string& article = {}) {
    return base::Trim(base::Padr(label, 11) + base::Padr(category, 20) + article);
}

} // namespace

class OutletStatsTest : public KesmoTest {
protected:
    void SetUp() override {
        KesmoTest::SetUp();
        setPublic("sys_data", base::Value(dec(29)));
        seasons({"S26", "W26"});
        makeTable("Q_CLIENT", {party("C", "00000012", "SPC", "12", "Kesmo Outlet Riva"),
                               party("C", "00000021", "FUL", "21", "Kesmo Outlet Verona"),
                               party("C", "00000005", "SPC", "05", "Magazzino Sede"),
                               party("C", "00000030", "ING", "30", "Grossista Rossi")});
        makeTable("CATSTAT", {{{"CATEGOR", "GON"}, {"DESCRIZ", "Gonne"}},
                              {{"CATEGOR", "MAG"}, {"DESCRIZ", "Maglie"}},
                              {{"CATEGOR", "GIA"}, {"DESCRIZ", "Giacche"}},
                              {{"CATEGOR", "GI2"}, {"DESCRIZ", "Giacche"}},
                              {{"CATEGOR", "ACC"}, {"DESCRIZ", "Accessori"}}});
        makeTable("Q_ARTICO", {article("SAGON01", "GON"), article("NKMAG01", "MAG"), article(kPrototype, "GIA"),
                               article("NUGIA02", "GI2"), article("NUPAN01", "ZZZ"), article("NXCIN01", "ACC")});
        makeTable("Q_MOVMAG", movements());
    }

    static Row party(const char* tipo, const char* codice, const char* catst1, const char* catst2,
                     const char* name) {
        return {{"TIPO", tipo}, {"CODICE", codice}, {"CATST1", catst1}, {"CATST2", catst2}, {"RAG_SOC", name}};
    }
    static Row article(const std::string& code, const char* categor) {
        return {{"COD_ART", code}, {"DESCRIZ", "Capo " + code}, {"CATEGOR", categor}};
    }
    static Row move(const char* nmag, const char* code, Date day, const char* stag, const std::string& art,
                    double costo, double prezzo, double incasso) {
        static int number = 0;
        return {{"ANNOMAG", "2026"}, {"NUM_MAG", base::StrZero(++number, 6)}, {"DAT_MAG", day}, {"NMAG", nmag},
                {"COD_VEN", code}, {"STAG", stag}, {"COD_ART", art}, {"QUANTIT", 1}, {"COSTO", costo},
                {"PREZZO", prezzo}, {"INCASSO", incasso}, {"BARCODE", "2600000" + base::StrZero(number, 5)}};
    }
    // Characters 12-13 "97": a prototype by type, NUVELA by brand.
    static constexpr const char* kPrototype = "NUGIA01    97";

    // Outlets 12 and 21 in December 2026, the plant 05 and head office 00
    // beside them, and movements before and after the period.
    static std::vector<Row> movements() {
        return {
            move("12", "CA", dec(1), "W26", "SAGON01", 40, 100, 0),     // 1
            move("12", "CA", dec(3), "W26", "SAGON01", 40, 100, 0),     // 2
            move("12", "VE", dec(5), "W26", "SAGON01", 40, 100, 70),    // 3
            move("12", "RE", dec(6), "W26", "SAGON01", 40, 100, -70),   // 4
            move("12", "VE", dec(7), "W26", "SAGON01", 40, 100, 65),    // 5
            move("21", "CA", dec(2), "W26", "NKMAG01", 20, 50, 0),      // 6
            move("21", "VE", dec(10), "W26", "NKMAG01", 20, 50, 35),    // 7
            move("21", "CA", dec(4), "S26", kPrototype, 60, 150, 0),    // 8
            move("12", "CA", dec(4), "W26", "NUGIA02", 60, 150, 0),     // 9
            move("12", "VE", dec(20), "W26", "NUGIA02", 60, 150, 120),  // 10
            move("12", "CA", dec(8), "W26", "NUABS01", 10, 30, 0),      // 11 not in Q_ARTICO
            move("12", "SA", dec(9), "W26", "NUABS01", 10, 30, 0),      // 12
            move("12", "VE", dec(11), "W26", "NUPAN01", 30, 80, 56),    // 13 category missing
            move("12", "XX", dec(12), "W26", "NXCIN01", 5, 10, 10),     // 14 not an outlet code
            move("12", "VE", dec(13), "W26", "", 8, 20, 14),            // 15 no article
            move("05", "VE", dec(10), "W26", "SAGON01", 40, 100, 70),   // 16 a plant
            move("00", "CA", dec(10), "W26", "SAGON01", 40, 100, 0),    // 17 head office
            move("12", "CA", Date::fromYmd(2026, 11, 15), "W26", "SAGON01", 40, 100, 0),  // 18 before
            move("12", "VE", dec(30), "W26", "SAGON01", 40, 100, 60),   // 19 after
        };
    }

    static StatSelection selection(const std::string& shop, const std::string& brandType, bool articles,
                                   Date from = dec(1), Date to = dec(29), const std::string& season = {}) {
        StatSelection s;
        s.shop = shop;
        s.season = season.empty() ? allSeasonsEntry() : season;
        s.brandType = brandType;
        s.articles = articles ? "X" : " ";
        s.from = from;
        s.to = to;
        return s;
    }
    StatTable gather(const StatSelection& s) {
        const kesmo::ModuleModes modes;
        StatTable t = gatherStats(s);
        table::closeAll();
        return t;
    }
};

TEST_F(OutletStatsTest, TheBrandAndTypeLabelsGoByTheSecondCharacterThenCharacters12And13) {
    const struct {
        const char* choice;
        std::string article;
        const char* label;
    } cases[] = {
        {kByBrand, "NXCIN01", "NV. ACCESS."}, {kByBrand, "NRGIA01", "VIMO       "}, {kByBrand, "SAGON01", "SORBEL     "},
        {kByBrand, "SBGON01", "SORBEL     "}, {kByBrand, "SCGON01", "SORBEL     "}, {kByBrand, "NKMAG01", "KIDS       "},
        {kByBrand, "NUGIA01", "NUVELA     "}, {kByBrand, "", "NUVELA     "},        {kByType, "NXCIN01    99", "NV. ACCESS."},
        {kByType, "NYCIN01    97", "FORN. EXT. "}, {kByType, kPrototype, "PROTOTIPO  "},
        {kByType, "NUGIA01    98", "RICO       "}, {kByType, "NUGIA01    99", "CAMPIONARIO"},
        {kByType, "NUGIA01    96", "REGOLARE   "}, {kByType, "NUGIA01", "REGOLARE   "},
        {kNoGrouping, "NXCIN01", "           "}, {"brand", "NXCIN01", "           "},
    };
    for (const auto& c : cases) EXPECT_EQ(brandTypeLabel(c.choice, c.article), c.label) << c.choice << c.article;
}

TEST_F(OutletStatsTest, EachCodePostsOnePieceWhateverItsQuantityAndAnyOtherCodeNothing) {
    const OutletCodes codes = outletCodes();
    StatTable t;
    const std::size_t n = t.add("", "Gonne", "");
    const StatMovement moves[] = {{"CA", dec(3), 40, 100, 0},  {"CA", dec(1), 40, 100, 0}, {"SA", dec(9), 30, 80, 0},
                                  {"VE", dec(5), 40, 100, 70}, {"RE", dec(6), 40, 100, -70}, {"VE", dec(7), 45, 110, 65},
                                  {"XX", dec(8), 99, 99, 99},  {"ve", dec(8), 99, 99, 99},  {"", dec(30), 99, 99, 99}};
    for (const StatMovement& m : moves) spc_stat_add(t, n, m, codes);
    spc_stat_add(t, 0, moves[0], codes);
    // Loads: the latest date (3 Dec, not the 1st posted after it), 2 - 1
    // pieces, 40 + 40 - 30, 100 + 100 - 80; sales 2 - 1 pieces, 40 - 40 + 45,
    // 100 - 100 + 110, takings 70 - 70 + 65.
    EXPECT_EQ(rowText(t.item(n)), key("", "Gonne") + "|20261203|1 50 120|1 45 110 65");
    EXPECT_EQ(rowText(t.item(1)), "||0 0 0|0 0 0 0");
}

TEST_F(OutletStatsTest, TheDerivedFiguresOfARowWorkedOutByHand) {
    const auto row = [](double lp, double lc, double lr, double sp, double sc, double sr, double st) {
        StatRow r;
        r.lastLoad = dec(8);
        r.loadedPieces = lp, r.loadedCost = lc, r.loadedRetail = lr;
        r.soldPieces = sp, r.soldCost = sc, r.soldRetail = sr, r.soldTakings = st;
        return r;
    };
    // discount | cost over loaded cost | margin | stock pieces cost retail | stock % pieces cost | date
    const auto text = [](const StatFigures& f) {
        return n4(f.discount) + " " + n4(f.costRatio) + " " + n4(f.margin) + " | " + n4(f.stockPieces) + " " +
               n4(f.stockCost) + " " + n4(f.stockRetail) + " | " + n4(f.stockPiecesPct) + " " + n4(f.stockCostPct) +
               " | " + base::Trim(f.lastLoad.dtos());
    };
    const struct {
        StatRow r;
        const char* figures;
    } cases[] = {
        // (100 - 65) * 100 / 100; 40 / 80 * 100; 65 * 100 / 121 - 40 = 13.7190; 2 - 1, 80 - 40, 200 - 100;
        // 1 / 2, 40 / 80.
        {row(2, 80, 200, 1, 40, 100, 65), "35 50 13.719 | 1 40 100 | 50 50 | 20261208"},
        // Nothing sold: no discount, no cost ratio, no margin.
        {row(1, 60, 150, 0, 0, 0, 0), "0 0 0 | 1 60 150 | 100 100 | 20261208"},
        // Loaded 0 (a load and its unload): no date, both cost percentages 0;
        // (100 - 70) * 100 / 100; 70 * 100 / 121 - 38 = 19.8512.
        {row(0, 0, 0, 2, 38, 100, 70), "30 0 19.8512 | -2 -38 -100 | 0 0 | "},
        // The grand total: (400 - 290) / 400; 158 / 220 = 71.8182; 290 / 1.21
        // - 158 = 81.6694; 62 / 220 = 28.1818.
        {row(5, 220, 550, 5, 158, 400, 290), "27.5 71.8182 81.6694 | 0 62 150 | 0 28.1818 | 20261208"},
        // A return alone: its negative takings lower the net.
        {row(0, 0, 0, -1, -40, -100, -70), "30 0 -17.8512 | 1 40 100 | 0 0 | "},
    };
    for (const auto& c : cases) EXPECT_EQ(text(statFigures(c.r, 21)), c.figures);
    EXPECT_EQ(n4(statFigures(row(0, 0, 0, 1, 0, 0, 110), 10).margin), "100");
}

TEST_F(OutletStatsTest, TheRowsByBrandWithArticlesAreSortedUnderTheirGroupsAndAddUpToTheGrandTotal) {
    const StatTable t = gather(selection(allShopsEntry(), kByBrand, true));
    const std::string proto = kPrototype;
    EXPECT_EQ(rowTexts(t), (std::vector<std::string>{
                               // Movements 1-15: 21 is an outlet as much as 12; 05, 00 and
                               // the days outside the period are not counted.
                               "|20261208|5 220 550|5 158 400 290",
                               key("KIDS", "") + "|20261202|1 20 50|1 20 50 35",
                               key("KIDS", "Maglie") + "|20261202|1 20 50|1 20 50 35",
                               key("KIDS", "Maglie", "NKMAG01") + "|20261202|1 20 50|1 20 50 35",
                               // 8, 9, 11 loaded and 12 unloaded; 10, 13, 15 sold.
                               key("NUVELA", "") + "|20261208|2 120 300|3 98 250 190",
                               // GIA and GI2 share the description, so the row.
                               key("NUVELA", "Giacche") + "|20261204|2 120 300|1 60 150 120",
                               key("NUVELA", "Giacche", proto) + "|20261204|1 60 150|0 0 0 0",
                               key("NUVELA", "Giacche", "NUGIA02") + "|20261204|1 60 150|1 60 150 120",
                               // Not in Q_ARTICO, category missing, no article at all.
                               key("NUVELA", "Varie") + "|20261208|0 0 0|2 38 100 70",
                               key("NUVELA", "Varie", "NUABS01") + "|20261208|0 0 0|0 0 0 0",
                               key("NUVELA", "Varie", "NUPAN01") + "||0 0 0|1 30 80 56",
                               // Code XX: the rows, nothing in them.
                               key("NV. ACCESS.", "") + "||0 0 0|0 0 0 0",
                               key("NV. ACCESS.", "Accessori") + "||0 0 0|0 0 0 0",
                               key("NV. ACCESS.", "Accessori", "NXCIN01") + "||0 0 0|0 0 0 0",
                               key("SORBEL", "") + "|20261203|2 80 200|1 40 100 65",
                               key("SORBEL", "Gonne") + "|20261203|2 80 200|1 40 100 65",
                               key("SORBEL", "Gonne", "SAGON01") + "|20261203|2 80 200|1 40 100 65",
                           }));
}

TEST_F(OutletStatsTest, ByTypeWithoutArticlesTheRowsAreTypesAndCategoriesOnly) {
    const StatTable t = gather(selection(allShopsEntry(), kByType, false));
    EXPECT_EQ(rowTexts(t), (std::vector<std::string>{
                               "|20261208|5 220 550|5 158 400 290",
                               key("NV. ACCESS.", "") + "||0 0 0|0 0 0 0",
                               key("NV. ACCESS.", "Accessori") + "||0 0 0|0 0 0 0",
                               key("PROTOTIPO", "") + "|20261204|1 60 150|0 0 0 0",
                               key("PROTOTIPO", "Giacche") + "|20261204|1 60 150|0 0 0 0",
                               // 1-7 and 9-13, 15.
                               key("REGOLARE", "") + "|20261208|4 160 400|5 158 400 290",
                               key("REGOLARE", "Giacche") + "|20261204|1 60 150|1 60 150 120",
                               key("REGOLARE", "Gonne") + "|20261203|2 80 200|1 40 100 65",
                               key("REGOLARE", "Maglie") + "|20261202|1 20 50|1 20 50 35",
                               key("REGOLARE", "Varie") + "|20261208|0 0 0|2 38 100 70",
                           }));
}

TEST_F(OutletStatsTest, TheShopSeasonAndPeriodChooseTheMovements) {
    const std::string shop21 = "21   - " + base::Padr("Kesmo Outlet Verona", 37);
    const struct {
        const char* what;
        StatSelection s;
        const char* total;
    } cases[] = {
        {"every outlet", selection(allShopsEntry(), kNoGrouping, false), "|20261208|5 220 550|5 158 400 290"},
        // 6, 7, 8: an outlet of code 21 alone, and within every outlet above.
        {"shop 21", selection(shop21, kNoGrouping, false), "|20261204|2 80 200|1 20 50 35"},
        {"typed 21", selection("21", kNoGrouping, false), "|20261204|2 80 200|1 20 50 35"},
        {"season W26", selection(allShopsEntry(), kNoGrouping, false, dec(1), dec(29), "W26 - Autunno"),
         "|20261208|4 160 400|5 158 400 290"},
        {"typed season", selection(allShopsEntry(), kNoGrouping, false, dec(1), dec(29), "S26"),
         "|20261204|1 60 150|0 0 0 0"},
        {"shop 12 in S26", selection("12", kNoGrouping, false, dec(1), dec(29), "S26"), "||0 0 0|0 0 0 0"},
        // One day, both ends included: 7 alone (16 and 17 are no outlet's).
        {"10 December", selection(allShopsEntry(), kNoGrouping, false, dec(10), dec(10)), "||0 0 0|1 20 50 35"},
        {"no from date", selection(allShopsEntry(), kNoGrouping, false, Date(), dec(29)),
         "|20261208|6 260 650|5 158 400 290"},
        {"no dates", selection(allShopsEntry(), kNoGrouping, false, Date(), Date()), "||0 0 0|0 0 0 0"},
        {"to the 30th", selection(allShopsEntry(), kNoGrouping, false, dec(1), dec(30)),
         "|20261208|5 220 550|6 198 500 350"},
    };
    for (const auto& c : cases) {
        const StatTable t = gather(c.s);
        EXPECT_EQ(rowText(t.item(1)), c.total) << c.what;
    }
}

TEST_F(OutletStatsTest, TheShopAndSeasonListsHoldTheOutletsAndSeasonsAfterTheirAllEntries) {
    EXPECT_EQ(allShopsEntry(), std::string(12, ' ') + "- TUTTI I NEGOZI   -" + std::string(12, ' '));
    EXPECT_EQ(allSeasonsEntry(), std::string(8, ' ') + "- TUTTE -" + std::string(9, ' '));
    const kesmo::ModuleModes modes;
    EXPECT_EQ(shopList(), (std::vector<std::string>{allShopsEntry(),
                                                    "12   - " + base::Padr("Kesmo Outlet Riva", 37),
                                                    "21   - " + base::Padr("Kesmo Outlet Verona", 37)}));
    EXPECT_EQ(seasonList(), (std::vector<std::string>{allSeasonsEntry(), "S26 - Primavera/Estate '26",
                                                      "W26 - Autunno/Inverno  '26"}));
    table::closeAll();
}
