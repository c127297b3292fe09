#include "platform/qt/qt_widgets.hpp"

#include <QPointer>

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QShowEvent>
#include <QWheelEvent>
#include <QWindow>
#include <cmath>

#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"
#include "platform/qt/qt_pictures.hpp"
#include "platform/qt/text_codec.hpp"
#include "platform/window/bitmap_part.hpp"
#include "platform/window/browse_surface.hpp"
#include "platform/window/edit_surface.hpp"
#include "platform/window/form.hpp"
#include "platform/window/mle.hpp"
#include "platform/window/push_button.hpp"
#include "platform/window/static_text.hpp"
#include "platform/window/tab_page.hpp"
#include "platform/window/toolkit.hpp"

namespace qtui {

using namespace window;

QRect qtRect(Window& w) {
    double parentH = w.parent() ? w.parent()->size().h : 0;
    Rect r = w.rect();
    return QRect(static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(parentH - r.y - r.h)),
                 static_cast<int>(std::lround(r.w)), static_cast<int>(std::lround(r.h)));
}

bool postKey(const QKeyEvent& e) {
    int code = keyCode(e);
    if (!code) return false;
    event::Event ev = KeyEvent(code);
    // A form takes keys only while it is shown: a hidden one gets none, and
    // the one that has the keyboard comes in front of any window covering it.
    if (auto* w = dynamic_cast<Window*>(ev.target)) {
        Form* f = w->kind() == Kind::Form ? static_cast<Form*>(w) : w->form();
        if (f && !f->visible()) return true;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* fw = dynamic_cast<FormWidget*>(top); fw && &fw->form() == f && !fw->ensureMapped() &&
                                                           !fw->isActiveWindow()) {
                fw->raise();
                fw->takeKeyboard();
            }
    }
    event::PostAppEvent(ev.code, ev.mp1, ev.mp2, ev.target);
    return true;
}

namespace {

QColor qc(const Color& c) {
    Rgb r = c.kind() == Color::Kind::Rgb ? c.rgbValue()
            : c.kind() == Color::Kind::System ? systemRgb(c.code()) : paletteRgb(c.code());
    return QColor(r.r, r.g, r.b);
}

base::Value cellOf(Form& f, QPoint qtPoint) {
    auto [row, col] = f.cellAt({double(qtPoint.x()), f.size().h - qtPoint.y() - 1});
    return base::Array{row, col};
}

// The point of a click on form f in its own pixels (x from the left, y from
// the bottom), beside the cell: a click near a label's edge finds the label.
base::Value pointOf(Form& f, QPoint qtPoint) {
    return base::Array{double(qtPoint.x()), f.size().h - qtPoint.y() - 1};
}

// The tab page among `clicked` and its sibling pages whose tab holds `pt`
// (a point of `clicked` in Qt's coordinates), nullptr when no tab does.
TabPage* tabUnder(TabPage& clicked, QPoint pt) {
    const QRect at = qtRect(clicked);
    const QPoint inParent = at.topLeft() + pt;
    auto holds = [&](TabPage& t) {
        const QRect r = qtRect(t);
        const double x = inParent.x() - r.x(), y = inParent.y() - r.y();
        return y >= 0 && y < t.tabHeight() && x >= r.width() * t.preOffset() / 100 &&
               x < r.width() * (100 - t.postOffset()) / 100;
    };
    if (holds(clicked)) return &clicked;
    if (Window* parent = clicked.parent())
        for (const auto& c : parent->children())
            if (c->kind() == Kind::TabPage && c.get() != &clicked && holds(static_cast<TabPage&>(*c)))
                return static_cast<TabPage*>(c.get());
    return nullptr;
}

// A browse cell's text in `box`, left-aligned. The browse's font runs a
// little wider than the form's cells that size the columns, so a text wider
// than its cell (trailing blanks aside) is narrowed to fit: a right-aligned
// figure or a two-character size is never cut off.
void drawCellText(QPainter& p, const QRectF& box, const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == QLatin1Char(' ')) --end;
    const QString shown = text.left(end);
    const double need = QFontMetricsF(p.font()).horizontalAdvance(shown);
    if (need <= box.width() || box.width() <= 0) {
        p.drawText(box, Qt::AlignVCenter | Qt::AlignLeft, text);
        return;
    }
    p.save();
    p.translate(box.left(), 0);
    p.scale(box.width() / need, 1);
    p.drawText(QRectF(0, box.top(), need, box.height()), Qt::AlignVCenter | Qt::AlignLeft, shown);
    p.restore();
}

} // namespace

