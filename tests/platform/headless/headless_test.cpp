/*
 * Runs the window toolkit and its event queue with no screen: keys, clicks and dialog answers are
 * scripted on a Headless object, and time comes from a FakeClock. A test builds a form, makes it
 * the application window with the focus, queues its input, then takes events off one at a time and
 * checks what arrived where. The clock, the queue, the bound keys and the desktop's children are
 * shared by the whole process, so the fixture resets them around each test. Waits may be nested,
 * since a button's action can read the same queue as the loop that ran it.
 */
#include <gtest/gtest.h>

#include "platform/base/error.hpp"
#include "platform/event/clock.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/event/queue.hpp"
#include "platform/headless/form_view.hpp"
#include "platform/headless/headless.hpp"
#include "platform/window/menu.hpp"
#include "platform/window/mle.hpp"
#include "platform/window/push_button.hpp"
#include "platform/window/static_text.hpp"
#include "platform/window/toolkit.hpp"

using namespace window;
using namespace event;
using headless::Headless;

namespace {

// A form that notes every event handed to it.
class SpyForm : public Form {
public:
    using Form::Form;
    // The code is noted before the base class sees the event, so it is kept whatever the base
    // returns.
    bool handleEvent(const Event& e) override {
        seen.push_back(e.code);
        return Form::handleEvent(e);
    }
    std::vector<int> seen;
};

FormSetup setup(const std::string& title, int rows, int cols, Point pos = {}) {
    FormSetup s;
    s.title = title;
    s.rows = rows;
    s.cols = cols;
    s.pos = pos;
    return s;
}

// GoogleTest builds a new fixture object for each test, so the clock starts again at 0 and no
// scripted input carries over in the Headless object.
class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override {
        setClock(&clock);
        ClearQueue();
        boundEvents().clear();
    }
    // Handlers bound by a test may capture its locals by reference, and those are gone by now, so
    // they are dropped here. The clock has to be uninstalled before the fixture's own member,
    // whose address was handed out in SetUp, is destroyed.
    void TearDown() override {
        Desktop().destroyChildren();
        ClearQueue();
        boundEvents().clear();
        setClock(nullptr);
    }
    // One turn of the main loop.
    void turn() { HandleAppEvent(AppEvent()); }

    FakeClock clock{0};
    Headless hl;
};

} // namespace

TEST_F(HeadlessTest, BoundKeyNeverReachesTheWindowOthersDo) {
    auto* f = Desktop().add<SpyForm>(setup("A", 10, 40));
    SetAppWindow(f);
    SetAppFocus(f);
    int lookups = 0;
    // The handler receives the target that has the focus, here the form. F2 stops at this lookup,
    // so the form notes two codes for three queued keys.
    boundEvents().bind(K_F2, [&](auto&, auto&, EventTarget* t) {
        EXPECT_EQ(t, f);
        ++lookups;
        return base::Value();
    });
    hl.type("a");
    hl.script(K_F2);
    hl.script(K_ENTER);
    for (int i = 0; i < 3; ++i) turn();
    EXPECT_EQ(lookups, 1);
    EXPECT_EQ(f->seen, (std::vector<int>{'a', K_ENTER}));
    EXPECT_THROW(AppEvent(), base::RuntimeError);  // nothing left: a screen would wait forever
}

// The callback itself posts the key that ends the wait. The fake clock moves from 0 to 600, where
// the timer fires, and the read returns there instead of lasting until 1000. The second read times
// out with code 0 at 700, before another 600 could pass, so the tick count stays at 1.
TEST_F(HeadlessTest, IdleTimerFiresWhileAReadWaits) {
    int ticks = 0;
    int id = SetTimer(600, [&] {
        ++ticks;
        PostAppEvent(K_ESC);
    });
    EXPECT_EQ(AppEvent(1000).code, K_ESC);
    EXPECT_DOUBLE_EQ(clock.now(), 600);
    EXPECT_EQ(AppEvent(100).code, 0);
    EXPECT_EQ(ticks, 1);
    // The callback holds a reference to a local of this test, so the timer must not outlive it.
    KillTimer(id);
}

// The queue holds the button click, then x, then y. Handling the click runs the action, whose
// inner read takes x; the outer read resumes after the action returns and gets y.
TEST_F(HeadlessTest, NestedModalWaitsAndFocusComesBack) {
    Form* a = CreateForm(setup("A", 10, 40));
    a->setModal(ModalState::ApplicationModal);
    SetAppWindow(a);
    SetAppFocus(a);
    auto* openB = a->add<PushButton>(Rect{0, 0, 100, 24}, "B");
    int inner = 0, outer = 0;
    bool refusedWhileB = true;
    openB->setAction([&] {
        // Saved before B takes over, since the two Set calls below replace both the window and the
        // focus that the end of the test expects to find again on A.
        FocusState saved = SaveFocus();
        Form* b = CreateForm(setup("B", 5, 20));
        b->setOwner(a);
        b->setModal(ModalState::ApplicationModal);
        SetAppWindow(b);
        SetAppFocus(b);
        refusedWhileB = !hl.click(*openB);  // A takes no input while B is open
        inner = AppEvent().code;            // a nested wait on the same queue
        // B has to give up its modal state and go before the focus is restored; the final click on
        // A's button is accepted because nothing blocks A any more.
        b->setModal(ModalState::Modeless);
        b->destroy();
        RestoreFocus(saved);
    });
    ASSERT_TRUE(hl.click(*openB));
    hl.type("xy");
    turn();                                 // runs the button's action, with its own wait
    outer = AppEvent().code;
    EXPECT_TRUE(refusedWhileB);
    EXPECT_EQ(inner, 'x');
    EXPECT_EQ(outer, 'y');
    EXPECT_EQ(AppWindow(), a);
    EXPECT_EQ(AppFocus(), a);
    EXPECT_TRUE(hl.click(*openB));
}

