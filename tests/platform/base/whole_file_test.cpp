#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/data_path.hpp"
#include "platform/base/whole_file.hpp"
#include "support/temp_dir.hpp"
#include "support/whole_file_faults.hpp"

using namespace base;
using testsupport::WholeFileStep;
namespace fs = std::filesystem;

namespace {

std::size_t filesIn(const fs::path& dir) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
    return n;
}

} // namespace

TEST(WholeFile, WritesAndReplacesWholeLeavingNoSideFile) {
    testsupport::TempDir dir;
    const fs::path file = dir / "note.txt";
    EXPECT_TRUE(writeWholeFile(file, "first"));
    EXPECT_TRUE(writeWholeFile(file, "second, longer"));
    EXPECT_EQ(readWholeFile(file), "second, longer");
    EXPECT_TRUE(writeWholeFile(file, ""));
    EXPECT_EQ(readWholeFile(file), "");
    EXPECT_EQ(filesIn(dir.path()), 1u);
    EXPECT_FALSE(writeWholeFile(dir / "missing" / "note.txt", "x"));
    EXPECT_EQ(readWholeFile(dir / "missing.txt"), std::nullopt);
}

// A step that fails before the rename leaves the old file whole and no side
// file; a failed sync of the folder comes after the rename: the new content
// is there whole, and the failure is still reported.
TEST(WholeFile, AFailureAtEachStepIsReportedAndLeavesAWholeFile) {
    const struct {
        WholeFileStep step;
        const char* after;
    } cases[] = {
        {WholeFileStep::Create, "old content"}, {WholeFileStep::Write, "old content"},  {WholeFileStep::Sync, "old content"},
        {WholeFileStep::Close, "old content"},  {WholeFileStep::Rename, "old content"}, {WholeFileStep::SyncFolder, "new content, longer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.step));
        testsupport::TempDir dir;
        const fs::path file = dir / "note.txt";
        ASSERT_TRUE(writeWholeFile(file, "old content"));
        {
            testsupport::WholeFileFault failing(c.step);
            EXPECT_FALSE(writeWholeFile(file, "new content, longer"));
        }
        EXPECT_EQ(readWholeFile(file), c.after);
        EXPECT_EQ(filesIn(dir.path()), 1u);
    }
}

// The check before the rename sees the whole new content under the side
// name; its refusal stops the write like a failed step, with its reason.
TEST(WholeFile, TheCheckBeforeTheRenameSeesTheSideFileAndCanRefuseIt) {
    testsupport::TempDir dir;
    const fs::path file = dir / "doc.xml";
    ASSERT_TRUE(writeWholeFile(file, "old"));
    std::string seen;
    WholeFileOptions check;
    check.beforeRename = [&](const fs::path& side) {
        seen = readWholeFile(side).value_or("?");
        EXPECT_TRUE(isSideFileOf(side.string(), file.string())) << side;
        return seen == "bad" ? std::string("not valid") : std::string();
    };
    const WholeFileResult refused = writeWholeFile(file, "bad", check);
    EXPECT_EQ(refused.stop, WholeFileStop::Check);
    EXPECT_EQ(refused.refusal, "not valid");
    EXPECT_FALSE(refused.inPlace());
    EXPECT_EQ(readWholeFile(file), "old");
    EXPECT_EQ(filesIn(dir.path()), 1u);
    EXPECT_TRUE(writeWholeFile(file, "good", check));
    EXPECT_EQ(seen, "good");
    EXPECT_EQ(readWholeFile(file), "good");
}

// The mode is that of the new file (less the mask), whatever the old one had;
// a link in the side file's place is never followed.
TEST(WholeFile, TheNewFileTakesTheGivenModeAndReplacesALinkAtTheTarget) {
    testsupport::TempDir dir;
    const fs::path file = dir / "record", elsewhere = dir / "elsewhere";
    ASSERT_TRUE(writeWholeFile(elsewhere, "keep"));
    fs::create_symlink(elsewhere, file);
    ASSERT_TRUE(writeWholeFile(file, "private", WholeFileOptions{0600, {}}));
    EXPECT_FALSE(fs::is_symlink(file));
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(readWholeFile(file), "private");
    EXPECT_EQ(readWholeFile(elsewhere), "keep");
}

// A device or a pipe keeps its kind: the bytes go into it, no file takes its
// name (a print sent to a device, a test writing to the full device); a folder
// of that name is refused and stays.
TEST(WholeFile, ADeviceOrAPipeIsWrittenToAndAFolderIsRefused) {
    // Outside the data folder, wherever the test runs from (the current
    // folder is the data folder until one is set).
    testsupport::TempDir data;
    base::setDataFolder(data.path());
    struct Current {
        ~Current() { base::setDataFolder({}); }
    } current;
    EXPECT_TRUE(writeWholeFile("/dev/null", "nothing"));
    struct stat at {};
    ASSERT_EQ(::lstat("/dev/null", &at), 0);
    EXPECT_TRUE(S_ISCHR(at.st_mode));
    if (::lstat("/dev/full", &at) == 0 && S_ISCHR(at.st_mode)) {
        EXPECT_EQ(writeWholeFile("/dev/full", "no room", WholeFileOptions{}).stop, WholeFileStop::Write);
        ASSERT_EQ(::lstat("/dev/full", &at), 0);
        EXPECT_TRUE(S_ISCHR(at.st_mode));
    }

    testsupport::TempDir dir;
    const fs::path pipe = dir / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_TRUE(writeWholeFile(pipe, "through the pipe"));
    char got[64] = {};
    EXPECT_EQ(::read(reader, got, sizeof got), 16);
    EXPECT_EQ(std::string(got), "through the pipe");
    ::close(reader);
    EXPECT_TRUE(fs::is_fifo(pipe));

    const fs::path folder = dir / "folder";
    fs::create_directory(folder);
    EXPECT_EQ(writeWholeFile(folder, "x", WholeFileOptions{}).stop, WholeFileStop::Create);
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(filesIn(dir.path()), 2u);
}

TEST(WholeFile, ACopyIsWrittenWholeOrNotAtAll) {
    testsupport::TempDir dir;
    ASSERT_TRUE(writeWholeFile(dir / "a", "table bytes"));
    ASSERT_TRUE(writeWholeFile(dir / "b", "old"));
    EXPECT_TRUE(copyWholeFile(dir / "a", dir / "b"));
    EXPECT_EQ(readWholeFile(dir / "b"), "table bytes");
    EXPECT_EQ(copyWholeFile(dir / "missing", dir / "b").stop, WholeFileStop::Create);
    {
        testsupport::WholeFileFault failing(WholeFileStep::Write);
        EXPECT_EQ(copyWholeFile(dir / "a", dir / "c").stop, WholeFileStop::Write);
    }
    EXPECT_FALSE(fs::exists(dir / "c"));
    EXPECT_EQ(filesIn(dir.path()), 2u);
}

TEST(WholeFile, SideFilesAreKnownByTheirTarget) {
    const struct {
        const char* name;
        const char* target;
        bool side;
    } cases[] = {
        {"A.DBF.123-4.part", "A.DBF", true},         {"/d/A.DBF.123-4.part", "/d/A.DBF", true},
        {"A.DBF.123-4.part", "/x/A.DBF", true},      {"A.DBF", "A.DBF", false},
        {"AB.DBF.123-4.part", "A.DBF", false},       {"A.DBF.123.part", "A.DBF", false},
        {"A.DBF.12x-4.part", "A.DBF", false},        {"A.DBF.-4.part", "A.DBF", false},
        {"A.DBF.123-4.parts", "A.DBF", false},       {"A.DBF.123-.part", "A.DBF", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isSideFileOf(c.name, c.target), c.side) << c.name << " / " << c.target;
}

// A file written where it stands (a log appended to, a print file, a table
// made anew) is written only when its name holds a plain file of its own, or
// nothing: a link planted under the name, a second name of another file, a
// pipe nobody reads or a folder is refused at once, and what they lead to is
// left as it was.
TEST(WholeFile, AFileWrittenInPlaceIsNeverReachedThroughALink) {
    testsupport::TempDir dir;
    const fs::path victim = dir / "victim";
    ASSERT_TRUE(writeWholeFile(victim, "private"));
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> plant;
        int error;
    };
    const std::vector<Case> cases = {
        {"symbolic link", [&](const fs::path& p) { fs::create_symlink(victim, p); }, ELOOP},
        {"link to nowhere", [&](const fs::path& p) { fs::create_symlink(dir / "nowhere", p); }, ELOOP},
        {"second name", [&](const fs::path& p) { fs::create_hard_link(victim, p); }, EMLINK},
        {"pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, ENXIO},
        {"folder", [](const fs::path& p) { fs::create_directory(p); }, EISDIR},
    };
    for (const Case& c : cases)
        for (const PlainWrite how : {PlainWrite::Append, PlainWrite::Empty}) {
            SCOPED_TRACE(c.what);
            const fs::path name = dir / "ERROR.LOG";
            c.plant(name);
            errno = 0;
            EXPECT_EQ(openPlainFile(name, how), -1);
            EXPECT_EQ(errno, c.error);
            EXPECT_FALSE(appendToFile(name, "report"));
            EXPECT_EQ(readWholeFile(victim), "private");
            EXPECT_FALSE(fs::exists(dir / "nowhere"));
            fs::remove(name);
        }

    // A plain file is appended to or emptied; a missing one is made.
    const fs::path log = dir / "ERROR.LOG";
    EXPECT_TRUE(appendToFile(log, "uno"));
    EXPECT_TRUE(appendToFile(log, "due"));
    EXPECT_EQ(readWholeFile(log), "unodue");
    const int fd = openPlainFile(log, PlainWrite::Empty);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::write(fd, "tre", 3), 3);
    ::close(fd);
    EXPECT_EQ(readWholeFile(log), "tre");

    // Nor does a whole-file write wait on a pipe planted with nobody reading.
    const fs::path pipe = dir / "export.txt";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(writeWholeFile(pipe, "rows", WholeFileOptions{}).stop, WholeFileStop::Create);
    EXPECT_EQ(readWholeFile(pipe), std::nullopt);
}
