#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"
#include "platform/event/stop.hpp"
#include "platform/qt/qt_widgets.hpp"
#include "platform/qt/text_codec.hpp"
#include "platform/window/backend.hpp"
#include "platform/window/dialogs.hpp"
#include "platform/window/edit_surface.hpp"
#include "platform/window/form.hpp"
#include "platform/window/mle.hpp"
#include "platform/window/push_button.hpp"
#include "platform/window/static_text.hpp"
#include "platform/window/tab_page.hpp"
#include "platform/window/toolkit.hpp"
#include "support/temp_dir.hpp"

using namespace window;
using namespace event;

namespace {

struct Screen {
    Form* form;
    StaticText* label;
    PushButton* button;
    EditSurface* edit;
    Mle* mle;
    TabPage* tab;

    Screen() {
        FormSetup s;
        s.title = "Prova";
        s.rows = 20;
        s.cols = 60;
        s.pos = {40, 100};
        form = CreateForm(s);
        PresSpace& ps = form->ps();
        ps.setColor(Color::index(0), Color::index(0));
        ps.box({0, 0}, {form->size().w, form->size().h}, FillMode::Fill);  // white ground
        label = form->add<StaticText>(form->cellRect(6, 2, 1, 12), StaticType::Text, "Etichetta");
        label->setColors(Color::black(), Color::index(0), true);
        button = form->add<PushButton>(form->cellRect(18, 40, 1.5, 12.5), "OK");
        edit = form->add<EditSurface>(form->cellRect(8, 10, 1, 10));
        edit->setText("ABC");
        mle = form->add<Mle>(form->cellRect(10, 30, 4, 20));
        mle->setText("riga uno\r\nriga due");
        tab = form->add<TabPage>(form->cellRect(13, 2, 2, 20), "Pagina");
        SetAppWindow(form);
        SetAppFocus(form);
        QCoreApplication::processEvents();
    }
    ~Screen() {
        SetAppFocus(nullptr);
        form->destroy();
        ClearQueue();
    }
};

void press(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
    QKeyEvent e(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &e);
}

// Dark pixels inside a rectangle given in the form's bottom-left pixels.
int darkPixels(const QImage& img, const Rect& r) {
    int n = 0;
    for (int y = int(img.height() - r.top()); y < int(img.height() - r.y); ++y)
        for (int x = int(r.x); x < int(r.right()); ++x)
            if (x >= 0 && y >= 0 && x < img.width() && y < img.height() && qGray(img.pixel(x, y)) < 100) ++n;
    return n;
}

} // namespace

TEST(QtBackend, KeysArriveInTheQueueWithTheirCodes) {
    Screen sc;
    QWidget* client = static_cast<qtui::FormWidget*>(qtui::widgetOf(*sc.form))->client();
    press(client, Qt::Key_F2);
    press(client, Qt::Key_Down, Qt::ControlModifier);
    press(client, Qt::Key_Tab, Qt::ShiftModifier);
    press(client, Qt::Key_S, Qt::AltModifier);
    press(client, Qt::Key_W, Qt::ControlModifier);
    press(client, Qt::Key_Egrave, Qt::NoModifier, QString(QChar(0x00E8)));
    press(client, Qt::Key_PageDown);
    std::vector<int> codes;
    while (QueueSize()) {
        Event e = AppEvent(0.0);
        EXPECT_EQ(e.target, sc.form);
        codes.push_back(e.code);
    }
    EXPECT_EQ(codes, (std::vector<int>{K_F2, K_CTRL_DOWN, K_SH_TAB, altLetter('S'), K_CTRL_W, 138, K_PGDN}));

    // With the multi-line edit focused, typing stays in it; Esc leaves it for the form.
    auto* text = static_cast<QPlainTextEdit*>(qtui::widgetOf(*sc.mle));
    text->setFocus();
    text->moveCursor(QTextCursor::End);
    press(text, Qt::Key_X, Qt::NoModifier, "x");
    press(text, Qt::Key_Escape);
    EXPECT_EQ(sc.mle->text(), "riga uno\r\nriga duex");
    EXPECT_TRUE(sc.mle->changedFlag());
    ASSERT_EQ(QueueSize(), 1u);
    EXPECT_EQ(AppEvent(0.0).code, K_ESC);
}

TEST(QtBackend, ButtonClickAndTabClickRunTheirActionsThroughTheQueue) {
    Screen sc;
    int pressed = 0, tabbed = 0;
    sc.button->setAction([&] { ++pressed; });
    sc.tab->setAction([&] { ++tabbed; });
    static_cast<QPushButton*>(qtui::widgetOf(*sc.button))->click();
    EXPECT_EQ(pressed, 0);  // not before the event is handed on
    Event e = AppEvent(1.0);
    EXPECT_EQ(e.code, E_ACTIVATE);
    HandleAppEvent(e);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(qtui::widgetOf(*sc.button)->focusPolicy(), Qt::NoFocus);

    sc.tab->press();
    HandleAppEvent(AppEvent(1.0));
    EXPECT_EQ(tabbed, 1);
}

