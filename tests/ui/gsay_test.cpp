#include "screen_fixture.hpp"

#include "platform/base/date.hpp"
#include "platform/macro/variables.hpp"
#include "ui/gsay.hpp"

using headless::Op;
using window::Point;

TEST_F(ScreenTest, GSayOnTheFormJustificationAndCursor) {
    ui::GForm("F", 20, 80, "L");  // last row 19, cells 8 x 16
    struct Case { int justy; double col; window::HAlign align; int curRow, curCol; };
    const Case cases[] = {
        {-1, 5, window::HAlign::Left, 3, 5},
        {0, 5, window::HAlign::Center, 2, 5},
        {1, 20, window::HAlign::Right, 2, 21},
        {2, 20, window::HAlign::Right, 7, 7},   // cursor stays where it was
    };
    for (const auto& c : cases) {
        form().setCursor(7, 7);
        drawn().clearCalls();
        ui::GSay(2, c.col, std::string("Codice"), {.justy = c.justy});
        auto t = drawn().callsOf(Op::Text);
        ASSERT_EQ(t.size(), 1u);
        EXPECT_EQ(t[0].points[0], (Point{c.col * 8, 17 * 16 + 2})) << c.justy;
        EXPECT_EQ(t[0].attrs.halign, c.align) << c.justy;
        EXPECT_EQ(t[0].attrs.font.family, "Verdana");
        EXPECT_EQ(t[0].attrs.font.height, 14);
        EXPECT_EQ(t[0].attrs.textColor, window::Color::black());
        EXPECT_EQ(form().cursorRow(), c.curRow) << c.justy;
        EXPECT_EQ(form().cursorCol(), c.curCol) << c.justy;
    }
    // the font and alignment of the form are as before
    EXPECT_EQ(form().ps().attrs().halign, window::HAlign::Left);
    EXPECT_EQ(form().ps().attrs().font, window::Font{});

    drawn().clearCalls();
    ui::GSay(8.5, 24.5, 12, {.clr = 4, .cType = "BI"});
    ui::GSay(1, 1, std::string("x  "), {.cType = "bi"});
    auto t = drawn().callsOf(Op::Text);
    EXPECT_EQ(t[0].text, "        12");  // a number in its default width
    EXPECT_EQ(t[0].points[0], (Point{24.5 * 8, 10.5 * 16 + 2}));
    EXPECT_TRUE(t[0].attrs.font.bold && t[0].attrs.font.italic);
    EXPECT_EQ(t[0].attrs.textColor, window::Color::index(4));
    EXPECT_EQ(t[1].text, "x  ");
    EXPECT_FALSE(t[1].attrs.font.bold || t[1].attrs.font.italic);
}

TEST_F(ScreenTest, GSayOnThePrintPage) {
    ui::GForm("F", 20, 80, "L");
    headless::RecordingPresSpace page({2100, 2970});
    ui::setSysOPS(&page);
    macro::setPublic("sys_alt", 42.0);
    macro::setPublic("sys_larg", 20.0);
    macro::setPublic("prn_maxrow", 70.0);
    macro::setPublic("prn_maxcol", 105.0);

    ui::GSay(7, (10 + 30) / 2.0, std::string("Importo"), {.justy = 0, .sfont = "Verdana", .gr = 42});
    ui::GSay(8, 1, std::string("riga"), {.sfont = "Courier New"});
    auto t = page.callsOf(Op::Text);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].points[0], (Point{20 * 20, 2970 - 7 * 42}));
    EXPECT_EQ(t[0].attrs.halign, window::HAlign::Center);
    EXPECT_EQ(t[0].attrs.font.width, 21);   // INT(gr / 2) outside a print dispatcher
    EXPECT_FALSE(t[0].attrs.font.bold);
    EXPECT_TRUE(t[1].attrs.font.bold);       // Courier New is always bold here
    EXPECT_EQ(t[1].attrs.font.height, 42);   // sys_alt
    EXPECT_EQ(form().cursorRow(), 9);        // the form's cursor moves all the same
    EXPECT_TRUE(drawn().callsOf(Op::Text).empty());

    {
        macro::PrivateScope scope;
        scope.declare("prn_bFunz", std::string("PR43XXE()"));
        page.clearCalls();
        ui::GSay(8, 1, std::string("riga"), {.sfont = "Courier New"});
        auto d = page.callsOf(Op::Text);
        EXPECT_EQ(d[0].attrs.font.width, 0);
        EXPECT_FALSE(d[0].attrs.font.bold);
    }

    page.clearCalls();
    ui::GSay(10, 50, std::string("EAN"), {.nAngle = 90});
    auto r = page.callsOf(Op::Text);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].points[0], (Point{0, -42 * 0.6}));
    EXPECT_DOUBLE_EQ(r[0].viewPort.x, 2100 * (50 - 0.3) / 105);
    EXPECT_DOUBLE_EQ(r[0].viewPort.y, 2970 * (70 - 10 + 0.2) / 70);
    EXPECT_EQ(r[0].viewPort.w, 2100);
    EXPECT_NEAR(r[0].transform.angle(), 90, 1e-9);
    EXPECT_EQ(page.viewPort(), (window::Rect{0, 0, 2100, 2970}));
    EXPECT_TRUE(page.transform().isIdentity());
}
