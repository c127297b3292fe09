#pragma once
// The administration programs over a fresh data folder of the dictionary's
// tables, registered by name as the start-up registers them; the user 007 at
// the level a test sets, on the working date 19/12/2026.
#include <string>
#include <vector>

#include "masters/master_fixture.hpp"
#include "modules/modules.hpp"
#include "platform/base/strings.hpp"
#include "shell/app_quit.hpp"
#include "shell/gauge.hpp"
#include "shell/idle_mark.hpp"
#include "shell/programs.hpp"
#include "support/read_settings.hpp"
#include "ui/form_stack.hpp"

class AdminTest : public MasterTableTest {
protected:
    void SetUp() override {
        MasterTableTest::SetUp();
        // As the start-up registers them: the shell's first, then the modules'.
        shell::registerPrograms();
        modules::registerPrograms();
    }
    // What a saved configuration put in force stops with the test: the read
    // settings (confirm, bell) go back to their defaults, and the idle timer a
    // loaded setting starts and a pending idle mark stop, so that no timer of
    // one test fires inside another's waits.
    void TearDown() override {
        if (shell::gaugeOpen()) shell::Gauge2();  // a test's gauge closes with it
        testsupport::defaultReadSettings();
        shell::stopIdleTimer();
        shell::cancelIdleMarkLater();
        MasterTableTest::TearDown();
    }

    // The lines of the on-screen log, newest first, without their line ends.
    std::vector<std::string> logLines() {
        std::vector<std::string> out;
        const std::string text = screenLog();
        for (std::size_t b = 0; b < text.size();) {
            const std::size_t e = text.find("\r\n", b);
            out.push_back(text.substr(b, e == std::string::npos ? std::string::npos : e - b));
            if (e == std::string::npos) break;
            b = e + 2;
        }
        return out;
    }
    std::vector<std::string> boxTexts() const {
        std::vector<std::string> out;
        for (const auto& b : hl.messageBoxes()) out.push_back(b.title + ": " + b.text);
        return out;
    }
    static std::string pad(const std::string& s, int n) { return base::Padr(s, n); }
};
