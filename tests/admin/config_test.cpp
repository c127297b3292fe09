// The configuration form driven by keys: every setting through the form into
// the settings store, applied by Def_load and shown again; what a user who is
// not the administrator sees and writes; the password checks; the questions
// and ways out; a setting another administrator changed meanwhile; the file
// choices; the user's row busy at save time.
#include "admin/config.hpp"
#include "settings_fixture.hpp"
#include "shell/session_settings.hpp"
#include "shell/settings_store.hpp"
#include "dictionary/z_stru_install.hpp"
#include "support/station_ini.hpp"

using namespace event;
using base::Value;
using window::Answer;

namespace {

class ConfigTest : public SettingsTest {
protected:
    bool run() {
        bool r = false;
        try {
            r = admin::Config();
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        EXPECT_EQ(hl.scripted(), 0u);
        table::closeAll();
        return r;
    }
    // Leaves a field: Enter.
    void next(const std::string& typed = {}) {
        type(typed);
        keys({K_ENTER});
    }
    double num(const char* name) { return shell::sysNumber(name); }
};

TEST_F(ConfigTest, EverySettingGoesThroughTheStoreAndComesBack) {
    // The workstation lists the picture the page picks among its places.
    testsupport::StationIni station;
    station.set("percorsi", "sfondo", "/srv/foto/sfondo.JPG");
    runAs("000");
    watchFields();
    // Generale: company name, login by user name, date editable, log file
    // off, 30 days, 2 idle hours, the fourth theme, picture and title on,
    // every input switch flipped. A check box moves on by itself, and so does
    // a full text; a full whole number waits for its Return.
    keys({altLetter('G')});
    next("Nuova Ditta srl");
    keys({K_CTRL_UP, K_ENTER});             // "2 - NUMERO ID" -> "1 - USERNAME "
    type("XN");
    next("30");
    next("2");
    keys({K_CTRL_DOWN, K_CTRL_DOWN, K_CTRL_DOWN, K_ENTER});
    type("XXXXNX");
    look();
    // Stampe: margins 5 and 10, only the logo, receipts on the fiscal printer.
    keys({altLetter('P')});
    next("5");
    next("10");
    type("XNNX");
    look();
    keys({altLetter('E')});                 // the driver program
    hl.answerFile("/opt/cassa/driver.EXE");
    hl.answer(Answer::Ok);
    keys({altLetter('G'), altLetter('S')}); // the background picture
    hl.answerFile("/srv/foto/sfondo.JPG");
    hl.answer(Answer::Ok);
    keys({K_PGDN});
    hl.answer(Answer::Yes);                 // "Confermi le Operazioni?"
    hl.answer(Answer::Ok);                  // "Configurazione aggiornata."
    EXPECT_TRUE(run());
    ASSERT_EQ(looks.size(), 2u);
    EXPECT_EQ(looks[0].at("xSkipF2"), "X");
    EXPECT_EQ(looks[1].at("xScFisc"), "X");

    const std::map<std::string, std::string> want{
        {"ditta", "Nuova Ditta srl"}, {"log-in", "1"}, {"log-file", "0"}, {"log-days", " 30"},
        {"log-data", "1"}, {"log-idle", "2"}, {"themes", "3"}, {"sfondo", "1"},
        {"filesfondo", "/srv/foto/sfondo.JPG"}, {"title", "1"}, {"log-screen", "0"}, {"confirm", "1"},
        {"sound", "1"}, {"skipf2", "1"}, {"xprinter", " 5, 10,  1,  0,  0"}, {"scfisc", "X"},
        {"scexe", "/opt/cassa/driver.EXE"}};
    EXPECT_EQ(settings(), want);
    EXPECT_EQ(shell::ReadIni("SYSTEM", "xprinter", 18), " 5, 10,  1,  0,  0");
    EXPECT_EQ(shell::ReadIni("SYSTEM", "log-days", 3), " 30");
    EXPECT_EQ(base::Trim(rowsOf("Q_TABE01", {"DES_DIT"})[0].at("DES_DIT").text()), "Nuova Ditta srl");
    EXPECT_EQ(logFileLines(), std::vector<std::string>{"000 SPEGNIMENTO LOGFILE"});
    EXPECT_EQ(boxTexts().back(), "Configurazione: Configurazione aggiornata.");

    // Def_load has applied them.
    EXPECT_EQ(base::Trim(shell::sysText("sys_ditta")), "Nuova Ditta srl");
    const std::vector<std::pair<const char*, double>> numbers{
        {"sys_utenti", 1}, {"sys_logfile", 0}, {"sys_logdays", 30}, {"sys_dateMod", 1}, {"sys_maxIdle", 2},
        {"sys_theme", 3}, {"sys_sfondo", 1}, {"sys_title", 1}, {"sys_logscr", 0}, {"sys_confirm", 1},
        {"sys_sound", 1}, {"sys_skipF2", 1}, {"sys_XprLMargin", 5}, {"sys_XprBMargin", 10},
        {"sys_XprIsLogo", 1}, {"sys_XprIsBW", 0}, {"sys_XprIsFlat", 0}};
    for (const auto& [name, value] : numbers) EXPECT_EQ(num(name), value) << name;
    EXPECT_EQ(shell::sysText("sys_filesfondo"), "/srv/foto/sfondo.JPG");

    // The form shows them again: the user id now that users log in by name.
    looks.clear();
    runAs("000");
    look();
    keys({altLetter('G')});
    look();
    keys({altLetter('P')});
    look();
    keys({K_PGDN});                         // nothing changed: no question
    EXPECT_TRUE(run());
    ASSERT_EQ(looks.size(), 3u);
    EXPECT_EQ(base::Trim(looks[0].at("xUser")), "ADMIN");
    const std::map<std::string, std::string> general{
        {"xDitta", "Nuova Ditta srl                    "}, {"xUtenti", "1 - USERNAME "}, {"xDateMod", "X"},
        {"xLogFile", " "}, {"xLogDays", " 30"}, {"xMaxIdle", "2"}, {"xTheme", "3) Custom "}, {"xSfondo", "X"},
        {"xTitle", "X"}, {"xSound", "X"}, {"xConfirm", "X"}, {"xLogScr", " "}, {"xSkipF2", "X"}};
    for (const auto& [name, shown] : general) EXPECT_EQ(looks[1].at(name), shown) << name;
    const std::map<std::string, std::string> print{{"xXprLMargin", " 5"}, {"xXprBMargin", "10"},
                                                   {"xXprIsLogo", "X"},   {"xXprIsBW", " "},
                                                   {"xXprIsFlat", " "},   {"xScFisc", "X"}};
    for (const auto& [name, shown] : print) EXPECT_EQ(looks[2].at(name), shown) << name;
    EXPECT_EQ(boxTexts().size(), 4u);
}

TEST_F(ConfigTest, AnotherUserSeesHisOwnPageAndWritesNoSetting) {
    runAs("007", 1);
    watchFields();
    look();
    keys({altLetter('G'), altLetter('P'), K_ALT_PGDN});  // nothing else to see
    look();
    next("Mario Rossi, magazzino");
    keys({K_PGDN});
    hl.answer(Answer::Yes);
    hl.answer(Answer::Ok);
    const auto before = settings();
    EXPECT_TRUE(run());
    ASSERT_EQ(tabLooks.size(), 2u);
    EXPECT_EQ(tabLooks[0], std::vector<std::string>{"*~Utente    "});
    EXPECT_EQ(tabLooks[1], tabLooks[0]);
    EXPECT_EQ(looks[0].count("xDitta"), 0u);
    EXPECT_EQ(looks[0].count("xUser"), 0u);  // login by number: no user id shown
    EXPECT_EQ(base::Trim(userField("007", "DESCRIZ")), "Mario Rossi, magazzino");
    EXPECT_EQ(base::Trim(userField("007", "PWD")), digest_);
    EXPECT_EQ(settings(), before);
    EXPECT_EQ(boxTexts().back(), "Configurazione: Configurazione aggiornata.");
}

TEST_F(ConfigTest, PasswordChecksThenTheNewDigest) {
    runAs("007", 1);
    watchFields();
    // A wrong current password; then a confirmation that differs; each
    // message blanks the three fields.
    keys({K_ENTER});
    next("sbagliata");
    next("nuova1");
    next("nuova1");
    keys({K_PGDN});
    hl.answer(Answer::Yes);
    hl.answer(Answer::Ok);
    look();
    keys({K_ENTER});
    next("vecchia");
    next("nuova1");
    next("nuova2");
    keys({K_PGDN});
    hl.answer(Answer::Yes);
    hl.answer(Answer::Ok);
    // "A" keeps what was typed; the right pair then saves.
    keys({K_ENTER});
    next("vecchia");
    next("nuova1");
    next("nuova1");
    keys({K_PGDN});
    hl.answer(Answer::Cancel);
    look();
    keys({K_PGDN});
    hl.answer(Answer::Yes);
    hl.answer(Answer::Ok);
    EXPECT_TRUE(run());
    const std::vector<std::string> boxes = boxTexts();
    ASSERT_EQ(boxes.size(), 7u);
    EXPECT_EQ(boxes[1], "Verifica Password: Configurazione Utente:\r\nPassword Utente errata.");
    EXPECT_EQ(boxes[3], "Verifica Password: Configurazione Utente:\r\nConferma Password errata.");
    EXPECT_EQ(looks[0].at("xPwd0"), base::Space(10));
    EXPECT_EQ(looks[0].at("xPwd1"), base::Space(10));
    EXPECT_EQ(looks[1].at("xPwd1"), "nuova1    ");   // kept after "A"
    EXPECT_EQ(looks[1].at("@xPwd1"), "******    ");  // and shown masked
    const std::string pwd = userField("007", "PWD");
    EXPECT_TRUE(shell::passwordMatches(pwd, "nuova1"));
    EXPECT_FALSE(shell::passwordMatches(pwd, "vecchia"));
    // Never in the clear: not in the user table, the log table or the screen log.
    for (const std::string& where : {pwd, logScreen()}) EXPECT_EQ(where.find("nuova"), std::string::npos);
    for (const std::string& line : logFileLines()) EXPECT_EQ(line.find("nuova"), std::string::npos);
    EXPECT_TRUE(settings().count("log-in"));
}

// A user who may only look changes the own password, and nothing else: the
// description is shown, not taken; no setting and no company record is
// written.
TEST_F(ConfigTest, AViewOnlyUserChangesTheOwnPasswordAndNothingElse) {
    runAs("007", 3);
    const std::string company = file("Q_TABE01.DBF");
    ASSERT_FALSE(company.empty());
    const auto before = settings();
    next("vecchia");  // the description passed over: the current password first
    next("nuova1");
    next("nuova1");
    keys({altLetter('G'), K_PGDN});
    hl.answer(Answer::Yes);
    hl.answer(Answer::Ok);
    EXPECT_TRUE(run());
    EXPECT_TRUE(shell::passwordMatches(userField("007", "PWD"), "nuova1"));
    EXPECT_EQ(base::Trim(userField("007", "DESCRIZ")), "Mario Rossi");
    EXPECT_EQ(settings(), before);
    EXPECT_EQ(file("Q_TABE01.DBF"), company);
    EXPECT_EQ(boxTexts().back(), "Configurazione: Configurazione aggiornata.");
}

TEST_F(ConfigTest, PasswordCasesAgainstTheStoredDigest) {
    struct Case {
        std::string stored, current, fresh;
        bool wrong;      // "Password Utente errata."
    };
    const std::vector<Case> cases{
        {"", "qualcosa", "nuova", true},      // nothing stored, something typed
        {"vecchia", "", "nuova", true},       // a password stored, none typed
        {"vecchia", "vecchia", "", false},    // the new password all blanks
        {"", "", "prima", false},             // the first password
    };
    for (const Case& c : cases) {
        table::closeAll();
        ASSERT_EQ(table::use("USER", table::OpenMode::Exclusive), table::OpenResult::Ok);
        table::current()->goTo(3);
        table::current()->fieldPut("PWD", c.stored.empty() ? std::string() : shell::passwordDigest(c.stored));
        table::closeAll();
        const std::size_t seen = hl.messageBoxes().size();
        runAs("007", 1);
        keys({K_ENTER});
        next(c.current);
        next(c.fresh);
        next(c.fresh);
        keys({K_PGDN});
        hl.answer(Answer::Yes);
        hl.answer(Answer::Ok);
        if (c.wrong) keys({K_ESC});
        EXPECT_TRUE(run()) << c.current;
        const std::vector<std::string> all = boxTexts();
        const std::vector<std::string> boxes(all.begin() + static_cast<long>(seen), all.end());
        ASSERT_EQ(boxes.size(), 2u) << c.current;
        const std::string pwd = userField("007", "PWD");
        if (c.wrong) {
            EXPECT_EQ(boxes[1], "Verifica Password: Configurazione Utente:\r\nPassword Utente errata.");
            EXPECT_EQ(shell::passwordBlank(pwd), c.stored.empty()) << c.current;
        } else {
            EXPECT_EQ(boxes[1], "Configurazione: Configurazione aggiornata.");
            EXPECT_FALSE(shell::passwordBlank(pwd));
            EXPECT_TRUE(shell::passwordMatches(pwd, c.fresh)) << c.fresh;
        }
    }
}

TEST_F(ConfigTest, WaysOutWithoutSaving) {
    runAs("000");
    const auto before = settings();
    // PgDn with nothing changed: no question, no message.
    keys({K_PGDN});
    EXPECT_TRUE(run());
    EXPECT_TRUE(hl.messageBoxes().empty());
    // Esc, and the window's close, after changes: no question, nothing written.
    for (int out : {K_ESC, E_CLOSE}) {
        runAs("000");
        next("Altro amministratore");
        keys({altLetter('G')});
        next("Ditta Diversa");
        keys({out});
        EXPECT_TRUE(run());
    }
    // "N" to the question leaves without saving.
    runAs("000");
    next("Altro amministratore");
    keys({K_PGDN});
    hl.answer(Answer::No);
    EXPECT_TRUE(run());
    EXPECT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(settings(), before);
    EXPECT_EQ(base::Trim(userField("000", "DESCRIZ")), "mio Padrone");
    EXPECT_EQ(base::Trim(rowsOf("Q_TABE01", {"DES_DIT"})[0].at("DES_DIT").text()), "Rossi Forniture srl");
}

TEST_F(ConfigTest, OnlyTheSettingsChangedHereAreWritten) {
    runAs("000");
    // While the form is open another administrator stores a theme and turns
    // the log file off; this one changes only the days of the log.
    screen::bindAction(screen::kAct, [] {
        ASSERT_TRUE(shell::SaveIni("SYSTEM", "themes", "5"));
        ASSERT_TRUE(shell::SaveIni("SYSTEM", "log-file", "0"));
    });
    hl.script(screen::kAct);
    keys({altLetter('G'), K_ENTER, K_ENTER, K_ENTER, K_ENTER});
    next("60");
    keys({K_PGDN});
    hl.answer(Answer::Yes);
    hl.answer(Answer::Ok);
    EXPECT_TRUE(run());
    const auto s = settings();
    EXPECT_EQ(s.at("log-days"), " 60");
    EXPECT_EQ(s.at("themes"), "5");
    EXPECT_EQ(s.at("log-file"), "0");
    EXPECT_EQ(s.count("xprinter"), 0u);
    EXPECT_EQ(s.count("sound"), 0u);
    EXPECT_EQ(num("sys_theme"), 5);
}

TEST_F(ConfigTest, AnEmptyCompanyTableGetsItsRecordLockedWhileTheFormIsOpen) {
    makeTable("Q_TABE01");
    runAs("000");
    bool lockedElsewhere = true;
    screen::bindAction(screen::kAct, [&lockedElsewhere] {
        // A second handle on the table contends for its locks as another
        // workstation would.
        const int area = table::currentArea();
        table::select(0);
        ASSERT_EQ(table::use("Q_TABE01", table::OpenMode::Shared, "ALTRO"), table::OpenResult::Ok);
        table::current()->goTo(1);
        lockedElsewhere = table::current()->rlock();
        table::closeArea();
        table::select(area);
    });
    hl.script(screen::kAct);
    keys({K_ESC});
    EXPECT_TRUE(run());
    EXPECT_FALSE(lockedElsewhere);
    const auto r = rowsOf("Q_TABE01", {"COD_DIT", "DES_DIT"});
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].at("COD_DIT").text(), "001");
    EXPECT_EQ(base::Trim(r[0].at("DES_DIT").text()), "Rossi Forniture srl");
}

