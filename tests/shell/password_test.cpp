#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/devices/password_hash.hpp"
#include "shell/password.hpp"

using shell::passwordDigest;
using shell::passwordMatches;

TEST(PasswordTest, DigestIsSaltedSlowAndFitsTheField) {
    const std::string a = passwordDigest("Segreto1");
    const std::string b = passwordDigest("Segreto1  ");
    EXPECT_NE(a, b);  // a new salt every time
    EXPECT_EQ(a.rfind("$argon2id$", 0), 0u);
    EXPECT_LT(a.size(), 128u);
    EXPECT_EQ(a.find("Segreto1"), std::string::npos);
    for (const std::string& d : {a, b}) {
        EXPECT_TRUE(passwordMatches(d + std::string(128 - d.size(), ' '), "Segreto1  "));
        EXPECT_FALSE(passwordMatches(d, "segreto1"));  // case counts
        EXPECT_FALSE(passwordMatches(d, ""));
    }
}

TEST(PasswordTest, BlankTakesOnlyBlankAndOtherFormsTakeNothing) {
    struct Case {
        std::string stored, typed;
        bool ok;
    };
    const Case cases[] = {
        {std::string(10, ' '), std::string(10, ' '), true},
        {"", "", true},
        {std::string(10, ' '), "x", false},
        // an old digest whose first character was its salt: never compared as text
        {"Kabc123", "Kabc123", false},
        {"Kabc123", "abc123", false},
        {"$argon2i$v=19$m=4096,t=3,p=1$c2FsdA$aGFzaA", "x", false},
    };
    for (const Case& c : cases) EXPECT_EQ(passwordMatches(c.stored, c.typed), c.ok) << c.stored << "|" << c.typed;
}

// A hasher that cannot make a digest: the trying form says so, the other raises.
TEST(PasswordTest, AFailedDigestIsReportedNotThrownByTheTryingForm) {
    struct Failing : devices::PasswordHasher {
        std::optional<std::string> digest(std::string_view) override { return std::nullopt; }
        bool verify(std::string_view, std::string_view) override { return false; }
    };
    const std::string made = passwordDigest("Segreto1");
    devices::setPasswordHasher(std::make_shared<Failing>());
    EXPECT_EQ(shell::tryPasswordDigest("Segreto1"), std::nullopt);
    EXPECT_THROW(passwordDigest("Segreto1"), std::runtime_error);
    EXPECT_FALSE(passwordMatches(made, "Segreto1"));
    devices::setPasswordHasher(nullptr);
    EXPECT_TRUE(passwordMatches(made, "Segreto1"));
}
