#include "shell/password.hpp"

#include <sodium.h>

#include <stdexcept>


namespace shell {
namespace {

constexpr std::string_view kPrefix = "$argon2id$";

void ensureSodium() {
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw std::runtime_error("libsodium non inizializzabile");
}

std::string trimmed(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return std::string(s);
}

} // namespace

std::string passwordDigest(std::string_view plain) {
    ensureSodium();
    const std::string p = trimmed(plain);
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, p.data(), p.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("memoria insufficiente per la password");
    return out;
}

bool passwordBlank(std::string_view stored) { return trimmed(stored).empty(); }

bool passwordMatches(std::string_view stored, std::string_view typed) {
    const std::string s = trimmed(stored);
    const std::string t = trimmed(typed);
    if (s.empty()) return t.empty();
    if (s.compare(0, kPrefix.size(), kPrefix) != 0) return false;
    ensureSodium();
    return crypto_pwhash_str_verify(s.c_str(), t.data(), t.size()) == 0;
}

} // namespace shell
