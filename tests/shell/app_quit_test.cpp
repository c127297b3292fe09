#include <csignal>

#include "login_fixture.hpp"
#include "platform/devices/process_launcher.hpp"
#include "shell/app_quit.hpp"
#include "shell/def_load.hpp"
#include "shell/programs.hpp"
#include "shell/startup.hpp"
#include "ui/msg.hpp"
#include "ui/table_access.hpp"

using shell::idleSeconds;

class AppQuitTest : public LoginFixture {
protected:
    void SetUp() override {
        LoginFixture::SetUp();
        shell::registerPrograms();
    }
    void TearDown() override {
        shell::stopIdleTimer();
        LoginFixture::TearDown();
    }
};

TEST(IdleTest, IdleTimeAcrossMidnight) {
    EXPECT_EQ(idleSeconds(9 * 3600, 8 * 3600), 3600);
    EXPECT_EQ(idleSeconds(40 * 60, 23 * 3600 + 50 * 60), 3000);  // 23:50:00 to 00:40:00
    EXPECT_EQ(idleSeconds(100, 100), 0);
}

TEST(IdleTest, NoteLines) {
    const std::vector<std::string> want = {"   ---=== Quivo ===---",
                                           "",
                                           "Utente 001 kickato per Idling in data 19-12-2026 alle ore 10:00:00",
                                           "",
                                           "Se non stai usando il programma,",
                                           "sei pregato di chiuderlo. Grazie."};
    EXPECT_EQ(shell::idleNote("Quivo", "001", "19-12-2026", "10:00:00"), want);
}

TEST_F(AppQuitTest, ExitAskedLockedAndLogged) {
    setPublic("sys_utnr", std::string("002"));
    setUserField(3, "LAST_POSIZ", std::string("19-12-2026 09:00:00 - Menu"));
    hl.answer(window::Answer::No);
    shell::AppQuit();  // No: everything stays
    EXPECT_EQ(base::Trim(userField(3, "LAST_POSIZ")), "19-12-2026 09:00:00 - Menu");
    EXPECT_TRUE(logLines().empty());
    hl.answer(window::Answer::Yes);
    EXPECT_THROW(shell::AppQuit(), shell::ProgramEnd);
    EXPECT_EQ(base::Trim(userField(3, "LAST_POSIZ")), "");
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_EQ(logLines()[0].rfind("002 logOUT da ", 0), 0u);
    EXPECT_EQ(hl.messageBoxes()[0].text, "Confermi l'uscita dal programma?");
    // a record held by another workstation: nothing at all happens
    LockHolder elsewhere("USER", 3);
    ASSERT_TRUE(elsewhere.locked());
    hl.answer(window::Answer::Cancel);  // NetFunz gives up when the user asks it to ...
    hl.answer(window::Answer::Ok);      // ... and says so
    EXPECT_NO_THROW(shell::AppQuit());
    EXPECT_NE(hl.messageBoxes().back().title, "Uscita");
    EXPECT_EQ(logLines().size(), 1u);
}

// Ctrl-C or SIGTERM: a wait other than the event loop's (here a timed pause)
// is handed an Esc and nothing ends there; at the event loop's wait the
// exit's steps without its question, and a second signal is left to end the
// process at once. Before the login there is no mark and no logout.
TEST_F(AppQuitTest, AStopSignalEndsAtTheNextWaitForTheUserAsTheExitDoes) {
    for (const int sig : {SIGINT, SIGTERM}) {
        for (const char* who : {"002", "   "}) {
            SCOPED_TRACE(std::string(who) + " signal " + std::to_string(sig));
            setPublic("sys_utnr", std::string(who));
            setUserField(3, "LAST_POSIZ", std::string("19-12-2026 09:00:00 - Menu"));
            const std::size_t logged = logLines().size();
            shell::watchStopSignals();
            ASSERT_EQ(std::raise(sig), 0);
            EXPECT_EQ(event::Inkey(2), event::K_ESC);
            EXPECT_EQ(base::Trim(userField(3, "LAST_POSIZ")), "19-12-2026 09:00:00 - Menu");
            EXPECT_THROW(shell::eventLoop(), shell::ProgramEnd);
            EXPECT_TRUE(hl.messageBoxes().empty());  // no question
            EXPECT_EQ(table::area("USER"), nullptr);
            EXPECT_EQ(std::signal(sig, SIG_DFL), SIG_DFL);
            const std::vector<std::string> lines = logLines();
            if (std::string(who) == "002") {
                EXPECT_EQ(base::Trim(userField(3, "LAST_POSIZ")), "");
                ASSERT_EQ(lines.size(), logged + 1);
                EXPECT_EQ(lines.back().rfind("002 logOUT da ", 0), 0u);
            } else {
                EXPECT_EQ(lines.size(), logged);
            }
            // Nothing is left to end a later wait.
            EXPECT_EQ(event::AppEvent(2).code, 0);
            EXPECT_FALSE(event::NextTimerIn());
        }
    }
}

