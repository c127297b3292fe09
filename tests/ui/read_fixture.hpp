#pragma once
// A form being read: the screen fixture with a 20 x 80 form open, the read
// status and settings as a new process has them, and fields on values the
// test keeps.
#include "support/read_settings.hpp"
#include <deque>
#include <functional>
#include <vector>
#include <string>

#include "platform/base/date.hpp"
#include "platform/base/settings.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/get/read.hpp"
#include "screen_fixture.hpp"
#include "support/value_print.hpp"
#include "ui/read_engine.hpp"

class ReadTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        base::Date::setToday(base::Date::fromYmd(2026, 12, 19));
        base::setDateFormat(base::DateFormat::DayMonthYearSlash);
        get::readStatus().initClass();
        ui::ReadStatus();
        ui::keyRecorder() = {};
        ui::GForm("Prova", 20, 80, "C");
    }
    void TearDown() override {
        testsupport::defaultReadSettings();
        event::boundEvents().clear();
        event::hotKeys().clear();
        base::Date::setToday({});
        base::setDateFormat(base::DateFormat::DayMonthYearDash);
        ScreenTest::TearDown();
    }

    // A field at (row, col) on a value of its own.
    get::Get& field(base::Value start, int row, int col, std::string picture = {}, std::string name = {}) {
        vars.push_back(std::move(start));
        return get::addGet(list, row, col, get::varOf(vars.back()), name.empty() ? "f" + std::to_string(vars.size()) : name,
                           std::move(picture));
    }
    std::string cells(int row, int col, int len) { return form().cellRow(row).substr(col, len); }

    std::deque<base::Value> vars;  // stable addresses
    get::GetList list;
    // A key bound by a test to look at the screen in the middle of a read.
    static constexpr int kProbeKey = event::E_FIRST + 903;
    std::function<void()> probeCells;
    std::vector<std::string> shown;
};
