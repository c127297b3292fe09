#pragma once
// Puts the process-wide run-time settings back to the ordinary installation's
// (and the clock back to the real one) when a test ends, so one test's brand or
// fixed date never leaks into the next.
#include "platform/base/date.hpp"
#include "platform/base/settings.hpp"

struct SettingsGuard {
    SettingsGuard() { base::applyBrandSettings(""); }
    ~SettingsGuard() {
        base::applyBrandSettings("");
        base::Date::setToday({});
    }
};
