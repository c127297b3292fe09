// Write failures at every moment of an update: the error is raised, and the
// table opens afterwards with every committed record.
#include "table_fixture.hpp"

namespace {

// The production files, failing every write and mapped store from the n-th
// on; a store that fails sends the engine to write(), which fails too.
class FailingFileSystem : public table::FileSystemWrapper {
public:
    explicit FailingFileSystem(int failAt) : left_(failAt) {}
    std::unique_ptr<table::File> open(const std::string& path, bool create) override {
        auto f = FileSystemWrapper::open(path, create);
        return f ? std::make_unique<Failing>(std::move(f), *this) : nullptr;
    }
    // Whether any write was failed.
    bool faulted() const { return faulted_; }

private:
    bool fail() {
        if (--left_ > 0) return false;
        faulted_ = true;
        return true;
    }
    class Failing : public table::FileWrapper {
    public:
        Failing(std::unique_ptr<table::File> f, FailingFileSystem& fs) : FileWrapper(std::move(f)), fs_(fs) {}
        bool write(std::uint64_t o, const void* d, std::size_t n) override { return !fs_.fail() && FileWrapper::write(o, d, n); }
        bool store(std::uint64_t o, const void* d, std::size_t n) override { return !fs_.fail() && FileWrapper::store(o, d, n); }

    private:
        FailingFileSystem& fs_;
    };
    int left_;
    bool faulted_ = false;
};

// Runs `attempt` with the n-th write failing, for n = 1, 2, ... until a run
// meets no failure; `check` looks at the files after each run.
template <class Attempt, class Check> void failEachWriteInTurn(Attempt attempt, Check check) {
    for (int failAt = 1;; ++failAt) {
        ASSERT_LT(failAt, 2000) << "the runs never end without a failed write";
        SCOPED_TRACE("write " + std::to_string(failAt) + " fails");
        auto failing = std::make_shared<FailingFileSystem>(failAt);
        bool raised = false;
        try {
            attempt(failing);
        } catch (const base::RuntimeError& e) {
            raised = true;
            EXPECT_EQ(e.description(), "Errore di scrittura");
        }
        try {
            table::closeAll();  // the failed files still fail while they close
        } catch (const base::RuntimeError&) {
        }
        table::setFileSystem(nullptr);
        EXPECT_EQ(table::current(), nullptr);
        check(raised, failing->faulted());
        if (!failing->faulted()) return;
    }
}

class Faults : public TableTest {};
using table::WorkArea;

TEST_F(Faults, AFailedWriteLosesNoCommittedRecord) {
    for (table::OpenMode mode : {table::OpenMode::Shared, table::OpenMode::Exclusive}) {
        SCOPED_TRACE(mode == table::OpenMode::Shared ? "shared" : "exclusive");
        failEachWriteInTurn(
            [&](std::shared_ptr<FailingFileSystem> failing) {
                sample({{"A", "1"}, {"B", "2"}, {"C", "3"}});
                table::closeAll();
                table::setFileSystem(failing);
                ASSERT_EQ(table::use("SAMPLE", mode), table::OpenResult::Ok);
                table::WorkArea& w = *table::current();
                for (int i = 0; i < 4; ++i) {
                    w.appendBlank();
                    w.fieldPut("CODE", std::string("N") + std::to_string(i));
                    w.unlock();
                }
                w.goTo(2);
                w.rlock();
                w.fieldPut("CODE", std::string("Z"));
                w.commit();
                table::closeAll();
            },
            [&](bool raised, bool faulted) {
                table::OpenResult r = table::use("SAMPLE", table::OpenMode::Exclusive);
                ASSERT_TRUE(r == table::OpenResult::Ok || r == table::OpenResult::IndexDamaged);
                table::WorkArea& w = *table::current();
                ASSERT_GE(w.recCount(), 3u);
                w.goTo(1);
                EXPECT_EQ(base::Trim(w.fieldGet("CODE").text()), "A");
                w.goTo(3);
                EXPECT_EQ(base::Trim(w.fieldGet("CODE").text()), "C");
                if (!raised) {
                    // Every change was written (a failure met on the way was
                    // one the engine could do without).
                    EXPECT_EQ(w.recCount(), 7u);
                    w.goTo(2);
                    EXPECT_EQ(base::Trim(w.fieldGet("CODE").text()), "Z");
                }
                if (!faulted) {
                    EXPECT_EQ(r, table::OpenResult::Ok);
                }
                if (r == table::OpenResult::IndexDamaged) {
                    ASSERT_TRUE(w.reindex());
                }
                EXPECT_TRUE(w.indexConsistent());
                table::closeAll();
            });
    }
}

TEST_F(Faults, APackThatFailsLeavesTheOldTableOrTheNewOneWhole) {
    const std::vector<std::string> before{"A", "B", "C", "D", "E"}, after{"A", "C", "E"};
    failEachWriteInTurn(
        [&](std::shared_ptr<FailingFileSystem> failing) {
            WorkArea& w = sample({{"A", ""}, {"B", ""}, {"C", ""}, {"D", ""}, {"E", ""}});
            for (std::uint32_t r : {2u, 4u}) {
                w.goTo(r);
                w.deleteRecord();
            }
            table::closeAll();
            table::setFileSystem(failing);
            ASSERT_EQ(table::use("SAMPLE", table::OpenMode::Exclusive), table::OpenResult::Ok);
            table::current()->pack();
            table::closeAll();
        },
        [&](bool, bool faulted) {
            table::OpenResult r = table::use("SAMPLE", table::OpenMode::Exclusive);
            ASSERT_TRUE(r == table::OpenResult::Ok || r == table::OpenResult::IndexDamaged);
            WorkArea& again = *table::current();
            std::vector<std::string> codes;
            for (std::uint32_t rec = 1; rec <= again.recCount(); ++rec) {
                again.goTo(rec);
                codes.push_back(base::Trim(again.fieldGet("CODE").text()));
            }
            if (faulted) {
                EXPECT_TRUE(codes == before || codes == after) << ::testing::PrintToString(codes);
            } else {
                EXPECT_EQ(codes, after);
            }
            // A rebuild cut short leaves no tags to make again: they come from
            // the dictionary then.
            if (r == table::OpenResult::IndexDamaged && !again.reindex()) {
                ASSERT_TRUE(again.createTag("CODE", "CODE"));
            }
            EXPECT_TRUE(again.indexConsistent());
            // A pack that fails takes its new table with it.
            for (const auto& e : std::filesystem::directory_iterator(dir_.path())) EXPECT_NE(e.path().extension(), ".$$$") << e.path();
            table::closeAll();
        });
}

} // namespace
