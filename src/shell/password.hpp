#pragma once
// Stored passwords of the user table: a salted, deliberately slow one-way
// digest (devices::PasswordHasher), kept in USER's PWD as its self-describing
// text form, which begins with the salt's marker "$". A blank PWD means no
// password.
#include <optional>
#include <string>
#include <string_view>

namespace shell {

// What the user is told of a password that was not stored: its digest could
// not be made, or (nothing more known) it could not be written.
inline constexpr const char* kPasswordNotHashed = "La password non e' stata cambiata:;la sua cifratura non e' riuscita.";
inline constexpr const char* kPasswordNotChanged = "La password non e' stata cambiata.";

// The stored form of `plain` (its trailing blanks do not count: the password
// field is read padded); nullopt when the digest could not be made. Every
// call draws a new salt.
std::optional<std::string> tryPasswordDigest(std::string_view plain);
// The same, raising std::runtime_error when it could not be made (for the
// set-up of test data).
std::string passwordDigest(std::string_view plain);

// Whether `typed` is the password `stored` (PWD as read, padded) stands for:
// a blank PWD takes only a blank password; a digest takes the password it was
// made from. Anything else in PWD (a digest of another form) takes none: it is
// never compared with the typed text as it stands.
bool passwordMatches(std::string_view stored, std::string_view typed);

// A check of `typed` that costs what a check against a digest costs and
// matches nothing: the login runs it when no digest is there to check (no
// such user, an account without one), so that a wrong try takes the same
// time whether the user exists or not.
void passwordCheckStandIn(std::string_view typed);

// Whether PWD holds no password.
bool passwordBlank(std::string_view stored);
// Whether `stored` (trailing blanks aside) has the form of a digest: it
// begins with the salt's marker "$".
bool passwordIsDigest(std::string_view stored);

} // namespace shell
