// A data folder prepared by the install step: every table opens in the engine
// with the dictionary's layout, an independent DBF reader reads every file, and
// a second run leaves what is there alone.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "dictionary/z_stru.hpp"
#include "dictionary/z_stru_install.hpp"
#include "platform/table/workspace.hpp"
#include "support/temp_dir.hpp"

namespace {

using testsupport::TempDir;

std::vector<const dict::StruEntry*> everyTable() {
    std::vector<const dict::StruEntry*> all;
    for (const auto& e : dict::sys_zStru()) all.push_back(&e);
    for (const auto& e : dict::siteStru()) all.push_back(&e);
    return all;
}

std::string layoutText(const dict::StruEntry& e) {
    std::ostringstream out;
    for (const auto& f : e.fields) out << f.name << ' ' << f.type << ' ' << f.len << ' ' << f.dec << ';';
    return out.str();
}

// Runs the Debian dbfread module over every .DBF file of the folder and returns,
// per upper-case table name, "records|NAME T LEN DEC;..." as it reads them.
std::map<std::string, std::string> readWithDbfread(const std::filesystem::path& folder) {
    const std::string script = R"(
import sys, os, dbfread
for name in sorted(os.listdir(sys.argv[1])):
    base, ext = os.path.splitext(name)
    if ext.upper() != '.DBF':
        continue
    t = dbfread.DBF(os.path.join(sys.argv[1], name), load=True)
    fields = ''.join('%s %s %d %d;' % (f.name, f.type, f.length, f.decimal_count) for f in t.fields)
    print('%s=%d|%s' % (base.upper(), len(t.records), fields))
)";
    int status = 0;
    std::string text;
    auto out = testsupport::pythonKeyValues(folder / "read.py", script, folder.string(), status, &text);
    EXPECT_EQ(status, 0) << text;
    return out;
}

TEST(Install, NewFolderHoldsEveryTableEmptyWithItsLayout) {
    TempDir dir;
    const auto report = dict::createMissingTables(dir.path());
    EXPECT_TRUE(report.failed.empty());
    EXPECT_EQ(report.kept, 0);
    ASSERT_EQ(report.created.size(), everyTable().size());

    for (const auto* e : everyTable()) {
        SCOPED_TRACE(e->file);
        ASSERT_EQ(table::use((dir.path() / e->file).string(), table::OpenMode::Shared), table::OpenResult::Ok);
        auto* area = table::current();
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->recCount(), 0u);
        EXPECT_EQ(area->layout().recordLength(), dict::recordLength(*e));
        ASSERT_EQ(area->fieldCount(), static_cast<int>(e->fields.size()));
        for (int i = 1; i <= area->fieldCount(); ++i) {
            const auto& live = area->field(i);
            const auto& want = e->fields[static_cast<std::size_t>(i - 1)];
            EXPECT_EQ(live.name, want.name);
            EXPECT_EQ(live.type, want.type);
            EXPECT_EQ(live.length, want.len);
            EXPECT_EQ(live.decimals, want.dec);
        }
        table::closeArea();
    }
    table::closeAll();

    const auto read = readWithDbfread(dir.path());
    EXPECT_EQ(read.size(), everyTable().size());
    for (const auto* e : everyTable()) {
        auto it = read.find(e->file);
        ASSERT_NE(it, read.end()) << e->file;
        EXPECT_EQ(it->second, "0|" + layoutText(*e));
    }
}

TEST(Install, SecondRunLeavesExistingTablesAlone) {
    TempDir dir;
    dict::createMissingTables(dir.path());
    // A site's own table of another layout, under a lower-case name, and one
    // table removed: only the removed one comes back.
    std::filesystem::remove(table::resolveFile((dir.path() / "VALUTE").string(), ".DBF"));
    std::filesystem::remove(table::resolveFile((dir.path() / "Z_PRINT").string(), ".DBF"));
    ASSERT_TRUE(table::create((dir.path() / "z_print.dbf").string(), {{"TERMINALE", 'N', 3, 0}}));
    const std::string before = testsupport::readFile(dir.path() / "z_print.dbf");

    const auto report = dict::createMissingTables(dir.path());
    EXPECT_EQ(report.created, std::vector<std::string>{"VALUTE"});
    EXPECT_EQ(report.kept, static_cast<int>(everyTable().size()) - 1);
    EXPECT_EQ(testsupport::readFile(dir.path() / "z_print.dbf"), before);
}

} // namespace
