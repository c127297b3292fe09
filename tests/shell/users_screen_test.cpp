// The user list and card driven by keys: a new user, an edit with the
// password reset, disabling from the list, the UserID refusals at the field,
// and what a user other than the administrator sees and may do.
#include "login_fixture.hpp"
#include "platform/headless/form_view.hpp"
#include "shell/programs.hpp"
#include "shell/settings_store.hpp"
#include "shell/users.hpp"

using window::Answer;

class UsersScreenTest : public LoginFixture {
protected:
    void SetUp() override {
        LoginFixture::SetUp();
        shell::registerPrograms();
        setPublic("sys_utnr", std::string("000"));
        setPublic("sys_liv", 1.0);
    }
    // The list's four count lines, as the form shows them when kLook comes.
    void lookAtCounts(std::vector<std::string>& seen) {
        screen::bindAction(screen::kLook, [&seen] {
            seen.clear();
            auto* f = static_cast<window::Form*>(window::AppWindow());
            const headless::FormView view(*f);
            for (int r = f->MaxRow() - 4; r < f->MaxRow(); ++r) seen.push_back(base::Trim(view.at(r, 7, 40)));
        });
    }
    // UTNR, USERID, GRP and whether a password is set, of record `rec`.
    std::vector<std::string> userRow(std::uint32_t rec) {
        return {base::Trim(userField(rec, "UTNR")), base::Trim(userField(rec, "USERID")),
                std::to_string(static_cast<int>(base::Val(userField(rec, "GRP")))),
                base::Trim(userField(rec, "PWD")).empty() ? "" : "pwd"};
    }
    // An event that nothing handles: the user waits, where the screen
    // discards keys typed ahead.
    void pause() { hl.script(event::E_FIRST + 0x7010); }
    // The UserID check discards keys typed ahead.
    void leaveUserId() {
        hl.script(event::K_ENTER);
        pause();
    }
    bool run() {
        bool r = false;
        try {
            r = shell::Utenti_Lista();
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        EXPECT_EQ(hl.scripted(), 0u);
        return r;
    }
};

TEST_F(UsersScreenTest, AddEditResetAndDisableByKeys) {
    std::vector<std::string> counts;
    lookAtCounts(counts);
    // A new user: its UserID typed over the proposal, group 2 chosen by its
    // digit.
    hl.script(event::K_CTRL_INS);
    hl.type("ROSSI");
    leaveUserId();
    hl.script(event::K_ENTER);  // the description stays
    hl.type("2");               // "2" alone is no choice: the list opens on "2) ..."
    hl.script(event::K_ENTER);
    hl.script(event::K_ENTER);  // picked
    pause();                    // the list takes a key typed meanwhile
    hl.script(screen::kOk);
    // MARIO (record 3): the password reset ticked in the card.
    hl.script(event::K_UP);
    hl.script(event::K_UP);
    hl.script(screen::kOk);  // APRI
    leaveUserId();
    hl.script(event::K_ENTER);  // description
    hl.script(event::K_ENTER);  // group
    hl.script(event::K_SPACE);  // Reset Password (Vuota)
    hl.script(screen::kOk);
    // ROSSI (the last row) disabled from the list.
    hl.script(event::K_DOWN);
    hl.script(event::K_DOWN);
    hl.script(event::K_CTRL_DEL);
    hl.answer(Answer::Yes);
    hl.script(screen::kLook);
    hl.script(screen::kExit);
    EXPECT_TRUE(run());
    // "000" is listed to itself, so it is counted (one OFFLINE more).
    EXPECT_EQ(counts, (std::vector<std::string>{"  5 Utenti registrati, di cui:", "  2 Utenti OFFLINE",
                                                "  1 Utenti ONLINE", "  2 Utenti DISABILITATI"}));
    EXPECT_EQ(userRow(5), (std::vector<std::string>{"004", "ROSSI", "0", ""}));
    EXPECT_EQ(userRow(3), (std::vector<std::string>{"002", "MARIO", "2", ""}));  // reset, group kept
    EXPECT_EQ(userRow(4)[3], "pwd");                                              // LUCIA untouched
    ASSERT_FALSE(hl.messageBoxes().empty());
    EXPECT_EQ(hl.messageBoxes().back().title, "Cancellazione Utente");
    EXPECT_EQ(logLines(), (std::vector<std::string>{"000 EDIT scheda utente 004", "000 EDIT scheda utente 002",
                                                    "000 DISABILITAZIONE UT. N. 004"}));
}

TEST_F(UsersScreenTest, ReservedTakenOrEmptyUserIdsAreRefusedAndTheDefaultComesBack) {
    hl.script(event::K_CTRL_INS);
    for (const char* name : {"ADMIN", "USER001", "MARIO"}) {
        hl.type(name);
        leaveUserId();  // refused: the default back, the cursor stays
        hl.answer(Answer::Ok);
    }
    hl.script(screen::kOk);
    hl.script(screen::kExit);
    EXPECT_TRUE(run());
    std::vector<std::string> texts;
    for (const auto& b : hl.messageBoxes()) texts.push_back(b.title + ": " + b.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"UserID: UserID riservata.\r\nRipristinata UserID di default",
                                               "UserID: UserID riservata.\r\nRipristinata UserID di default",
                                               "UserID: Nome UserID gia' assegnato.\r\nRipristinata UserID di default"}));
    EXPECT_EQ(userRow(5), (std::vector<std::string>{"004", "USER004", "0", ""}));
}

TEST_F(UsersScreenTest, OtherUsersSeeNeitherTheAdministratorNorChangeAnything) {
    setPublic("sys_utnr", std::string("002"));
    setPublic("sys_liv", 2.0);
    std::vector<std::string> counts;
    lookAtCounts(counts);
    hl.script(screen::kLook);
    hl.script(event::K_CTRL_INS);  // not bound below level 1: nothing
    hl.script(event::K_CTRL_DEL);
    hl.script(screen::kOk);        // APRI: the card in view mode
    hl.type("X");
    hl.script(screen::kOk);
    hl.script(screen::kExit);
    EXPECT_TRUE(run());
    // "000", not listed, is not counted either.
    EXPECT_EQ(counts, (std::vector<std::string>{"  3 Utenti registrati, di cui:", "  1 Utenti OFFLINE",
                                                "  1 Utenti ONLINE", "  1 Utenti DISABILITATI"}));
    EXPECT_TRUE(hl.messageBoxes().empty());
    EXPECT_EQ(userRow(2), (std::vector<std::string>{"001", "USER001", "1", ""}));
    table::closeAll();
    ASSERT_EQ(table::use("USER"), table::OpenResult::Ok);
    EXPECT_EQ(table::current()->recCount(), 4u);
    table::closeAll();
    EXPECT_EQ(logLines(), (std::vector<std::string>{"002 EDIT scheda utente 001"}));
}
