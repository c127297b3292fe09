// What a colleague who can write the shared folder plants under a name the
// program uses: a link to a file outside, a link to a folder, a second name
// of a file outside, a pipe, a link to an endless device, a linked folder on
// the way (in the name's own letter case or another). Every way the program
// reaches a file of the folder refuses what is planted or replaces it with a
// file of its own: nothing outside the folder changes, nothing waits or reads
// without end.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/data_path.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/base/whole_file.hpp"
#include "support/temp_dir.hpp"

using namespace base;
namespace fs = std::filesystem;

namespace {

// A data folder as the current folder, with a victim file and a victim
// folder outside it.
struct Planted {
    testsupport::TempDir outside, data;
    testsupport::CurrentDir cwd{data.path()};
    fs::path victim = outside / "victim.txt";
    fs::path victimFolder = outside / "folder";
    Planted() {
        testsupport::writeFile(victim, "victim's own text");
        stamp();
        fs::create_directories(victimFolder);
        testsupport::writeFile(victimFolder / "kept.txt", "kept");
    }
    // Nothing outside the data folder changed.
    void untouched() const {
        EXPECT_EQ(testsupport::readFile(victim), "victim's own text");
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(victimFolder)) names.push_back(e.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"kept.txt"});
        EXPECT_EQ(testsupport::readFile(victimFolder / "kept.txt"), "kept");
        EXPECT_EQ(fs::last_write_time(victim), written);
    }
    fs::file_time_type written = fs::file_time_type::clock::now() - std::chrono::hours(1);
    void stamp() { fs::last_write_time(victim, written); }
};

struct Planting {
    const char* what;
    // Whether the program may read what is planted (a second name of a file
    // is read, never written).
    // Plants at `name` (a file name of the data folder); returns the path the
    // program then uses (the same name, or one beneath a linked folder).
    std::function<fs::path(Planted&, const fs::path& name)> plant;
    bool readable = false;
};

const std::vector<Planting>& plantings() {
    static const std::vector<Planting> all = {
        {"a link to a file outside", [](Planted& p, const fs::path& n) { fs::create_symlink(p.victim, n); return n; }},
        {"a link to a folder outside", [](Planted& p, const fs::path& n) { fs::create_symlink(p.victimFolder, n); return n; }},
        {"a second name of a file outside",
         [](Planted& p, const fs::path& n) {
             fs::create_hard_link(p.victim, n);
             return n;
         },
         true},
        {"a pipe", [](Planted&, const fs::path& n) { EXPECT_EQ(::mkfifo(n.c_str(), 0600), 0); return n; }},
        {"a link to an endless device", [](Planted&, const fs::path& n) { fs::create_symlink("/dev/zero", n); return n; }},
        {"a linked folder on the way",
         [](Planted& p, const fs::path& n) {
             fs::create_directory_symlink(p.victimFolder, "SUB");
             return fs::path("SUB") / n;
         }},
        {"a linked folder on the way, in another letter case",
         [](Planted& p, const fs::path& n) {
             fs::create_directory_symlink(p.victimFolder, "sub");
             return *resolveDataPath("SUB\\" + n.string());
         }},
    };
    return all;
}

struct Use {
    const char* what;
    // Tries the use on `path`; true when it was refused (or wrote a file of
    // its own in the folder in place of what was planted).
    std::function<void(const fs::path& path, bool readable)> run;
};

const std::vector<Use>& uses() {
    static const std::vector<Use> all = {
        {"read whole",
         [](const fs::path& p, bool readable) {
             EXPECT_EQ(readWholeFile(p), readable ? std::optional<std::string>("victim's own text") : std::nullopt);
         }},
        {"read within a bound",
         [](const fs::path& p, bool readable) {
             EXPECT_EQ(readFile(p, 1 << 16), readable ? std::optional<std::string>("victim's own text") : std::nullopt);
         }},
        {"written whole", [](const fs::path& p, bool) { writeWholeFile(p, "the program's text"); }},
        {"appended to", [](const fs::path& p, bool) { EXPECT_FALSE(appendToFile(p, "the program's line\n")); }},
        {"made anew", [](const fs::path& p, bool) {
             const int fd = openPlainFile(p, PlainWrite::Empty);
             EXPECT_LT(fd, 0);
             if (fd >= 0) ::close(fd);
         }},
        {"opened to change", [](const fs::path& p, bool) {
             const int fd = openFile(p, O_RDWR);
             EXPECT_LT(fd, 0);
             if (fd >= 0) ::close(fd);
         }},
        {"removed", [](const fs::path& p, bool) { removeFile(p); }},
        {"renamed", [](const fs::path& p, bool) { renameFile(p, p.parent_path() / "OTHER.TXT"); }},
        {"given a folder", [](const fs::path& p, bool) { makeFolders(p / "NEW"); }},
        {"listed", [](const fs::path& p, bool) { EXPECT_TRUE(listFolder(p).empty()); }},
        {"stamped", [](const fs::path& p, bool) { setFileTime(p, fs::file_time_type::clock::now() - std::chrono::hours(24)); }},
        {"handed to an outside program", [](const fs::path& p, bool readable) {
             const std::optional<fs::path> copy = handedCopy(p);
             EXPECT_EQ(copy.has_value(), readable);
             if (copy) {
                 EXPECT_EQ(testsupport::readFile(*copy), "victim's own text");
             }
         }},
    };
    return all;
}

} // namespace

