/*
 * Checks how Def_load turns the SYSTEM rows of Z_INI into public variables, read settings, the
 * idle timer and the desktop picture. Each test writes its rows with store, calls Def_load and
 * reads the publics back by name. Publics, timer and read settings outlive a single call, so the
 * fixture seeds some of them before a test and resets the timer and settings after it.
 */
#include "support/read_settings.hpp"
#include "platform/get/read.hpp"
#include "shell/app_quit.hpp"
#include "shell/def_load.hpp"
#include "platform/window/form.hpp"
#include "platform/window/toolkit.hpp"
#include "shell_fixture.hpp"

using shell::Def_load;

namespace {

// A public that does not exist comes back as an empty Value, so a missing name shows up as a
// failed comparison and not as a null dereference.
base::Value pub(const char* name) {
    const base::Value* v = macro::findPublic(name);
    return v ? *v : base::Value();
}
double num(const char* name) { return pub(name).number(); }

} // namespace

class DefLoadTest : public ShellTest {
protected:
    // Tables are closed first because a test may call this several times, making Z_INI again after
    // an earlier load. The COD tag joins category and key.
    void store(const std::vector<std::pair<std::string, std::string>>& rows) {
        table::closeAll();
        std::vector<Row> r;
        for (const auto& [cod, val] : rows) r.push_back({{"CATEG", "SYSTEM"}, {"COD", cod}, {"VALORE", val}});
        makeTable("Z_INI", r);
        makeTags("Z_INI", {{"COD", "CATEG + COD"}});
    }
    void SetUp() override {
        ShellTest::SetUp();
        // 7 is a marker that no row in these tests supplies: finding it after a load proves the
        // printer setting was left alone.
        for (const char* n : {"sys_XprLMargin", "sys_XprBMargin", "sys_XprIsLogo", "sys_XprIsBW", "sys_XprIsFlat"})
            setPublic(n, 7.0);
        setPublic("sys_utnr", std::string("001"));
    }
    void TearDown() override {
        // The timer and read settings are process-wide, so they are put back here or they would
        // carry over into the next test.
        shell::stopIdleTimer();
        testsupport::defaultReadSettings();
        ShellTest::TearDown();
    }
};

TEST_F(DefLoadTest, SystemKeysAtTheirWidths) {
    store({{"ditta", "Ditta Rossa"}, {"log-in", "2"}, {"log-file", "1"}, {"log-days", "1000"},
           {"log-data", "1"}, {"log-idle", "12"}, {"themes", "3"}, {"sfondo", "1"}, {"filesfondo", "   "},
           {"title", "0"}, {"confirm", "1"}, {"sound", "1"}, {"skipf2", "1"}, {"xprinter", " 10, 5,1 ,0,0"}});
    Def_load();
    EXPECT_EQ(pub("sys_ditta").text(), "Ditta Rossa" + std::string(29, ' '));
    // Values are cut to their key's width before conversion: log-days "1000" keeps three
    // characters and gives 100, log-idle "12" keeps one and gives 1. The xprinter list is split at
    // its commas with blanks ignored, and sys_logscr, which has no row, is 0.
    const std::pair<const char*, double> want[] = {
        {"sys_utenti", 2}, {"sys_logfile", 1}, {"sys_logdays", 100}, {"sys_dateMod", 1}, {"sys_maxIdle", 1},
        {"sys_theme", 3}, {"sys_sfondo", 1}, {"sys_title", 0}, {"sys_logscr", 0}, {"sys_confirm", 1},
        {"sys_sound", 1}, {"sys_skipF2", 1}, {"sys_XprLMargin", 10}, {"sys_XprBMargin", 5},
        {"sys_XprIsLogo", 1}, {"sys_XprIsBW", 0}, {"sys_XprIsFlat", 0}};
    for (const auto& [name, value] : want) EXPECT_EQ(num(name), value) << name;
    // A file name of blanks only falls back to the default picture.
    EXPECT_EQ(pub("sys_filesfondo").text(), "sfondo.jpg");
    EXPECT_TRUE(shell::idleTimerRunning());
    EXPECT_TRUE(get::readSetting(get::ReadSet::Confirm));
    // theme 3, "Custom"
    EXPECT_EQ(window::Color::fromNumber(num("DEF_CLR_FG")).toNumber(), window::Color::rgb(64, 64, 64).toNumber());
    EXPECT_EQ(num("DEF_BMP_UP"), 16);
    EXPECT_EQ(num("DEF_VGA"), 3);
    EXPECT_EQ(pub("DEF_SYMBOL").text(), "10.Webdings");
    EXPECT_EQ(pub("DEF_BROWSE_PP").array().size(), 15u);
}

