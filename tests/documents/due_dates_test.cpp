// Due dates of instalments: every worked example and edge case of the day
// rule and the month-end rule in one table, the carry of a postponed month
// end included; then the terms as read from their table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "documents/documents_fixture.hpp"
#include "documents/due_dates.hpp"

using documents::DueDateRule;
using documents::PaymentTerms;

namespace {

base::Date d(int day, int month, int year) { return base::Date::fromYmd(year, month, day); }

// Terms of the month-end rule (part "F") or the day rule ("D").
PaymentTerms terms(const char* part, int nrim, std::vector<int> gg, std::vector<int> gv = {},
                   const char* postsn = "", std::vector<int> mesees = {}) {
    PaymentTerms t;
    t.found = true;
    t.part = part;
    t.nrim = nrim;
    t.postsn = postsn;
    for (std::size_t i = 0; i < gg.size(); ++i) t.gg[i] = gg[i];
    for (std::size_t i = 0; i < gv.size(); ++i) t.gv[i] = gv[i];
    for (std::size_t i = 0; i < mesees.size(); ++i) t.mesees[i] = mesees[i];
    return t;
}

struct Case {
    const char* name;
    PaymentTerms terms;
    base::Date date;
    std::vector<base::Date> due;
};

std::vector<base::Date> dueDates(const PaymentTerms& t, base::Date date) {
    DueDateRule rule(t, date);
    std::vector<base::Date> out;
    for (int k = 1; k <= t.instalments(); ++k) out.push_back(rule.next(k));
    return out;
}

} // namespace

TEST(DueDateRuleTest, DayAndMonthEndRulesGiveEveryWorkedExample) {
    const std::vector<Case> cases = {
        {"month ends 30/60/90", terms("F", 3, {30, 60, 90}), d(15, 1, 2024),
         {d(29, 2, 2024), d(31, 3, 2024), d(30, 4, 2024)}},
        {"60 days, day 10 of the month after", terms("F", 1, {60}, {10}, "N"), d(15, 1, 2024), {d(10, 4, 2024)}},
        {"listed month postponed, the next counts from it again", terms("F", 2, {60, 90}, {10, 10}, "S", {8}),
         d(20, 6, 2024), {d(10, 9, 2024), d(30, 9, 2024)}},
        {"days from the date, added days", terms("D", 2, {30, 60}, {5, 0}), d(15, 1, 2024),
         {d(19, 2, 2024), d(15, 3, 2024)}},
        {"45 is no month step", terms("F", 1, {45}), d(15, 1, 2024), {d(31, 1, 2024)}},
        {"terms not found: the end of the month", PaymentTerms{}, d(15, 1, 2024), {d(31, 1, 2024)}},
        {"November plus 60: January of the next year", terms("F", 1, {60}), d(10, 11, 2023), {d(31, 1, 2024)}},
        {"December postponed into January, the next counted from December",
         terms("F", 2, {30, 60}, {10, 10}, "S", {12}), d(15, 11, 2023), {d(10, 1, 2024), d(31, 1, 2024)}},
        {"February of a leap year", terms("F", 1, {30}), d(31, 1, 2024), {d(29, 2, 2024)}},
        {"February of another year", terms("F", 1, {30}), d(15, 1, 2023), {d(28, 2, 2023)}},
        {"POSTSN N postpones every month end", terms("F", 1, {30}, {10}, "N"), d(15, 3, 2024), {d(10, 5, 2024)}},
        {"POSTSN blank postpones every month end", terms("F", 1, {30}, {10}, " "), d(15, 3, 2024), {d(10, 5, 2024)}},
        {"POSTSN S keeps a month end outside its months", terms("F", 1, {30}, {10}, "S"), d(15, 3, 2024),
         {d(30, 4, 2024)}},
        {"days counted from a month end date", terms("D", 2, {30, 60}), d(31, 1, 2024),
         {d(1, 3, 2024), d(31, 3, 2024)}},
        {"no step, December postponed into January", terms("F", 1, {0}, {5}, "S", {12}), d(20, 12, 2023),
         {d(5, 1, 2024)}},
        {"a second step of 15 adds no month", terms("F", 2, {30, 45}), d(20, 5, 2024),
         {d(30, 6, 2024), d(30, 6, 2024)}},
        // Carried into January, then no month step: month 0 is December of the year before.
        {"month 0 after a carry into January", terms("F", 2, {30, 30}, {10, 0}, "N"), d(15, 11, 2023),
         {d(10, 1, 2024), d(31, 12, 2023)}},
        {"an added day April lacks: its last day", terms("F", 1, {30}, {31}, "N"), d(15, 2, 2024), {d(30, 4, 2024)}},
        {"an added day February lacks: its last day", terms("F", 1, {30}, {30}, "N"), d(15, 12, 2023),
         {d(29, 2, 2024)}},
        {"instalments beyond the fifth fall due with it (days)", terms("D", 7, {30, 60, 90, 120, 150}),
         d(1, 1, 2024),
         {d(31, 1, 2024), d(1, 3, 2024), d(31, 3, 2024), d(30, 4, 2024), d(30, 5, 2024), d(30, 5, 2024),
          d(30, 5, 2024)}},
        {"instalments beyond the fifth fall due with it (month ends, postponed)",
         terms("F", 6, {30, 60, 90, 120, 150}, {0, 0, 0, 0, 5}, "N"), d(1, 1, 2024),
         {d(29, 2, 2024), d(31, 3, 2024), d(30, 4, 2024), d(31, 5, 2024), d(5, 7, 2024), d(5, 7, 2024)}},
    };
    for (const Case& c : cases) EXPECT_EQ(dueDates(c.terms, c.date), c.due) << c.name;
}

