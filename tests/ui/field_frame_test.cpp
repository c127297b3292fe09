#include <gtest/gtest.h>

#include "platform/base/date.hpp"
#include "ui/field_frame.hpp"

using base::Value;

TEST(FieldFrame, WidthByTypeAndPicture) {
    struct Case { Value value; const char* picture; int width; };
    const Case cases[] = {
        {Value(std::string(60, 'x')), "@S30", 30},
        {Value(std::string(60, 'x')), "@!", 60},
        {Value(std::string(60, 'x')), "@S120", 12},   // only two digits of the width count
        {Value(std::string(8, ' ')), "", 8},
        {Value(12.5), "@E 999,999.99", 10},
        {Value(12.5), "", 3},
        {Value(base::Date::fromYmd(2026, 5, 4)), "", 10},
        {Value(base::Date()), "", 10},
        {Value(true), "", 1},
        {Value(base::Array{}), "", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::fieldFrameWidth(c.value, c.picture), c.width) << c.value.debugString() << " " << c.picture;
}