TEST(FolderOpen, WhatAColleaguePlantsIsNeverFollowedWaitedOnOrReadWithoutEnd) {
    for (const Planting& planting : plantings())
        for (const Use& use : uses()) {
            SCOPED_TRACE(std::string(planting.what) + ", " + use.what);
            Planted p;
            const fs::path path = planting.plant(p, "NOTE.TXT");
            const auto start = std::chrono::steady_clock::now();
            use.run(path, planting.readable);
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
            p.untouched();
        }
}

TEST(FolderOpen, PlainFilesAndFoldersOfTheFolderAreReachedAsUsual) {
    Planted p;
    ASSERT_TRUE(makeFolders("A/B"));
    ASSERT_TRUE(writeWholeFile("A/B/NOTE.TXT", "text"));
    EXPECT_EQ(readFile(p.data / "A/B/NOTE.TXT", 4), "text");
    EXPECT_EQ(readFile("A/B/NOTE.TXT", 3), std::nullopt);  // past its bound
    EXPECT_TRUE(appendToFile("A/B/NOTE.TXT", "!"));
    EXPECT_EQ(readWholeFile("A/B/NOTE.TXT"), "text!");
    const FileInfo info = fileInfo(p.data / "A/B/NOTE.TXT");
    EXPECT_TRUE(info.regular());
    EXPECT_EQ(info.size, 5u);
    EXPECT_TRUE(isFolder(p.data.path()));
    // The folder's own information is read as any entry's: its last write
    // is the append's moment, not the clock's origin.
    const FileInfo folder = fileInfo(p.data.path());
    EXPECT_NE(folder.inode, 0u);
    const auto sinceWrite = fs::file_time_type::clock::now() - folder.modified;
    EXPECT_LT(sinceWrite, std::chrono::hours(1));
    EXPECT_TRUE(isFolder("A"));
    ASSERT_EQ(listFolder("A/B").size(), 1u);
    EXPECT_EQ(listFolder("A/B")[0].name, "NOTE.TXT");
    EXPECT_TRUE(renameFile("A/B/NOTE.TXT", "A/NOTE.TXT"));
    EXPECT_TRUE(isPlainFile("A/NOTE.TXT"));
    EXPECT_TRUE(removeTree("A"));
    EXPECT_FALSE(fileExists("A"));
    // A name that climbs out of the folder is refused beneath it.
    EXPECT_LT(openFile(p.data / "X/../../victim.txt", O_RDONLY), 0);
    // The folder's own path may itself be a link: it is opened as given.
    fs::create_directory_symlink(p.data.path(), p.outside / "data-link");
    testsupport::CurrentDir through(p.outside / "data-link");
    EXPECT_TRUE(writeWholeFile("NOTE.TXT", "through the folder's link"));
    EXPECT_EQ(testsupport::readFile(p.data / "NOTE.TXT"), "through the folder's link");
    p.untouched();
}

// Another user swaps the name between a pipe and a link while the program
// writes it: no write ever reaches the linked file.
TEST(FolderOpen, AWriterRacingANameSwappedBetweenAPipeAndALinkNeverWritesThroughTheLink) {
    Planted p;
    std::atomic<bool> stop{false};
    std::thread swapper([&] {
        int i = 0;
        while (!stop.load()) {
            ::unlink("RACE.TXT");
            ::unlink("RACE.TXT.tmp");
            if (i++ % 2) {
                ::symlink(p.victim.c_str(), "RACE.TXT.tmp");
            } else {
                ::mkfifo("RACE.TXT.tmp", 0600);
            }
            ::rename("RACE.TXT.tmp", "RACE.TXT");
        }
    });
    for (int i = 0; i < 1000; ++i) {
        writeWholeFile("RACE.TXT", "whole");
        appendToFile("RACE.TXT", "appended");
        const int fd = openPlainFile("RACE.TXT", PlainWrite::Empty);
        if (fd >= 0) ::close(fd);
    }
    stop = true;
    swapper.join();
    p.untouched();
}

