#pragma once
// The one-way digests of passwords: salted and deliberately slow (argon2id),
// in their self-describing text form
// ("$argon2id$v=19$m=...,t=...,p=...$<salt>$<digest>", under 128 characters).
// The hashing goes through PasswordHasher, which tests replace
// (setPasswordHasher) to make it fail or to make it quick.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace devices {

class PasswordHasher {
public:
    virtual ~PasswordHasher() = default;
    // The digest of `plain`, a new salt each call; nullopt when it cannot be
    // made (the library not ready, no memory for the work it asks).
    virtual std::optional<std::string> digest(std::string_view plain) = 0;
    // Whether `plain` is the password `digest` was made from; false for any
    // text that is not a digest of this form.
    virtual bool verify(std::string_view digest, std::string_view plain) = 0;
    // A digest of this form that no password gives, whose check costs what
    // the check of a digest made now costs: what a check verifies when it has
    // no digest of its own (a user that does not exist), so that its time
    // tells nothing. "" for a hasher with no such cost.
    virtual std::string standIn() { return {}; }
};

// The production hasher (argon2id at the interactive limits).
std::shared_ptr<PasswordHasher> argon2PasswordHasher();

// The hasher in use.
PasswordHasher& passwordHasher();
// Installs the hasher of every digest and check from now on; nullptr
// restores the production one.
void setPasswordHasher(std::shared_ptr<PasswordHasher> hasher);

// The SHA-256 digest of `bytes` in 64 lower-case hexadecimal digits: how a
// published file is known by its content, whatever its name.
std::string sha256Hex(std::string_view bytes);

} // namespace devices