// Five keys are typed: a, b, return, c and backspace. Return is stored as the pair \r\n and
// backspace removes the c, which leaves "ab\r\n".
TEST_F(HeadlessTest, KeysForAMultiLineEditAreTypedIntoIt) {
    Form* f = CreateForm(setup("M", 10, 40));
    auto* mle = f->add<Mle>(Rect{0, 0, 160, 64});
    SetAppWindow(f);
    SetAppFocus(mle);
    hl.type("ab\rc\b");
    for (int i = 0; i < 5; ++i) {
        Event e = AppEvent();
        // With the focus on the edit, a key arrives as a keyboard event aimed at that control, not
        // as the bare character code a form gets. The text changes when the event is handled, not
        // when it is read.
        EXPECT_EQ(e.code, E_KEYBOARD);
        EXPECT_EQ(e.target, mle);
        HandleAppEvent(e);
    }
    EXPECT_EQ(mle->text(), "ab\r\n");
    EXPECT_TRUE(mle->changedFlag());
    // Text set by the program does not count as an edit and clears the flag that typing had
    // raised.
    mle->setText("x");
    EXPECT_FALSE(mle->changedFlag());
}

TEST_F(HeadlessTest, MessageBoxAndDialogAnswersComeFromTheScript) {
    hl.answer(Answer::No);
    Answer a = MessageBox({"Rete Occupata", "riga 1\r\n\r\nriga 3", Buttons::YesNo, Icon::Exclamation, 2});
    EXPECT_EQ(a, Answer::No);
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].defaultButton, 2);
    // The one scripted answer is used up, so a further box raises an error instead of waiting for
    // a user.
    EXPECT_THROW(MessageBox({}), base::RuntimeError);

    hl.answerFile("/tmp/x.txt");
    // A scripted nullopt is an answer in its own right: the second dialog returns it as its
    // result.
    hl.answerFile(std::nullopt);
    EXPECT_EQ(FileDialog({true, "Salva", {{"Testo", {"*.txt"}}}, "/tmp", "x.txt"}), "/tmp/x.txt");
    EXPECT_EQ(FileDialog({}), std::nullopt);
    EXPECT_TRUE(hl.fileDialogs()[0].save);

    hl.answerPrinter(PrinterChoice{"PDF", 2});
    EXPECT_EQ(PrinterDialog({{"Laser", "PDF"}, "PDF", 1}), (PrinterChoice{"PDF", 2}));

    SetClipboardText("abc");
    EXPECT_EQ(ClipboardText(), "abc");
    Tone(200, 2);
    Bell();
    // Tones and bells share one list in call order; a bell is stored as the pair 0, 0.
    EXPECT_EQ(hl.tones(), (std::vector<std::pair<double, double>>{{200, 2}, {0, 0}}));

    EXPECT_EQ(escapeAnswer(Buttons::Ok), Answer::Ok);
    EXPECT_EQ(escapeAnswer(Buttons::YesNoCancel), Answer::Cancel);
    EXPECT_EQ(escapeAnswer(Buttons::YesNo), Answer::No);
}

TEST_F(HeadlessTest, MenuChoicesPassThroughTheQueue) {
    Form* f = CreateForm(setup("Main", 42, 127, {0, 40}));
    Menu& bar = f->menuBar();
    Menu* sub = bar.add<Menu>();
    sub->setTitle("~Vendite ");
    std::vector<int> chosen;
    int direct = 0;
    // Told of the choice when its event is handled, with the item's position counted from 1.
    // Separators take a position too, so "~Diretto" is number 3. That item has an action of its
    // own, which runs in place of this callback, hence chosen holds just 1.
    sub->setSelectCallback([&](int pos, Menu& m) {
        EXPECT_EQ(&m, sub);
        chosen.push_back(pos);
    });
    sub->addItem("~Fatture");
    sub->addSeparator();
    sub->addItem("~Diretto", [&] { ++direct; });
    bar.addSubmenu(sub);
    sub->select(1);
    sub->select(2);  // a separator cannot be chosen
    sub->select(3);
    for (int i = 0; i < 3; ++i) turn();
    EXPECT_EQ(chosen, std::vector<int>{1});
    EXPECT_EQ(direct, 1);
    sub->popup(*f, {40, 300});
    ASSERT_EQ(hl.popups().size(), 1u);
    EXPECT_EQ(hl.popups()[0].at, (Point{40, 300}));
}
