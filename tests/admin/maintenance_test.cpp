// The maintenance screen driven by keys: "ok" without changes, the purge of
// old log rows, the error log shown and erased, the archive operations and
// their outcomes (another workstation logged in among them), the pages by
// their keys, what a user below level 1 is offered; and Pr72.
#include "admin/maintenance.hpp"
#include "settings_fixture.hpp"
#include "dictionary/z_stru_install.hpp"
#include "platform/window/mle.hpp"

using namespace event;
using base::Date;
using window::Answer;

namespace {

class MaintenanceTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        ASSERT_TRUE(dict::createMissingTables(dir_.path()).failed.empty());
        setPublic("sys_data", Date::fromYmd(2017, 3, 27));
        setPublic("sys_logdays", 15.0);
        makeTable("LOGFILE", {logRow(Date::fromYmd(2017, 3, 10), "uno"), logRow(Date::fromYmd(2017, 3, 11), "due"),
                              logRow(Date::fromYmd(2017, 3, 12), "tre"), logRow(Date::fromYmd(2017, 3, 27), "oggi")});
        runAs("000");
        watchFields();
    }
    static Row logRow(Date d, const char* text) {
        return {{"DATA", d}, {"ORA", std::string("10:00")}, {"CHI", std::string("001")}, {"COSA", std::string(text)}};
    }
    bool run() {
        bool r = false;
        try {
            r = admin::Manutenzione();
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        EXPECT_EQ(hl.scripted(), 0u);
        table::closeAll();
        return r;
    }
    void deleteFirstLogRow() {
        table::closeAll();
        ASSERT_EQ(table::use("LOGFILE"), table::OpenResult::Ok);
        table::current()->goTop();
        ASSERT_TRUE(table::current()->rlock());
        table::current()->deleteRecord();
        table::closeAll();
    }
    std::vector<std::string> logTexts() {
        std::vector<std::string> out;
        for (const Row& r : rowsOf("LOGFILE", {"COSA"})) out.push_back(base::Trim(r.at("COSA").text()));
        return out;
    }
    // The option chosen by stepping down the list `steps` times.
    void option(int steps) {
        for (int i = 0; i < steps; ++i) keys({K_CTRL_DOWN});
    }
    // The "ok" button (PgDn reaches the read wherever the keyboard is), Yes.
    void confirm() {
        hl.script(screen::kOk);
        hl.answer(Answer::Yes);
    }
    // A click on the check box at the foot of a page (row r1 - 2, column c0 + 2).
    static constexpr int kClick = event::E_FIRST + 0x7020;
    void clickErrorCheck() {
        screen::bindAction(kClick, [] {
            auto* f = static_cast<window::Form*>(window::AppWindow());
            event::PostAppEvent(E_LBCLICK, base::Value(base::Array{f->MaxRow() - 5.0, 4.0}), {}, f);
        });
        hl.script(kClick);
    }
    std::string pageText() {
        auto* f = static_cast<window::Form*>(window::AppWindow());
        std::string all;
        const headless::FormView view(*f);
        for (const std::string& l : view.lines()) all += l + "\n";
        return all;
    }
};

TEST_F(MaintenanceTest, OkWithoutChangesRunsNothing) {
    keys({K_PGDN});
    EXPECT_TRUE(run());
    EXPECT_TRUE(hl.messageBoxes().empty());
    EXPECT_EQ(logTexts().size(), 4u);
    EXPECT_EQ(logScreen(), "");
}

TEST_F(MaintenanceTest, ThePurgeKeepsTheLastDaysAndRunsAlone) {
    keys({altLetter('L'), K_TAB});   // past the log browse to the check box
    type("X");
    confirm();
    EXPECT_TRUE(run());
    EXPECT_EQ(logTexts(), (std::vector<std::string>{"tre", "oggi"}));
    // Its outcome goes to the screen only; no archive operation ran.
    EXPECT_EQ(logScreen(), "LogFile aggiornato.\r\n");
    EXPECT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].text, "Confermi le Operazioni?");
    // With 0 days every row before the working date goes.
    setPublic("sys_logdays", 0.0);
    EXPECT_TRUE(admin::purgeLogFile(Date::fromYmd(2017, 3, 27)));
    EXPECT_EQ(logTexts(), std::vector<std::string>{"oggi"});
}

