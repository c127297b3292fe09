#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "platform/base/numbers.hpp"

using namespace base;

TEST(Numbers, RoundHalfAwayFromZeroOnTheDecimalValue) {
    struct Case {
        double x;
        int decimals;
        double expected;
    } cases[] = {
        {0.285, 2, 0.29},  {2.675, 2, 2.68},   {-1.005, 2, -1.01}, {1.005, 2, 1.01},   {0.5, 0, 1},
        {-0.5, 0, -1},     {2.5, 0, 3},        {1.2345, 3, 1.235}, {1234.5, -1, 1230}, {1250, -2, 1300},
        {-0.004, 2, 0},    {8.325, 2, 8.33},   {1234567890.125, 2, 1234567890.13},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(Round(c.x, c.decimals), c.expected) << c.x << " " << c.decimals;
    EXPECT_FALSE(std::signbit(Round(-0.004, 2)));  // no "-0.00" further on
}

TEST(Numbers, StrAndStrZero) {
    EXPECT_EQ(Str(3.14159, 6, 2), "  3.14");
    EXPECT_EQ(Str(-1.005, 6, 2), " -1.01");
    EXPECT_EQ(Str(2.675, 4, 2), "2.68");
    EXPECT_EQ(Str(7, 3, 0), "  7");
    EXPECT_EQ(Str(7, 3), "  7");
    EXPECT_EQ(Str(-0.001, 5, 2), " 0.00");
    EXPECT_EQ(Str(12345, 4), "****");
    EXPECT_EQ(Str(-100, 3), "***");
    EXPECT_EQ(Str(99.995, 5, 2), "*****");  // rounds up to 100.00
    EXPECT_EQ(Str(42), "        42");
    EXPECT_EQ(StrZero(5, 3), "005");
    EXPECT_EQ(StrZero(-5, 4), "-005");
    EXPECT_EQ(StrZero(3.5, 6, 2), "003.50");
    EXPECT_EQ(StrZero(1234, 3), "***");
    EXPECT_EQ(numericFieldText(1234.5, 8, 2), " 1234.50");
}

// Whole numbers take a path of their own (the numeric parts of index keys); it
// must give the text of every other number, on both sides of where it stops.
TEST(Numbers, StrOfWholeNumbers) {
    struct Case { double n; int width, decimals; const char* text; };
    const Case cases[] = {
        {0, 5, 2, " 0.00"},           {-0.0, 3, 0, "  0"},           {-7, 5, 2, "-7.00"},
        {999, 3, 0, "999"},           {1000, 3, 0, "***"},           {-12, 3, 0, "-12"},
        {-123, 3, 0, "***"},          {1e15, 17, 0, " 1000000000000000"},
        {9e15, 17, 0, " 9000000000000000"},  // past the whole-number path
        {-123456789012.0, 16, 2, "-123456789012.00"}, {1e300, 5, 0, "*****"},
    };
    for (const Case& c : cases) EXPECT_EQ(Str(c.n, c.width, c.decimals), c.text) << c.n;
    std::string key = "2026000123";
    base::appendStr(key, 7, 3, 0);
    EXPECT_EQ(key, "2026000123  7");
}

// Amounts with decimals round from their scaled value unless it lies next to a
// half, where the decimal value decides: both sides of that line.
TEST(Numbers, StrOfAmounts) {
    struct Case { double n; int width, decimals; const char* text; };
    const Case cases[] = {
        {1.005, 5, 2, " 1.01"},       {1.0049999, 5, 2, " 1.00"},    {-2.5, 3, 0, " -3"},
        {0.045, 4, 2, "0.05"},        {-0.0049, 5, 2, " 0.00"},      {0.999, 4, 2, "1.00"},
        {1234567.125, 10, 2, "1234567.13"}, {123456.7849, 9, 2, "123456.78"},
        {-98765.4321, 10, 3, "-98765.432"}, {0.5, 3, 0, "  1"},      {12.34, 9, 6, "12.340000"},
    };
    for (const Case& c : cases) EXPECT_EQ(Str(c.n, c.width, c.decimals), c.text) << c.n;
}

TEST(Numbers, ValReadsUpToTheFirstForeignCharacter) {
    struct Case {
        const char* text;
        double expected;
    } cases[] = {
        {"  12.5abc", 12.5}, {"-3", -3}, {"+7", 7},     {"1,5", 1},  {"abc", 0}, {"", 0},
        {".5", 0.5},         {"-.25", -0.25}, {"1.2.3", 1.2}, {"1e3", 1}, {"-", 0}, {"  000123", 123},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(Val(c.text), c.expected) << c.text;
}

TEST(Numbers, NumberTextIsThePlainShortestForm) {
    struct Case {
        double n;
        const char* text;
    } cases[] = {
        {12.5, "12.5"},   {0.00005, "0.00005"}, {1e20, "100000000000000000000"},
        {1234567890123456.0, "1234567890123456"}, {-0.25, "-0.25"}, {-0.0, "0"},
        {0.1 + 0.2, "0.30000000000000004"},        {3, "3"},
    };
    for (const Case& c : cases) EXPECT_EQ(NumberText(c.n), c.text) << c.text;
    EXPECT_EQ(NumberText(std::numeric_limits<double>::infinity()), "");
    EXPECT_EQ(NumberText(std::numeric_limits<double>::quiet_NaN()), "");
}

TEST(Numbers, ParseNumberTakesOneWholeNumber) {
    struct Case {
        const char* text;
        std::optional<double> n;
    } cases[] = {
        {"12.5", 12.5}, {"-3", -3.0},  {".5", 0.5},   {"-.5", -0.5}, {"1E-5", 1e-5}, {"2.5e+20", 2.5e20},
        {"0", 0.0},     {"", {}},      {" 1", {}},    {"1 ", {}},    {"1,5", {}},    {"+1", {}},
        {"1e", {}},     {"inf", {}},   {"nan", {}},   {"1e400", {}}, {"-", {}},      {"0x10", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseNumber(c.text), c.n) << c.text;
}

// A figure as a clerk writes it: the comma, or a lone point, is the decimal
// point; with both, the last one is; a mark written twice groups thousands.
TEST(Numbers, ReadFigureReadsFiguresAsTheClerkWritesThem) {
    struct Case {
        const char* text;
        std::optional<double> n;
        const char* whole = "";
        const char* decimals = "";
    } cases[] = {
        {"1.234,56", 1234.56, "1234", "56"}, {"1234,56", 1234.56, "1234", "56"}, {"12,50", 12.5, "12", "50"},
        {"1234.5", 1234.5, "1234", "5"},     {"1,234.5", 1234.5, "1234", "5"},    {"1.234.567", 1234567, "1234567"},
        {" -3 ", -3.0, "3"},                 {"+7", 7.0, "7"},                    {",5", 0.5, "", "5"},
        {"007", 7.0, "7"},                   {"abc", {}},                         {"1-2", {}},
        {"", {}},                            {"-", {}},                           {"1.2,3,4", {}},
        {"12 345", {}},
    };
    for (const Case& c : cases) {
        const std::optional<Figure> f = ReadFigure(c.text);
        ASSERT_EQ(f.has_value(), c.n.has_value()) << c.text;
        if (!f) continue;
        EXPECT_EQ(f->value, *c.n) << c.text;
        EXPECT_EQ(f->whole, c.whole) << c.text;
        EXPECT_EQ(f->decimals, c.decimals) << c.text;
    }
}
