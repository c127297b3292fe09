// The rules the customer-service programs share: the work hours of a report,
// the record filter of the report screen, the page plan of the list print
// and the yearly expiry of the reminder.
#include <gtest/gtest.h>

#include "service/pr25_scad.hpp"
#include "service/rappo.hpp"
#include "service/tovq_cli.hpp"

using base::Date;

TEST(ServiceRules, WorkHoursFromTheTimesAndTheBreak) {
    struct Case {
        const char *dalle, *alle;
        double pausa, ore;
    } cases[] = {
        {"08:30", "12:45", 15, 4}, {"09:00", "10:20", 0, 1}, {"09:00", "10:30", 0, 2},
        {"22:00", "02:00", 0, 4},  {"23:00", "01:00", 0, 2}, {"08:00", "12:30", 0, 5},
        {"09:00", "12:00", 30, 3}, {"     ", "     ", 0, 0},
        // A break longer than the visit gives no hours, not a whole day.
        {"10:00", "10:30", 45, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(service::oreLavoro(c.dalle, c.alle, c.pausa), c.ore) << c.dalle << "-" << c.alle << " " << c.pausa;
}

TEST(ServiceRules, TheFilterNamesOnlyWhatTheScreenAsks) {
    EXPECT_EQ(service::reportFilterText(" ", "        ", " "), "");
    EXPECT_EQ(service::reportFilterText("C", "        ", " "), "TIPO = m->tipo");
    EXPECT_EQ(service::reportFilterText(" ", "ROSSI   ", " "), "CODICE == m->codice");
    EXPECT_EQ(service::reportFilterText("C", "ROSSI   ", "X"),
              "TIPO = m->tipo .AND. CODICE == m->codice .AND. FATTSN == ' '");
    EXPECT_EQ(service::reportFilterText(" ", "        ", "X"), "FATTSN == ' '");
}

TEST(ServiceRules, TheAmountAtTheCustomersRates) {
    service::ReportTotals t;
    t.oreLavoro = 10.5;
    t.oreViaggio = 2;
    t.km = 120;
    t.spese = 15 + 4.5;
    EXPECT_DOUBLE_EQ(t.totale(40, 1), 639.5);
    EXPECT_DOUBLE_EQ(t.totale(0, 0), 19.5);
}

TEST(ServiceRules, ListPagesLeaveRoomForTheAmountsOnTheLast) {
    // Pages of 60 print rows: 50 list rows at most, 35 on the last page.
    struct Case {
        int n, perPage, pages;
    } cases[] = {{34, 50, 1}, {35, 35, 1}, {40, 39, 2}, {80, 50, 2}, {100, 49, 3}, {0, 35, 1}};
    for (const Case& c : cases) {
        int last = 0;
        const int per = service::rowsPerPage(c.n, 60, last);
        EXPECT_EQ(per, c.perPage) << c.n;
        EXPECT_EQ(last, 35);
        EXPECT_EQ((c.n > 0 ? (c.n - 1) / per : 0) + 1, c.pages) << c.n;
    }
}

TEST(ServiceRules, TheReminderShowsTheLatestOrNextYearlyExpiry) {
    const Date today = Date::fromYmd(2017, 3, 15);
    struct Case {
        Date datasca;
        std::optional<Date> shown;
    } cases[] = {
        {Date::fromYmd(2017, 4, 14), Date::fromYmd(2017, 4, 14)},   // 30 days ahead
        {Date::fromYmd(2017, 4, 15), std::nullopt},                 // 31
        {Date::fromYmd(2016, 4, 14), Date::fromYmd(2016, 4, 14)},   // 335 days back
        {Date::fromYmd(2016, 4, 13), Date::fromYmd(2017, 4, 13)},   // 336
        {Date::fromYmd(2014, 2, 1), Date::fromYmd(2017, 2, 1)},     // years back
        {Date::fromYmd(2017, 3, 15), Date::fromYmd(2017, 3, 15)},   // a new service
        {Date(), std::nullopt},
        // 29 February into the years without it: the 28th, and the roll ends.
        {Date::fromYmd(2012, 2, 29), Date::fromYmd(2017, 2, 28)},
    };
    for (const Case& c : cases) EXPECT_EQ(service::shownExpiry(c.datasca, today), c.shown) << c.datasca.dtos();
    // A 29 February comes back as itself in a leap year; month ends stay.
    EXPECT_EQ(service::shownExpiry(Date::fromYmd(2012, 2, 29), Date::fromYmd(2016, 3, 1)), Date::fromYmd(2016, 2, 29));
    EXPECT_EQ(service::shownExpiry(Date::fromYmd(2015, 1, 31), Date::fromYmd(2016, 12, 31)), Date::fromYmd(2016, 1, 31));
}