// The idle kick-out of a user waiting in a form: the form is left by its Esc
// before anything closes, then the program ends with the note.
TEST_F(AppQuitTest, KickOutOnTheFakeClock) {
    // limit 1 hour; the last menu choice at 09:00:00
    table::closeAll();
    makeTable("Z_INI", {{{"CATEG", "SYSTEM"}, {"COD", "log-idle"}, {"VALORE", "1"}},
                        {{"CATEG", "SYSTEM"}, {"COD", "log-file"}, {"VALORE", "1"}}});
    makeTags("Z_INI", {{"COD", "CATEG + COD"}});
    devices::RecordingLauncher launcher;
    devices::ScopedLauncher scoped{launcher};
    testsupport::ScopedEnv desktop{"XDG_CURRENT_DESKTOP", "X-Test"};
    setPublic("sys_utnr", std::string("001"));
    textPrint("una stampa di prima\r\n");
    for (const char* who : {"000", "001"}) {
        setPublic("sys_utnr", std::string(who));
        setPublic("sys_timer", 9 * 3600.0);
        shell::Def_load();
        ASSERT_TRUE(shell::idleTimerRunning());
        // a user working in a program: its record locked, a table open
        ASSERT_TRUE(ui::GSelect("USER"));
        table::current()->goTo(2);
        ASSERT_TRUE(table::current()->rlock());
        shell::setComputerTime("10:00:00");  // exactly the limit: stays
        EXPECT_EQ(event::AppEvent(601).code, 0);
        shell::setComputerTime("10:09:59");
        if (std::string(who) == "000") {  // the administrator is never kicked out
            EXPECT_EQ(event::AppEvent(601).code, 0);
            EXPECT_TRUE(logLines().empty());
            shell::stopIdleTimer();
            continue;
        }
        // Outside any menu program, the wait is left by its Esc with its
        // table still open, a question on the way out answered No unseen.
        EXPECT_EQ(event::Inkey(601), event::K_ESC);
        EXPECT_FALSE(shell::idleTimerRunning());
        ASSERT_NE(table::area("USER"), nullptr);
        EXPECT_EQ(table::area("USER")->fieldGet("UTNR").text(), "001");
        EXPECT_EQ(ui::Msg("Uscita Editing", "Salvo i dati modificati?", "SNA", "!", 3), "N");
        EXPECT_TRUE(hl.messageBoxes().empty());
        EXPECT_EQ(testsupport::readFile(dir_ / filesNamed("FILE001.TXT").at(0)).find("kickato"), std::string::npos);
        // The end at the event loop's wait, with code 0.
        EXPECT_EQ(loopToTheEnd(), 0);
        EXPECT_EQ(table::area("USER"), nullptr);  // every table closed ...
        LockHolder other("USER", 2);               // ... and the lock released
        EXPECT_TRUE(other.locked());
        EXPECT_EQ(event::AppEvent(2).code, 0);     // nothing left to end a later wait
        EXPECT_FALSE(event::NextTimerIn());
    }
    const std::vector<std::string> lines = logLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("001 KICKED da ", 0), 0u);
    // The note replaces the earlier print in the one print file of the user,
    // and the viewer is started, not waited for, on that very file.
    const std::vector<std::string> files = filesNamed("FILE001.TXT");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(testsupport::readFile(dir_ / files[0]),
              "   ---=== Quivo ===---\r\n\r\nUtente 001 kickato per Idling in data 19-12-2026 alle ore "
              "10:09:59\r\n\r\nSe non stai usando il programma,\r\nsei pregato di chiuderlo. Grazie.");
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(launcher.calls[0].wait, devices::Wait::No);
    EXPECT_EQ(launcher.calls[0].argv, (std::vector<std::string>{"xdg-open", testsupport::handedFile(files[0]).string()}));
}