// ---- forms

FormWidget::FormWidget(Form& f, QWidget* inside)
    : QWidget(inside, inside ? Qt::Widget : Qt::Window), form_(f) {
    // A window of its own without a title bar over another form (a pick list
    // under its field) gets no frame or title bar from the window manager
    // over the cells around it.
    if (!inside && !f.titleBar() && f.owner() && f.owner()->kind() == Kind::Form)
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_DeleteOnClose, false);
    client_ = new QWidget(this);
    client_->setFocusPolicy(Qt::StrongFocus);
    client_->installEventFilter(this);
    client_->setMouseTracking(false);
    setWindowTitle(toQt(f.title()));
    place();
}

DrawnMenuBar* FormWidget::menuBar() {
    if (!bar_) {
        bar_ = new DrawnMenuBar(this);
        bar_->setNativeMenuBar(false);
        bar_->show();  // the window may be shown already: a child made now must be shown too
        place();
    }
    return bar_;
}

void FormWidget::place() {
    Rect r = form_.rect();
    int barH = bar_ ? bar_->sizeHint().height() : 0;
    int w = static_cast<int>(std::lround(r.w)), h = static_cast<int>(std::lround(r.h));
    if (bar_) bar_->setGeometry(0, 0, w, barH);
    client_->setGeometry(0, barH, w, h);
    setFixedSize(w, h + barH);
    if (form_.insideOwner() && form_.owner()) {
        // Placed in the owner's cells: from its top-left corner, downwards.
        const Point at = form_.desktopPos(), o = form_.owner()->desktopPos();
        const double top = o.y + form_.owner()->size().h;
        move(static_cast<int>(std::lround(at.x - o.x)), static_cast<int>(std::lround(top - at.y - r.h)));
        return;
    }
    double Hd = DesktopSize().h;
    move(static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(Hd - r.y - r.h - barH)));
}

void FormWidget::showEvent(QShowEvent* e) {
    shown_.start();
    QWidget::showEvent(e);
}

bool FormWidget::ensureMapped() {
    // A second is far more than a map takes: before it the window may simply
    // not be on the screen yet.
    QWindow* w = windowHandle();
    if (!isVisible() || !w || w->isExposed() || !shown_.isValid() || shown_.elapsed() < 1000) return false;
    hide();
    show();
    raise();
    takeKeyboard();
    return true;
}

namespace {
QPointer<FormWidget> lastAskedKeyboard;
}

void FormWidget::takeKeyboard() {
    lastAskedKeyboard = this;
    activateWindow();
}

bool FormWidget::hasKeyboard() const {
    return isActiveWindow() || (lastAskedKeyboard == this && !QApplication::activeWindow());
}

void FormWidget::closeEvent(QCloseEvent* e) {
    // A close request is the program's to decide: it arrives as an event.
    e->ignore();
    event::PostAppEvent(event::E_CLOSE, {}, {}, &form_);
}

bool FormWidget::eventFilter(QObject* o, QEvent* e) {
    if (o != client_) return false;
    switch (e->type()) {
    case QEvent::Paint: {
        QPainter p(client_);
        auto* ps = dynamic_cast<QtPresSpace*>(&form_.ps());
        if (ps) p.drawImage(0, 0, ps->image());
        // Text cells that were written cover the graphics under them.
        QFont f = toQFont(form_.font());
        p.setFont(f);
        QFontMetricsF fm(f);
        const double cw = form_.cellWidth(), ch = form_.cellHeight();
        for (int r = 0; r < form_.rows(); ++r) {
            const std::string& line = form_.cellRow(r);
            for (int c = 0; c < form_.cols(); ++c) {
                if (!form_.cellWritten(r, c)) continue;
                CellColors col = form_.cellColors(r, c);
                QRectF cell(c * cw, r * ch, cw, ch);
                p.fillRect(cell, QColor(col.bg.r, col.bg.g, col.bg.b));
                p.setPen(QColor(col.fg.r, col.fg.g, col.fg.b));
                p.drawText(QPointF(c * cw, r * ch + (ch + fm.ascent() - fm.descent()) / 2),
                           toQt(std::string_view(&line[c], 1)));
            }
        }
        // Input fields on adjacent rows would merge into one block: a line in
        // the cells' standard background parts every two written cells, one
        // above the other, that both stand out from that background.
        const auto cellSlots = parseColorSet(form_.colorSet());
        const Rgb plain = cellSlots.empty() ? Rgb{255, 255, 255} : cellSlots[0].bg;
        auto standsOut = [&](int r, int c) { return form_.cellWritten(r, c) && !(form_.cellColors(r, c).bg == plain); };
        p.setPen(QColor(plain.r, plain.g, plain.b));
        for (int r = 1; r < form_.rows(); ++r)
            for (int c = 0; c < form_.cols(); ++c)
                if (standsOut(r, c) && standsOut(r - 1, c)) p.drawLine(QLineF(c * cw, r * ch, (c + 1) * cw - 1, r * ch));
        if (form_.cursorShape() > 0 && AppFocus() == &form_) {
            double h = form_.cursorShape() == 3 ? ch / 2 : 2;
            p.fillRect(QRectF(form_.cursorCol() * cw, (form_.cursorRow() + 1) * ch - h, cw, h), Qt::black);
        }
        return true;
    }
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(e);
        int code = me->button() == Qt::RightButton ? event::E_RBCLICK : event::E_LBCLICK;
        event::PostAppEvent(code, cellOf(form_, me->position().toPoint()), pointOf(form_, me->position().toPoint()),
                            &form_);
        return true;
    }
    case QEvent::Wheel: {
        auto* we = static_cast<QWheelEvent*>(e);
        event::PostAppEvent(event::E_WHEEL, cellOf(form_, we->position().toPoint()),
                            base::Array{0, we->angleDelta().y()}, &form_);
        return true;
    }
    default: return false;
    }
}

