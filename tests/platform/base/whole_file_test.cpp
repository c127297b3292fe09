#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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
