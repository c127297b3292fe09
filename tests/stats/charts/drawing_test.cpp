// The 3D chart and the pie as the recording presentation space saw them:
// the scale, the walls, the faces of every style, the legend, the sectors.
#include <cmath>

#include "charts_fixture.hpp"
#include "stats/charts/graph3d.hpp"
#include "stats/charts/pie.hpp"

using charts::ChartData;
using charts::PieRow;
using headless::Op;
using window::Rgb;

namespace {

class ChartDrawingTest : public ChartsTest {
protected:
    // Draws the chart in the rectangle of the monthly sales screen; the calls.
    std::vector<headless::DrawCall> draw3d(const ChartData& d, const std::string& style) {
        window::Form& f = canvasForm(34, 124);
        EXPECT_TRUE(charts::Graph3D_NEW(1, 52, 27, 121, d, style));
        return hl.recording(f).calls();
    }
    static ChartData threeYears() {
        return {{{"2026", {1000, 500, 0}}, {"2025", {250, 750, 100}}, {"2024", {-100, 0, 400}}}, {"Anni", "A", "B", "C"}};
    }
    // The x of each category label (the middle of its slot).
    static std::vector<double> categoryX(const std::vector<headless::DrawCall>& calls) {
        std::vector<double> xs;
        for (const auto& c : ofKind(calls, Op::Text))
            if (c.text == "A" || c.text == "B" || c.text == "C") xs.push_back(c.points[0].x);
        return xs;
    }
    // The faces of the bars: every path after walls, gridlines and legend.
    static std::vector<headless::DrawCall> faces(const std::vector<headless::DrawCall>& calls, std::size_t skip) {
        std::vector<headless::DrawCall> p = ofKind(calls, Op::Path);
        return {p.begin() + static_cast<long>(skip), p.end()};
    }
};

TEST_F(ChartDrawingTest, TheScaleStepAndItsGridlines) {
    struct Case {
        double max, step;
        int lines, mult;
    };
    const Case cases[] = {
        {0, 0, 0, 0},        {-5, 0, 0, 0},         {0.5, 0.1, 5, 0},       {2, 0.4, 5, 0},
        {2.9, 1, 2, 0},      {3, 1, 3, 0},          {5, 1, 5, 0},           {7, 1, 7, 0},
        {10, 2, 5, 1},       {12, 2, 6, 1},         {1000, 200, 5, 3},      {1499, 200, 7, 3},
        {2500, 1000, 2, 3},  {7400, 1000, 7, 3},    {7600, 2000, 3, 3},     {9700, 2000, 4, 3},
        {12345, 2000, 6, 4}, {1e6, 200000, 5, 6},
    };
    for (const Case& c : cases) {
        const charts::Scale s = charts::scaleOf(c.max);
        EXPECT_NEAR(s.step, c.step, 1e-9) << c.max;
        EXPECT_EQ(s.lines, c.lines) << c.max;
        EXPECT_EQ(s.mult, c.mult) << c.max;
    }
    // Steps below 1 show their decimals on the labels.
    EXPECT_EQ(charts::scaleOf(0.5).decimals, 1);
    EXPECT_EQ(charts::scaleOf(1000).decimals, 0);
}

TEST_F(ChartDrawingTest, BarsInDepthStandOneSlotBehindTheOtherInTheirColours) {
    const auto calls = draw3d(threeYears(), "c");  // lower case draws as "C"
    const auto paths = ofKind(calls, Op::Path);
    // Walls, 5 gridlines of two strokes, 3 legend squares, 9 bars of 3 faces.
    ASSERT_EQ(paths.size(), 3u + 10 + 3 + 27);
    EXPECT_EQ(fillOf(paths[0]), (Rgb{245, 245, 245}));  // back wall
    EXPECT_EQ(fillOf(paths[1]), (Rgb{232, 232, 232}));  // left wall
    EXPECT_EQ(fillOf(paths[2]), (Rgb{220, 220, 220}));  // floor
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(lineOf(paths[i]), (Rgb{0, 0, 0}));
    const double floorY = minY(paths[1]), boxTop = paths[1].points[1].y;  // left wall: front bottom, front top
    // Value labels 200 ... 1000 right-aligned left of the box; the top line on the box's top edge.
    std::vector<std::string> labels;
    for (const auto& t : ofKind(calls, Op::Text))
        if (t.attrs.halign == window::HAlign::Right) labels.push_back(t.text);
    EXPECT_EQ(labels, (std::vector<std::string>{"       200", "       400", "       600", "       800", "      1000"}));
    EXPECT_NEAR(paths[3 + 8].points[0].y, boxTop, 1.0);
    for (std::size_t i = 3; i < 13; ++i) EXPECT_EQ(paths[i].points.size(), 2u);

    const std::vector<double> xs = categoryX(calls);
    ASSERT_EQ(xs.size(), 3u);
    const double kx = xs[1] - xs[0], kz = kx / 4;
    EXPECT_NEAR(xs[2] - xs[1], kx, 1e-9);

    // The rearmost series first, each bar front, right side, top.
    const auto f = faces(calls, 16);
    const auto front = [&](int z, int x) { return f[static_cast<std::size_t>(((3 - z) * 3 + (x - 1)) * 3)]; };
    EXPECT_EQ(fillOf(front(3, 1)), (Rgb{255, 255, 204}));
    EXPECT_EQ(fillOf(front(1, 1)), (Rgb{153, 153, 255}));
    EXPECT_EQ(fillOf(f[(2 * 3) * 3 + 1]), (Rgb{76, 76, 127}));    // side: ShadowColor 50
    EXPECT_EQ(fillOf(f[(2 * 3) * 3 + 2]), (Rgb{130, 130, 216}));  // top: ShadowColor 85
    const auto height = [&](int z, int x) { return maxY(front(z, x)) - minY(front(z, x)); };
    EXPECT_NEAR(height(1, 1), 2 * height(1, 2), 1e-6);
    EXPECT_NEAR(height(1, 1), 4 * height(2, 1), 1e-6);
    EXPECT_NEAR(height(1, 3), 0, 1e-9);  // a value of 0: a flat bar
    // A negative value goes below the bar's base (that of the 0 beside it).
    EXPECT_NEAR(minY(front(3, 2)) - floorY, 2 * kz + kz * 0.6 / 2, 1e-6);
    EXPECT_NEAR(minY(front(3, 2)) - minY(front(3, 1)), height(1, 1) / 10, 1e-6);
    // 0.4 of the slot wide, two depth slots right of and above series 1.
    EXPECT_NEAR(front(1, 1).points[2].x - front(1, 1).points[1].x, 0.4 * kx, 1e-6);
    EXPECT_NEAR(minX(front(3, 2)) - minX(front(1, 2)), 2 * kz, 1e-6);
    EXPECT_NEAR(minY(front(3, 2)) - minY(front(1, 2)), 2 * kz, 1e-6);
    // The legend: the last series leftmost.
    std::vector<std::string> legend;
    for (const auto& t : ofKind(calls, Op::Text))
        if (t.text.size() == 4 && t.text[0] == '2') legend.push_back(t.text);
    EXPECT_EQ(legend, (std::vector<std::string>{"2024", "2025", "2026"}));
}

TEST_F(ChartDrawingTest, BarsSideBySideShareOnePlaneTheLastSeriesLeftmost) {
    const auto calls = draw3d(threeYears(), "A");
    const std::vector<double> xs = categoryX(calls);
    const double kx = xs[1] - xs[0];
    const auto f = faces(calls, 16);
    ASSERT_EQ(f.size(), 27u);
    // Category by category, series 3, 2, 1 from the left.
    const auto front = [&](int z, int x) { return f[static_cast<std::size_t>(((x - 1) * 3 + (3 - z)) * 3)]; };
    EXPECT_EQ(fillOf(front(3, 1)), (Rgb{255, 255, 204}));
    for (int x = 1; x <= 3; ++x) {
        EXPECT_NEAR(minX(front(2, x)) - minX(front(3, x)), 0.8 * kx / 3, 1e-6);
        EXPECT_NEAR(minX(front(1, x)) - minX(front(2, x)), 0.8 * kx / 3, 1e-6);
        EXPECT_DOUBLE_EQ(front(1, x).points[0].y, front(2, x).points[0].y);
    }
}

TEST_F(ChartDrawingTest, RibbonsJoinEachValueToTheNext) {
    auto calls = draw3d(threeYears(), "L");
    auto f = faces(calls, 16);
    ASSERT_EQ(f.size(), 6u);  // two segments per series
    EXPECT_EQ(fillOf(f[0]), (Rgb{255, 255, 204}));
    EXPECT_EQ(lineOf(f[0]), (Rgb{63, 63, 51}));  // ShadowColor 25
    // One category: walls, scale and legend, no ribbon.
    calls = draw3d({{{"2026", {10}}, {"2025", {5}}}, {"Anni", "GEN"}}, "L");
    EXPECT_EQ(ofKind(calls, Op::Path).size(), 3u + 10 + 2);
}

TEST_F(ChartDrawingTest, OneSeriesHasNoLegendAndATallerBoxEightSeriesRepeatTheColours) {
    auto calls = draw3d({{{"2026", {5, 3}}}, {"Anni", "A", "B"}}, "C");
    auto paths = ofKind(calls, Op::Path);
    ASSERT_EQ(paths.size(), 3u + 10 + 6);  // 5 gridlines, no legend, two bars
    const double oneSeriesFloor = minY(paths[1]);
    calls = draw3d({{{"2026", {5, 3}}, {"2025", {5, 3}}}, {"Anni", "A", "B"}}, "C");
    EXPECT_NEAR(minY(ofKind(calls, Op::Path)[1]) - oneSeriesFloor, 2 * 16, 1e-9);

    ChartData eight;
    eight.heading = {"Anni", "A"};
    for (int z = 1; z <= 8; ++z) eight.rows.push_back({std::to_string(z), {double(z)}});
    calls = draw3d(eight, "C");
    paths = ofKind(calls, Op::Path);
    const auto f = std::vector<headless::DrawCall>(paths.end() - 24, paths.end());
    EXPECT_EQ(fillOf(f[0]), fillOf(f[21]));  // series 8 (drawn first) and series 1 (last)
    EXPECT_EQ(fillOf(f[21]), (Rgb{153, 153, 255}));
}

TEST_F(ChartDrawingTest, NoDataIsToldAndNothingButTheFrameIsDrawn) {
    window::Form& f = canvasForm(34, 124);
    hl.answer(window::Answer::Ok);
    EXPECT_FALSE(charts::Graph3D_NEW(1, 52, 27, 121, {}, "C"));
    hl.answer(window::Answer::Ok);
    EXPECT_TRUE(charts::Graph3D_NEW(1, 52, 27, 121, {{{"2026", {-3, 0}}}, {"Anni", "A", "B"}}, "C"));
    ASSERT_EQ(hl.messageBoxes().size(), 2u);
    EXPECT_EQ(hl.messageBoxes()[1].title, "Calcolo..");
    EXPECT_EQ(hl.messageBoxes()[1].text, "Nessun dato");
    EXPECT_TRUE(hl.recording(f).callsOf(Op::Path).empty());
    EXPECT_TRUE(hl.recording(f).callsOf(Op::Text).empty());
}

TEST_F(ChartDrawingTest, PieAngles) {
    struct Case {
        std::vector<double> values;
        std::vector<int> angles;
    };
    std::vector<double> tiny(400, 1);
    std::vector<int> tinyAngles(400, 1);
    tinyAngles.back() = 0;  // the others already pass 360
    const Case cases[] = {
        {{42}, {360}},
        {{50, 30, 20}, {180, 108, 72}},
        {{1, 1, 1}, {120, 120, 120}},
        {{1, 1, 1, 1, 1, 1, 1}, {51, 51, 51, 51, 51, 51, 54}},
        {tiny, tinyAngles},
        {{0, 0}, {0, 0}},
        {{5, -5}, {0, 0}},
    };
    for (const Case& c : cases) {
        std::vector<PieRow> rows;
        for (double v : c.values) rows.push_back({"x", v, 0});
        EXPECT_EQ(charts::pieAngles(rows), c.angles) << c.values.size() << " rows";
    }
}

TEST_F(ChartDrawingTest, ThePieFromTwelveOClockWithItsLegend) {
    window::Form& f = canvasForm(23, 124);
    const std::vector<PieRow> rows{{" 1 - Rossi", 50, 50}, {" 2 - Bianchi", 30, 30}, {" 3 - Verdi", 20, 20}};
    EXPECT_TRUE(charts::PieChart2D(1, 58, 16, 121, rows));
    const auto arcs = hl.recording(f).callsOf(Op::Arc);
    ASSERT_EQ(arcs.size(), 3u);
    const double starts[] = {90, 270, 378}, sweeps[] = {180, 108, 72};
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(arcs[k].shape, window::ArcShape::Pie);
        EXPECT_DOUBLE_EQ(arcs[k].start, starts[k]);
        EXPECT_DOUBLE_EQ(arcs[k].sweep, sweeps[k]);
        // The square that bounds the pie starts at the area's left edge.
        EXPECT_DOUBLE_EQ(arcs[k].points[0].x, 7.5 * 16 + 58 * 8);
        EXPECT_DOUBLE_EQ(arcs[k].points[0].y, (22 - 16 + 7.5) * 16);
        EXPECT_DOUBLE_EQ(arcs[k].radius, 108);
    }
    EXPECT_EQ(fillOf(arcs[1]), (Rgb{153, 51, 102}));
    EXPECT_EQ(lineOf(arcs[1]), (Rgb{76, 25, 51}));
    // Legend squares and labels one row apart from row r0 + 2 down.
    const auto squares = hl.recording(f).callsOf(Op::Path);
    ASSERT_EQ(squares.size(), 3u);
    EXPECT_DOUBLE_EQ(minX(squares[0]), 59 * 8 + 15 * 16);
    EXPECT_DOUBLE_EQ(minY(squares[0]) - minY(squares[1]), 16);
    const auto texts = hl.recording(f).callsOf(Op::Text);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[2].text, " 3 - Verdi");
    EXPECT_DOUBLE_EQ(texts[0].points[0].y - texts[1].points[0].y, 16);
}

TEST_F(ChartDrawingTest, AZeroTotalDrawsTheLegendWithoutSectorsNoRowsOnlyTheFrame) {
    window::Form& f = canvasForm(23, 124);
    EXPECT_TRUE(charts::PieChart2D(1, 58, 16, 121, {{" 1 - A", 0, 0}, {" 2 - B", 0, 0}}));
    EXPECT_TRUE(hl.recording(f).callsOf(Op::Arc).empty());
    EXPECT_EQ(hl.recording(f).callsOf(Op::Path).size(), 2u);
    EXPECT_EQ(hl.recording(f).callsOf(Op::Text).size(), 2u);
    hl.recording(f).clearCalls();
    EXPECT_FALSE(charts::PieChart2D(1, 58, 16, 121, {}));
    EXPECT_TRUE(hl.recording(f).callsOf(Op::Path).empty());
    EXPECT_TRUE(hl.recording(f).callsOf(Op::Text).empty());
}

} // namespace
