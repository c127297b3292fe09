// The bounds of a backup and a restore: archives whose entries would fill
// the disk or the memory refused before either grows, names the program
// keeps for itself refused, an archive far larger than the folder asked
// about and its rebuild in bounded memory, and backups killed at any point
// that leave no copy of the tables behind and no archive half-written.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <sstream>
#include <thread>

#include "admin/restore_journal.hpp"
#include "backup_fixture.hpp"
#include "dictionary/own_names.hpp"
#include "platform/base/code_page.hpp"
#include "platform/devices/registry.hpp"
#include "platform/devices/zip_archive.hpp"
#include "platform/table/file_system.hpp"
#include "platform/table/work_folder.hpp"
#include "support/temp_dir.hpp"

#if defined(__SANITIZE_ADDRESS__)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// The most memory the process took while `work` ran beyond what it held
// when it began, in kB: its peak resident size; under the address
// sanitizer, which keeps what is freed resident for a while, the peak of
// the bytes allocated, looked at every millisecond.
long peakGrowth(const std::function<void()>& work) {
#if defined(__SANITIZE_ADDRESS__)
    const std::size_t start = __sanitizer_get_current_allocated_bytes();
    std::atomic<std::size_t> peak{start};
    std::atomic<bool> done{false};
    std::thread watch([&] {
        while (!done) {
            peak = std::max(peak.load(), __sanitizer_get_current_allocated_bytes());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    work();
    done = true;
    watch.join();
    return static_cast<long>((peak - start) >> 10);
#else
    struct rusage before {}, after {};
    getrusage(RUSAGE_SELF, &before);
    work();
    getrusage(RUSAGE_SELF, &after);
    return after.ru_maxrss - before.ru_maxrss;
#endif
}

// An entry made as the archive is written: `head`, then `tail` bytes `fill`.
struct Streamed {
    std::string name, head;
    std::uint64_t tail = 0;
    char fill = '\0';
};

// An entry being read by the archive's writer.
struct Reading {
    Streamed entry;
    std::uint64_t at = 0;
};

zip_int64_t streamEntry(void* state, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    auto* r = static_cast<Reading*>(state);
    switch (cmd) {
    case ZIP_SOURCE_OPEN: r->at = 0; return 0;
    case ZIP_SOURCE_READ: {
        const std::uint64_t total = r->entry.head.size() + r->entry.tail;
        const std::uint64_t n = std::min<std::uint64_t>(len, total - r->at);
        char* out = static_cast<char*>(data);
        for (std::uint64_t i = 0; i < n; ++i, ++r->at)
            out[i] = r->at < r->entry.head.size() ? r->entry.head[r->at] : r->entry.fill;
        return static_cast<zip_int64_t>(n);
    }
    case ZIP_SOURCE_CLOSE: return 0;
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        st->size = r->entry.head.size() + r->entry.tail;
        st->mtime = 1490601600;
        st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR: return 2 * sizeof(int);
    case ZIP_SOURCE_FREE: delete r; return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default: return -1;
    }
}

// The engine's file system noting the most bytes the restore's work folder
// held at once (its files' lengths as written).
struct WorkFolderGrowth : table::FileSystemWrapper {
    std::unique_ptr<table::File> open(const std::string& path, bool create) override {
        auto f = FileSystemWrapper::open(path, create);
        if (!f || path.find(admin::restore::kStagedPrefix) == std::string::npos) return f;
        return std::make_unique<Watched>(std::move(f), *this);
    }
    struct Watched : table::FileWrapper {
        Watched(std::unique_ptr<table::File> f, WorkFolderGrowth& g) : FileWrapper(std::move(f)), growth(g) {}
        bool write(std::uint64_t offset, const void* data, std::size_t n) override {
            if (offset + n > length) {
                growth.now += offset + n - length;
                length = offset + n;
                growth.most = std::max(growth.most, growth.now);
            }
            return FileWrapper::write(offset, data, n);
        }
        WorkFolderGrowth& growth;
        std::uint64_t length = 0;
    };
    std::uint64_t now = 0, most = 0;
};

// What a restore run in a process of its own grew: the memory at its peak
// beyond what the process held when it began (kB), the bytes its work folder
// held at most, and the last message it showed.
struct Grown {
    bool restored = false;
    long memory = 0;
    std::uint64_t disk = 0;
    std::string told;
};

class BackupBounds : public BackupTest {
protected:
    std::string archiveOfStreams(const std::string& name, const std::vector<Streamed>& entries) {
        fs::create_directories(dir_.path() / "ostile");
        const std::string path = (dir_.path() / "ostile" / name).string();
        int code = 0;
        zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        EXPECT_NE(z, nullptr);
        for (const Streamed& e : entries) {
            zip_source_t* src = zip_source_function(z, streamEntry, new Reading{e, 0});
            EXPECT_GE(zip_file_add(z, e.name.c_str(), src, ZIP_FL_ENC_UTF_8), 0) << e.name;
        }
        EXPECT_EQ(zip_close(z), 0);
        return path;
    }

    // The header of the customers' table as the folder has it, declaring `records`.
    std::string clientHeader(std::uint32_t records) {
        const std::string client = tableFiles().at("Q_CLIENT.DBF");
        const std::size_t length = static_cast<unsigned char>(client[8]) | static_cast<unsigned char>(client[9]) << 8;
        std::string head = client.substr(0, length);
        for (int i = 0; i < 4; ++i) head[4 + i] = static_cast<char>(records >> (8 * i) & 0xFF);
        return head;
    }
    std::size_t clientRecordLength() {
        const std::string client = tableFiles().at("Q_CLIENT.DBF");
        return static_cast<unsigned char>(client[10]) | static_cast<unsigned char>(client[11]) << 8;
    }

    // The restore of `archive` in a child process, `answers` given after the
    // warning, the choice and the confirmation.
    Grown restoreInChild(const std::string& archive, const std::vector<Answer>& answers) {
        int report[2];
        EXPECT_EQ(pipe(report), 0);
        const pid_t child = fork();
        if (child == 0) {
            close(report[0]);
            auto growth = std::make_shared<WorkFolderGrowth>();
            table::setFileSystem(growth);
            hl.answer(Answer::Yes);
            hl.answerFile(archive);
            hl.answer(Answer::Yes);
            for (Answer a : answers) hl.answer(a);
            bool restored = false;
            const long memory = peakGrowth([&] { restored = admin::FromBackup(); });
            std::string told = hl.messageBoxes().empty() ? std::string() : hl.messageBoxes().back().text;
            for (std::size_t at; (at = told.find("\r\n")) != std::string::npos;) told.replace(at, 2, ";");
            const std::string line = std::to_string(restored) + " " + std::to_string(memory) + " " +
                                     std::to_string(growth->most) + " " + told;
            (void)!write(report[1], line.data(), line.size());
            _exit(0);
        }
        close(report[1]);
        std::string line;
        char buf[4096];
        for (ssize_t n; (n = read(report[0], buf, sizeof buf)) > 0;) line.append(buf, static_cast<std::size_t>(n));
        close(report[0]);
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        Grown g;
        std::istringstream in(line);
        in >> g.restored >> g.memory >> g.disk;
        std::getline(in >> std::ws, g.told);
        return g;
    }
};

// The names the program's own records and work files have, as their owners
// make them, in any letter case; names with a control byte, a letter
// outside ASCII or one no file name holds. Each is left in the archive and
// named, the tables beside it restored, nothing of it written here, and the
// next start obeys none of them.
TEST_F(BackupBounds, NamesTheProgramKeepsForItselfOrOddNamesAreLeftInTheArchiveAndNamed) {
    testsupport::leavesBrokenBooks("the names the restore leaves out are planted in the folder", "modifica interrotta: ");
    const auto tables = tableFiles();
    const std::string client = tables.at("Q_CLIENT.DBF"), item = tables.at("Q_ARTICO.DBF");
    const std::string saving = ": registrazione di un'operazione in corso";
    struct Case {
        std::string entry, bytes, why;
    };
    const std::vector<Case> cases{
        {"QRS_ZZNEW.DBF", item, "QRS_ZZNEW.DBF: copia di un archivio durante la modifica della sua struttura"},
        {"qrs_q_artico.cdx", "x", "qrs_q_artico.cdx: copia di un archivio durante la modifica della sua struttura"},
        {"DBU_TEMP.DBF", item, "DBU_TEMP.DBF: archivio di lavoro del programma"},
        {"QSAVE_PC1_0001.DBF", item, "QSAVE_PC1_0001.DBF" + saving},
        {"QSAVW_PC1_0001.TXT", "DELETE Q_FATTUR 1\n", "QSAVW_PC1_0001.TXT" + saving},
        {"QDUPL_X1.TXT", "x", "QDUPL_X1.TXT" + saving},
        {"QPROD_2017_000001.TXT", "x", "QPROD_2017_000001.TXT" + saving},
        {".copia-0123456789abcdef.DBF", item, ".copia-0123456789abcdef.DBF: nome riservato al programma"},
        {".importazione-x.DBF", item, ".importazione-x.DBF: nome riservato al programma"},
        {"Q_ART\tICO.DBF", item, "Nome non valido nell'archivio: Q_ART?ICO.DBF"},
        {"CAFF\xC3\x88.DBF", item, "CAFF\xC3\x88.DBF: nome con lettere non ASCII"},
        {"Q_ART*.DBF", item, "Q_ART*.DBF: nome con caratteri non ammessi"},
    };
    const fs::path data = moveDataDown();
    std::vector<std::string> archives;
    for (const Case& c : cases)
        archives.push_back(hostile(std::to_string(archives.size()) + ".zip", {{"Q_CLIENT.DBF", client}, {c.entry, c.bytes}}));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_TRUE(restoreFrom(archives[i], true)) << c.entry;  // the box naming the stray answered
        const std::string text = hl.messageBoxes().back().text;
        EXPECT_NE(text.find("Questi file della copia non sono stati ripristinati:"), std::string::npos) << text;
        EXPECT_NE(text.find(base::utf8ToCp858(c.why)), std::string::npos) << c.entry << ": " << text;
        EXPECT_EQ(testsupport::readFile(data / "Q_CLIENT.DBF"), client) << c.entry;
        for (const auto& e : fs::directory_iterator(data))
            EXPECT_FALSE(base::iequals(e.path().filename().string(), c.entry)) << c.entry;
        const auto after = snapshot(dir_.path());
        admin::finishInterruptedRestore();  // the next start
        EXPECT_TRUE(snapshot(dir_.path()) == after) << c.entry;
    }
    EXPECT_EQ(hl.scripted(), 0u);
    // A backup leaves the program's own tables out, as a restore would refuse them.
    fs::copy_file(data / "Q_ARTICO.DBF", data / "QRS_ZZNEW.DBF");
    fs::copy_file(data / "Q_ARTICO.DBF", data / "DBU_TEMP.DBF");
    const std::string made = backupTo((data / "Backup" / "proprie.zip").string());
    const auto entries = devices::listZip(made);
    ASSERT_TRUE(entries);
    for (const devices::ZipEntry& e : *entries) EXPECT_EQ(dict::ownNameOf(e.name), nullptr) << e.name;
    EXPECT_TRUE(restoreFrom(made));
    fs::current_path(dir_.path());
    base::setDataFolder(dir_.path());
}

// Entries that would fill the disk or the memory: refused by their first
// bytes before anything is extracted (the work folder never holds a byte)
// and before the memory grows beyond what reading those bytes takes.
TEST_F(BackupBounds, ArchiveBombsAreRefusedBeforeTheDiskOrTheMemoryGrows) {
    constexpr std::uint64_t kBomb = std::uint64_t{512} << 20;
    constexpr long kMemoryBound = 16 << 10;  // kB
    const std::size_t recordLength = clientRecordLength();
    const std::string two = clientHeader(2) + std::string(2 * recordLength, ' ') + "\x1a";
    struct Case {
        const char* archive;
        std::vector<Streamed> entries;
        std::string why;
    };
    const std::vector<Case> cases{
        {"zeri.zip", {{"Q_CLIENT.DBF", "", kBomb, '\0'}},
         "L'archivio Q_CLIENT.DBF della copia non e' leggibile:;non e' un archivio DBF"},
        {"dichiarati.zip", {{"Q_CLIENT.DBF", clientHeader(841490) + std::string(2 * recordLength, ' '), 0, ' '}},
         "tagliato: 2 record interi su 841490 dichiarati"},
        {"coda.zip", {{"Q_CLIENT.DBF", two, kBomb, ' '}}, "piu' lungo dei suoi 2 record dichiarati"},
        {"miliardi.zip", {{"Q_CLIENT.DBF", clientHeader(3000000000u) + std::string(recordLength, ' '), 0, ' '}},
         "dichiara 3000000000 record: piu' di quanti un archivio DBF ne possa tenere"},
        {"indice.zip", {{"Q_CLIENT.DBF", two, 0, ' '}, {"Q_CLIENT.CDX", "", kBomb, '\0'}},
         "L'indice Q_CLIENT.CDX della copia non e' leggibile:;occupa " + std::to_string(kBomb) +
             " byte, piu' di quanti ne servano ai 2 record del suo archivio"},
    };
    const auto before = folderFiles();
    for (const Case& c : cases) {
        const std::string archive = archiveOfStreams(c.archive, c.entries);
        EXPECT_LT(fs::file_size(archive), kBomb / 100) << c.archive;
        const Grown g = restoreInChild(archive, {Answer::Ok});
        EXPECT_FALSE(g.restored) << c.archive;
        EXPECT_NE(g.told.find(c.why), std::string::npos) << c.archive << ": " << g.told;
        EXPECT_EQ(g.disk, 0u) << c.archive;
        EXPECT_LT(g.memory, kMemoryBound) << c.archive;
        EXPECT_TRUE(folderFiles() == before) << c.archive;
        EXPECT_TRUE(noScratchFolder());
        fs::remove(archive);
    }
}

// A table of many blank records, far larger than the folder in use and its
// archive: the user is asked first (No leaves everything as it was, nothing
// extracted); restored, its rebuild stays within a bounded memory, far less
// than the table.
TEST_F(BackupBounds, AnArchiveFarLargerThanTheFolderIsAskedAboutAndRebuiltInBoundedMemory) {
    constexpr std::uint32_t kRecords = 200000;
    constexpr long kMemoryBound = 64 << 10;  // kB
    const std::size_t recordLength = clientRecordLength();
    const std::uint64_t tableBytes = clientHeader(kRecords).size() + std::uint64_t{kRecords} * recordLength;
    ASSERT_GT(tableBytes, std::uint64_t{256} << 20);
    const std::string archive = archiveOfStreams(
        "grande.zip", {{"Q_CLIENT.DBF", clientHeader(kRecords), std::uint64_t{kRecords} * recordLength, ' '},
                       {"Q_ARTICO.DBF", tableFiles().at("Q_ARTICO.DBF"), 0, ' '}});
    const auto before = folderFiles();
    const Grown no = restoreInChild(archive, {Answer::No});
    EXPECT_FALSE(no.restored);
    EXPECT_NE(no.told.find("MB una volta estratta:;piu' di 4 volte gli archivi in uso"), std::string::npos) << no.told;
    EXPECT_NE(no.told.find("Procedere con il ripristino?"), std::string::npos) << no.told;
    EXPECT_EQ(no.disk, 0u);
    EXPECT_TRUE(folderFiles() == before);
    EXPECT_TRUE(noScratchFolder());

    const Grown yes = restoreInChild(archive, {Answer::Yes});
    EXPECT_TRUE(yes.restored) << yes.told;
    EXPECT_EQ(yes.disk, tableBytes + tableFiles().at("Q_ARTICO.DBF").size());
    EXPECT_LT(yes.memory, kMemoryBound) << "table of " << (tableBytes >> 20) << " MB";
    EXPECT_EQ(fs::file_size(dir_.path() / "Q_CLIENT.DBF"), tableBytes);
    EXPECT_EQ(readByDbfread().at("Q_CLIENT.DBF"), std::to_string(kRecords));
    EXPECT_TRUE(noScratchFolder());
    fs::remove(archive);
}

// What backups into a folder left there: the next backup removes only a
// work folder this workstation marked (in its own marks) and no process
// holds; one another process holds waits for the next start. A folder of the
// program's kind that the workstation did not mark, an earlier version's
// name holding plain files, a link of that name, and a marked name that now
// is a link, stay as they are, and so does what the link leads to.
TEST_F(BackupBounds, TheNextBackupRemovesOnlyTheWorkFoldersThisWorkstationMarked) {
    const fs::path folder = dir_.path() / "Backup";
    fs::create_directories(folder);
    // The workstation's mark of a backup's work folder, as the backup writes it.
    const auto marked = [](const fs::path& p) { return devices::markStation("copia-in-corso " + p.string()); };
    const auto ours = table::makeWorkFolder(folder, dict::kBackupWork);
    const auto busy = table::makeWorkFolder(folder, dict::kBackupWork);
    const auto unmarked = table::makeWorkFolder(folder, dict::kBackupWork);
    const auto swapped = table::makeWorkFolder(folder, dict::kBackupWork);
    ASSERT_TRUE(ours && busy && unmarked && swapped);
    ASSERT_TRUE(marked(*ours) && marked(*busy) && marked(*swapped));
    testsupport::writeFile(*ours / "USER.DBF", "copia");
    testsupport::writeFile(*busy / "USER.DBF", "copia in corso");
    testsupport::writeFile(*unmarked / "USER.DBF", "copia d'altri");
    const fs::path elsewhere = dir_.path().parent_path() / (dir_.path().filename().string() + "-altrove");
    fs::create_directories(elsewhere);
    testsupport::writeFile(elsewhere / "id_chiave", "segreto");
    fs::remove_all(*swapped);
    fs::create_directory_symlink(elsewhere, *swapped);
    for (const char* name : {".copia-Ab12Cd", ".copia-mia"}) {
        fs::create_directory(folder / name);
        testsupport::writeFile(folder / name / "Q_CLIENT.DBF", "copia");
    }
    fs::create_directory_symlink(elsewhere, folder / ".copia-Lk34Mn");
    // Another process holds the folder it works in.
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t other = fork();
    if (other == 0) {
        close(report[0]);
        auto mark = table::holdWorkFolder(*busy);
        (void)!write(report[1], mark ? "L" : "E", 1);
        pause();
        _exit(0);
    }
    close(report[1]);
    char c = 0;
    const bool told = read(report[0], &c, 1) == 1;
    close(report[0]);
    if (told && c == 'L') backupTo((folder / "dopo.zip").string());
    kill(other, SIGKILL);
    waitpid(other, nullptr, 0);
    ASSERT_EQ(c, 'L');
    EXPECT_FALSE(fs::exists(*ours));
    EXPECT_TRUE(fs::exists(*busy / "USER.DBF"));
    EXPECT_EQ(testsupport::readFile(*unmarked / "USER.DBF"), "copia d'altri");
    for (const char* name : {".copia-Ab12Cd", ".copia-mia"}) EXPECT_TRUE(fs::exists(folder / name / "Q_CLIENT.DBF")) << name;
    EXPECT_TRUE(fs::is_symlink(*swapped));
    EXPECT_TRUE(fs::is_symlink(folder / ".copia-Lk34Mn"));
    EXPECT_EQ(testsupport::readFile(elsewhere / "id_chiave"), "segreto");
    // Once its process is gone, the next start removes it too, and forgets
    // every mark it has dealt with.
    admin::finishInterruptedRestore();
    EXPECT_FALSE(fs::exists(*busy));
    EXPECT_EQ(testsupport::readFile(elsewhere / "id_chiave"), "segreto");
    EXPECT_TRUE(devices::stationMarks("copia-in-corso ").empty());
    fs::remove_all(elsewhere);
}

// A backup killed (kill -9) at random moments, many times: the archive under
// the chosen name is always a whole one (the one before or the new one: an
// independent reader tests every entry and reads every table of it), and
// after the next backup or the next start nothing else is left in the
// backup folder, no copy of the tables above all.
TEST_F(BackupBounds, ABackupKilledAnywhereLeavesNoCopyAndOnlyWholeArchives) {
    std::uint32_t seed = std::random_device{}();
    if (const char* v = std::getenv("QUIVO_KILL_SEED")) seed = static_cast<std::uint32_t>(std::strtoul(v, nullptr, 10));
    std::printf("backup kill seed %u (replay: QUIVO_KILL_SEED=%u)\n", seed, seed);
    std::mt19937 rng(seed);
    const fs::path folder = dir_.path() / "Backup";
    const std::string chosen = (folder / "copie20170327.zip").string();
    const auto started = std::chrono::steady_clock::now();
    backupTo(chosen);
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started).count();
    const std::size_t tables = tableFiles().size();
    const fs::path script = dir_.path().parent_path() / (dir_.path().filename().string() + "-zip.py");
    const auto wholeArchive = [&](const std::string& path) {
        int status = 0;
        std::string out;
        auto read = testsupport::pythonKeyValues(script, R"(
import sys, os, zipfile, tempfile, dbfread
with zipfile.ZipFile(sys.argv[1]) as z, tempfile.TemporaryDirectory() as d:
    print('bad=%s' % z.testzip())
    z.extractall(d)
    n = 0
    for name in z.namelist():
        dbfread.DBF(os.path.join(d, name), load=True)
        n += 1
    print('tables=%d' % n)
)", path, status, &out);
        return status == 0 && read["bad"] == "None" && read["tables"] == std::to_string(tables) ? std::string() : out;
    };
    ASSERT_EQ(wholeArchive(chosen), "");
    int leftBehind = 0;
    constexpr int kRounds = 24;
    for (int round = 0; round < kRounds; ++round) {
        const long wait = static_cast<long>(rng() % static_cast<std::uint32_t>(took + took / 4 + 1));
        const bool nextIsAStart = rng() % 2 == 0;
        SCOPED_TRACE("round " + std::to_string(round) + ", killed after " + std::to_string(wait) + " us, then the next " +
                     (nextIsAStart ? "start" : "backup"));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            hl.answerFile(chosen);
            admin::ToBackup();
            _exit(0);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(wait));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_EQ(wholeArchive(chosen), "");
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().filename().string()[0] == '.') {
                ++leftBehind;
                break;
            }
        if (nextIsAStart) admin::finishInterruptedRestore();
        else backupTo((folder / "dopo.zip").string());
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        std::vector<std::string> want{"copie20170327.zip"};
        if (fs::exists(folder / "dopo.zip")) want.push_back("dopo.zip");
        EXPECT_EQ(names, want);
        if (HasFailure()) break;
    }
    fs::remove(script);
    // Most kills fell while the backup was under way.
    EXPECT_GE(leftBehind, kRounds / 4);
}

} // namespace
