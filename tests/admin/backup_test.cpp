// Backup and restore of a data folder with tables and indexes: the round trip
// compared file by file, the names proposed and completed, hostile or broken
// archives refused with nothing written, both refused while another
// workstation is logged in, and the folder held until the indexes are rebuilt.
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <cstdio>
#include <functional>
#include <set>
#include <filesystem>
#include <sstream>
#include <thread>

#include "admin/backup.hpp"
#include "admin/restore_journal.hpp"
#include "support/temp_dir.hpp"
#include "support/whole_file_faults.hpp"
#include "platform/table/glusterfs_volume.hpp"
#include "support/full_disk.hpp"
#include "support/refused_names.hpp"
#include "support/required_tool.hpp"
#include "backup_fixture.hpp"
#include "dictionary/z_stru_install.hpp"
#include "platform/base/code_page.hpp"
#include "platform/devices/zip_archive.hpp"
#include "platform/table/file_system.hpp"
#include "platform/table/work_area.hpp"
#include "shell/arc_reset.hpp"
#include "shell/gauge.hpp"
#include "shell/settings_store.hpp"

namespace fs = std::filesystem;
using window::Answer;

namespace {

// The new index a rebuild of one table's index writes (beside the index,
// named by it and a token of its own), every write to it refused.
class RebuildWritesFail : public table::FileSystemWrapper {
public:
    explicit RebuildWritesFail(const std::string& cdx) : stem_(fs::path(cdx).stem().string() + ".") {}
    std::unique_ptr<table::File> open(const std::string& path, bool create) override {
        auto f = FileSystemWrapper::open(path, create);
        const std::string name = fs::path(path).filename().string();
        if (!f || !name.starts_with(stem_) || !name.ends_with(".$CX")) return f;
        struct Refusing : table::FileWrapper {
            using FileWrapper::FileWrapper;
            bool write(std::uint64_t, const void*, std::size_t) override { return false; }
            bool store(std::uint64_t, const void*, std::size_t) override { return false; }
        };
        return std::make_unique<Refusing>(std::move(f));
    }

private:
    std::string stem_;
};

TEST_F(BackupTest, RoundTripGivesBackEveryTableFileByFile) {
    const std::string archive = backupTo(archivePath("copie20170327"));
    const auto dialog = hl.fileDialogs().back();
    EXPECT_TRUE(dialog.save);
    EXPECT_EQ(dialog.title, "Crea Backup");
    EXPECT_EQ(dialog.fileName, "copie20170327.zip");
    EXPECT_EQ(dialog.folder, base::utf8ToCp858((dir_.path() / "Backup").string()));
    // A folder of the data folder is kept as the data folder names it.
    EXPECT_EQ(shell::ReadIni("SYSTEM", "backup"), ".\\Backup\\");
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

// Files of the data folder named as tables that no restore would take back
// (not a table, an empty one, a name no file of another system holds, a
// dictionary table of other fields, a link): the backup leaves them out and
// names each, and what it wrote restores whole.
TEST_F(BackupTest, StrayNamesAreLeftOutAndNamedAndTheBackupRestores) {
    testsupport::writeFile(dir_.path() / "JUNK.DBF", "questo non e' un archivio");
    testsupport::writeFile(dir_.path() / "NUOVO.DBF", "");
    testsupport::writeFile(dir_.path() / "A:B.DBF", testsupport::readFile(dir_.path() / "Q_ARTICO.DBF"));
    fs::create_symlink(dir_.path() / "Q_CLIENT.DBF", dir_.path() / "LINK.DBF");
    const std::string payments = testsupport::readFile(dir_.path() / "Q_TABE02.DBF");
    fs::remove(dir_.path() / "Q_TABE02.DBF");
    fs::copy_file(dir_.path() / "Q_ARTICO.DBF", dir_.path() / "Q_TABE02.DBF");  // a dictionary table of other fields
    hl.answer(Answer::Ok);
    const std::string archive = backupTo(archivePath("copie.zip"));
    ASSERT_FALSE(hl.messageBoxes().empty());
    const auto& told = hl.messageBoxes().back();
    EXPECT_EQ(told.title, "Crea Backup");
    EXPECT_NE(told.text.find("La copia e' stata creata"), std::string::npos) << told.text;
    for (const char* name : {"JUNK.DBF: non e' un archivio DBF", "NUOVO.DBF: ", "A:B.DBF: nome con caratteri non ammessi",
                             "LINK.DBF: non e' un file ordinario", "Q_TABE02.DBF: struttura diversa da quella attesa"})
        EXPECT_NE(told.text.find(name), std::string::npos) << name << ": " << told.text;
    const auto entries = devices::listZip(archive);
    ASSERT_TRUE(entries);
    for (const auto& e : *entries)
        for (const char* name : {"JUNK.DBF", "NUOVO.DBF", "A:B.DBF", "LINK.DBF", "Q_TABE02.DBF"}) EXPECT_NE(e.name, name);
    // The copy restores, and with it every table it holds (the table of
    // other fields mended first: the rebuild after a restore opens it).
    appendRows("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "C3"}}});
    table::closeAll();
    testsupport::writeFile(dir_.path() / "Q_TABE02.DBF", payments);
    const std::size_t boxes = hl.messageBoxes().size();
    EXPECT_TRUE(restoreFrom(archive));
    EXPECT_EQ(hl.messageBoxes().size(), boxes + 2);  // the warning and the confirmation: nothing stray
    EXPECT_EQ(rowsOf("Q_CLIENT", {"CODICE"}).size(), 2u);
    EXPECT_EQ(testsupport::readFile(dir_.path() / "JUNK.DBF"), "questo non e' un archivio");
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
    const auto before = folderFiles();
    // Every write of the articles' index rebuild refused, under whatever name
    // the engine builds the new index.
    table::setFileSystem(std::make_shared<RebuildWritesFail>("Q_ARTICO.CDX"));
    hl.answer(Answer::Yes);
    hl.answerFile(archive);
    hl.answer(Answer::Yes);
    hl.answer(Answer::Ok);  // the rebuild's report
    hl.answer(Answer::Ok);  // the restore's
    EXPECT_FALSE(admin::FromBackup());
    table::setFileSystem(nullptr);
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
    // A user who may only look makes the backup where chosen; the firm's
    // setting stays.
    fs::create_directories(dir_.path() / "Altrove");
    setPublic("sys_liv", 3);
    backupTo((dir_.path() / "Altrove" / "vista.zip").string());
    setPublic("sys_liv", 1);
    EXPECT_TRUE(fs::exists(dir_.path() / "Altrove" / "vista.zip"));
    EXPECT_EQ(shell::ReadIni("SYSTEM", "backup"), before);
    // Cancelled: nothing, no message.
    hl.answerFile(std::nullopt);
    EXPECT_FALSE(admin::ToBackup());
    EXPECT_TRUE(hl.messageBoxes().empty());
}

// Entries that lead out of the folder or are links: never written, here or
// anywhere; beside a table they are left in the archive and named, the table
// restored; alone, or as a second entry of one name, the copy is refused.
TEST_F(BackupTest, HostileOrBrokenArchivesAreRefusedWithNothingWritten) {
    const std::string good = tableFiles().at("Q_CLIENT.DBF");
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> entries;
        std::string why;
        bool restored;  // the table beside it restored, the entry named
    };
    const std::vector<Case> cases{
        {"su.zip", {{"Q_CLIENT.DBF", good}, {"../FUORI.DBF", good}}, "Percorso esterno", true},
        {"su2.zip", {{"Q_CLIENT.DBF", good}, {"sub/../../FUORI.DBF", good}}, "Percorso esterno", true},
        {"rovescio.zip", {{"..\\FUORI.DBF", good}}, "nessun archivio dei dati", false},
        {"assoluto.zip", {{"Q_CLIENT.DBF", good}, {"/tmp/FUORI.DBF", good}}, "Percorso assoluto", true},
        {"unita.zip", {{"C:FUORI.DBF", good}}, "nessun archivio dei dati", false},
        {"link.zip", {{"Q_CLIENT.DBF", good}, {"USER.DBF", "->/etc/passwd"}}, "USER.DBF: collegamento", true},
        {"doppio.zip", {{"Q_CLIENT.DBF", good}, {"q_client.dbf", good}}, "Nome doppio", false},
    };
    const auto before = folderFiles();
    const std::string user = before.at("USER.DBF");
    for (const Case& c : cases) {
        const std::size_t seen = hl.messageBoxes().size();
        EXPECT_EQ(restoreFrom(hostile(c.name, c.entries), true), c.restored) << c.name;
        ASSERT_EQ(hl.messageBoxes().size(), seen + 3) << c.name;
        const auto& box = hl.messageBoxes().back();
        EXPECT_EQ(box.title, "Ripristino da BackUp");
        EXPECT_EQ(box.icon, c.restored ? window::Icon::Exclamation : window::Icon::Stop);
        EXPECT_NE(box.text.find(c.why), std::string::npos) << c.name << ": " << box.text;
        if (!c.restored) {
            EXPECT_TRUE(folderFiles() == before) << c.name;
        }
        EXPECT_EQ(folderFiles().at("Q_CLIENT.DBF"), good) << c.name;
        EXPECT_EQ(folderFiles().at("USER.DBF"), user) << c.name;
        EXPECT_FALSE(fs::exists(dir_.path().parent_path() / "FUORI.DBF"));
        EXPECT_FALSE(fs::exists("/tmp/FUORI.DBF"));
    }
    // Not a zip archive at all.
    testsupport::writeFile(dir_.path() / "ostile" / "falso.zip", "questo non e' un archivio");
    EXPECT_FALSE(restoreFrom((dir_.path() / "ostile" / "falso.zip").string(), true));
    EXPECT_NE(hl.messageBoxes().back().text.find("non e' un archivio zip"), std::string::npos);
    EXPECT_TRUE(folderFiles() == before);
}

// Archives that would plant what a later start obeys, or leave the folder
// with no table or no administrator: each refused naming why, and nothing
// of the data folder or of the folder holding it changes, neither by the
// restore nor by the next start.
TEST_F(BackupTest, HostileArchivesChangeNothingHereOrBesideNowOrAtTheNextStart) {
    const auto tables = tableFiles();
    const std::string user = tables.at("USER.DBF"), client = tables.at("Q_CLIENT.DBF");
    std::string noUsers = user;
    const std::size_t header = static_cast<unsigned char>(user[8]) | static_cast<unsigned char>(user[9]) << 8;
    noUsers.replace(4, 4, 4, '\0');
    noUsers.resize(header);
    noUsers += '\x1a';
    const auto adminEdited = [&](const std::function<void(table::WorkArea&)>& edit) {
        return editedCopy("USER.DBF", [&](table::WorkArea& w) {
            w.goTo(1);
            edit(w);
        });
    };
    const std::string deletedAdmin = adminEdited([](table::WorkArea& w) { w.deleteRecord(); });
    const std::string disabledAdmin = adminEdited([](table::WorkArea& w) { w.fieldPut("GRP", 0.0); });
    const std::string notAdmin = adminEdited([](table::WorkArea& w) { w.fieldPut("UTNR", std::string("005")); });
    const std::string oddPassword = adminEdited([](table::WorkArea& w) { w.fieldPut("PWD", std::string("segreto")); });
    const fs::path data = moveDataDown();
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> entries;
        std::string why;
    };
    // The first ones plant what no restore takes back: left in the archive
    // and named, the table beside them restored.
    constexpr std::size_t kStrays = 6;
    const std::vector<Case> cases{
        {"sostituiti.zip",
         {{"Q_CLIENT.DBF", client}, {".sostituiti-abc/.in-corso", "../FUORI.TXT\nQ_CLIENT.DBF\nUSER.DBF\n"},
          {".sostituiti-abc/Q_ARTICO.DBF", "vuoto"}},
         ".sostituiti-abc/.in-corso: cartella"},
        {"giornale.zip", {{"Q_CLIENT.DBF", client}, {".in-corso", "A ../FUORI.TXT\n"}}, ".in-corso: nome riservato al programma"},
        {"salvataggio.zip", {{"Q_CLIENT.DBF", client}, {"QSAVE_PC1_0001.TXT", "DELETE Q_FATTUR 1\n"}},
         "QSAVE_PC1_0001.TXT: registrazione di un'operazione in corso"},
        {"cartella.zip", {{"Q_CLIENT.DBF", client}, {"sub/Q_ARTICO.DBF", tables.at("Q_ARTICO.DBF")}}, "sub/Q_ARTICO.DBF: cartella"},
        {"soloindice.zip", {{"Q_ARTICO.DBF", tables.at("Q_ARTICO.DBF")}, {"Q_CLIENT.CDX", "indice"}},
         "Q_CLIENT.CDX: indice senza il suo archivio"},
        {"estraneo.zip", {{"Q_CLIENT.DBF", client}, {"LEGGIMI.TXT", "x"}}, "LEGGIMI.TXT: file che non e' un archivio dei dati"},
        {"nessuno.zip", {}, "La copia non contiene nessun archivio dei dati"},
        {"indicerotto.zip", {{"Q_CLIENT.DBF", client}, {"Q_CLIENT.CDX", std::string(4096, 'x')}},
         "L'indice Q_CLIENT.CDX della copia non e' leggibile"},
        {"senzautenti.zip", {{"USER.DBF", noUsers}}, "non contiene nessun utente"},
        {"cancellato.zip", {{"USER.DBF", deletedAdmin}}, "il primo utente e' cancellato"},
        {"disattivato.zip", {{"USER.DBF", disabledAdmin}}, "l'amministratore 000 e' disattivato"},
        {"nonadmin.zip", {{"USER.DBF", notAdmin}}, "il primo utente non e' l'amministratore 000"},
        {"password.zip", {{"USER.DBF", oddPassword}}, "la password dell'amministratore 000 non e' leggibile"},
    };
    std::vector<std::string> archives;
    for (const Case& c : cases) archives.push_back(hostile(c.name, c.entries));
    // The empty archive: its end record alone.
    testsupport::writeFile(archives[6], std::string("PK\x05\x06", 4) + std::string(18, '\0'));
    const auto before = snapshot(dir_.path());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const bool stray = i < kStrays;
        EXPECT_EQ(restoreFrom(archives[i], true), stray) << cases[i].name;
        const std::string text = hl.messageBoxes().back().text;
        EXPECT_NE(text.find(cases[i].why), std::string::npos) << cases[i].name << ": " << text;
        EXPECT_NE(text.find(stray ? "Questi file della copia non sono stati ripristinati" : "Nessun archivio e' stato sostituito."),
                  std::string::npos)
            << cases[i].name << ": " << text;
        const auto after = snapshot(dir_.path());
        if (!stray) {
            EXPECT_TRUE(after == before) << cases[i].name;
        }
        admin::finishInterruptedRestore();  // the next start
        EXPECT_TRUE(snapshot(dir_.path()) == after) << cases[i].name;
        for (const char* planted : {".sostituiti-abc", ".in-corso", "QSAVE_PC1_0001.TXT", "sub", "LEGGIMI.TXT"})
            EXPECT_FALSE(fs::exists(data / planted)) << planted;
    }
    EXPECT_EQ(hl.scripted(), 0u);
    EXPECT_TRUE(fs::exists(data / "USER.DBF"));
    fs::current_path(dir_.path());
    base::setDataFolder(dir_.path());
}

