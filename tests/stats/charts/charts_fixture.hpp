#pragma once
// The charts' world: the statistics' fixture, a form to draw on, and the
// drawing read back from its recording presentation space.
#include <algorithm>
#include <vector>

#include "platform/headless/recording_pres_space.hpp"
#include "platform/window/form.hpp"
#include "stats/stats_fixture.hpp"
#include "ui/form_stack.hpp"

class ChartsTest : public StatsTest {
protected:
    using Point = window::Point;

    // A form of rows x cols to draw on, its recording emptied.
    window::Form& canvasForm(int rows, int cols) {
        ui::GForm(std::string_view("Grafico"), rows, cols, std::string_view("C"));
        window::Form& f = *ui::currentForm();
        hl.recording(f).clearCalls();
        return f;
    }
    static std::vector<headless::DrawCall> ofKind(const std::vector<headless::DrawCall>& calls, headless::Op op) {
        std::vector<headless::DrawCall> out;
        std::copy_if(calls.begin(), calls.end(), std::back_inserter(out), [op](const auto& c) { return c.op == op; });
        return out;
    }
    static window::Rgb fillOf(const headless::DrawCall& c) { return c.attrs.fillColor.rgbValue(); }
    static window::Rgb lineOf(const headless::DrawCall& c) { return c.attrs.lineColor.rgbValue(); }
    static double minX(const headless::DrawCall& c) {
        return std::min_element(c.points.begin(), c.points.end(), [](Point a, Point b) { return a.x < b.x; })->x;
    }
    static double minY(const headless::DrawCall& c) {
        return std::min_element(c.points.begin(), c.points.end(), [](Point a, Point b) { return a.y < b.y; })->y;
    }
    static double maxY(const headless::DrawCall& c) {
        return std::max_element(c.points.begin(), c.points.end(), [](Point a, Point b) { return a.y < b.y; })->y;
    }
};
