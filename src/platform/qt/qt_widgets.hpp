#pragma once
// The Qt widgets behind the toolkit's windows (internal to the Qt backend).
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>
#include <functional>

#include "platform/qt/qt_menu.hpp"
#include "platform/qt/qt_pres_space.hpp"
#include "platform/window/window.hpp"

namespace qtui {

// The QWidget that shows a toolkit window, nullptr when it has none.
QWidget* widgetOf(window::Window& w);
// Pixel rectangle of a toolkit window inside its Qt parent (y flipped).
QRect qtRect(window::Window& w);
// Posts a key press for the toolkit, addressed as the keyboard addresses it.
// True when the key had a code.
bool postKey(const QKeyEvent& e);

// A form: the cell area (and the menu bar above it for a main window).
class FormWidget : public QWidget {
public:
    // `inside`: the client of the owner's window, for a form drawn inside it.
    FormWidget(window::Form& f, QWidget* inside = nullptr);
    window::Form& form() { return form_; }
    QWidget* client() { return client_; }
    DrawnMenuBar* menuBar();
    void place();
    // A form shown a while ago that the screen still does not show (a window
    // manager that lost its map between a hide and a show) is shown again,
    // in front; true when it had to be.
    bool ensureMapped();
    // Asks for the keyboard (it comes once the window is on the screen).
    void takeKeyboard();
    // Whether the keyboard is this window's, or was last asked for by it and
    // has reached no window since (a window manager-less screen hands it on
    // to nobody while a window is hidden and shown again).
    bool hasKeyboard() const;

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    window::Form& form_;
    QWidget* client_;
    DrawnMenuBar* bar_ = nullptr;
    QElapsedTimer shown_;
};

// A custom-painted part (labels, boxes, edit surface, tab page, bitmap, browse).
class PaintedPart : public QWidget {
public:
    PaintedPart(window::Window& w, QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    window::Window& w_;
};

} // namespace qtui