// ---- painted parts

PaintedPart::PaintedPart(Window& w, QWidget* parent) : QWidget(parent), w_(w) {
    setFocusPolicy(Qt::NoFocus);
}

void PaintedPart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QFont font = toQFont(w_.font());
    p.setFont(font);
    QFontMetricsF fm(font);
    const QRect all = rect();
    switch (w_.kind()) {
    case Kind::Static: {
        auto& s = static_cast<StaticText&>(w_);
        QColor face = qc(Color::system(-25));
        if (s.type() == StaticType::RaisedBox || s.type() == StaticType::RecessedBox) {
            p.fillRect(all, s.transparent() ? face : qc(s.backgroundColor()));
            bool raised = s.type() == StaticType::RaisedBox;
            p.setPen(raised ? Qt::white : QColor(128, 128, 128));
            p.drawLine(all.topLeft(), all.topRight());
            p.drawLine(all.topLeft(), all.bottomLeft());
            p.setPen(raised ? QColor(128, 128, 128) : Qt::white);
            p.drawLine(all.bottomLeft(), all.bottomRight());
            p.drawLine(all.topRight(), all.bottomRight());
        } else if (!s.transparent()) {
            p.fillRect(all, qc(s.backgroundColor()));
        }
        int h = s.halign() == HAlign::Right ? Qt::AlignRight : s.halign() == HAlign::Center ? Qt::AlignHCenter : Qt::AlignLeft;
        int v = s.valign() == VAlign::Top ? Qt::AlignTop : s.valign() == VAlign::Bottom ? Qt::AlignBottom : Qt::AlignVCenter;
        p.setPen(qc(s.foreground()));
        p.drawText(all, h | v, toQt(s.caption()));
        break;
    }
    case Kind::Edit: {
        auto& e = static_cast<EditSurface&>(w_);
        p.fillRect(all, qc(e.backgroundColor()));
        QString t = toQt(e.text());
        auto xOf = [&](int i) { return fm.horizontalAdvance(t.left(std::clamp(i, 0, int(t.size())))); };
        if (e.selLength() > 0)
            p.fillRect(QRectF(xOf(e.selStart()), 0, xOf(e.selStart() + e.selLength()) - xOf(e.selStart()), height()),
                       QColor(51, 153, 255));
        p.setPen(qc(e.foreground()));
        double base = (height() + fm.ascent() - fm.descent()) / 2;
        p.drawText(QPointF(0, base), t);
        if (e.caretShape() > 0) {
            double w = e.caretShape() == 3 ? fm.averageCharWidth() : 2;
            p.fillRect(QRectF(xOf(e.caret()), 1, w, height() - 2), Qt::black);
        }
        break;
    }
    case Kind::TabPage: {
        auto& t = static_cast<TabPage&>(w_);
        double x0 = width() * t.preOffset() / 100, x1 = width() * (100 - t.postOffset()) / 100;
        QRectF tab(x0, 0, x1 - x0, t.tabHeight());
        p.fillRect(tab, t.minimized() ? qc(Color::system(-25)) : Qt::white);
        p.setPen(Qt::black);
        p.drawRect(tab.adjusted(0, 0, -1, 0));
        // "~" marks the hot letter, shown underlined as menus show theirs.
        p.drawText(tab, Qt::AlignCenter | Qt::TextShowMnemonic, toQt(t.caption()).replace('&', "&&").replace('~', '&'));
        break;
    }
    case Kind::BitmapPart: {
        auto& b = static_cast<BitmapPart&>(w_);
        if (b.bitmap())
            p.drawImage(all, pictureImage(*b.bitmap()));
        break;
    }
    case Kind::Browse: {
        auto& b = static_cast<BrowseSurface&>(w_);
        p.fillRect(all, qc(b.backgroundColor()));
        const double rh = b.rowHeight();
        const auto shown = b.shownColumns();
        const auto& rows = b.visibleRows();
        const auto& cols = b.visibleColors();
        QPen grid(QColor(160, 160, 160));
        for (const auto& s : shown) {
            const auto& c = b.columns()[s.column - 1];
            QRectF head(s.x, 0, c.width, rh);
            p.fillRect(head, qc(Color::system(-25)));
            p.setPen(QColor(255, 255, 255));
            p.drawLine(head.topLeft(), head.topRight());
            p.setPen(QColor(128, 128, 128));
            p.drawLine(head.bottomLeft() - QPointF(0, 1), head.bottomRight() - QPointF(0, 1));
            p.drawLine(head.topRight() - QPointF(1, 0), head.bottomRight() - QPointF(1, 0));
            p.setPen(Qt::black);
            drawCellText(p, head.adjusted(2, 0, -2, 0), toQt(c.heading));
        }
        for (size_t r = 0; r < rows.size(); ++r)
            for (const auto& s : shown) {
                const size_t c = s.column - 1;
                if (c >= rows[r].size()) continue;
                QRectF cell(s.x, rh * (r + 1), b.columns()[c].width, rh);
                bool cursor = b.hilite() && int(r) + 1 == b.rowPos() && (!b.cellCursor() || s.column == b.colPos());
                p.fillRect(cell, cursor ? QColor(0, 0, 128) : qc(cols[r][c].second));
                p.setPen(grid);
                p.drawLine(cell.topRight() - QPointF(1, 0), cell.bottomRight() - QPointF(1, 0));
                p.setPen(cursor ? Qt::white : qc(cols[r][c].first));
                drawCellText(p, cell.adjusted(2, 0, -2, 0), toQt(rows[r][c]));
            }
        // The frozen columns end on a double line.
        if (b.frozenLeft() > 0 && shown.size() > size_t(b.frozenLeft())) {
            double x = shown[b.frozenLeft()].x;
            p.setPen(Qt::black);
            p.drawLine(QPointF(x - 1, 0), QPointF(x - 1, all.height()));
        }
        break;
    }
    default: break;
    }
}

