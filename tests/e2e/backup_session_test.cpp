// A backup and a restore in the real program under a virtual X display, as
// the administrator makes them: Servizi > Copie di riserva saves the archive
// the dialog proposes, and nothing else is left in the backup folder; then
// Servizi > Admin > Manutenzione restores an archive that brings a name the
// program keeps for itself beside a table, leaving that entry in the archive
// and naming it, and restores the backup, so that an article added since is
// gone. The archive and the tables are read back with
// independent readers afterwards.
#include "e2e/session.hpp"

using namespace e2e;

namespace {

class BackupSession : public SessionTest {
protected:
    // The keys to a menu entry, each once the menu before it is drawn.
    void menu(const std::string& caption) {
        const std::vector<std::string> way = menuKeys(caption);
        ASSERT_FALSE(way.empty()) << caption;
        ASSERT_TRUE(window("Quivo v\\..*") && settled()) << titles();
        ASSERT_TRUE(press({way[0]}, 10s)) << "the menu did not open: " << titles();
        for (std::size_t k = 1; k < way.size(); ++k) {
            ASSERT_TRUE(settled());
            keys({way[k]});
        }
    }
    // Waits for the progress window of the program that ran to close: it
    // waits a moment at its end (a key then would only end the wait), then
    // the main window is cleared.
    bool backAtMenu() {
        if (!settled()) return false;
        screen_->differsFrom(picture(), 3s);
        return settled();
    }
    // Waits until `n` windows are titled `title` (a box over a window of its
    // title), the screen at rest.
    bool count(const std::string& title, std::size_t n, std::chrono::seconds limit = 120s) {
        if (eventually([&] { return windows(title).size() == n; }, limit) && settled()) return true;
        screenshot("e2e_backup_count.png");
        return false;
    }
    // The one window titled `title` once it is another than `before`, the
    // screen at rest; "" when none comes.
    std::string next(const std::string& title, const std::string& before) {
        std::string id;
        const bool came = eventually([&] {
            const std::vector<std::string> now = windows(title);
            id = now.size() == 1 && now.front() != before ? now.front() : std::string();
            return !id.empty();
        });
        return came && settled() ? id : std::string();
    }
    // Gives the keyboard to the window `id` (a box or dialog just shown,
    // which may not have it yet: the window it replaced had it); false, with
    // a screenshot, when it does not take it.
    bool keyboardTo(const std::string& id) {
        if (eventually([&] { return screen_->focus(id); }, 20s)) return true;
        screenshot("e2e_backup_unfocused.png");
        return false;
    }
    // Yes in the box titled `title`, whose preselected button is No.
    void yesOverNo(const std::string& title) {
        EXPECT_TRUE(settled(40s)) << titles();
        const std::vector<std::string> ids = windows(title);
        ASSERT_EQ(ids.size(), 1u) << titles();
        ASSERT_TRUE(keyboardTo(ids.front())) << titles();
        keys({"shift+Tab", "space"});
    }
    // Manutenzione, RESTORE ARCHIVI, PgDn and Yes; Yes to the warning; the
    // archive `name` of the backup folder chosen; Yes to the confirmation.
    void restore(const std::string& name) {
        ASSERT_NO_FATAL_FAILURE(menu("~Manutenzione"));
        ASSERT_TRUE(window("Manutenzione.*")) << "maintenance form not shown: " << titles();
        ASSERT_TRUE(settled());
        keys({"ctrl+Down", "ctrl+Down", "ctrl+Down", "ctrl+Down"});
        ASSERT_TRUE(settled());
        screenshot("e2e_backup_maintenance.png");
        keys({"Next"});
        ASSERT_TRUE(count("Manutenzione.*", 2)) << "confirmation not shown: " << titles();
        ASSERT_TRUE(keyboardTo(windows("Manutenzione.*").back())) << titles();
        keys({"Return"});
        ASSERT_TRUE(count("Ripristino da BackUp", 1)) << "warning not shown: " << titles();
        const std::string warning = windows("Ripristino da BackUp").front();
        screenshot("e2e_backup_restore_warning.png");
        ASSERT_NO_FATAL_FAILURE(yesOverNo("Ripristino da BackUp"));
        const std::string dialog = next("Ripristino da BackUp", warning);
        ASSERT_FALSE(dialog.empty()) << "dialog not shown: " << titles();
        ASSERT_TRUE(keyboardTo(dialog)) << titles();
        type(name);
        ASSERT_TRUE(settled());
        screenshot("e2e_backup_restore_dialog.png");
        keys({"Return"});
        const std::string confirmation = next("Ripristino da BackUp", dialog);
        ASSERT_FALSE(confirmation.empty()) << "confirmation not shown: " << titles();
        ASSERT_TRUE(keyboardTo(confirmation)) << titles();
        screenshot("e2e_backup_restore_confirmation.png");
        // "Confermi l'operazione?": Yes, No, Cancel, Cancel preselected.
        keys({"shift+Tab", "shift+Tab", "space"});
    }
};

TEST_F(BackupSession, ABackupAndARestoreFromTheServiceMenu) {
    ASSERT_NO_FATAL_FAILURE(install());
    // A file named as a table that is none: left out of the backup, and named.
    testsupport::writeFile(data_.path() / "JUNK.DBF", "non e' un archivio");
    start("e2e_backup.log", kBareMachine);
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));

    // Servizi > Copie di riserva: Yes, and the name the dialog proposes.
    ASSERT_NO_FATAL_FAILURE(menu("Copie di riserva"));
    ASSERT_TRUE(count("Copie di riserva", 1)) << "question not shown: " << titles();
    screenshot("e2e_backup_question.png");
    ASSERT_NO_FATAL_FAILURE(yesOverNo("Copie di riserva"));
    ASSERT_TRUE(window("Crea Backup")) << "save dialog not shown: " << titles();
    ASSERT_TRUE(settled());
    screenshot("e2e_backup_dialog.png");
    const std::string dialog = windows("Crea Backup").front();
    keys({"Return"});
    const std::string leftOut = next("Crea Backup", dialog);
    ASSERT_FALSE(leftOut.empty()) << "what the backup left out not told: " << titles();
    screenshot("e2e_backup_left_out.png");
    ASSERT_TRUE(keyboardTo(leftOut)) << titles();
    keys({"Return"});
    ASSERT_TRUE(gone("Crea Backup")) << titles();
    const fs::path folder = data_.path() / "Backup";
    const fs::path archive = fileAppearing(folder, ".zip");
    ASSERT_FALSE(archive.empty()) << "no archive in " << folder;
    ASSERT_TRUE(eventually([&] { return std::distance(fs::directory_iterator(folder), {}) == 1; })) << "more than the archive left";
    ASSERT_TRUE(backAtMenu()) << titles();
    screenshot("e2e_backup_done.png");
    ASSERT_NO_FATAL_FAILURE(quit());
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(folder)) left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{archive.filename().string()});
    EXPECT_EQ(run({"python3", "-c",
                   "import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); sys.exit(z.testzip() is not None or "
                   "'USER.DBF' not in z.namelist() or 'JUNK.DBF' in z.namelist())",
                   archive.string()}),
              0);

    // An article added after the backup; an archive that brings the table
    // editor's name for a table's old pair.
    inData([] { appendRow("Q_ARTICO", {{"COD_ART", base::Value("DOPO")}, {"DESCRIZ", base::Value("Aggiunto dopo")}}); });
    ASSERT_EQ(run({"python3", "-c",
                   "import sys, zipfile\n"
                   "src = zipfile.ZipFile(sys.argv[1])\n"
                   "with zipfile.ZipFile(sys.argv[2], 'w') as z:\n"
                   "    z.writestr('Q_ARTICO.DBF', src.read('Q_ARTICO.DBF'))\n"
                   "    z.writestr('QRS_ZZNEW.DBF', src.read('Q_ARTICO.DBF'))\n",
                   archive.string(), (folder / "ostile.zip").string()}),
              0);

    start("e2e_backup_restore.log", kBareMachine);
    ASSERT_NO_FATAL_FAILURE(login("0", "Segreto1"));
    ASSERT_NO_FATAL_FAILURE(restore("ostile.zip"));
    ASSERT_TRUE(count("Ripristino da BackUp", 1)) << "the entry left in the archive not told: " << titles();
    screenshot("e2e_backup_stray.png");
    ASSERT_TRUE(keyboardTo(windows("Ripristino da BackUp").front())) << titles();
    keys({"Return"});
    ASSERT_TRUE(gone("Ripristino da BackUp")) << titles();
    ASSERT_TRUE(settled());
    screenshot("e2e_backup_after_stray.png");
    ASSERT_TRUE(backAtMenu()) << titles();
    EXPECT_FALSE(fs::exists(data_.path() / "QRS_ZZNEW.DBF"));

    ASSERT_NO_FATAL_FAILURE(restore(archive.filename().string()));
    // The rebuild that follows, then the outcome in the activity log.
    const auto restored = [&] {
        const std::vector<std::string> log = logLines();
        return std::find_if(log.begin(), log.end(), [](const std::string& l) { return l.find("Restore Effettuato.") != std::string::npos; }) !=
               log.end();
    };
    if (!eventually(restored, 300s)) {
        screenshot("e2e_backup_not_restored.png");
        FAIL() << testing::PrintToString(logLines()) << " " << titles();
    }
    ASSERT_TRUE(settled());
    screenshot("e2e_backup_restored.png");
    ASSERT_TRUE(backAtMenu()) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());
    inData([] {
        std::vector<std::string> codes;
        for (const auto& r : readTable("Q_ARTICO", {"COD_ART"})) codes.push_back(base::Trim(r[0]));
        EXPECT_EQ(std::count(codes.begin(), codes.end(), "DOPO"), 0);
    });
    EXPECT_FALSE(fs::exists(data_.path() / "ERROR.LOG"));
}

} // namespace
