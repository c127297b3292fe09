#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/devices/registry.hpp"
#include "shell/registry.hpp"
#include "support/temp_dir.hpp"

// The ODBC configuration of a user and of the system, in a folder of the test.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::writeFile(dir_ / "user.ini",
                               "[ODBC Data Sources]\nrappo_tovq = MySQL\n\n"
                               "[rappo_tovq]\nDriver = MySQL\nDATABASE = rapportini\n  UID=tecnico \nPWD = s3gr3t0\n");
        testsupport::writeFile(dir_ / "odbc.ini",
                               "[kesmo_stock]\nDatabase=stock_web\nUID=web\n"
                               "[rappo_tovq]\nDATABASE=di_sistema\n");
        setenv("ODBCINI", (dir_ / "user.ini").c_str(), 1);
        setenv("ODBCSYSINI", dir_.path().c_str(), 1);
    }
    void TearDown() override {
        unsetenv("ODBCINI");
        unsetenv("ODBCSYSINI");
    }
    testsupport::TempDir dir_;
};

TEST_F(RegistryTest, KeysReadTheUsersDataSourceBeforeTheSystemsAndGiveEmptyTextWhenMissing) {
    struct Case {
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"RAPPO_DBNAME", "rapportini"},  // the user's file wins
        {"rappo_dbuid", "tecnico"},      // any letter case, blanks dropped
        {"RAPPO_DBPWD", "s3gr3t0"},
        {"STOCK_DBNAME", "stock_web"},   // only the system's file has it
        {"STOCK_DBUID", "web"},
        {"STOCK_DBPWD", ""},             // no PWD entry: the others are still read
        {"WINTHEMES", ""},
        {"WINDIR", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(shell::RegSeek(c.key), c.value) << c.key;
    EXPECT_EQ(shell::RegSeek("computername"), devices::computerName());
    EXPECT_FALSE(devices::computerName().empty());
}

TEST_F(RegistryTest, PasswordsReadAreBlankedOutOfAnyTextWrittenLater) {
    ASSERT_EQ(shell::RegSeek("RAPPO_DBPWD"), "s3gr3t0");
    EXPECT_EQ(devices::maskSecrets("Accesso negato: s3gr3t0!"), "Accesso negato: *******!");
    EXPECT_EQ(devices::maskSecrets("DSN=x;UID=a;PWD=altra;DATABASE=y"), "DSN=x;UID=a;PWD=*****;DATABASE=y");
    EXPECT_EQ(devices::maskSecrets("nulla da nascondere"), "nulla da nascondere");
}
