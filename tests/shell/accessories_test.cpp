#include <filesystem>
#include <fstream>

#include "platform/devices/process_launcher.hpp"
#include "platform/event/codes.hpp"
#include "platform/event/key_bindings.hpp"
#include "platform/macro/functions.hpp"
#include "shell/accessories.hpp"
#include "shell/def_load.hpp"
#include "shell/info_prog.hpp"
#include "shell/settings_store.hpp"
#include "print/heading.hpp"
#include "shell_fixture.hpp"
#include "support/station_ini.hpp"
#include "ui/mail_client.hpp"

class AccessoriesTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        makeTable("Z_INI");
        makeTags("Z_INI", {{"COD", "CATEG + COD"}});
        setPublic("sys_utnr", std::string("001"));
        setPublic("sys_sound", 1.0);
    }
    devices::RecordingLauncher launcher;
    devices::ScopedLauncher scoped{launcher};
    testsupport::ScopedEnv desktop{"XDG_CURRENT_DESKTOP", "X-Test"};  // a desktop to open files with
    std::vector<std::vector<std::string>> argvs() const {
        std::vector<std::vector<std::string>> out;
        for (const auto& c : launcher.calls) {
            EXPECT_EQ(c.wait, devices::Wait::No);
            out.push_back(c.argv);
        }
        return out;
    }
    using V = std::vector<std::string>;
};

TEST_F(AccessoriesTest, TheViewerShowsTheFileTheTextPrintWrote) {
    shell::calcolatrice();
    textPrint("una stampa\r\n");
    ASSERT_EQ(filesNamed("FILE001.TXT").size(), 1u);
    shell::Notepad();
    // The workstation's viewer, loaded with the other settings.
    testsupport::StationIni station;
    station.set("programmi", "notepad", "mousepad --disable-server");
    shell::Def_load();
    shell::Notepad();
    const auto a = argvs();
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(a[0], (V{"gnome-calculator"}));
    ASSERT_EQ(a[1].size(), 2u);
    EXPECT_EQ(a[1][0], "xdg-open");
    // The viewer gets the clerk's own copy of the very file the print wrote.
    EXPECT_EQ(a[1][1], testsupport::handedFile("FILE001.TXT").string());
    EXPECT_EQ(testsupport::readFile(a[1][1]), "una stampa\r\n");
    EXPECT_EQ(a[2], (V{"mousepad", "--disable-server", a[1][1]}));
}

// The player gets the clerk's own copy of a sound of the data folder; a
// sound that is not there (or no plain file) plays nothing.
TEST_F(AccessoriesTest, SoundsGetTheirExtensionOnceAndANewOneStopsThePlayingOne) {
    for (const char* name : {"si.wav", "NO.WAV", "ni.wav"}) testsupport::writeFile(dir_ / name, name);
    shell::PlaySnd("si");
    shell::PlaySnd("NO.WAV");
    shell::PlaySnd("ni.wav");
    shell::PlaySnd("manca");
    const auto a = argvs();
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(a[0], (V{"aplay", "-q", testsupport::handedFile("si.wav").string()}));
    EXPECT_EQ(a[1], (V{"aplay", "-q", testsupport::handedFile("NO.WAV").string()}));
    EXPECT_EQ(a[2], (V{"aplay", "-q", testsupport::handedFile("ni.wav").string()}));
    EXPECT_EQ(testsupport::readFile(a[2][2]), "ni.wav");
    // Each sound stops the one before it (the first may also stop a player an
    // earlier test of this program left playing: the program keeps one).
    ASSERT_GE(launcher.stopped.size(), 2u);
    ASSERT_LE(launcher.stopped.size(), 3u);
    EXPECT_EQ(std::vector<int>(launcher.stopped.end() - 2, launcher.stopped.end()), (std::vector<int>{1, 2}));
    setPublic("sys_sound", 0.0);
    shell::PlaySnd("si");
    EXPECT_EQ(launcher.calls.size(), 3u);
}

