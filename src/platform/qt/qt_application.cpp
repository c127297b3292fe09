#include "platform/qt/qt_application.hpp"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QTranslator>
#include <cmath>

#include "platform/base/whole_file.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"
#include "platform/event/stop.hpp"
#include "platform/qt/qt_pictures.hpp"
#include "platform/qt/qt_print.hpp"
#include "platform/qt/qt_widgets.hpp"
#include "platform/qt/text_codec.hpp"
#include "platform/window/backend.hpp"
#include "platform/window/browse_surface.hpp"
#include "platform/window/mle.hpp"
#include "platform/window/push_button.hpp"
#include "platform/window/toolkit.hpp"

namespace qtui {

using namespace window;

namespace {

void keyboardToTheFocusForm();

// Every Qt peer shows its window through one widget.
class QtPeer : public Peer {
public:
    explicit QtPeer(Window& w) : w_(w) {}
    virtual QWidget* widget() = 0;

protected:
    Window& w_;
};

class FormPeer : public QtPeer {
public:
    explicit FormPeer(Form& f) : QtPeer(f), widget_(new FormWidget(f, insideWidget(f))) {
        if (auto* ps = dynamic_cast<QtPresSpace*>(&f.ps()))
            ps->onDraw = [c = widget_->client()] { c->update(); };
        // The window goes on the screen once the program next waits for
        // events, when the form has its modality: shown at once, a form made
        // modal right after was unmapped and mapped again before the window
        // manager had framed it, and now and then it stayed off the screen.
        QTimer::singleShot(0, widget_, [this] { showPending(); });
    }
    // Puts the window on the screen now when the form is shown and the
    // window not yet (a menu that pops up on it at once needs it there).
    void showPending() {
        if (!w_.visible() || widget_->isVisible()) return;
        // A dialog open by then (a message box, whose own wait runs this)
        // keeps the keyboard: the form, modal too, would lock it out. The
        // form comes once the dialog has gone, if it is still there.
        if (QWidget* modal = QApplication::activeModalWidget(); modal && !dynamic_cast<FormWidget*>(modal)) {
            QTimer::singleShot(50, widget_, [this] { showPending(); });
            return;
        }
        widget_->show();
        widget_->raise();
        widget_->takeKeyboard();
    }
    // A form drawn inside its owner's window goes with that window when the
    // owner goes first (an error closing the forms): nothing is left to delete.
    ~FormPeer() override {
        const bool keyboard = widget_ && widget_->hasKeyboard();
        delete widget_.data();
        if (keyboard) keyboardToTheFocusForm();
    }
    QWidget* widget() override { return widget_; }
    FormWidget* form() { return widget_; }
    void update(Change c) override {
        Form& f = static_cast<Form&>(w_);
        if (!widget_) return;
        switch (c) {
        case Change::Geometry:
            if (auto* ps = dynamic_cast<QtPresSpace*>(&f.ps());
                ps && (ps->image().width() != int(f.size().w) || ps->image().height() != int(f.size().h)))
                ps->fitImage();
            widget_->place();
            break;
        case Change::Visibility: {
            const bool keyboard = !f.visible() && widget_->hasKeyboard();
            widget_->setVisible(f.visible());
            if (f.visible()) widget_->raise();
            if (keyboard) keyboardToTheFocusForm();
            break;
        }
        case Change::Text: widget_->setWindowTitle(toQt(f.title())); break;
        case Change::Modal: {
            // A form inside its owner's window is modal to the program only.
            if (f.insideOwner()) break;
            // Qt takes a window's modality only when it is shown: a form shown
            // already is shown again, or the windows below it (the main window
            // with its menu bar) would still take clicks and keys.
            const Qt::WindowModality m =
                f.modal() == ModalState::ApplicationModal ? Qt::ApplicationModal : Qt::NonModal;
            if (widget_->windowModality() == m) break;
            // With no window manager the keyboard goes nowhere when the window
            // is hidden: it takes it back once shown again, if it had it.
            const bool shown = widget_->isVisible();
            const bool keyboard = widget_->hasKeyboard();
            if (shown) widget_->hide();
            widget_->setWindowModality(m);
            if (shown) {
                widget_->show();
                widget_->raise();
                if (keyboard) widget_->takeKeyboard();
            }
            break;
        }
        case Change::Pointer:
            widget_->setCursor(f.pointer() == Pointer::Wait ? Qt::WaitCursor : Qt::ArrowCursor);
            break;
        case Change::Focus:
            if (AppFocus() == &f) widget_->client()->setFocus();
            widget_->client()->update();
            break;
        default: widget_->client()->update(); break;
        }
    }

private:
    // The client of the owner's window a form drawn inside it lies in.
    static QWidget* insideWidget(Form& f) {
        if (!f.insideOwner() || !f.owner()) return nullptr;
        auto* owner = dynamic_cast<FormPeer*>(f.owner()->peer());
        return owner && owner->form() ? owner->form()->client() : nullptr;
    }

