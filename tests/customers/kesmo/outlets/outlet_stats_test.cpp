// The outlet statistic of head office over the outlet movements of
// Q_MOVMAG: the brand/type labels, the posting of each movement code, the
// derived figures of a row worked out by hand, the gathering by shop,
// season and period (all shops: the warehouses 10 to 19), and the landscape
// print read back from the recorded pages: texts with their places, the
// bands, frames and rules, the pages as they fill and the grand total alone;
// the dialog as the menu entry opens it; the statistic of the two outlets'
// two days.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "two_outlets_fixture.hpp"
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
#include "customers/kesmo/stock_figures.hpp"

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

// Head office (company warehouse 01) on 29/12/2026.
class OutletStatsTest : public OutletTest {
protected:
    void SetUp() override {
        OutletTest::SetUp();
        company("01");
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
        kesmotest::sumEveryArticle();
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
                               // Movements 1-5 and 9-15 of outlet 12: 21 is listed but not one
                               // of all shops (10 to 19); 05, 00 and the days outside the
                               // period are not counted.
                               "|20261208|3 140 350|4 138 350 255",
                               // 9, 11 loaded and 12 unloaded; 10, 13, 15 sold.
                               key("NUVELA", "") + "|20261208|1 60 150|3 98 250 190",
                               // GIA and GI2 share the description, so the row.
                               key("NUVELA", "Giacche") + "|20261204|1 60 150|1 60 150 120",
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
                               "|20261208|3 140 350|4 138 350 255",
                               key("NV. ACCESS.", "") + "||0 0 0|0 0 0 0",
                               key("NV. ACCESS.", "Accessori") + "||0 0 0|0 0 0 0",
                               // 1-5, 9-13 and 15 (the prototype is outlet 21's).
                               key("REGOLARE", "") + "|20261208|3 140 350|4 138 350 255",
                               key("REGOLARE", "Giacche") + "|20261204|1 60 150|1 60 150 120",
                               key("REGOLARE", "Gonne") + "|20261203|2 80 200|1 40 100 65",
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
        // All shops are the warehouses 10 to 19: outlet 12's movements.
        {"every outlet", selection(allShopsEntry(), kNoGrouping, false), "|20261208|3 140 350|4 138 350 255"},
        // 6, 7, 8: an outlet of code 21, chosen alone; not within all shops.
        {"shop 21", selection(shop21, kNoGrouping, false), "|20261204|2 80 200|1 20 50 35"},
        {"typed 21", selection("21", kNoGrouping, false), "|20261204|2 80 200|1 20 50 35"},
        {"season W26", selection(allShopsEntry(), kNoGrouping, false, dec(1), dec(29), "W26 - Autunno"),
         "|20261208|3 140 350|4 138 350 255"},
        {"typed season", selection(allShopsEntry(), kNoGrouping, false, dec(1), dec(29), "S26"),
         "||0 0 0|0 0 0 0"},
        {"shop 21 in S26", selection("21", kNoGrouping, false, dec(1), dec(29), "S26"), "|20261204|1 60 150|0 0 0 0"},
        {"shop 12 in S26", selection("12", kNoGrouping, false, dec(1), dec(29), "S26"), "||0 0 0|0 0 0 0"},
        // One day, both ends included: 7 alone, outlet 21's (16 and 17 are
        // no outlet's).
        {"10 December", selection(allShopsEntry(), kNoGrouping, false, dec(10), dec(10)), "||0 0 0|0 0 0 0"},
        {"21 on 10 December", selection("21", kNoGrouping, false, dec(10), dec(10)), "||0 0 0|1 20 50 35"},
        {"no from date", selection(allShopsEntry(), kNoGrouping, false, Date(), dec(29)),
         "|20261208|4 180 450|4 138 350 255"},
        {"no dates", selection(allShopsEntry(), kNoGrouping, false, Date(), Date()), "||0 0 0|0 0 0 0"},
        {"to the 30th", selection(allShopsEntry(), kNoGrouping, false, dec(1), dec(30)),
         "|20261208|3 140 350|5 178 450 315"},
    };
    for (const auto& c : cases) {
        const StatTable t = gather(c.s);
        EXPECT_EQ(rowText(t.item(1)), c.total) << c.what;
    }
}

