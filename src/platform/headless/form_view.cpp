/*
 * Flattens a form into rows of characters and a list of its parts, all gathered once in the
 * constructor. The form's text cells are copied first, then the recorded draw calls are replayed
 * over them in drawing order, and last the tree of child windows is walked. The query methods read
 * only these copies, so a change to the form shows up only in a new view. Form coordinates grow
 * upward while rows count downward, hence the subtractions from the last row.
 */
#include "platform/headless/form_view.hpp"

#include <cmath>

#include "platform/base/strings.hpp"
#include "platform/headless/headless.hpp"
#include "platform/window/browse_surface.hpp"
#include "platform/window/edit_surface.hpp"
#include "platform/window/mle.hpp"
#include "platform/window/push_button.hpp"
#include "platform/window/static_text.hpp"
#include "platform/window/tab_page.hpp"
#include "platform/window/toolkit.hpp"

namespace headless {

using namespace window;

namespace {

// Clips character by character: "ABCD" at column -2 leaves C in column 0 and D in column 1. Rows
// are never lengthened.
void put(std::vector<std::string>& lines, int row, int col, const std::string& text) {
    if (row < 0 || row >= static_cast<int>(lines.size())) return;
    std::string& l = lines[row];
    for (size_t i = 0; i < text.size(); ++i) {
        int x = col + static_cast<int>(i);
        if (x >= 0 && x < static_cast<int>(l.size())) l[x] = text[i];
    }
}

// The casts rely on kind() matching the window's real class. Kinds without a case give an empty
// text.
std::string partText(Window& w) {
    switch (w.kind()) {
    case Kind::Static: return static_cast<StaticText&>(w).caption();
    case Kind::PushButton: return static_cast<PushButton&>(w).caption();
    case Kind::Edit: return static_cast<EditSurface&>(w).text();
    case Kind::Mle: return static_cast<Mle&>(w).text();
    case Kind::TabPage: return static_cast<TabPage&>(w).caption();
    case Kind::Browse: {
        std::string s;
        for (auto& c : static_cast<BrowseSurface&>(w).columns()) s += (s.empty() ? "" : " ") + c.heading;
        return s;
    }
    default: return {};
    }
}

} // namespace

FormView::FormView(Form& f)
    : cursorRow_(f.cursorRow()), cursorCol_(f.cursorCol()), cursorShape_(f.cursorShape()) {
    for (int r = 0; r < f.rows(); ++r) lines_.push_back(f.cellRow(r));
    const double cw = f.cellWidth(), ch = f.cellHeight();
    const int M = f.MaxRow();
    // Draw calls exist only on a recording surface; with another one the view holds just the text
    // cells and the parts.
    if (auto* rec = dynamic_cast<RecordingPresSpace*>(&f.ps())) {
        for (const DrawCall& c : rec->calls()) {
            // Order matters here: a filled box also wipes texts drawn before it, while texts drawn
            // after it stay.
            if (c.op == Op::Box && c.fill != FillMode::Outline && c.transform.isIdentity()) {
                // Cells wholly inside the filled box are wiped, unless text was
                // written at them: written cells cover the graphics.
                double x0 = std::min(c.points[0].x, c.points[1].x), x1 = std::max(c.points[0].x, c.points[1].x);
                double y0 = std::min(c.points[0].y, c.points[1].y), y1 = std::max(c.points[0].y, c.points[1].y);
                // One unit of slack at the far edges: with cells 8 wide, a box from 0 to 79 still
                // wipes column 9, which ends at 80.
                for (int r = 0; r <= M; ++r)
                    for (int col = 0; col < f.cols(); ++col)
                        if (!f.cellWritten(r, col) && col * cw >= x0 && (col + 1) * cw <= x1 + 1 &&
                            (M - r) * ch >= y0 && (M - r + 1) * ch <= y1 + 1)
                            lines_[r][col] = ' ';
            } else if (c.op == Op::Text && c.transform.isIdentity() && c.attrs.textAngle == 0) {
                Point p = c.points[0];
                int row = M - static_cast<int>(std::floor(p.y / ch));
                double len = static_cast<double>(c.text.size());
                // From here x counts in columns. A centred text of 5 characters at column 10
                // starts at 7.5, which rounds to 8.
                double x = p.x / cw;
                if (c.attrs.halign == HAlign::Center) x -= len / 2;
                if (c.attrs.halign == HAlign::Right) x -= len;
                put(lines_, row, static_cast<int>(std::lround(x)), c.text);
            }
        }
    }
    // Depth first from the back of the stack: the last sibling comes first, and a parent comes
    // before its descendants. find() returns the first match in this order.
    std::vector<Window*> stack;
    for (auto& ch2 : f.children()) stack.push_back(ch2.get());
    while (!stack.empty()) {
        Window* w = stack.back();
        stack.pop_back();
        // Skipped before its children are pushed, so a menu's whole subtree stays out.
        if (w->kind() == Kind::Menu) continue;
        for (auto& ch2 : w->children()) stack.push_back(ch2.get());
        Point p = w->desktopPos();
        Point fp = f.pos();
        Rect r{p.x - fp.x, p.y - fp.y, w->size().w, w->size().h};
        PartView v;
        v.kind = w->kind();
        v.text = partText(*w);
        v.col = static_cast<int>(std::floor(r.x / cw + 1e-9));
        // A top edge exactly on a cell boundary belongs to the row below it: with cells 16 high
        // and last row 24, a top at 32 gives row 23, where without the small subtraction it would
        // give 22.
        v.row = M - static_cast<int>(std::floor((r.top() - 1e-9) / ch));
        v.cols = std::max(1, static_cast<int>(std::lround(r.w / cw)));
        v.rows = std::max(1, static_cast<int>(std::lround(r.h / ch)));
        v.visible = w->visible();
        v.focus = AppFocus() == w;
        // Not owned: the pointer is good only as long as the window lives, unlike the copied text.
        v.window = w;
        parts_.push_back(v);
    }
}

std::string FormView::at(int row, int col, int len) const {
    if (row < 0 || row >= static_cast<int>(lines_.size())) return {};
    // Substr counts from 1, columns here from 0.
    return base::Substr(lines_[row], col + 1, len);
}

std::string FormView::line(int row) const {
    return row >= 0 && row < static_cast<int>(lines_.size()) ? base::Trim(lines_[row]) : std::string();
}

// The match is exact and hidden parts count too. The pointer leads into this view and must not
// outlive it.
const PartView* FormView::find(const std::string& text) const {
    for (auto& p : parts_)
        if (p.text == text) return &p;
    return nullptr;
}

const PartView* FormView::focused() const {
    for (auto& p : parts_)
        if (p.focus) return &p;
    return nullptr;
}

std::string FormView::dump() const {
    std::string out;
    for (auto& l : lines_) out += base::Trim(l) + "\n";
    for (auto& p : parts_)
        out += "[" + std::to_string(static_cast<int>(p.kind)) + " " + std::to_string(p.row) + "," +
               std::to_string(p.col) + " " + p.text + (p.focus ? " *" : "") + "]\n";
    return out;
}

} // namespace headless
