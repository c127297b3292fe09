#pragma once
// The password of a screen of its own (the hours ledger, the clothing
// customer's test menu), kept in a row of the settings store as a one-way
// digest (password.hpp), which once chosen cannot be undone by blanking the
// row: every user can blank a row with a DBF tool, and a restore of an older
// archive brings back the row as it was before the choice. So the choice is
// also recorded where neither reaches:
//  - on each workstation that chose the password or met its digest, in its own
//    marks (devices/registry.hpp: "<data folder> <category>/<key>");
//  - in the data folder's file PASSWORD.LST (a line "<category>/<key>" each),
//    which is no table and so is in no backup archive and no restore.
// Either mark makes a blank, missing or foreign row a lost password: the
// screen refuses entry and sends the user to the administrator, who (user
// "000", logged in) chooses a new one. Only a screen never given a password
// takes its first one.
#include <functional>
#include <string>
#include <string_view>

namespace shell {

struct ScreenPassword {
    std::string_view category;  // of the settings store, "CONT_DIP"
    std::string_view key;       // "password"
};

enum class PasswordState {
    Unset,   // never chosen: no digest, no mark
    Stored,  // the row holds a digest
    Lost,    // chosen once (a mark says so) and the row holds no digest
};

// The state of `p`. A digest found records the marks that are missing.
PasswordState passwordState(const ScreenPassword& p);

// Whether `typed` (trailing blanks aside) is the password whose digest the
// row holds; false in any other state.
bool screenPasswordMatches(const ScreenPassword& p, std::string_view typed);

// Stores the digest of `plain` in the row and records both marks. "" when it
// did; else what to tell (kPasswordNotHashed: the digest could not be made,
// kPasswordNotChanged: the row could not be written), which the caller shows
// under its screen's title.
std::string storeScreenPassword(const ScreenPassword& p, std::string_view plain);

// Whether a mark records that `p` was chosen (at this workstation or in the
// data folder).
bool screenPasswordChosen(const ScreenPassword& p);

// What the user is told of a lost password: `lost` (the screen's words, "La
// password di accesso e' stata cancellata") + ";dall'archivio delle
// impostazioni.;;Chiedere all'amministratore del programma.".
std::string lostPasswordText(std::string_view lost);

// The form of a new screen password typed twice (title `title`, `heading` on
// its first line, fields of `width` characters, "Nuova Password" and
// "Conferma Password", buttons "ok" and "exit"). Two texts that differ are
// told ("Le due password non coincidono.") and asked again; an equal pair
// (trailing blanks dropped) goes to `accept`, which stores it and returns
// true, or tells why not and returns false to ask again. False when left with
// Esc.
bool chooseScreenPassword(std::string_view title, std::string_view heading, int width,
                          const std::function<bool(const std::string&)>& accept);

// Whether the user logged in is the administrator ("000").
bool administratorLoggedIn();

} // namespace shell
