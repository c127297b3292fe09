#pragma once
// The configuration form: every user's own description and password, and the
// administrator's program-wide settings of the settings store (category
// "SYSTEM": login, log, idle kick-out, theme, desktop, input, graphic prints,
// till receipts) and the company name.
#include <string>
#include <utility>
#include <vector>

#include "platform/base/value.hpp"

namespace admin {

// Config(): the form "Configurazione" on the pages "~Utente    ",
// "~Generale  " and "Stam~Pe"; the last two only for user "000" (or, under
// the maker's brand, at level 1), who are the administrators here. The
// company record is locked while the form is open (appended, named from
// "SYSTEM"/"ditta", when the company table is empty); false, without a form,
// when that is given up. A confirmed save writes the user's description and,
// after the password checks, the digest of the new password into the user's
// row under its lock; an administrator's save then writes each setting whose
// value the form changed (and only those: another administrator's changes
// meanwhile stay) and the company name (user "000"); Def_load applies them.
// "Configurazione aggiornata." only when everything asked was written.
bool Config();

// Pr77(): the menu program of "Gestione Password": Config(); true.
bool Pr77();

// The form's values of the settings, each as its field holds it (check boxes
// "X" or a blank, choices their entry text, counts numbers, files their path).
struct SettingValues {
    base::Value ditta, utenti, dateMod, logFile, logDays, maxIdle, theme, sfondo, fileSfondo, title, sound,
        confirm, logScr, skipF2;
    base::Value xprLMargin, xprBMargin, xprIsLogo, xprIsBW, xprIsFlat, scFisc, scExe;
};

// The values as the form loads them: the public settings of the session, the
// company name `ditta`, and "scfisc" and "scexe" from the settings store.
SettingValues loadSettingValues(const std::string& ditta);

// The rows a save writes, in its order, as {key, stored text}: "log-in" ...
// "skipf2", then "xprinter", "scfisc", "scexe" (the company name "ditta" is
// not among them). A theme that is no entry of the list is stored as "0".
std::vector<std::pair<std::string, std::string>> storedSettings(const SettingValues& v);

// The choice lists: login modes and window themes.
const std::vector<std::string>& loginModes();
const std::vector<std::string>& themeChoices();

} // namespace admin
