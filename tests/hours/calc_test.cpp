// The card's figures: the worked cases of hours and balances, and the store
// that writes all the totals or none.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "hours/calc.hpp"

namespace {

using Card = std::map<std::string, double>;

// A name the card does not hold reads as 0, so a case lists only the fields it needs. The returned
// function refers to the card without copying it: the card must outlive it.
hours::CardField fieldsOf(const Card& c) {
    return [&c](std::string_view name) {
        const auto it = c.find(std::string(name));
        return it == c.end() ? 0.0 : it->second;
    };
}

// In each row totOre is oreMat less oreFru: 94.81 - 30 = 64.81 in the worked example.
struct HoursCase {
    const char* what;
    Card card;
    double oreMat, oreFru, totOre;
};

TEST(HoursCalc, HoursOfTheCard) {
    // Yearly items give months / 12 x hours, and absences take 24.8 x MENINC_MAT / 208. The worked
    // example is 6 / 12 x 160 + 2 x 8 - 24.8 x 10 / 208 = 80 + 16 - 1.19 = 94.81.
    const HoursCase cases[] = {
        {"empty card", {}, 0, 0, 0},
        {"worked example", {{"FERIE_MAT", 6}, {"FERIE_VAL", 160}, {"AC01_MAT", 2}, {"AC01_VAL", 8},
                            {"MENINC_MAT", 10}, {"OFRU01", 30}}, 94.81, 30, 64.81},
        {"absences 208 take 24.8 hours", {{"MENINC_MAT", 208}}, -24.8, 0, -24.8},
        {"previous year and seniority count", {{"RES_PR_ORE", 12.5}, {"FERANZ_ORE", 4}, {"ACV3_MAT", 1},
                                               {"ACV3_VAL", 8}, {"OFRU12", 40}}, 24.5, 40, -15.5},
        {"every kind of yearly accrual", {{"FERIE_MAT", 12}, {"FERIE_VAL", 100}, {"FSOPP_MAT", 6}, {"FSOPP_VAL", 32},
                                          {"RIDOR_MAT", 3}, {"RIDOR_VAL", 48}, {"TRASF_MAT", 1}, {"TRASF_VAL", 24}},
         100 + 16 + 12 + 2, 0, 130},
    };
    for (const HoursCase& c : cases) {
        SCOPED_TRACE(c.what);
        const hours::CardFigures f = hours::computeCard(fieldsOf(c.card), 1);
        EXPECT_NEAR(f.oreMat, c.oreMat, 0.005);
        EXPECT_NEAR(f.oreFru, c.oreFru, 0.005);
        EXPECT_NEAR(f.totOre, c.totOre, 0.005);
    }
    // The painted lines of the worked example: rows 6, 14 and 32.
    const Card worked = cases[1].card;
    const hours::CardFigures f = hours::computeCard(fieldsOf(worked), 1);
    // A row never painted reads as 0 from the map, so a missing line fails below. The count is
    // taken on accrualLines itself, because the map would fold two lines of one row into one.
    std::map<int, double> painted(f.accrualLines.begin(), f.accrualLines.end());
    EXPECT_EQ(f.accrualLines.size(), 4u + 12u + 5u + 1u);
    EXPECT_DOUBLE_EQ(painted[6], 80);
    EXPECT_DOUBLE_EQ(painted[14], 16);
    EXPECT_NEAR(painted[32], -1.1923, 0.0001);
}

// k multiplies the maternity and nursing deductions only. ratio is the sum of months x percent
// over 1200, and saldo follows the order PROD, 13MENS, REND, RISULT.
struct BalanceCase {
    const char* what;
    Card card;
    double k;
    double ratio;
    double saldo[4];
};

TEST(HoursCalc, BalancesOfThePayItems) {
    const Card all{{"PR_PROD", 1000}, {"PR_13MENS", 2000}, {"PR_REND", 3000}, {"PR_RISULT", 4000}};
    auto with = [&all](Card more) {
        // insert leaves keys already present alone, so a row's own amount would win over the one
        // in all.
        more.insert(all.begin(), all.end());
        return more;
    };
    // Strikes and nursing are taken on the full amount, not the scaled one: the worked example is
    // 1040 - 2080 x 10 / 2080 - 2080 x 1.25 x 4 / 2080 - 15 - 100 - 200 = 710. ACCONTO1 and
    // ACCONTO2 both come off the first balance, ACCONTO3 off the fourth.
    const BalanceCase cases[] = {
        {"worked example", {{"PR_PROD", 2080}, {"RAPP1_MAT", 6}, {"RAPP1_VAL", 100}, {"SCI_MAT", 10},
                            {"ALL_MAT", 4}, {"CAS_PR_VAL", 15}, {"ACCONTO1", 100}, {"ACCONTO2", 200}},
         1.25, 0.5, {710, 0, 0, 0}},
        {"a whole year at 100", with({{"RAPP1_MAT", 12}, {"RAPP1_VAL", 100}}), 1, 1, {1000, 2000, 3000, 4000}},
        {"six months at 100 and six at 50", with({{"RAPP1_MAT", 6}, {"RAPP1_VAL", 100}, {"RAPP2_MAT", 6},
                                                  {"RAPP2_VAL", 50}}), 1, 0.75, {750, 1500, 2250, 3000}},
        {"nursing 208 hours at k 1.5", {{"PR_PROD", 2080}, {"RAPP1_MAT", 12}, {"RAPP1_VAL", 100}, {"ALL_MAT", 208}},
         1.5, 1, {2080 - 312, 0, 0, 0}},
        {"maternity leave on three items, none on the result bonus",
         with({{"RAPP1_MAT", 12}, {"RAPP1_VAL", 100}, {"AF_PR_MAT", 2}, {"AF_PR_VAL", 10}, {"AF_13_MAT", 1},
               {"AF_13_VAL", 50}, {"AF_RE_MAT", 3}, {"AF_RE_VAL", 5}}),
         2, 1, {1000 - 32, 2000 - 80, 3000 - 24, 4000}},
        {"k 0 drops maternity and nursing, keeps the rest",
         with({{"RAPP1_MAT", 12}, {"RAPP1_VAL", 100}, {"AF_PR_MAT", 2}, {"AF_PR_VAL", 10}, {"ALL_MAT", 208},
               {"SCI_MAT", 208}, {"CAS_MAT", 104}}),
         0, 1, {1000 - 100 - 50, 2000 - 200 - 100, 3000 - 300 - 150, 4000 - 400 - 200}},
        {"each advance reduces its own balance",
         with({{"RAPP1_MAT", 12}, {"RAPP1_VAL", 100}, {"ACCONTO1", 10}, {"ACCONTO2", 20}, {"ACCONTO3", 40},
               {"CAS_13_VAL", 1}, {"CAS_RE_VAL", 2}, {"CAS_RI_VAL", 3}}),
         1, 1, {970, 1999, 2998, 3957}},
        {"no employment: nothing due", with({}), 1, 0, {0, 0, 0, 0}},
    };
    for (const BalanceCase& c : cases) {
        SCOPED_TRACE(c.what);
        const hours::CardFigures f = hours::computeCard(fieldsOf(c.card), c.k);
        EXPECT_DOUBLE_EQ(f.ratio, c.ratio);
        for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(f.saldi[i], c.saldo[i], 1e-9) << "item " << i;
        const std::array<double, 8> stored = hours::storedValues(f);
        // The last of the eight stored values is the sum of the four balances.
        EXPECT_NEAR(stored[7], c.saldo[0] + c.saldo[1] + c.saldo[2] + c.saldo[3], 1e-9);
    }
    // The scaled item of the worked example.
    EXPECT_DOUBLE_EQ(hours::computeCard(fieldsOf(cases[0].card), 1.25).scaled[0], 1040);
}

// Width 7 counts the sign, the point and both decimals: 9999.99 and -999.99 fill it, 10000.00 and
// -1000.00 need 8.
TEST(HoursCalc, FieldFit) {
    EXPECT_TRUE(hours::fitsField(9999.99, 7, 2));
    EXPECT_FALSE(hours::fitsField(10000, 7, 2));
    EXPECT_TRUE(hours::fitsField(-999.99, 7, 2));
    EXPECT_FALSE(hours::fitsField(-1000, 7, 2));
    // Infinity times zero is NaN, which must be refused although it compares false with either
    // limit.
    EXPECT_FALSE(hours::fitsField(1.0 / 0.0 * 0.0, 7, 2));
}

} // namespace
