// Backup and restore of a data folder with tables and indexes: the round trip
// compared file by file, the names proposed and completed, hostile or broken
// archives refused with nothing written, both refused while another
// workstation is logged in, and the folder held until the indexes are rebuilt.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "admin/backup.hpp"
#include "settings_fixture.hpp"
#include "dictionary/z_stru_install.hpp"
#include "platform/base/code_page.hpp"
#include "platform/devices/zip_archive.hpp"
#include "shell/arc_reset.hpp"
#include "shell/gauge.hpp"
#include "shell/settings_store.hpp"

namespace fs = std::filesystem;
using window::Answer;

namespace {

class BackupTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        base::Date::setToday(base::Date::fromYmd(2017, 3, 27));
        ASSERT_TRUE(dict::createMissingTables(dir_.path()).failed.empty());
        makeTable("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "C1"}, {"RAG_SOC", "Primo"}},
                               {{"TIPO", "C"}, {"CODICE", "C2"}, {"RAG_SOC", "Secondo"}}});
        makeTable("Q_ARTICO", {{{"COD_ART", "A1"}, {"DESCRIZ", "Vite"}}});
        // A folder in use: every index built.
        ASSERT_TRUE(shell::ArcReset());
        runAs("000");
        table::closeAll();
    }

    // Every file of the data folder but the backups, by relative path.
    std::map<std::string, std::string> folderFiles() {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(dir_.path())) {
            const std::string rel = fs::relative(e.path(), dir_.path()).generic_string();
            if (rel.rfind("Backup", 0) == 0 || rel.rfind("ostile", 0) == 0) continue;
            out[rel] = e.is_regular_file() ? testsupport::readFile(e.path()) : std::string("<dir>");
        }
        return out;
    }
    std::map<std::string, std::string> tableFiles() {
        std::map<std::string, std::string> out;
        for (const auto& [name, bytes] : folderFiles())
            if (name.size() > 4 && name.substr(name.size() - 4) == ".DBF") out[name] = bytes;
        return out;
    }
    std::string backupTo(const std::string& chosen) {
        hl.answerFile(chosen);
        EXPECT_TRUE(admin::ToBackup());
        return chosen.size() > 4 && chosen.substr(chosen.size() - 4) == ".zip" ? chosen : chosen + ".zip";
    }
    // The warning, the dialog's choice and the confirmation answered Yes
    // (and, when it is to fail, its error box OK).
    bool restoreFrom(const std::string& archive, bool fails = false) {
        hl.answer(Answer::Yes);
        hl.answerFile(archive);
        hl.answer(Answer::Yes);
        if (fails) hl.answer(Answer::Ok);
        return admin::FromBackup();
    }
    std::string archivePath(const std::string& name) { return (dir_.path() / "Backup" / name).string(); }

    // An archive of the given entries ({name, bytes}; a link when bytes is "->target").
    std::string hostile(const std::string& name, const std::vector<std::pair<std::string, std::string>>& entries) {
        fs::create_directories(dir_.path() / "ostile");
        const std::string path = (dir_.path() / "ostile" / name).string();
        int code = 0;
        zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        EXPECT_NE(z, nullptr);
        for (const auto& [entry, bytes] : entries) {
            const bool link = bytes.rfind("->", 0) == 0;
            const std::string body = link ? bytes.substr(2) : bytes;
            char* copy = static_cast<char*>(malloc(body.size() + 1));
            memcpy(copy, body.data(), body.size());
            zip_source_t* src = zip_source_buffer(z, copy, body.size(), 1);
            const zip_int64_t i = zip_file_add(z, entry.c_str(), src, ZIP_FL_ENC_UTF_8);
            EXPECT_GE(i, 0) << entry;
            if (link)
                zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX,
                                                 static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
        }
        EXPECT_EQ(zip_close(z), 0);
        return path;
    }

    // An archive of the folder's tables as they are now, some replaced by other bytes.
    std::string archiveOf(const std::string& name, const std::map<std::string, std::string>& replaced) {
        std::vector<std::pair<std::string, std::string>> entries;
        for (auto [file, bytes] : tableFiles()) {
            if (auto it = replaced.find(file); it != replaced.end()) bytes = it->second;
            entries.emplace_back(file, bytes);
        }
        return hostile(name, entries);
    }
    // Every table of the folder as an independent reader sees it: per file,
    // its record count ("!" and the reader's complaint when it cannot read it).
    std::map<std::string, std::string> readByDbfread() {
        const fs::path script = dir_.path().parent_path() / (dir_.path().filename().string() + "-read.py");
        int status = 0;
        std::string text;
        auto out = testsupport::pythonKeyValues(script, R"(
import sys, os, dbfread
for name in sorted(os.listdir(sys.argv[1])):
    if not name.upper().endswith('.DBF'):
        continue
    try:
        t = dbfread.DBF(os.path.join(sys.argv[1], name), load=True)
        print('%s=%d' % (name, len(t.records)))
    except Exception as e:
        print('%s=!%s' % (name, str(e).replace('\n', ' ')))
)", dir_.path().string(), status, &text);
        EXPECT_EQ(status, 0) << text;
        fs::remove(script);
        return out;
    }
    bool noScratchFolder() {
        for (const auto& e : fs::directory_iterator(dir_.path()))
            if (e.path().filename().string()[0] == '.') return false;
        return true;
    }

    std::vector<std::pair<std::string, std::string>> tagsOf(const std::string& name) {
        std::vector<std::pair<std::string, std::string>> out;
        EXPECT_EQ(table::use(name), table::OpenResult::Ok) << name;
        table::WorkArea& w = *table::current();
        for (int n = 1; n <= w.orderCount(); ++n) out.emplace_back(w.orderName(n), w.orderKey(n));
        EXPECT_TRUE(w.indexConsistent()) << name;
        table::closeAll();
        return out;
    }
};