TEST_F(ConfigTest, ACompanyRecordBusyElsewhereOpensNoForm) {
    runAs("000");
    LockHolder other("Q_TABE01", 1);
    ASSERT_TRUE(other.locked());
    keys({K_ESC});                          // gives up NetFunz's retries
    hl.answer(Answer::Ok);                  // its message
    EXPECT_FALSE(run());
    EXPECT_EQ(hl.messageBoxes().size(), 1u);
}

TEST_F(ConfigTest, PictureAndProgramChoices) {
    struct Case {
        int key;
        std::string chosen, box;
        bool taken;
    };
    const std::vector<Case> cases{
        {'S', "/img/FOTO.JPG", "Sfondo: File selezionato:\r\n/img/FOTO.JPG", true},
        {'S', "/img/foto.jpeg", "Sfondo: File non adatto.", false},
        {'S', "/" + std::string(73, 'c') + "/a.jpg", "", true},   // 80 characters
        {'S', "/" + std::string(74, 'c') + "/a.jpg",
         "Sfondo: Il file e' in una cartella troppo lontana.\r\nContattare il programmatore.", false},
        {'E', "/opt/CASSA.EXE", "EXE Scontrini: Programma scelto:\r\n/opt/CASSA.EXE", true},
        {'E', "/opt/cassa.bat", "EXE scontrini: File non eseguibile.", false},
        {'E', "/" + std::string(74, 'c') + "/a.exe",
         "EXE Scontrini: L'eseguibile e' in una cartella troppo lontana.\r\nContattare il programmatore.", false},
    };
    for (const Case& c : cases) {
        const std::size_t seen = hl.messageBoxes().size();
        runAs("000");
        keys({c.key == 'S' ? altLetter('G') : altLetter('P'), altLetter(static_cast<char>(c.key))});
        hl.answerFile(c.chosen);
        hl.answer(Answer::Ok);
        keys({K_PGDN});                     // a taken file counts as a change
        if (c.taken) {
            hl.answer(Answer::Yes);
            hl.answer(Answer::Ok);
        }
        EXPECT_TRUE(run()) << c.chosen;
        ASSERT_GT(hl.messageBoxes().size(), seen);
        if (!c.box.empty()) {
            EXPECT_EQ(boxTexts()[seen], c.box);
        }
        EXPECT_EQ(hl.fileDialogs().back().title, "Scegli File");
        const std::string stored = shell::ReadIni("SYSTEM", c.key == 'S' ? "filesfondo" : "scexe");
        EXPECT_EQ(stored == c.chosen, c.taken) << c.chosen;
    }
    // The dialog cancelled: nothing changes, nothing is asked.
    const std::size_t seen = hl.messageBoxes().size();
    runAs("000");
    keys({altLetter('P'), altLetter('E')});
    hl.answerFile(std::nullopt);
    keys({K_PGDN});
    EXPECT_TRUE(run());
    EXPECT_EQ(hl.messageBoxes().size(), seen);
}