TEST(QtBackend, PngShowsTextsAtTheirCells) {
    Screen sc;
    const Form& f = *sc.form;
    PresSpace& ps = sc.form->ps();
    ps.setColor(Color::black(), Color::index(0));
    ps.setFont(Font{"Verdana", f.cellHeight() - 2});
    ps.text(f.cellPoint(2, 5) + Point{0, 2}, "MMMM");   // as a label is drawn: baseline 2 above the row's bottom
    sc.form->writeAt(4, 30, "XYZ");
    testsupport::TempDir dir;
    std::string path = (dir / "form.png").string();
    ASSERT_TRUE(SavePng(*sc.form, path));
    QImage img(QString::fromStdString(path));
    ASSERT_EQ(img.width(), int(f.size().w));
    ASSERT_EQ(img.height(), int(f.size().h));

    EXPECT_GT(darkPixels(img, f.cellRect(2, 5, 1, 4)), 20);
    EXPECT_EQ(darkPixels(img, f.cellRect(0, 5, 2, 10)), 0);   // nothing above
    EXPECT_EQ(darkPixels(img, f.cellRect(3, 5, 1, 10)), 0);   // nor below
    EXPECT_EQ(darkPixels(img, f.cellRect(2, 12, 1, 10)), 0);  // nor after it
    EXPECT_GT(darkPixels(img, f.cellRect(6, 2, 1, 9)), 20);   // the static label
    EXPECT_GT(darkPixels(img, f.cellRect(4, 30, 1, 3)), 10);  // text cells
}

// Input fields one under the other keep a line of the standard background
// between them; buttons one row high (a field's list button) a pixel free
// above and below; a label wider than the room before its end is drawn
// narrower instead of losing its start.
TEST(QtBackend, FieldsAndButtonsOnAdjacentRowsStandApartAndLabelsKeepTheirStart) {
    Screen sc;
    Form& f = *sc.form;
    f.setColorSet("N/W, W+/B, B/W, R/W, N/W*");
    const CellColors field{{0, 0, 0}, {255, 255, 255}};
    for (int r : {5, 6}) f.writeAt(r, 10, "     ", field);
    PushButton* up = f.add<PushButton>(f.cellRect(5, 20, 1, 2), "v");
    PushButton* down = f.add<PushButton>(f.cellRect(6, 20, 1, 2), "v");
    PresSpace& ps = f.ps();
    ps.setColor(Color::black(), Color::index(0));
    ps.setFont(Font{"Verdana", f.cellHeight() - 2});
    ps.setTextAlign(HAlign::Right, VAlign::Base);
    ps.text(f.cellPoint(9, 10) + Point{0, 2}, "MM" + std::string(40, '.'));
    testsupport::TempDir dir;
    const std::string path = (dir / "rows.png").string();
    ASSERT_TRUE(SavePng(f, path));
    const QImage img(QString::fromStdString(path));
    auto at = [&](int x, int y) {
        const QColor c = img.pixelColor(x, y);
        return Rgb{c.red(), c.green(), c.blue()};
    };
    const int ch = int(f.cellHeight()), cw = int(f.cellWidth());
    EXPECT_EQ(at(11 * cw, 6 * ch), (Rgb{192, 192, 192}));      // the line between the two fields
    EXPECT_EQ(at(11 * cw, 6 * ch + 4), (Rgb{255, 255, 255}));  // inside the lower one
    EXPECT_EQ(at(11 * cw, 6 * ch - 4), (Rgb{255, 255, 255}));  // inside the upper one
    const QRect a = qtui::widgetOf(*up)->geometry(), b = qtui::widgetOf(*down)->geometry();
    EXPECT_EQ(a.top(), 5 * ch + 1);
    EXPECT_EQ(a.height(), ch - 2);
    EXPECT_GT(b.top(), a.bottom() + 1);
    // The letters that begin the label stand at the form's left edge, high
    // above the dots that follow them.
    int inked = 0;
    for (int x = 0; x < 8; ++x)
        for (int y = 9 * ch + 2; y < 9 * ch + 9; ++y) inked += qGray(img.pixel(x, y)) < 160;
    EXPECT_GT(inked, 4);
}

// The message boxes speak Italian whatever Qt's language: each set of
// buttons with its captions, and Esc gives the set's escape answer.
TEST(QtBackend, MessageBoxButtonsAreItalian) {
    struct Case {
        Buttons buttons;
        QStringList captions;
    } cases[] = {{Buttons::YesNo, {QString::fromUtf8("S\u00ec"), "No"}},
                 {Buttons::OkCancel, {"OK", "Annulla"}},
                 {Buttons::RetryCancel, {"Riprova", "Annulla"}},
                 {Buttons::AbortRetryIgnore, {"Interrompi", "Riprova", "Ignora"}}};
    for (const Case& c : cases) {
        QStringList seen;
        QTimer::singleShot(0, [&seen] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            for (QAbstractButton* b : box->buttons()) seen << b->text();
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(box, &esc);
        });
        const Answer a = MessageBox({"Prova", "Testo", c.buttons});
        seen.sort();
        QStringList want = c.captions;
        want.sort();
        EXPECT_EQ(seen, want) << seen.join(",").toStdString();
        EXPECT_EQ(a, escapeAnswer(c.buttons));
    }
}

// A stop asked of the process while a box waits closes it by its No, else by
// its Esc answer; a box asked afterwards answers so at once, unshown.
TEST(QtBackend, AStopClosesTheBoxThatWaitsAsLeavingWithoutDoing) {
    for (const Buttons b : {Buttons::YesNoCancel, Buttons::OkCancel, Buttons::Ok}) {
        event::clearStopRequest();
        bool shown = false;
        QTimer::singleShot(0, [&shown] {
            shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr;
            event::requestStop();
        });
        EXPECT_EQ(MessageBox({"Prova", "Salvo?", b}), stopAnswer(b));
        EXPECT_TRUE(shown);
        QTimer::singleShot(0, [&shown] { shown = QApplication::activeModalWidget() != nullptr; });
        EXPECT_EQ(MessageBox({"Prova", "Salvo?", b}), stopAnswer(b));
        QApplication::processEvents();
        EXPECT_FALSE(shown);
    }
    event::clearStopRequest();
    EXPECT_EQ(stopAnswer(Buttons::YesNoCancel), Answer::No);
    EXPECT_EQ(stopAnswer(Buttons::OkCancel), Answer::Cancel);
}
