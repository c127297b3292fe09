#pragma once
// The chart window every chart screen shares: the table read-only at the
// left, the chart at the right, the buttons "exit", "stampa" and the push
// button "Esporta e~Xcel"; for the 3D charts also the style field under the
// chart, whose choice (Enter) redraws. Loops until Esc or the close box:
// F9 prints, Alt+X exports.
#include <functional>
#include <string>

#include "platform/base/value.hpp"
#include "platform/get/get.hpp"

namespace charts {

struct ChartWindow {
    std::string title;
    int rows = 34, cols = 124;
    std::string memo;         // the table text
    int memoRight = 50;       // last column of the table field (c0 + this)
    int chartLeft = 52;       // first column of the chart (c0 + this)
    base::Value* style = nullptr;  // the style field's variable (cScelta); nullptr: no style field
    // Draws the chart into rows r0..r1 and columns c0..c1 of the form.
    std::function<void(double r0, double c0, double r1, double c1)> draw;
    std::function<void()> print;   // F9, "stampa"
    std::function<void()> excel;   // Alt+X, "Esporta e~Xcel" (clears the type-ahead itself when it exports)
    int excelFromBottom = 4;       // the push button's row: MaxRow() less this
};

// Opens the window, runs it until Esc, closes it.
void runChartWindow(const ChartWindow& w);

// The label "Visualizzazione dati Grafico" ending at (row, labelEnd), the
// style field on cScelta (a pick list of the style texts) right after it,
// and the stop behind it: Tab and Shift+Tab pass it, any other way of
// reaching it (Enter on the style) confirms the read, so the window redraws.
void addStyleField(get::GetList& list, double row, double labelEnd, base::Value& cScelta);

} // namespace charts
