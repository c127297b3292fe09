// Several workstations on one folder: real processes (fork) and several work
// areas of one process on the same file.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <fstream>
#include <functional>
#include <map>
#include <thread>

#include "cdx_checker.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/table/key_walk.hpp"
#include "platform/table/locks_kept.hpp"
#include "platform/table/table_lock.hpp"
#include "support/workstations.hpp"
#include "table_fixture.hpp"

namespace {

using table::OpenMode;
using table::OpenResult;
using table::WorkArea;

// Runs body in a child process; the child ends with 0 when body returns true.
// The child never closes what the parent had open (the handles are shared).
template <class F> pid_t spawn(F body) {
    pid_t pid = fork();
    if (pid == 0) {
        bool ok = false;
        try {
            ok = body();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "child: %s\n", e.what());
        }
        _exit(ok ? 0 : 1);
    }
    return pid;
}

int threads() {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator("/proc/self/task")) n += e.is_directory();
    return n;
}

int waitFor(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class MultiUser : public TableTest {
protected:
    void makeTable(int records) {
        ASSERT_TRUE(table::create("SHARED", sampleFields()));
        ASSERT_EQ(table::use("SHARED", OpenMode::Exclusive), OpenResult::Ok);
        WorkArea& w = *table::current();
        w.createTag("CODE", "CODE");
        w.createTag("NAME", "NAME+CODE");
        for (int i = 0; i < records; ++i) {
            w.appendBlank();
            w.fieldPut("CODE", base::StrZero(i + 1, 6));
        }
        table::closeAll();
    }
    // Retries a record lock the way the application's retry loop would.
    static bool lockWithRetry(WorkArea& w) {
        for (int i = 0; i < 5000; ++i) {
            if (w.rlock()) return true;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return false;
    }
};

TEST_F(MultiUser, AHeldRecordLockBlocksTheOtherWorkstation) {
    makeTable(1);
    ASSERT_EQ(table::use("SHARED"), OpenResult::Ok);
    WorkArea& w = *table::current();
    ASSERT_TRUE(w.rlock());
    EXPECT_EQ(w.lockList(), (std::vector<std::uint32_t>{1}));
    pid_t other = spawn([] {
        if (table::use("SHARED", OpenMode::Shared, "OTHER") != OpenResult::Ok) return false;
        WorkArea& o = *table::current();
        if (o.rlock() || o.flock()) return false;  // record 1 is held
        if (table::use("SHARED", OpenMode::Exclusive, "EXCL") != OpenResult::Locked || !table::netErr()) return false;
        if (!o.appendBlank()) return false;  // a new record is free
        o.fieldPut("NAME", std::string("from child"));
        o.unlock();
        return true;
    });
    EXPECT_EQ(waitFor(other), 0);
    EXPECT_EQ(w.recCount(), 2u);  // the other's append is seen at the next read
    w.goTo(2);
    EXPECT_EQ(base::Trim(w.fieldGet("NAME").text()), "from child");
    w.setOrder("NAME");
    EXPECT_TRUE(w.seek(std::string("from child")));
    w.unlock();
    other = spawn([] {
        table::use("SHARED", OpenMode::Shared, "OTHER");
        return table::current()->rlock() && table::current()->flock();  // all free again
    });
    EXPECT_EQ(waitFor(other), 0);
}

TEST_F(MultiUser, TwoWritersLoseNoUpdateAndKeepBothIndexesCurrent) {
    makeTable(1);
    auto writer = [this](int id) {
        return spawn([id] {
            if (table::use("SHARED") != OpenResult::Ok) return false;
            WorkArea& w = *table::current();
            for (int i = 0; i < 150; ++i) {
                w.goTo(1);
                if (!lockWithRetry(w)) return false;
                w.fieldPut("QTY", w.fieldGet("QTY").number() + 1);
                w.unlock();
                if (i % 3 == 0) {
                    if (!w.appendBlank()) return false;
                    w.fieldPut("CODE", base::StrZero(id * 1000 + i, 6));
                    w.fieldPut("NAME", std::string(id == 1 ? "uno" : "due"));
                    w.unlock();
                }
            }
            return true;
        });
    };
    pid_t a = writer(1), b = writer(2);
    EXPECT_EQ(waitFor(a), 0);
    EXPECT_EQ(waitFor(b), 0);
    ASSERT_EQ(table::use("SHARED"), OpenResult::Ok);
    WorkArea& w = *table::current();
    w.goTo(1);
    EXPECT_EQ(w.fieldGet("QTY").number(), 300);
    EXPECT_EQ(w.recCount(), 101u);
    EXPECT_TRUE(w.indexConsistent());
    w.setOrder("NAME");
    EXPECT_TRUE(w.seek(std::string("due"), false, true));
    EXPECT_EQ(w.fieldGet("CODE").text(), "002147");
    table::closeAll();
    cdxcheck::Report r = cdxcheck::check((dir_ / "SHARED.CDX").string(), 101);
    EXPECT_TRUE(r.ok()) << r.text();
}

TEST_F(MultiUser, AWriterKilledMidAppendLeavesATableThatOpens) {
    makeTable(0);
    int pipefd[2];
    ASSERT_EQ(pipe(pipefd), 0);
    pid_t child = spawn([&] {
        close(pipefd[0]);
        if (table::use("SHARED") != OpenResult::Ok) return false;
        WorkArea& w = *table::current();
        for (std::uint32_t i = 1;; ++i) {
            if (!w.appendBlank()) return false;
            w.fieldPut("CODE", base::StrZero(i, 6));
            w.fieldPut("NAME", std::string("riga"));
            w.unlock();  // committed: written with its keys
            if (write(pipefd[1], &i, sizeof i) != sizeof i) return false;
        }
    });
    close(pipefd[1]);
    std::uint32_t committed = 0, n;
    while (committed < 300 && read(pipefd[0], &n, sizeof n) == sizeof n) committed = n;
    kill(child, SIGKILL);
    waitFor(child);
    while (read(pipefd[0], &n, sizeof n) == sizeof n) committed = n;
    close(pipefd[0]);
    OpenResult r = table::use("SHARED", OpenMode::Exclusive);
    ASSERT_TRUE(r == OpenResult::Ok || r == OpenResult::IndexDamaged);
    WorkArea& w = *table::current();
    ASSERT_GE(w.recCount(), committed);
    for (std::uint32_t i = 1; i <= committed; ++i) {
        w.goTo(i);
        ASSERT_EQ(w.fieldGet("CODE").text(), base::StrZero(i, 6));
    }
    if (r == OpenResult::IndexDamaged) {
        ASSERT_TRUE(w.reindex());
    }
    EXPECT_TRUE(w.indexConsistent());
}

// Another workstation with an append under way: its record appended and
// filled, not yet unlocked, until release() unlocks it and closes the table.
class AppendUnderWay {
public:
    AppendUnderWay(const std::string& table, const std::string& code) {
        if (pipe(toChild_) != 0 || pipe(toParent_) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(toChild_[1]);
            close(toParent_[0]);
            bool ok = table::use(table, OpenMode::Shared, "UNDERWAY") == OpenResult::Ok && table::current()->appendBlank();
            if (ok) table::current()->fieldPut("CODE", code);
            char c = ok ? 'A' : 'E';
            (void)!write(toParent_[1], &c, 1);
            (void)!read(toChild_[0], &c, 1);
            try {
                if (ok) table::current()->unlock();
            } catch (const base::RuntimeError&) {
                // The index a crash left damaged: the record is written as
                // the area closes, without it.
            }
            table::closeArea();
            (void)!write(toParent_[1], &c, 1);
            (void)!read(toChild_[0], &c, 1);
            _exit(0);
        }
        close(toChild_[0]);
        close(toParent_[1]);
        char c = 0;
        (void)!read(toParent_[0], &c, 1);
        appended_ = c == 'A';
    }
    ~AppendUnderWay() {
        release();
        (void)!write(toChild_[1], "q", 1);
        waitFor(pid_);
        close(toChild_[1]);
        close(toParent_[0]);
    }
    AppendUnderWay(const AppendUnderWay&) = delete;
    AppendUnderWay& operator=(const AppendUnderWay&) = delete;
    bool appended() const { return appended_; }
    void release() {
        if (released_) return;
        char c = 'r';
        (void)!write(toChild_[1], &c, 1);
        (void)!read(toParent_[0], &c, 1);
        released_ = true;
    }

private:
    int toChild_[2] = {-1, -1}, toParent_[2] = {-1, -1};
    pid_t pid_ = -1;
    bool appended_ = false, released_ = false;
};

// The records of a tag's order, as "1 2 3".
std::string order(WorkArea& w, int tag) {
    std::string s;
    w.setOrder(tag);
    for (w.goTop(); !w.eof(); w.skip()) s += (s.empty() ? "" : " ") + std::to_string(w.recNo());
    return s;
}

// A workstation killed (kill -9) between its append and the unlock, and at
// each write of the two, beside a workstation that keeps the table open and
// another whose append is under way: every committed record is found by its
// keys from a fresh process, the killed append's record gets its keys (blank
// or whole) at the next write, the one under way only from its own unlock,
// and each record is in every tag once. A kill inside a write leaves the
// counter odd: then the index is rebuilt, as ever.
TEST_F(MultiUser, AnAppendKilledBeforeItsUnlockLeavesNoRecordWithoutItsKeys) {
    for (long killAt = 0;; ++killAt) {
        SCOPED_TRACE(killAt ? "killed at write " + std::to_string(killAt) : "killed between the append and the unlock");
        ASSERT_LT(killAt, 100) << "the appends are never killed";
        makeTable(5);
        AppendUnderWay underWay("SHARED", "W00006");
        ASSERT_TRUE(underWay.appended());
        ASSERT_EQ(table::use("SHARED"), OpenResult::Ok);
        WorkArea& open = *table::current();
        open.setOrder(1);
        ASSERT_TRUE(open.seek(std::string("000003")));
        bool killed = testsupport::runUntilKilled([&](testsupport::KillingFileSystem& fs) {
            if (table::use("SHARED") != OpenResult::Ok) return;
            WorkArea& w = *table::current();
            w.appendBlank();
            w.fieldPut("CODE", std::string("C00001"));
            w.unlock();
            fs.arm(killAt);
            w.appendBlank();
            w.fieldPut("CODE", std::string("K00008"));
            if (!killAt) std::raise(SIGKILL);
            w.unlock();
        });
        std::string header = testsupport::readFile(dir_ / "SHARED.DBF").substr(16, 4);
        bool cutInAWrite = (static_cast<unsigned char>(header[0]) & 1) != 0;
        SCOPED_TRACE(cutInAWrite ? "inside a write" : "between writes");
        // The workstation that had the table open all along writes first:
        // the killed record lacks no key its change would take out. (After
        // a write cut short it finds the index damaged at its next look.)
        if (!cutInAWrite && open.recCount() >= 8) {
            open.goTo(8);
            ASSERT_TRUE(open.rlock());
            open.fieldPut("NAME", std::string("dopo"));
            open.unlock();
        }
        // A fresh process: the committed records by their keys, and in each
        // tag every record but the one under way.
        pid_t fresh = spawn([&] {
            OpenResult r = table::use("SHARED", OpenMode::Shared, "FRESH");
            if (r != OpenResult::Ok) return cutInAWrite && r == OpenResult::IndexDamaged;
            WorkArea& w = *table::current();
            w.setOrder(1);
            for (const char* code : {"000001", "000003", "000005", "C00001"})
                if (!w.seek(std::string(code))) return false;
            if (w.seek(std::string("W00006"))) return false;
            if (w.recCount() >= 8 && !killed && !w.seek(std::string("K00008"))) return false;
            std::string all = w.recCount() >= 8 ? "1 2 3 4 5 7 8" : "1 2 3 4 5 7";
            for (int tag : {1, 2}) {
                std::string o = order(w, tag);
                std::vector<std::string> got;
                for (std::size_t at = 0; at <= o.size();) {
                    std::size_t end = std::min(o.find(' ', at), o.size());
                    got.push_back(o.substr(at, end - at));
                    at = end + 1;
                }
                std::sort(got.begin(), got.end());
                std::string sorted;
                for (const auto& g : got) sorted += (sorted.empty() ? "" : " ") + g;
                if (sorted != all) {
                    std::fprintf(stderr, "tag %d holds %s, want %s\n", tag, sorted.c_str(), all.c_str());
                    return false;
                }
            }
            return true;
        });
        EXPECT_EQ(waitFor(fresh), 0);
        // The append under way gets its keys from its own unlock.
        underWay.release();
        table::closeAll();
        OpenResult r = table::use("SHARED", OpenMode::Exclusive);
        if (cutInAWrite && r == OpenResult::IndexDamaged) {
            ASSERT_TRUE(table::current()->reindex());
        } else {
            ASSERT_EQ(r, OpenResult::Ok);
        }
        WorkArea& w = *table::current();
        EXPECT_TRUE(w.indexConsistent());
        w.setOrder(1);
        EXPECT_TRUE(w.seek(std::string("W00006")));
        EXPECT_TRUE(w.seek(std::string("C00001")));
        table::closeAll();
        cdxcheck::Report report = cdxcheck::check((dir_ / "SHARED.CDX").string(), -1);
        EXPECT_TRUE(report.ok()) << report.text();
        if (!killed) break;
    }
}

TEST_F(MultiUser, TwoAreasOfOneProcessAreTwoWorkstations) {
    makeTable(2);
    ASSERT_EQ(table::use("SHARED", OpenMode::Shared, "A"), OpenResult::Ok);
    WorkArea& a = *table::current();
    ASSERT_EQ(table::use("SHARED", OpenMode::Shared, "B"), OpenResult::Ok);
    WorkArea& b = *table::current();
    EXPECT_EQ(table::use("SHARED", OpenMode::Exclusive, "C"), OpenResult::Locked);
    EXPECT_TRUE(table::netErr());
    a.goTo(1);
    b.goTo(1);
    ASSERT_TRUE(a.rlock());
    EXPECT_FALSE(b.rlock());
    EXPECT_THROW(b.fieldPut("NAME", std::string("x")), base::RuntimeError);  // not locked by b
    a.fieldPut("NAME", std::string("scritto"));
    table::select("B");
    table::closeArea();  // closing B leaves A's lock alone
    pid_t other = spawn([] {
        table::use("SHARED", OpenMode::Shared, "OTHER");
        return !table::current()->rlock();
    });
    EXPECT_EQ(waitFor(other), 0);
    a.unlock();
    ASSERT_EQ(table::use("SHARED", OpenMode::Shared, "B"), OpenResult::Ok);
    table::current()->goTo(1);
    EXPECT_EQ(base::Trim(table::current()->fieldGet("NAME").text()), "scritto");
    ASSERT_TRUE(a.flock());
    EXPECT_FALSE(table::current()->appendBlank());  // the file lock holds appends off
    EXPECT_TRUE(table::netErr());
    table::closeAll();
    other = spawn([] { return table::use("SHARED", OpenMode::Exclusive, "X") == OpenResult::Ok; });
    EXPECT_EQ(waitFor(other), 0);  // closing everything released every lock
}

// A writer keeps the update byte a moment after each write, for its next
// one; a workstation that then does nothing more (a clerk at the form of
// the record just appended) holds no other writer off for longer.
TEST_F(MultiUser, AWriterThatStopsAfterItsAppendHoldsNoOtherOff) {
    makeTable(1);
    ASSERT_EQ(table::use("SHARED"), OpenResult::Ok);
    WorkArea& w = *table::current();
    // The other is forked first (a fork gives back what this process
    // keeps); it appends once this one has.
    int appended[2];
    ASSERT_EQ(pipe(appended), 0);
    pid_t other = spawn([&] {
        alarm(20);  // held off for good: the child ends, the test fails
        char c;
        if (read(appended[0], &c, 1) != 1) return false;
        if (table::use("SHARED", OpenMode::Shared, "OTHER") != OpenResult::Ok) return false;
        WorkArea& o = *table::current();
        auto t0 = std::chrono::steady_clock::now();
        if (!o.appendBlank()) return false;
        o.fieldPut("CODE", std::string("ALTRO"));
        o.unlock();
        return std::chrono::steady_clock::now() - t0 < std::chrono::seconds(2);
    });
    close(appended[0]);
    ASSERT_TRUE(w.appendBlank());
    // While this process waits for the other, it calls nothing of the engine.
    EXPECT_EQ(write(appended[1], "a", 1), 1);
    close(appended[1]);
    EXPECT_EQ(waitFor(other), 0);
    w.fieldPut("CODE", std::string("PRIMO"));
    w.unlock();
    EXPECT_EQ(w.recCount(), 3u);
    w.setOrder("CODE");
    EXPECT_TRUE(w.seek(std::string("ALTRO")));
    EXPECT_EQ(w.recNo(), 3u);
    EXPECT_TRUE(w.seek(std::string("PRIMO")));
    EXPECT_EQ(w.recNo(), 2u);
    EXPECT_TRUE(w.indexConsistent());
}

// A workstation that rebuilds or changes the tags under the file lock writes
// a new index file, its tag headers elsewhere: the others read its directory
// again and follow their order by name, finding nothing damaged.
// A new table (its change counter 0) opened while another workstation
// appends each time the opener lets writers in, between its looks at the
// header: the index is judged against the header as it stands under the
// same hold, so it is never taken for damaged.
TEST_F(MultiUser, ANewTableOpenedWhileAnotherAppendsIsNotFoundDamaged) {
    makeTable(0);
    // The other workstation, told through a pipe: two appends for each byte
    // read, a byte back once they are written.
    int ask[2], done[2];
    ASSERT_EQ(pipe(ask), 0);
    ASSERT_EQ(pipe(done), 0);
    const pid_t other = spawn([&] {
        close(ask[1]);
        close(done[0]);
        if (table::use("SHARED", OpenMode::Shared) != OpenResult::Ok) return false;
        WorkArea& o = *table::current();
        int n = 0;
        for (char c; read(ask[0], &c, 1) == 1; n += 2) {
            for (int i = n; i < n + 2; ++i) {
                o.appendBlank();
                o.fieldPut("CODE", base::StrZero(i + 1, 6));
                o.unlock(o.recNo());
            }
            if (write(done[1], "k", 1) != 1) return false;
        }
        return true;
    });
    close(ask[0]);
    close(done[1]);
    class AppendsOnUnlock : public table::FileSystemWrapper {
    public:
        AppendsOnUnlock(int ask, int done) : ask_(ask), done_(done) {}
        int appends = 0;
        std::unique_ptr<table::File> open(const std::string& path, bool create) override {
            auto f = FileSystemWrapper::open(path, create);
            if (!f || path.find("SHARED.DBF") == std::string::npos) return f;
            return std::make_unique<Watched>(std::move(f), *this);
        }

    private:
        struct Watched : table::FileWrapper {
            Watched(std::unique_ptr<table::File> f, AppendsOnUnlock& fs) : FileWrapper(std::move(f)), fs_(fs) {}
            void unlock(std::uint64_t offset, std::uint64_t length) override {
                FileWrapper::unlock(offset, length);
                if (offset == table::locks::kUpdateByte && fs_.appends < 4) fs_.appendElsewhere();
            }
            AppendsOnUnlock& fs_;
        };
        void appendElsewhere() {
            char c = 'a';
            if (write(ask_, &c, 1) == 1 && read(done_, &c, 1) == 1) appends += 2;
        }
        int ask_, done_;
    };
    auto fs = std::make_shared<AppendsOnUnlock>(ask[1], done[0]);
    table::setFileSystem(fs);
    const OpenResult opened = table::use("SHARED", OpenMode::Shared);
    table::setFileSystem(nullptr);
    close(ask[1]);
    close(done[0]);
    EXPECT_EQ(waitFor(other), 0);
    EXPECT_EQ(fs->appends, 4);
    ASSERT_EQ(opened, OpenResult::Ok);
    WorkArea& w = *table::current();
    EXPECT_FALSE(w.indexDamaged());
    EXPECT_EQ(w.recCount(), 4u);
    ASSERT_TRUE(w.setOrder("CODE"));
    EXPECT_TRUE(w.seek(std::string("000004")));
    EXPECT_EQ(w.recNo(), 4u);
    EXPECT_TRUE(w.indexConsistent());
}

// The records kept for a round of walks over many keys read as the table
// has them: after another workstation's change, after this one's own, and
// within a bound that keeps only some of them.
TEST_F(MultiUser, RecordsKeptForWalksOfManyKeysReadAsTheTableHasThem) {
    // 600 records of 12 names, each name's records far apart.
    ASSERT_TRUE(table::create("SHARED", sampleFields()));
    ASSERT_EQ(table::use("SHARED", OpenMode::Exclusive), OpenResult::Ok);
    WorkArea& x = *table::current();
    x.createTag("NAME", "NAME");
    for (int i = 0; i < 600; ++i) {
        x.appendBlank();
        x.fieldPut("CODE", base::StrZero(i + 1, 6));
        x.fieldPut("NAME", "N" + base::StrZero(i % 12, 2));
        x.fieldPut("QTY", double(i));
    }
    table::closeAll();
    auto sums = [](WorkArea& w, const std::vector<std::string>& names) {
        std::vector<double> out;
        for (const std::string& n : names) {
            double sum = 0;
            table::eachOfKey(w, 1, base::Value(n), [&](WorkArea& a) {
                sum += a.fieldGet("QTY").number();
                return true;
            });
            out.push_back(sum);
        }
        return out;
    };
    const std::vector<std::string> names = {"N01", "N05", "N07", "N11"};
    for (const bool small : {false, true}) {
        SCOPED_TRACE(small ? "a bound that keeps only some" : "every record kept");
        if (small) table::setCacheBounds({65536, 5000, 32u << 20, 20u << 20, 3u << 20, true, 1u << 20, 5000});
        ASSERT_EQ(table::use("SHARED", OpenMode::Shared), OpenResult::Ok);
        WorkArea& w = *table::current();
        const std::vector<double> plain = sums(w, names);
        w.keepRecordsOfKeys(1, {base::Value(std::string("N01")), base::Value(std::string("N05")), base::Value(std::string("N07")), base::Value(std::string("N11"))});
        EXPECT_EQ(sums(w, names), plain);
        // Another workstation adds 1000 to a record of N05 (record 18).
        w.keepRecordsOfKeys(1, {base::Value(std::string("N05")), base::Value(std::string("N07"))});
        ASSERT_EQ(waitFor(spawn([] {
                      table::select(0);
                      if (table::use("SHARED", OpenMode::Shared, "OTHER") != OpenResult::Ok) return false;
                      WorkArea& o = *table::current();
                      o.goTo(18);
                      if (!o.rlock()) return false;
                      o.fieldPut("QTY", o.fieldGet("QTY").number() + 1000);
                      o.unlock(18);
                      return true;
                  })),
                  0);
        std::vector<double> now = plain;
        now[1] += 1000;
        EXPECT_EQ(sums(w, names), now);
        // This workstation adds 1000 to a record of N07 (record 20).
        w.keepRecordsOfKeys(1, {base::Value(std::string("N05")), base::Value(std::string("N07"))});
        w.goTo(20);
        ASSERT_TRUE(w.rlock());
        w.fieldPut("QTY", w.fieldGet("QTY").number() + 1000);
        w.unlock(20);
        now[2] += 1000;
        EXPECT_EQ(sums(w, names), now);
        w.forgetKeptRecords();
        EXPECT_EQ(sums(w, names), now);
        table::closeAll();
        table::setCacheBounds({});
        // Put back for the next round.
        ASSERT_EQ(table::use("SHARED", OpenMode::Exclusive), OpenResult::Ok);
        for (std::uint32_t r : {18u, 20u}) {
            table::current()->goTo(r);
            table::current()->fieldPut("QTY", double(r - 1));
        }
        table::closeAll();
    }
}

TEST_F(MultiUser, TagsRebuiltElsewhereAreReadAgainByName) {
    makeTable(30);
    ASSERT_EQ(table::use("SHARED", OpenMode::Shared, "A"), OpenResult::Ok);
    WorkArea& a = *table::current();
    ASSERT_TRUE(a.setOrder("NAME"));
    ASSERT_TRUE(a.seek(std::string(10, ' ') + "000007"));
    ASSERT_EQ(table::use("SHARED", OpenMode::Shared, "B"), OpenResult::Ok);
    WorkArea& b = *table::current();
    ASSERT_TRUE(b.flock());
    struct Step {
        const char* name;
        std::function<bool()> change;
        int nameOrder;
    };
    const std::vector<Step> steps = {
        {"reindex", [&] { return b.reindex(); }, 2},
        {"tag dropped", [&] { return b.deleteTag("CODE"); }, 1},
        {"tags made anew", [&] { return b.createTags({{"NUM", "STR(QTY,8,2)"}, {"NAME", "NAME+CODE"}, {"CODE", "CODE"}}); }, 2},
        {"one tag added", [&] { return b.createTag("FIRST", "DTOS(DAY)+CODE"); }, 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        ASSERT_TRUE(s.change());
        EXPECT_TRUE(a.seek(std::string(10, ' ') + "000012"));
        EXPECT_EQ(a.recNo(), 12u);
        EXPECT_FALSE(a.indexDamaged());
        EXPECT_EQ(a.order(), s.nameOrder);
        EXPECT_EQ(a.orderName(a.order()), "NAME");
        a.skip();
        EXPECT_EQ(a.recNo(), 13u);
    }
    EXPECT_EQ(a.orderCount(), b.orderCount());
    table::closeAll();
    EXPECT_EQ(table::use("SHARED"), OpenResult::Ok);
}

// A colleague's files at the names an earlier release gave the scratch of a
// rebuild, its sort and a pack are theirs: an open alone, a shared open that
// finds the file lock free, a rebuild and a pack leave each byte for byte,
// and no scratch of theirs beside the table.
TEST_F(MultiUser, AColleaguesFilesAtTheOldScratchNamesOutliveRebuildPackAndOpen) {
    makeTable(3);
    table::closeAll();
    auto folder = [] {
        std::map<std::string, std::string> files;
        for (const auto& e : std::filesystem::directory_iterator("."))
            if (e.path().filename().string().find('$') != std::string::npos) files[e.path().filename()] = *base::readFile(e.path());
        return files;
    };
    for (const char* f : {"SHARED.$CX", "SHARED.$SR", "SHARED.$$$"}) std::ofstream(f, std::ios::binary) << "di un collega " << f;
    const auto before = folder();
    ASSERT_EQ(before.size(), 3u);
    ASSERT_EQ(table::use("SHARED", OpenMode::Shared), OpenResult::Ok);
    table::closeAll();
    EXPECT_EQ(folder(), before);
    ASSERT_EQ(table::use("SHARED", OpenMode::Exclusive), OpenResult::Ok);
    WorkArea& w = *table::current();
    EXPECT_EQ(folder(), before);
    ASSERT_TRUE(w.reindex());
    EXPECT_EQ(folder(), before);
    w.goTo(2);
    w.deleteRecord();
    ASSERT_TRUE(w.pack());
    EXPECT_EQ(folder(), before);
    EXPECT_EQ(w.recCount(), 2u);
    EXPECT_EQ(w.orderCount(), 2);
    EXPECT_TRUE(w.indexConsistent());
    table::closeAll();
    EXPECT_EQ(folder(), before);
}

// A table made at the name of one another workstation has open never empties
// it under that workstation: the open one reads its records whole, and the
// new table stands whole at the name. Made only while missing, a table
// standing there (made meanwhile elsewhere) is left as it is.
TEST_F(MultiUser, ATableMadeAtAnOpenTablesNameNeverEmptiesItUnderItsReader) {
    makeTable(3);
    table::closeAll();
    ASSERT_EQ(table::use("SHARED", OpenMode::Shared, "A"), OpenResult::Ok);
    WorkArea& a = *table::current();
    const std::string before = *base::readFile("SHARED.DBF");
    EXPECT_FALSE(table::create("SHARED", {{"ALTRO", 'C', 4, 0}}, table::Replace::Missing));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(*base::readFile("SHARED.DBF"), before);
    ASSERT_TRUE(table::create("SHARED", {{"ALTRO", 'C', 4, 0}}));
    EXPECT_EQ(a.recCount(), 3u);
    a.goTo(3);
    EXPECT_FALSE(a.eof());
    EXPECT_EQ(a.fieldGet("CODE").text(), "000003");
    table::closeAll();
    ASSERT_EQ(table::use("SHARED", OpenMode::Exclusive), OpenResult::Ok);
    EXPECT_EQ(table::current()->recCount(), 0u);
    EXPECT_EQ(table::current()->layout().fields().at(0).name, "ALTRO");
    table::closeAll();
    for (const auto& e : std::filesystem::directory_iterator("."))
        EXPECT_EQ(e.path().filename().string().find('$'), std::string::npos) << e.path();
}

// Giving up a changed record's lock writes the change and frees that record
// (and the writers' turn) for the other workstation, and only that record.
TEST_F(MultiUser, UnlockingAChangedRecordFreesItAndNoOther) {
    makeTable(3);
    ASSERT_EQ(table::use("SHARED", OpenMode::Shared, "A"), OpenResult::Ok);
    WorkArea& a = *table::current();
    ASSERT_EQ(table::use("SHARED", OpenMode::Shared, "B"), OpenResult::Ok);
    WorkArea& b = *table::current();
    for (bool holdFirst : {false, true}) {
        SCOPED_TRACE(holdFirst ? "record 1 held too" : "one lock");
        if (holdFirst) {
            ASSERT_TRUE(a.rlock(1));
        }
        ASSERT_TRUE(a.appendBlank());
        std::uint32_t rec = a.recNo();
        a.fieldPut("CODE", std::string("NEW"));
        a.unlock(rec);
        EXPECT_EQ(a.lockList(), holdFirst ? std::vector<std::uint32_t>{1} : std::vector<std::uint32_t>{});
        b.goTo(rec);
        EXPECT_EQ(base::Trim(b.fieldGet("CODE").text()), "NEW");
        EXPECT_TRUE(b.rlock(rec));
        EXPECT_NE(b.rlock(1), holdFirst);
        EXPECT_TRUE(b.appendBlank());  // the writers' turn is free
        b.unlock();
        a.unlock();
    }
    EXPECT_TRUE(a.indexConsistent());
}

} // namespace

// A step run under an action's locks (a recovery) locks and lets go of what
// it writes: the locks the action held when the guard was made stay held,
// record by record and the file lock alike, and go with the action's own
// unlock once the guard is gone.
TEST_F(MultiUser, LocksKeptThroughAStepStayHeldWhateverItUnlocks) {
    makeTable(4);
    ASSERT_EQ(table::use("SHARED", OpenMode::Shared, "A"), OpenResult::Ok);
    WorkArea& a = *table::current();
    ASSERT_EQ(table::use("SHARED", OpenMode::Shared, "B"), OpenResult::Ok);
    WorkArea& b = *table::current();
    const auto othersGet = [&](std::uint32_t rec) {
        b.goTo(rec);
        const bool got = b.rlock();
        b.unlock();
        return got;
    };
    // Records 2 and 4 held; the step locks the file and record 3, then lets
    // go of everything, then of record 2 alone.
    ASSERT_TRUE(a.rlock(2) && a.rlock(4));
    {
        const table::LocksKept kept;
        ASSERT_TRUE(a.rlock(3));
        a.unlock(2);
        ASSERT_TRUE(a.flock());
        a.unlock();
        EXPECT_EQ(a.lockList(), (std::vector<std::uint32_t>{2, 4}));
        EXPECT_FALSE(a.fileLocked());
        EXPECT_EQ((std::vector<bool>{othersGet(1), othersGet(2), othersGet(3), othersGet(4)}),
                  (std::vector<bool>{true, false, true, false}));
    }
    a.unlock();
    EXPECT_TRUE(othersGet(2) && othersGet(4));
    // The file lock held: the step's unlock leaves it.
    ASSERT_TRUE(a.flock());
    {
        const table::LocksKept kept;
        a.unlock();
        EXPECT_TRUE(a.fileLocked());
        EXPECT_FALSE(othersGet(1));
    }
    a.unlock();
    EXPECT_TRUE(othersGet(1));
}

// The keeper's thread, alive while a byte is kept, is ended by a fork (the
// child is the copy of a process of one thread) and started again by the
// next byte kept.
TEST_F(MultiUser, AForkEndsTheKeeperThreadAndTheNextKeptByteStartsItAgain) {
    makeTable(1);
    ASSERT_EQ(table::use("SHARED"), OpenResult::Ok);
    WorkArea& w = *table::current();
    ASSERT_TRUE(w.appendBlank());
    w.unlock();
    ASSERT_EQ(threads(), 2);
    EXPECT_EQ(waitFor(spawn([] { return std::make_unique<std::string>(64, 'x') != nullptr; })), 0);
    EXPECT_EQ(threads(), 1);
    ASSERT_TRUE(w.appendBlank());
    w.unlock();
    EXPECT_EQ(threads(), 2);
    EXPECT_EQ(w.recCount(), 3u);
}

// A test program refuses a fork made beside another running thread, with a
// word of why, rather than leaving a child that may hang.
TEST(ForkGuard, AForkBesideARunningThreadIsRefused) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // from a process of one thread
    EXPECT_DEATH(
        {
            std::mutex m;
            m.lock();
            std::thread t([&m] { std::lock_guard<std::mutex> held(m); });
            (void)fork();
        },
        "fork\\(\\) with 1 other thread\\(s\\) alive");
}

// A forked branch that an error takes back into the tests ends there (with
// 3), rather than running the rest of the program beside its parent; a
// workstation's error ends that workstation, told as not succeeded.
TEST(ForkGuard, AForkedCopyThatComesBackIntoTheTestsEndsThere) {
    const pid_t pid = fork();
    if (pid == 0) throw std::runtime_error("an error out of the forked branch");
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << status;
    EXPECT_EQ(testsupport::runWorkstations(2, [](int w) -> bool {
                  if (w == 0) throw std::runtime_error("Script esaurito");
                  return true;
              }),
              (std::vector<bool>{false, true}));
}
