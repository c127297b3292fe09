// Writers killed with kill -9 at a chosen write of theirs (before it, or
// after part of it): shared and exclusive appends, key-changing replaces and
// deletes on a table with three tags. A fresh process then opens the table:
// it must open with its index, hold every committed record as written, and
// every tag must hold exactly the keys of the records. A run has a fixed seed
// and a fresh one (QUIVO_KILL_SEED replays one).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <random>

#include "cdx_writer.hpp"
#include "table_fixture.hpp"

namespace {

using table::OpenMode;
using table::OpenResult;
using table::WorkArea;

// The production files; the process ends with SIGKILL at its n-th write or
// store (of any file), before it or, torn, after its first half.
class KillingFileSystem : public table::FileSystemWrapper {
public:
    KillingFileSystem(long at, bool torn) : left_(at), torn_(torn) {}
    std::unique_ptr<table::File> open(const std::string& path, bool create) override {
        auto f = FileSystemWrapper::open(path, create);
        return f ? std::make_unique<Killing>(std::move(f), *this) : nullptr;
    }

private:
    class Killing : public table::FileWrapper {
    public:
        Killing(std::unique_ptr<table::File> f, KillingFileSystem& fs) : FileWrapper(std::move(f)), fs_(fs) {}
        bool write(std::uint64_t o, const void* d, std::size_t n) override {
            fs_.count([&](std::size_t part) { FileWrapper::write(o, d, part); }, n);
            return FileWrapper::write(o, d, n);
        }
        bool store(std::uint64_t o, const void* d, std::size_t n) override {
            fs_.count([&](std::size_t part) { return FileWrapper::store(o, d, part) || FileWrapper::write(o, d, part); }, n);
            return FileWrapper::store(o, d, n);
        }