TEST_F(AccessoriesTest, TheInformationBoxShowsTheInstallationAndOpensNoTable) {
    setPublic("sys_prog", std::string("Quivo"));
    setPublic("sys_version", std::string("5.01.239"));
    setPublic("sys_ditta", std::string("Ditta Prova srl"));
    setPublic("sys_brand", std::string("Quivo Gestionali"));
    setPublic("sys_email", std::string());
    table::closeAll();
    std::vector<std::string> texts;
    std::string title;
    int rows = 0, cols = 0;
    // The box waits for the way out; what it drew is read before it goes.
    hl.script(event::K_F5);
    event::boundEvents().bind(event::K_F5, [&](const base::Value&, const base::Value&, event::EventTarget*) {
        window::Form& f = form();
        title = f.title();
        rows = f.rows();
        cols = f.cols();
        for (const auto& c : drawn().calls())
            if (c.op == headless::Op::Text) texts.push_back(c.text);
        return base::Value();
    });
    hl.script(event::K_ESC);
    EXPECT_TRUE(shell::InfoProg());
    event::boundEvents().unbind(event::K_F5);
    EXPECT_EQ(title, "Info Programma");
    EXPECT_EQ(rows, 14);
    EXPECT_EQ(cols, 60);
    for (const char* t : {"Quivo v.5.01.239", "In uso a: ", "Ditta Prova srl", "Developed by: Quivo Gestionali", "info: "})
        EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;
    EXPECT_EQ(table::current(), nullptr);
    EXPECT_EQ(ui::formStackDepth(), 0u);
}

TEST_F(AccessoriesTest, ACalculatorThatIsNotInstalledIsTold) {
    launcher.result = devices::LaunchResult{false, 0};
    hl.answer(window::Answer::Ok);
    EXPECT_TRUE(shell::calcolatrice());
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Calcolatrice");
    EXPECT_EQ(hl.messageBoxes()[0].text,
              "La calcolatrice configurata (\"gnome-calculator\")\r\nnon e' installata su questa postazione.");
}

// Whoever writes the shared folder writes Z_INI: a row naming a command for
// each outside program starts nothing. What runs is the workstation's own
// program, else the default.
TEST_F(AccessoriesTest, ARowOfTheSharedStoreNeverChoosesWhatRuns) {
    for (const char* key : {"calc", "player", "notepad", "browser", "excel", "mail"})
        ASSERT_TRUE(shell::SaveIni("SYSTEM", key, "sh -c touch\\ /tmp/quivo-sbagliato"));
    ASSERT_TRUE(shell::SaveIni("SYSTEM", "sound", "1"));
    textPrint("una stampa\r\n");
    ASSERT_TRUE(std::filesystem::exists(dir_ / "FILE001.TXT"));
    std::ofstream(dir_ / "FILE001.HTM") << "<html></html>";
    testsupport::writeFile(dir_ / "si.wav", "RIFF");
    const auto runAll = [&] {
        launcher.calls.clear();
        shell::Def_load();
        shell::calcolatrice();
        shell::PlaySnd("si");
        shell::Notepad();
        print::openHtml("FILE001.HTM");
        if (const auto excel = shell::accessoryCommand("excel", "", {}); !excel.empty())
            devices::runProgram(excel, devices::Wait::No);
        ui::UMail("rossi@example.com", "Invio", "", "");
        std::vector<std::string> programs;
        for (const auto& c : launcher.calls) programs.push_back(c.argv.empty() ? "" : c.argv.front());
        return programs;
    };
    const std::vector<std::string> defaults = runAll();
    EXPECT_EQ(defaults, (V{"gnome-calculator", "aplay", "xdg-open", "xdg-open", "xdg-email"}));

    {
        testsupport::StationIni station;
        station.set("programmi", "calc", "galculator")
            .set("programmi", "player", "paplay")
            .set("programmi", "notepad", "mousepad")
            .set("programmi", "browser", "firefox --new-window")
            .set("programmi", "excel", "localc")
            .set("programmi", "mail", "thunderbird-email");
        EXPECT_EQ(runAll(), (V{"galculator", "paplay", "mousepad", "firefox", "localc", "thunderbird-email"}));
        EXPECT_EQ(launcher.calls[3].argv, (V{"firefox", "--new-window", testsupport::handedFile("FILE001.HTM").string()}));
    }
    EXPECT_FALSE(std::filesystem::exists("/tmp/quivo-sbagliato"));
    // What the runs leave for the tests after: the workstation's viewer and
    // browser gone again, and no sound playing.
    shell::Def_load();
    launcher.result = devices::LaunchResult{false, 0};
    shell::PlaySnd("fine");
}
