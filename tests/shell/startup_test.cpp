#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "dictionary/z_file.hpp"
#include "dictionary/z_menu.hpp"
#include "platform/base/settings.hpp"
#include "platform/macro/functions.hpp"
#include "platform/event/codes.hpp"
#include "platform/window/bitmap.hpp"
#include "platform/window/static_text.hpp"
#include "shell/app_quit.hpp"
#include "shell/intent_record.hpp"
#include "startup_fixture.hpp"
#include "ui/form_stack.hpp"
#include "ui/table_access.hpp"

using window::Answer;

TEST_F(StartupTest, FirstStartRebuildsEveryIndexCreatesTheDefaultUsersAndBuildsTheDesktop) {
    ASSERT_TRUE(start());
    // Every dictionary table with tags has its index now.
    for (const auto& f : dict::sys_zFile())
        if (!f.tags.empty()) {
            EXPECT_TRUE(exists(f.name + ".CDX") || exists(base::Lower(f.name) + ".cdx")) << f.name;
        }
    // The one box: the company record is still to be filled in.
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Avvio");
    EXPECT_EQ(hl.messageBoxes()[0].text,
              "I dati della ditta non sono ancora inseriti:\r\ncompilarli in Archivi/Tabelle > Tabella Ditta\r\n"
              "(la Ragione Sociale si imposta in Servizi > Admin > Impostazione).\r\n"
              "Fino ad allora i prezzi non hanno decimali (Decimali Euro 0).");

    const auto u = users();
    ASSERT_EQ(u.size(), 2u);
    EXPECT_EQ(u[0].utnr, "000");
    EXPECT_EQ(u[0].userid, "ADMIN     ");
    EXPECT_EQ(u[0].descriz, base::Padr("mio Padrone", 30));
    EXPECT_EQ(u[0].grp, 1);
    EXPECT_EQ(u[1].utnr, "001");
    EXPECT_EQ(u[1].userid, "USER001   ");
    EXPECT_EQ(u[1].pwd, std::string(128, ' '));
    EXPECT_EQ(u[1].descriz, base::Padr("Utente n. 1", 30));
    EXPECT_EQ(u[1].grp, 1);

    // The main window at 1024 x 768, its status bar and the whole menu bar.
    window::Form& f = mainForm();
    EXPECT_EQ(f.rows(), 42);
    EXPECT_EQ(f.cols(), 127);
    EXPECT_EQ(f.pos(), (window::Point{0, 40}));
    EXPECT_EQ(f.title(), "Quivo v.5.01.239 - by Quivo Gestionali");
    EXPECT_TRUE(f.titleBar());
    EXPECT_EQ(f.colorSet(), "N/W, W+/B, B/W, R/W, N/W*");
    const ui::StatusPanels& p = ui::sysWindow();
    ASSERT_TRUE(p.user && p.info && p.company);
    EXPECT_EQ(p.user->caption(), " Utente: 001");  // the login has written the panels
    EXPECT_EQ(p.company->caption(), " in uso a:  -");
    EXPECT_EQ(p.user->parent()->rect(), (window::Rect{2, 2, 98, 14}));
    EXPECT_EQ(p.company->parent()->rect(), (window::Rect{1016 - 200, 2, 198, 14}));

    int tops = 0;
    for (const auto& e : dict::sys_zMenu()) tops += e.depth() == 1;
    EXPECT_EQ(bar().itemCount(), tops);
    EXPECT_EQ(bar().item(1).submenu->title(), dict::sys_zMenu()[0].caption + " ");
    EXPECT_TRUE(bar().drawsItems());

    // Settings and keys of an installation of another brand than the maker's.
    EXPECT_EQ(macro::variable("sys_help").text(), "Z_HELP");
    EXPECT_EQ(macro::variable("sys_utnr").text(), "001");
    EXPECT_EQ(macro::variable("sys_EuroCar").text(), std::string(1, '\xD5'));
    EXPECT_EQ(macro::variable("sys_aGiorni").array().size(), 7u);
    EXPECT_EQ(base::dateFormat(), base::DateFormat::DayMonthYearDash);
    EXPECT_TRUE(base::deletedHidden());
    auto& keys = event::boundEvents();
    for (int k : {event::K_F2, event::K_F3, event::K_F10}) EXPECT_TRUE(keys.bound(k)) << k;
    for (int k : {event::K_F1, event::K_F7, event::K_F8, event::K_F12}) EXPECT_FALSE(keys.bound(k)) << k;
    keys.find(event::K_F3)({}, {}, nullptr);
    EXPECT_EQ(event::AppEvent(0.0).code, event::K_PGUP);
    // The splash showed for two seconds; no table is open at the end.
    EXPECT_GE(clock.now(), 2.0);
    EXPECT_EQ(table::current(), nullptr);
}

