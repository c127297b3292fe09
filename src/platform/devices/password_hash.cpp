/*
 * Makes and checks password digests with libsodium's argon2id, and hashes bytes with SHA-256.
 * Callers reach the hasher through one process-wide slot guarded by a mutex; it starts with the
 * argon2id hasher and can be given another. The password operations first make sure that the
 * library is initialised, and report failure through their result when it is not.
 */
#include "platform/devices/password_hash.hpp"

#include <sodium.h>

#include <mutex>
#include <string>

namespace devices {
namespace {

constexpr std::string_view kPrefix = "$argon2id$";
// The version the layout's digests carry ("v=19").
constexpr int kVersion = 0x13;

class Argon2 : public PasswordHasher {
public:
    std::optional<std::string> digest(std::string_view plain) override {
        if (!ready()) return std::nullopt;
        char out[crypto_pwhash_STRBYTES];
        if (crypto_pwhash_str(out, plain.data(), plain.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
            return std::nullopt;
        // libsodium ends the text with a NUL, so the string stops there and not at the array's
        // full size.
        return std::string(out);
    }
    bool verify(std::string_view digest, std::string_view plain) override {
        // Text without the prefix is refused before any costly hashing.
        if (digest.compare(0, kPrefix.size(), kPrefix) != 0 || !ready()) return false;
        // The library needs a NUL-terminated digest, which a string_view does not promise.
        const std::string d(digest);
        return crypto_pwhash_str_verify(d.c_str(), plain.data(), plain.size()) == 0;
    }

    // The parameters of the digests made now, a salt and a digest of zero
    // bytes (in the layout's unpadded base64, 16 and 32 bytes): checked in
    // full like any other, it matches no password.
    std::string standIn() override {
        // Built from the same limits as digest(), so both cost the same to check. The layout
        // counts memory in KiB, hence the division by 1024. Base64 holds 6 bits a character: 16
        // bytes need 22 characters and 32 bytes need 43.
        static const std::string text = std::string(kPrefix) + "v=" + std::to_string(kVersion) +
                                        "$m=" + std::to_string(crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024) +
                                        ",t=" + std::to_string(crypto_pwhash_OPSLIMIT_INTERACTIVE) + ",p=1$" +
                                        std::string(22, 'A') + "$" + std::string(43, 'A');
        return text;
    }

private:
    // sodium_init() gives 0 the first time, 1 when already done and -1 on failure. The answer is
    // kept, so a failure lasts for the life of the process.
    static bool ready() {
        static const bool ok = sodium_init() >= 0;
        return ok;
    }
};

std::mutex installed;
// Call only with `installed` held. The production hasher is put in at first use.
std::shared_ptr<PasswordHasher>& slot() {
    static std::shared_ptr<PasswordHasher> hasher = argon2PasswordHasher();
    return hasher;
}

} // namespace

std::shared_ptr<PasswordHasher> argon2PasswordHasher() {
    static const std::shared_ptr<PasswordHasher> argon2 = std::make_shared<Argon2>();
    return argon2;
}

PasswordHasher& passwordHasher() {
    std::lock_guard<std::mutex> hold(installed);
    return *slot();
}

void setPasswordHasher(std::shared_ptr<PasswordHasher> hasher) {
    std::lock_guard<std::mutex> hold(installed);
    slot() = hasher ? std::move(hasher) : argon2PasswordHasher();
}

// Gives an empty string when the library cannot start, so a caller must not take that for a
// digest. Each byte yields two digits, high half first: 0xa5 becomes "a5".
std::string sha256Hex(std::string_view bytes) {
    if (sodium_init() < 0) return {};
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (const unsigned char b : digest) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

} // namespace devices