TEST(DueDateRuleTest, TheAdvanceRowIsDueOnTheDateAndCarriesNothing) {
    const PaymentTerms t = terms("F", 2, {30, 60}, {10, 0}, "N");
    DueDateRule rule(t, d(15, 11, 2023));
    EXPECT_EQ(rule.next(0), d(15, 11, 2023));
    EXPECT_EQ(rule.next(1), d(10, 1, 2024));
    EXPECT_EQ(rule.next(2), d(31, 1, 2024));
    EXPECT_EQ(DueDateRule(t, base::Date()).next(1), base::Date());
}

class PaymentTermsTest : public DocumentTest {};

TEST_F(PaymentTermsTest, TermsAreReadByCodeAndAMissingCodeReadsBlank) {
    makeTable("Q_TABE02", {{{"COD_PAG", "R3"}, {"TIPOP", "R"}, {"PART", "F"}, {"NRIM", 3}, {"GG1", 30}, {"GG2", 60},
                            {"GG3", 90}, {"GV2", 10}, {"MESEES1", 8}, {"POSTSN", "S"}}});
    ASSERT_TRUE(ui::GSelect("Q_FATTUR"));
    const PaymentTerms t = documents::readPaymentTerms("R3");
    EXPECT_TRUE(t.found);
    EXPECT_EQ(t.tipop, "R");
    EXPECT_EQ(t.instalments(), 3);
    EXPECT_EQ(t.gg, (std::array<int, 5>{30, 60, 90, 0, 0}));
    EXPECT_EQ(t.gv, (std::array<int, 5>{0, 10, 0, 0, 0}));
    EXPECT_EQ(t.mesees, (std::array<int, 3>{8, 0, 0}));
    EXPECT_EQ(t.postsn, "S");
    const PaymentTerms missing = documents::readPaymentTerms("ZZ");
    EXPECT_FALSE(missing.found);
    EXPECT_EQ(missing.nrim, 0);
    EXPECT_EQ(missing.instalments(), 1);
    EXPECT_EQ(table::current()->alias(), "Q_FATTUR");
}
