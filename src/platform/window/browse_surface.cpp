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
    changed(Change::Content);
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
            colours.push_back(c.colors ? c.colors() : std::pair<Color, Color>{foreground(), backgroundColor()});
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
    if (colPos_ > 1) --colPos_;
    moved();
}

void BrowseSurface::right() {
    if (colPos_ < static_cast<int>(columns_.size())) ++colPos_;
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
        case K_DOWN: down(); break;
        case K_UP: up(); break;
        case K_PGDN: pageDown(); break;
        case K_PGUP: pageUp(); break;
        case K_PGUP + kCtrl: goTop(); break;
        case K_PGDN + kCtrl: goBottom(); break;
        case K_LEFT: left(); break;
        case K_RIGHT: right(); break;
        case K_HOME: setColPos(1 + frozen_); moved(); break;
        case K_END: setColPos(static_cast<int>(columns_.size())); moved(); break;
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
