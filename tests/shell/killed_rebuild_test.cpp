// An index rebuild killed (as kill -9 does) at each of its writes, by each
// way the program rebuilds an index (the start's look at the indexes,
// Riorganizzazione, the table editor's reindex): the new index is made beside
// the old one and takes its place in one step, so the next start finds an
// index, builds it again where it is the damaged one, and reaches the login;
// a colleague's file beside the table stays as it was.
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <utility>

#include "dictionary/z_file.hpp"
#include "platform/base/folder_open.hpp"
#include "shell/arc_reset.hpp"
#include "shell/index_rebuild.hpp"
#include "shell/intent_record.hpp"
#include "startup_fixture.hpp"
#include "support/damaged_index.hpp"
#include "support/workstations.hpp"

namespace {

constexpr const char* kTable = "Q_MOVMAG";

// Kills the process (as kill -9 does) at the n-th write of the movements'
// files (the table, its index and the new index beside it), a rename, a
// swap or a removal of one counting too: the
// rebuild of that index killed at each of its writes, whatever else the way
// does before and after.
class KilledAtTheTable : public table::FileSystemWrapper {
public:
    explicit KilledAtTheTable(long n) : n_(n) {}
    std::unique_ptr<table::File> open(const std::string& path, bool create) override {
        auto f = FileSystemWrapper::open(path, create);
        if (!f || !ours(path)) return f;
        return std::make_unique<Killing>(std::move(f), *this);
    }
    bool rename(const std::string& from, const std::string& to) override {
        if (ours(from) || ours(to)) step();
        return FileSystemWrapper::rename(from, to);
    }
    bool exchange(const std::string& a, const std::string& b) override {
        if (ours(a) || ours(b)) step();
        return FileSystemWrapper::exchange(a, b);
    }
    bool remove(const std::string& path) override {
        if (ours(path)) step();
        return FileSystemWrapper::remove(path);
    }

private:
    // The table's files and those named after it (a new index's name of its
    // own, the side name of its removal).
    static bool ours(const std::string& path) {
        std::string name = std::filesystem::path(path).filename().string();
        if (name.starts_with('.')) name.erase(0, 1);
        return base::iequals(name.substr(0, name.find('.')), kTable);
    }
    void step() {
        if (--n_ == 0) std::raise(SIGKILL);
    }
    struct Killing : table::FileWrapper {
        Killing(std::unique_ptr<table::File> f, KilledAtTheTable& fs) : FileWrapper(std::move(f)), fs_(fs) {}
        bool write(std::uint64_t offset, const void* data, std::size_t n) override {
            fs_.step();
            return FileWrapper::write(offset, data, n);
        }
        bool store(std::uint64_t offset, const void* data, std::size_t n) override {
            fs_.step();
            return FileWrapper::store(offset, data, n);
        }
        KilledAtTheTable& fs_;
    };
    long n_;
};

} // namespace

class KilledRebuildTest : public StartupTest {
protected:
    // Started once (every index built), then movements whose index is left
    // damaged, as a disk or a killed writer leaves it.
    void SetUp() override {
        StartupTest::SetUp();
        ASSERT_TRUE(start());
        appendRows(kTable, {{{"ANNOMAG", "2026"}, {"NUM_MAG", "000001"}, {"COD_ART", "PANE"}},
                            {{"ANNOMAG", "2026"}, {"NUM_MAG", "000003"}, {"COD_ART", "SCOPA"}},
                            {{"ANNOMAG", "2026"}, {"NUM_MAG", "000002"}, {"COD_ART", "LATTE"}}});
        table::closeAll();
        ASSERT_GT(testsupport::damageIndexLeaves(dir_ / (std::string(kTable) + ".CDX")), 0);
        // A workstation meets the damage, and the index is marked damaged
        // for every process.
        ASSERT_EQ(table::use(kTable, table::OpenMode::Shared), table::OpenResult::Ok);
        EXPECT_THROW(
            {
                table::current()->setOrder(1);
                table::current()->goTop();
            },
            base::RuntimeError);
        table::closeAll();
        ASSERT_EQ(table::use(kTable, table::OpenMode::Shared), table::OpenResult::IndexDamaged);
        table::closeAll();
        hl.answerEveryBox(window::Answer::Ok);
    }
    // The movements open with every tag their entry gives them, each holding
    // every record.
    ::testing::AssertionResult movementsWhole() {
        const table::OpenResult r = table::use(kTable, table::OpenMode::Shared);
        if (r != table::OpenResult::Ok) return ::testing::AssertionFailure() << "opened as " << static_cast<int>(r);
        table::WorkArea& w = *table::current();
        const auto& tags = dict::z_file(kTable)->tags;
        ::testing::AssertionResult out = ::testing::AssertionSuccess();
        if (w.orderCount() != static_cast<int>(tags.size()))
            out = ::testing::AssertionFailure() << w.orderCount() << " tags of " << tags.size();
        else if (!w.indexConsistent())
            out = ::testing::AssertionFailure() << "a tag disagrees with the records";
        else if (w.recCount() != 3)
            out = ::testing::AssertionFailure() << w.recCount() << " records";
        for (std::size_t i = 0; out && i < tags.size(); ++i)
            if (!w.setOrder(tags[i].name)) out = ::testing::AssertionFailure() << "no tag " << tags[i].name;
        table::closeAll();
        return out;
    }
};

TEST_F(KilledRebuildTest, EveryRebuildKilledAtEachWriteLeavesAnIndexTheNextStartBuildsAgain) {
    // A colleague's file at the name an earlier release gave the new index.
    const std::string theirs = std::string(kTable) + ".$CX";
    std::ofstream(dir_ / theirs, std::ios::binary) << "di un collega";
    const testsupport::FolderSnapshot damaged(dir_.path(), "damaged");
    struct Way {
        const char* name;
        std::function<void()> run;
    };
    for (const Way& way : {Way{"start", [] { shell::recoverIntents(); }},
                           Way{"Riorganizzazione", [] { shell::ArcReset(); }},
                           Way{"reindex", [] { shell::DbfEdit_reindex(kTable); }}}) {
        int killed = 0;
        for (long n = 1;; ++n) {
            SCOPED_TRACE(std::string(way.name) + " killed at write " + std::to_string(n));
            damaged.restore();
            const bool died = testsupport::runUntilKilled([&](testsupport::KillingFileSystem&) {
                table::setFileSystem(std::make_shared<KilledAtTheTable>(n));
                way.run();
            });
            if (!died) break;
            ++killed;
            window::Desktop().destroyChildren();  // the next start makes its own windows
            ASSERT_TRUE(restart());
            ASSERT_TRUE(movementsWhole());
            EXPECT_EQ(base::readFile(dir_ / theirs), "di un collega");
        }
        std::fprintf(stderr, "%s killed at %d writes\n", way.name, killed);
        EXPECT_GT(killed, 5) << way.name;
    }
}

// A table the dictionary gives tags to, found without its index file (a
// rebuild of the release before killed after it removed the old one): the
// start builds it; held by another workstation, it is left for a later start
// and the start goes on.
TEST_F(KilledRebuildTest, AMissingIndexIsBuiltByTheStart) {
    std::filesystem::remove(dir_ / (std::string(kTable) + ".CDX"));
    {
        LockHolder other(kTable, 1);
        ASSERT_TRUE(other.locked());
        window::Desktop().destroyChildren();
        ASSERT_TRUE(restart());
        EXPECT_FALSE(exists(std::string(kTable) + ".CDX"));
    }
    window::Desktop().destroyChildren();
    ASSERT_TRUE(restart());
    EXPECT_TRUE(movementsWhole());
}
