#include "dictionary/z_stru_install.hpp"
#include "login_fixture.hpp"
#include "platform/devices/password_hash.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/headless/form_view.hpp"
#include "platform/table/presence.hpp"
#include "shell/login.hpp"
#include "shell/startup.hpp"
#include "ui/form_stack.hpp"

using shell::Ingresso;

class LoginTest : public LoginFixture {};

TEST_F(LoginTest, ByNumberAndByNameWithRightAndWrongPasswords) {
    typeLogin("0", "Rosa");
    EXPECT_TRUE(Ingresso());
    EXPECT_EQ(macro::findPublic("sys_utnr")->text(), "000");
    EXPECT_EQ(macro::findPublic("sys_group")->number(), 1);
    EXPECT_TRUE(hl.messageBoxes().empty());
    EXPECT_EQ(ui::formStackDepth(), 0u);
    EXPECT_EQ(base::Trim(userField(1, "LAST_POSIZ")), "19-12-2026 10:00:00 - Menu");
    const std::vector<std::string> lines = logLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("000 logIN  da ", 0), 0u);

    // mode 1: a wrong password, Retry, then the right one
    settings("1");
    setPublic("sys_utenti", 1.0);
    setPublic("sys_utnr", std::string("   "));
    typeLogin("mario", "Bruno");
    hl.answer(window::Answer::Retry);
    typeLogin("mario", "Rosa");
    EXPECT_TRUE(Ingresso());
    EXPECT_EQ(macro::findPublic("sys_utnr")->text(), "002");
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Validazione Utente");
    EXPECT_EQ(hl.messageBoxes()[0].buttons, window::Buttons::RetryCancel);
    for (const std::string& l : logLines()) EXPECT_EQ(l.find("Rosa"), std::string::npos);
}

TEST_F(LoginTest, ThreeFailuresOrCancelEndTheLogin) {
    for (int i = 0; i < 3; ++i) typeLogin("0", "x");
    hl.answer(window::Answer::Retry);
    hl.answer(window::Answer::Retry);
    hl.answer(window::Answer::Ok);
    EXPECT_FALSE(Ingresso());
    ASSERT_EQ(hl.messageBoxes().size(), 3u);
    EXPECT_EQ(hl.messageBoxes()[2].buttons, window::Buttons::Ok);
    EXPECT_EQ(macro::findPublic("sys_utnr")->text(), "   ");
    // Cancel at the first failure: the failure line is the only one
    typeLogin("9", "Rosa");
    hl.answer(window::Answer::Cancel);
    EXPECT_FALSE(Ingresso());
    const std::vector<std::string> lines = logLines();
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& l : lines) EXPECT_EQ(l.rfind("    FAILED da ", 0), 0u) << l;
    EXPECT_EQ(hl.messageBoxes().size(), 4u);
    // Esc on the form
    hl.script(screen::kExit);
    EXPECT_FALSE(Ingresso());
    EXPECT_EQ(logLines().size(), 3u);
}

TEST_F(LoginTest, ActiveElsewhereAndDisabledUsersAreRefused) {
    LockHolder elsewhere("USER", 3);
    ASSERT_TRUE(elsewhere.locked());
    typeLogin("2", "Rosa");
    typeLogin("3", "Rosa");
    hl.answer(window::Answer::Retry);
    hl.answer(window::Answer::Cancel);
    EXPECT_FALSE(Ingresso());
    ASSERT_EQ(hl.messageBoxes().size(), 2u);
    EXPECT_EQ(hl.messageBoxes()[0].text, "Utente gia' attivo.");
    EXPECT_EQ(hl.messageBoxes()[1].text.rfind("Utente DISATTIVATO.", 0), 0u);
}

