#include <gtest/gtest.h>

#include "platform/base/strings.hpp"

using namespace base;

TEST(Strings, PositionsAndPaddingCountBytes) {
    EXPECT_EQ(Substr("abcdef", 2, 3), "bcd");
    EXPECT_EQ(Substr("abcdef", 0, 2), "ab");
    EXPECT_EQ(Substr("abcdef", -2), "ef");
    EXPECT_EQ(Substr("abcdef", 7), "");
    EXPECT_EQ(Substr("abcdef", 2, 0), "");
    EXPECT_EQ(Substr("abcdef", 2, -1), "");
    EXPECT_EQ(Left("abc", 5), "abc");
    EXPECT_EQ(Right("abc", 2), "bc");
    EXPECT_EQ(Padr("ab", 4), "ab  ");
    EXPECT_EQ(Padl("ab", 4, '0'), "00ab");
    EXPECT_EQ(Padl("abcdef", 3), "abc");
    EXPECT_EQ(Padc("ab", 5), " ab  ");
    EXPECT_EQ(At("b", "abcb"), 2);
    EXPECT_EQ(Rat("b", "abcb"), 4);
    EXPECT_EQ(At("", "abc"), 0);
    EXPECT_EQ(Alltrim("  a b  "), "a b");
    EXPECT_EQ(Strtran("a,b,c", ",", "."), "a.b.c");
    EXPECT_EQ(Stuff("abcdef", 2, 3, "XY"), "aXYef");
    EXPECT_EQ(Replicate("ab", 3), "ababab");
}

TEST(Strings, CaseOfTableCodePageLetters) {
    EXPECT_EQ(Upper("perch\x82 citt\x85 \x87"), "PERCH\x90 CITT\xB7 \x80");
    EXPECT_EQ(Lower("\x90\xB7\xD4\x8E"), "\x82\x85\x8A\x84");
    EXPECT_EQ(Upper("\xD5\xC4"), "\xD5\xC4");  // euro and line drawing have no case
    EXPECT_TRUE(iequals("q_artico", "Q_ARTICO"));
    EXPECT_FALSE(iequals("Q_ARTIC", "Q_ARTICO"));
}
