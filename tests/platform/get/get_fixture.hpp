#pragma once
// A headless form for field tests: fake clock, empty queue, read settings and
// read status as a new process has them.
#include <gtest/gtest.h>

#include "platform/base/date.hpp"
#include "platform/base/settings.hpp"
#include "platform/event/clock.hpp"
#include "platform/event/queue.hpp"
#include "support/read_settings.hpp"
#include "platform/headless/headless.hpp"
#include "platform/window/form.hpp"
#include "platform/window/toolkit.hpp"
#include "support/value_print.hpp"

class GetTest : public ::testing::Test {
protected:
    void SetUp() override {
        event::setClock(&clock);
        event::ClearQueue();
        base::Date::setToday(base::Date::fromYmd(2026, 12, 19));
        base::setDateFormat(base::DateFormat::DayMonthYearSlash);
        window::FormSetup setup;
        setup.rows = 25;
        setup.cols = 80;
        form = window::CreateForm(setup);
        form->setColorSet("N/W, W+/B, B/W, R/W, N/W*");
        window::SetAppWindow(form);
        window::SetAppFocus(form);
        get::readStatus().initClass();
        testsupport::defaultReadSettings();
        get::setEventReader({});
    }
    void TearDown() override {
        window::Desktop().destroyChildren();
        event::ClearQueue();
        event::setClock(nullptr);
        base::Date::setToday({});
        base::setDateFormat(base::DateFormat::DayMonthYearDash);
        testsupport::defaultReadSettings();
    }

    event::FakeClock clock{0};
    headless::Headless hl;
    window::Form* form = nullptr;
};