    QPointer<FormWidget> widget_;
};

// A window that had the keyboard went (the login, a form closed). A window
// manager hands the keyboard to the window now in front; on a screen with
// none (the run command's virtual one) nobody does, and the keys typed next
// would reach no window, Alt and the menu letters included. The form the
// program has its focus on takes it then (its owner's window, for a form
// drawn inside it), once the window gone has let go of it. When that form is
// gone too (a form closed leaves the focus on nothing) or not on the screen,
// the program's current form takes it, and failing that the window with the
// menu bar; nothing else is ever given the keyboard.
void keyboardToTheFocusForm() {
    QTimer::singleShot(0, qApp, [] {
        if (QWidget* active = QApplication::activeWindow(); active && active->isVisible()) return;
        if (QApplication::activeModalWidget() && !dynamic_cast<FormWidget*>(QApplication::activeModalWidget())) return;
        auto formOf = [](Window* w) -> Form* {
            Form* f = !w ? nullptr : w->kind() == Kind::Form ? static_cast<Form*>(w) : w->form();
            // A form drawn inside its owner's window: that window.
            while (f && f->insideOwner() && f->owner()) {
                Window* o = f->owner();
                f = o->kind() == Kind::Form ? static_cast<Form*>(o) : o->form();
            }
            return f;
        };
        auto shownWidget = [](const Form* wanted) -> FormWidget* {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* fw = dynamic_cast<FormWidget*>(top); fw && fw->isVisible())
                    if (wanted ? &fw->form() == wanted : fw->form().menuBarIfAny() != nullptr) return fw;
            return nullptr;
        };
        FormWidget* to = nullptr;
        if (Form* f = formOf(AppFocus())) to = shownWidget(f);
        if (!to)
            if (Form* f = formOf(AppWindow())) to = shownWidget(f);
        if (!to) to = shownWidget(nullptr);
        if (!to) return;
        to->raise();
        to->takeKeyboard();
    });
}

// Every form made but not yet on the screen goes there now, before a dialog
// opens over it: the dialog comes in front of the form it asks about.
void showPendingForms() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* fw = dynamic_cast<FormWidget*>(top))
            if (auto* fp = dynamic_cast<FormPeer*>(fw->form().peer())) fp->showPending();
}

QWidget* parentWidget(Window& w) {
    Window* p = w.parent();
    if (!p || !p->peer()) return nullptr;
    if (auto* fp = dynamic_cast<FormPeer*>(p->peer())) return fp->form()->client();
    return widgetOf(*p);
}

