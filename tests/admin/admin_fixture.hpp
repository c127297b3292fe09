#pragma once
// The administration programs over a fresh data folder of the dictionary's
// tables, registered by name as the start-up registers them; the user 007 at
// the level a test sets, on the working date 19/12/2026.
#include <string>
#include <vector>

#include "masters/master_fixture.hpp"
#include "modules/modules.hpp"
#include "platform/get/read.hpp"
#include "platform/base/strings.hpp"
#include "shell/programs.hpp"
#include "ui/form_stack.hpp"

class AdminTest : public MasterTableTest {
protected:
    void SetUp() override {
        MasterTableTest::SetUp();
        // As the start-up registers them: the shell's first, then the modules'.
        shell::registerPrograms();
        modules::registerPrograms();
    }
    void TearDown() override {
        // A saved configuration puts the user's read settings in force
        // (confirm, bell): the next test starts from the defaults again.
        for (auto s : {get::ReadSet::Bell, get::ReadSet::Confirm, get::ReadSet::Insert, get::ReadSet::Exit})
            get::setReadSetting(s, false);
        get::setReadSetting(get::ReadSet::Escape, true);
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
