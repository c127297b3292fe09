#pragma once
// The browse surface: a grid of columns under a heading line that shows a
// window of rows of the application's data. It never counts the data: it moves
// through it only with the source's go-top, go-bottom and skip(n), and reads
// the current row's cells through the column callbacks. Its vertical scroll bar
// works in percent (1 to 100) through the source's position callbacks.
// Keys for it arrive as E_KEYBOARD events addressed to it: handing one to it
// moves the cursor on the navigation keys and then passes every key to onKey.
#include <functional>
#include <string>
#include <vector>

#include "platform/window/color.hpp"
#include "platform/window/window.hpp"

namespace window {

struct BrowseColumn {
    std::string heading;
    double width = 80;                       // pixels
    std::function<std::string()> data;       // the current row's cell text
    // {foreground, background} of the current row's cell; empty: the browse's colours.
    std::function<std::pair<Color, Color>()> colors;
};

struct BrowseSource {
    std::function<void()> goTop;
    std::function<void()> goBottom;
    std::function<int(int)> skip;            // moves n rows (n < 0 back), returns rows moved
    std::function<int()> position;           // 1 … 100, optional
    std::function<void(int)> goPosition;     // to n percent, optional
};

class BrowseSurface : public Window {
public:
    BrowseSurface(Window* parent, Rect rect) : Window(parent, rect) {}
    Kind kind() const override { return Kind::Browse; }

    void addColumn(BrowseColumn c) { columns_.push_back(std::move(c)); changed(Change::Items); }
    const std::vector<BrowseColumn>& columns() const { return columns_; }
    // Replaces the colour rule of column k (1-based).
    void setColumnColors(int k, std::function<std::pair<Color, Color>()> colors) {
        columns_.at(k - 1).colors = std::move(colors);
        changed(Change::Items);
    }
    void setSource(BrowseSource s) { source_ = std::move(s); }

    // Cursor on one cell (true) or on the whole row; columns frozen at the left.
    bool cellCursor() const { return cellCursor_; }
    void setCellCursor(bool on) { cellCursor_ = on; changed(Change::Style); }
    int frozenLeft() const { return frozen_; }
    void setFrozenLeft(int n) { frozen_ = n; changed(Change::Style); }
    bool hilite() const { return hilite_; }
    void setHilite(bool on) { hilite_ = on; changed(Change::Content); }

    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double h) { rowHeight_ = h; changed(Change::Geometry); }
    // Rows that fit under the heading line (at least 1).
    int rowCount() const;

    // 1-based cursor row within the visible rows and cursor column.
    int rowPos() const { return rowPos_; }
    int colPos() const { return colPos_; }
    void setColPos(int c);

    // Re-reads the visible rows around the source's current row, which stays
    // current and under the cursor as far as the data allows.
    void refreshAll();
    // The cell texts read by the last refresh, top row first.
    const std::vector<std::vector<std::string>>& visibleRows() const { return rows_; }
    const std::vector<std::vector<std::pair<Color, Color>>>& visibleColors() const { return colors_; }
    bool hitTop() const { return hitTop_; }
    bool hitBottom() const { return hitBottom_; }

    // Navigation; each ends with the source on the cursor row.
    void down();
    void up();
    void pageDown();
    void pageUp();
    void goTop();
    void goBottom();
    void left();
    void right();
    // Moves the cursor to visible row `row` (1-based) when it holds data.
    void moveToRow(int row);
    // Scroll-bar position in percent, 0 when the source has no position.
    int scrollPosition() const { return source_.position ? source_.position() : 0; }
    void scrollTo(int percent);

    void onKey(std::function<void(int key)> f) { onKey_ = std::move(f); }
    void onItemSelected(std::function<void()> f) { onSelected_ = std::move(f); }
    void onRightClick(std::function<void(const base::Value& pos)> f) { onRight_ = std::move(f); }
    // Called after every cursor move (the application keeps the cursor off columns it wants to skip).
    void onNavigate(std::function<void()> f) { onNavigate_ = std::move(f); }

    // E_KEYBOARD (mp1 the key), E_LBCLICK (mp1 {visible row, column}),
    // E_ITEM_SELECTED, E_RBCLICK (mp1 the position) addressed to the browse.
    bool handleEvent(const event::Event& e) override;

private:
    void moved();
    std::vector<BrowseColumn> columns_;
    BrowseSource source_;
    bool cellCursor_ = false, hilite_ = false;
    int frozen_ = 0;
    double rowHeight_ = 16;
    int rowPos_ = 1, colPos_ = 1;
    bool hitTop_ = false, hitBottom_ = false;
    std::vector<std::vector<std::string>> rows_;
    std::vector<std::vector<std::pair<Color, Color>>> colors_;
    std::function<void(int)> onKey_;
    std::function<void()> onSelected_;
    std::function<void(const base::Value&)> onRight_;
    std::function<void()> onNavigate_;
};

} // namespace window