class PartPeer : public QtPeer {
public:
    PartPeer(Window& w, QWidget* widget) : QtPeer(w), widget_(widget) {
        update(Change::Geometry);
        update(Change::Style);
        update(Change::Text);
        widget_->show();
    }
    ~PartPeer() override { delete widget_; }
    QWidget* widget() override { return widget_; }
    void update(Change c) override {
        switch (c) {
        case Change::Geometry: widget_->setGeometry(qtRect(w_)); break;
        case Change::Visibility: widget_->setVisible(w_.visible()); break;
        case Change::Focus:
            if (AppFocus() == &w_) widget_->setFocus();
            widget_->update();
            break;
        default: sync(c); widget_->update(); break;
        }
    }

protected:
    virtual void sync(Change) {}
    QWidget* widget_;
};

class ButtonPeer : public PartPeer {
public:
    ButtonPeer(PushButton& b, QWidget* parent) : PartPeer(b, new QPushButton(parent)) {
        auto* q = static_cast<QPushButton*>(widget_);
        QObject::connect(q, &QPushButton::clicked, [&b] { event::PostAppEvent(event::E_ACTIVATE, {}, {}, &b); });
        update(Change::Geometry);
        sync(Change::Text);
    }
    void update(Change c) override {
        PartPeer::update(c);
        // A button one text row high (a field's list or lookup button) keeps a
        // pixel free above and below, so that the buttons of fields on
        // adjacent rows stand apart.
        if (c == Change::Geometry) {
            const Form* f = w_.form();
            if (f && w_.size().h <= f->cellHeight()) widget_->setGeometry(qtRect(w_).adjusted(0, 1, 0, -1));
            sync(Change::Style);
        }
    }
    void sync(Change) override {
        auto& b = static_cast<PushButton&>(w_);
        auto* q = static_cast<QPushButton*>(widget_);
        q->setFocusPolicy(b.pointerFocus() ? Qt::StrongFocus : Qt::NoFocus);
        q->setFont(toQFont(b.font()));
        if (b.picture()) {
            q->setText({});
            q->setIcon(QIcon(QPixmap::fromImage(pictureImage(*b.picture()))));
            q->setIconSize(q->size());
        } else {
            q->setIcon({});
            q->setText(b.pictureId() && b.caption().empty() ? toQt(b.pictureWords())
                                                            : toQt(b.caption()).replace('~', '&'));
        }
    }
};

QString crlfToQt(const std::string& s) { return toQt(s).replace("\r\n", "\n"); }

