#include <gtest/gtest.h>

#include "platform/base/code_page.hpp"

using namespace base;

TEST(CodePage, EveryByteRoundTripsThroughUtf8) {
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        EXPECT_EQ(utf8ToCp858(cp858ToUtf8(one)), one) << b;
    }
    EXPECT_EQ(cp858ToUtf8("\xD5"), "\u20AC");             // the euro at 213
    EXPECT_EQ(cp858ToUtf8("perch\x82 citt\x85"), "perch\u00E9 citt\u00E0");
    EXPECT_EQ(cp858ToUtf8("\xC9\xCD\xBB\xB3"), "\u2554\u2550\u2557\u2502");
    EXPECT_EQ(cp858ToUtf8("\x1B" "E"), "\x1B" "E");       // printer codes unchanged
}

TEST(CodePage, Utf8WithoutEquivalentUsesStandIns) {
    EXPECT_EQ(utf8ToCp858("\u201Cs\u00EC\u201D \u2013 \u2026"), "\"s\x8D\" - .");
    EXPECT_EQ(utf8ToCp858("\u0152\u2122\u4E2D"), "OT?");
    EXPECT_EQ(utf8ToCp858("a\xFF" "b"), "a?b");           // malformed bytes, one each
    EXPECT_EQ(utf8ToCp858("a\xE2\x82"), "a??");           // cut short
    EXPECT_EQ(utf8ToCp858("\xC0\xAF"), "??");             // overlong "/"
}

TEST(CodePage, OemAndAnsi) {
    EXPECT_EQ(oemToAnsi("\x85\x8A\xD5 x"), "\xE0\xE8\x80 x");
    EXPECT_EQ(oemToAnsi("\xC4\xB3\xDA\xCE\xDB\xB0"), "-|++##");
    EXPECT_EQ(ansiToOem("\xE0\xE8\x80 x"), "\x85\x8A\xD5 x");
    EXPECT_EQ(ansiToOem("\x93x\x94\x81\x96"), "\"x\"?-");
    // Every OEM character that ANSI has comes back unchanged.
    int kept = 0;
    for (int b = 128; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        const std::string ansi = oemToAnsi(one);
        if (static_cast<unsigned char>(ansi[0]) < 128) continue;  // a stand-in
        EXPECT_EQ(ansiToOem(ansi), one) << b;
        ++kept;
    }
    EXPECT_EQ(kept, 98);  // all but the line-drawing and block characters
}
