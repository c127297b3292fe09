#include "screen_fixture.hpp"

#include "platform/macro/variables.hpp"
#include "ui/frames.hpp"

using headless::Op;
using window::FillMode;
using window::Point;

TEST_F(ScreenTest, GFrameStylesAroundTheBlock) {
    ui::GForm("F", 20, 80, "L");  // last row 19, 8 x 16 cells
    const window::Attrs before = form().ps().attrs();
    // rows 3 to 5, columns 10 to 29: xL 80, xR 240, yB 224, yT 272
    struct Case { int style; std::vector<std::pair<Point, Point>> boxes; FillMode fill; };
    const Case cases[] = {
        {0, {{{80, 224}, {239, 271}}}, FillMode::Fill},
        {2, {{{79, 223}, {240, 272}}}, FillMode::Outline},
        {3, {{{82, 220}, {243, 269}}, {{79, 223}, {240, 272}}}, FillMode::Fill},
        {4, {{{78, 222}, {241, 273}}}, FillMode::Outline},
    };
    for (const auto& c : cases) {
        drawn().clearCalls();
        ui::G_Frame(5, 10, 3, 20, c.style);
        auto b = drawn().callsOf(Op::Box);
        ASSERT_EQ(b.size(), c.boxes.size()) << c.style;
        for (std::size_t i = 0; i < b.size(); ++i) {
            EXPECT_EQ(b[i].points[0], c.boxes[i].first) << c.style;
            EXPECT_EQ(b[i].points[1], c.boxes[i].second) << c.style;
        }
        EXPECT_EQ(b[0].fill, c.fill) << c.style;
        EXPECT_EQ(form().ps().attrs().lineColor, before.lineColor) << c.style;
    }
    EXPECT_EQ(drawn().callsOf(Op::Box)[0].attrs.fillColor, ui::defClrFg());

    drawn().clearCalls();
    ui::G_Frame(5, 10, 1, 3, 1);
    auto lines = drawn().callsOf(Op::Line);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].points[0], (Point{78, 222}));
    EXPECT_EQ(lines[0].attrs.lineColor, window::Color::index(0));
    EXPECT_EQ(lines[2].attrs.lineColor, ui::defClrSh());
    EXPECT_EQ(lines[5].points[1], (Point{104, 240}));

    drawn().clearCalls();
    ui::G_Frame(5, 10, 1, 3, 5);
    ui::G_Frame(5, 10, 1, 3, std::nullopt);
    EXPECT_TRUE(drawn().calls().empty());
}

TEST_F(ScreenTest, UbarraTwoPassesAndBarraColumnFirst) {
    ui::GForm("F", 20, 80, "L");
    drawn().clearCalls();
    ui::Ubarra(2, 10, 2, 70, true);
    auto b = drawn().callsOf(Op::Box);
    ASSERT_EQ(b.size(), 2u);
    // P(2, 10) = (84, 284): light copy one unit right and down, filled
    EXPECT_EQ(b[0].points[0], (Point{85, 283}));
    EXPECT_EQ(b[0].points[1], (Point{565, 283}));
    EXPECT_EQ(b[0].fill, FillMode::Fill);
    EXPECT_EQ(b[0].attrs.lineColor, window::Color::index(0));
    EXPECT_EQ(b[1].points[0], (Point{84, 284}));
    EXPECT_EQ(b[1].fill, FillMode::Outline);
    EXPECT_EQ(b[1].attrs.lineColor, ui::defClrFg());

    drawn().clearCalls();
    ui::Barra(10, 2, 70, 2);
    auto c = drawn().callsOf(Op::Box);
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].points, b[0].points);
    EXPECT_EQ(c[0].fill, FillMode::Outline);
}

TEST_F(ScreenTest, XBoxOnThePageClampedFilledAndShaped) {
    headless::RecordingPresSpace page({2000, 2800});
    page.setColor(window::Color::index(2), window::Color::index(7));
    ui::setSysOPS(&page);
    macro::setPublic("sys_alt", 42.0);
    macro::setPublic("sys_larg", 20.0);
    EXPECT_EQ(ui::XMaxRow(page), 66);
    EXPECT_EQ(ui::XMaxCol(page), 100);

    ui::XBox(0, 0, 999, 999);
    auto b = page.callsOf(Op::Box);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].points[0], (Point{0, 2799}));   // top held 1 below the page top
    EXPECT_EQ(b[0].points[1], (Point{2000, 16}));  // right at the width, bottom 16 up
    EXPECT_EQ(b[0].fill, FillMode::Outline);
    EXPECT_EQ(b[0].attrs.lineColor, window::Color::index(2));

    page.clearCalls();
    ui::XBox(2, 1, 4, 10, 1, true);
    b = page.callsOf(Op::Box);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].fill, FillMode::Fill);
    EXPECT_EQ(b[0].attrs.fillColor, window::Color::index(7));  // the background of the call
    EXPECT_EQ(b[1].attrs.lineColor, window::Color::index(2));
    EXPECT_EQ(page.attrs().lineColor, window::Color::index(2));
    EXPECT_EQ(page.attrs().background, window::Color::index(7));

    page.clearCalls();
    ui::XBox(2, 1, 4, 10, 0, true);
    for (const auto& c : page.callsOf(Op::Box))
        EXPECT_EQ(c.attrs.fillColor, window::Color::index(0));

    page.clearCalls();
    ui::XBox(2, 1, 4, 10, 5);
    auto p = page.callsOf(Op::Polyline);
    ASSERT_EQ(p.size(), 1u);
    ASSERT_EQ(p[0].points.size(), 9u);
    EXPECT_EQ(p[0].points[0], (Point{20, 2800 - 168}));   // from the 8th point round
    EXPECT_EQ(p[0].points[3], (Point{55, 2800 - 84 + 15}));

    page.clearCalls();
    ui::XBox(2, 1, 4, 10, 3, true);
    EXPECT_EQ(page.callsOf(Op::Path).size(), 1u);
    EXPECT_EQ(page.callsOf(Op::Polyline)[0].points.size(), 7u);
    page.clearCalls();
    ui::XBox(2, 1, 4, 10, 2, true);
    EXPECT_EQ(page.callsOf(Op::Box).size(), 6u);
    page.clearCalls();
    ui::XBox(2, 1, 4, 10, 9, true);
    EXPECT_TRUE(page.calls().empty());
}
