#include <gtest/gtest.h>

#include "platform/base/date.hpp"

using base::Date;

TEST(Date, EmptyAndDtosRoundTrip) {
    Date e;
    EXPECT_TRUE(e.empty());
    EXPECT_EQ(e.dtos(), "        ");
    EXPECT_TRUE(Date::fromDtos("        ").empty());
    EXPECT_TRUE(Date::fromDtos("20230230").empty());
    for (const char* s : {"00010101", "19000228", "20000229", "20261219", "99991231"}) {
        Date d = Date::fromDtos(s);
        ASSERT_FALSE(d.empty()) << s;
        EXPECT_EQ(d.dtos(), s);
    }
    EXPECT_LT(e, Date::fromDtos("00010101"));
}

TEST(Date, PartsArithmeticAndWeekday) {
    Date d = Date::fromYmd(2024, 2, 28);
    EXPECT_EQ((d + 1).dtos(), "20240229");
    EXPECT_EQ((d + 2).dtos(), "20240301");
    EXPECT_EQ(d.endOfMonth().day(), 29);
    EXPECT_EQ(Date::fromYmd(2023, 2, 10).endOfMonth().day(), 28);
    EXPECT_EQ(Date::fromYmd(2026, 12, 19).dow(), 7);  // a Saturday
    EXPECT_EQ(Date::fromYmd(1970, 1, 1).dow(), 5);    // a Thursday
    EXPECT_EQ(Date::fromYmd(2026, 12, 31) - Date::fromYmd(2026, 1, 1), 364);
    EXPECT_TRUE((Date() + 5).empty());
}

#include "settings_guard.hpp"

TEST(Date, DtocInBothFormats) {
    SettingsGuard guard;
    const Date d = Date::fromYmd(2024, 3, 5);
    EXPECT_EQ(base::Dtoc(d), "05-03-2024");
    EXPECT_EQ(base::Dtoc(Date()), "  -  -    ");
    base::setDateFormat(base::DateFormat::DayMonthYearSlash);
    EXPECT_EQ(base::Dtoc(d), "05/03/2024");
    EXPECT_EQ(base::Dtoc(Date()), "  /  /    ");
    EXPECT_EQ(base::Ctod("05/03/2024"), d);
}

TEST(Date, CtodReadsTwoDigitYearsIntoTheEpoch) {
    SettingsGuard guard;
    Date::setToday(Date::fromYmd(2025, 6, 15));  // the hundred years 1945..2044
    struct Case {
        const char* text;
        const char* dtos;
    } cases[] = {
        {"05-03-2024", "20240305"}, {"5/3/24", "20240305"},   {"01-01-45", "19450101"},
        {"31-12-44", "20441231"},   {"29-02-00", "20000229"}, {"01-01-1900", "19000101"},
        {"31-02-2024", "        "}, {"01-13-2024", "        "}, {"  -  -    ", "        "},
        {"", "        "},           {"12-2024", "        "},  {"1-2-3-4", "        "},
    };
    for (const Case& c : cases) EXPECT_EQ(base::Ctod(c.text).dtos(), c.dtos) << c.text;

    base::setEpochYearsBack(50);  // 1975..2074
    EXPECT_EQ(base::Ctod("01-01-74").year(), 2074);
    EXPECT_EQ(base::Ctod("01-01-75").year(), 1975);
}
