#include <gtest/gtest.h>

#include "platform/base/error.hpp"
#include "platform/event/clock.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/event/queue.hpp"

using namespace event;

namespace {

class Recorder : public EventTarget {
public:
    bool handleEvent(const Event& e) override {
        seen.push_back(e.code);
        return true;
    }
    std::vector<int> seen;
};

class QueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        setClock(&fake);
        ClearQueue();
        boundEvents().clear();
    }
    void TearDown() override {
        for (int id : timers) KillTimer(id);
        ClearQueue();
        boundEvents().clear();
        setClock(nullptr);
    }
    FakeClock fake{1000};
    std::vector<int> timers;
};

} // namespace

TEST(Codes, MatchTheNumbersScreensCompareWith) {
    EXPECT_EQ(K_F1, 65648);
    EXPECT_EQ(fKey(12), 65659);
    EXPECT_EQ(K_SH_TAB, kShift + K_TAB);
    EXPECT_EQ(K_ALT_DOWN, kVirtual + kAlt + 40);
    EXPECT_EQ(K_CTRL_INS, kVirtual + kCtrl + 45);
    EXPECT_EQ(K_CTRL_DEL, 589870);
    EXPECT_EQ(altLetter('S'), 327763);
    EXPECT_EQ(altLetter('X'), K_ALT_X);
    EXPECT_EQ(ctrlLetter('W'), K_CTRL_W);
    EXPECT_TRUE(isKey(K_CTRL_DOWN));
    EXPECT_FALSE(isKey(E_KEYBOARD));
}

TEST_F(QueueTest, EventsComeOutInPostingOrderWithParameters) {
    Recorder r;
    PostAppEvent(K_ENTER);
    PostAppEvent(E_LBCLICK, base::Array{3, 7}, {}, &r);
    ASSERT_EQ(NextAppEvent()->code, K_ENTER);
    EXPECT_EQ(QueueSize(), 2u);
    EXPECT_EQ(AppEvent().code, K_ENTER);
    Event e = AppEvent();
    EXPECT_EQ(e.code, E_LBCLICK);
    EXPECT_EQ(e.target, &r);
    EXPECT_EQ(e.mp1.array()[1].number(), 7);
    EXPECT_EQ(LastAppEvent().code, E_LBCLICK);
    EXPECT_FALSE(NextAppEvent());
}

TEST_F(QueueTest, TimeoutGivesEmptyEventAndWaitWithoutSourceThrows) {
    EXPECT_EQ(AppEvent(2.5).code, 0);
    EXPECT_DOUBLE_EQ(fake.now(), 1002.5);
    EXPECT_EQ(LastAppEvent().code, 0);
    EXPECT_THROW(AppEvent(), base::RuntimeError);
}

TEST_F(QueueTest, ClearTypeaheadKeepsNonKeyEvents) {
    PostAppEvent('a');
    PostAppEvent(E_CLOSE);
    PostAppEvent(E_KEYBOARD, K_DOWN);
    PostAppEvent(K_F10);
    ClearTypeahead();
    EXPECT_EQ(QueueSize(), 1u);
    EXPECT_EQ(AppEvent().code, E_CLOSE);
}

TEST_F(QueueTest, BoundEventRunsInsteadOfReachingTheTarget) {
    Recorder r;
    int ran = 0;
    boundEvents().bind(K_F2, [&](const base::Value&, const base::Value&, EventTarget* t) {
        EXPECT_EQ(t, &r);
        ++ran;
        return base::Value();
    });
    EXPECT_TRUE(HandleAppEvent(Event{K_F2, {}, {}, &r}));
    EXPECT_TRUE(HandleAppEvent(Event{K_F3, {}, {}, &r}));
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(r.seen, std::vector<int>{K_F3});

    // Re-binding hands back the old action, unbinding lets the key through again.
    Action old = boundEvents().bind(K_F2, [](auto&, auto&, auto*) { return base::Value(1); });
    ASSERT_TRUE(old);
    boundEvents().bind(K_F2, old);
    HandleAppEvent(Event{K_F2, {}, {}, &r});
    EXPECT_EQ(ran, 2);
    boundEvents().unbind(K_F2);
    EXPECT_FALSE(boundEvents().bound(K_F2));
    HandleAppEvent(Event{K_F2, {}, {}, &r});
    EXPECT_EQ(r.seen.back(), K_F2);
}

TEST_F(QueueTest, DestroyedTargetTakesItsEventsAlong) {
    auto r = std::make_unique<Recorder>();
    PostAppEvent(E_LBCLICK, {}, {}, r.get());
    PostAppEvent(K_ESC);
    r.reset();
    EXPECT_EQ(QueueSize(), 1u);
    EXPECT_EQ(AppEvent().code, K_ESC);
}

TEST_F(QueueTest, TimersFireDuringWaitsOnTheFakeClock) {
    std::vector<double> ticks;
    timers.push_back(SetTimer(600, [&] { ticks.push_back(fake.now()); }));
    EXPECT_EQ(AppEvent(1500).code, 0);
    EXPECT_EQ(ticks, (std::vector<double>{1600, 2200}));

    // A timer runs between two events, not before events already waiting.
    PostAppEvent('x');
    fake.advance(700);
    EXPECT_EQ(AppEvent().code, 'x');
    EXPECT_EQ(ticks.size(), 3u);  // due at 2800, clock at 3200: ran once before 'x'
}

TEST_F(QueueTest, TimerCanStopItselfAndWaitEndsWhenTimerPostsAKey) {
    int id = 0, runs = 0;
    id = SetTimer(10, [&] {
        ++runs;
        KillTimer(id);
        PostAppEvent(K_ESC);
    });
    EXPECT_EQ(AppEvent().code, K_ESC);  // no pump: the wait sleeps until the timer
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(NextTimerIn());
}

TEST_F(QueueTest, InkeyTakesKeysAndHandsOtherEventsToTargets) {
    Recorder r;
    EXPECT_EQ(Inkey(), 0);
    PostAppEvent(E_ACTIVATE, {}, {}, &r);
    PostAppEvent(E_KEYBOARD, K_PGDN);
    EXPECT_EQ(Inkey(), K_PGDN);
    EXPECT_EQ(r.seen, std::vector<int>{E_ACTIVATE});
    EXPECT_EQ(Inkey(1.5), 0);
    EXPECT_DOUBLE_EQ(fake.now(), 1001.5);
    PostAppEvent('q');
    EXPECT_EQ(Inkey(0), 'q');
}
