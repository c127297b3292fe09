#pragma once
// The desk tools' tests: a program run by name as the registry runs it, and
// the texts of message boxes as the program wrote them.
#include <string>
#include <vector>

#include "admin_fixture.hpp"
#include "platform/macro/functions.hpp"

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
};
