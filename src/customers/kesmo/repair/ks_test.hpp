#pragma once
// The test menu "Prove Oxa": an access code and a choice among the eight
// tools of the head office's checks and repairs; one tool per run.
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/value.hpp"
#include "shell/screen_password.hpp"

namespace kesmo::repair {

// The eight captions of the choice, each padded to 26 characters, in order.
const std::vector<std::string>& testChoices();

// The access code of the installation: a screen password of the settings
// store (shell/screen_password.hpp), the row "ks_test" of category "SYSTEM"
// holding the digest of the code in upper case. A row an older release left
// in clear is still taken while no code was ever chosen, and the first entry
// that matches it turns it into the digest; once a code was chosen, a blank,
// missing or clear row opens nothing.
inline constexpr shell::ScreenPassword kTestCode{"SYSTEM", "ks_test"};
// Whether `entry` (as typed, trailing blanks allowed) opens the tools: the
// whole entry is the code, letters without regard to case.
bool testCodeAccepted(std::string_view entry);
// Stores the digest of `code` (trimmed, upper-cased) as the access code;
// false after telling why not ("Test Oxa").
bool setTestCode(std::string_view code);

// ks_test: refused with "Utente Non Abilitato." below full rights (sys_liv
// 1). A code chosen once and blanked since is refused before the form (ask
// the administrator); the administrator (user "000") is asked for a new one
// instead, and likewise for the first one while none is set. Else the form,
// and with the confirm key, the right code and a choice equal to a caption,
// that caption's tool. "Password non corretta" for a wrong code. True.
base::Value ks_test();

} // namespace kesmo::repair
