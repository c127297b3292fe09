/*
 * Runs a modal list inside the current form: it draws the visible rows, takes one event from the
 * queue, moves the highlight, redraws and asks the user function what to do next. The lambdas
 * share the highlighted item and the first visible one, both counted from 1. Waiting in the
 * queue's own call keeps other windows served while the list is open. The loop ends only by
 * returning an item's position or 0.
 */
#include "platform/get/achoice.hpp"

#include <algorithm>

#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/queue.hpp"
#include "platform/window/form.hpp"
#include "platform/window/toolkit.hpp"

namespace get {

int ACHOICE(int top, int left, int bottom, int right, const std::vector<std::string>& items,
            const std::vector<bool>& selectable, AChoiceUser user, int initial) {
    using namespace event;
    auto* f = dynamic_cast<window::Form*>(window::AppWindow());
    const int n = static_cast<int>(items.size());
    if (!f || n == 0 || bottom < top) return 0;
    const int rows = bottom - top + 1, width = std::max(1, right - left + 1);
    int cur = std::clamp(initial, 1, n), first = 1;
    // Items past the end of a short `selectable` list count as selectable, as do all of them when
    // it is empty.
    auto canPick = [&](int i) { return selectable.empty() || i > static_cast<int>(selectable.size()) || selectable[i - 1]; };

    // Scrolls just enough to keep the highlight visible: with 5 rows, first 1 and cur 8, first
    // becomes 4 and items 4 to 8 show.
    auto draw = [&] {
        if (cur < first) first = cur;
        if (cur >= first + rows) first = cur - rows + 1;
        for (int r = 0; r < rows; ++r) {
            const int i = first + r;
            f->writeAt(top + r, left, base::Padr(i <= n ? items[i - 1] : std::string(), width), i == cur ? 1 : 0);
        }
        f->setCursor(top + cur - first, left);
    };
    // The event that opened the list is not the list's: idle answers to it are
    // only taken once the list has taken an event of its own.
    bool own = false;
    auto ask = [&](int mode) {
        if (!user) return static_cast<int>(AC_CONT);
        int r = user(mode, cur, cur - first);
        if (!own && mode == AC_IDLE && (r == AC_SELECT || r == AC_ABORT)) r = AC_CONT;
        return r;
    };
    // The search starts after the current item and wraps, trying the current one last: from item 3
    // of 5 it tries 4, 5, 1, 2, 3.
    auto gotoLetter = [&](int key) {
        if (key < 32 || key > 255) return;
        const char c = base::upperChar(static_cast<char>(key));
        for (int k = 1; k <= n; ++k) {
            const int i = (cur - 1 + k) % n + 1;
            if (!items[i - 1].empty() && base::upperChar(items[i - 1][0]) == c) { cur = i; return; }
        }
    };

    draw();
    int answer = ask(AC_IDLE);
    for (;;) {
        if (answer == AC_ABORT) return 0;
        if (answer == AC_SELECT && canPick(cur)) return cur;
        const Event e = AppEvent();
        own = true;
        int mode = AC_IDLE;
        int key = e.code == E_KEYBOARD && e.mp1.isNumber() ? static_cast<int>(e.mp1.number()) : e.code;
        // A bounce is reported only when the highlight could not move: PgUp from item 3 with 5
        // rows lands on 1 as a plain move, and a second one gives AC_HITTOP.
        auto move = [&](int to) {
            const int was = cur;
            cur = std::clamp(to, 1, n);
            if (cur == was && to < 1) mode = AC_HITTOP;
            if (cur == was && to > n) mode = AC_HITBOTTOM;
        };
        if (isKey(key)) {
            switch (key) {
            case K_UP: move(cur - 1); break;
            case K_DOWN: move(cur + 1); break;
            case K_PGUP: move(cur - rows); break;
            case K_PGDN: move(cur + rows); break;
            case K_HOME: case K_CTRL_HOME: move(1); break;
            case K_END: case K_CTRL_END: move(n); break;
            default:
                if (!user) {
                    if (key == K_ENTER && canPick(cur)) return cur;
                    if (key == K_ESC) return 0;
                    gotoLetter(key);
                } else {
                    mode = AC_EXCEPT;
                }
            }
        } else if (e.code == E_LBCLICK && e.mp1.isArray() && e.mp1.array().size() >= 2) {
            const int r = static_cast<int>(e.mp1.array()[0].number());
            if (r >= top && r <= bottom && first + r - top <= n) cur = first + r - top;
            if (!user) { draw(); return cur; }
        } else if (e.code == E_CLOSE && !user) {
            return 0;
        } else if (e.code == E_WHEEL && !user) {
            const bool up = e.mp2.isArray() && e.mp2.array().size() >= 2 && e.mp2.array()[1].number() > 0;
            move(cur + (up ? -1 : 1));
        } else if (e.target && e.target != static_cast<EventTarget*>(f)) {
            // Events for other targets are passed on, so the rest of the screen keeps answering
            // during the list.
            HandleAppEvent(e);
        }
        draw();
        answer = ask(mode);
        // The letter is that of the key just taken; AC_CONT then makes the loop wait for a new
        // event before asking again.
        if (answer == AC_GOTO) {
            gotoLetter(key);
            draw();
            answer = AC_CONT;
        }
    }
}

} // namespace get