TEST_F(LoginTest, AnAccountWithoutPasswordChoosesOneFirst) {
    typeLogin("1", "");
    hl.type("uno");  // the two texts differ: asked again
    hl.script(event::K_ENTER);
    hl.type("due");
    hl.script(event::K_ENTER);
    hl.answer(window::Answer::Ok);
    hl.type("Nuova1");
    hl.script(event::K_ENTER);
    hl.type("Nuova1");
    hl.script(event::K_ENTER);
    EXPECT_TRUE(Ingresso());
    EXPECT_EQ(macro::findPublic("sys_utnr")->text(), "001");
    ASSERT_EQ(boxTitles(), std::vector<std::string>{"Nuova Password"});
    const std::string pwd = userField(2, "PWD");
    EXPECT_TRUE(shell::passwordMatches(pwd, "Nuova1"));
    EXPECT_EQ(pwd.find("Nuova1"), std::string::npos);
    // leaving the choice with Esc leaves the account as it was, and nobody logged in
    setUserField(2, "PWD", std::string());
    setPublic("sys_utnr", std::string("   "));
    typeLogin("1", "");
    hl.script(screen::kExit);
    EXPECT_FALSE(Ingresso());
    EXPECT_TRUE(shell::passwordBlank(userField(2, "PWD")));
    EXPECT_EQ(macro::findPublic("sys_utnr")->text(), "   ");
}

// The first password's box: its sentence and labels stand clear of the
// box's left edge and of the buttons' panel (its last 15 columns).
TEST_F(LoginTest, TheFirstPasswordBoxKeepsItsTextsLeftOfTheButtons) {
    typeLogin("1", "");
    std::vector<std::string> lines;
    int panel = 0;
    event::hotKeys().bind(event::K_F11, [&](const base::Value&, const base::Value&, event::EventTarget*) {
        window::Form& f = *ui::topForm();
        lines = headless::FormView(f).lines();
        panel = f.MaxCol() - 15;
        return base::Value();
    });
    hl.script(event::K_F11);
    hl.script(screen::kExit);
    EXPECT_FALSE(Ingresso());
    event::hotKeys().unbind(event::K_F11);
    ASSERT_GT(lines.size(), 5u);
    EXPECT_NE(lines[1].find("Utente senza password: sceglierne una."), std::string::npos) << lines[1];
    EXPECT_NE(lines[5].find("Conferma Password"), std::string::npos) << lines[5];
    for (std::size_t r = 1; r <= 5; ++r) {
        const std::string row = lines[r].substr(0, static_cast<std::size_t>(panel));
        const std::size_t first = row.find_first_not_of(' '), last = lines[r].find_last_not_of(' ');
        if (first == std::string::npos) continue;
        EXPECT_GE(first, 2u) << lines[r];
        EXPECT_LT(last, static_cast<std::size_t>(panel) - 1) << lines[r];
    }
}

// A site's older user table whose PWD is narrower than the digest: the new
// password is refused, nothing is stored, and nobody is logged in with it.
TEST_F(LoginTest, APasswordFieldTooNarrowForTheDigestRefusesTheChange) {
    table::closeAll();
    std::vector<table::FieldDef> fields = dict::engineFields("USER");
    for (auto& f : fields)
        if (f.name == "PWD") f.length = 20;
    ASSERT_TRUE(table::create("USER", fields));
    appendRows("USER", {user("000", "ADMIN", "", 1), user("001", "USER001", "", 1)});
    chooseRefusedPassword("Nuova1");
    EXPECT_FALSE(Ingresso());
    ASSERT_EQ(boxTitles(), std::vector<std::string>{"Password"});
    EXPECT_EQ(hl.messageBoxes()[0].text.rfind("La password non e' stata cambiata:\r\nil campo PWD dell'archivio "
                                              "USER e' di 20 caratteri,",
                                              0),
              0u);
    EXPECT_TRUE(shell::passwordBlank(userField(2, "PWD")));
    EXPECT_EQ(macro::findPublic("sys_utnr")->text(), "   ");
}

// The digest of a new password cannot be made: the change is refused and
// told, nothing is stored and nobody is logged in with it.
TEST_F(LoginTest, APasswordWhoseDigestFailsIsNotStored) {
    struct Failing : devices::PasswordHasher {
        std::optional<std::string> digest(std::string_view) override { return std::nullopt; }
        bool verify(std::string_view, std::string_view) override { return false; }
    };
    devices::setPasswordHasher(std::make_shared<Failing>());
    chooseRefusedPassword("Nuova1");
    const bool in = Ingresso();
    devices::setPasswordHasher(nullptr);
    EXPECT_FALSE(in);
    ASSERT_EQ(boxTitles(), std::vector<std::string>{"Password"});
    EXPECT_EQ(hl.messageBoxes()[0].text, "La password non e' stata cambiata:\r\nla sua cifratura non e' riuscita.");
    EXPECT_TRUE(shell::passwordBlank(userField(2, "PWD")));
    EXPECT_EQ(macro::findPublic("sys_utnr")->text(), "   ");
}