// Work folders the program did not make, as an earlier version let an
// archive plant them: a folder of replaced files whose journal leads out of
// the data folder, one with a forged record, a link to the folder above.
// The next start and the next restore leave them and everything else as it
// is, and say so; a journal of the program's own has its bad lines refused
// and its good ones followed.
TEST_F(BackupTest, TheRecoveryTrustsOnlyWhatTheRestoreWrote) {
    testsupport::leavesBrokenBooks("a forged record the recovery must not trust stays", "salvataggio interrotto: QSAVE_");
    const std::string archive = backupTo(archivePath("prima.zip"));
    const fs::path data = moveDataDown();
    const fs::path planted = data / ".sostituiti-abc", forged = data / ".sostituiti-0123456789abcdef";
    fs::create_directory(planted);
    testsupport::writeFile(planted / ".in-corso", "../FUORI.TXT\nQ_CLIENT.DBF\nUSER.DBF\n");
    testsupport::writeFile(planted / "Q_ARTICO.DBF", "");
    fs::create_directory(forged);
    testsupport::writeFile(forged / ".in-corso", "quivo-cartella-di-lavoro 0123456789abcdef 12345\nA ../FUORI.TXT\nA Q_CLIENT.DBF\n");
    fs::create_directory_symlink("..", data / ".ripristino-fedcba9876543210");
    fs::create_directory_symlink("..", data / ".sostituiti-fedcba9876543210");
    const auto before = snapshot(dir_.path());
    hl.answer(Answer::Ok);
    admin::finishInterruptedRestore();
    ASSERT_FALSE(hl.messageBoxes().empty());
    std::string text = hl.messageBoxes().back().text;
    for (const fs::path& p : {planted, forged, data / ".ripristino-fedcba9876543210"})
        EXPECT_NE(text.find("lasciata com'e': " + p.string()), std::string::npos) << text;
    EXPECT_TRUE(snapshot(dir_.path()) == before);
    EXPECT_FALSE(restoreFrom((data / "Backup" / "prima.zip").string(), true));
    text = hl.messageBoxes().back().text;
    EXPECT_NE(text.find("Un ripristino precedente ha lasciato"), std::string::npos) << text;
    EXPECT_TRUE(snapshot(dir_.path()) == before);

    // A journal of the program's own (its record names the folder's token and inode).
    for (const fs::path& p : {planted, forged, data / ".ripristino-fedcba9876543210", data / ".sostituiti-fedcba9876543210"})
        fs::remove_all(p);
    const fs::path own = data / ".sostituiti-00112233445566aa";
    fs::create_directory(own);
    struct stat st {};
    ASSERT_EQ(::lstat(own.c_str(), &st), 0);
    testsupport::writeFile(data / "NUOVA.DBF", "aggiunta dal ripristino");
    // A colleague's file renamed to the name of a file the swap added (its
    // inode another), and one under a line naming no inode: both stay.
    testsupport::writeFile(data / "ALTRUI.DBF", "del collega");
    testsupport::writeFile(data / "SENZA.DBF", "del collega");
    const std::string added = std::to_string(base::fileInfo(data / "NUOVA.DBF").inode);
    testsupport::writeFile(own / "Q_ARTICO.DBF", "com'era");
    testsupport::writeFile(own / ".in-corso", "quivo-cartella-di-lavoro 00112233445566aa " + std::to_string(st.st_ino) +
                                                  "\nA ../FUORI.TXT\nA /etc/hostname\nS sub/Q_ARTICO.DBF\nA QSAVE_PC1_0001.TXT\n"
                                                  "A .in-uso\nX Q_CLIENT.DBF\nA NUOVA.DBF " + added + "\nA ALTRUI.DBF " + added +
                                                  "\nA SENZA.DBF\nS Q_ARTICO.DBF\n");
    testsupport::writeFile(data / "QSAVE_PC1_0001.TXT", "intento");
    hl.answer(Answer::Ok);
    admin::finishInterruptedRestore();
    text = hl.messageBoxes().back().text;
    for (const char* line : {"(percorso esterno): A ../FUORI.TXT", "(percorso assoluto): A /etc/hostname",
                             "(cartella): S sub/Q_ARTICO.DBF", "(registrazione di un'operazione in corso): A QSAVE_PC1_0001.TXT",
                             "(nome riservato al programma): A .in-uso", "(riga sconosciuta): X Q_CLIENT.DBF",
                             "(riga sconosciuta): A SENZA.DBF"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    EXPECT_FALSE(fs::exists(data / "NUOVA.DBF"));
    for (const char* theirs : {"ALTRUI.DBF", "SENZA.DBF"}) EXPECT_EQ(testsupport::readFile(data / theirs), "del collega") << theirs;
    EXPECT_EQ(testsupport::readFile(data / "Q_ARTICO.DBF"), "com'era");
    EXPECT_EQ(testsupport::readFile(data / "QSAVE_PC1_0001.TXT"), "intento");
    EXPECT_EQ(testsupport::readFile(dir_.path() / "FUORI.TXT"), "accanto alla cartella dei dati");
    EXPECT_FALSE(fs::exists(own));
    EXPECT_EQ(hl.scripted(), 0u);
    fs::current_path(dir_.path());
    base::setDataFolder(dir_.path());
}

// The engine's file system with the renames of a restored file onto a name
// holding `onto` refused (those of the taking back go through).
struct RefusedRename : table::FileSystemWrapper {
    explicit RefusedRename(std::string onto) : onto_(std::move(onto)) {}
    bool rename(const std::string& from, const std::string& to) override {
        const bool refused = from.find(admin::restore::kStagedPrefix) != std::string::npos && to.find(onto_) != std::string::npos;
        return !refused && FileSystemWrapper::rename(from, to);
    }
    std::string onto_;
};

// The copies, renames, scratch folders and links of a backup and a restore go
// through the engine's file system: a copy the disk refuses, a scratch folder
// that cannot be made and a file that cannot take its place or keep its old
// name are told, and leave no archive, no half table and no work folder.
TEST_F(BackupTest, ACopyOrARenameTheFileSystemRefusesIsToldAndChangesNothing) {
    const std::string archive = backupTo(archivePath("prima.zip"));
    {
        auto disk = std::make_shared<testsupport::FullDisk>();
        disk->fill(".part");
        table::setFileSystem(disk);
        hl.answerFile(archivePath("piena.zip"));
        hl.answer(Answer::Ok);
        admin::ToBackup();
        table::setFileSystem(nullptr);
        EXPECT_GT(disk->refused(), 0);
    }
    EXPECT_NE(boxTexts().back().find("Scrittura non riuscita (disco pieno?)"), std::string::npos) << boxTexts().back();
    EXPECT_FALSE(fs::exists(archivePath("piena.zip")));
    for (const auto& e : fs::directory_iterator(dir_.path() / "Backup")) EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
    {
        auto noFolder = std::make_shared<testsupport::RefusedNames>(testsupport::RefusedNames::Kind::Folder, ".copia-");
        table::setFileSystem(noFolder);
        hl.answerFile(archivePath("senza.zip"));
        hl.answer(Answer::Ok);
        admin::ToBackup();
        table::setFileSystem(nullptr);
        EXPECT_EQ(noFolder->refused(), 1);
    }
    EXPECT_NE(boxTexts().back().find("Archivio non creabile: "), std::string::npos) << boxTexts().back();
    EXPECT_FALSE(fs::exists(archivePath("senza.zip")));

    appendRows("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "C3"}}});
    const auto before = folderFiles();
    table::setFileSystem(std::make_shared<RefusedRename>("Q_CLIENT.DBF"));
    EXPECT_FALSE(restoreFrom(archive, true));
    table::setFileSystem(nullptr);
    EXPECT_NE(boxTexts().back().find("File non ripristinabile: "), std::string::npos) << boxTexts().back();
    EXPECT_TRUE(folderFiles() == before);
    EXPECT_TRUE(noScratchFolder());
    EXPECT_EQ(rowsOf("Q_CLIENT", {"CODICE"}).size(), 3u);

    auto noLink = std::make_shared<testsupport::RefusedNames>(testsupport::RefusedNames::Kind::Link, "Q_CLIENT.DBF");
    table::setFileSystem(noLink);
    EXPECT_FALSE(restoreFrom(archive, true));
    table::setFileSystem(nullptr);
    EXPECT_EQ(noLink->refused(), 1);
    EXPECT_NE(boxTexts().back().find("File non sostituibile: "), std::string::npos) << boxTexts().back();
    EXPECT_TRUE(folderFiles() == before);
    EXPECT_TRUE(noScratchFolder());
    EXPECT_EQ(rowsOf("Q_CLIENT", {"CODICE"}).size(), 3u);
}

// A work folder's record is the owner's alone; one that cannot be written
// leaves no folder. A folder whose record was cut while being written (its
// side file alone) is the program's, and the next start clears it.
TEST(RestoreWorkFolder, ItsRecordIsWrittenWholeOrTheFolderIsNotMade) {
    testsupport::TempDir data;
    const auto made = admin::restore::makeWorkFolder(data.path(), admin::restore::kStagedPrefix);
    ASSERT_TRUE(made);
    EXPECT_EQ(fs::status(*made / ".in-corso").permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(admin::restore::removeWorkFolder(*made).empty());
    for (const auto step : {testsupport::WholeFileStep::Write, testsupport::WholeFileStep::Rename}) {
        testsupport::WholeFileFault failing(step, ".in-corso");
        EXPECT_FALSE(admin::restore::makeWorkFolder(data.path(), admin::restore::kAsidePrefix));
        EXPECT_TRUE(fs::is_empty(data.path()));
    }
    const fs::path cut = data / ".ripristino-00112233445566aa";
    fs::create_directory(cut);
    testsupport::writeFile(cut / ".in-corso.4242-1.part", "quivo-cartella-di-lavoro 00112233");
    EXPECT_TRUE(admin::restore::clearLeftovers(data.path()).empty());
    EXPECT_FALSE(fs::exists(cut));
    fs::create_directory(cut);
    testsupport::writeFile(cut / "ALTRO.part", "");
    EXPECT_EQ(admin::restore::clearLeftovers(data.path()).size(), 1u);
    EXPECT_TRUE(fs::exists(cut / "ALTRO.part"));
}

// The engine's file system running `swap` once, just before the first call
// that touches a name ending in `at`: what another user does in the moment
// between a sweep's look and its act.
struct SwapBefore : table::FileSystemWrapper {
    SwapBefore(std::string at, std::function<void()> swap) : at_(std::move(at)), swap_(std::move(swap)) {}
    void before(const std::string& path) {
        if (swap_ && path.size() >= at_.size() && path.compare(path.size() - at_.size(), at_.size(), at_) == 0)
            std::exchange(swap_, nullptr)();
    }
    bool remove(const std::string& path) override {
        before(path);
        return FileSystemWrapper::remove(path);
    }
    std::unique_ptr<table::File> open(const std::string& path, bool create) override {
        before(path);
        return FileSystemWrapper::open(path, create);
    }
    bool renameNew(const std::string& from, const std::string& to) override {
        before(from);
        return FileSystemWrapper::renameNew(from, to);
    }
    std::string at_;
    std::function<void()> swap_;
};

// A restore's folder of replaced files as a kill leaves it, its journal its
// own; then, while the next start takes the swap back, another user renames
// it away and renames a folder of theirs (with a copy of that journal) to its
// name, and a file it names is a link: the start moves back only what the
// one folder it opened holds, and removes nothing of the other.
TEST(RestoreWorkFolder, AFolderOrAFileSwappedInWhileTheSwapIsTakenBackIsLeftAlone) {
    testsupport::TempDir data, outside;
    const fs::path d = data.path();
    const auto aside = admin::restore::makeWorkFolder(d, admin::restore::kAsidePrefix);
    ASSERT_TRUE(aside);
    testsupport::writeFile(*aside / "Q_CLIENT.DBF", "com'era");
    testsupport::writeFile(outside / "ALTRUI.DBF", "di un altro");
    fs::create_symlink(outside / "ALTRUI.DBF", *aside / "Q_ARTICO.DBF");
    testsupport::writeFile(d / "Q_CLIENT.DBF", "ripristinato");
    testsupport::writeFile(d / "Q_ARTICO.DBF", "ripristinato");
    testsupport::writeFile(d / "NUOVA.DBF", "aggiunta dal ripristino");
    ASSERT_TRUE(admin::restore::writeJournal(*aside, {"Q_CLIENT.DBF", "Q_ARTICO.DBF"},
                                             {{"NUOVA.DBF", base::fileInfo(d / "NUOVA.DBF").inode}}));
    const fs::path theirs = d / "loro", moved = d / "spostata";
    fs::create_directory(theirs);
    fs::copy_file(*aside / ".in-corso", theirs / ".in-corso");
    testsupport::writeFile(theirs / "Q_CLIENT.DBF", "loro");
    table::setFileSystem(std::make_shared<SwapBefore>("NUOVA.DBF", [&] {
        fs::rename(*aside, moved);
        fs::rename(theirs, *aside);
    }));
    const std::vector<std::string> refused = admin::restore::clearLeftovers(d);
    table::setFileSystem(nullptr);
    EXPECT_EQ(refused.size(), 1u);  // the folder at its name is not the one it made
    EXPECT_EQ(testsupport::readFile(d / "Q_CLIENT.DBF"), "com'era");
    EXPECT_EQ(testsupport::readFile(d / "Q_ARTICO.DBF"), "ripristinato");
    EXPECT_EQ(testsupport::readFile(outside / "ALTRUI.DBF"), "di un altro");
    EXPECT_FALSE(fs::exists(d / "NUOVA.DBF"));
    EXPECT_EQ(testsupport::readFile(*aside / "Q_CLIENT.DBF"), "loro");
    EXPECT_TRUE(fs::exists(*aside / ".in-corso"));
    EXPECT_TRUE(fs::is_empty(moved));
}

// An archive another tool made with the tables' indexes: restored, each
// index checked and then rebuilt with its table.
TEST_F(BackupTest, AnArchiveWithItsIndexesIsRestored) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& [name, bytes] : folderFiles())
        if (name.find('/') == std::string::npos && (name.ends_with(".DBF") || name.ends_with(".CDX"))) entries.emplace_back(name, bytes);
    appendRows("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "C3"}}});
    EXPECT_TRUE(restoreFrom(hostile("indici.zip", entries)));
    EXPECT_EQ(rowsOf("Q_CLIENT", {"CODICE"}).size(), 2u);
    EXPECT_EQ(tagsOf("Q_CLIENT").size(), dict::z_file("Q_CLIENT")->tags.size());
    EXPECT_TRUE(noScratchFolder());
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

// The data folder on a GlusterFS volume as CI makes it (its performance
// translators off), seen through two clients, each with a cache of its own.
// Needs root (the daemon, the FUSE mounts).
class BackupOnShare : public BackupTest {
protected:
    static void SetUpTestSuite() { volume_ = new GlusterVolume; }
    static void TearDownTestSuite() {
        delete volume_;
        volume_ = nullptr;
    }
    void SetUp() override {
        BackupTest::SetUp();
        QUIVO_REQUIRE_TOOL(volume_->unavailable().empty(), "no GlusterFS volume on this machine: " << volume_->unavailable());
        ASSERT_TRUE(volume_->started()) << volume_->error();
        table::closeAll();
        const std::string name = dir_.path().filename().string();
        folder_[0] = volume_->mount(1) / name;
        folder_[1] = volume_->mount(2) / name;
        ASSERT_TRUE(fs::create_directory(folder_[0]));
        for (const auto& e : fs::directory_iterator(dir_.path()))
            if (e.is_regular_file()) fs::copy_file(e.path(), folder_[0] / e.path().filename());
        for (int i = 0; i < 1500 && !fs::exists(folder_[1] / "USER.DBF"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        fs::current_path(folder_[0]);
        base::setDataFolder(folder_[0]);
    }
    void TearDown() override {
        table::closeAll();
        fs::current_path(dir_.path());
        base::setDataFolder(dir_.path());
        std::error_code ec;
        if (!folder_[0].empty()) fs::remove_all(folder_[0], ec);
        BackupTest::TearDown();
    }
    static GlusterVolume* volume_;
    fs::path folder_[2];
};

GlusterVolume* BackupOnShare::volume_ = nullptr;

// The other client changes a record in place after this one read the table
// (its cache holding the old bytes): the backup made here archives the
// change.
TEST_F(BackupOnShare, ABackupHoldsWhatAnotherClientWrote) {
    const std::string old = testsupport::readFile(folder_[0] / "Q_CLIENT.DBF");
    ASSERT_EQ(table::use((folder_[1] / "Q_CLIENT.DBF").string()), table::OpenResult::Ok);
    table::WorkArea& w = *table::current();
    w.goTo(1);
    ASSERT_TRUE(w.rlock());
    w.fieldPut("RAG_SOC", std::string("Cambiato altrove"));
    w.commit();
    table::closeAll();
    const std::string changed = testsupport::readFile(folder_[1] / "Q_CLIENT.DBF");
    ASSERT_NE(changed.find("Cambiato altrove"), std::string::npos);
    EXPECT_EQ(testsupport::readFile(folder_[0] / "Q_CLIENT.DBF"), old) << "this client saw the change: the test proves nothing";
    fs::create_directories(dir_.path() / "Backup");
    const std::string archive = backupTo((dir_.path() / "Backup" / "rete.zip").string());
    testsupport::TempDir out;
    ASSERT_TRUE(devices::extractZip(archive, out.path()));
    EXPECT_TRUE(testsupport::readFile(out / "Q_CLIENT.DBF") == changed);
}

// On a share whose client keeps caches of its own, the share check makes
// the folder read-only: a restore there is refused before anything is asked
// or touched, naming the folder and why, and no table is created there
// either, as none is written.
TEST_F(BackupOnShare, AFolderTheShareCheckMadeReadOnlyTakesNoRestoreAndNoNewTable) {
    fs::create_directories(dir_.path() / "Backup");
    const std::string archive = backupTo((dir_.path() / "Backup" / "rete.zip").string());
    GlusterVolume cached(true);
    ASSERT_TRUE(cached.started()) << cached.error();
    const fs::path folder = cached.mount(1) / dir_.path().filename();
    ASSERT_TRUE(fs::create_directory(folder));
    table::closeAll();
    for (const auto& e : fs::directory_iterator(folder_[0]))
        if (e.is_regular_file()) fs::copy_file(e.path(), folder / e.path().filename());
    fs::current_path(folder);
    base::setDataFolder(folder);
    const std::string why = table::guardSharedFolder(folder.string());
    ASSERT_NE(why.find("sola lettura"), std::string::npos) << why;
    EXPECT_NE(why.find(base::utf8ToCp858(folder.string())), std::string::npos) << why;
    const auto before = snapshot(folder);
    hl.answer(Answer::Ok);
    EXPECT_FALSE(admin::FromBackup());
    EXPECT_EQ(hl.scripted(), 0u);  // neither the warning nor the dialog came
    const auto& box = hl.messageBoxes().back();
    EXPECT_EQ(box.title, "Ripristino da BackUp");
    EXPECT_NE(box.text.find("Il ripristino non si puo' fare nella cartella dei dati"), std::string::npos) << box.text;
    EXPECT_NE(box.text.find(base::utf8ToCp858(folder.string())), std::string::npos) << box.text;
    EXPECT_NE(box.text.find("condivisione di rete con la cache del client attiva"), std::string::npos) << box.text;
    try {
        table::create((folder / "NUOVA").string(), {{"CODICE", 'C', 10, 0}});
        ADD_FAILURE() << "a table created on the read-only share";
    } catch (const base::RuntimeError& e) {
        EXPECT_EQ(e.description(), "Errore di scrittura");
        EXPECT_EQ(e.operation(), why);
    }
    EXPECT_TRUE(snapshot(folder) == before);
    EXPECT_TRUE(fs::exists(archive));
    table::setReadOnlyFolder(folder.string(), "");
    fs::current_path(dir_.path());
    base::setDataFolder(folder_[0]);
    fs::remove_all(folder);
}

// A data folder that is a bind mount of a sub-folder of the volume (the
// client shows its graph only at the volume's root) is checked through the
// client's own mount of the volume (where the caches of a volume that has
// them on are seen); where no mount of that client shows it,
// the folder opens read-only, the message naming the options to check. In
// a mount namespace of its own, so that nothing of it is seen outside.
// Whether a child can take a mount namespace of its own whose mounts stay
// private (not so in a chroot whose root is no mount point).
bool privateMountsAvailable() {
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0)
        _exit(::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 ? 0 : 1);
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(BackupOnShare, ABindMountOfASubFolderIsCheckedThroughItsClientOrOpensReadOnly) {
    QUIVO_REQUIRE_TOOL(privateMountsAvailable(), "no private mount namespace here (the root is no mount point, or no right to make one)");
    const fs::path view = dir_.path() / "vista";
    fs::create_directory(view);
    // The same on a volume whose caches are on.
    GlusterVolume cached(true);
    ASSERT_TRUE(cached.started()) << cached.error();
    ASSERT_TRUE(fs::create_directory(cached.mount(1) / "sub"));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount((cached.mount(1) / "sub").c_str(), view.c_str(), nullptr, MS_BIND, nullptr) != 0)
            _exit(100);
        int faults = 0;
        const std::vector<std::string> on = table::clientCaches(view.string());
        if (std::find(on.begin(), on.end(), "performance.write-behind") == on.end() || on.back() == "kernel-writeback-cache")
            faults |= 16;
        if (::umount2(view.c_str(), 0) != 0 || ::mount(folder_[0].c_str(), view.c_str(), nullptr, MS_BIND, nullptr) != 0)
            _exit(100);
        if (!table::clientCaches(view.string()).empty()) faults |= 1;
        ::umount2(volume_->mount(1).c_str(), MNT_DETACH);
        const std::vector<std::string> caches = table::clientCaches(view.string());
        if (std::find(caches.begin(), caches.end(), "performance.write-behind") == caches.end()) faults |= 2;
        const std::string why = table::guardSharedFolder(view.string());
        if (why.find("sola lettura") == std::string::npos || why.find("performance.io-cache") == std::string::npos) faults |= 4;
        if (table::use((view / "Q_ARTICO.DBF").string()) != table::OpenResult::Ok || !table::current()->readOnly()) faults |= 8;
        _exit(faults);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: caches seen through the client's mount, 2: no option named once none shows"
                                         " its graph, 4: no read-only message, 8: a table opened writable, 16: the cached volume's caches not seen"
                                         " through its client's mount, 100: no namespace";
}

} // namespace