TEST_F(BackupTest, RoundTripGivesBackEveryTableFileByFile) {
    const std::string archive = backupTo(archivePath("copie20170327"));
    const auto dialog = hl.fileDialogs().back();
    EXPECT_TRUE(dialog.save);
    EXPECT_EQ(dialog.title, "Crea Backup");
    EXPECT_EQ(dialog.fileName, "copie20170327.zip");
    EXPECT_EQ(dialog.folder, base::utf8ToCp858((dir_.path() / "Backup").string()));
    EXPECT_EQ(shell::ReadIni("SYSTEM", "backup"), base::utf8ToCp858((dir_.path() / "Backup").string()) + "/");
    const auto saved = tableFiles();

    // The archive holds every table file and nothing else.
    const auto entries = devices::listZip(archive);
    ASSERT_TRUE(entries);
    std::vector<std::string> names;
    for (const auto& e : *entries) names.push_back(e.name);
    std::vector<std::string> want;
    for (const auto& [name, bytes] : saved) want.push_back(name);
    EXPECT_EQ(names, want);
    EXPECT_GT(names.size(), 90u);
    // Extracted elsewhere it gives the very bytes.
    testsupport::TempDir elsewhere;
    ASSERT_TRUE(devices::extractZip(archive, elsewhere.path()));
    for (const auto& [name, bytes] : saved) EXPECT_TRUE(testsupport::readFile(elsewhere.path() / name) == bytes) << name;

    // Changes after the backup: a record, a table gone, a table the archive lacks.
    appendRows("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "C3"}}});
    fs::remove(dir_.path() / "Q_ARTICO.DBF");
    testsupport::writeFile(dir_.path() / "NUOVA.DBF", "nuova");
    EXPECT_TRUE(restoreFrom(archive));
    auto now = tableFiles();
    EXPECT_EQ(now.count("NUOVA.DBF"), 1u);  // not in the archive: left alone
    now.erase("NUOVA.DBF");
    EXPECT_EQ(now.size(), saved.size());
    // The rebuild after the restore moves each table's change counter (bytes
    // 16 to 19 of its header) and nothing else.
    const auto uncounted = [](std::string b) { return b.size() > 20 ? b.replace(16, 4, 4, '\0') : b; };
    for (const auto& [name, bytes] : saved) EXPECT_TRUE(uncounted(now[name]) == uncounted(bytes)) << name;
    for (const auto& e : fs::directory_iterator(dir_.path()))
        EXPECT_NE(e.path().filename().string()[0], '.') << e.path();  // no scratch folder left
    EXPECT_EQ(tagsOf("Q_CLIENT").size(), dict::z_file("Q_CLIENT")->tags.size());
    EXPECT_EQ(rowsOf("Q_CLIENT", {"CODICE"}).size(), 2u);
    EXPECT_EQ(rowsOf("Q_ARTICO", {"COD_ART"}).size(), 1u);
    EXPECT_EQ(table::current(), nullptr);
    // The restore dialog starts in the folder of "backuppath", not of the last backup.
    EXPECT_EQ(hl.fileDialogs().back().folder, base::utf8ToCp858((dir_.path() / "Backup").string()));
    EXPECT_EQ(hl.fileDialogs().back().title, "Ripristino da BackUp");
}

// A well-formed archive whose tables are not what they claim: the restore
// stops before anything is swapped, naming the table, and the folder (the
// user table included, so logins go on) stays as it was.
TEST_F(BackupTest, DamagedTablesInTheArchiveStopTheRestoreNamingThem) {
    std::vector<Row> rows;
    for (int i = 0; i < 40; ++i) rows.push_back({{"TIPO", std::string("C")}, {"CODICE", "K" + std::to_string(i)}});
    appendRows("Q_CLIENT", rows);
    const auto files = tableFiles();
    const std::string client = files.at("Q_CLIENT.DBF"), user = files.at("USER.DBF");
    struct Case {
        const char* archive;
        std::string entry, bytes, why;
    };
    const std::vector<Case> cases{
        {"testo.zip", "Q_CLIENT.DBF", "CODICE;RAG_SOC\r\nC1;Primo\r\n", "non e' un archivio DBF"},
        {"meta.zip", "Q_CLIENT.DBF", client.substr(0, client.size() / 2), "tagliato"},
        {"ultimo.zip", "Q_CLIENT.DBF", client.substr(0, client.size() - 10), "tagliato: 41 record interi su 42"},
        {"utenti.zip", "USER.DBF", user.substr(0, user.size() / 2), "USER.DBF della copia"},
        {"struttura.zip", "Q_CLIENT.DBF", files.at("Q_ARTICO.DBF"), "struttura diversa da quella attesa"},
    };
    const auto before = folderFiles();
    for (const Case& c : cases) {
        EXPECT_FALSE(restoreFrom(archiveOf(c.archive, {{c.entry, c.bytes}}), true)) << c.archive;
        const std::string text = hl.messageBoxes().back().text;
        EXPECT_NE(text.find("L'archivio " + c.entry + " della copia non e' leggibile"), std::string::npos) << text;
        EXPECT_NE(text.find(c.why), std::string::npos) << c.archive << ": " << text;
        EXPECT_EQ(text.find("occupati"), std::string::npos) << text;
        EXPECT_TRUE(folderFiles() == before) << c.archive;
        EXPECT_TRUE(noScratchFolder());
    }
    EXPECT_EQ(readByDbfread().at("Q_CLIENT.DBF"), "42");
    LockHolder login("USER", 1);
    EXPECT_TRUE(login.locked());
}

// The indexes cannot be rebuilt after the swap: the swap is taken back, old
// indexes included, and the restore reports the failure.
TEST_F(BackupTest, AFailedIndexRebuildTakesTheSwapBack) {
    const std::string archive = backupTo(archivePath("prima.zip"));
    appendRows("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "C3"}}});
    // Where the rebuild would write the articles' index, a folder.
    fs::remove(dir_.path() / "Q_ARTICO.CDX");
    fs::create_directory(dir_.path() / "Q_ARTICO.CDX");
    const auto before = folderFiles();
    hl.answer(Answer::Yes);
    hl.answerFile(archive);
    hl.answer(Answer::Yes);
    hl.answer(Answer::Ok);  // the rebuild's report
    hl.answer(Answer::Ok);  // the restore's
    EXPECT_FALSE(admin::FromBackup());
    const std::vector<std::string> boxes = boxTexts();
    ASSERT_GE(boxes.size(), 2u);
    EXPECT_NE(boxes[boxes.size() - 2].find("Indici NON ricostruiti"), std::string::npos) << boxes[boxes.size() - 2];
    EXPECT_NE(boxes.back().find("rimessi come erano"), std::string::npos) << boxes.back();
    EXPECT_TRUE(folderFiles() == before);
    EXPECT_TRUE(noScratchFolder());
    EXPECT_EQ(rowsOf("Q_CLIENT", {"CODICE"}).size(), 3u);
    EXPECT_EQ(tagsOf("Q_CLIENT").size(), dict::z_file("Q_CLIENT")->tags.size());
}

// A restore killed (kill -9) at points of its swap: every table of the folder
// stays readable to an independent reader, each one either as it was or as
// the archive has it; the next start takes the swap back.
TEST_F(BackupTest, ARestoreKilledDuringTheSwapLosesNoTable) {
    const std::string archive = backupTo(archivePath("prima.zip"));
    appendRows("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "C3"}}});
    const auto before = folderFiles();
    const auto readBefore = readByDbfread();
    const std::size_t entries = devices::listZip(archive)->size();
    for (const std::size_t stopAt : {std::size_t{1}, entries / 2, entries}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            admin::setRestoreStepHook([stopAt](std::size_t n) {
                if (n == stopAt) raise(SIGSTOP);
            });
            restoreFrom(archive);
            _exit(3);  // the point was never reached
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
        ASSERT_TRUE(WIFSTOPPED(status)) << "stop point " << stopAt << " not reached, status " << status;
        kill(child, SIGKILL);
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        const auto read = readByDbfread();
        EXPECT_EQ(read.size(), readBefore.size()) << stopAt;
        for (const auto& [file, count] : read) EXPECT_NE(count[0], '!') << file << ": " << count;
        EXPECT_TRUE(read.at("Q_CLIENT.DBF") == "3" || read.at("Q_CLIENT.DBF") == "2") << read.at("Q_CLIENT.DBF");
        if (stopAt == entries) {
            EXPECT_EQ(read.at("Q_CLIENT.DBF"), "2");
        }

        admin::finishInterruptedRestore();  // what the next start does
        EXPECT_TRUE(folderFiles() == before) << stopAt;
        EXPECT_TRUE(noScratchFolder()) << stopAt;
    }
    // And a restore after that one runs to its end.
    EXPECT_TRUE(restoreFrom(archive));
    EXPECT_EQ(readByDbfread().at("Q_CLIENT.DBF"), "2");
}

TEST_F(BackupTest, NamesProposedAndCompleted) {
    struct Case {
        std::string brand, chosen, written;
    };
    const std::string b = archivePath("");
    for (const Case& c : {Case{"Quivo Gestionali", b + "senza", b + "senza.zip"},
                          Case{"Quivo Gestionali", b + "MAIUSCOLO.ZIP", b + "MAIUSCOLO.ZIP.zip"},
                          Case{"Hexwand", b + "x.zip", b + "x.zip"}}) {
        setPublic("sys_brand", c.brand);
        backupTo(c.chosen);
        EXPECT_TRUE(fs::exists(c.written)) << c.written;
        EXPECT_EQ(hl.fileDialogs().back().fileName, (c.brand == "Hexwand" ? "Arc_" : "copie") + std::string("20170327.zip"));
    }
    // A folder longer than the setting holds: the backup is made, the setting stays.
    const std::string before = shell::ReadIni("SYSTEM", "backup");
    const fs::path deep = dir_.path() / "Backup" / std::string(110, 'p');
    fs::create_directories(deep);
    backupTo((deep / "lontano.zip").string());
    EXPECT_TRUE(fs::exists(deep / "lontano.zip"));
    EXPECT_EQ(shell::ReadIni("SYSTEM", "backup"), before);
    // Cancelled: nothing, no message.
    hl.answerFile(std::nullopt);
    EXPECT_FALSE(admin::ToBackup());
    EXPECT_TRUE(hl.messageBoxes().empty());
}

TEST_F(BackupTest, HostileOrBrokenArchivesAreRefusedWithNothingWritten) {
    const std::string good = "valido";
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> entries;
        std::string why;
    };
    const std::vector<Case> cases{
        {"su.zip", {{"Q_CLIENT.DBF", good}, {"../FUORI.DBF", good}}, "Percorso esterno"},
        {"su2.zip", {{"Q_CLIENT.DBF", good}, {"sub/../../FUORI.DBF", good}}, "Percorso esterno"},
        {"rovescio.zip", {{"..\\FUORI.DBF", good}}, "Percorso esterno"},
        {"assoluto.zip", {{"Q_CLIENT.DBF", good}, {"/tmp/FUORI.DBF", good}}, "Percorso assoluto"},
        {"unita.zip", {{"C:FUORI.DBF", good}}, "Unita'"},
        {"link.zip", {{"Q_CLIENT.DBF", good}, {"USER.DBF", "->/etc/passwd"}}, "Collegamento"},
        {"doppio.zip", {{"Q_CLIENT.DBF", good}, {"q_client.dbf", good}}, "Nome doppio"},
    };
    const auto before = folderFiles();
    for (const Case& c : cases) {
        const std::size_t seen = hl.messageBoxes().size();
        EXPECT_FALSE(restoreFrom(hostile(c.name, c.entries), true)) << c.name;
        ASSERT_EQ(hl.messageBoxes().size(), seen + 3) << c.name;
        const auto& box = hl.messageBoxes().back();
        EXPECT_EQ(box.title, "Ripristino da BackUp");
        EXPECT_EQ(box.icon, window::Icon::Stop);
        EXPECT_NE(box.text.find(c.why), std::string::npos) << c.name << ": " << box.text;
        EXPECT_TRUE(folderFiles() == before) << c.name;
        EXPECT_FALSE(fs::exists(dir_.path().parent_path() / "FUORI.DBF"));
        EXPECT_FALSE(fs::exists("/tmp/FUORI.DBF"));
    }
    // Not a zip archive at all.
    testsupport::writeFile(dir_.path() / "ostile" / "falso.zip", "questo non e' un archivio");
    EXPECT_FALSE(restoreFrom((dir_.path() / "ostile" / "falso.zip").string(), true));
    EXPECT_NE(hl.messageBoxes().back().text.find("non e' un archivio zip"), std::string::npos);
    EXPECT_TRUE(folderFiles() == before);
}

TEST_F(BackupTest, BothAreRefusedWhileAnotherWorkstationIsLoggedIn) {
    const std::string archive = backupTo(archivePath("prima.zip"));
    appendRows("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "C3"}}});
    const auto before = folderFiles();
    LockHolder other("USER", 2);  // user 001 at another workstation
    ASSERT_TRUE(other.locked());
    hl.answer(Answer::Yes);
    hl.answerFile(archive);
    hl.answer(Answer::Yes);
    hl.script(event::K_ESC);      // gives up NetFunz's retries
    hl.answer(Answer::Ok);        // and its message
    EXPECT_FALSE(admin::FromBackup());
    EXPECT_TRUE(folderFiles() == before);
    hl.answerFile(archivePath("seconda.zip"));
    hl.script(event::K_ESC);
    hl.answer(Answer::Ok);
    EXPECT_FALSE(admin::ToBackup());
    EXPECT_FALSE(fs::exists(archivePath("seconda.zip")));
    EXPECT_EQ(hl.scripted(), 0u);
}

TEST_F(BackupTest, NoWorkstationOpensTheUserTableUntilTheIndexesAreRebuilt) {
    const std::string archive = backupTo(archivePath("prima.zip"));
    // Each time the rebuild pauses, another workstation tries to log in.
    // (A second handle on the table contends as another workstation would.)
    int tries = 0, opened = 0;
    const int timer = event::SetTimer(0.1, [&] {
        if (!shell::gaugeOpen() || tries >= 3) return;
        ++tries;
        const int area = table::currentArea();
        table::select(0);
        if (table::use("USER", table::OpenMode::Shared, "ALTRO") == table::OpenResult::Ok) {
            ++opened;
            table::closeArea();
        }
        table::select(area);
    });
    EXPECT_TRUE(restoreFrom(archive));
    event::KillTimer(timer);
    EXPECT_EQ(tries, 3);
    EXPECT_EQ(opened, 0);
    LockHolder after("USER", 1);
    EXPECT_TRUE(after.locked());
}

TEST_F(BackupTest, RestoreQuestionsAndPr76) {
    const std::string archive = backupTo(archivePath("prima.zip"));
    appendRows("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "C3"}}});
    const auto before = folderFiles();
    // No to the warning.
    hl.answer(Answer::No);
    EXPECT_FALSE(admin::FromBackup());
    // A missing file: Retry opens the dialog again; No to the confirmation too;
    // Cancel ends.
    hl.answer(Answer::Yes);
    hl.answerFile(archivePath("manca.zip"));
    hl.answer(Answer::Retry);
    hl.answerFile(archive);
    hl.answer(Answer::No);
    hl.answerFile(archive);
    hl.answer(Answer::Cancel);
    EXPECT_FALSE(admin::FromBackup());
    EXPECT_TRUE(folderFiles() == before);
    std::vector<std::string> boxes = boxTexts();
    ASSERT_EQ(boxes.size(), 5u);
    EXPECT_EQ(boxes[2], "Ripristino da BackUp: Il file scelto non esiste.");
    EXPECT_EQ(boxes[3], "Ripristino da BackUp: Confermi l'operazione?");
    EXPECT_EQ(hl.messageBoxes()[3].defaultButton, 3);
    // Pr76: No does nothing; Yes backs up.
    hl.answer(Answer::No);
    EXPECT_TRUE(admin::Pr76());
    hl.answer(Answer::Yes);
    hl.answerFile(archivePath("pr76.zip"));
    EXPECT_TRUE(admin::Pr76());
    EXPECT_TRUE(fs::exists(archivePath("pr76.zip")));
    EXPECT_EQ(hl.messageBoxes()[5].title, "Quivo");  // no internal name
    EXPECT_EQ(hl.messageBoxes()[5].defaultButton, 2);
}

} // namespace