TEST(FolderOpen, ANameReadFromTheFolderIsOnePlainName) {
    for (const char* good : {"T.DBF", "Q_FATT", "QSAVE_A.TXT", "CITT\xB7.TXT", "a b.txt"}) EXPECT_TRUE(plainName(good)) << good;
    for (const char* bad : {"", ".", "..", "/etc/passwd", "..\\T", "SUB/T.DBF", "C:T.DBF", "T\x01.DBF", "T\n.DBF", "\\T"})
        EXPECT_FALSE(plainName(bad)) << bad;
}

// A printer's port is opened once, as the device or the queue it is: a link
// (at its name or on the way), a plain file, a folder, a queue nobody reads
// or a name written with steps is refused at once, and nothing is made or
// changed where it points.
TEST(FolderOpen, APortIsADeviceOrAQueueOpenedOnceAndNothingElse) {
    Planted p;
    const fs::path dir = p.outside.path();
    fs::create_symlink(p.victim, dir / "link");
    fs::create_symlink("/dev/null", dir / "null-link");
    fs::create_directory_symlink(dir / "folder", dir / "on-the-way");
    ASSERT_EQ(::mkfifo((dir / "queue").c_str(), 0600), 0);
    struct Case {
        std::string port;
        int error;  // 0: opened
    };
    const std::vector<Case> cases = {
        {"/dev/null", 0},
        {(dir / "link").string(), ELOOP},
        {(dir / "null-link").string(), ELOOP},
        {(dir / "on-the-way" / "kept.txt").string(), ELOOP},
        {p.victim.string(), EINVAL},
        {(dir / "folder").string(), EINVAL},
        {(dir / "queue").string(), ENXIO},
        {(dir / "missing").string(), ENOENT},
        {"/dev/../dev/null", EINVAL},
        {"/dev//null", EINVAL},
        {"dev/null", EINVAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        errno = 0;
        const int fd = openPort(c.port);
        if (c.error == 0) {
            EXPECT_GE(fd, 0);
            EXPECT_TRUE(writeAll(fd, "x"));
        } else {
            EXPECT_LT(fd, 0);
            EXPECT_EQ(errno, c.error);
        }
        if (fd >= 0) ::close(fd);
    }
    // Looked at, a queue without its reader is there; written, it needs one.
    const int look = openPort(dir / "queue", PortUse::Look);
    EXPECT_GE(look, 0);
    if (look >= 0) ::close(look);
    const int reader = ::open((dir / "queue").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const int fd = openPort(dir / "queue");
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(writeAll(fd, "stampa"));
    ::close(fd);
    char got[16] = {};
    EXPECT_EQ(::read(reader, got, sizeof got), 6);
    EXPECT_EQ(std::string(got), "stampa");
    ::close(reader);
    EXPECT_FALSE(fs::exists(dir / "missing"));
    p.untouched();
}

// The copies handed to outside programs go to a folder only this user can
// enter: a runtime folder planted as a link, or open to others, is passed
// over for the cache folder, and with neither no copy is made.
TEST(FolderOpen, ThePrivateFolderIsThisUsersOwnOrNone) {
    testsupport::TempDir run, cache, other;
    testsupport::ScopedEnv runEnv("XDG_RUNTIME_DIR", run.str().c_str()), cacheEnv("XDG_CACHE_HOME", cache.str().c_str());
    const std::optional<fs::path> copy = privateCopy("FATTURA.PDF", "%PDF uno");
    ASSERT_TRUE(copy);
    EXPECT_EQ(*copy, run / "quivo" / "FATTURA.PDF");
    EXPECT_EQ(fs::status(run / "quivo").permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(privateCopy("FATTURA.PDF", "%PDF due"), copy);
    EXPECT_EQ(testsupport::readFile(*copy), "%PDF due");
    EXPECT_FALSE(privateCopy("../FATTURA.PDF", "x"));

    fs::remove_all(run / "quivo");
    fs::create_directory_symlink(other.path(), run / "quivo");
    EXPECT_EQ(privateFolder(), cache / "quivo");
    fs::remove(run / "quivo");
    fs::create_directory(run / "quivo");
    fs::permissions(run / "quivo", fs::perms::owner_all | fs::perms::group_all | fs::perms::others_all);
    EXPECT_EQ(privateFolder(), cache / "quivo");
    fs::remove_all(cache / "quivo");
    fs::create_directory_symlink(other.path(), cache / "quivo");
    EXPECT_FALSE(privateFolder());
    EXPECT_FALSE(privateCopy("FATTURA.PDF", "x"));
    EXPECT_TRUE(fs::is_empty(other.path()));
}
