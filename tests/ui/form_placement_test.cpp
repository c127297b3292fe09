#include <gtest/gtest.h>

#include "ui/form_placement.hpp"

namespace {

// A 1024 x 768 desktop with 8 x 16 cells, and an opener of 30 rows x 80 columns
// standing at (100, 120).
const ui::FormLayout kDesk{1024, 768, 8, 16};
const ui::WindowFrame kOpener{100, 120, 29, 79, 16};

} // namespace

TEST(FormPlacement, SixCodesAndTheEdgeRules) {
    struct Case { const char* code; int rows, cols; double x, y; };
    const Case cases[] = {
        // C: r0 = ((768-72)/16 - 10)/2 = 16.75, c0 = (128 - 40 - 3)/2 = 42.5
        {"C", 10, 40, 43.5 * 8, 768 - (16.75 + 10) * 16 - 50},
        // D: the bottom edge lands at 48 and is lifted to 50
        {"D", 4, 30, 8, 50},
        // L: row 3, column 1 of the desktop
        {"L", 10, 40, 16, 768 - 13 * 16 - 50},
        // B: r0 = 29 - 5 - 4 = 20 within the opener
        {"B", 5, 20, 8 + 100, (29 - 20) * 16 - 5 * 16 + 120},
        // M: row 1, column 1 of the opener
        {"M", 5, 20, 8 + 100, (29 - 1) * 16 - 5 * 16 + 120},
        // R: beside the opener: column 82 (656 px) + 100; 40 columns would pass
        // the right edge, so it is moved left to 1024 - 320 - 8
        {"R", 5, 40, 1024 - 320 - 8, (29 + 1) * 16 - 5 * 16 + 120},
        {"R", 5, 10, 82 * 8 + 100, (29 + 1) * 16 - 5 * 16 + 120},
        // an unknown code (case matters) is placed as "L"
        {"c", 10, 40, 16, 768 - 13 * 16 - 50},
        // a form too high for the desktop stays at y = 50
        {"L", 60, 40, 16, 50},
    };
    for (const auto& c : cases) {
        auto p = ui::formPosition(c.code, c.rows, c.cols, kDesk, {kOpener, true, {}});
        EXPECT_DOUBLE_EQ(p.x, c.x) << c.code << " " << c.cols;
        EXPECT_DOUBLE_EQ(p.y, c.y) << c.code << " " << c.rows;
    }
}

TEST(FormPlacement, PopupWithoutTitleBarPlacesBesideItsOwner) {
    const ui::WindowFrame popup{400, 300, 9, 19, 16};
    const ui::OpenerFrame opener{popup, false, kOpener};
    for (const char* code : {"B", "M", "R"}) {
        auto p = ui::formPosition(code, 5, 10, kDesk, opener);
        EXPECT_DOUBLE_EQ(p.x, (79 + 3) * 8 + 100) << code;  // owner's last column + 3
    }
    // rows still come from the pop-up's own size for "B", measured in the owner
    auto b = ui::formPosition("B", 3, 10, kDesk, opener);
    EXPECT_DOUBLE_EQ(b.y, (29 - (9 - 3 - 4)) * 16 - 3 * 16 + 120);
    // the desktop codes do not look at the opener at all
    auto l = ui::formPosition("L", 10, 40, kDesk, opener);
    EXPECT_DOUBLE_EQ(l.x, 16);
}

TEST(FormPlacement, DefaultSizeFillsTheDesktop) {
    EXPECT_EQ(ui::defaultFormRows(kDesk), 41);   // INT(692 / 16) - 2
    EXPECT_EQ(ui::defaultFormCols(kDesk), 124);  // 1024 / 8 - 4
    EXPECT_EQ(ui::defaultFormRows({800, 600, 7, 15}), 32);   // INT(524 / 15) - 2
    EXPECT_EQ(ui::defaultFormCols({800, 600, 7, 15}), 110);  // INT(114.28) - 4
}

TEST(FormPlacement, ADocumentWindowStaysAboveTheStatusBar) {
    // 1280 x 1024: the main window stands at y = 40, its status bar reaches 58.
    ui::FormLayout desk{1280, 1024, 8, 16};
    desk.lowestBottom = 40 + 18;
    const int rows = ui::defaultFormRows(desk);
    EXPECT_EQ(rows, 57);  // 912 pixels
    EXPECT_LE(rows, ui::maxFormRows(desk));
    const ui::FormPoint at = ui::formPosition("L", rows, 113, desk, {});
    EXPECT_EQ(at.y, 58);                      // lifted off the status bar
    EXPECT_LE(at.y + rows * 16 + 26, 1024);   // its title bar still on the screen
    // A form asked taller than the screen is cut to what fits.
    EXPECT_EQ(ui::maxFormRows(desk), 58);     // INT((1024 - 58 - 26) / 16)
}
