// A table's files planted by a colleague who can write the shared folder: its
// data file, its index or its journal as a link to a file outside, a second
// name of one, or a pipe. The engine refuses what is planted and says why;
// nothing outside the folder changes and nothing waits.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "platform/table/dbf_file.hpp"
#include "table_fixture.hpp"

namespace fs = std::filesystem;

namespace {

class Planted : public TableTest {
protected:
    testsupport::TempDir outside_;
    // A table SAMPLE of two records, closed; a copy of its files outside.
    void build() {
        sample({{"A00001", "first"}, {"A00002", "second"}});
        table::closeAll();
        for (const char* f : {"SAMPLE.DBF", "SAMPLE.CDX"}) fs::copy_file(dir_ / f, outside_ / f);
        testsupport::writeFile(outside_ / "victim.txt", std::string(4096, 'v'));
    }
    std::string outsideState() const {
        return testsupport::readFile(outside_ / "SAMPLE.DBF") + testsupport::readFile(outside_ / "SAMPLE.CDX") +
               testsupport::readFile(outside_ / "victim.txt");
    }
};

struct Plant {
    const char* what;
    std::function<void(const fs::path& at, const fs::path& target)> make;
};

const Plant kPlants[] = {
    {"a link", [](const fs::path& at, const fs::path& target) { fs::create_symlink(target, at); }},
    {"a second name", [](const fs::path& at, const fs::path& target) { fs::create_hard_link(target, at); }},
    {"a pipe", [](const fs::path& at, const fs::path&) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
};

} // namespace

TEST_F(Planted, ATableOrItsIndexPlantedIsRefusedAndTold) {
    for (const char* file : {"SAMPLE.DBF", "SAMPLE.CDX"})
        for (const Plant& plant : kPlants) {
            SCOPED_TRACE(std::string(file) + " planted as " + plant.what);
            build();
            const std::string before = outsideState();
            fs::remove(dir_ / file);
            plant.make(dir_ / file, outside_ / file);
            const table::OpenResult r = table::use("SAMPLE", table::OpenMode::Shared);
            if (std::string(file) == "SAMPLE.DBF") {
                EXPECT_NE(r, table::OpenResult::Ok);
                EXPECT_FALSE(table::openRefusal().empty());
            } else if (r == table::OpenResult::Ok || r == table::OpenResult::IndexDamaged) {
                // The index is the engine's to make again: never through
                // what was planted.
                table::WorkArea& w = *table::current();
                if (r == table::OpenResult::IndexDamaged) EXPECT_FALSE(w.reindex());
                else if (w.rlock(1)) w.fieldPut("NAME", std::string("changed"));
            }
            table::closeAll();
            EXPECT_EQ(outsideState(), before);
            fs::remove_all(dir_ / file);
            fs::remove(outside_ / "SAMPLE.DBF");
            fs::remove(outside_ / "SAMPLE.CDX");
            fs::remove(dir_ / "SAMPLE.DBF");
            fs::remove(dir_ / "SAMPLE.CDX");
            fs::remove(dir_ / "SAMPLE.JNL");
        }
}

// The journal each write keeps beside the index, planted: the change goes on
// without a journal, as in a folder that takes no new file, and the linked
// file keeps its bytes (it was once overwritten with the journal, the
// record's text among it).
TEST_F(Planted, AJournalPlantedIsNeverWrittenThrough) {
    for (const Plant& plant : kPlants) {
        SCOPED_TRACE(std::string("SAMPLE.JNL planted as ") + plant.what);
        build();
        const std::string before = outsideState();
        fs::remove(dir_ / "SAMPLE.JNL");
        plant.make(dir_ / "SAMPLE.JNL", outside_ / "victim.txt");
        ASSERT_EQ(table::use("SAMPLE", table::OpenMode::Shared), table::OpenResult::Ok);
        table::WorkArea& w = *table::current();
        ASSERT_TRUE(w.rlock(1));
        w.fieldPut("NAME", std::string("hostile;text"));
        w.unlock();
        table::closeAll();
        EXPECT_EQ(outsideState(), before);
        ASSERT_EQ(table::use("SAMPLE", table::OpenMode::Shared), table::OpenResult::Ok);
        EXPECT_EQ(table::current()->fieldGet("NAME").text(), "hostile;te");
        table::closeAll();
        for (const char* f : {"SAMPLE.DBF", "SAMPLE.CDX", "SAMPLE.JNL"}) fs::remove(dir_ / f);
        for (const char* f : {"SAMPLE.DBF", "SAMPLE.CDX"}) fs::remove(outside_ / f);
    }
}
