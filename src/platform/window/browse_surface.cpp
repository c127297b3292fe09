#include "platform/window/browse_surface.hpp"

#include <algorithm>
#include <cmath>

#include "platform/event/codes.hpp"

namespace window {

int BrowseSurface::rowCount() const {
    // One row of the height is the heading line.
    return std::max(1, static_cast<int>(std::floor(size().h / rowHeight_)) - 1);
}

void BrowseSurface::setColPos(int c) {
    colPos_ = std::clamp(c, 1, std::max(1, static_cast<int>(columns_.size())));
    keepColumnShown();
    changed(Change::Content);
}

std::vector<BrowseSurface::ShownColumn> BrowseSurface::shownColumns() const {
    std::vector<ShownColumn> out;
    double x = 0;
    const int n = static_cast<int>(columns_.size());
    for (int c = 1; c <= std::min(frozen_, n); ++c) {
        out.push_back({c, x});
        x += columns_[c - 1].width;
    }
    for (int c = std::max(leftCol_, frozen_ + 1); c <= n && x < size().w; ++c) {
        out.push_back({c, x});
        x += columns_[c - 1].width;
    }
    return out;
}

void BrowseSurface::keepColumnShown() {
    const int n = static_cast<int>(columns_.size());
    if (colPos_ <= frozen_) return;
    if (colPos_ < leftCol_) leftCol_ = colPos_;
    for (;;) {
        double x = 0;
        for (int c = 1; c <= std::min(frozen_, n); ++c) x += columns_[c - 1].width;
        for (int c = leftCol_; c < colPos_; ++c) x += columns_[c - 1].width;
        if (leftCol_ >= colPos_ || x + columns_[colPos_ - 1].width <= size().w) break;
        ++leftCol_;
    }
}

void BrowseSurface::pan(int request) {
    // The cursor may be scrolled out now: the caller moves it next.
    if (request == PAN_LEFT_EDGE) leftCol_ = frozen_ + 1;
    changed(Change::Content);
}

Rect BrowseSurface::cellRect(int row, int col) const {
    for (const ShownColumn& s : shownColumns())
        if (s.column == col)
            return {s.x, size().h - (row + 1) * rowHeight_, columns_[col - 1].width, rowHeight_};
    return {};
}

int BrowseSurface::columnAt(double x) const {
    for (const ShownColumn& s : shownColumns())
        if (x >= s.x && x < s.x + columns_[s.column - 1].width) return s.column;
    return 0;
}

std::pair<Color, Color> BrowseSurface::cellColors(int col) const {
    const BrowseColumn& c = columns_[col - 1];
    if (c.colors) return c.colors();
    if (col <= frozen_ && hasFrozenColors_) return frozenColors_;
    return {foreground(), backgroundColor()};
}

void BrowseSurface::refreshCurrent() {
    if (rowPos_ < 1 || rowPos_ > static_cast<int>(rows_.size())) return refreshAll();
    for (size_t c = 0; c < columns_.size(); ++c) {
        rows_[rowPos_ - 1][c] = columns_[c].data ? columns_[c].data() : std::string();
        colors_[rowPos_ - 1][c] = cellColors(static_cast<int>(c) + 1);
    }
    changed(Change::Content);
}

bool BrowseSurface::navigate(int request, int value) {
    if (navFilter_) {
        std::optional<int> r = navFilter_(request, value);
        if (!r) return false;
        request = *r;
    }
    const int n = static_cast<int>(columns_.size());
    switch (request) {
    case NAV_NEXT_ROW: down(); break;
    case NAV_PREV_ROW: up(); break;
    case NAV_NEXT_PAGE: pageDown(); break;
    case NAV_PREV_PAGE: pageUp(); break;
    case NAV_FIRST_ROW: goTop(); break;
    case NAV_LAST_ROW: goBottom(); break;
    case NAV_NEXT_COL: right(); break;
    case NAV_PREV_COL: left(); break;
    case NAV_FIRST_COL: setColPos(1); moved(); break;
    case NAV_LAST_COL: setColPos(n); moved(); break;
    case NAV_SKIP_COLS: setColPos(colPos_ + value); moved(); break;
    default: break;
    }
    return true;
}

void BrowseSurface::refreshAll() {
    rows_.clear();
    colors_.clear();
    if (!source_.skip) return;
    const int n = rowCount();
    rowPos_ = std::clamp(rowPos_, 1, n);
    // Back to the first visible row: the data may give fewer rows above.
    int back = -source_.skip(-(rowPos_ - 1));
    rowPos_ = back + 1;
    int read = 0;
    for (;;) {
        std::vector<std::string> cells;
        std::vector<std::pair<Color, Color>> colours;
        for (auto& c : columns_) {
            cells.push_back(c.data ? c.data() : std::string());
            colours.push_back(cellColors(static_cast<int>(cells.size())));
        }
        rows_.push_back(std::move(cells));
        colors_.push_back(std::move(colours));
        ++read;
        if (read == n || source_.skip(1) != 1) break;
    }
    // The rows below the cursor may be fewer than before: keep it on data.
    rowPos_ = std::min(rowPos_, read);
    source_.skip(rowPos_ - read);
    changed(Change::Content);
}

void BrowseSurface::moved() {
    refreshAll();
    if (onNavigate_) onNavigate_();
}

void BrowseSurface::down() {
    hitTop_ = false;
    hitBottom_ = source_.skip && source_.skip(1) == 0;
    if (!hitBottom_) ++rowPos_;
    moved();
}

void BrowseSurface::up() {
    hitBottom_ = false;
    hitTop_ = source_.skip && source_.skip(-1) == 0;
    if (!hitTop_) --rowPos_;
    if (rowPos_ < 1) rowPos_ = 1;
    moved();
}

void BrowseSurface::pageDown() {
    hitTop_ = false;
    int n = rowCount();
    int moved_ = source_.skip ? source_.skip(n) : 0;
    hitBottom_ = moved_ == 0;
    if (moved_ < n) rowPos_ = n;  // the last row comes to the bottom of the window
    moved();
}

void BrowseSurface::pageUp() {
    hitBottom_ = false;
    int n = rowCount();
    int moved_ = source_.skip ? -source_.skip(-n) : 0;
    hitTop_ = moved_ == 0;
    if (moved_ < n) rowPos_ = 1;
    moved();
}

void BrowseSurface::goTop() {
    if (source_.goTop) source_.goTop();
    rowPos_ = 1;
    hitTop_ = hitBottom_ = false;
    moved();
}

void BrowseSurface::goBottom() {
    if (source_.goBottom) source_.goBottom();
    rowPos_ = rowCount();
    hitTop_ = hitBottom_ = false;
    moved();
}

void BrowseSurface::left() {
    if (colPos_ > 1) setColPos(colPos_ - 1);
    moved();
}

void BrowseSurface::right() {
    if (colPos_ < static_cast<int>(columns_.size())) setColPos(colPos_ + 1);
    moved();
}

void BrowseSurface::moveToRow(int row) {
    if (row < 1 || row > static_cast<int>(rows_.size()) || !source_.skip) return;
    source_.skip(row - rowPos_);
    rowPos_ = row;
    moved();
}

void BrowseSurface::scrollTo(int percent) {
    if (!source_.goPosition) return;
    source_.goPosition(std::clamp(percent, 1, 100));
    moved();
}

bool BrowseSurface::handleEvent(const event::Event& e) {
    using namespace event;
    switch (e.code) {
    case E_KEYBOARD: {
        if (!e.mp1.isNumber()) return false;
        int key = static_cast<int>(e.mp1.number());
        switch (key) {
        case K_DOWN: navigate(NAV_NEXT_ROW); break;
        case K_UP: navigate(NAV_PREV_ROW); break;
        case K_PGDN: navigate(NAV_NEXT_PAGE); break;
        case K_PGUP: navigate(NAV_PREV_PAGE); break;
        case K_PGUP + kCtrl: navigate(NAV_FIRST_ROW); break;
        case K_PGDN + kCtrl: navigate(NAV_LAST_ROW); break;
        case K_LEFT: navigate(NAV_PREV_COL); break;
        case K_RIGHT: navigate(NAV_NEXT_COL); break;
        case K_HOME: navigate(NAV_FIRST_COL); break;
        case K_END: navigate(NAV_LAST_COL); break;
        default: break;
        }
        if (onKey_) onKey_(key);
        if (key == K_ENTER && onSelected_) onSelected_();
        return true;
    }
    case E_LBCLICK:
        if (e.mp1.isArray() && e.mp1.array().size() >= 2) {
            const auto& a = e.mp1.array();
            moveToRow(static_cast<int>(a[0].number()));
            if (cellCursor_) setColPos(static_cast<int>(a[1].number()));
        }
        return true;
    case E_ITEM_SELECTED:
        if (onSelected_) onSelected_();
        return true;
    case E_RBCLICK:
        if (onRight_) onRight_(e.mp1);
        return true;
    default:
        return false;
    }
}

} // namespace window
