// One keystroke through the field reader: the event taken from the queue, the
// bound-event and hot-key lookups, the edit of the buffer and the field
// redrawn on a form of the headless backend. A form of twelve fields is read
// with a long run of typed characters and cursor keys, then PgDn.
#include <chrono>
#include <cstdio>
#include <deque>
#include <string>

#include "bench_support.hpp"
#include "platform/base/value.hpp"
#include "platform/event/clock.hpp"
#include "platform/event/codes.hpp"
#include "platform/get/get.hpp"
#include "platform/headless/headless.hpp"
#include "platform/window/form.hpp"
#include "platform/window/toolkit.hpp"
#include "ui/form_stack.hpp"
#include "ui/gread.hpp"
#include "ui/read_engine.hpp"

int main() {
    bench::Session session;
    headless::Headless& hl = session.screen();
    ui::GForm("Prova", 25, 80, "C");
    std::deque<base::Value> vars;
    get::GetList list;
    for (int i = 0; i < 12; ++i) {
        vars.emplace_back(std::string(30, ' '));
        get::addGet(list, i + 1, 10, get::varOf(vars.back()), "campo" + std::to_string(i), "@K!");
    }
    const int keys = 200000;
    for (int i = 0; i < keys / 2; ++i) {
        hl.script('a' + i % 26);
        hl.script(event::K_LEFT);
    }
    hl.script(event::K_PGDN);
    const auto t0 = std::chrono::steady_clock::now();
    ui::READMODAL(list);
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    std::printf("get_keystroke: %.2f us\n", us / (keys + 1));
    ui::GForm();
    return vars[0].text()[0] == ' ' ? 1 : 0;
}
