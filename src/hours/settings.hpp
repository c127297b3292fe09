#pragma once
// The ledger's settings in the settings store, category "CONT_DIP": the
// ledger year ("anno", ThisAnno) and the gross-up coefficient ("lordizz",
// nLordizz), and the ledger's access password ("password"), kept as a salted
// one-way digest that a blanked row does not undo.
#include <string>
#include <string_view>

#include "shell/screen_password.hpp"

namespace base {
class Date;
}

namespace hours {

inline constexpr std::string_view kCategory = "CONT_DIP";
// The password a new installation ships with; it must be changed on first use.
inline constexpr std::string_view kShippedPassword = "gelsomarti";
inline constexpr int kPasswordWidth = 10;

struct Settings {
    std::string anno;    // ThisAnno, 4 characters, blank when never set
    double lordizz = 0;  // nLordizz, 0 when missing or blank
};

// The settings as the store holds them.
Settings readSettings();
// Writes the comment row, "anno" and "lordizz" (width 7, 4 decimals).
bool writeSettings(const Settings& s);
// A blank year takes the working year and the coefficient 1, written at once.
void ensureDefaults(Settings& s, const base::Date& working);

// "lordizz" as stored: 1 gives " 1.0000".
std::string lordizzText(double k);

// The access password, a screen password of the settings store
// (shell/screen_password.hpp): once chosen, a blank or missing row does not
// bring the shipped password back. checkPassword compares the typed text
// (blank-padded) with the stored digest, or with the shipped password while
// none was ever chosen; passwordIsShipped says whether that is still the
// case, passwordLost whether one was chosen and its row is gone.
inline constexpr shell::ScreenPassword kPassword{kCategory, "password"};
bool checkPassword(std::string_view typed);
bool passwordIsShipped();
bool passwordLost();
// Stores the digest of `plain`; a failure is told ("Contab. Dipendenti").
bool setPassword(std::string_view plain);

} // namespace hours
