#include <gtest/gtest.h>

#include <filesystem>

#include "platform/base/data_path.hpp"
#include "support/temp_dir.hpp"

using namespace base;
namespace fs = std::filesystem;

namespace {

struct DataFolder {
    testsupport::TempDir dir;
    DataFolder() {
        fs::create_directories(dir / "KSM/Symbol/ASIA");
        fs::create_directories(dir / "q_doc");
        testsupport::writeFile(dir / "KSM/Symbol/Lav-A.png", "x");
        testsupport::writeFile(dir / "file001.txt", "x");
        testsupport::writeFile(dir / "citt\u00E0.txt", "x");
        testsupport::writeFile(dir / "a.txt", "x");
        testsupport::writeFile(dir / "A.TXT", "x");
        setDataFolder(dir.path());
    }
    ~DataFolder() { setDataFolder({}); }
};

} // namespace

TEST(DataPath, ResolvesInsideTheDataFolderWhateverTheCase) {
    DataFolder f;
    const fs::path& root = f.dir.path();
    struct Case {
        const char* name;
        fs::path expected;
    } cases[] = {
        {".\\KSM\\SYMBOL\\LAV-A.PNG", root / "KSM/Symbol/Lav-A.png"},
        {".\\KSM\\SYMBOL\\", root / "KSM/Symbol"},
        {"ksm\\symbol\\asia\\M-X.PNG", root / "KSM/Symbol/ASIA/M-X.PNG"},  // new file: spelling kept
        {"\\Q_DOC\\", root / "q_doc"},
        {"\\Q_DOC\\S14\\MODELLI", root / "q_doc/S14/MODELLI"},
        {"C:\\Q_DOC\\x.jpg", root / "q_doc/x.jpg"},
        {"FILE001.TXT", root / "file001.txt"},
        {"ZZZ.txt", root / "ZZZ.txt"},
        {"CITT\xB7.TXT", root / "citt\u00E0.txt"},   // accented capital of the table code page
        {"A.TXT", root / "A.TXT"},                     // the exact spelling wins
        {"KSM\\..\\ZZZ.txt", root / "ZZZ.txt"},
        {"new\\..\\file001.txt", root / "file001.txt"},
        {"", root},
    };
    for (const Case& c : cases) {
        auto p = resolveDataPath(c.name);
        ASSERT_TRUE(p) << c.name;
        EXPECT_EQ(*p, c.expected) << c.name;
    }
}

TEST(DataPath, ParentFolderOnlyWhenAsked) {
    DataFolder f;
    const fs::path& root = f.dir.path();
    EXPECT_FALSE(resolveDataPath("..\\x"));
    EXPECT_FALSE(resolveDataPath("KSM\\..\\..\\x"));
    EXPECT_FALSE(resolveDataPath("\\..\\etc\\passwd"));
    EXPECT_EQ(resolveDataPath("..\\x", Parent::Allow), root.parent_path() / "x");
    EXPECT_EQ(resolveOutsidePath("..\\out.csv"), root.parent_path() / "out.csv");
    EXPECT_EQ(resolveOutsidePath((root / "KSM/SYMBOL/lav-a.PNG").string()), root / "KSM/Symbol/Lav-A.png");
}

TEST(DataPath, DataFolderIsTheCurrentFolderUnlessSet) {
    testsupport::TempDir dir;
    testsupport::CurrentDir cd(dir.path());
    EXPECT_EQ(dataFolder(), fs::current_path());
    EXPECT_EQ(resolveDataPath("ZZZ.txt"), fs::current_path() / "ZZZ.txt");
}