TEST_F(ConfigTest, AUserRowBusyAtSaveIsNotReportedAsSaved) {
    // 007's form while his row is held elsewhere.
    setPublic("sys_utnr", std::string("007"));
    setPublic("sys_liv", 1.0);
    LockHolder other("USER", 3);
    ASSERT_TRUE(other.locked());
    next("Nuova descrizione");
    keys({K_PGDN});
    hl.answer(Answer::Yes);
    keys({K_ESC});                          // gives up the lock's retries
    hl.answer(Answer::Ok);                  // NetFunz's message
    hl.answer(Answer::Ok);
    EXPECT_TRUE(run());
    EXPECT_EQ(base::Trim(userField("007", "DESCRIZ")), "Mario Rossi");
    EXPECT_EQ(boxTexts().back(),
              "Configurazione: Configurazione NON aggiornata:\r\n- dati utente");
}

TEST_F(ConfigTest, AnOlderUserTableTooNarrowForTheDigestChangesNothing) {
    table::closeAll();
    for (const auto& site : dict::siteStru())
        if (site.file == "USER") {
            std::vector<table::FieldDef> fields = dict::engineFields(site);
            for (auto& fd : fields)
                if (fd.name == "PWD") fd.length = 20;
            ASSERT_TRUE(table::create("USER", fields));
        }
    appendRows("USER", {user("000", "ADMIN", "", "mio Padrone"), user("007", "ROSSI", "", "Mario Rossi")});
    runAs("007", 1);
    next("Nuova descrizione");
    keys({K_ENTER});                        // no current password stored
    next("nuova1");
    next("nuova1");
    keys({K_PGDN});
    hl.answer(Answer::Yes);
    hl.answer(Answer::Ok);                  // the refusal of the digest
    hl.answer(Answer::Ok);
    EXPECT_TRUE(run());
    EXPECT_EQ(base::Trim(userField("007", "DESCRIZ")), "Mario Rossi");
    EXPECT_TRUE(shell::passwordBlank(userField("007", "PWD")));
    const auto boxes = hl.messageBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[1].title, "Password");
    EXPECT_EQ(boxes[2].text, "Configurazione NON aggiornata:\r\n- dati utente");
}

TEST_F(ConfigTest, ThemesAndChecksStoredByTheirRules) {
    admin::SettingValues v = admin::loadSettingValues("Ditta");
    v.theme = Value(std::string("9) Altro  "));
    v.sfondo = Value(std::string("2"));
    const auto rows = admin::storedSettings(v);
    std::map<std::string, std::string> m(rows.begin(), rows.end());
    EXPECT_EQ(m.at("themes"), "0");
    EXPECT_EQ(m.at("sfondo"), "1");
    EXPECT_EQ(m.at("xprinter"), " 0,  0,  0,  0,  0");
    EXPECT_EQ(m.at("scfisc"), " ");
    EXPECT_EQ(m.count("ditta"), 0u);
    // A stored "2" for the picture shows the box ticked.
    table::closeAll();
    ASSERT_TRUE(shell::SaveIni("SYSTEM", "sfondo", "2"));
    shell::Def_load();
    EXPECT_EQ(admin::loadSettingValues("").sfondo.text(), "X");
}

} // namespace
