// A first session on a new data folder with the real program under a virtual
// X display: the administrator logs in, chooses a password, is told that the
// company record is still empty, opens the user list from the menu bar, adds
// a user and leaves with the exit question. The tables are read back with the
// table engine afterwards.
#include "e2e/session.hpp"
#include "shell/password.hpp"

using namespace e2e;

TEST_F(SessionTest, AdministratorsFirstSession) {
    ASSERT_NO_FATAL_FAILURE(install());
    start("e2e_session.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));
    // The new folder has no company record yet: the box said so, once.
    EXPECT_TRUE(screen_->firmNotice());

    // Servizi > Admin > Utenti from the menu bar of the main window.
    screenshot("e2e_desktop.png");
    keys({"alt+s", "Down", "Down", "Down", "Down", "Down", "Down", "Right", "u"});
    ASSERT_TRUE(window("Lista Utenti")) << "user list not shown: " << titles();
    screenshot("e2e_user_list.png");
    // Ctrl+Ins: a new user's card; its UserID typed over the proposal, PgDn saves.
    keys({"ctrl+Insert"});
    ASSERT_TRUE(window("Nuova Scheda Utente")) << "user card not shown: " << titles();
    type("MARIO");
    keys({"Next"});
    ASSERT_TRUE(gone("Nuova Scheda Utente")) << titles();
    ASSERT_TRUE(window("Lista Utenti")) << titles();
    keys({"Escape"});
    ASSERT_TRUE(gone("Lista Utenti")) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());

    std::vector<std::vector<std::string>> users;
    inData([&] { users = readTable("USER", {"UTNR", "USERID", "PWD", "GRP", "LAST_POSIZ"}); });
    ASSERT_EQ(users.size(), 3u);
    EXPECT_EQ(users[0][0], "000");
    EXPECT_TRUE(shell::passwordMatches(users[0][2], "Segreto1"));
    EXPECT_EQ(base::Trim(users[0][4]), "");  // left in order
    EXPECT_EQ(users[2][0], "002");
    EXPECT_EQ(base::Trim(users[2][1]), "MARIO");
    EXPECT_EQ(users[2][3], "0");  // a new user waits for a group
    const std::vector<std::string> lines = logLines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front().rfind("000 logIN  da ", 0), 0u) << lines.front();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "000 EDIT scheda utente 002"), lines.end());
    EXPECT_EQ(lines.back().rfind("000 logOUT da ", 0), 0u) << lines.back();
    for (const auto& l : lines) EXPECT_EQ(l.find("Segreto1"), std::string::npos);
}
