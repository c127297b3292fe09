#pragma once
// The login: who works at this workstation. In mode 0 the user "001" without
// a form; in modes 1 (by user name) and 2 (by user number) the form "Login
// Ingresso", three tries, checked against the user table USER. An account
// without password chooses one before any menu opens.
#include <cstdint>
#include <string>
#include <string_view>

namespace shell {

// The error texts of the checks, in their order.
inline constexpr std::string_view kLoginWrong =
    "Utente o Password non corretti.;;Controllare il tasto MAIUSCOLE/MINUSCOLE;durante la digitazione della "
    "Password.";
inline constexpr std::string_view kLoginActive = "Utente gia' attivo.";
inline constexpr std::string_view kLoginDisabled =
    "Utente DISATTIVATO.;;Contattare l'amministratore del programma;Per ulteriori informazioni.";
inline constexpr std::string_view kLoginUnknown = "Utente non riconosciuto.";

// The number a typed user number stands for: blanks removed, read as a
// number, three digits with leading zeros ("7" "007", "" and "x" "000").
std::string loginNumber(std::string_view typed);

struct LoginCheck {
    bool ok = false;
    std::string error;               // the failure's text
    std::uint32_t record = 0;        // the user's record (0 when not found)
    bool choosePassword = false;     // passed, and the account has no password
};

// One try's checks, stopping at the first failure: the user by name (mode 1)
// or by number (any other mode); the password against PWD; the record lock,
// taken without releasing other locks ("Utente gia' attivo." when another
// workstation holds it); group 0 ("Utente DISATTIVATO..."); "000" only on the
// first record. USER is selected (opened when needed) and stays current.
// A try whose user is not found, or has no digest, checks a stand-in digest
// all the same (passwordCheckStandIn): every try costs one check.
LoginCheck checkLogin(int mode, std::string_view typedUser, std::string_view typedPassword);

// The choice of a password for the account whose record is current and
// locked in USER: form "Nuova Password" with the password twice; stores its
// digest in PWD. False when the user leaves it with Esc or the digest could
// not be stored.
bool choosePassword();
// Stores the digest of `password` in PWD of the current (locked) USER record.
// A PWD narrower than the digest (a site's older user table) is refused with
// a message (title "Password") and nothing changes; false then, and false
// when USER is not open.
bool storePassword(std::string_view password);

// After a successful login of the user on `record` of USER: the change of
// user (when one was logged in), sys_utnr, sys_group, the log lines, the
// running-entry mark (with the "anomalia" notice and its "RECOV. " line when
// the mark found is not blank and no live session elsewhere marks the user's
// record, table::PresenceMark; this session's mark is held from here on), the
// rights pass, the status bar, Def_load, the "---" check, the agenda notices.
bool loginSucceeded(std::uint32_t record);
// After a failed login: "FAILED da " + computer name in the log file; false.
bool loginFailed();

// Ingresso(): true when a user is logged in.
bool Ingresso();

} // namespace shell
