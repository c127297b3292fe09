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