TEST_F(StartupTest, AFilledFolderIsNeitherRebuiltNorGivenUsers) {
    ASSERT_TRUE(start());
    window::Desktop().destroyChildren();
    appendRows("USER", {{{"UTNR", "002"}, {"USERID", "ROSSI"}}});
    testsupport::writeFile(dir_ / "TmpLista.DBF", "x");  // a rebuild would sweep it
    ASSERT_TRUE(restart());
    EXPECT_TRUE(exists("TmpLista.DBF"));
    // The company record is still empty: told at the first start only.
    ASSERT_EQ(hl.messageBoxes().size(), 2u);
    EXPECT_NE(hl.messageBoxes()[1].title, "Avvio");
    const auto u = users();
    ASSERT_EQ(u.size(), 3u);
    EXPECT_EQ(u[2].userid, "ROSSI     ");
}

TEST_F(StartupTest, AFirstStartWithTheCompanyRecordFilledSaysNothingOfIt) {
    appendRows("Q_TABE01", {{{"COD_DIT", "001"}, {"NDECIM", 2.0}}});
    ASSERT_TRUE(start());
    EXPECT_TRUE(hl.messageBoxes().empty());
    EXPECT_EQ(users().size(), 2u);
}

TEST_F(StartupTest, AUserTableWithRowsIsLeftAsItIs) {
    appendRows("USER", {{{"UTNR", "007"}, {"USERID", "SOLO"}}, {{"UTNR", "001"}, {"USERID", "UNO"}, {"GRP", 1.0}}});
    ASSERT_TRUE(start());
    const auto u = users();
    ASSERT_EQ(u.size(), 2u);
    EXPECT_EQ(u[0].utnr, "007");
}

// A rebuild that leaves tables without index: the start-up goes on unless the
// tables it reads itself are among them.
TEST_F(StartupTest, ARebuildThatMissesATableStopsTheStartUpOnlyForTheTablesItReads) {
    struct Case {
        std::string removed;
        bool starts;
    };
    for (const Case& c : {Case{"Q_ARTICO", true}, Case{"Z_GRUPPI", false}, Case{"LOGFILE", false}}) {
        SCOPED_TRACE(c.removed);
        window::Desktop().destroyChildren();
        for (const auto& e : std::filesystem::directory_iterator(dir_.path()))
            if (base::Upper(e.path().extension().string()) == ".CDX") std::filesystem::remove(e.path());
        std::filesystem::remove(dir_ / (c.removed + ".DBF"));
        hl.answer(Answer::Ok);  // the rebuild names the missing table
        if (!c.starts) hl.answer(Answer::Ok);
        const std::size_t before = hl.messageBoxes().size();
        EXPECT_EQ(start(), c.starts);
        ASSERT_GT(hl.messageBoxes().size(), before);
        EXPECT_NE(hl.messageBoxes()[before].text.find(c.removed), std::string::npos);
        if (!c.starts) {
            EXPECT_EQ(hl.messageBoxes().back().title, "Avvio");
            EXPECT_NE(hl.messageBoxes().back().text.find(c.removed), std::string::npos);
        }
        ASSERT_TRUE(dict::createMissingTables(dir_.path()).failed.empty());
    }
}