    private:
        KillingFileSystem& fs_;
    };
    template <class Part> void count(Part part, std::size_t n) {
        if (--left_ != 0) return;
        if (torn_ && n > 1) part(n / 2);
        ::raise(SIGKILL);
    }
    long left_;
    bool torn_;
};

struct Rec {
    std::string code, name;
    int qty = 0;
    bool deleted = false;
    bool operator==(const Rec& o) const = default;
};
using Table = std::vector<Rec>;

struct Op {
    enum Kind { Append, Replace, Delete } kind;
    std::uint32_t rec = 0;  // Replace, Delete
    Rec value;              // Append, Replace
};

// The next operation on a table of `count` records.
Op nextOp(std::mt19937& rng, std::size_t count) {
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    auto value = [&] {
        // Few codes and names, so keys repeat and entries move about.
        return Rec{base::StrZero(pick(40), 4), std::string(1, static_cast<char>('A' + pick(6))) + "NOME", pick(500), false};
    };
    int k = pick(10);
    if (k < 4 || count == 0) return {Op::Append, 0, value()};
    std::uint32_t rec = static_cast<std::uint32_t>(pick(static_cast<int>(count))) + 1;
    if (k < 8) return {Op::Replace, rec, value()};
    return {Op::Delete, rec, {}};
}

void applyOp(Table& t, const Op& op) {
    if (op.kind == Op::Append) t.push_back(op.value);
    else if (op.kind == Op::Replace) t[op.rec - 1] = {op.value.code, op.value.name, op.value.qty, t[op.rec - 1].deleted};
    else t[op.rec - 1].deleted = true;
}

constexpr int kStartRecords = 12, kOps = 24;

class Kill : public TableTest {
protected:
    // The table of a round: kStartRecords records and three tags.
    Table makeTable() {
        Table t;
        EXPECT_TRUE(table::create("KILLED", sampleFields()));
        EXPECT_EQ(table::use("KILLED", OpenMode::Exclusive), OpenResult::Ok);
        WorkArea& w = *table::current();
        for (int i = 0; i < kStartRecords; ++i) {
            t.push_back({base::StrZero(i, 4), "ANOME", i, false});
            put(w, t.back(), true);
        }
        EXPECT_TRUE(w.createTags({{"CODE", "CODE"}, {"NAME", "NAME+CODE"}, {"QTY", "STR(QTY,8,2)"}}));
        table::closeAll();
        return t;
    }
    static void put(WorkArea& w, const Rec& r, bool append) {
        if (append) w.appendBlank();
        w.fieldPut("CODE", r.code);
        w.fieldPut("NAME", r.name);
        w.fieldPut("QTY", static_cast<double>(r.qty));
    }
    // The writer: the operations of `seed` on the table, each committed one
    // reported on `report` by its count. Exclusive, a commit follows a group
    // of one to three operations. small: a node cache of a few nodes, so
    // that a write reads its pages again from the file (what the journal
    // then keeps of them) and writes some out before it ends.
    [[noreturn]] static void writer(std::uint32_t seed, OpenMode mode, Table model, int report, bool small) {
        if (small) table::setCacheBounds({6, 4096});
        std::mt19937 rng(seed), groups(seed + 1);
        if (table::use("KILLED", mode) != OpenResult::Ok) _exit(3);
        WorkArea& w = *table::current();
        int group = 0;
        for (int i = 0; i < kOps; ++i) {
            Op op = nextOp(rng, model.size());
            if (op.kind == Op::Append) {
                if (!w.appendBlank()) _exit(4);
                put(w, op.value, false);
            } else {
                w.goTo(op.rec);
                if (!w.rlock()) _exit(5);
                if (op.kind == Op::Replace) put(w, op.value, false);
                else w.deleteRecord();
            }
            applyOp(model, op);
            bool committed = true;
            if (mode == OpenMode::Shared) {
                w.unlock();
            } else if (--group <= 0) {
                w.commit();
                group = 1 + static_cast<int>(groups() % 3);
            } else {
                committed = false;
            }
            int done = i + 1;
            if (committed && ::write(report, &done, sizeof done) != sizeof done) _exit(6);
        }
        _exit(0);
    }
    // The table as a fresh process reads it.
    static Table read(WorkArea& w) {
        Table t;
        for (std::uint32_t r = 1; r <= w.recCount(); ++r) {
            w.goTo(r);
            t.push_back({base::Trim(w.fieldGet("CODE").text()), base::Trim(w.fieldGet("NAME").text()),
                         static_cast<int>(w.fieldGet("QTY").number()), w.deleted()});
        }
        return t;
    }
    // One round: the writer killed at its write `at`. reader: (shared) a
    // workstation of this process has the table open before the writer
    // starts, and reads it first after the kill; else the table is first
    // opened after it. small: see writer().
    // afterKill: run once the writer is gone, before any process opens the
    // table again; true when the write it cut short is then to be put back.
    void round(std::uint32_t seed, OpenMode mode, long at, bool torn, bool reader, bool small, const std::function<bool()>& afterKill = {}) {
        Table start = makeTable();
        int pipeEnds[2], go[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        ASSERT_EQ(::pipe(go), 0);
        pid_t pid = fork();
        if (pid == 0) {
            ::close(pipeEnds[0]);
            ::close(go[1]);
            char c;
            if (::read(go[0], &c, 1) != 1) _exit(7);
            table::setFileSystem(std::make_shared<KillingFileSystem>(at, torn));
            writer(seed, mode, start, pipeEnds[1], small);
        }
        ::close(pipeEnds[1]);
        ::close(go[0]);
        if (reader) {
            ASSERT_EQ(table::use("KILLED", OpenMode::Shared), OpenResult::Ok);
            table::current()->goTop();
        }
        ASSERT_EQ(::write(go[1], "g", 1), 1);
        ::close(go[1]);
        int committed = 0, n = 0;
        while (::read(pipeEnds[0], &n, sizeof n) == sizeof n) committed = n;
        ::close(pipeEnds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;
        // What the table may hold: every committed operation done, and those
        // after the last one reported either none or up to the next commit;
        // an append cut short may stand as its blank record.
        std::mt19937 rng(seed);
        Table model = start;
        std::vector<Table> may;
        for (int i = 0; i < kOps; ++i) {
            if (i == committed) may.push_back(model);
            Op op = nextOp(rng, model.size());
            if (i >= committed && op.kind == Op::Append) {
                Table blank = model;
                blank.push_back({"", "", 0, false});
                may.push_back(blank);
            }
            applyOp(model, op);
            if (i >= committed) may.push_back(model);
        }
        if (committed == kOps) may.push_back(model);
        bool putBack = afterKill && afterKill();
        if (reader) {
            // The workstation that was reading finds the write cut short
            // and undoes it: its index stays.
            WorkArea& w = *table::current();
            EXPECT_TRUE(std::find(may.begin(), may.end(), read(w)) != may.end());
            EXPECT_EQ(w.orderCount(), 3);
            EXPECT_FALSE(w.indexDamaged());
            EXPECT_TRUE(w.indexConsistent());
            table::closeAll();
        }
        ASSERT_EQ(table::use("KILLED", OpenMode::Shared), OpenResult::Ok);
        WorkArea& w = *table::current();
        ASSERT_EQ(w.orderCount(), 3);
        Table now = read(w);
        EXPECT_TRUE(std::find(may.begin(), may.end(), now) != may.end()) << committed << " operations committed, " << now.size() << " records";
        EXPECT_TRUE(w.indexConsistent());
        if (putBack) {
            EXPECT_FALSE(w.indexDamaged());
        }
        // The table goes on: another write, its keys where they belong.
        ASSERT_TRUE(w.appendBlank());
        put(w, {"9999", "ZNOME", 1, false}, false);
        w.unlock();
        EXPECT_TRUE(w.indexConsistent());
        EXPECT_TRUE(w.setOrder("CODE") && w.seek(std::string("9999")));
        table::closeAll();
        for (const char* f : {"KILLED.DBF", "KILLED.CDX", "KILLED.JNL"}) std::filesystem::remove(f);
    }
};

TEST_F(Kill, AKilledWriterLeavesTheIndexWholeForTheNextProcess) {
    std::vector<std::uint32_t> seeds{96};
    if (const char* v = std::getenv("QUIVO_KILL_SEED")) seeds = {static_cast<std::uint32_t>(std::strtoul(v, nullptr, 10))};
    else seeds.push_back(std::random_device{}());
    for (std::uint32_t seed : seeds) {
        std::printf("kill seed %u (replay: QUIVO_KILL_SEED=%u)\n", seed, seed);
        std::mt19937 rng(seed);
        for (OpenMode mode : {OpenMode::Shared, OpenMode::Exclusive}) {
            for (int r = 0; r < 30; ++r) {
                std::uint32_t roundSeed = static_cast<std::uint32_t>(rng());
                long at = 1 + static_cast<long>(rng() % static_cast<unsigned>(kOps * (mode == OpenMode::Shared ? 12 : 6)));
                bool torn = rng() % 3 == 0, small = r % 3 == 2;
                SCOPED_TRACE((mode == OpenMode::Shared ? "shared" : "exclusive") + std::string(", round seed ") + std::to_string(roundSeed) +
                             ", killed at write " + std::to_string(at) + (torn ? " (torn)" : "") + (small ? ", small cache" : ""));
                round(roundSeed, mode, at, torn, mode == OpenMode::Shared && r % 2 == 1, small);
                if (HasFatalFailure()) return;
            }
        }
    }
}

// The journal of the release before: the same layout under the mark
// "QVJRNL01", each entry's bytes summed in one chain. The sums, from the
// layout: a running value that takes each 8-byte word (low byte first) as
// h = (h ^ w) * 0x100000001B3, h ^= h >> 29, then each byte short of a word
// as h = (h ^ b) * 0x100000001B3, then h ^= h >> 32, its low 32 bits.
std::uint32_t chainSum(const char* p, std::size_t n, std::uint64_t seed) {
    constexpr std::uint64_t kPrime = 0x100000001B3ull;
    std::uint64_t h = seed ^ 0x9E3779B97F4A7C15ull;
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w = 0;
        for (int b = 7; b >= 0; --b) w = (w << 8) | static_cast<unsigned char>(p[i + static_cast<std::size_t>(b)]);
        h = (h ^ w) * kPrime;
        h ^= h >> 29;
    }
    for (; i < n; ++i) h = (h ^ static_cast<unsigned char>(p[i])) * kPrime;
    h ^= h >> 32;
    return static_cast<std::uint32_t>(h);
}
// Rewrites the journal of a write cut short on KILLED as the release before
// wrote it (header: mark, counter, the write's number, sum; entries: the
// write's number, target, length, offset, sum, pad, then the bytes); true
// when it names the table's odd counter (the write is to be put back).
bool toEarlierJournal() {
    std::string j = testsupport::readFile("KILLED.JNL"), dbf = testsupport::readFile("KILLED.DBF");
    if (j.size() < 24 || dbf.size() < 20 || j.compare(0, 8, "QVJRNL02") != 0) return false;
    std::uint32_t counter = cdxwrite::get(dbf, 16, 4);
    if (!(counter & 1) || cdxwrite::get(j, 8, 4) != counter) return false;
    j.replace(0, 8, "QVJRNL01");
    cdxwrite::put(j, 20, chainSum(j.data(), 20, 0x4A), 4);
    for (std::size_t at = 24; at + 32 <= j.size();) {
        std::uint32_t len = cdxwrite::get(j, at + 12, 4);
        if (j.compare(at, 8, j, 12, 8) != 0 || len == 0 || len > 512 || at + 32 + len > j.size()) break;
        cdxwrite::put(j, at + 24, chainSum(j.data() + at + 32, len, chainSum(j.data() + at, 24, 0x51)), 4);
        at += 32 + len;
    }
    testsupport::writeFile("KILLED.JNL", j);
    return true;
}

// A workstation of the release before killed half-way, the program then
// upgraded: the next open puts its journal back as it would have.
TEST_F(Kill, AJournalTheReleaseBeforeLeftIsPutBackAfterTheUpgrade) {
    std::mt19937 rng(1960);
    int putBack = 0;
    for (int r = 0; r < 12; ++r) {
        long at = 1 + static_cast<long>(rng() % static_cast<unsigned>(kOps * 12));
        SCOPED_TRACE("killed at write " + std::to_string(at));
        bool due = false;
        round(static_cast<std::uint32_t>(rng()), OpenMode::Shared, at, false, false, false, [&] { return due = toEarlierJournal(); });
        if (HasFatalFailure()) return;
        putBack += due;
    }
    EXPECT_GT(putBack, 0);
}

} // namespace
