#include <gtest/gtest.h>

#include "platform/base/error.hpp"
#include "platform/base/picture.hpp"
#include "settings_guard.hpp"

using namespace base;

namespace {

struct Case {
    Value value;
    const char* picture;
    const char* expected;
};

void check(std::initializer_list<Case> cases) {
    for (const Case& c : cases)
        EXPECT_EQ(Transform(c.value, c.picture), c.expected) << c.value.debugString() << " through \"" << c.picture << "\"";
}

} // namespace

TEST(Transform, Pictures) {
    SettingsGuard guard;
    const Date d = Date::fromYmd(2024, 3, 5);
    check({
        // numbers: digit positions, separators, rounding, sign, overflow
        {1234567.891, "@E 999,999,999.99", "  1.234.567,89"},
        {-1234.5, "@E 999,999.99", " -1.234,50"},
        {-300, "@E 999,999,999.99", "       -300,00"},   // the sign stands on the separator's place
        {-300, "999,999.99", "   -300.00"},
        {1234.5678, "@K! 999,999.9999", "  1,234.5678"},
        {1234.5, "999,999.99", "  1,234.50"},
        {12.5, "9,999", "   13"},
        {0.5, "999.99", "  0.50"},
        {0.5, ".99", ".50"},
        // a point with no decimal positions still shows
        {1234, "@EZ 999,999,999.", "      1.234,"},
        {1234.6, "@E 999999999.", "     1235,"},
        {-7, "999.", " -7."},
        {2.675, "9.99", "2.68"},
        {-5, "99", "-5"},
        {-10, "99", "**"},
        {12345, "999", "***"},
        {1000, "99.99", "**.**"},
        {-1000, "@E 999.99", "***,**"},
        {1e9, "@E 999999999.", "*********,"},
        {1234567, "@E 99,999.99", "**.***,**"},
        {12345, "9,999", "*,***"},
        {12.5, "***.**", "*12.50"},
        {12, "*,***", "***12"},
        {12.5, "$$$.99", "$12.50"},
        {15, "@R 999   ", " 15   "},
        {1.5, "@R  9.9 ", " 1.5 "},
        {123456789, "@S 999999999999", "   123456789"},
        // functions on numbers
        {0, "@Z 999.99", "      "},
        {0.004, "@EZ 99.99", " 0,00"},
        {0.3, "@EZ 999,999,999.", "          0,"},
        {-0.0, "@EZ 999,999,999.", "            "},
        {12.5, "@EZ 99.99", "12,50"},
        {5, "@Z 999", "  5"},
        {42, "@B 9999", "42  "},
        {42, "@C 999", " 42 CR"},
        {-42, "@C 999", "-42"},
        {-42, "@X 999", " 42 DB"},
        {1234.5, "@S4 9999.99", "1234"},
        // no template: width 10, whole numbers without decimals, others with four
        {3, "", "         3"},
        {-3, "@K", "        -3"},
        {2.5, "", "         2.5000"},
        {2.5, "@E", "         2,5000"},
        {0, "@EZ", "          "},
        // texts
        {"abcdef", "@!", "ABCDEF"},
        {"abc", "@k!", "ABC"},
        {"mario", "@K !XXXX", "Mario"},
        {"rssmra80a01h501u", "@K! AAAAAA99A99A999A", "RSSMRA80A01H501U"},
        {"123456", "@R 9/99999", "1/23456"},
        {"ABCD", "@RX X X X X", "A B C D"},
        {"S14ABCDEFGHIJ", "@R XXX-XXXXXXXXXX", "S14-ABCDEFGHIJ"},
        {"ABCDEFGHIJKLM", "@R XXXXXXX-XXXX-XX", "ABCDEFG-HIJK-LM"},
        {"ABC", "@R XXXXXXX-XXXX-XX", "ABC    -    -  "},
        {"ABCDEF", "XX-XX", "AB-DE"},
        {"AB", "XXXX", "AB  "},
        {"abcdefgh", "@S4", "abcd"},
        {"abcdefgh", "@S60", "abcdefgh"},
        {"plain", "", "plain"},
        // dates and logicals
        {d, "", "05-03-2024"},
        {d, "@D", "05-03-2024"},
        {d, "@E", "05/03/2024"},
        {Date(), "@D", "  -  -    "},
        {true, "", "T"},
        {false, "Y", "N"},
        {true, "@K Y", "Y"},
        {Value(), "@!", ""},
    });
    EXPECT_THROW(Transform(Value(Array{}), ""), RuntimeError);
}

TEST(Transform, MakerBrandSeparatorsAndDecimals) {
    SettingsGuard guard;
    applyBrandSettings("Hexwand");
    check({
        {1234.5, "999,999.99", "  1'234.50"},
        {1234.5, "@E 999,999.99", "  1.234,50"},  // @E wins over the run-time separators
        {2.5, "", "         2.50"},
        {Date::fromYmd(2024, 3, 5), "", "05/03/2024"},
    });
}
