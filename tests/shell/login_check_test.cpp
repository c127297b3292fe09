#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "platform/devices/password_hash.hpp"
#include "shell/login.hpp"
#include "shell/password.hpp"
#include "shell_fixture.hpp"

using shell::checkLogin;

class LoginCheckTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        const std::string pw = shell::passwordDigest("Rosa");
        makeTable("USER", {user("000", "ADMIN", pw, 1), user("001", "USER001", "", 1),
                           user("002", "MARIO", pw, 2), user("003", "LUCIA", pw, 0),
                           user("000", "FALSO", pw, 1), user("004", "VECCHIO", "XRosa", 2)});
    }
    static Row user(const char* n, const char* id, const std::string& pwd, double grp) {
        return {{"UTNR", std::string(n)}, {"USERID", std::string(id)}, {"PWD", pwd}, {"GRP", grp}};
    }
};

TEST_F(LoginCheckTest, NumberTypedIsFilledToThreeDigits) {
    const std::pair<const char*, const char*> cases[] = {{"7", "007"}, {"  ", "000"}, {"", "000"},
                                                         {"x", "000"}, {" 1 2", "012"}, {"002", "002"}};
    for (const auto& [typed, want] : cases) EXPECT_EQ(shell::loginNumber(typed), want) << typed;
}

TEST_F(LoginCheckTest, ChecksInTheirOrder) {
    LockHolder elsewhere("USER", 3);  // "002" runs a program at another workstation
    ASSERT_TRUE(elsewhere.locked());
    struct Case {
        int mode;
        const char* user;
        const char* password;
        std::string_view error;  // "" passes
        std::uint32_t record;
        bool choose = false;
    };
    const Case cases[] = {
        {2, "0", "Rosa", "", 1},
        {2, "0", "rosa", shell::kLoginWrong, 1},  // case counts in the password
        {1, "ADMIN", "Rosa      ", "", 1},
        {1, "admin", "Rosa", shell::kLoginWrong, 0},  // names are compared exactly
        {2, "1", "", "", 2, true},  // no password: passes, must choose one
        {2, "1", "x", shell::kLoginWrong, 2},
        {2, "9", "Rosa", shell::kLoginWrong, 0},
        {2, "2", "Rosa", shell::kLoginActive, 3},
        {2, "2", "Bruno", shell::kLoginWrong, 3},  // the password before the lock
        {2, "3", "Rosa", shell::kLoginDisabled, 4},
        {1, "FALSO", "Rosa", shell::kLoginUnknown, 5},  // "000" away from the first record
        {2, "4", "XRosa", shell::kLoginWrong, 6},  // an old stored form is never compared as text
        {2, "4", "Rosa", shell::kLoginWrong, 6},
    };
    for (const Case& c : cases) {
        table::closeAll();
        const shell::LoginCheck r = checkLogin(c.mode, c.user, c.password);
        EXPECT_EQ(r.ok, c.error.empty()) << c.mode << " " << c.user << " " << c.password;
        EXPECT_EQ(r.error, c.error) << c.user;
        EXPECT_EQ(r.record, c.record) << c.user;
        EXPECT_EQ(r.choosePassword, c.choose) << c.user;
        // a passed check holds the record's lock until the tables are closed
        table::WorkArea* wa = table::area("USER");
        ASSERT_NE(wa, nullptr);
        if (r.ok) {
            EXPECT_EQ(wa->lockList(), std::vector<std::uint32_t>{c.record});
        }
    }
}

// Every try costs one full digest check, whoever it names: a user that does
// not exist, or one with no digest, is checked against the hasher's stand-in,
// so that the time of a wrong try tells nobody which users exist (the times
// themselves: bench/login_bench).
TEST_F(LoginCheckTest, EveryTryChecksOneDigestWhetherTheUserExistsOrNot) {
    struct Counting : devices::PasswordHasher {
        std::shared_ptr<devices::PasswordHasher> real = devices::argon2PasswordHasher();
        std::vector<std::string> checked;
        std::optional<std::string> digest(std::string_view plain) override { return real->digest(plain); }
        bool verify(std::string_view digest, std::string_view plain) override {
            checked.emplace_back(digest);
            return real->verify(digest, plain);
        }
        std::string standIn() override { return real->standIn(); }
    };
    auto counting = std::make_shared<Counting>();
    devices::setPasswordHasher(counting);
    const std::string standIn = devices::argon2PasswordHasher()->standIn();
    for (const auto& [mode, user, password] : std::vector<std::tuple<int, const char*, const char*>>{
             {2, "2", "Bruno"}, {2, "9", "Bruno"}, {1, "NESSUNO", "Bruno"}, {2, "1", "x"}, {2, "4", "Rosa"}}) {
        table::closeAll();
        counting->checked.clear();
        EXPECT_FALSE(checkLogin(mode, user, password).ok) << user;
        ASSERT_EQ(counting->checked.size(), 1u + (std::string_view(user) == "4")) << user;
        EXPECT_EQ(counting->checked.front().rfind("$argon2id$v=19$m=", 0), 0u) << user;
        EXPECT_EQ(counting->checked.front() == standIn, std::string_view(user) != "2") << user;
    }
    devices::setPasswordHasher(nullptr);
    // The stand-in has the layout of a real digest and matches no password.
    EXPECT_FALSE(devices::passwordHasher().verify(standIn, ""));
    EXPECT_EQ(standIn.size(), shell::passwordDigest("Rosa").size());
}