// Random movements and choices against a plain model: every movement that
// passes the choices, added into the four rows it belongs to by their keys.
// QUIVO_STATS_SEED=N replays a printed seed.
TEST_F(OutletStatsTest, RandomMovementsAndChoicesGiveTheRowsOfAPlainModel) {
    const char* env = std::getenv("QUIVO_STATS_SEED");
    const unsigned first = env ? static_cast<unsigned>(std::strtoul(env, nullptr, 10)) : 20261229u;
    const std::vector<std::string> warehouses = {"00", "05", "10", "12", "21", "47", "1A"};
    const std::vector<std::string> seasonCodes = {"S26", "W26", "W25"};
    const std::vector<std::string> codes = {"CA", "CA", "SA", "VE", "VE", "RE", "XX"};
    // Articles: on file with a category, on file with a missing one, not on
    // file, blank; brand letters of every label, types 97-99.
    const std::vector<std::string> arts = {"SAGON01", "NKMAG01", kPrototype, "NUGIA02", "NUPAN01",
                                           "NXCIN01", "NRGIA05    98", "NYCIN02    99", "NUABS01", ""};
    const std::map<std::string, std::string> category = {
        {"SAGON01", "Gonne"}, {"NKMAG01", "Maglie"}, {kPrototype, "Giacche"}, {"NUGIA02", "Giacche"},
        {"NXCIN01", "Accessori"}, {"NRGIA05    98", "Giacche"}, {"NYCIN02    99", "Accessori"}};
    makeTable("Q_ARTICO", {article("SAGON01", "GON"), article("NKMAG01", "MAG"), article(kPrototype, "GIA"),
                           article("NUGIA02", "GI2"), article("NUPAN01", "ZZZ"), article("NXCIN01", "ACC"),
                           article("NRGIA05    98", "GIA"), article("NYCIN02    99", "ACC")});
    for (int round = 0; round < 12; ++round) {
        const unsigned seed = first + static_cast<unsigned>(round) * 7919u;
        SCOPED_TRACE("seed " + std::to_string(seed) + " (QUIVO_STATS_SEED=" + std::to_string(seed) + ")");
        std::mt19937 rng(seed);
        const auto pick = [&rng](const auto& v) { return v[rng() % v.size()]; };
        struct Move {
            std::string nmag, code, stag, art;
            Date day;
            double costo, prezzo, incasso;
        };
        std::vector<Move> moves;
        std::vector<Row> rows;
        for (int i = 0; i < 300; ++i) {
            Move m{pick(warehouses), pick(codes), pick(seasonCodes), pick(arts),
                   Date::fromYmd(2026, 11, 20) + static_cast<long>(rng() % 45), double(rng() % 90),
                   double(rng() % 200), double(rng() % 150) * (rng() % 4 == 0 ? -1 : 1)};
            moves.push_back(m);
            rows.push_back(move(m.nmag.c_str(), m.code.c_str(), m.day, m.stag.c_str(), m.art, m.costo, m.prezzo,
                                m.incasso));
        }
        makeTable("Q_MOVMAG", rows);
        kesmotest::sumEveryArticle();
        const std::string shop = pick(std::vector<std::string>{allShopsEntry(), "12", "21", "47", "05"});
        const std::string season = pick(std::vector<std::string>{allSeasonsEntry(), "W26", "S26"});
        const std::string choice = pick(std::vector<std::string>{kNoGrouping, kByBrand, kByType});
        const bool ticked = rng() % 2;
        Date from = Date::fromYmd(2026, 11, 20) + static_cast<long>(rng() % 30), to = from + static_cast<long>(rng() % 30);
        if (rng() % 5 == 0) from = Date();

        std::map<std::string, StatRow> model;
        const auto post = [&](const std::string& k, const Move& m) {
            StatRow& r = model[k];
            const double sign = m.code == "CA" || m.code == "VE" ? 1 : -1;
            if (m.code == "CA" && m.day > r.lastLoad) r.lastLoad = m.day;
            if (m.code == "CA" || m.code == "SA") {
                r.loadedPieces += sign, r.loadedCost += sign * m.costo, r.loadedRetail += sign * m.prezzo;
            } else if (m.code == "VE" || m.code == "RE") {
                r.soldPieces += sign, r.soldCost += sign * m.costo, r.soldRetail += sign * m.prezzo;
                r.soldTakings += m.incasso;
            }
        };
        for (const Move& m : moves) {
            // All shops: the warehouses 10 to 19, not 21 nor 47.
            const bool outlet = m.nmag[0] == '1' && m.nmag[1] >= '0' && m.nmag[1] <= '9';
            if (shop == allShopsEntry() ? !outlet : m.nmag != shop) continue;
            if (m.day < from || m.day > to) continue;
            if (season != allSeasonsEntry() && m.stag != season) continue;
            const std::string label = brandTypeLabel(choice, m.art);
            const auto c = category.find(m.art);
            const std::string cat = c == category.end() ? "Varie" : c->second;
            post("", m);
            if (choice != kNoGrouping) post(key(label, ""), m);
            post(key(label, cat), m);
            if (ticked && !m.art.empty()) post(key(label, cat, m.art), m);
        }
        std::vector<std::string> expected;
        for (auto& [k, r] : model) {
            r.label = base::Padr(k, 51);  // the key alone, as rowText shows it
            r.category.clear(), r.article.clear();
            expected.push_back(rowText(r));
        }
        if (expected.empty()) expected.push_back("||0 0 0|0 0 0 0");
        // Compared as sets: the order of the rows is the other tests' part.
        std::sort(expected.begin(), expected.end());
        std::vector<std::string> got = rowTexts(gather(selection(shop, choice, ticked, from, to, season)));
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, expected) << "shop " << shop << " season " << season << " choice " << choice << " articles "
                                 << ticked << " from " << from.dtos() << " to " << to.dtos();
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

// ---- the dialog and the print ----------------------------------------------

class OutletStatsPrintTest : public OutletStatsTest {
protected:
    void SetUp() override {
        OutletStatsTest::SetUp();
        for (const char* v : {"sys_XprLMargin", "sys_XprBMargin", "sys_XprIsLogo", "sys_XprIsFlat", "sys_XprIsBW"})
            setPublic(v, 0);
        setPublic("prn_pdf", "");
    }
    // A landscape printer whose page holds `rows` print rows of character
    // size 5, chosen in the next print dialog.
    void printer(int rows = 87) {
        const double h = rows * print::sizeRow(5).height + 10;
        hl.prints().clearPrinters();
        hl.prints().addPrinter("Ufficio", prn::PaperInfo{{h, 2970}, 0, 0, h, 2970});
        hl.answerPrinter(window::PrinterChoice{"Ufficio", 1});
    }
    // The menu entry's run: the dispatcher in head-office mode.
    void run() {
        kesmo::fpr_Kesmo("spc_stat", "CN");
        EXPECT_EQ(hl.scripted(), 0u);
        EXPECT_EQ(ui::formStackDepth(), 0u);
        table::closeAll();
    }
    // Page `p` of the first print as one line per call, in print cells of
    // size 5: "T row col L|C|R font [B]|text|" for a text; "box r0 c0 r1 c1
    // [fill]" for a box (a rule when c0 = c1), "path" for the framed
    // outlines.
    std::vector<std::string> page(std::size_t p) {
        std::vector<std::string> out;
        const auto& jobs = hl.prints().jobs();
        if (jobs.empty() || jobs[0]->pages.size() <= p) return out;
        const double H = jobs[0]->surface->pageSize().h, w = print::sizeRow(5).width, h = print::sizeRow(5).height;
        const auto n2v = [](double v) { return num(base::Value(v)); };
        const auto row = [&](double y) { return n2v((H - y) / h); };
        const auto col = [&](double x) { return n2v(x / w); };
        for (const headless::DrawCall& c : jobs[0]->pages[p]) {
            if (c.op == headless::Op::Text) {
                const char* align = c.attrs.halign == window::HAlign::Left     ? "L"
                                    : c.attrs.halign == window::HAlign::Center ? "C"
                                                                               : "R";
                out.push_back("T " + row(c.points[0].y) + " " + col(c.points[0].x) + " " + align + " " +
                              c.attrs.font.family + (c.attrs.font.bold ? " B" : "") + "|" + c.text + "|");
            } else if (c.op == headless::Op::Box) {
                out.push_back("box " + row(c.points[0].y) + " " + col(c.points[0].x) + " " + row(c.points[1].y) +
                              " " + col(c.points[1].x) + (c.fill == window::FillMode::Outline ? "" : " fill"));
            } else if (c.op == headless::Op::Path || c.op == headless::Op::Polyline) {
                double r0 = 1e9, c0 = 1e9, r1 = -1e9, c1 = -1e9;
                for (const window::Point& pt : c.points) {
                    r0 = std::min(r0, (H - pt.y) / h), r1 = std::max(r1, (H - pt.y) / h);
                    c0 = std::min(c0, pt.x / w), c1 = std::max(c1, pt.x / w);
                }
                out.push_back(std::string(c.op == headless::Op::Path ? "path " : "outline ") + n2v(r0) + " " + n2v(c0) +
                              " " + n2v(r1) + " " + n2v(c1) + (c.fill == window::FillMode::Outline ? "" : " fill"));
            }
        }
        return out;
    }
    std::size_t pages() { return hl.prints().jobs().empty() ? 0 : hl.prints().jobs()[0]->pages.size(); }
};

namespace {

// The heading of page `n` of a run for Kesmo Outlet Verona by brand with the
// articles, its table down to row `last` + 0.2.
std::vector<std::string> heading(int n, int last) {
    const std::string bottom = std::to_string(last) + ".2";
    std::vector<std::string> h = {
        "box 1 1 5.5 30 fill", "box 1 1 5.5 30", "T 3 2 L Verdana B|KESMO Spa|",
        "T 5 2 L Verdana B|Statistica Outlet|", "T 2 52 R Verdana|FILTRI:|", "T 3 52 R Verdana|Negozio:|",
        "T 3 53 L Lucida Console|Kesmo Outlet Verona                  |", "T 4 52 R Verdana|Stagione:|",
        "T 4 53 L Lucida Console|- TUTTE -         |", "T 5 52 R Verdana|Periodo:|",
        "T 5 53 L Lucida Console|dal 01-12-2026 al 29-12-2026|", "T 2 92 R Verdana|DETTAGLI:|",
        "T 3 92 R Verdana|Tipo/Brand:|", "T 3 93 L Lucida Console|BRAND|", "T 4 92 R Verdana|Articoli:|",
        "T 4 93 L Lucida Console|SI|", "T 2 188 R Verdana|Pag. " + std::to_string(n) + "|",
        // The frame and the heading band (outline kind 5: a mark on the top
        // edge, so its outline reaches above row 7), the two group boxes.
        "outline 6.38 1 " + bottom + " 188", "path 6.38 1 10 188 fill", "outline 6.38 1 10 188",
        "box 7 25 10 68", "box 7 68 10 142"};
    for (int c : {1, 25, 36, 42, 55, 68, 74, 87, 100, 107, 122, 129, 142, 148, 160, 172, 180, 188})
        h.push_back("box 10 " + std::to_string(c) + " " + bottom + " " + std::to_string(c));
    const std::vector<std::string> captions = {
        "T 7.8 13 C Verdana B|A R T I C O L O|", "T 7.8 46.5 C Verdana B|I M M E S S O|",
        "T 7.8 105 C Verdana B|V E N D U T O|", "T 7.8 165 C Verdana B|S T O C K|",
        "T 8.8 13 C Verdana|Brand/tipo-Categ.|", "T 8.8 30.5 C Verdana|Data Ult.|", "T 8.8 103.5 C Verdana|sconto|",
        "T 8.8 125.5 C Verdana|%CST ven|", "T 8.8 135.5 C Verdana|margine|", "T 8.8 176 C Verdana|%PZ Stk|",
        "T 8.8 184 C Verdana|%CST stk|", "T 9.8 13 C Verdana|Cod. Articolo|", "T 9.8 30.5 C Verdana|Immesso|",
        "T 9.8 39 C Verdana|N.Pz|", "T 9.8 48.5 C Verdana|CST|", "T 9.8 61.5 C Verdana|RTL|", "T 9.8 71 C Verdana|N.Pz|",
        "T 9.8 80.5 C Verdana|CST|", "T 9.8 93.5 C Verdana|RTL lordo|", "T 9.8 103.5 C Verdana|medio|",
        "T 9.8 114.5 C Verdana|RTL netto|", "T 9.8 125.5 C Verdana|/CST imm|", "T 9.8 135.5 C Verdana|contrib.lordo|",
        "T 9.8 145 C Verdana|N.Pz|", "T 9.8 154 C Verdana|CST|", "T 9.8 166 C Verdana|RTL|",
        "T 9.8 176 C Verdana|/PZ imm|", "T 9.8 184 C Verdana|/CST imm|"};
    h.insert(h.end(), captions.begin(), captions.end());
    return h;
}

// Each of the 17 cells from row r0 to r1, filled then outlined.
std::vector<std::string> band(const std::string& r0, const std::string& r1) {
    const int b[] = {1, 25, 36, 42, 55, 68, 74, 87, 100, 107, 122, 129, 142, 148, 160, 172, 180, 188};
    std::vector<std::string> out;
    for (int i = 0; i < 17; ++i) {
        const std::string box = "box " + r0 + " " + std::to_string(b[i]) + " " + r1 + " " + std::to_string(b[i + 1]);
        out.push_back(box + " fill");
        out.push_back(box);
    }
    return out;
}

// The figures of columns 2 to 17 on `row`, in the fixed-pitch font: the
// date from 25.5, the others ending half a cell before their column's end.
std::vector<std::string> figures(const std::string& row, const std::vector<std::string>& texts) {
    const char* ends[] = {"41.5", "54.5", "67.5", "73.5", "86.5", "99.5", "106.5", "121.5",
                          "128.5", "141.5", "147.5", "159.5", "171.5", "179.5", "187.5"};
    std::vector<std::string> out = {"T " + row + " 25.5 L Lucida Console|" + texts.at(0) + "|"};
    for (std::size_t i = 0; i < 15; ++i) out.push_back("T " + row + " " + ends[i] + " R Lucida Console|" + texts.at(i + 1) + "|");
    return out;
}

std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

} // namespace

TEST_F(OutletStatsPrintTest, EachPageCarriesTheWholeHeadingAndTheGrandTotalClosesTheLast) {
    // 21 print rows: body rows 11 to 13, three a page.
    printer(21);
    hl.answer(window::Answer::Ok);
    keys({K_CTRL_DOWN, K_CTRL_DOWN});  // the shop: 12, then 21
    keys({K_ENTER, K_ENTER, K_ENTER, K_ENTER, K_CTRL_DOWN, K_ENTER});  // BRAND
    type(" ");  // the articles ticked
    keys({K_PGDN, K_ESC});
    run();
    ASSERT_EQ(pages(), 2u);
    // KIDS: movements 6 and 7. (50 - 35) / 50; 20 / 20; 35 / 1.21 - 20 = 8.93.
    const std::vector<std::string> kids = {"02-12-2026", "   1", "       20.00", "       50.00", "   1",
                                           "       20.00", "       50.00", " 30.00", "       35.00", "100.00",
                                           "        8.93", "   0", "        0.00", "        0.00", "  0.00", "  0.00"};
    EXPECT_EQ(page(0), joined({heading(1, 13),
                               band("10", "11"), {"T 10.8 1.5 L Lucida Console|KIDS       |"}, figures("10.8", kids),
                               {"box 11 1 12 188", "T 11.8 13 C Verdana|Maglie|"}, figures("11.8", kids),
                               {"T 12.8 24.5 R Lucida Console|NKMAG01|"}, figures("12.8", kids)}));
    // NUVELA: the prototype of movement 8, loaded and not sold.
    const std::vector<std::string> nuvela = {"04-12-2026", "   1", "       60.00", "      150.00", "   0",
                                             "        0.00", "        0.00", "  0.00", "        0.00", "  0.00",
                                             "        0.00", "   1", "       60.00", "      150.00", "100.00", "100.00"};
    // The whole: 20 / 80 sold over loaded cost; 60 / 80 of the cost in stock.
    const std::vector<std::string> total = {"04-12-2026", "   2", "       80.00", "      200.00", "   1",
                                            "       20.00", "       50.00", " 30.00", "       35.00", " 25.00",
                                            "        8.93", "   1", "       60.00", "      150.00", " 50.00", " 75.00"};
    EXPECT_EQ(page(1), joined({heading(2, 13),
                               band("10", "11"), {"T 10.8 1.5 L Lucida Console|NUVELA     |"}, figures("10.8", nuvela),
                               {"box 11 1 12 188", "T 11.8 13 C Verdana|Giacche|"}, figures("11.8", nuvela),
                               {"T 12.8 24.5 R Lucida Console|NUGIA01    97|"}, figures("12.8", nuvela),
                               band("13", "15"), {"T 14.3 1.5 L Lucida Console|TOTALE GENERALE|"},
                               figures("14.3", total),
                               {"T 16 12 R Verdana|Stampato il|", "T 16 13 L Lucida Console|29-12-2026|"}}));
}

TEST_F(OutletStatsPrintTest, ARunWithNothingToCountPrintsTheGrandTotalAloneAndNoHeading) {
    printer();
    hl.answer(window::Answer::Ok);
    keys({K_CTRL_DOWN, K_ENTER, K_ENTER, K_ENTER, K_CTRL_DOWN});  // shop 12, season S26
    keys({K_PGDN, K_ESC});
    run();
    ASSERT_EQ(pages(), 1u);
    const std::vector<std::string> zero = {"  -  -    ", "   0", "        0.00", "        0.00", "   0",
                                           "        0.00", "        0.00", "  0.00", "        0.00", "  0.00",
                                           "        0.00", "   0", "        0.00", "        0.00", "  0.00", "  0.00"};
    EXPECT_EQ(page(0), joined({band("79", "81"), {"T 80.3 1.5 L Lucida Console|TOTALE GENERALE|"}, figures("80.3", zero),
                               {"T 82 12 R Verdana|Stampato il|", "T 82 13 L Lucida Console|29-12-2026|"}}));
}

TEST_F(OutletStatsPrintTest, TheDialogRefusesCrossedDatesGoesBackWhenNoPrinterIsChosenAndStaysForAnotherRun) {
    hl.answerPrinter(std::nullopt);  // the first print dialog cancelled
    printer();
    hl.answer(window::Answer::Ok);
    hl.answer(window::Answer::Ok);
    const auto shown = [](const std::string& dump) {
        std::vector<std::string> lines;
        for (std::size_t b = 0; b < dump.size() && dump[b] != '[';) {
            const std::size_t e = std::min(dump.find('\n', b), dump.size());
            if (const std::string l = base::Alltrim(dump.substr(b, e - b)); !l.empty()) lines.push_back(l);
            b = e + 1;
        }
        return lines;
    };
    std::vector<std::vector<std::string>> seen;
    const auto look = [&] { probe([&] { seen.push_back(shown(screen())); }); };
    look();
    keys({K_ENTER});
    type("30122026");  // the from date after the to date
    keys({K_PGDN});
    look();
    keys({K_ENTER});
    type("01122026");
    keys({K_PGDN});  // no printer chosen
    keys({K_PGDN});  // printed
    look();
    keys({K_ESC});
    run();
    const std::vector<std::string> first = {"FILTRI", "Negozio             - TUTTI I NEGOZI   -",
                                            "Periodo da 01-12-2026    a 29-12-2026", "Stagione         - TUTTE -",
                                            "DETTAGLI", "Brand/Tipo  ---     Articoli"};
    std::vector<std::string> crossed = first;
    crossed[2] = "Periodo da 30-12-2026    a 29-12-2026";
    EXPECT_EQ(seen, (std::vector<std::vector<std::string>>{first, crossed, first}));
    // The boxes' title is the screen's in front: the dialog, then the print's.
    EXPECT_EQ(boxes(), (std::vector<std::string>{"Statistica Negozi: Date incongruenti.",
                                                 "System: Stampa Completata!"}));
    EXPECT_EQ(hl.messageBoxes()[0].icon, window::Icon::Stop);
    EXPECT_EQ(hl.messageBoxes()[1].icon, window::Icon::Information);
    ASSERT_EQ(hl.prints().dialogs().size(), 2u);
    EXPECT_EQ(hl.prints().dialogs()[0].orientation, prn::Orientation::Landscape);
    ASSERT_EQ(hl.prints().jobs().size(), 1u);
    // With no grouping and no articles: category rows alone, without a box
    // around them; Varie, loaded and unloaded again, has no load date.
    std::vector<std::string> categories, rowBoxes;
    for (const std::string& l : page(0)) {
        if (l.find(" 13 C Verdana|") != std::string::npos && l[2] != '7' && l[2] != '8' && l[2] != '9')
            categories.push_back(l);
        if (l.rfind("box ", 0) == 0 && l.find(" 1 ") != std::string::npos && l.find(" 188") != std::string::npos)
            rowBoxes.push_back(l);
    }
    // All shops leave outlet 21 out, and with it the only Maglie.
    EXPECT_EQ(categories, (std::vector<std::string>{"T 10.8 13 C Verdana|Accessori|", "T 11.8 13 C Verdana|Giacche|",
                                                    "T 12.8 13 C Verdana|Gonne|", "T 13.8 13 C Verdana|Varie|"}));
    EXPECT_EQ(rowBoxes, std::vector<std::string>{});
    const std::vector<std::string> p0 = page(0);
    EXPECT_NE(std::find(p0.begin(), p0.end(), "T 13.8 25.5 L Lucida Console|  -  -    |"), p0.end());
}

TEST_F(OutletStatsPrintTest, TheSeasonProposedIsTheFirstThatBeginsWithTheCurrentOneElseEverySeason) {
    for (const auto& [current, proposed] : std::vector<std::pair<std::string, std::string>>{
             {"W26", "W26 - Autunno/Inverno  '26"}, {"W27", "- TUTTE -"}, {"", "- TUTTE -"}}) {
        kesmo::setCurrentSeason(current);
        std::string line;
        probe([&] {
            const std::string dump = screen();
            const std::size_t at = dump.find("Stagione");
            line = at == std::string::npos ? dump : base::Alltrim(dump.substr(at + 8, dump.find('\n', at) - at - 8));
        });
        keys({K_ESC});
        run();
        EXPECT_EQ(line, proposed) << current;
    }
}

TEST_F(OutletStatsPrintTest, WithoutCategoriesOrShopsNoDialogOpens) {
    const struct {
        const char* what;
        std::vector<Row> categories, parties;
        const char* message;
    } cases[] = {
        {"no category", {}, {party("C", "00000012", "SPC", "12", "Kesmo Outlet Riva")},
         "Nessuno categoria configurata.\r\n\r\nVerificare Tabella Categorie Statistiche Articoli."},
        {"no outlet", {{{"CATEGOR", "GON"}, {"DESCRIZ", "Gonne"}}},
         {party("C", "00000005", "SPC", "9", "Magazzino"), party("C", "00000030", "ING", "30", "Grossista")},
         "Nessun punto vendita configurato.\r\n\r\nVerificare nella Tabella Clienti le schede dei negozi,\r\n"
         "opportunamente alimentate nei campi CATST1 e CATST2"},
    };
    for (const auto& c : cases) {
        makeTable("CATSTAT", c.categories);
        makeTable("Q_CLIENT", c.parties);
        hl.answer(window::Answer::Ok);
        const std::size_t before = hl.messageBoxes().size();
        {
            const kesmo::ModuleModes modes;
            EXPECT_FALSE(spc_stat()) << c.what;
        }
        EXPECT_EQ(ui::formStackDepth(), 0u) << c.what;
        ASSERT_EQ(hl.messageBoxes().size(), before + 1) << c.what;
        EXPECT_EQ(hl.messageBoxes().back().text, c.message) << c.what;
        table::closeAll();
    }
}

// ---- the two outlets over two days -------------------------------------------

TEST_F(TwoOutletsTest, TheOutletStatisticByBrandWithArticlesOfBothOutletsAndOfEachAlone) {
    const auto gather = [](const std::string& shop) {
        StatSelection s;
        s.shop = shop;
        s.season = allSeasonsEntry();
        s.brandType = kByBrand;
        s.articles = "X";
        s.from = dec(28);
        s.to = dec(29);
        const kesmo::ModuleModes modes;
        std::vector<std::string> rows = rowTexts(gatherStats(s));
        table::closeAll();
        return rows;
    };
    // Labels by the articles' second character: A1 SORBEL, A2 VIMO, A3 KIDS,
    // A4 NV. ACCESS., A5 NUVELA (not in Q_ARTICO: Varie). The till receipt
    // never left the outlet, so it is not here.
    // Outlet 12: A1 loaded 121 and unloaded it (0), sold 121 (70); A3 loaded
    // 122, 123 (2, 25 + 25, 60 + 60), sold 122 +42, back -42, 123 +42, 122
    // +42, back -42 (1, 25, 60, 42); A5 loaded and sold 124 (35, 90, 60); A2
    // 125 (30, 80, 50); A4 loaded 126 on the 29th (8, 20).
    const std::vector<std::string> riva = {
        "|20261229|5 123 310|4 130 330 222",  // 0+2+1+1+1; 50+35+8+30; 120+90+20+80 | 70+42+60+50
        key("KIDS", "") + "|20261228|2 50 120|1 25 60 42",
        key("KIDS", "Giacche") + "|20261228|2 50 120|1 25 60 42",
        key("KIDS", "Giacche", A3) + "|20261228|2 50 120|1 25 60 42",
        key("NUVELA", "") + "|20261228|1 35 90|1 35 90 60",
        key("NUVELA", "Varie") + "|20261228|1 35 90|1 35 90 60",
        key("NUVELA", "Varie", A5) + "|20261228|1 35 90|1 35 90 60",
        key("NV. ACCESS.", "") + "|20261229|1 8 20|0 0 0 0",
        key("NV. ACCESS.", "Accessori") + "|20261229|1 8 20|0 0 0 0",
        key("NV. ACCESS.", "Accessori", A4) + "|20261229|1 8 20|0 0 0 0",
        key("SORBEL", "") + "|20261228|0 0 0|1 40 100 70",
        key("SORBEL", "Giacche") + "|20261228|0 0 0|1 40 100 70",
        key("SORBEL", "Giacche", A1) + "|20261228|0 0 0|1 40 100 70",
        key("VIMO", "") + "|20261228|1 30 80|1 30 80 50",
        key("VIMO", "Pantaloni") + "|20261228|1 30 80|1 30 80 50",
        key("VIMO", "Pantaloni", A2) + "|20261228|1 30 80|1 30 80 50"};
    // Outlet 21: A1 loaded 211, 212 (2, 80, 200), sold 211 +70, 212 +70,
    // 211 back -70 (1, 40, 100, 70); A2 213 (30, 80, lowered to 50); A4 214
    // loaded on the 28th and unloaded on the 29th.
    const std::vector<std::string> lago = {
        "|20261228|3 110 280|2 70 180 120",  // 2+1; 80+30; 200+80 | 70+50
        key("NV. ACCESS.", "") + "|20261228|0 0 0|0 0 0 0",
        key("NV. ACCESS.", "Accessori") + "|20261228|0 0 0|0 0 0 0",
        key("NV. ACCESS.", "Accessori", A4) + "|20261228|0 0 0|0 0 0 0",
        key("SORBEL", "") + "|20261228|2 80 200|1 40 100 70",
        key("SORBEL", "Giacche") + "|20261228|2 80 200|1 40 100 70",
        key("SORBEL", "Giacche", A1) + "|20261228|2 80 200|1 40 100 70",
        key("VIMO", "") + "|20261228|1 30 80|1 30 80 50",
        key("VIMO", "Pantaloni") + "|20261228|1 30 80|1 30 80 50",
        key("VIMO", "Pantaloni", A2) + "|20261228|1 30 80|1 30 80 50"};
    EXPECT_EQ(gather("12   - " + base::Padr("Kesmo Outlet Riva", 37)), riva);
    EXPECT_EQ(gather("21   - " + base::Padr("Kesmo Outlet Lago", 37)), lago);
    // All shops are the warehouses 10 to 19: outlet 21 is listed and chosen
    // alone, but all shops are outlet 12's rows only.
    EXPECT_EQ(gather(allShopsEntry()), riva);
    // The two outlets' rows added up, as a grand total's figures are printed:
    // (510 - 342) / 510 = 32.94%;
    // 200 / 233 = 85.84%; 342 / 1.21 - 200 = 82.64; stock 2, 33, 80; 2 / 8
    // = 25%; 33 / 233 = 14.16%.
    StatRow total;
    total.loadedPieces = 8, total.loadedCost = 233, total.loadedRetail = 590;
    total.soldPieces = 6, total.soldCost = 200, total.soldRetail = 510, total.soldTakings = 342;
    const StatFigures f = statFigures(total, standardVatRate());
    EXPECT_EQ(base::Str(f.discount, 6, 2) + base::Str(f.costRatio, 6, 2) + base::Str(f.margin, 12, 2) +
                  base::Str(f.stockPieces, 4, 0) + base::Str(f.stockCost, 12, 2) + base::Str(f.stockRetail, 12, 2) +
                  base::Str(f.stockPiecesPct, 6, 2) + base::Str(f.stockCostPct, 6, 2),
              " 32.94 85.84       82.64   2       33.00       80.00 25.00 14.16");
}
