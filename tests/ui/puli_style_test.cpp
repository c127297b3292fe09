#include <gtest/gtest.h>

#include "ui/puli_style.hpp"

TEST(PuliStyle, TokensAnywhereAndTheEdgesTheyLeave) {
    struct Case { const char* style; double r0, c0, r1, c1, nc; const char* mark; };
    // a form of 25 rows x 80 columns: last row 24, last column 79
    const Case cases[] = {
        {"", 0, 0, 24, 79, 0, ""},
        {"up_dn_new", 3, 0, 22, 79, 0, "NUOVO"},
        {"TOP_DN", 2.25, 0, 22, 79, 0, ""},
        {"TOPUP", 3, 0, 24, 79, 0, ""},           // UP wins over TOP
        {"RT_UP_NEW", 3, 0, 24, 64, 4, "NUOVO"},
        {"LT_DN", 0, 20, 22, 79, 4, ""},
        {"FR_RT", 0, 0, 24, 64, 4, ""},
        {"UP_RT_VIEW", 3, 0, 24, 64, 4, "VIEW"},
        {"EDIT", 0, 0, 24, 79, 0, "EDIT"},
    };
    for (const auto& c : cases) {
        auto s = ui::parsePuliStyle(c.style);
        auto e = ui::puliEdges(s, 24, 79);
        EXPECT_EQ(e.r0, c.r0) << c.style;
        EXPECT_EQ(e.c0, c.c0) << c.style;
        EXPECT_EQ(e.r1, c.r1) << c.style;
        EXPECT_EQ(e.c1, c.c1) << c.style;
        EXPECT_EQ(e.nc, c.nc) << c.style;
        EXPECT_EQ(s.watermark, c.mark) << c.style;
    }
}
