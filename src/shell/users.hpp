#pragma once
// User administration: the list "Lista Utenti" with who is online, offline and
// disabled, the user card, the check of the UserID and the disabling (users
// are never deleted: a user who must not log in any more goes to group 0).
// A user is online while a workstation holds the lock of the user's record.
#include <cstdint>
#include <string>
#include <vector>

namespace shell {

struct UserCounts {
    int registered = 0;  // the users the list shows
    int online = 0;
    int offline = 0;
    int disabled = 0;
    std::vector<std::uint32_t> onlineRecords;
};

// The counts over the visible records of USER (current, its filter applied):
// the current user's own record is online; any other is online when its lock
// is refused (a lock obtained is released at once). The record comes back.
UserCounts userCounts();

// The group choices of the card: k + ") " + the group's name (settings store
// "MENU_GRP", key k, 20 characters; a free group "< " + "LIBERO" centred in 16
// + " >"), for k from 0 to 9.
std::vector<std::string> groupChoices();
// The name a group without a stored name shows.
std::string freeGroupName();

// Why `value` may not be the UserID of the user `utnr` on record `rec` of
// USER (current): "UserID vuota.", "UserID riservata." ("ADMIN" but for
// "000"; "USER" followed by another number), "Nome UserID gia' assegnato." (a
// visible record other than rec has it); "" when it may. The record comes back.
std::string userIdProblem(std::uint32_t rec, const std::string& utnr, const std::string& value);

// Appends the next user in USER (current) through NetFunz: UTNR the record
// count − 1 as three digits, USERID "USER" + number, DESCRIZ "Utente n. " +
// number, no password, group 0. Refused with a message beyond "999". True
// with the new record current and locked.
bool appendUser();

// Utenti_del(): disables the list's current user (not "000", not oneself, not
// one already disabled) after the question; logs "DISABILITAZIONE UT. N. ".
bool Utenti_del();
// Utenti_id_val(): the check of the card's UserID field (the active field).
bool Utenti_id_val();
// Utenti_Edit(lNew): the user card.
bool Utenti_Edit(bool lNew);
// Utenti_Lista(): the menu program of "~Utenti".
bool Utenti_Lista();

} // namespace shell
