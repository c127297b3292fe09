// One work file removed, or taken away into its action's work folder, as its
// record proves it: by the inode it noted, never by its name alone.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdio.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/folder_open.hpp"
#include "platform/table/work_area.hpp"
#include "platform/table/work_folder.hpp"
#include "support/side_name.hpp"
#include "support/temp_dir.hpp"
#include "support/workstations.hpp"

namespace fs = std::filesystem;

// `removal` tried until it succeeds while a colleague swaps the names `a`
// and `b` as fast as he can.
void whileSwapped(const char* a, const char* b, const std::function<bool()>& removal) {
    std::atomic<bool> stop{false};
    std::atomic<int> swaps{0};
    std::thread swapper([&] {
        while (!stop.load())
            if (::renameat2(AT_FDCWD, a, AT_FDCWD, b, RENAME_EXCHANGE) == 0) ++swaps;
    });
    while (swaps.load() < 1000) std::this_thread::yield();
    int tries = 0;
    while (!removal() && ++tries < 100000) {}
    stop = true;
    swapper.join();
}

// A work file removed only while it is still the file of the inode its
// record holds: the file itself goes; a file put at the name since, a link
// there or nothing at all stays as it is, and so does what the link names.
// A colleague swapping the name between the proven file and a file of his
// own as fast as he can never loses his: it is at one of the two names when
// the proven file is gone, and no other name is left.
TEST(WorkFile, IsRemovedOnlyWhileItIsTheFileItsRecordProves) {
    testsupport::TempDir outside, data;
    testsupport::CurrentDir cwd{data.path()};
    const fs::path victim = outside / "victim.txt";
    testsupport::writeFile(victim, "victim's own text");
    const auto inode = [](const char* n) { return base::fileInfo(n).inode; };
    testsupport::writeFile(data / "W.DBF", "ours");
    const std::uint64_t ours = inode("W.DBF");
    testsupport::writeFile(data / "SWAP.DBF", "his");
    ASSERT_TRUE(base::renameFile("SWAP.DBF", "W.DBF"));
    EXPECT_FALSE(table::removeFileIfInode("W.DBF", ours));
    EXPECT_EQ(errno, ESTALE);
    EXPECT_EQ(testsupport::readFile(data / "W.DBF"), "his");
    fs::create_symlink(victim, data / "L.DBF");
    EXPECT_FALSE(table::removeFileIfInode("L.DBF", inode("L.DBF")));
    EXPECT_TRUE(fs::is_symlink(data / "L.DBF"));
    EXPECT_FALSE(table::removeFileIfInode("NONE.DBF", ours));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_TRUE(table::removeFileIfInode("W.DBF", inode("W.DBF")));
    EXPECT_FALSE(base::fileExists("W.DBF"));

    testsupport::writeFile(data / "W.DBF", "ours");
    testsupport::writeFile(data / "X.DBF", "his");
    const std::uint64_t proven = inode("W.DBF");
    whileSwapped("W.DBF", "X.DBF", [&] { return table::removeFileIfInode("W.DBF", proven); });
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(data.path())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"L.DBF", names.size() == 2 && names[1] == "W.DBF" ? "W.DBF" : "X.DBF"}));
    EXPECT_EQ(testsupport::readFile(data / names.back()), "his");
    EXPECT_EQ(testsupport::readFile(victim), "victim's own text");
}

// A removal killed between its two steps leaves the proven file under its
// side name, which the next removal for the same record (the caller's
// recovery) removes there. After the same kill, a file of another inode put
// at the side name, or a link there to the proven file moved elsewhere, is
// no file of the record: it stays, and so does what the link names.
TEST(WorkFile, ARemovalKilledBetweenItsStepsIsFinishedByTheNextOneForTheSameRecord) {
    testsupport::TempDir outside, data;
    testsupport::CurrentDir cwd{data.path()};
    using testsupport::AtSideName;
    for (const AtSideName::Kind kind : AtSideName::kKinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        testsupport::writeFile(data / "W.DBF", "ours");
        const std::uint64_t proven = base::fileInfo("W.DBF").inode;
        const fs::path aside = table::removedName("W.DBF", proven);
        // The first step is the move aside, the second the removal.
        ASSERT_TRUE(testsupport::runUntilKilled([&](testsupport::KillingFileSystem& fs) {
            fs.alsoAtNames();
            fs.arm(2);
            table::removeFileIfInode("W.DBF", proven);
        }));
        ASSERT_FALSE(base::fileExists("W.DBF"));
        ASSERT_EQ(base::fileInfo(aside).inode, proven);
        const AtSideName at(kind, data / aside, outside / "moved.txt");
        EXPECT_EQ(table::removeFileIfInode("W.DBF", proven), kind == AtSideName::Proven);
        at.expectAfterTheStart();
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(data.path())) names.push_back(e.path().filename().string());
        EXPECT_EQ(names, at.staying());
    }
}

// The move aside never goes over a file someone put at the side name: the
// removal is refused (EEXIST), both files stay.
TEST(WorkFile, IsNotMovedOverAFileAtItsSideName) {
    testsupport::TempDir data;
    testsupport::CurrentDir cwd{data.path()};
    testsupport::writeFile(data / "W.DBF", "ours");
    const std::uint64_t proven = base::fileInfo("W.DBF").inode;
    testsupport::writeFile(data / table::removedName("W.DBF", proven), "his");
    EXPECT_FALSE(table::removeFileIfInode("W.DBF", proven));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(testsupport::readFile(data / "W.DBF"), "ours");
    EXPECT_EQ(testsupport::readFile(data / table::removedName("W.DBF", proven)), "his");
}

