#include "platform/window/form.hpp"

#include <algorithm>
#include <cmath>

#include "platform/event/codes.hpp"
#include "platform/window/backend.hpp"
#include "platform/window/menu.hpp"
#include "platform/window/toolkit.hpp"

namespace window {

namespace {
std::vector<Form*>& modalList() {
    static std::vector<Form*>* list = new std::vector<Form*>;
    return *list;
}
} // namespace

const std::vector<Form*>& modalForms() { return modalList(); }

Form::Form(Window* parent, const FormSetup& s)
    : Window(parent, {s.pos.x, s.pos.y, s.cols * s.cellWidth, s.rows * s.cellHeight}),
      title_(s.title), titleBar_(s.titleBar), minMax_(s.minMaxButtons), sysMenu_(s.sysMenu),
      closeable_(s.closeable), insideOwner_(s.insideOwner && s.owner && s.owner->kind() == Kind::Form),
      border_(s.border), rows_(s.rows), cols_(s.cols), cw_(s.cellWidth),
      ch_(s.cellHeight) {
    setOwner(s.owner);
    Font f = s.font;
    if (f.family.empty()) f.family = kConsoleFont;
    if (f.height <= 0 && f.points <= 0) f.height = ch_;
    setFont(f);
    setColorSet(colorSet_);
    clearCells();
}

Form::~Form() {
    teardown();
    auto& m = modalList();
    m.erase(std::remove(m.begin(), m.end(), this), m.end());
}

void Form::realize() {
    ps_ = backend().createPresSpace(*this);
    Window::realize();
}

void Form::setTitle(std::string t) { title_ = std::move(t); changed(Change::Text); }
void Form::setTitleBar(bool on) { titleBar_ = on; changed(Change::Style); }
void Form::setBorder(Border b) { border_ = b; changed(Change::Style); }

void Form::configure(int rows, int cols, double cellWidth, double cellHeight) {
    rows_ = rows;
    cols_ = cols;
    cw_ = cellWidth;
    ch_ = cellHeight;
    clearCells();
    Rect r = rect();
    setRect({r.x, r.y, cols * cellWidth, rows * cellHeight});
    ps_->setPageSize(size());
}

std::pair<int, int> Form::cellAt(Point p) const {
    int col = static_cast<int>(std::floor(p.x / cw_));
    int row = MaxRow() - static_cast<int>(std::floor(p.y / ch_));
    return {row, col};
}

void Form::setModal(ModalState m) {
    auto& list = modalList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    modal_ = m;
    if (m == ModalState::ApplicationModal) list.push_back(this);
    changed(Change::Modal);
}

void Form::setPointer(Pointer p) { pointer_ = p; changed(Change::Pointer); }
void Form::toFront() { changed(Change::Visibility); }

void Form::setColorSet(std::string colors) {
    colorSet_ = std::move(colors);
    slots_ = parseColorSet(colorSet_);
}

void Form::writeAt(int row, int col, std::string_view text, int slot) {
    writeAt(row, col, text, slot >= 0 && slot < static_cast<int>(slots_.size()) ? slots_[slot] : CellColors{});
}

void Form::writeAt(int row, int col, std::string_view text, CellColors c) {
    curRow_ = row;
    curCol_ = col + static_cast<int>(text.size());
    if (row < 0 || row >= rows_) return;
    for (size_t i = 0; i < text.size(); ++i) {
        int x = col + static_cast<int>(i);
        if (x < 0) continue;
        if (x >= cols_) break;
        cells_[row][x] = text[i];
        written_[row][x] = 1;
        colors_[row][x] = c;
    }
    changed(Change::Content);
}

void Form::addLabel(Label l) {
    // A label written again over the same place replaces the one before.
    std::erase_if(labels_, [&l](const Label& o) { return o.row == l.row && o.left < l.right && l.left < o.right; });
    labels_.push_back(l);
}

void Form::clearCells() {
    CellColors c = slots_.empty() ? CellColors{} : slots_[0];
    cells_.assign(rows_, std::string(cols_, ' '));
    colors_.assign(rows_, std::vector<CellColors>(cols_, c));
    written_.assign(rows_, std::string(cols_, '\0'));
    curRow_ = curCol_ = 0;
    changed(Change::Content);
}

void Form::setCursor(int row, int col) {
    curRow_ = row;
    curCol_ = col;
    changed(Change::Content);
}

void Form::setCursorShape(int shape) {
    cursorShape_ = shape;
    changed(Change::Content);
}

Menu& Form::menuBar() {
    if (!menuBar_) menuBar_ = add<Menu>(true);
    return *menuBar_;
}

bool Form::handleEvent(const event::Event& e) {
    if (e.code == event::E_CLOSE && closeAction_) {
        closeAction_();
        return true;
    }
    return false;
}

Form* CreateForm(const FormSetup& setup) { return Desktop().add<Form>(setup); }

} // namespace window
