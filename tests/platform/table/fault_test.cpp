// Write failures at every moment of an update: the error is raised, and the
// table opens afterwards with every committed record.
#include "table_fixture.hpp"

namespace {

// Delegates to the real files, failing every write from the n-th on.
class FailingFileSystem : public table::FileSystem {
public:
    explicit FailingFileSystem(int failAt) : left_(failAt) {}
    std::unique_ptr<table::File> open(const std::string& path, bool create) override {
        auto f = table::posixFileSystem()->open(path, create);
        return f ? std::make_unique<Failing>(std::move(f), left_) : nullptr;
    }
    bool remove(const std::string& path) override { return table::posixFileSystem()->remove(path); }

private:
    class Failing : public table::File {
    public:
        Failing(std::unique_ptr<table::File> f, int& left) : f_(std::move(f)), left_(left) {}
        long read(std::uint64_t o, void* b, std::size_t n) override { return f_->read(o, b, n); }
        bool write(std::uint64_t o, const void* d, std::size_t n) override {
            if (--left_ <= 0) return false;
            return f_->write(o, d, n);
        }
        std::uint64_t size() override { return f_->size(); }
        bool truncate(std::uint64_t n) override { return f_->truncate(n); }
        bool lock(std::uint64_t o, std::uint64_t l, table::LockKind k, bool w) override { return f_->lock(o, l, k, w); }
        void unlock(std::uint64_t o, std::uint64_t l) override { f_->unlock(o, l); }
        bool sync() override { return f_->sync(); }

    private:
        std::unique_ptr<table::File> f_;
        int& left_;
    };
    int left_;
};

class Faults : public TableTest {};
using table::WorkArea;

TEST_F(Faults, AFailedWriteLosesNoCommittedRecord) {
    for (table::OpenMode mode : {table::OpenMode::Shared, table::OpenMode::Exclusive}) {
        for (int failAt = 1; failAt <= 14; ++failAt) {
            SCOPED_TRACE(std::to_string(failAt) + (mode == table::OpenMode::Shared ? " shared" : " exclusive"));
            sample({{"A", "1"}, {"B", "2"}, {"C", "3"}});
            table::closeAll();
            auto failing = std::make_shared<FailingFileSystem>(failAt);
            table::setFileSystem(failing);
            bool raised = false;
            try {
                if (table::use("SAMPLE", mode) == table::OpenResult::Ok) {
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
                }
                table::closeAll();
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
            table::OpenResult r = table::use("SAMPLE", table::OpenMode::Exclusive);
            ASSERT_TRUE(r == table::OpenResult::Ok || r == table::OpenResult::IndexDamaged);
            table::WorkArea& w = *table::current();
            ASSERT_GE(w.recCount(), 3u);
            if (!raised) {
                EXPECT_EQ(w.recCount(), 7u);  // buffered writes came to fewer than failAt
            }
            w.goTo(1);
            EXPECT_EQ(base::Trim(w.fieldGet("CODE").text()), "A");
            w.goTo(3);
            EXPECT_EQ(base::Trim(w.fieldGet("CODE").text()), "C");
            if (r == table::OpenResult::IndexDamaged) {
                ASSERT_TRUE(w.reindex());
            }
            EXPECT_TRUE(w.indexConsistent());
            table::closeAll();
        }
    }
}

TEST_F(Faults, APackThatFailsLeavesTheOldTableOrTheNewOneWhole) {
    const std::vector<std::string> before{"A", "B", "C", "D", "E"}, after{"A", "C", "E"};
    for (int failAt = 1; failAt <= 12; ++failAt) {
        SCOPED_TRACE(failAt);
        WorkArea& w = sample({{"A", ""}, {"B", ""}, {"C", ""}, {"D", ""}, {"E", ""}});
        for (std::uint32_t r : {2u, 4u}) {
            w.goTo(r);
            w.deleteRecord();
        }
        table::closeAll();
        table::setFileSystem(std::make_shared<FailingFileSystem>(failAt));
        try {
            ASSERT_EQ(table::use("SAMPLE", table::OpenMode::Exclusive), table::OpenResult::Ok);
            table::current()->pack();
            table::closeAll();
        } catch (const base::RuntimeError& e) {
            EXPECT_EQ(e.description(), "Errore di scrittura");
        }
        try {
            table::closeAll();
        } catch (const base::RuntimeError&) {
        }
        table::setFileSystem(nullptr);
        table::OpenResult r = table::use("SAMPLE", table::OpenMode::Exclusive);
        ASSERT_TRUE(r == table::OpenResult::Ok || r == table::OpenResult::IndexDamaged);
        WorkArea& again = *table::current();
        std::vector<std::string> codes;
        for (std::uint32_t rec = 1; rec <= again.recCount(); ++rec) {
            again.goTo(rec);
            codes.push_back(base::Trim(again.fieldGet("CODE").text()));
        }
        EXPECT_TRUE(codes == before || codes == after) << ::testing::PrintToString(codes);
        // A rebuild cut short leaves no tags to make again: they come from the
        // dictionary then.
        if (r == table::OpenResult::IndexDamaged && !again.reindex()) {
            ASSERT_TRUE(again.createTag("CODE", "CODE"));
        }
        EXPECT_TRUE(again.indexConsistent());
        EXPECT_FALSE(std::filesystem::exists(dir_ / "SAMPLE.$$$"));
        table::closeAll();
    }
}

} // namespace