TEST_F(MaintenanceTest, TheErrorLogIsShownAndErased) {
    testsupport::writeFile(dir_.path() / "ERROR.LOG", "Errore di prova\r\nriga due\r\n");
    std::string shown;
    screen::bindAction(screen::kAct, [&shown] {
        auto* f = static_cast<window::Form*>(window::AppWindow());
        for (const auto& c : f->children())
            if (c->kind() == window::Kind::Mle) shown = static_cast<window::Mle&>(*c).text();
    });
    // Alt+PgUp from the first page brings the last to the front.
    keys({K_ALT_PGUP});
    hl.script(screen::kAct);
    look();
    clickErrorCheck();               // the keys go to the text: a click ticks the box
    confirm();
    EXPECT_TRUE(run());
    EXPECT_EQ(shown, "Errore di prova\r\nriga due\r\n");
    EXPECT_EQ(tabLooks.back(), (std::vector<std::string>{"~Archivi", "~LogFile", "*~Errori"}));
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "ERROR.LOG"));
    EXPECT_EQ(logTexts().back(), "ErrorLog cancellato.");
    // Missing now: it cannot be erased.
    keys({K_ALT_PGUP});
    clickErrorCheck();
    confirm();
    EXPECT_TRUE(run());
    EXPECT_EQ(logTexts().back(), "ErrorLog NON cancellabile.");
}

TEST_F(MaintenanceTest, ArchiveOperationsAndTheirOutcomes) {
    // The rebuild with another workstation logged in fails; alone it works.
    {
        table::closeAll();
        LockHolder other("USER", 2);
        ASSERT_TRUE(other.locked());
        option(1);
        confirm();
        keys({K_ESC});               // gives up NetFunz's retries
        hl.answer(Answer::Ok);
        EXPECT_TRUE(run());
    }
    runAs("000");
    option(1);
    confirm();
    EXPECT_TRUE(run());
    // The pack drops the deleted row; the backup's dialog cancelled aborts it.
    deleteFirstLogRow();
    runAs("000");
    option(2);
    confirm();
    EXPECT_TRUE(run());
    EXPECT_EQ(recordCount("LOGFILE"), 6u);
    runAs("000");
    option(3);
    confirm();
    hl.answerFile(std::nullopt);
    EXPECT_TRUE(run());
    const std::vector<std::string> want{"due", "tre", "oggi", "Archivi NON Indicizzati.", "Archivi Indicizzati.",
                                        "Archivi Compattati."};
    EXPECT_EQ(logTexts(), want);
    EXPECT_EQ(logScreen(), "BackUp Abortito.\r\nArchivi Compattati.\r\nArchivi Indicizzati.\r\n"
                           "Archivi NON Indicizzati.\r\n");
}

TEST_F(MaintenanceTest, BelowLevelOneNeitherPackNorRestoreNorTheLogs) {
    runAs("007", 3);
    setPublic("sys_logdays", 120.0);
    std::string archives, logs;
    screen::bindAction(screen::kAct, [&] { (archives.empty() ? archives : logs) = pageText(); });
    hl.script(screen::kAct);
    option(2);                       // the last option offered
    keys({altLetter('L')});
    hl.script(screen::kAct);
    type("X");                       // the check box takes nothing
    keys({altLetter('A')});
    look();
    keys({K_PGDN});
    hl.answer(Answer::Yes);
    hl.answerFile(std::nullopt);     // the backup's dialog
    EXPECT_TRUE(run());
    EXPECT_EQ(archives.find("COMPATTAZIONE"), std::string::npos);
    EXPECT_EQ(archives.find("RESTORE"), std::string::npos);
    EXPECT_NE(archives.find("- BACKUP ARCHIVI -"), std::string::npos);
    EXPECT_NE(logs.find("Cancello Log oltre ** giorni"), std::string::npos);
    EXPECT_EQ(looks.back().at("cOpzione"), "BACKUP  ARCHIVI ");
    EXPECT_EQ(logTexts().size(), 4u);
    EXPECT_EQ(logScreen(), "BackUp Abortito.\r\n");
}

TEST_F(MaintenanceTest, EscAndCancelRunNothingAndPr72AsksFirst) {
    option(1);
    keys({K_ESC});
    EXPECT_TRUE(run());
    runAs("000");
    option(1);
    keys({K_PGDN});
    hl.answer(Answer::Cancel);       // back to the form, the choice kept
    look();
    keys({K_PGDN});
    hl.answer(Answer::No);
    EXPECT_TRUE(run());
    EXPECT_EQ(looks.back().at("cOpzione"), "INDICIZZAZIONE  ");
    EXPECT_EQ(logScreen(), "");

    hl.answer(Answer::No);
    EXPECT_TRUE(admin::Pr72());
    EXPECT_EQ(hl.messageBoxes().back().title, "Quivo");  // no internal name
    EXPECT_EQ(hl.messageBoxes().back().defaultButton, 2);
    deleteFirstLogRow();
    EXPECT_EQ(recordCount("LOGFILE"), 4u);
    hl.answer(Answer::Yes);
    EXPECT_TRUE(admin::Pr72());
    EXPECT_EQ(recordCount("LOGFILE"), 3u);
    EXPECT_EQ(logScreen(), "");
}

} // namespace
