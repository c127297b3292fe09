// The ledger's settings and access password in the settings store.
#include "hours/settings.hpp"

#include "platform/base/date.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "shell/settings_store.hpp"
#include "ui/msg.hpp"

namespace hours {

Settings readSettings() {
    Settings s;
    s.anno = shell::ReadIni(kCategory, "anno", 4);
    s.lordizz = base::Val(shell::ReadIni(kCategory, "lordizz", 7));
    return s;
}

// Seven characters with four decimals leave two integer digits, so 99.9999 is the largest value
// that fits.
std::string lordizzText(double k) { return base::Str(k, 7, 4); }

bool writeSettings(const Settings& s) {
    // The writes stop at the first failure, so false can mean the year was saved without its
    // coefficient; carryThrough then answers Pending and the change's record stays for another
    // run.
    return shell::SaveIni(kCategory, "----------", "Dati Contabilita' Dipendenti Ostevan") &&
           shell::SaveIni(kCategory, "anno", s.anno) && shell::SaveIni(kCategory, "lordizz", lordizzText(s.lordizz));
}

void ensureDefaults(Settings& s, const base::Date& working) {
    // The year alone decides: once it is set, a coefficient of 0 is left as it is.
    if (!base::Trim(s.anno).empty()) return;
    s.anno = base::StrZero(working.year(), 4);
    s.lordizz = 1;
    writeSettings(s);
}

bool passwordIsShipped() { return shell::passwordState(kPassword) == shell::PasswordState::Unset; }

bool passwordLost() { return shell::passwordState(kPassword) == shell::PasswordState::Lost; }

bool checkPassword(std::string_view typed) {
    switch (shell::passwordState(kPassword)) {
    case shell::PasswordState::Unset: return base::Trim(typed) == kShippedPassword;
    case shell::PasswordState::Stored: return shell::screenPasswordMatches(kPassword, typed);
    // With the row lost no text matches, not even the shipped password.
    case shell::PasswordState::Lost: break;
    }
    return false;
}

bool setPassword(std::string_view plain) {
    const std::string fault = shell::storeScreenPassword(kPassword, plain);
    // An empty text means the digest was stored; otherwise it is the reason shown.
    if (fault.empty()) return true;
    ui::Msg("Contab. Dipendenti", fault, "K", "X");
    return false;
}

} // namespace hours
