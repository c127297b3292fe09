#pragma once
// The desk tools' tests: a program run by name as the registry runs it, and
// the texts of message boxes as the program wrote them.
#include <string>
#include <vector>

#include "admin_fixture.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/macro/functions.hpp"
#include "platform/window/push_button.hpp"
#include "platform/window/toolkit.hpp"

class DeskTest : public AdminTest {
protected:
    // Runs `name` with the keys and answers scripted so far: every key is
    // taken and no form is left open. Its logical result.
    bool run(const char* name) {
        const bool ok = macro::callFunction(name).logical();
        EXPECT_EQ(hl.scripted(), 0u);
        EXPECT_EQ(ui::formStackDepth(), 0u);
        table::closeAll();
        return ok;
    }
    // The captions of the push buttons (picture buttons have none) of the
    // form in front, once the script reaches this point.
    void buttonsWhenShown(std::vector<std::string>& out) {
        const int code = event::E_FIRST + 0x7200 + static_cast<int>(looks_++);
        event::boundEvents().bind(code, [&out](const base::Value&, const base::Value&, event::EventTarget*) {
            for (const auto& w : window::AppWindow()->children())
                if (w->kind() == window::Kind::PushButton)
                    out.push_back(static_cast<window::PushButton*>(w.get())->caption());
            return base::Value();
        });
        hl.script(code);
    }
    // A box's text with its lines joined by ";" again.
    static std::string boxText(const std::string& shown) {
        std::string out;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (shown.compare(i, 2, "\r\n") == 0) {
                out += ';';
                ++i;
            } else {
                out += shown[i];
            }
        }
        return out;
    }
    // "title: text" of every box so far.
    std::vector<std::string> boxes() const {
        std::vector<std::string> out;
        for (const std::string& b : boxTexts()) out.push_back(boxText(b));
        return out;
    }

private:
    int looks_ = 0;
};