TEST_F(DefLoadTest, MissingKeysAreZeroAndBlankPrinterSettingsStay) {
    store({{"xprinter", " "}, {"log-idle", "0"}});
    // Timer and Confirm are switched on beforehand, so the two false checks at the end show that
    // the load turned them off.
    shell::startIdleTimer();
    get::setReadSetting(get::ReadSet::Confirm, true);
    Def_load();
    for (const char* n : {"sys_logfile", "sys_logdays", "sys_maxIdle", "sys_theme", "sys_title"})
        EXPECT_EQ(num(n), 0) << n;
    EXPECT_EQ(num("sys_utenti"), 2);  // no login row: the login is asked
    EXPECT_EQ(pub("sys_ditta").text(), std::string(40, ' '));
    EXPECT_EQ(num("sys_XprLMargin"), 7);
    EXPECT_EQ(num("sys_XprIsFlat"), 7);
    EXPECT_FALSE(shell::idleTimerRunning());
    EXPECT_FALSE(get::readSetting(get::ReadSet::Confirm));
}

// Only "0" leaves the login out: a blank row, or one of no known mode,
// asks for the user's number (the mode of a new folder).
TEST_F(DefLoadTest, ABlankOrUnknownLoginRowAsksTheLogin) {
    const std::pair<const char*, double> cases[] = {{"0", 0}, {"1", 1}, {"2", 2}, {"", 2}, {" ", 2}, {"9", 2}, {"x", 2}};
    for (const auto& [row, mode] : cases) {
        store({{"log-in", row}});
        Def_load();
        EXPECT_EQ(num("sys_utenti"), mode) << "'" << row << "'";
    }
}

TEST_F(DefLoadTest, ThemesEightAndOutsideTheTableGiveTheFirst) {
    // Reads the publics at the moment of the call, so it must follow a Def_load. The order of the
    // names fixes the positions: index 3 is DEF_BMP_UP.
    const auto presentation = [] {
        std::vector<double> v;
        for (const char* n : {"DEF_CLR_FG", "DEF_CLR_BG", "DEF_CLR_SH", "DEF_BMP_UP", "DEF_BMP_DN", "DEF_VGA",
                              "DEF_BUTT"})
            v.push_back(num(n));
        for (const auto& c : pub("DEF_MENUCOLOR").array()) v.push_back(c.number());
        return v;
    };
    store({{"themes", "0"}});
    Def_load();
    const std::vector<double> first = presentation();
    EXPECT_EQ(first[3], 15);  // top band picture 5 + 10
    for (const char* theme : {"8", "9"}) {
        store({{"themes", theme}});
        Def_load();
        EXPECT_EQ(presentation(), first) << theme;
    }
    // Theme 1 has to differ, otherwise the equalities above would also hold if the theme were
    // ignored.
    store({{"themes", "1"}});
    Def_load();
    EXPECT_NE(presentation(), first);
}

// A desktop picture far larger than the screen (a few bytes that would
// unpack to millions of pixels) is not shown, and the clerk is told once,
// not at every repaint.
TEST_F(DefLoadTest, ADesktopPictureFarLargerThanTheScreenIsToldOnce) {
    // Just the PNG signature and the start of the header, with no pixel data: width and height are
    // both 0x15e0, that is 5600. The explicit length 16 keeps the embedded zero bytes, at which a
    // plain literal would end.
    std::string png = "\x89PNG\r\n\x1a\n" + std::string("\0\0\0\x0dIHDR\0\0\x15\xe0\0\0\x15\xe0", 16);
    testsupport::writeFile(dir_ / "bomba.png", png);
    store({{"sfondo", "1"}, {"filesfondo", "bomba.png"}});
    window::FormSetup setup;
    window::Form* desktop = window::CreateForm(setup);
    window::SetAppWindow(desktop);
    hl.answer(window::Answer::Ok);
    // The second load stands for a repaint: the picture is still too large, yet the box count
    // below must stay at one.
    Def_load();
    Def_load();
    // The application window is cleared before the form is destroyed, so it does not go on naming
    // a dead form.
    window::SetAppWindow(nullptr);
    desktop->destroy();
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Sfondo");
    EXPECT_NE(hl.messageBoxes()[0].text.find("troppo grande: 5600 x 5600 punti"), std::string::npos)
        << hl.messageBoxes()[0].text;
    EXPECT_TRUE(pub("sys_oSfondo").isNil() || pub("sys_oSfondo").text().empty());
}
