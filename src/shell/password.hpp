#pragma once
// Stored passwords of the user table: a salted, deliberately slow one-way
// digest (argon2id), kept in USER's PWD as its self-describing text form
// ("$argon2id$v=19$m=...,t=...,p=...$<salt>$<digest>", under 128 characters),
// which begins with the salt's marker "$". A blank PWD means no password.
#include <string>
#include <string_view>

namespace shell {

// The stored form of `plain` (its trailing blanks do not count: the password
// field is read padded). Every call draws a new salt.
std::string passwordDigest(std::string_view plain);

// Whether `typed` is the password `stored` (PWD as read, padded) stands for:
// a blank PWD takes only a blank password; a digest takes the password it was
// made from. Anything else in PWD (a digest of another form) takes none: it is
// never compared with the typed text as it stands.
bool passwordMatches(std::string_view stored, std::string_view typed);

// Whether PWD holds no password.
bool passwordBlank(std::string_view stored);

} // namespace shell
