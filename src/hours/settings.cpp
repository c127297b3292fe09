// The ledger's settings and access password in the settings store.
#include "hours/settings.hpp"

#include "platform/base/date.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "shell/password.hpp"
#include "shell/settings_store.hpp"
#include "ui/msg.hpp"

namespace hours {

Settings readSettings() {
    Settings s;
    s.anno = shell::ReadIni(kCategory, "anno", 4);
    s.lordizz = base::Val(shell::ReadIni(kCategory, "lordizz", 7));
    return s;
}

std::string lordizzText(double k) { return base::Str(k, 7, 4); }

bool writeSettings(const Settings& s) {
    return shell::SaveIni(kCategory, "----------", "Dati Contabilita' Dipendenti Ostevan") &&
           shell::SaveIni(kCategory, "anno", s.anno) && shell::SaveIni(kCategory, "lordizz", lordizzText(s.lordizz));
}

void ensureDefaults(Settings& s, const base::Date& working) {
    if (!base::Trim(s.anno).empty()) return;
    s.anno = base::StrZero(working.year(), 4);
    s.lordizz = 1;
    writeSettings(s);
}

bool passwordIsShipped() { return base::Trim(shell::ReadIni(kCategory, "password")).empty(); }

bool checkPassword(std::string_view typed) {
    const std::string stored = shell::ReadIni(kCategory, "password");
    if (base::Trim(stored).empty()) return base::Trim(typed) == kShippedPassword;
    return shell::passwordMatches(stored, typed);
}

bool setPassword(std::string_view plain) {
    const std::optional<std::string> digest = shell::tryPasswordDigest(plain);
    if (digest && shell::SaveIni(kCategory, "password", *digest)) return true;
    ui::Msg("Contab. Dipendenti", digest ? shell::kPasswordNotChanged : shell::kPasswordNotHashed, "K", "X");
    return false;
}

} // namespace hours
