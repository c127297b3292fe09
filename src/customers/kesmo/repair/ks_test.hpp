#pragma once
// The test menu "Prove Oxa": an access code and a choice among the eight
// tools of the head office's checks and repairs; one tool per run.
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/value.hpp"

namespace kesmo::repair {

// The eight captions of the choice, each padded to 26 characters, in order.
const std::vector<std::string>& testChoices();

// The access code of the installation: the settings store's "ks_test"
// (category "SYSTEM"), trimmed and upper-cased; empty when none is set, and
// then no entry opens the tools.
std::string testAccessCode();
// Whether `entry` (as typed, trailing blanks allowed) opens the tools: the
// whole entry equals the code, letters without regard to case.
bool testCodeAccepted(std::string_view entry);

// ks_test: refused with "Utente Non Abilitato." below full rights (sys_liv
// 1); else the form, and with the confirm key, the right code and a choice
// equal to a caption, that caption's tool. "Password non corretta" for a
// wrong code. True.
base::Value ks_test();

} // namespace kesmo::repair
