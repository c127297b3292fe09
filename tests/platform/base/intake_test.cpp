// The checks at the doors of the system: numbers read whole and held against
// their field, server texts brought to the tables' code page and cut at a
// character, repeat counts bounded, control bytes seen.
#include <gtest/gtest.h>

#include "platform/base/code_page.hpp"
#include "platform/base/intake.hpp"

namespace {

struct NumberCase {
    const char* text;
    int width, decimals;
    std::optional<double> value;   // nullopt: refused
    const char* error;             // "" when read
};

TEST(Intake, NumbersAreReadWholeAndMustFitTheirField) {
    const NumberCase cases[] = {
        {" 30100", 6, 2, std::nullopt, "30100 non sta in 6 caratteri con 2 decimali"},
        {"  30.5", 6, 2, 30.5, ""},
        {"1e300", 11, 0, std::nullopt, "1e300 non sta in 11 caratteri"},
        {"1e400", 11, 0, std::nullopt, "'1e400' non e' un numero"},
        {"1.5E+2", 3, 0, 150, ""},
        {"1500", 3, 0, std::nullopt, "1500 non sta in 3 caratteri"},
        {"999", 3, 0, 999, ""},
        {"-99", 3, 0, -99, ""},
        {"-100", 3, 0, std::nullopt, "-100 non sta in 3 caratteri"},
        {"+7", 3, 0, 7, ""},
        {"1234.56", 6, 2, std::nullopt, "1234.56 non sta in 6 caratteri con 2 decimali"},
        {"123.456", 6, 2, 123.456, ""},
        {"12abc", 6, 0, std::nullopt, "'12abc' non e' un numero"},
        {"1,5", 6, 0, std::nullopt, "'1,5' non e' un numero"},
        {"1e", 6, 0, std::nullopt, "'1e' non e' un numero"},
        {"nan", 6, 0, std::nullopt, "'nan' non e' un numero"},
        {"inf", 6, 0, std::nullopt, "'inf' non e' un numero"},
        {"--1", 6, 0, std::nullopt, "'--1' non e' un numero"},
        {"+-1", 6, 0, std::nullopt, "'+-1' non e' un numero"},
        {"1\r\n", 6, 0, std::nullopt, "'1^M^J' non e' un numero"},
        {"      ", 6, 2, 0, ""},
        {"", 6, 2, 0, ""},
    };
    for (const NumberCase& c : cases) {
        const base::OutsideNumber n = base::outsideNumber(c.text, c.width, c.decimals);
        EXPECT_EQ(n.value, c.value) << c.text;
        EXPECT_EQ(n.error, c.error) << c.text;
        EXPECT_EQ(n.misfit, std::string_view(c.error).find("non sta") != std::string_view::npos) << c.text;
    }
    // A NUL inside the text is a character like any other, and refused.
    EXPECT_EQ(base::outsideNumber(std::string_view("1\0" "2", 3), 6, 0).error, "'1^@2' non e' un numero");
}

TEST(Intake, ServerTextsComeInTheTablesCodePageWithoutControlsAndCutAtACharacter) {
    EXPECT_EQ(base::serverText("perch\xc3\xa9"), "perch\x82");   // é is 130 in the tables' code page
    EXPECT_EQ(base::cp858ToUtf8(base::serverText("perch\xc3\xa9")), "perch\xc3\xa9");
    // Cut after the conversion: five characters, whatever their UTF-8 bytes.
    EXPECT_EQ(base::serverText("\xc3\xa0\xc3\xa8\xc3\xac\xc3\xb2\xc3\xb9\xc3\xa9", 5), "\x85\x8a\x8d\x95\x97");
    EXPECT_EQ(base::serverText("a\r\nb\tc\x1a" "d\x7f", 0), "a  b c d ");
    EXPECT_EQ(base::serverText(std::string_view("a\0b", 3), 2), "a ");
    EXPECT_EQ(base::serverText("\xff" "x"), "?x");   // malformed: one character
}

TEST(Intake, RepeatCountsAreBoundedAndControlsSeen) {
    EXPECT_EQ(base::boundedCount(3, 16), 3);
    EXPECT_EQ(base::boundedCount(300000000, 16), 16);
    EXPECT_EQ(base::boundedCount(1e300, 16), 16);
    EXPECT_EQ(base::boundedCount(0.5, 16), 0);
    EXPECT_EQ(base::boundedCount(-5, 16), 0);
    EXPECT_EQ(base::boundedCount(2.9, 16), 2);
    EXPECT_TRUE(base::hasControls(std::string_view("ab\0", 3)));
    EXPECT_TRUE(base::hasControls("a\x7f"));
    EXPECT_FALSE(base::hasControls("perch\x82"));
    EXPECT_TRUE(base::printableAscii("800000000011"));
    EXPECT_FALSE(base::printableAscii("80000000001\x1b"));
    EXPECT_FALSE(base::printableAscii("80000000001\x82"));
    EXPECT_EQ(base::shownText(std::string(50, 'x')), std::string(40, 'x') + "...");
}

} // namespace
