/*
 * Trailing blanks are cut from a password before it reaches the shared hasher, both when a digest
 * is made and when one is checked, so padded field text and bare text count as the same password.
 */
#include "shell/password.hpp"

#include <stdexcept>

#include "platform/devices/password_hash.hpp"

namespace shell {
namespace {

// Only blanks at the end go: " ab  " becomes " ab".
std::string trimmed(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return std::string(s);
}

} // namespace

std::optional<std::string> tryPasswordDigest(std::string_view plain) {
    return devices::passwordHasher().digest(trimmed(plain));
}

std::string passwordDigest(std::string_view plain) {
    std::optional<std::string> digest = tryPasswordDigest(plain);
    if (!digest) throw std::runtime_error("password non cifrabile");
    return std::move(*digest);
}

void passwordCheckStandIn(std::string_view typed) {
    devices::PasswordHasher& hasher = devices::passwordHasher();
    (void)hasher.verify(hasher.standIn(), trimmed(typed));
}

bool passwordBlank(std::string_view stored) { return trimmed(stored).empty(); }

bool passwordIsDigest(std::string_view stored) {
    const std::string s = trimmed(stored);
    return !s.empty() && s.front() == '$';
}

bool passwordMatches(std::string_view stored, std::string_view typed) {
    const std::string s = trimmed(stored);
    const std::string t = trimmed(typed);
    // A blank stored text is settled without the hasher; other text, digest or not, goes to
    // verify.
    if (s.empty()) return t.empty();
    return devices::passwordHasher().verify(s, t);
}

} // namespace shell