class MlePeer : public PartPeer {
public:
    MlePeer(Mle& m, QWidget* parent) : PartPeer(m, new QPlainTextEdit(parent)) {
        auto* q = static_cast<QPlainTextEdit*>(widget_);
        QObject::connect(q, &QPlainTextEdit::textChanged, [this, &m, q] {
            if (!syncing_) m.userEdited(fromQt(q->toPlainText().replace("\n", "\r\n")));
        });
        sync(Change::Style);
        sync(Change::Text);
    }
    void sync(Change c) override {
        auto& m = static_cast<Mle&>(w_);
        auto* q = static_cast<QPlainTextEdit*>(widget_);
        if (c == Change::Text && q->toPlainText() != crlfToQt(m.text())) {
            syncing_ = true;
            q->setPlainText(crlfToQt(m.text()));
            syncing_ = false;
        }
        if (c == Change::Style) {
            q->setReadOnly(!m.editable());
            q->setLineWrapMode(m.wordWrap() ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
            q->setHorizontalScrollBarPolicy(m.horizScroll() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
            q->setFrameStyle(m.border() ? QFrame::StyledPanel : QFrame::NoFrame);
            q->setTabChangesFocus(m.ignoreTab());
            q->setFont(toQFont(m.font()));
        }
    }

private:
    bool syncing_ = false;
};

// A browse: the painted grid with a vertical scroll bar at its right edge. The
// bar shows the source's position in percent, never a count of rows; its
// arrows and page areas move the browse a row or a page, and the thumb, once
// let go, takes it to that percent (the rows do not follow while it is dragged).
class BrowsePeer : public PartPeer {
public:
    static constexpr int kBarWidth = 21;

    BrowsePeer(BrowseSurface& b, QWidget* parent)
        : PartPeer(b, new PaintedPart(b, parent)), bar_(new QScrollBar(Qt::Vertical, widget_)) {
        bar_->setRange(1, 100);
        bar_->setPageStep(10);
        bar_->setTracking(false);
        bar_->setFocusPolicy(Qt::NoFocus);
        // Its own menu would speak English and move by the bar's steps, not the data's.
        bar_->setContextMenuPolicy(Qt::NoContextMenu);
        QObject::connect(bar_, &QAbstractSlider::actionTriggered, [this, &b](int action) { scroll(b, action); });
        placeBar();
        syncBar();
        bar_->show();  // the grid is already shown: a child made now must be shown too
    }
    void update(Change c) override {
        PartPeer::update(c);
        if (c == Change::Geometry) placeBar();
        if (c == Change::Content) syncBar();
    }

private:
    void placeBar() { bar_->setGeometry(widget_->width() - kBarWidth, 0, kBarWidth, widget_->height()); }
    void syncBar() {
        const int pos = static_cast<BrowseSurface&>(w_).scrollPosition();
        bar_->setEnabled(pos > 0);
        if (pos > 0 && !bar_->isSliderDown()) bar_->setValue(pos);
    }
    void scroll(BrowseSurface& b, int action) {
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: b.down(); break;
        case QAbstractSlider::SliderSingleStepSub: b.up(); break;
        case QAbstractSlider::SliderPageStepAdd: b.pageDown(); break;
        case QAbstractSlider::SliderPageStepSub: b.pageUp(); break;
        case QAbstractSlider::SliderToMinimum: b.goTop(); break;
        case QAbstractSlider::SliderToMaximum: b.goBottom(); break;
        case QAbstractSlider::SliderMove:
            if (bar_->isSliderDown()) return;
            b.scrollTo(bar_->sliderPosition());
            break;
        default: return;
        }
        // The bar settles where the source says it now is, not where the step put it.
        syncBar();
    }
    QScrollBar* bar_;
};

// A menu bar or a pop-up. A menu that draws its items keeps the hot letter of
// each caption but not its shortcut text: the callbacks show that, and the
// native layout must not widen the items for it.
class MenuPeer : public QtPeer {
public:
    explicit MenuPeer(Menu& m) : QtPeer(m), m_(m), bar_(m.isBar()) {
        if (!bar_) menu_ = new DrawnMenu(parentWidget(m));
        rebuild();
    }
    // The toolkit menu is going (this peer goes with it): the widgets must not
    // ask it anything more while they are taken down.
    ~MenuPeer() override {
        if (menu_) {
            menu_->owner().setSource(*menu_, nullptr);
            delete menu_;
        } else if (FormWidget* f = bar_ ? barForm() : nullptr) {
            f->menuBar()->owner().setSource(*f->menuBar(), nullptr);
        }
    }
    QWidget* widget() override {
        if (menu_) return menu_;
        FormWidget* f = barForm();
        return f ? f->menuBar() : nullptr;
    }
    QMenu* menu() { return menu_; }
    void update(Change) override { rebuild(); }
    void rebuild() {
        if (m_.isBar()) {
            FormWidget* f = barForm();
            if (!f) return;
            DrawnMenuBar* b = f->menuBar();
            b->clear();
            b->owner().setSource(*b, &m_);
            fill(b);
            f->place();
        } else {
            menu_->clear();
            menu_->owner().setSource(*menu_, &m_);
            menu_->setTitle(toQt(m_.title()).replace('~', '&'));
            fill(menu_);
        }
    }

private:
    // The form a menu bar belongs to.
    FormWidget* barForm() const {
        auto* fp = m_.parent() ? dynamic_cast<FormPeer*>(m_.parent()->peer()) : nullptr;
        return fp ? fp->form() : nullptr;
    }
    template <class W> void fill(W* w) {
        for (int i = 1; i <= m_.itemCount(); ++i) {
            const MenuItem& it = m_.item(i);
            QAction* a = nullptr;
            if (it.kind == ItemKind::Separator) {
                a = w->addSeparator();
            } else if (it.kind == ItemKind::Submenu && it.submenu) {
                if (auto* sp = dynamic_cast<MenuPeer*>(it.submenu->peer())) {
                    sp->rebuild();
                    a = w->addMenu(sp->menu());
                }
            } else {
                QString text = toQt(it.caption).replace('&', "&&").replace('~', '&');
                if (m_.drawsItems()) text = text.section('\t', 0, 0);
                a = w->addAction(text);
                Menu* m = &m_;
                QObject::connect(a, &QAction::triggered, [m, i] { m->select(i); });
            }
            if (!a) continue;
            if (it.kind != ItemKind::Separator) a->setEnabled(it.enabled);
            setItemPos(a, i);
        }
    }
    Menu& m_;
    bool bar_;
    DrawnMenu* menu_ = nullptr;
};

// A picture written as PNG bytes through the whole-file writer (Qt opens no
// file by its name).
bool writePng(const QImage& image, const std::string& path) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) return false;
    return base::writeWholeFile(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

class QtBackend : public Backend, public event::Pump {
public:
    Size desktopSize() override {
        QRect g = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect(0, 0, 1024, 768);
        return {double(g.width()), double(g.height())};
    }
    std::unique_ptr<Peer> createPeer(Window& w) override {
        if (w.kind() == Kind::Desktop) return nullptr;
        if (w.kind() == Kind::Form) return std::make_unique<FormPeer>(static_cast<Form&>(w));
        if (w.kind() == Kind::Menu) return std::make_unique<MenuPeer>(static_cast<Menu&>(w));
        QWidget* parent = parentWidget(w);
        if (!parent) return nullptr;
        switch (w.kind()) {
        case Kind::PushButton: return std::make_unique<ButtonPeer>(static_cast<PushButton&>(w), parent);
        case Kind::Mle: return std::make_unique<MlePeer>(static_cast<Mle&>(w), parent);
        case Kind::Browse: return std::make_unique<BrowsePeer>(static_cast<BrowseSurface&>(w), parent);
        default: return std::make_unique<PartPeer>(w, new PaintedPart(w, parent));
        }
    }
    std::unique_ptr<PresSpace> createPresSpace(Form& f) override { return std::make_unique<QtPresSpace>(f.size()); }
    void popupMenu(Menu& menu, Window& on, Point at) override {
        auto* mp = dynamic_cast<MenuPeer*>(menu.peer());
        QWidget* w = on.kind() == Kind::Form && on.peer() ? static_cast<FormPeer*>(on.peer())->form()->client()
                                                           : widgetOf(on);
        if (!mp || !mp->menu() || !w) return;
        if (Form* f = on.kind() == Kind::Form ? static_cast<Form*>(&on) : on.form())
            if (auto* fp = dynamic_cast<FormPeer*>(f->peer())) fp->showPending();
        mp->rebuild();
        mp->menu()->popup(w->mapToGlobal(QPoint(int(at.x), int(on.size().h - at.y))));
    }
    Answer messageBox(const MessageBoxRequest& s) override {
        showPendingForms();
        QMessageBox box;
        box.setWindowTitle(toQt(s.title));
        box.setText(crlfToQt(s.text));
        static const QMessageBox::Icon icons[] = {QMessageBox::NoIcon, QMessageBox::Critical, QMessageBox::Question,
                                                  QMessageBox::Warning, QMessageBox::Information};
        box.setIcon(icons[static_cast<int>(s.icon)]);
        std::vector<std::pair<QPushButton*, Answer>> buttons;
        for (Answer a : buttonsOf(s.buttons)) {
            // The program's own Italian captions, whatever Qt's language.
            static const std::pair<const char*, QMessageBox::ButtonRole> captions[] = {
                {"", QMessageBox::InvalidRole},          {"OK", QMessageBox::AcceptRole},
                {"Annulla", QMessageBox::RejectRole},    {"Interrompi", QMessageBox::RejectRole},
                {"Riprova", QMessageBox::AcceptRole},    {"Ignora", QMessageBox::AcceptRole},
                {"S\u00ec", QMessageBox::YesRole},       {"No", QMessageBox::NoRole}};
            const auto& [caption, role] = captions[static_cast<int>(a)];
            buttons.emplace_back(box.addButton(QString::fromUtf8(caption), role), a);
        }
        int def = std::clamp(s.defaultButton, 1, int(buttons.size())) - 1;
        box.setDefaultButton(buttons[def].first);
        Answer esc = escapeAnswer(s.buttons);
        for (auto& [b, a] : buttons)
            if (a == esc) box.setEscapeButton(b);
        box.exec();
        keyboardToTheFocusForm();
        for (auto& [b, a] : buttons)
            if (box.clickedButton() == b) return a;
        return esc;
    }
    std::optional<std::string> fileDialog(const FileDialogRequest& s) override {
        showPendingForms();
        QStringList filters;
        for (auto& f : s.filters) {
            QStringList pats;
            for (auto& p : f.patterns) pats << toQt(p);
            filters << toQt(f.name) + " (" + pats.join(' ') + ")";
        }
        QString start = toQt(s.folder.empty() ? s.fileName : s.folder + "/" + s.fileName);
        QString path = s.save ? QFileDialog::getSaveFileName(nullptr, toQt(s.title), start, filters.join(";;"))
                              : QFileDialog::getOpenFileName(nullptr, toQt(s.title), start, filters.join(";;"));
        keyboardToTheFocusForm();
        if (path.isEmpty()) return std::nullopt;
        return fromQt(path);
    }
    std::optional<PrinterChoice> printerDialog(const PrinterDialogRequest& s) override {
        showPendingForms();
        QDialog d;
        d.setWindowTitle("Stampa");
        auto* lay = new QFormLayout(&d);
        auto* list = new QComboBox(&d);
        for (auto& p : s.printers) list->addItem(toQt(p));
        if (!s.printer.empty()) list->setCurrentText(toQt(s.printer));
        auto* copies = new QSpinBox(&d);
        copies->setRange(1, 999);
        copies->setValue(std::max(1, s.copies));
        lay->addRow("Stampante", list);
        lay->addRow("Copie", copies);
        auto* bb = new QDialogButtonBox(&d);
        bb->addButton("OK", QDialogButtonBox::AcceptRole);
        bb->addButton("Annulla", QDialogButtonBox::RejectRole);
        QObject::connect(bb, &QDialogButtonBox::accepted, &d, &QDialog::accept);
        QObject::connect(bb, &QDialogButtonBox::rejected, &d, &QDialog::reject);
        lay->addRow(bb);
        const int done = d.exec();
        keyboardToTheFocusForm();
        if (done != QDialog::Accepted || list->count() == 0) return std::nullopt;
        return PrinterChoice{fromQt(list->currentText()), copies->value()};
    }
    std::string clipboardText() override { return fromQt(QGuiApplication::clipboard()->text()); }
    void setClipboardText(const std::string& t) override { QGuiApplication::clipboard()->setText(toQt(t)); }
    void tone(double, double) override { QApplication::beep(); }
    bool savePng(Window& w, const std::string& path) override {
        QWidget* widget = w.kind() == Kind::Form && w.peer() ? static_cast<FormPeer*>(w.peer())->form()->client()
                                                              : widgetOf(w);
        if (!widget) return false;
        QCoreApplication::processEvents();
        return writePng(widget->grab().toImage(), path);
    }

    bool saveScreenPng(const std::string& path) override {
        QCoreApplication::processEvents();
        const Size d = desktopSize();
        QImage screen(int(d.w), int(d.h), QImage::Format_RGB32);
        screen.fill(QColor(0, 0, 0));
        QPainter p(&screen);
        // Windows first, each with its menu bar as the bar paints itself, then
        // the pop-up menus over them, each where it stands.
        for (bool popups : {false, true})
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (!w->isVisible() || (qobject_cast<QMenu*>(w) != nullptr) != popups) continue;
                p.drawPixmap(w->mapToGlobal(QPoint(0, 0)), w->grab());
                for (QMenuBar* bar : w->findChildren<QMenuBar*>())
                    if (bar->isVisible()) p.drawPixmap(bar->mapToGlobal(QPoint(0, 0)), bar->grab());
            }
        p.end();
        return writePng(screen, path);
    }

    void wait(std::optional<double> seconds) override {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // The form that reads is on the screen before it takes keys.
        if (auto* f = dynamic_cast<Form*>(AppWindow()); f && f->visible())
            if (auto* fp = dynamic_cast<FormPeer*>(f->peer())) fp->form()->ensureMapped();
        if (event::QueueSize() > 0 || (seconds && *seconds <= 0)) return;
        QTimer wake;
        if (seconds) {
            wake.setSingleShot(true);
            wake.start(static_cast<int>(std::ceil(*seconds * 1000)));
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
};

// Key presses anywhere in a form go to the queue, except inside a multi-line
// edit, which edits natively and hands on only the keys that leave it.
class KeyFilter : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || !dynamic_cast<FormWidget*>(w->window())) return false;
        auto* ke = static_cast<QKeyEvent*>(e);
        if (qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w->parentWidget())) {
            int code = keyCode(*ke);
            bool leaves = code == event::K_ESC || code == event::K_TAB || code == event::K_SH_TAB ||
                          (code >= event::K_F1 && code <= event::K_F12) || code >= event::kVirtual + event::kAlt;
            if (!leaves) return false;
            auto* fw = static_cast<FormWidget*>(w->window());
            event::PostAppEvent(code, {}, {}, &fw->form());
            return true;
        }
        return postKey(*ke);
    }
};

} // namespace