TEST_F(StartupTest, AnEmptyUserTableHeldElsewhereEndsTheStartUp) {
    ASSERT_TRUE(start());
    window::Desktop().destroyChildren();
    ASSERT_EQ(table::use("USER", table::OpenMode::Exclusive), table::OpenResult::Ok);
    table::current()->zap();
    table::closeAll();
    LockHolder other("USER", 0);  // another workstation has USER open
    ASSERT_TRUE(other.locked());
    hl.answer(Answer::Cancel);    // "Ritento?" at the 90th try
    hl.answer(Answer::Ok);        // "Rete Occupata"
    EXPECT_FALSE(start());
    EXPECT_EQ(hl.messageBoxes().back().title, "Rete Occupata");
}

// A data folder this process may read but not write (another user's, or on a
// read-only disk): the start-up says so and ends; a table opened there says
// that it cannot be written, not that it is missing. Run in a child process
// of an unprivileged user, since the superuser writes anywhere.
TEST_F(StartupTest, AFolderThatCannotBeWrittenIsSaidSo) {
    namespace fs = std::filesystem;
    fs::permissions(dir_.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec);
    const bool root = getuid() == 0;
    const pid_t child = fork();
    if (child == 0) try {
        if (root && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
        if (!root) fs::permissions(dir_.path(), fs::perms::owner_write | fs::perms::group_write |
                                                    fs::perms::others_write, fs::perm_options::remove);
        hl.answer(Answer::Ok);
        const bool started = start();
        const auto& boxes = hl.messageBoxes();
        const bool told = boxes.size() == 1 && boxes[0].title == "Avvio" &&
                          boxes[0].text.rfind("La cartella dei dati non puo' essere scritta:", 0) == 0;
        hl.answer(Answer::Ok);
        const bool opened = ui::GSelect("USER");
        const bool denied =
            boxes.size() == 2 && boxes[1].text.rfind("L'archivio USER non puo' essere scritto:", 0) == 0;
        _exit(started ? 3 : !told ? 4 : opened ? 5 : !denied ? 6 : 0);
    } catch (...) {
        _exit(7);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);  // 3 started, 4 not told, 5 USER opened, 6 not told why
    if (!root) fs::permissions(dir_.path(), fs::perms::owner_write, fs::perm_options::add);
}

// Two workstations start on one new folder: the second finds USER empty,
// waits for it while the first holds it and fills it, and then must not add
// the default users a second time.
TEST_F(StartupTest, AUserTableFilledWhileWaitingForItIsNotFilledAgain) {
    ASSERT_TRUE(start());
    window::Desktop().destroyChildren();
    ASSERT_EQ(table::use("USER", table::OpenMode::Exclusive), table::OpenResult::Ok);
    table::current()->zap();
    table::closeAll();
    int go[2], done[2];
    ASSERT_EQ(pipe(go), 0);
    ASSERT_EQ(pipe(done), 0);
    const pid_t first = fork();
    if (first == 0) {  // the first workstation: USER open, filled when told
        char c = table::use("USER") == table::OpenResult::Ok ? 'O' : 'E';
        (void)!write(done[1], &c, 1);
        (void)!read(go[0], &c, 1);
        table::WorkArea& w = *table::current();
        for (const char* utnr : {"000", "001"}) {
            w.appendBlank();
            w.fieldPut("UTNR", std::string(utnr));
        }
        table::closeAll();
        (void)!write(done[1], &c, 1);
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(done[0], &c, 1), 1);
    ASSERT_EQ(c, 'O');
    // While this start-up waits for USER, the first one fills it and lets go.
    constexpr int kFill = event::E_FIRST + 0x7005;
    event::boundEvents().bind(kFill, [&](const base::Value&, const base::Value&, event::EventTarget*) {
        (void)!write(go[1], "g", 1);
        (void)!read(done[0], &c, 1);
        return base::Value();
    });
    hl.script(kFill);
    window::Desktop().destroyChildren();
    EXPECT_TRUE(restart());
    waitpid(first, nullptr, 0);
    const auto u = users();
    ASSERT_EQ(u.size(), 2u);
    EXPECT_EQ(u[0].utnr, "000");
    EXPECT_EQ(u[1].utnr, "001");
}

// A stop signal as the start reaches its login. With the login form, the
// form is left by its Esc (nobody logs in); without one, the start goes on,
// its box (the empty company record) answered unseen, and the end comes at
// the event loop's wait as the exit's. Each run ends with code 0, no form or
// table open, no session left marked: the next start says nothing.
TEST_F(StartupTest, AStopSignalAtTheLoginLeavesItByEscAndEndsWithCodeZero) {
    appendRows("Z_INI", {{{"CATEG", "SYSTEM"}, {"COD", "log-in"}, {"VALORE", "2"}},
                         {{"CATEG", "SYSTEM"}, {"COD", "log-file"}, {"VALORE", "1"}}});
    struct Case {
        const char* mode;
        int signal;
        std::vector<std::string> logged;
    };
    const std::vector<Case> cases = {{"2", SIGTERM, {"FAILED"}}, {"0", SIGINT, {"001 logIN", "001 logOUT"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_EQ(table::use("Z_INI", table::OpenMode::Exclusive), table::OpenResult::Ok);
        table::current()->goTo(1);
        table::current()->fieldPut("VALORE", std::string(c.mode));
        table::closeAll();
        window::Desktop().destroyChildren();
        shell::StartOptions options;
        options.readyForLogin = [&] { EXPECT_EQ(std::raise(c.signal), 0); };
        shell::watchStopSignals();
        EXPECT_EQ(shell::Main(options), 0);
        EXPECT_TRUE(hl.messageBoxes().empty());
        EXPECT_EQ(ui::formStackDepth(), 0u);
        EXPECT_EQ(table::current(), nullptr);
        EXPECT_FALSE(event::NextTimerIn());
        EXPECT_EQ(std::signal(c.signal, SIG_DFL), SIG_DFL);
        EXPECT_EQ(base::Trim(users()[1].pos), "");
        std::vector<std::string> logged;
        ASSERT_EQ(table::use("LOGFILE"), table::OpenResult::Ok);
        for (table::WorkArea& w = *table::current(); !w.eof(); w.skip()) {
            const std::string who = base::Trim(w.fieldGet("CHI").text()), what = w.fieldGet("COSA").text();
            logged.push_back(base::Trim((who.empty() ? "" : who + " ") + what.substr(0, what.find(" da "))));
        }
        table::closeAll();
        EXPECT_EQ(logged, c.logged);
        ASSERT_EQ(table::use("LOGFILE", table::OpenMode::Exclusive), table::OpenResult::Ok);
        table::current()->zap();
        table::closeAll();
        macro::setPublic("sys_utnr", std::string("   "));
    }
    window::Desktop().destroyChildren();
    ASSERT_TRUE(start());
    EXPECT_TRUE(hl.messageBoxes().empty());
}

TEST_F(StartupTest, ConfermaPostsTheBrowseEditKeyWithoutAnActiveField) {
    ASSERT_TRUE(start());
    event::boundEvents().find(event::K_F10)({}, {}, nullptr);
    EXPECT_EQ(event::AppEvent(0.0).code, 10);
}

TEST_F(StartupTest, TheMakersBrandGetsItsDatesHotKeysHelpAndColours) {
    shell::declarePublicSettings();
    setPublic("sys_brand", std::string("Hexwand"));
    shell::applyRunTimeSettings();
    shell::bindHotKeys();
    EXPECT_EQ(base::dateFormat(), base::DateFormat::DayMonthYearSlash);
    EXPECT_EQ(macro::findPublic("sys_help")->text(), "HELP.CHM");
    EXPECT_EQ(macro::findPublic("DEFCOLOR")->text(), "W/N*, W+/B, B/W, R/W, N/W*");
    auto& keys = event::boundEvents();
    for (int k : {event::K_F2, event::K_F7, event::K_F8, event::K_F10, event::K_F12}) EXPECT_TRUE(keys.bound(k)) << k;
    EXPECT_FALSE(keys.bound(event::K_F3));
    // Any other brand: the help table and its own colours.
    setPublic("sys_brand", std::string("Quivo Gestionali"));
    shell::applyRunTimeSettings();
    EXPECT_EQ(macro::findPublic("sys_help")->text(), "Z_HELP");
    EXPECT_EQ(macro::findPublic("DEFCOLOR")->text(), "N/W, W+/B, B/W, R/W, N/W*");
}

TEST_F(StartupTest, TheSplashShowsPictureOneForQuivoAndAnEmptyFrameWhenThePictureIsMissing) {
    const std::string oldFolder = window::resourceFolder();
    for (bool present : {true, false}) {
        SCOPED_TRACE(present);
        testsupport::TempDir res;
        if (present) {
            std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x02\0\0\0\x01\x50\x08\x02\0\0\0", 29);
            testsupport::writeFile(res / "1.png", png);
        }
        window::setResourceFolder(res.path().string());
        window::Desktop().destroyChildren();
        ASSERT_TRUE(present ? start() : restart());
        const auto& calls = headless::Headless::recording(mainForm()).calls();
        ASSERT_GE(calls.size(), 2u);
        // The whole window painted first: no blank band above the picture.
        EXPECT_EQ(calls[0].op, headless::Op::Box);
        EXPECT_EQ(calls[0].fill, window::FillMode::Fill);
        EXPECT_EQ(calls[0].points[1], (window::Point{512, 384}));
        if (present) {
            EXPECT_EQ(calls[1].op, headless::Op::Bitmap);
            EXPECT_EQ(calls[1].rect, (window::Rect{0, 0, 512, 336}));
            EXPECT_NE(calls[1].text.find("1.png"), std::string::npos);
        } else {
            EXPECT_EQ(calls[1].op, headless::Op::Box);
            EXPECT_EQ(calls[1].fill, window::FillMode::Outline);
            EXPECT_EQ(calls[1].points[1], (window::Point{511, 335}));
        }
    }
    window::setResourceFolder(oldFolder);
    EXPECT_EQ(shell::splashPicture("Quivo Lite"), 2);
    EXPECT_EQ(shell::splashPicture("Altro"), 1);
}

// Records of actions planted as a link to an endless device, as a pipe, and
// one larger than any record: the start neither waits on them nor reads them
// whole, and leaves them for the workstation that knows them.
TEST_F(StartupTest, ARecordThatIsAPipeADeviceOrTooLargeIsNeitherWaitedOnNorRead) {
    namespace fs = std::filesystem;
    int recovered = 0;
    shell::registerIntentRecovery("PIANTATO", {}, [&recovered](const shell::IntentLines&, const std::string&, bool) {
        ++recovered;
        return true;
    });
    fs::create_symlink("/dev/zero", dir_ / "QSAVE_PC_00000001.TXT");
    ASSERT_EQ(mkfifo((dir_ / "QSAVE_PC_00000002.TXT").c_str(), 0600), 0);
    testsupport::writeFile(dir_ / "QSAVE_PC_00000003.TXT", "programma=PIANTATO\n" + std::string(2 << 20, 'x'));
    alarm(60);  // a read that waits ends the test here
    EXPECT_TRUE(start());
    EXPECT_FALSE(shell::intentLeft("PIANTATO"));
    alarm(0);
    EXPECT_EQ(recovered, 0);
    EXPECT_TRUE(fs::exists(dir_ / "QSAVE_PC_00000003.TXT"));
}