TEST_F(LoginTest, AnUnfinishedSessionIsReportedAndRecovered) {
    setUserField(3, "LAST_POSIZ", std::string("18-12-2026 17:30:00 - Fatture"));
    typeLogin("2", "Rosa");
    hl.answer(window::Answer::Ok);
    EXPECT_TRUE(Ingresso());
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "INGRESSO");
    EXPECT_EQ(hl.messageBoxes()[0].text, "Rilevata anomalia sessione precedente");
    const std::vector<std::string> lines = logLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("002 logIN  da ", 0), 0u);
    EXPECT_EQ(lines[1], "002 RECOV. 18-12-2026 17:30:00 - Fatture");
    EXPECT_EQ(base::Trim(userField(3, "LAST_POSIZ")), "19-12-2026 10:00:00 - Menu");
}

TEST_F(LoginTest, AMarkOfASessionStillAliveElsewhereIsNoAnomaly) {
    setUserField(3, "LAST_POSIZ", std::string("19-12-2026 09:00:00 - Menu"));
    const std::string users = table::resolveFile("USER", ".DBF");
    {
        table::PresenceMark elsewhere(users, 3);  // the same user's session at another workstation
        ASSERT_TRUE(elsewhere.held());
        typeLogin("2", "Rosa");
        EXPECT_TRUE(Ingresso());
        EXPECT_TRUE(hl.messageBoxes().empty());
        ASSERT_EQ(logLines().size(), 1u);
    }
    // This session marks the user's record for as long as it lives.
    EXPECT_TRUE(table::PresenceMark::markedElsewhere(users, 3));
    // That session has ended without its exit; this program starts again:
    // the mark it held itself is no live session elsewhere.
    setPublic("sys_utnr", std::string("   "));
    setUserField(3, "LAST_POSIZ", std::string("19-12-2026 09:30:00 - Fatture"));
    typeLogin("2", "Rosa");
    hl.answer(window::Answer::Ok);
    EXPECT_TRUE(Ingresso());
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].text, "Rilevata anomalia sessione precedente");
}

TEST_F(LoginTest, ChangeOfUserClearsThePreviousMark) {
    setPublic("sys_utnr", std::string("002"));
    setUserField(3, "LAST_POSIZ", std::string("19-12-2026 09:00:00 - Menu"));
    typeLogin("0", "Rosa");
    EXPECT_TRUE(Ingresso());
    EXPECT_EQ(macro::findPublic("sys_utnr")->text(), "000");
    EXPECT_EQ(base::Trim(userField(3, "LAST_POSIZ")), "");
    const std::vector<std::string> lines = logLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "002 LogOUT (cambio utente 000)");
    EXPECT_EQ(lines[1].rfind("000 logIN  da ", 0), 0u);
    // a change that fails keeps the previous user
    typeLogin("9", "Rosa");
    hl.answer(window::Answer::Cancel);
    EXPECT_FALSE(Ingresso());
    EXPECT_EQ(macro::findPublic("sys_utnr")->text(), "000");
    EXPECT_EQ(logLines().back().rfind("000 FAILED da ", 0), 0u);
}

TEST_F(LoginTest, NoLoginModeTakesUser001OrStops) {
    settings("0");
    setPublic("sys_utenti", 0.0);
    EXPECT_TRUE(Ingresso());
    EXPECT_EQ(macro::findPublic("sys_utnr")->text(), "001");
    EXPECT_TRUE(hl.messageBoxes().empty());
    // without "001" the program says so and the login fails
    setPublic("sys_utnr", std::string("   "));
    setUserField(2, "UTNR", std::string("009"));
    hl.answer(window::Answer::Ok);
    EXPECT_FALSE(Ingresso());
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_NE(hl.messageBoxes()[0].text.find("001"), std::string::npos);
    EXPECT_EQ(logLines().back().rfind("    FAILED da ", 0), 0u);
}