QWidget* widgetOf(Window& w) {
    auto* p = dynamic_cast<QtPeer*>(w.peer());
    return p ? p->widget() : nullptr;
}

struct Application::Impl {
    QApplication app;
    QTranslator italian;
    QtBackend backend;
    KeyFilter keys;
    QtPrintService prints;
    // A stop asked of the process closes the system's own dialog that waits
    // (a box by its stop answer, the print or file dialog as cancelled):
    // those wait outside the program's queue, where the stop is never seen.
    QTimer stopLook;
    Impl(int& argc, char** argv) : app(argc, argv) {
        // Qt's own dialogs (print, files) and texts speak the program's language.
        if (italian.load(QLocale(QLocale::Italian, QLocale::Italy), "qtbase", "_",
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            app.installTranslator(&italian);
    }
};

Application::Application(int& argc, char** argv) : impl_(std::make_unique<Impl>(argc, argv)) {
    impl_->app.installEventFilter(&impl_->keys);
    QObject::connect(&impl_->stopLook, &QTimer::timeout, [] {
        if (!event::stopRequested()) return;
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            QAbstractButton* leave = box->escapeButton();
            for (QAbstractButton* b : box->buttons())
                if (box->buttonRole(b) == QMessageBox::NoRole) leave = b;  // window::stopAnswer
            if (leave) leave->click();
            else box->reject();
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
        }
    });
    impl_->stopLook.start(250);
    setBackend(&impl_->backend);
    event::setPump(&impl_->backend);
    prn::setPrintService(&impl_->prints);
}

Application::~Application() {
    Desktop().destroyChildren();
    prn::setPrintService(nullptr);
    event::setPump(nullptr);
    setBackend(nullptr);
}

} // namespace qtui
