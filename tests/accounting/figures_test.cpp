// The figures the books read and write without going through a value or a
// picture: an amount written at a report's picture is the picture's text, and
// a stored number read from its bytes is the number the field's value reads.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "accounting/journal_print.hpp"
#include "accounting/record_fields.hpp"
#include "platform/base/date.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/picture.hpp"
#include "platform/base/value.hpp"

TEST(ReportFiguresTest, AnAmountIsThePicturesTextWhateverItsSizeSignAndRounding) {
    const double values[] = {0,       -0.0,      0.004,     -0.004,      0.005,        -0.005,
                             1.005,   2.675,     -2.675,    183,         -183.5,       0.1 + 0.2,
                             1234.56, -99999.99, 1e8 - 0.01, 99999999.99, 100000000.0, -99999999.99,
                             1e11,    -1e10,     99999999999.99, 123456789012.0};
    for (const char* picture : {"@E 99999999999.99", "@E 99999999.99", "@E 9999999999.99", "@E 999999999.99",
                                "@E 999,999.99", "@Z 99999.99"})
        for (double v : values)
            EXPECT_EQ(accounting::amount(v, picture), base::Transform(base::Value(v), picture))
                << picture << " " << v;
    // Written after a line's text, the amount leaves that text as it was.
    std::string line = "abc";
    accounting::appendAmount(line, 123456789012.0, "@E 99999999.99");
    accounting::appendAmount(line, -2.675);
    EXPECT_EQ(line, "abc" + base::Transform(base::Value(123456789012.0), "@E 99999999.99") +
                        base::Transform(base::Value(-2.675), "@E 99999999999.99"));
}

TEST(ReportFiguresTest, ADateIsTheDatesText) {
    for (const base::Date d : {base::Date(), base::Date::fromYmd(2027, 1, 9), base::Date::fromYmd(999, 12, 31),
                               base::Date::fromYmd(2026, 10, 28)}) {
        EXPECT_EQ(accounting::dateText(d), base::Dtoc(d)) << base::Dtoc(d);
        std::string line = "x";
        accounting::appendDate(line, d);
        EXPECT_EQ(line, "x" + base::Dtoc(d));
    }
}

TEST(ReportFiguresTest, AStoredNumberReadsAsItsValue) {
    for (const char* bytes : {"", "      ", "  100.00", "   -25.50", "-0.00", "    .5", "12.", "-", "  +3.25",
                              "\t7.00", "1.234.5", "12ab", "  1e5", "  9007199254740993", "123456789012345.67",
                              "0000000001.10", "  -0.01"}) {
        const double want = base::Val(bytes), got = accounting::storedNumber(bytes);
        EXPECT_EQ(got, want) << "[" << bytes << "]";
        EXPECT_EQ(std::signbit(got), std::signbit(want)) << "[" << bytes << "]";
    }
}
