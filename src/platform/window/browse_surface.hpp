#pragma once
// The browse surface: a grid of columns under a heading line that shows a
// window of rows of the application's data. It never counts the data: it moves
// through it only with the source's go-top, go-bottom and skip(n), and reads
// the current row's cells through the column callbacks. Its vertical scroll bar
// works in percent (1 to 100) through the source's position callbacks.
// Keys for it arrive as E_KEYBOARD events addressed to it: handing one to it
// moves the cursor on the navigation keys and then passes every key to onKey.
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/window/color.hpp"
#include "platform/window/window.hpp"

namespace window {

struct BrowseColumn {
    std::string heading;
    double width = 80;                       // pixels
    std::function<std::string()> data;       // the current row's cell text
    // {foreground, background} of the current row's cell; empty: the browse's
    // colours (a frozen column: the frozen colours when set).
    std::function<std::pair<Color, Color>()> colors;
};

// Navigation requests: what a key, the scroll bar or the application asks the
// cursor to do. The navigation filter sees each before it is carried out.
enum BrowseNav {
    NAV_NEXT_ROW = 1,
    NAV_PREV_ROW = 2,
    NAV_NEXT_PAGE = 3,
    NAV_PREV_PAGE = 4,
    NAV_FIRST_ROW = 5,
    NAV_LAST_ROW = 6,
    NAV_NEXT_COL = 8,
    NAV_PREV_COL = 9,
    NAV_FIRST_COL = 10,
    NAV_LAST_COL = 11,
    NAV_SKIP_COLS = 13,   // value: columns to move (negative to the left)
};
// The pan request that scrolls the columns fully to the left (frozen ones stay).
constexpr int PAN_LEFT_EDGE = 3;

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
    // Replaces the heading of column k (1-based).
    void setColumnHeading(int k, std::string h) { columns_.at(k - 1).heading = std::move(h); changed(Change::Items); }
    // Replaces the cell text of column k (1-based).
    void setColumnData(int k, std::function<std::string()> data) {
        columns_.at(k - 1).data = std::move(data);
        changed(Change::Items);
    }
    void setSource(BrowseSource s) { source_ = std::move(s); }

    // Cursor on one cell (true) or on the whole row; columns frozen at the left.
    bool cellCursor() const { return cellCursor_; }
    void setCellCursor(bool on) { cellCursor_ = on; changed(Change::Style); }
    int frozenLeft() const { return frozen_; }
    void setFrozenLeft(int n) { frozen_ = n; leftCol_ = std::max(leftCol_, n + 1); changed(Change::Style); }
    // Colours of the frozen columns' cells; unset: the browse's colours.
    void setFrozenColors(Color fg, Color bg) { frozenColors_ = {fg, bg}; hasFrozenColors_ = true; }
    std::pair<Color, Color> frozenColors() const { return frozenColors_; }
    bool hilite() const { return hilite_; }
    void setHilite(bool on) { hilite_ = on; changed(Change::Content); }

    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double h) { rowHeight_ = h; changed(Change::Geometry); }
    // Rows that fit under the heading line (at least 1).
    int rowCount() const;

    // 1-based cursor row within the visible rows and cursor column.
    int rowPos() const { return rowPos_; }
    // Puts the cursor on visible row `row`; refreshAll() then reads the rows
    // around the current one so that it stands there, as far as data allows.
    void setRowPos(int row) { rowPos_ = row < 1 ? 1 : row; }
    int colPos() const { return colPos_; }
    void setColPos(int c);
    // The first scrolled (not frozen) column shown at the left.
    int leftCol() const { return leftCol_; }
    // Horizontal scroll; PAN_LEFT_EDGE shows the first column after the frozen ones.
    void pan(int request);

    // The columns shown, left to right, with the x of each (frozen ones first,
    // then the scrolled ones from leftCol() while they fit).
    struct ShownColumn {
        int column;   // 1-based
        double x;
    };
    std::vector<ShownColumn> shownColumns() const;
    // The rectangle of the cell at visible row `row` (1-based) of column `col`
    // in the browse's pixels (bottom-left origin); empty when it is not shown.
    Rect cellRect(int row, int col) const;
    // The column at x pixels from the browse's left edge, 0 when none.
    int columnAt(double x) const;

    // Re-reads the visible rows around the source's current row, which stays
    // current and under the cursor as far as the data allows.
    void refreshAll();
    // Only the cursor row is read again (the others are as they were).
    void refreshCurrent();
    // The rows are read as each change happens, so the browse is stable at
    // once; true.
    bool forceStable() { return true; }
    // The cell texts read by the last refresh, top row first.
    const std::vector<std::vector<std::string>>& visibleRows() const { return rows_; }
    const std::vector<std::vector<std::pair<Color, Color>>>& visibleColors() const { return colors_; }
    bool hitTop() const { return hitTop_; }
    bool hitBottom() const { return hitBottom_; }

    // Carries out a navigation request after the navigation filter (which may
    // replace it: then nothing else happens). False when the filter took it.
    bool navigate(int request, int value = 0);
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
    // Called after every cursor move.
    void onNavigate(std::function<void()> f) { onNavigate_ = std::move(f); }
    // The navigation filter: gets each request and its value, returns the
    // request to carry out, or nullopt when it made its own move instead.
    void onNavigateRequest(std::function<std::optional<int>(int request, int value)> f) { navFilter_ = std::move(f); }

    // E_KEYBOARD (mp1 the key), E_LBCLICK (mp1 {visible row, column}),
    // E_ITEM_SELECTED, E_RBCLICK (mp1 the position) addressed to the browse.
    bool handleEvent(const event::Event& e) override;

private:
    void moved();
    void keepColumnShown();
    std::pair<Color, Color> cellColors(int col) const;
    std::vector<BrowseColumn> columns_;
    BrowseSource source_;
    bool cellCursor_ = false, hilite_ = false;
    int frozen_ = 0;
    int leftCol_ = 1;
    std::pair<Color, Color> frozenColors_;
    bool hasFrozenColors_ = false;
    double rowHeight_ = 16;
    int rowPos_ = 1, colPos_ = 1;
    bool hitTop_ = false, hitBottom_ = false;
    std::vector<std::vector<std::string>> rows_;
    std::vector<std::vector<std::pair<Color, Color>>> colors_;
    std::function<void(int)> onKey_;
    std::function<void()> onSelected_;
    std::function<void(const base::Value&)> onRight_;
    std::function<void()> onNavigate_;
    std::function<std::optional<int>(int, int)> navFilter_;
};

} // namespace window