void PaintedPart::mousePressEvent(QMouseEvent* e) {
    QPoint pt = e->position().toPoint();
    if (w_.kind() == Kind::TabPage) {
        // The pages lie one over the other, so the page in front takes every
        // click: the click is the page's whose tab it falls on.
        if (TabPage* hit = tabUnder(static_cast<TabPage&>(w_), pt))
            event::PostAppEvent(event::E_ACTIVATE, {}, {}, hit);
        return;
    }
    if (w_.kind() == Kind::Browse) {
        auto& b = static_cast<BrowseSurface&>(w_);
        int row = static_cast<int>(pt.y() / b.rowHeight());
        int col = b.columnAt(pt.x());
        int code = e->button() == Qt::RightButton ? event::E_RBCLICK : event::E_LBCLICK;
        event::PostAppEvent(code, base::Array{row, col}, {}, &w_);
        return;
    }
    // Clicks on labels and edit surfaces are clicks on the form's cells.
    if (Form* f = w_.form()) {
        QPoint inForm = mapTo(window(), pt);
        if (auto* fw = dynamic_cast<FormWidget*>(window())) inForm = fw->client()->mapFrom(window(), inForm);
        int code = e->button() == Qt::RightButton ? event::E_RBCLICK : event::E_LBCLICK;
        event::PostAppEvent(code, cellOf(*f, inForm), pointOf(*f, inForm), f);
    }
}

void PaintedPart::mouseDoubleClickEvent(QMouseEvent* e) {
    if (w_.kind() == Kind::Browse) event::PostAppEvent(event::E_ITEM_SELECTED, {}, {}, &w_);
    else mousePressEvent(e);
}

void PaintedPart::keyPressEvent(QKeyEvent* e) {
    if (!postKey(*e)) QWidget::keyPressEvent(e);
}

} // namespace qtui
