/*
 * Pins the exact arithmetic of FadeColor and ShadowColor and the identity of the two menu fonts. A
 * table checks chosen percentages, then a sweep over 0 to 255 fixes which components lose one at
 * 100 percent. No test sets up state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <set>

#include "shell/menu_draw.hpp"

using shell::ColorTriple;
using shell::FadeColor;
using shell::ShadowColor;

TEST(ColorShading, FadeAndShadowGiveTheExactTriples) {
    struct Case {
        bool fade;
        ColorTriple in;
        double percent;
        ColorTriple out;
    };
    // Fade moves each component toward 255 and drops the fraction: 10 at 10 percent is 255 - 245 *
    // 0.1 = 230.5, hence 230. Shadow scales instead, and 0 or -5 percent gives what 1 percent
    // would, 200 becoming 2. Neither clamps its result to 0..255.
    const Case cases[] = {
        {true, {0, 0, 0}, 50, {127, 127, 127}},
        {true, {10, 20, 30}, 10, {230, 231, 232}},
        {true, {10, 20, 30}, 0, {255, 255, 255}},
        {true, {6, 8, 10}, 100, {5, 7, 9}},
        {true, {200, 100, 50}, 100, {200, 100, 50}},
        {true, {0, 0, 0}, 200, {-254, -254, -254}},
        {true, {0, 0, 0}, -20, {306, 306, 306}},
        {false, {200, 100, 50}, 50, {100, 50, 25}},
        {false, {200, 100, 50}, 0, {2, 1, 0}},
        {false, {200, 100, 50}, -5, {2, 1, 0}},
        {false, {200, 100, 50}, 150, {300, 150, 75}},
        {false, {255, 255, 255}, 100, {254, 254, 254}},
    };
    for (const Case& c : cases) {
        const ColorTriple before = c.in;
        EXPECT_EQ(c.fade ? FadeColor(c.in, c.percent) : ShadowColor(c.in, c.percent), c.out)
            << (c.fade ? "Fade " : "Shadow ") << c.in[0] << "," << c.in[1] << "," << c.in[2] << " " << c.percent;
        EXPECT_EQ(c.in, before);
    }
    EXPECT_EQ(FadeColor({6, 8, 10}), FadeColor({6, 8, 10}, 100));
}

TEST(ColorShading, AtOneHundredPercentOnlyTheKnownComponentsComeBackOneLower) {
    // A floating-point result a hair under a whole number loses a full unit when its fraction is
    // dropped, so reordering the arithmetic can change these sets.
    const std::set<int> fadeLower = {6, 8, 10, 12, 31, 33, 35, 37};
    const std::set<int> shadowLower = {29, 57, 58, 113, 114, 115, 116, 201, 203, 205, 207, 226, 228, 230, 232, 251,
                                       253, 255};
    for (int c = 0; c <= 255; ++c) {
        const double v = c;
        EXPECT_EQ(FadeColor({v, v, v})[0], fadeLower.count(c) ? c - 1 : c) << c;
        EXPECT_EQ(ShadowColor({v, v, v})[0], shadowLower.count(c) ? c - 1 : c) << c;
    }
}

TEST(MenuFonts, EachFontIsOneObjectForTheProcess) {
    EXPECT_EQ(&shell::MenuFont(), &shell::MenuFont());
    EXPECT_EQ(&shell::MenuFontBar(), &shell::MenuFontBar());
    EXPECT_EQ(shell::MenuFont().family, "Segoe UI");
    EXPECT_FALSE(shell::MenuFont().bold);
    EXPECT_TRUE(shell::MenuFontBar().bold);
    EXPECT_EQ(shell::MenuFontBar().height, 18);
}