// A work file taken away into the work folder of its action's own: only
// while it is the file of the inode its record holds (a file put at the name
// since, a link there or nothing at all stays as it is), from the side name
// a removal of the release before left it under too, and gone with the
// folder. A colleague swapping the name between the proven file and a file
// of his own as fast as he can never loses his, and no side name is left.
TEST(WorkFile, IsTakenAwayIntoItsActionsFolderOnlyWhileItIsTheFileItsRecordProves) {
    testsupport::TempDir outside, data;
    testsupport::CurrentDir cwd{data.path()};
    const auto inode = [](const char* n) { return base::fileInfo(n).inode; };
    const auto names = [&] {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(data.path())) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    };
    const std::optional<fs::path> folder = table::makeWorkFolder(data.path(), ".prova-");
    ASSERT_TRUE(folder);
    testsupport::writeFile(outside / "victim.txt", "victim's own text");
    fs::create_symlink(outside / "victim.txt", data / "L.DBF");
    EXPECT_FALSE(table::takeAwayInto("L.DBF", inode("L.DBF"), *folder));
    EXPECT_FALSE(table::takeAwayInto("NONE.DBF", 12345, *folder));
    EXPECT_EQ(errno, ENOENT);
    testsupport::writeFile(data / "W.DBF", "ours");
    const std::uint64_t ours = inode("W.DBF");
    testsupport::writeFile(data / "SWAP.DBF", "his");
    ASSERT_TRUE(base::renameFile("SWAP.DBF", "W.DBF"));
    EXPECT_FALSE(table::takeAwayInto("W.DBF", ours, *folder));
    EXPECT_EQ(errno, ESTALE);
    EXPECT_EQ(testsupport::readFile(data / "W.DBF"), "his");

    // Left under its side name by a removal of the release before.
    testsupport::writeFile(data / "S.DBF", "ours");
    const std::uint64_t aside = inode("S.DBF");
    ASSERT_TRUE(base::renameFile("S.DBF", table::removedName("S.DBF", aside).string()));
    EXPECT_TRUE(table::takeAwayInto("S.DBF", aside, *folder));

    testsupport::writeFile(data / "P.DBF", "ours");
    testsupport::writeFile(data / "X.DBF", "his");
    const std::uint64_t proven = inode("P.DBF");
    whileSwapped("P.DBF", "X.DBF", [&] { return table::takeAwayInto("P.DBF", proven, *folder); });
    EXPECT_TRUE(table::removeProvenWorkFolder(*folder, ".prova-"));
    const std::vector<std::string> left = names();
    const std::string his = base::fileExists("X.DBF") ? "X.DBF" : "P.DBF";
    std::vector<std::string> want{"L.DBF", his, "W.DBF"};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(left, want);
    EXPECT_EQ(testsupport::readFile(data / his), "his");
    EXPECT_EQ(testsupport::readFile(outside / "victim.txt"), "victim's own text");
}

// A scratch file made beside a table's file is a new file under a name of its
// own (the file's name, a token, the extension), never one opened where it
// stands: a file, or a link, at a name it is given stays as it is. It is made
// through the open of the file system installed, so a wrapper that overrides
// only open wraps it, and its writes, like every other file's. The names
// told as a rebuild's are those alone.
TEST(WorkFile, AScratchBesideIsANewFileMadeThroughTheWrappersOpen) {
    testsupport::TempDir outside, data;
    testsupport::CurrentDir cwd{data.path()};
    const fs::path victim = outside / "victim.txt";
    testsupport::writeFile(victim, "victim's own text");
    struct Counting : table::FileSystemWrapper {
        int writes = 0;
        std::unique_ptr<table::File> open(const std::string& path, bool create) override {
            struct Counted : table::FileWrapper {
                Counted(std::unique_ptr<table::File> f, int& n) : FileWrapper(std::move(f)), n_(n) {}
                bool write(std::uint64_t o, const void* d, std::size_t n) override { return ++n_, FileWrapper::write(o, d, n); }
                int& n_;
            };
            auto f = FileSystemWrapper::open(path, create);
            return f ? std::make_unique<Counted>(std::move(f), writes) : nullptr;
        }
    };
    auto counting = std::make_shared<Counting>();
    table::setFileSystem(counting);
    testsupport::writeFile(data / "T.$CX", "his");
    fs::create_symlink(victim, data / "L.$CX");
    for (const char* taken : {"T.$CX", "L.$CX"}) {
        SCOPED_TRACE(taken);
        EXPECT_EQ(table::fileSystem().openNew(taken), nullptr);
        EXPECT_EQ(errno, EEXIST);
    }
    EXPECT_EQ(testsupport::readFile(data / "T.$CX"), "his");
    EXPECT_EQ(testsupport::readFile(victim), "victim's own text");
    table::ScratchFile made = table::makeScratchBeside(data / "T.CDX", ".$CX");
    ASSERT_NE(made.file, nullptr);
    const std::string name = fs::path(made.path).filename().string();
    EXPECT_EQ(name.size(), 2 + 16 + 4) << name;
    EXPECT_TRUE(name.starts_with("T.") && name.ends_with(".$CX")) << name;
    EXPECT_EQ(made.inode, base::fileInfo(made.path).inode);
    ASSERT_TRUE(made.file->write(0, "x", 1));
    EXPECT_EQ(counting->writes, 1);
    // What a rebuild of table T may have left is that file alone, not the
    // colleague's files at the names of an earlier release.
    EXPECT_EQ(table::WorkArea::scratchFiles("T.DBF", "T.CDX"), std::vector<std::string>{name});
    table::setFileSystem(nullptr);
    made.file.reset();
    EXPECT_TRUE(table::removeFileIfInode(made.path, made.inode));
    EXPECT_EQ(testsupport::readFile(data / "T.$CX"), "his");
}
