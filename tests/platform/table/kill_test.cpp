// Writers killed with kill -9 at a chosen write of theirs (before it, or
// after part of it): shared and exclusive appends, key-changing replaces and
// deletes on a table with three tags. A fresh process then opens the table:
// it must open with its index, hold every committed record as written, and
// every tag must hold exactly the keys of the records. Between the kill and
// that open, another DBF program may work on the files as it finds them
// (appends, changes in place, its marks, a pack, an index of its own): none
// of its work is lost, and the index agrees with the table or is found
// damaged, the clerk told, and rebuilt. A run has a fixed seed and a fresh
// one (QUIVO_KILL_SEED replays one).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <set>

#include "cdx_checker.hpp"
#include "platform/base/date.hpp"
#include "platform/base/folder_open.hpp"
#include "cdx_writer.hpp"
#include "index_dump_reader.hpp"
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
    // DAY and FLAG as stored: blank from the writer, another program's marks.
    std::string day = std::string(8, ' ');
    char flag = ' ';
    bool operator==(const Rec& o) const = default;
};
using Table = std::vector<Rec>;

std::string show(const Table& t) {
    std::string s = "\n";
    for (const Rec& r : t) s += "[" + r.code + "|" + r.name + "|" + std::to_string(r.qty) + (r.deleted ? "*" : "") + "|" + r.day + r.flag + "] ";
    return s;
}

// The table's layout (sampleFields): the header, then records of the delete
// mark, CODE C6, NAME C10, QTY N8.2, DAY D8, FLAG L1.
constexpr std::size_t kHeaderLength = 32 + 5 * 32 + 1, kRecordLength = 34;

Rec parse(const std::string& r) {
    return {base::Trim(r.substr(1, 6)), base::Trim(r.substr(7, 10)), static_cast<int>(std::strtol(r.substr(17, 8).c_str(), nullptr, 10)),
            r[0] == '*', r.substr(25, 8), r[33]};
}

// Another program's index of KILLED, written anew from the first `count`
// records of the data file `f` (its three tags, as the engine keys them).
void writeIndexItsWay(const std::string& f, std::uint32_t count) {
    std::vector<cdxwrite::Tag> tags{{"CODE", "CODE", "", false, false, 6, ' ', {}},
                                    {"NAME", "NAME+CODE", "", false, false, 16, ' ', {}},
                                    {"QTY", "STR(QTY,8,2)", "", false, false, 8, ' ', {}}};
    for (std::uint32_t r = 0; r < count; ++r) {
        std::string rec = f.substr(kHeaderLength + r * kRecordLength, kRecordLength);
        tags[0].entries.push_back({rec.substr(1, 6), r + 1});
        tags[1].entries.push_back({rec.substr(7, 10) + rec.substr(1, 6), r + 1});
        tags[2].entries.push_back({base::Str(parse(rec).qty, 8, 2), r + 1});
    }
    cdxwrite::save("KILLED.CDX", cdxwrite::write(tags));
}

// What another program does to the index after a kill: nothing, its upkeep
// of marks that change no key (the directory's change counter moved on), or
// its own written anew.
enum TheirIndex { Untouched, Kept, Anew };

// Another program's work on the data file's bytes `f`, read after a kill:
// its records `theirs` (record number, bytes) over them, the last `appends`
// of them appended past `count`, the header with the count of them (the
// change counter cleared when asked), then the index. Returns that count.
std::uint32_t writeTheirWork(std::string& f, const std::vector<std::pair<std::uint32_t, std::string>>& theirs, std::uint32_t count, int appends,
                             bool clearsCounter, TheirIndex index) {
    for (const auto& [r, rec] : theirs) {
        const std::size_t off = kHeaderLength + (r - 1) * kRecordLength;
        if (off + kRecordLength > f.size()) f.resize(off + kRecordLength);
        f.replace(off, kRecordLength, rec);
    }
    const std::uint32_t counted = count + static_cast<std::uint32_t>(appends);
    if (appends) {
        f.resize(kHeaderLength + counted * kRecordLength);
        f += '\x1A';
    }
    cdxwrite::put(f, 4, counted, 4);
    if (clearsCounter) cdxwrite::put(f, 16, 0, 4);
    {
        std::fstream out("KILLED.DBF", std::ios::in | std::ios::out | std::ios::binary);
        out.write(f.data(), static_cast<std::streamsize>(f.size()));
    }
    if (index == Anew) writeIndexItsWay(f, counted);
    if (index == Kept) {
        std::string cdx = testsupport::readFile("KILLED.CDX");
        cdxwrite::put(cdx, 8, cdxwrite::get(cdx, 8, 4) + 1, 4);
        std::fstream out("KILLED.CDX", std::ios::in | std::ios::out | std::ios::binary);
        out.write(cdx.data(), 12);
    }
    return counted;
}

// The numbers of the records where `now` is not `want`.
std::string differing(const Table& want, const Table& now) {
    std::string d;
    for (std::size_t i = 0; i < std::max(want.size(), now.size()); ++i)
        if (i >= want.size() || i >= now.size() || !(want[i] == now[i])) d += " " + std::to_string(i + 1);
    return d;
}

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

constexpr int kOps = 24;

// The records a round's table begins with: 12, or QUIVO_KILL_RECORDS (a
// larger table has trees of several levels, for the measures of what
// another program meets of an index a kill left half written).
int startRecords() {
    static const int n = [] {
        const char* v = std::getenv("QUIVO_KILL_RECORDS");
        const long r = v ? std::strtol(v, nullptr, 10) : 0;
        return r > 0 ? static_cast<int>(r) : 12;
    }();
    return n;
}

class Kill : public TableTest {
protected:
    // The table of a round: `records` records, record i as `rec` makes it,
    // and three tags (closed).
    Table makeTable(int records, Rec (*rec)(int)) {
        Table t;
        EXPECT_TRUE(table::create("KILLED", sampleFields()));
        EXPECT_EQ(table::use("KILLED", OpenMode::Exclusive), OpenResult::Ok);
        WorkArea& w = *table::current();
        for (int i = 0; i < records; ++i) {
            t.push_back(rec(i));
            put(w, t.back(), true);
        }
        EXPECT_TRUE(w.createTags({{"CODE", "CODE"}, {"NAME", "NAME+CODE"}, {"QTY", "STR(QTY,8,2)"}}));
        table::closeAll();
        return t;
    }
    Table makeTable() {
        return makeTable(startRecords(), [](int i) { return Rec{base::StrZero(i, 4), "ANOME", i, false}; });
    }
    // Names of seven first letters and quantities of 0 to 49, in turn.
    static Rec lettered(int i) {
        return {base::StrZero(i, 4), std::string(1, static_cast<char>('A' + i % 7)) + "NOME", i % 50, false};
    }
    static void put(WorkArea& w, const Rec& r, bool append) {
        if (append) w.appendBlank();
        w.fieldPut("CODE", r.code);
        w.fieldPut("NAME", r.name);
        w.fieldPut("QTY", static_cast<double>(r.qty));
    }
    // The writer: the operations of `seed` on the table, each committed one
    // reported on `report` by its count. Exclusive (and shared when
    // `commits`), a commit follows a group of one to three operations, and
    // only those count as committed. small: a node cache of a few nodes, so
    // that a write reads its pages again from the file (what the journal
    // then keeps of them) and writes some out before it ends.
    [[noreturn]] static void writer(std::uint32_t seed, OpenMode mode, Table model, int report, bool small, bool commits = false) {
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
            if (mode == OpenMode::Shared) w.unlock();
            if (mode == OpenMode::Shared && !commits) {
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
                         static_cast<int>(w.fieldGet("QTY").number()), w.deleted(), std::string(w.record().raw(3)), w.record().raw(4)[0]});
        }
        return t;
    }
    // What the next open may find of a round, and how it is to judge the
    // index: `may`, the tables the writer may have left (each committed
    // operation done, those after it in part), as the work after the kill
    // changed them; `whole`, the index must be found whole (nobody but the
    // killed writer wrote), else it may be found damaged, the clerk told,
    // and rebuilt; `markCleared`, another program cleared the header's mark
    // that the table has its index, which must stay cleared.
    struct Judge {
        std::vector<Table> may;
        bool whole = true;
        bool markCleared = false;
        std::string story;  // what was done after the kill, for a failure
        // The files as the open left them read by independent readers too
        // (python3-dbfread, Perl's XBase index reader).
        bool readers = false;
    };
    // How the next open found the index, counted over rounds.
    struct Found {
        int whole = 0, rebuilt = 0;
        int lost = 0;  // rounds that lost committed work, ours or another's
    };
    Found found_;
    // python3-dbfread reads the table's records as `t`: those not deleted,
    // then those deleted, each in record order.
    void readIndependently(const Table& t) {
        std::string want;
        for (bool deleted : {false, true})
            for (const Rec& r : t)
                if (r.deleted == deleted) want += (deleted ? "D " : "R ") + r.code + "|" + r.name + "|" + std::to_string(r.qty) + "\n";
        int status = 0;
        std::string got = testsupport::runPython(dir_ / "read.py",
                                                 "import sys, dbfread\n"
                                                 "t = dbfread.DBF(sys.argv[1], load=True, ignore_missing_memofile=True)\n"
                                                 "for kind, rs in (('R', t.records), ('D', t.deleted)):\n"
                                                 "    for r in rs:\n"
                                                 "        print(kind, r['CODE'] + '|' + r['NAME'] + '|' + str(int(r['QTY'] or 0)))\n",
                                                 (dir_ / "KILLED.DBF").string(), status);
        EXPECT_EQ(status, 0) << got;
        EXPECT_EQ(got, want);
    }
    // After the table's open as `opened`: an index found damaged tells the
    // clerk at its first seek, and the clerk rebuilds it (every tag comes
    // back); the table is left open shared. Counted in found_.
    void rebuildIfDamaged(OpenResult opened) {
        if (opened != OpenResult::IndexDamaged) {
            ++found_.whole;
            return;
        }
        // Told at the open, and no write until the rebuild: a record
        // written now would lack its keys in the index every program that
        // still uses it reads.
        WorkArea& w = *table::current();
        EXPECT_NE(w.readOnlyReason().find("L'indice KILLED.CDX e' danneggiato"), std::string::npos) << w.readOnlyReason();
        const std::string files = testsupport::readFile("KILLED.DBF") + testsupport::readFile("KILLED.CDX");
        try {
            w.appendBlank();
            ADD_FAILURE() << "an append beside a damaged index";
        } catch (const base::RuntimeError& e) {
            EXPECT_EQ(e.operation(), w.readOnlyReason());
        }
        EXPECT_TRUE(files == testsupport::readFile("KILLED.DBF") + testsupport::readFile("KILLED.CDX")) << "the files changed";
        try {
            w.seek(std::string("0000"));
            ADD_FAILURE() << "a seek over a damaged index";
        } catch (const base::RuntimeError& e) {
            EXPECT_TRUE(table::indexDamage(e));
            EXPECT_NE(e.operation().find("KILLED.CDX"), std::string::npos) << e.operation();
        }
        table::closeAll();
        // Open alone for the rebuild: no write but the rebuild, which lifts that.
        ASSERT_EQ(table::use("KILLED", OpenMode::Exclusive), OpenResult::IndexDamaged);
        EXPECT_THROW(table::current()->appendBlank(), base::RuntimeError);
        ASSERT_TRUE(table::current()->reindex());
        table::closeAll();
        ASSERT_EQ(table::use("KILLED", OpenMode::Shared), OpenResult::Ok);
        ++found_.rebuilt;
    }
    // After the table's open as `opened` (rebuildIfDamaged): the three tags,
    // each holding its records' keys. The table is left closed.
    void closedSound(OpenResult opened) {
        rebuildIfDamaged(opened);
        if (HasFatalFailure()) return;
        EXPECT_EQ(table::current()->orderCount(), 3);
        EXPECT_TRUE(table::current()->indexConsistent());
        table::closeAll();
    }
    // The table opened again shared as it opened after a kill (`opened`),
    // its index rebuilt when found damaged (rebuildIfDamaged): every tag then
    // holds its records' keys. The table is left closed.
    void reopenedSound(OpenResult opened) {
        ASSERT_EQ(table::use("KILLED", OpenMode::Shared), opened);
        rebuildIfDamaged(opened);
        if (HasFatalFailure()) return;
        EXPECT_TRUE(table::current()->indexConsistent());
        table::closeAll();
    }
    // One round: the writer killed at its write `at`. reader: (shared) a
    // workstation of this process has the table open before the writer
    // starts, and reads it first after the kill; else the table is first
    // opened after it. small: see writer().
    // afterKill: run once the writer is gone, before any process opens the
    // table again (another program's work, a journal of the release before).
    void round(std::uint32_t seed, OpenMode mode, long at, bool torn, bool reader, bool small, const std::function<void(Judge&)>& afterKill = {}) {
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
        Judge judge;
        std::vector<Table>& may = judge.may;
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
        if (afterKill) afterKill(judge);
        if (HasFatalFailure()) return;
        SCOPED_TRACE(judge.story);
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
        OpenResult opened = table::use("KILLED", OpenMode::Shared);
        ASSERT_TRUE(opened == OpenResult::Ok || (!judge.whole && opened == OpenResult::IndexDamaged)) << static_cast<int>(opened);
        // The mark another program cleared stays so (until a rebuild).
        std::string dbf = testsupport::readFile("KILLED.DBF");
        if (judge.markCleared) {
            EXPECT_EQ(dbf[28] & 1, 0);
            EXPECT_EQ(opened, OpenResult::IndexDamaged);
        }
        // Nothing past the record count: a program that counts the records
        // by the file's length finds the same ones.
        EXPECT_EQ(dbf.size(), kHeaderLength + cdxwrite::get(dbf, 4, 4) * kRecordLength + 1);
        WorkArea* w = table::current();
        Table now = read(*w);
        bool kept = std::find(may.begin(), may.end(), now) != may.end();
        found_.lost += !kept;
        EXPECT_TRUE(kept) << committed << " operations committed, " << now.size() << " records"
                                                                          << show(now) << "\nmay:" << [&] {
                                                                                 std::string a;
                                                                                 for (const Table& t : may) a += show(t);
                                                                                 return a;
                                                                             }();
        rebuildIfDamaged(opened);
        if (HasFatalFailure()) return;
        w = table::current();
        ASSERT_EQ(w->orderCount(), 3);
        EXPECT_TRUE(w->indexConsistent());
        if (judge.readers) {
            table::closeAll();
            readIndependently(now);
            indexdump::expectSameOrder("KILLED");
            ASSERT_EQ(table::use("KILLED", OpenMode::Shared), OpenResult::Ok);
            w = table::current();
        }
        // The table goes on: another write, its keys where they belong.
        ASSERT_TRUE(w->appendBlank());
        put(*w, {"9999", "ZNOME", 1, false}, false);
        w->unlock();
        EXPECT_TRUE(w->indexConsistent());
        EXPECT_TRUE(w->setOrder("CODE") && w->seek(std::string("9999")));
        table::closeAll();
        for (const char* f : {"KILLED.DBF", "KILLED.CDX", "KILLED.JNL"}) std::filesystem::remove(f);
    }
};

// The seeds of a run: fixed ones and a fresh one, or the one to replay.
std::vector<std::uint32_t> killSeeds(std::vector<std::uint32_t> seeds = {96}) {
    if (const char* v = std::getenv("QUIVO_KILL_SEED")) seeds = {static_cast<std::uint32_t>(std::strtoul(v, nullptr, 10))};
    else seeds.push_back(std::random_device{}());
    return seeds;
}

TEST_F(Kill, AKilledWriterLeavesTheIndexWholeForTheNextProcess) {
    for (std::uint32_t seed : killSeeds()) {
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

// Whether a reader that walks a tag of the index at `path` by the leaves'
// sibling links, from its leftmost leaf, comes back to a leaf it passed:
// its walk never ends.
bool leavesLeadRound(const std::string& path) {
    const std::string f = testsupport::readFile(path);
    auto inFile = [&](std::uint32_t p) { return p % 512 == 0 && std::size_t{p} + 512 <= f.size(); };
    auto bigEndian = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(f[at + static_cast<std::size_t>(i)]);
        return v;
    };
    for (const cdxcheck::Tag& t : cdxcheck::check(path, -1).tags) {
        if (!inFile(t.header)) continue;
        // Down the first entries (key, record, child) to the leftmost leaf.
        std::uint32_t p = cdxwrite::get(f, t.header, 4);
        for (int depth = 0; depth < 40 && inFile(p) && !(cdxwrite::get(f, p, 2) & 2); ++depth)
            p = cdxwrite::get(f, p + 2, 2) ? bigEndian(p + 12 + static_cast<std::size_t>(t.keyLength) + 4) : 0xFFFFFFFFu;
        std::set<std::uint32_t> passed;
        for (; inFile(p); p = cdxwrite::get(f, p + 8, 4))
            if (!passed.insert(p).second) return true;
    }
    return false;
}

// Another DBF program at work between the kill and the next open, on the
// files' bytes as it finds them: it takes the header's record count (not the
// file's length) and writes whole records, and the header with the change
// counter's bytes as it read them (or cleared). What it does comes from its
// seed: changes in place of records in the header's page, at the end and
// anywhere (its marks DAY and FLAG, the delete mark, and the keys of the
// last records), appends, the header's mark that the table has its index
// cleared, a pack, or an index of its own written over the table as it
// leaves it, from the published layout. A probe does the same few things
// every time: it appends one record, changes the marks of three records (no
// key), and clears the header's mark, the change counter kept as read.
class OtherProgram {
public:
    explicit OtherProgram(std::uint32_t seed, bool probe = false) : rng_(seed), probe_(probe) {}
    void work() {
        std::string f = testsupport::readFile("KILLED.DBF");
        saw_ = cdxwrite::get(f, 4, 4);
        for (std::uint32_t r = 0; r < saw_; ++r) found_.push_back(parse(f.substr(kHeaderLength + r * kRecordLength, kRecordLength)));
        // What an independent reader finds of the index first, when the kill
        // left a journal (a write cut short): unsound, and with pages or
        // headers a reader cannot get through (where a program that seeks
        // or puts its keys in stops with an error of its own), as opposed to
        // keys missing or twice, which a seek misses in silence. Where
        // QUIVO_KILL_STATS is set, Perl's XBase index reader lists each tag
        // too (slow: a process a tag).
        std::string j = testsupport::readFile("KILLED.JNL");
        journal_ = j.size() >= 12 && j.compare(0, 8, "QVJRNL03") == 0 && (cdxwrite::get(f, 16, 4) & 1);
        cdxcheck::Report report = cdxcheck::check("KILLED.CDX", static_cast<long>(saw_));
        halfIndex_ = !report.ok();
        round_ = journal_ && leavesLeadRound("KILLED.CDX");
        // A program that counts the records by the file's length expects
        // them all in each tag.
        const long bySize = static_cast<long>((f.size() - kHeaderLength) / kRecordLength);
        halfBySize_ = halfIndex_ || (bySize != static_cast<long>(saw_) && !cdxcheck::check("KILLED.CDX", bySize).ok());
        for (const std::string& p : report.problems)
            unreadable_ = unreadable_ || (p.find("holds a record twice") == std::string::npos && p.find("does not hold every record") == std::string::npos &&
                                          p.find("holds key") == std::string::npos);
        if (journal_ && std::getenv("QUIVO_KILL_STATS") && indexdump::available()) {
            for (const char* tag : {"CODE", "NAME", "QTY"}) {
                std::vector<indexdump::Entry> listed;
                std::string why;
                readerStopped_ = readerStopped_ || !indexdump::dump("KILLED.CDX", tag, 'C', listed, why);
            }
        }
        int marks = 0;
        auto day = [&] {
            int m = marks++;
            return "2031" + base::StrZero(1 + m / 28 % 12, 2) + base::StrZero(1 + m % 28, 2);
        };
        for (int i = 0, changes = probe_ ? 3 : pick(4); i < changes && saw_ > 0; ++i) {
            std::uint32_t w = static_cast<std::uint32_t>(pick(3)), r;
            if (w == 0) r = 1 + static_cast<std::uint32_t>(pick(static_cast<int>(std::min<std::uint32_t>(saw_, 9))));
            else if (w == 1) r = saw_ - static_cast<std::uint32_t>(pick(static_cast<int>(std::min<std::uint32_t>(saw_, 4))));
            else r = 1 + static_cast<std::uint32_t>(pick(static_cast<int>(saw_)));
            std::size_t at = kHeaderLength + (r - 1) * kRecordLength;
            std::string rec = f.substr(at, kRecordLength);
            rec.replace(25, 8, day());
            rec[33] = 'T';
            if (!probe_ && pick(3) == 0) rec[0] = '*';
            // A key moved behind the index is seen in the last records only.
            if (!probe_ && r + 4 > saw_ && pick(2) == 0) rec.replace(1, 6, base::Padr("Y" + base::StrZero(i, 3), 6));
            f.replace(at, kRecordLength, rec);
            rewrote_.emplace_back(r, rec);
            what_ += " change " + std::to_string(r);
        }
        std::uint32_t count = saw_;
        for (int i = 0, appends = probe_ ? 1 : pick(4); i < appends; ++i) {
            std::string rec = " " + base::Padr("X" + base::StrZero(i, 3), 6) + base::Padr("ALTRO", 10) + base::Str(pick(900), 8, 2) + day() + "T";
            f.resize(kHeaderLength + count * kRecordLength);
            f += rec + '\x1A';
            ++count;
            appended_.push_back(rec);
            what_ += " append";
        }
        if (!probe_ && pick(5) == 0) {
            std::string kept = f.substr(0, kHeaderLength);
            std::uint32_t left = 0;
            for (std::uint32_t r = 0; r < count; ++r) {
                std::string rec = f.substr(kHeaderLength + r * kRecordLength, kRecordLength);
                if (rec[0] != '*') kept += rec, ++left;
            }
            f = kept + '\x1A';
            count = left;
            pack_ = true;
            what_ += " pack";
        }
        cdxwrite::put(f, 4, count, 4);
        base::Date today = base::Date::today();
        f[1] = static_cast<char>(today.year() - 1900);
        f[2] = static_cast<char>(today.month());
        f[3] = static_cast<char>(today.day());
        if (!probe_ && pick(4) == 0) {
            cdxwrite::put(f, 16, 0, 4);
            what_ += " counter cleared";
        }
        if (probe_ || pick(4) == 0) {
            f[28] = static_cast<char>(f[28] & ~1);
            clearMark_ = true;
            what_ += " mark cleared";
        }
        if (pack_) {
            testsupport::writeFile("KILLED.DBF", f);
        } else {
            std::fstream out("KILLED.DBF", std::ios::in | std::ios::out | std::ios::binary);
            out.write(f.data(), static_cast<std::streamsize>(f.size()));
        }
        if (!clearMark_ && pick(4) == 0) {
            // It keeps the index its own way: written anew from the records.
            writeIndexItsWay(f, count);
            what_ += " index";
        }
    }
    // The tables its work leaves over those the writer may have left. A
    // pack takes the records as it found them, a record the kill left half
    // written among them. Where its work and a commit's overlap so that
    // neither can go back without the other's, the commit stands whole
    // beside it, its appends after the records the table counts: those it
    // did not count, or (it read the count the kill left part way written)
    // the last one to three it counted, which it may have changed.
    std::vector<Table> over(std::vector<Table> may) const {
        if (pack_) may.push_back(found_);
        std::vector<Table> out;
        for (const Table& t : may) {
            if (t.size() < saw_) continue;
            Table r(t.begin(), t.begin() + saw_);
            for (const auto& [rec, bytes] : rewrote_) r[rec - 1] = parse(bytes);
            for (const std::string& bytes : appended_) r.push_back(parse(bytes));
            if (pack_) std::erase_if(r, [](const Rec& x) { return x.deleted; });
            if (t.size() > saw_) {
                Table beside = r;
                beside.insert(beside.end(), t.begin() + saw_, t.end());
                out.push_back(std::move(beside));
            }
            for (std::uint32_t n = 1; n <= 3 && n <= saw_ && !rewrote_.empty(); ++n) {
                Table beside = r;
                beside.insert(beside.end(), t.begin() + (saw_ - n), t.begin() + saw_);
                out.push_back(std::move(beside));
            }
            out.push_back(std::move(r));
        }
        return out;
    }
    bool clearedMark() const { return clearMark_; }
    bool metHalfIndex() const { return halfIndex_; }
    bool metJournal() const { return journal_; }
    bool metHalfIndexBySize() const { return halfBySize_; }
    bool metUnreadable() const { return unreadable_; }
    bool metLeavesLeadingRound() const { return round_; }
    bool readerStopped() const { return readerStopped_; }
    const std::string& what() const { return what_; }

private:
    int pick(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }
    std::mt19937 rng_;
    bool probe_;
    std::uint32_t saw_ = 0;
    Table found_;
    std::vector<std::pair<std::uint32_t, std::string>> rewrote_;
    std::vector<std::string> appended_;
    bool pack_ = false, clearMark_ = false, halfIndex_ = false, halfBySize_ = false, journal_ = false, unreadable_ = false, readerStopped_ = false, round_ = false;
    std::string what_;
};

// The files as a power cut leaves them when the system had written none of
// a process's writes since the file's last sync: each file's bytes are kept
// beside it (PATH.synced) when the test begins and at every sync, and put
// back in its place once the process is gone; a file never synced goes.
class PowerCutFileSystem : public table::FileSystemWrapper {
public:
    explicit PowerCutFileSystem(std::shared_ptr<table::FileSystem> target) : FileSystemWrapper(std::move(target)) {}
    std::unique_ptr<table::File> open(const std::string& path, bool create) override {
        auto f = FileSystemWrapper::open(path, create);
        return f ? std::make_unique<Synced>(std::move(f), path) : nullptr;
    }
    // Before the process starts: the files as they are count as synced.
    static void begin(const std::vector<std::string>& files) {
        for (const std::string& f : files) {
            std::filesystem::remove(f + ".synced");
            if (std::filesystem::exists(f)) std::filesystem::copy_file(f, f + ".synced");
        }
    }
    // The power is back: every file as it was at its last sync.
    static void cut(const std::vector<std::string>& files) {
        for (const std::string& f : files) {
            std::filesystem::remove(f);
            if (std::filesystem::exists(f + ".synced")) std::filesystem::rename(f + ".synced", f);
        }
    }

private:
    class Synced : public table::FileWrapper {
    public:
        Synced(std::unique_ptr<table::File> f, std::string path) : FileWrapper(std::move(f)), path_(std::move(path)) {}
        bool sync() override {
            if (!FileWrapper::sync()) return false;
            std::filesystem::copy_file(path_, path_ + ".synced", std::filesystem::copy_options::overwrite_existing);
            return true;
        }

    private:
        std::string path_;
    };
};

// A power cut at a chosen write of a writer, shared and exclusive, that
// commits after groups of operations, as drawn above (every write since the
// last sync lost, the journal, never synced, with them): the table opens as
// its last commit left it, its index whole or found damaged and rebuilt,
// and no journal puts anything back over it; nor over another program's
// work on the files (every other round) between the cut and the next open.
TEST_F(Kill, APowerCutLeavesTheTableAsItsLastCommitLeftIt) {
    const std::vector<std::string> files{"KILLED.DBF", "KILLED.CDX", "KILLED.JNL"};
    int rounds = 0;
    for (std::uint32_t seed : killSeeds()) {
        std::printf("power cut seed %u (replay: QUIVO_KILL_SEED=%u)\n", seed, seed);
        std::mt19937 rng(seed + 2);
        for (OpenMode mode : {OpenMode::Shared, OpenMode::Exclusive}) {
            for (int r = 0; r < 12; ++r) {
                std::uint32_t roundSeed = static_cast<std::uint32_t>(rng());
                long at = 1 + static_cast<long>(rng() % static_cast<unsigned>(kOps * 12));
                OtherProgram other(static_cast<std::uint32_t>(rng()));
                SCOPED_TRACE((mode == OpenMode::Shared ? "shared" : "exclusive") + std::string(", round seed ") + std::to_string(roundSeed) +
                             ", power cut at write " + std::to_string(at));
                Table start = makeTable();
                PowerCutFileSystem::begin(files);
                int pipeEnds[2];
                ASSERT_EQ(::pipe(pipeEnds), 0);
                pid_t pid = fork();
                if (pid == 0) {
                    ::close(pipeEnds[0]);
                    table::setFileSystem(std::make_shared<PowerCutFileSystem>(std::make_shared<KillingFileSystem>(at, false)));
                    writer(roundSeed, mode, start, pipeEnds[1], false, true);
                }
                ::close(pipeEnds[1]);
                int committed = 0, n = 0;
                while (::read(pipeEnds[0], &n, sizeof n) == sizeof n) committed = n;
                ::close(pipeEnds[0]);
                int status = 0;
                waitpid(pid, &status, 0);
                PowerCutFileSystem::cut(files);
                // The table as the last commit left it, and (every other
                // round) another program's work over it before the next open.
                std::mt19937 ops(roundSeed);
                Table model = start;
                for (int i = 0; i < committed; ++i) applyOp(model, nextOp(ops, model.size()));
                std::vector<Table> may{model};
                if (r % 2 == 1) {
                    other.work();
                    may = other.over(may);
                }
                SCOPED_TRACE("the other program:" + other.what());
                OpenResult opened = table::use("KILLED", OpenMode::Shared);
                ASSERT_TRUE(opened == OpenResult::Ok || opened == OpenResult::IndexDamaged);
                if (other.clearedMark()) {
                    EXPECT_EQ(opened, OpenResult::IndexDamaged);
                }
                Table now = read(*table::current());
                bool kept = std::find(may.begin(), may.end(), now) != may.end();
                found_.lost += !kept;
                EXPECT_TRUE(kept) << committed << " operations committed" << show(now);
                ++rounds;
                rebuildIfDamaged(opened);
                if (HasFatalFailure()) return;
                EXPECT_EQ(table::current()->orderCount(), 3);
                EXPECT_TRUE(table::current()->indexConsistent());
                table::closeAll();
                if (r % 4 == 1) {
                    readIndependently(now);
                    indexdump::expectSameOrder("KILLED");
                }
                if (HasFailure()) return;
                for (const std::string& f : files) std::filesystem::remove(f);
            }
        }
    }
    std::printf("%d power cuts, %d of them losing work: the index found damaged and rebuilt %d times\n", rounds, found_.lost, found_.rebuilt);
}

// A rebuild of the index killed at each of its writes in turn (and, every
// other time, after half of that write), shared beside a workstation that
// keeps the table open, and exclusive, until one ends: the table opens with
// its three tags over every record, the index sound for another program's
// reader at every point, and the workstation that kept the table open reads
// and writes the index that has the name (a fresh process finds its write).
// Exclusive, another program works on the files after some of the kills:
// its work stands, and the index is found whole or damaged and rebuilt.
TEST_F(Kill, ARebuildKilledAtAnyWriteLeavesTheTableWithItsTags) {
    std::uint32_t otherSeed = killSeeds().back();
    std::printf("other program seed %u (replay: QUIVO_KILL_SEED=%u)\n", otherSeed, otherSeed);
    for (OpenMode mode : {OpenMode::Shared, OpenMode::Exclusive}) {
        long at = 1;
        for (bool finished = false; !finished; ++at) {
            SCOPED_TRACE((mode == OpenMode::Shared ? "shared" : "exclusive") + std::string(", killed at write ") + std::to_string(at));
            Table start = makeTable();
            // A colleague's file at the name an earlier release gave the new index.
            std::ofstream("KILLED.$CX", std::ios::binary) << "di un collega";
            if (mode == OpenMode::Shared) {
                ASSERT_EQ(table::use("KILLED", OpenMode::Shared), OpenResult::Ok);
                table::current()->goTop();
            }
            pid_t pid = fork();
            if (pid == 0) {
                table::setFileSystem(std::make_shared<KillingFileSystem>(at, at % 2 == 0));
                // (The parent's area stays as it is: its locks are the parent's.)
                table::select(0);
                if (table::use("KILLED", mode, "REBUILD") != OpenResult::Ok) _exit(3);
                if (mode == OpenMode::Shared && !table::current()->flock()) _exit(4);
                if (!table::current()->reindex()) _exit(5);
                table::current()->unlock();
                _exit(0);
            }
            int status = 0;
            waitpid(pid, &status, 0);
            ASSERT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;
            finished = WIFEXITED(status);
            cdxcheck::Report r = cdxcheck::check("KILLED.CDX", startRecords());
            EXPECT_TRUE(r.ok()) << r.text();
            // Exclusive, every third round another program works on the
            // files before the next open.
            OtherProgram other(otherSeed + static_cast<std::uint32_t>(at));
            std::vector<Table> may{start};
            if (mode == OpenMode::Exclusive && at % 3 == 0) {
                other.work();
                may = other.over(may);
            }
            SCOPED_TRACE("the other program:" + other.what());
            if (mode == OpenMode::Shared) {
                WorkArea& w = *table::current();
                EXPECT_EQ(read(w), start);
                EXPECT_EQ(w.orderCount(), 3);
                EXPECT_TRUE(w.indexConsistent());
                ASSERT_TRUE(w.appendBlank());
                put(w, {"9999", "ZNOME", 1, false}, false);
                w.unlock();
                start.push_back({"9999", "ZNOME", 1, false});
                may = {start};
                table::closeAll();
            }
            OpenResult opened = table::use("KILLED", OpenMode::Shared);
            ASSERT_TRUE(opened == OpenResult::Ok || (!other.what().empty() && opened == OpenResult::IndexDamaged)) << static_cast<int>(opened);
            if (other.clearedMark()) {
                EXPECT_EQ(opened, OpenResult::IndexDamaged);
            }
            Table now = read(*table::current());
            EXPECT_TRUE(std::find(may.begin(), may.end(), now) != may.end()) << show(now);
            rebuildIfDamaged(opened);
            if (HasFatalFailure()) return;
            WorkArea& w = *table::current();
            ASSERT_EQ(w.orderCount(), 3);
            EXPECT_FALSE(w.indexDamaged());
            EXPECT_TRUE(w.indexConsistent());
            EXPECT_TRUE(w.setOrder("CODE") && (now.empty() || w.seek(now.front().code)));
            table::closeAll();
            if (at % 4 == 0) {
                readIndependently(now);
                indexdump::expectSameOrder("KILLED");
            }
            // An exclusive open leaves what the kill left beside the table (its
            // name proves nothing of who made it), and the colleague's file.
            ASSERT_EQ(table::use("KILLED", OpenMode::Exclusive), OpenResult::Ok);
            EXPECT_EQ(base::readFile("KILLED.$CX"), "di un collega");
            table::closeAll();
            if (HasFailure()) return;
            for (const auto& e : std::filesystem::directory_iterator("."))
                if (e.path().filename().string().starts_with("KILLED.")) std::filesystem::remove(e.path());
        }
        // The rebuild took that many writes, each of them a place to die.
        EXPECT_GT(at, 8);
    }
}

// Every third round the other program is the probe (see OtherProgram).
TEST_F(Kill, AnotherProgramsWorkBetweenAKillAndTheNextOpenIsNeverUndone) {
    int rounds = 0, halfIndex = 0, probes = 0, probesLost = 0, journals = 0, halfJournaled = 0, halfBySize = 0, unreadable = 0, stopped = 0, endless = 0;
    // 3493331962: an exclusive write appending three records at once is
    // killed before it counts them; the other program appends its own over
    // the first and its end mark over the second's first byte. The third,
    // the write's alone, goes.
    // 3134857768: an exclusive commit's one write over several records,
    // killed past the first it changed and before the last; another program
    // marks a record it spans and writes its own index from the records as
    // the kill left them: the write goes back whole, and that program's
    // marks stand.
    for (std::uint32_t seed : killSeeds({96, 3493331962u, 3134857768u})) {
        std::printf("kill seed %u (replay: QUIVO_KILL_SEED=%u)\n", seed, seed);
        std::mt19937 rng(seed + 1);
        for (OpenMode mode : {OpenMode::Shared, OpenMode::Exclusive}) {
            for (int r = 0; r < 30; ++r) {
                std::uint32_t roundSeed = static_cast<std::uint32_t>(rng());
                long at = 1 + static_cast<long>(rng() % static_cast<unsigned>(kOps * (mode == OpenMode::Shared ? 12 : 6)));
                bool torn = rng() % 3 == 0, small = r % 3 == 2;
                bool probe = r % 3 == 1;
                OtherProgram other(static_cast<std::uint32_t>(rng()), probe);
                SCOPED_TRACE((mode == OpenMode::Shared ? "shared" : "exclusive") + std::string(", round seed ") + std::to_string(roundSeed) +
                             ", killed at write " + std::to_string(at) + (torn ? " (torn)" : "") + (small ? ", small cache" : ""));
                int lost = found_.lost;
                round(roundSeed, mode, at, torn, false, small, [&](Judge& j) {
                    other.work();
                    j.may = other.over(j.may);
                    j.whole = false;
                    j.markCleared = other.clearedMark();
                    j.story = "the other program:" + other.what();
                    j.readers = r % 6 == 0;
                });
                if (HasFatalFailure()) return;
                ++rounds;
                halfIndex += other.metHalfIndex();
                journals += other.metJournal();
                halfJournaled += other.metJournal() && other.metHalfIndex();
                halfBySize += other.metJournal() && other.metHalfIndexBySize();
                unreadable += other.metJournal() && other.metUnreadable();
                endless += other.metLeavesLeadingRound();
                stopped += other.readerStopped();
                probes += probe;
                probesLost += probe && found_.lost > lost;
            }
        }
    }
    std::printf("%d rounds, %d of them losing work (%d probes, %d losing work): the index found whole %d times, rebuilt %d times; the other "
                "program met the killed writer's index half written %d times\n",
                rounds, found_.lost, probes, probesLost, found_.whole, found_.rebuilt, halfIndex);
    auto share = [&](int n) { return 100.0 * n / std::max(journals, 1); };
    std::printf("%d rounds left a journal: the checker found the index unsound in %d of them (%.0f %%; %d, %.0f %%, for a program that "
                "counts records by the file's length), with pages or headers no reader gets through in %d (%.0f %%), a tag whose "
                "leaves lead round (a walk by them never ends) in %d (%.0f %%)",
                journals, halfJournaled, share(halfJournaled), halfBySize, share(halfBySize), unreadable, share(unreadable), endless, share(endless));
    if (std::getenv("QUIVO_KILL_STATS")) std::printf("; Perl's XBase index reader stopped with an error in %d (%.0f %%)", stopped, share(stopped));
    std::printf("\n");
    EXPECT_GT(found_.whole, 0);
    EXPECT_GT(found_.rebuilt, 0);
}

// Rounds of the test above that once lost work, replayed: the writer's
// round, where the kill came, and the other program's seed.
TEST_F(Kill, RoundsThatOnceLostWorkKeepEveryProgramsWork) {
    struct Case {
        const char* what;
        std::uint32_t round, other;
        OpenMode mode;
        long at;
        bool torn;
        bool probe = false;  // the other program is the probe
        bool small = false;  // the writer's cache holds few blocks
    };
    const Case cases[] = {
        // An exclusive commit writes its records at once; the kill stops
        // that write in the middle of a record, and another program marks a
        // record the write spans (a byte it kept but did not change),
        // appends and clears the counter. That record and the appended ones
        // stand, and the rest of the write goes back, the record the kill
        // split with it.
        {"a record split by the kill", 4130012893u, 1544271523u, OpenMode::Exclusive, 75, true},
        // A shared append killed before its record reached the file;
        // another program appends its own there (the first byte of the
        // first one what the append would have written) and counts them:
        // nothing is put back over them, and an independent reader finds
        // every one.
        {"records appended where a killed append was to go", 1838838742u, 2541307765u, OpenMode::Shared, 247, false},
        // An exclusive commit writes every record from the first it changed
        // to one it appends in one write; the kill stops it half-way, before
        // the count took the new record in, and another program appends
        // three records there and counts them: the write's changes in place
        // are put back, that program's records stand, and the index (which
        // never saw them) is found damaged and rebuilt.
        {"an exclusive commit cut short where another program then appended", 601062997u, 977106763u, OpenMode::Exclusive, 115, true},
        // A shared append killed with its record's first byte over the end
        // mark, the rest not written; another program appends its own
        // there: its first byte is not put back as the end mark.
        {"an end mark a killed append wrote over, where another program then appended", 2146529840u, 3218332351u, OpenMode::Shared, 58, true},
        // A write killed inside the header that ends it, the count already
        // there; another program reads that count and writes the header
        // back: the write is finished, not undone under the records that
        // program counted.
        {"the header that ends a write cut short, read by another program", 1043396102u, 2697613854u, OpenMode::Shared, 182, true},
        // An exclusive commit's one write over many records, killed
        // half-way; another program changes records it wrote as they were,
        // or had not reached: those stand, and the rest goes back.
        {"records another program changed among those a cut commit spans", 1842089407u, 1911121711u, OpenMode::Exclusive, 129, true},
        {"a record a cut commit had not reached, changed by another program", 1923155136u, 4109821441u, OpenMode::Exclusive, 90, true, true},
        // ... and one whose bytes, here and there, happen to be what the
        // write was to put there or what was there: they tell nothing of
        // where the kill stopped, and the record it split goes back.
        {"a changed record past the cut with bytes like the write's", 1196302415u, 728349089u, OpenMode::Exclusive, 54, true},
        // Another program packs the table after a write cut short: a record
        // moved up that holds, byte by byte, what the write left or had
        // there before is not taken for its own torn record, nor is a
        // record it moved for one another program changed: nothing of the
        // write is put back.
        {"a pack that moved a record byte for byte like a torn one", 996195440u, 3835418715u, OpenMode::Shared, 169, true},
        {"a pack that moved the records a cut commit spans", 3757337453u, 536869358u, OpenMode::Exclusive, 104, true},
        // A write killed in the header that counts its appends (or just
        // after it), the count already there; another program reads that
        // count, changes some of the appended records (or each of them) and
        // appends its own after them (and packs): the write stands whole,
        // each of its records once, that program's changes on them.
        {"appends a cut header counted, one of them changed by another program", 1716370270u, 2192511552u, OpenMode::Exclusive, 75, true, true},
        {"appends a cut header counted, each of them changed by another program", 2112578943u, 3284011403u, OpenMode::Exclusive, 127, true, true},
        {"appends a cut header counted, the first changed by another program", 111110197u, 1443573074u, OpenMode::Exclusive, 126, true, true},
        {"appends a header counted, the kill right after it, changed by another program", 2403283480u, 3173502685u, OpenMode::Exclusive, 127, false},
        {"a shared write's appends a cut header counted, another program's records after them", 179234749u, 2974768534u, OpenMode::Shared, 200, true},
        {"a shared write's appends a cut header counted, another program's records and pack after them", 1620254455u, 2789823856u, OpenMode::Shared, 109, true},
        // An exclusive session with a small cache, killed between two
        // commits; another program changes, appends and packs: nothing of
        // the killed session comes back over that program's work.
        {"a small cache's session killed, another program's pack after it", 3061548039u, 4128947051u, OpenMode::Exclusive, 54, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OtherProgram other(c.other, c.probe);
        round(c.round, c.mode, c.at, c.torn, false, c.small, [&](Judge& j) {
            other.work();
            j.may = other.over(j.may);
            j.whole = false;
            j.markCleared = other.clearedMark();
            j.story = "the other program:" + other.what();
            j.readers = true;
        });
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(found_.lost, 0);
}

// A writer forked to run `write` on KILLED opened as `mode`, killed at its
// write `at`: true when the kill came, false when the writer ended first
// (whole, or a failure).
bool writerKilledAt(long at, OpenMode mode, const std::function<bool(WorkArea&)>& write) {
    pid_t pid = fork();
    if (pid == 0) {
        table::setFileSystem(std::make_shared<KillingFileSystem>(at, false));
        if (table::use("KILLED", mode) != OpenResult::Ok) _exit(3);
        if (!write(*table::current())) _exit(4);
        table::closeAll();
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << "the writer ended with " << WEXITSTATUS(status);
    return !WIFEXITED(status);
}

// The index as programs other than this engine read it (the independent
// checker, and Perl's XBase index reader where it is installed), against
// the table's records as the file holds them (its header's count): each of
// the three tags holds exactly every record's key. Empty when it agrees,
// else what differs.
std::string indexAgainstRecords() {
    std::string f = testsupport::readFile("KILLED.DBF");
    const std::uint32_t n = cdxwrite::get(f, 4, 4);
    const char* names[3] = {"CODE", "NAME", "QTY"};
    std::vector<std::pair<std::string, std::uint32_t>> want[3];
    for (std::uint32_t r = 1; r <= n; ++r) {
        std::string rec = f.substr(kHeaderLength + (r - 1) * kRecordLength, kRecordLength);
        want[0].emplace_back(rec.substr(1, 6), r);
        want[1].emplace_back(rec.substr(7, 10) + rec.substr(1, 6), r);
        want[2].emplace_back(base::Str(parse(rec).qty, 8, 2), r);
    }
    cdxcheck::Report report = cdxcheck::check("KILLED.CDX", static_cast<long>(n));
    if (!report.ok()) return "checker: " + report.text();
    std::string why;
    for (int t = 0; t < 3; ++t) {
        std::sort(want[t].begin(), want[t].end());
        auto tag = std::find_if(report.tags.begin(), report.tags.end(), [&](const cdxcheck::Tag& x) { return x.name == names[t]; });
        if (tag == report.tags.end()) return std::string("checker: no tag ") + names[t];
        std::vector<std::pair<std::string, std::uint32_t>> have;
        for (const cdxcheck::Entry& e : tag->entries) have.emplace_back(e.key, e.rec);
        if (have != want[t]) why += std::string(" checker: tag ") + names[t] + " is not its records' keys;";
        if (!indexdump::available()) continue;
        std::vector<indexdump::Entry> dumped;
        std::string fail;
        if (!indexdump::dump("KILLED.CDX", names[t], 'C', dumped, fail)) {
            why += " " + fail + ";";
            continue;
        }
        bool same = dumped.size() == want[t].size();
        for (std::size_t i = 0; same && i < dumped.size(); ++i)
            same = indexdump::rtrim(dumped[i].key) == indexdump::rtrim(want[t][i].first) && dumped[i].rec == want[t][i].second;
        if (!same) why += std::string(" index_dump: tag ") + names[t] + " is not its records' keys;";
    }
    return why;
}

// Another DBF program at work between a kill of a workstation's one write
// and the next open, on the index the kill left half written, in three ways
// that once left a stale index accepted: (a) counting a shared table's
// records by the file's length, it shows the record a killed append left
// past the count as a blank new record, and the clerk fills it in (its
// bytes alone are written); (b) it changes a record's key and stops with an
// error of its own on the index, before its index change (its header not
// written either); (c) it rebuilds the index its own way from the records
// as the kill left them. The writer is killed at each of its writes in
// turn, until one ends. After the next open no stale key is accepted: an
// index the open takes for the table's is, for the independent readers,
// every record's keys; the other program's work stands (in (c) the table
// stays as its index says); an index found damaged tells the clerk and is
// rebuilt, and the readers then find every key.
TEST_F(Kill, AnotherProgramOnTheIndexAKillLeftHalfWrittenLeavesNoStaleKeyAccepted) {
    enum Case { FilledPastCount, StoppedBeforeItsKeys, RebuiltItsWay };
    for (Case kase : {FilledPastCount, StoppedBeforeItsKeys, RebuiltItsWay}) {
        int met = 0;
        for (long at = 1;; ++at) {
            SCOPED_TRACE(std::string(kase == FilledPastCount ? "(a) a record past the count filled in" : kase == StoppedBeforeItsKeys ? "(b) stopped before its keys" : "(c) its own index") +
                         ", killed at write " + std::to_string(at));
            makeTable();
            const bool killed = writerKilledAt(at, OpenMode::Shared, [&](WorkArea& w) {
                if (kase == FilledPastCount) {
                    if (!w.appendBlank()) return false;
                    put(w, {"0088", "BNOME", 88, false}, false);
                } else {
                    // A key of record 2 changes (the first four records lie
                    // outside what the stamp's digest takes in).
                    w.goTo(2);
                    if (!w.rlock()) return false;
                    put(w, {"0077", "CNOME", 77, false}, false);
                }
                w.unlock();
                return true;
            });
            if (!killed) break;
            std::string f = testsupport::readFile("KILLED.DBF"), j = testsupport::readFile("KILLED.JNL");
            const std::uint32_t count = cdxwrite::get(f, 4, 4);
            const bool journal = j.size() >= 12 && j.compare(0, 8, "QVJRNL03") == 0 && (cdxwrite::get(f, 16, 4) & 1);
            // The other program's work, and the records it is to find after.
            std::vector<std::pair<std::uint32_t, std::string>> theirs;
            Table found;
            for (std::uint32_t r = 0; r < count; ++r) found.push_back(parse(f.substr(kHeaderLength + r * kRecordLength, kRecordLength)));
            const std::uint32_t bySize = static_cast<std::uint32_t>((f.size() - kHeaderLength) / kRecordLength);
            if (kase == FilledPastCount && journal && bySize > count) {
                std::string rec = " " + base::Padr("Z001", 6) + base::Padr("ALTRO", 10) + base::Str(5, 8, 2) + "20310101T";
                theirs.emplace_back(bySize, rec);
            } else if (kase == StoppedBeforeItsKeys && journal) {
                std::string rec = f.substr(kHeaderLength + 2 * kRecordLength, kRecordLength);
                rec.replace(1, 6, base::Padr("Y999", 6));
                theirs.emplace_back(3, rec);
            } else if (kase == RebuiltItsWay && journal) {
                writeIndexItsWay(f, count);
            } else {
                for (const char* name : {"KILLED.DBF", "KILLED.CDX", "KILLED.JNL"}) std::filesystem::remove(name);
                continue;
            }
            ++met;
            if (!theirs.empty()) {
                std::fstream out("KILLED.DBF", std::ios::in | std::ios::out | std::ios::binary);
                for (const auto& [r, bytes] : theirs) {
                    out.seekp(static_cast<std::streamoff>(kHeaderLength + (r - 1) * kRecordLength));
                    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
                }
            }
            OpenResult opened = table::use("KILLED", OpenMode::Shared);
            ASSERT_TRUE(opened == OpenResult::Ok || opened == OpenResult::IndexDamaged) << static_cast<int>(opened);
            Table now = read(*table::current());
            for (const auto& [r, bytes] : theirs) {
                ASSERT_GE(now.size(), r);
                EXPECT_EQ(now[r - 1], parse(bytes)) << "record " << r << show(now);
            }
            if (kase == RebuiltItsWay) {
                EXPECT_TRUE(now == found) << show(now) << "as the other program found it:" << show(found);
            }
            table::closeAll();
            // No stale key accepted; and the index another program rebuilt
            // stays true to the table for it.
            if (opened == OpenResult::Ok || kase == RebuiltItsWay) {
                EXPECT_EQ(indexAgainstRecords(), "") << show(now);
            }
            reopenedSound(opened);
            if (HasFatalFailure()) return;
            if (at % 3 == 0) {
                EXPECT_EQ(indexAgainstRecords(), "");
                readIndependently(now);
            }
            if (HasFailure()) return;
            for (const char* name : {"KILLED.DBF", "KILLED.CDX", "KILLED.JNL"}) std::filesystem::remove(name);
        }
        EXPECT_GT(met, 0) << "no kill left what the case needs";
    }
}

// An exclusive commit of several writes (two appends, two deletes, a change
// of a key and a change of a date, in records of different blocks) killed
// at each of its writes in turn, torn or not; then another program's shared
// changes of three other records (their marks), the header written back
// with the count and the change counter it read (or the counter cleared),
// in some rounds its appends of records of its own (one, or as many as the
// commit's or more, after the records by the header's count, or after every
// record the file holds), deletes, its upkeep of the index or its own index
// written anew. The next open finds the commit whole or not at all, around
// that program's records, none of which is lost, and the index the table's
// or found damaged and rebuilt. (Killed before the header that counts the
// commit's appends, that program's records by the count it read lie over
// them: its own, or, where it read the count the kill left part way
// written, its changes of the commit's appends; where it also marks a
// record the commit changed, neither can go back: the commit stands whole
// beside its records, the commit's appends after them. Killed between two
// of the commit's blocks in place, that program's mark on a record of one
// already written, as the commit wrote it, cannot go back either: the open
// finishes the blocks the kill had not reached.)
TEST_F(Kill, AnExclusiveCommitKilledBesideAnotherProgramsChangesIsWholeOrNone) {
    constexpr int kRecords = 600;  // 120 records a block of the cache
    // How it counts the records it finds: by the header's count, or by the
    // file's length (its append then follows the commit's appends, whether
    // or not the commit counted them).
    struct Variant {
        const char* what;
        bool clearsCounter;
        int appends;  // records of its own
        TheirIndex index;
        bool small;
        bool bySize = false, deletes = false;
        // The commit's two appends lie in two blocks of the cache (two writes).
        bool twoBlocks = false;
        // Its work over the commit's where neither can go back without the
        // other's: its appends keeping most fields of the commit's (Alike);
        // the commit's appends it counted, most of their fields rewritten
        // (Rewrites); its marks on a record the commit changed, too (Ours:
        // in its last block in place; Early: in a block before, which the
        // kill may leave written with the later blocks not).
        enum Over { Apart, Alike, Rewrites, Ours, Early } over = Apart;
    };
    const Variant variants[] = {{"counter kept", false, 0, Untouched, false},
                                {"counter cleared", true, 0, Untouched, false},
                                {"an append of its own", false, 1, Untouched, false},
                                {"its index kept", false, 0, Kept, false},
                                {"its index written its way", false, 0, Anew, false},
                                {"an append, its index, the writer's blocks written out as it goes", true, 1, Anew, true},
                                {"an append after every record the file holds", false, 1, Untouched, false, true},
                                {"an append after every record the file holds, its index written its way", false, 1, Anew, false, true},
                                {"an append after every record the file holds, the counter cleared", true, 1, Untouched, false, true},
                                {"an append after every record the file holds, the commit's appends in two blocks", false, 1, Untouched, false, true, false, true},
                                {"an append after every record the file holds, its index written its way, the appends in two blocks", false, 1, Anew, false, true, false, true},
                                {"deletes", false, 0, Untouched, false, false, true},
                                {"deletes, its index written its way", false, 0, Anew, false, false, true},
                                // As many records of its own as the commit appends, or more.
                                {"two appends, the counter cleared", true, 2, Untouched, false},
                                {"two appends", false, 2, Untouched, false},
                                {"three appends", false, 3, Untouched, false},
                                {"three appends, the counter cleared", true, 3, Untouched, false},
                                {"three appends, its index written its way", false, 3, Anew, false},
                                {"two appends, its index written its way", false, 2, Anew, false},
                                {"two appends, deletes", false, 2, Untouched, false, false, true},
                                {"two appends, its index written its way, the writer's blocks written out as it goes", true, 2, Anew, true},
                                {"two appends after every record the file holds", false, 2, Untouched, false, true},
                                {"two appends keeping most fields of the commit's", false, 2, Untouched, false, false, false, false, Variant::Alike},
                                {"three appends keeping most fields of the commit's, the counter cleared", true, 3, Untouched, false, false, false, false, Variant::Alike},
                                {"the commit's appends it counted rewritten", false, 0, Untouched, false, false, false, false, Variant::Rewrites},
                                {"the commit's appends it counted rewritten, an append, its index written its way", false, 1, Anew, false, false, false, false, Variant::Rewrites},
                                {"a record the commit changed marked", false, 0, Untouched, false, false, false, false, Variant::Ours},
                                {"a record the commit changed marked, two appends", false, 2, Untouched, false, false, false, false, Variant::Ours},
                                {"a record the commit changed marked, an append, the counter cleared", true, 1, Untouched, false, false, false, false, Variant::Ours},
                                {"a record the commit changed marked, two appends, its index written its way", false, 2, Anew, false, false, false, false, Variant::Ours},
                                // Killed between two of the commit's blocks in place, a record of one
                                // already written marked (its change read, and kept, by that program).
                                {"a record of an earlier block the commit changed marked", false, 0, Untouched, false, false, false, false, Variant::Early},
                                {"a record of an earlier block the commit changed marked, the counter cleared", true, 0, Untouched, false, false, false, false, Variant::Early},
                                {"a record of an earlier block the commit changed marked, two appends", false, 2, Untouched, false, false, false, false, Variant::Early},
                                {"a record of an earlier block the commit changed marked, deletes, its index written its way", false, 0, Anew, false, false, true, false, Variant::Early},
                                {"a record of an earlier block the commit changed marked, its index kept", false, 0, Kept, false, false, false, false, Variant::Early}};
    int kills = 0, cutOvers = 0, overAppendsMet = 0, betweenBlocksMet = 0;
    for (const Variant& v : variants) {
        for (long at = 1;; ++at) {
            // Torn at every other write, the variants in turn on either side
            // (a write met torn in one variant is met whole in the next).
            const bool torn = (at + (&v - variants)) % 2 == 0;
            SCOPED_TRACE(std::string(v.what) + ", killed at write " + std::to_string(at) + (torn ? " (torn)" : ""));
            const int records = v.twoBlocks ? kRecords - 1 : kRecords;
            const Table before = makeTable(records, lettered);
            Table after = before;
            after[9].deleted = after[370].deleted = true;
            after[250].name = "ZNOME";
            after[490].day = "20300615";
            after.push_back({"N001", "NUOVO", 7, false});
            after.push_back({"N002", "NUOVO", 8, false});
            pid_t pid = fork();
            if (pid == 0) {
                table::setFileSystem(std::make_shared<KillingFileSystem>(at, torn));
                if (v.small) table::setCacheBounds({6, 4096});
                if (table::use("KILLED", OpenMode::Exclusive) != OpenResult::Ok) _exit(3);
                WorkArea& w = *table::current();
                for (std::uint32_t r : {10u, 371u}) {
                    w.goTo(r);
                    w.deleteRecord();
                }
                w.goTo(251);
                w.fieldPut("NAME", std::string("ZNOME"));
                w.goTo(491);
                w.fieldPut("DAY", base::Date::fromYmd(2030, 6, 15));
                for (int i : {0, 1}) put(w, after[static_cast<std::size_t>(records + i)], true);
                w.commit();
                _exit(0);
            }
            int status = 0;
            waitpid(pid, &status, 0);
            ASSERT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;
            if (WIFEXITED(status)) break;
            ++kills;
            // The other program: the records by the header's count, its
            // marks on records 11, 150 and 492 (the first and last in blocks
            // the commit writes, the other in one it does not), perhaps a
            // record of its own, perhaps its index written anew.
            std::string f = testsupport::readFile("KILLED.DBF");
            const std::uint32_t count =
                v.bySize ? static_cast<std::uint32_t>((f.size() - kHeaderLength) / kRecordLength) : cdxwrite::get(f, 4, 4);
            std::vector<std::pair<std::uint32_t, std::string>> theirs;
            const std::uint32_t held = static_cast<std::uint32_t>(records);
            std::vector<std::uint32_t> marked{11u, 150u, 492u};
            // (Record 491: the commit changed its date; the marks keep it as read.)
            if (v.over == Variant::Ours) marked.push_back(491u);
            // (Record 251: the commit changed its name, in the block before
            // the one of record 371.)
            if (v.over == Variant::Early) marked.push_back(251u);
            const auto recordIn = [&](std::uint32_t r) { return parse(f.substr(kHeaderLength + (r - 1) * kRecordLength, kRecordLength)); };
            // Its change of a record the commit wrote, the commit's records
            // in a later block not written yet: a half commit unless the
            // open finishes it.
            if (v.over == Variant::Early && recordIn(251).name == "ZNOME" && !(recordIn(371).deleted && recordIn(491).day == "20300615")) ++betweenBlocksMet;
            for (std::uint32_t r : marked) {
                std::string rec = f.substr(kHeaderLength + (r - 1) * kRecordLength, kRecordLength);
                if (r != 491) rec.replace(25, 8, "2031" + base::StrZero(static_cast<int>(r % 12) + 1, 2) + "01");
                rec[33] = 'T';
                if (v.deletes && r != 492) rec[0] = '*';
                theirs.emplace_back(r, rec);
            }
            // The commit's appends it counted (it read the count the kill
            // left part way written), their code, name and quantity its own.
            for (std::uint32_t r = held + 1; v.over == Variant::Rewrites && r <= count; ++r)
                theirs.emplace_back(r, " " + base::Padr("W00" + std::to_string(r - held), 6) + base::Padr("RIFATTO", 10) + base::Str(40, 8, 2) +
                                           f.substr(kHeaderLength + (r - 1) * kRecordLength + 25, 9));
            for (int i = 0; i < v.appends; ++i)
                theirs.emplace_back(count + 1 + static_cast<std::uint32_t>(i),
                                    " " + base::Padr("X00" + std::to_string(i + 1), 6) + base::Padr(v.over == Variant::Alike ? "NUOVO" : "ALTRO", 10) +
                                        base::Str(v.over == Variant::Alike ? 7 + i : 3 + i, 8, 2) + "20310101T");
            writeTheirWork(f, theirs, count, v.appends, v.clearsCounter, v.index);
            // The tables the open may find: the commit none or all, with
            // the other program's work over it (it appends at the count it
            // read: past the commit's records when the commit had counted
            // them, else where they were; it changes in place the records
            // it counted). over(base, kept): base's records to `kept`, that
            // program's over them, then the rest of base's after its own.
            auto over = [&](const Table& base, std::size_t kept) {
                Table t(base.begin(), base.begin() + static_cast<std::ptrdiff_t>(kept));
                for (const auto& [r, rec] : theirs) {
                    Rec x = parse(rec);
                    if (r == 491 && v.over == Variant::Ours) x = base[490], x.flag = 'T';
                    if (r == 251 && v.over == Variant::Early) x = {base[250].code, base[250].name, base[250].qty, x.deleted, x.day, x.flag};
                    if (r <= count && r <= t.size()) t[r - 1] = x;
                    else t.push_back(x);
                }
                t.insert(t.end(), base.begin() + static_cast<std::ptrdiff_t>(kept), base.end());
                return t;
            };
            const Table none = over(before, held), all = over(after, after.size());
            // Its records over the commit's appends, its own or its changes
            // of them, no byte tells which: the commit stands whole beside
            // them, its appends after them. Undone, the commit would leave
            // the changes of its appends that program counted.
            const bool overAppends = (count < held + 2 && count + static_cast<std::uint32_t>(v.appends) > held) || (v.over == Variant::Rewrites && count > held);
            const bool undoneLeavesTheirs = v.over == Variant::Rewrites && count > held;
            overAppendsMet += overAppends;
            OpenResult opened = table::use("KILLED", OpenMode::Shared);
            ASSERT_TRUE(opened == OpenResult::Ok || opened == OpenResult::IndexDamaged) << static_cast<int>(opened);
            Table now = read(*table::current());
            auto differs = [&](const Table& want) { return differing(want, now); };
            // Counting by the file's length, it may count the commit's first
            // append and write its record over the second, which the kill
            // cut (or had not written): the commit stands whole, its append
            // that program did not count after that program's record (no
            // record of another program is ever moved to take one back).
            const bool cutOver = v.bySize && count > held && count < held + 2;
            if (cutOver) {
                ++cutOvers;
                const Table overCut = over(after, count);
                EXPECT_TRUE(now == overCut) << "records unlike the commit whole around that program's record:" << differs(overCut);
            } else {
                const Table beside = over(after, held);
                EXPECT_TRUE((now == none && !undoneLeavesTheirs) || now == all || (overAppends && now == beside))
                    << "records unlike the commit undone:" << differs(none) << "; unlike it whole:" << differs(all)
                    << "; unlike it whole beside that program's records:" << differs(beside);
            }
            closedSound(opened);
            if (HasFailure()) return;
            for (const char* name : {"KILLED.DBF", "KILLED.CDX", "KILLED.JNL"}) std::filesystem::remove(name);
        }
    }
    EXPECT_GT(kills, 30);
    EXPECT_GT(cutOvers, 0) << "no kill left the commit's first append counted and the second cut";
    EXPECT_GT(overAppendsMet, 0) << "no kill left that program's records over the commit's appends";
    EXPECT_GT(betweenBlocksMet, 0) << "no kill left a block of the commit written, a later one not, and that program's change in the first";
}

// An exclusive session larger than its cache (the smallest bound: one block
// of records), which changes records in five blocks and appends two, so the
// cache lets blocks of its changes go before the commit; killed at each of
// its writes in turn, torn or not, before its commit and in it. Then another
// program marks two records of a block the session let go (one the session
// changed, one it did not), perhaps deletes them, appends a record of its
// own (after the records by the header's count, or after every record the
// file holds), keeps the index or writes its own anew. Killed before the
// commit, the next open finds every record as it was before the session,
// with that program's work, and nothing of the session; killed in the
// commit, the commit whole or not at all around that program's work (the
// marked record the session changed perhaps as that program left it). The
// index is the table's, or found damaged, the clerk told, and rebuilt.
TEST_F(Kill, AnExclusiveSessionWhoseCacheFilledLeavesNothingOfItWhenKilledBeforeItsCommit) {
    constexpr int kRecords = 600;  // 120 records a block of the cache
    struct Variant {
        const char* what;
        bool clearsCounter = false;
        bool deletes = false;
        int appends = 0;
        bool bySize = false;
        TheirIndex index = Untouched;
    };
    const Variant variants[] = {{"marks"},
                                {"marks, the counter cleared", true},
                                {"deletes", false, true},
                                {"an append of its own", false, false, 1},
                                {"an append after every record the file holds, the counter cleared", true, false, 1, true},
                                {"its index kept", false, false, 0, false, Kept},
                                {"deletes, an append, its index written its way", false, true, 1, false, Anew}};
    int beforeCommit = 0, inCommit = 0;
    for (const Variant& v : variants) {
        for (long at = 1;; ++at) {
            const bool torn = (at + (&v - variants)) % 2 == 0;
            SCOPED_TRACE(std::string(v.what) + ", killed at write " + std::to_string(at) + (torn ? " (torn)" : ""));
            const Table before = makeTable(kRecords, lettered);
            Table after = before;
            after[9].deleted = true;
            after[129].name = "ZNOME";
            after[250].name = "YNOME";
            after[370].qty = 77;
            after[490].day = "20300615";
            after.push_back({"N001", "NUOVO", 7, false});
            after.push_back({"N002", "NUOVO", 8, false});
            int signal[2];
            ASSERT_EQ(::pipe(signal), 0);
            pid_t pid = fork();
            if (pid == 0) {
                ::close(signal[0]);
                table::setFileSystem(std::make_shared<KillingFileSystem>(at, torn));
                table::setCacheBounds({6, 4096});
                if (table::use("KILLED", OpenMode::Exclusive) != OpenResult::Ok) _exit(3);
                WorkArea& w = *table::current();
                w.goTo(10);
                w.deleteRecord();
                w.goTo(130);
                w.fieldPut("NAME", std::string("ZNOME"));
                w.goTo(251);
                w.fieldPut("NAME", std::string("YNOME"));
                w.goTo(371);
                w.fieldPut("QTY", 77.0);
                w.goTo(491);
                w.fieldPut("DAY", base::Date::fromYmd(2030, 6, 15));
                for (int i : {0, 1}) put(w, after[static_cast<std::size_t>(kRecords + i)], true);
                // The commit begins.
                if (::write(signal[1], "c", 1) != 1) _exit(6);
                w.commit();
                _exit(0);
            }
            ::close(signal[1]);
            int status = 0;
            waitpid(pid, &status, 0);
            char sign = 0;
            const bool committing = ::read(signal[0], &sign, 1) == 1;
            ::close(signal[0]);
            ASSERT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;
            if (WIFEXITED(status)) break;
            (committing ? inCommit : beforeCommit)++;
            // The other program: its marks on records 130 (the session
            // changed its name) and 140, both in the session's second block.
            std::string f = testsupport::readFile("KILLED.DBF");
            const std::uint32_t held = kRecords;
            const std::uint32_t count =
                v.bySize ? static_cast<std::uint32_t>((f.size() - kHeaderLength) / kRecordLength) : cdxwrite::get(f, 4, 4);
            std::vector<std::pair<std::uint32_t, std::string>> theirs;
            for (std::uint32_t r : {130u, 140u}) {
                std::string rec = f.substr(kHeaderLength + (r - 1) * kRecordLength, kRecordLength);
                rec.replace(25, 8, "20310301");
                rec[33] = 'T';
                if (v.deletes) rec[0] = '*';
                theirs.emplace_back(r, rec);
            }
            for (int i = 0; i < v.appends; ++i)
                theirs.emplace_back(count + 1 + static_cast<std::uint32_t>(i), " " + base::Padr("X00" + std::to_string(i + 1), 6) + base::Padr("ALTRO", 10) +
                                                                                 base::Str(3 + i, 8, 2) + "20310101T");
            writeTheirWork(f, theirs, count, v.appends, v.clearsCounter, v.index);
            // base's first `kept` records, that program's over them (its
            // marks keep the rest of record 130 as base has it, or, given up
            // by the commit, as before it), then the rest of base's.
            auto over = [&](const Table& base, std::size_t kept, bool givenUp) {
                Table t(base.begin(), base.begin() + static_cast<std::ptrdiff_t>(kept));
                for (const auto& [r, rec] : theirs) {
                    Rec x = parse(rec);
                    if (r <= 140) {
                        const Rec& was = givenUp ? before[r - 1] : base[r - 1];
                        x = {was.code, was.name, was.qty, x.deleted, x.day, x.flag};
                    }
                    if (r <= count && r <= t.size()) t[r - 1] = x;
                    else t.push_back(x);
                }
                t.insert(t.end(), base.begin() + static_cast<std::ptrdiff_t>(kept), base.end());
                return t;
            };
            const Table none = over(before, held, false);
            OpenResult opened = table::use("KILLED", OpenMode::Shared);
            ASSERT_TRUE(opened == OpenResult::Ok || opened == OpenResult::IndexDamaged) << static_cast<int>(opened);
            Table now = read(*table::current());
            auto differs = [&](const Table& want) { return differing(want, now); };
            if (!committing) {
                EXPECT_TRUE(now == none) << "records unlike the table before the session, with that program's work:" << differs(none) << show(now);
            } else {
                bool whole = now == none;
                for (std::size_t kept : {std::size_t{held}, std::size_t{count}, after.size()})
                    for (bool givenUp : {false, true}) whole = whole || (kept <= after.size() && now == over(after, kept, givenUp));
                EXPECT_TRUE(whole) << "records unlike the commit undone:" << differs(none) << "; unlike it whole:" << differs(over(after, after.size(), false));
            }
            closedSound(opened);
            if (HasFailure()) return;
            for (const char* name : {"KILLED.DBF", "KILLED.CDX", "KILLED.JNL"}) std::filesystem::remove(name);
        }
    }
    EXPECT_GT(beforeCommit, 20) << "few kills before the commit";
    EXPECT_GT(inCommit, 5) << "few kills in the commit";
}

// Empty when, for the independent checker (every tag's sibling links
// followed both ways) and for index_dump, each tag of KILLED.CDX holds each
// record of the table's count once and none past it; else what differs.
std::string indexNamesEveryRecordOnce() {
    std::string f = testsupport::readFile("KILLED.DBF");
    const std::uint32_t n = cdxwrite::get(f, 4, 4);
    cdxcheck::Report report = cdxcheck::check("KILLED.CDX", static_cast<long>(n));
    if (!report.ok()) return "checker: " + report.text();
    if (!indexdump::available()) return "";
    std::string why;
    for (const char* name : {"CODE", "NAME", "QTY"}) {
        std::vector<indexdump::Entry> dumped;
        std::string fail;
        if (!indexdump::dump("KILLED.CDX", name, 'C', dumped, fail)) {
            why += " " + fail + ";";
            continue;
        }
        std::vector<std::uint32_t> recs;
        for (const indexdump::Entry& e : dumped) recs.push_back(e.rec);
        std::sort(recs.begin(), recs.end());
        std::vector<std::uint32_t> want(n);
        for (std::uint32_t r = 0; r < n; ++r) want[r] = r + 1;
        if (recs != want) why += std::string(" index_dump: tag ") + name + " does not name each record once;";
    }
    return why;
}

// A workstation's append killed at each of its writes in turn, shared and
// alone, leaves its record past the count; another DBF program that counts
// records by the file's length then takes that record into its index: (a)
// it rebuilds the index from every record the length holds, (b) its upkeep
// puts the record's keys into the index as it finds it. After the next open
// no index names a record that is gone: the record stands, counted, and for
// the independent readers every tag holds each record once (the rebuilt
// one: exactly every record's keys).
TEST_F(Kill, AnotherProgramsIndexOfTheRecordAKilledAppendLeftNamesNoRecordGone) {
    enum Way { Rebuilt, Upkept };
    for (OpenMode mode : {OpenMode::Shared, OpenMode::Exclusive}) {
        for (Way way : {Rebuilt, Upkept}) {
            int met = 0;
            for (long at = 1;; ++at) {
                SCOPED_TRACE(std::string(mode == OpenMode::Shared ? "shared" : "exclusive") + (way == Rebuilt ? ", rebuilt" : ", upkept") +
                             ", killed at write " + std::to_string(at));
                makeTable();
                const bool killed = writerKilledAt(at, mode, [&](WorkArea& w) {
                    if (!w.appendBlank()) return false;
                    put(w, {"0088", "BNOME", 88, false}, false);
                    if (mode == OpenMode::Shared) w.unlock();
                    else w.commit();
                    return true;
                });
                if (!killed) break;
                auto removeAll = [] {
                    for (const char* name : {"KILLED.DBF", "KILLED.CDX", "KILLED.JNL"}) std::filesystem::remove(name);
                };
                const std::string f = testsupport::readFile("KILLED.DBF");
                const std::uint32_t count = cdxwrite::get(f, 4, 4);
                const std::uint32_t bySize = static_cast<std::uint32_t>((f.size() - kHeaderLength) / kRecordLength);
                if (bySize <= count) {
                    removeAll();
                    continue;
                }
                const std::string past = f.substr(kHeaderLength + (bySize - 1) * kRecordLength, kRecordLength);
                if (way == Rebuilt) {
                    writeIndexItsWay(f, bySize);
                } else {
                    // Its upkeep: the index's entries as it finds them, and
                    // the record's keys where a tag lacks the record.
                    cdxcheck::Report found = cdxcheck::check("KILLED.CDX", -1);
                    if (!found.ok() || found.tags.size() != 3) {
                        removeAll();
                        continue;
                    }
                    std::vector<cdxwrite::Tag> tags;
                    const std::string keys[3] = {past.substr(1, 6), past.substr(7, 10) + past.substr(1, 6), base::Str(parse(past).qty, 8, 2)};
                    for (const cdxcheck::Tag& t : found.tags) {
                        cdxwrite::Tag w{t.name, t.keyExpression, t.condition, t.unique, t.descending, t.keyLength, ' ', {}};
                        bool held = false;
                        for (const cdxcheck::Entry& e : t.entries) {
                            w.entries.push_back({e.key, e.rec});
                            held = held || e.rec == bySize;
                        }
                        const int k = t.name == "CODE" ? 0 : t.name == "NAME" ? 1 : 2;
                        if (!held) w.entries.push_back({keys[k], bySize});
                        tags.push_back(std::move(w));
                    }
                    cdxwrite::save("KILLED.CDX", cdxwrite::write(tags));
                }
                ++met;
                OpenResult opened = table::use("KILLED", OpenMode::Shared);
                ASSERT_TRUE(opened == OpenResult::Ok || opened == OpenResult::IndexDamaged) << static_cast<int>(opened);
                Table now = read(*table::current());
                table::closeAll();
                ASSERT_EQ(now.size(), bySize) << show(now);
                EXPECT_EQ(now.back(), parse(past));
                EXPECT_EQ(indexNamesEveryRecordOnce(), "") << show(now);
                if (way == Rebuilt) {
                    EXPECT_EQ(indexAgainstRecords(), "") << show(now);
                }
                reopenedSound(opened);
                if (HasFailure()) return;
                removeAll();
            }
            EXPECT_GT(met, 0) << "no kill left a record past the count";
        }
    }
}

// Another program's index with a UNIQUE tag kept as keys change (each key
// once, the entry of the record that had it first, taken out with the
// record that changed it and not put back for another record that has it:
// here key 0001 of records 2 and 4 has no entry since record 1 left it). A
// workstation's change of a record killed at each of its writes in turn:
// the next open puts the write back and takes the index for the table's (no
// "Indice danneggiato"), the unique tag still each key once, its entries
// their records' keys.
TEST_F(Kill, AUniqueTagKeptAsKeysChangeIsStillTheTablesAfterAKill) {
    int met = 0;
    for (long at = 1;; ++at) {
        SCOPED_TRACE("killed at write " + std::to_string(at));
        ASSERT_TRUE(table::create("KILLED", sampleFields()));
        ASSERT_EQ(table::use("KILLED", OpenMode::Exclusive), OpenResult::Ok);
        const std::vector<std::string> codes{"0009", "0001", "0002", "0001", "0003", "0004", "0005", "0006"};
        for (std::size_t i = 0; i < codes.size(); ++i) put(*table::current(), {codes[i], "ANOME", static_cast<int>(i), false}, true);
        table::closeAll();
        std::string f = testsupport::readFile("KILLED.DBF");
        f[28] = 1;
        testsupport::writeFile("KILLED.DBF", f);
        std::vector<cdxwrite::Tag> tags{{"CODE", "CODE", "", true, false, 6, ' ', {}},
                                        {"NAME", "NAME+CODE", "", false, false, 16, ' ', {}}};
        std::set<std::string> held;
        for (std::uint32_t r = 1; r <= codes.size(); ++r) {
            std::string rec = f.substr(kHeaderLength + (r - 1) * kRecordLength, kRecordLength);
            if (codes[r - 1] != "0001" && held.insert(rec.substr(1, 6)).second) tags[0].entries.push_back({rec.substr(1, 6), r});
            tags[1].entries.push_back({rec.substr(7, 10) + rec.substr(1, 6), r});
        }
        cdxwrite::save("KILLED.CDX", cdxwrite::write(tags));
        const bool killed = writerKilledAt(at, OpenMode::Shared, [](WorkArea& w) {
            w.goTo(6);
            if (!w.rlock()) return false;
            put(w, {"0077", "CNOME", 77, false}, false);
            w.unlock();
            return true;
        });
        if (!killed) break;
        const std::string j = testsupport::readFile("KILLED.JNL");
        met += j.size() >= 12 && j.compare(0, 8, "QVJRNL03") == 0;
        EXPECT_EQ(table::use("KILLED", OpenMode::Shared), OpenResult::Ok);
        Table now = read(*table::current());
        table::closeAll();
        ASSERT_EQ(now.size(), codes.size());
        EXPECT_TRUE(now[5].code == "0004" || now[5].code == "0077") << show(now);
        cdxcheck::Report report = cdxcheck::check("KILLED.CDX", -1);
        ASSERT_TRUE(report.ok()) << report.text();
        for (const cdxcheck::Entry& e : report.tags[0].entries) EXPECT_EQ(base::Trim(e.key), now[e.rec - 1].code) << "record " << e.rec;
        if (HasFailure()) return;
        for (const char* name : {"KILLED.DBF", "KILLED.CDX", "KILLED.JNL"}) std::filesystem::remove(name);
    }
    EXPECT_GT(met, 0) << "no kill left a journal";
}

// The journal of the release before: the same header under the mark
// "QVJRNL02" (or "QVJRNL01"), then entries of whole 512-byte pages as they
// stood when the write began (the write's number, target, length, offset,
// sum, pad, then the bytes), nothing of what the write put there. Sums, from
// the layout: a running value h from seed ^ 0x9E3779B97F4A7C15 that takes
// each 8-byte word (low byte first) as h = (h ^ w) * 0x100000001B3, h ^= h
// >> 29, then each byte short of a word as h = (h ^ b) * 0x100000001B3, then
// h ^= h >> 32, its low 32 bits. The header's over its first 20 bytes from
// seed 0x4A; an entry's over its head's first 24 bytes from seed 0x51 and
// then its bytes from that sum: in one chain ("01"), or ("02") in four, word
// i of them in chain i mod 4 (chain j from the head's sum plus j) while four
// words are left, the three chains' values then taken by the first as
// words, and it the rest.
std::uint64_t word(std::uint64_t h, const char* p) {
    std::uint64_t w = 0;
    for (int b = 7; b >= 0; --b) w = (w << 8) | static_cast<unsigned char>(p[b]);
    h = (h ^ w) * 0x100000001B3ull;
    return h ^ (h >> 29);
}
std::uint32_t sumFrom(std::uint64_t h, const char* p, std::size_t i, std::size_t n) {
    for (; i + 8 <= n; i += 8) h = word(h, p + i);
    for (; i < n; ++i) h = (h ^ static_cast<unsigned char>(p[i])) * 0x100000001B3ull;
    h ^= h >> 32;
    return static_cast<std::uint32_t>(h);
}
std::uint64_t start(std::uint64_t seed) { return seed ^ 0x9E3779B97F4A7C15ull; }
std::uint32_t chainSum(const char* p, std::size_t n, std::uint64_t seed) { return sumFrom(start(seed), p, 0, n); }
std::uint32_t chainsSum(const char* p, std::size_t n, std::uint64_t seed) {
    std::uint64_t h[4] = {start(seed), start(seed + 1), start(seed + 2), start(seed + 3)};
    std::size_t i = 0;
    for (; i + 32 <= n; i += 32)
        for (int j = 0; j < 4; ++j) h[j] = word(h[j], p + i + 8 * static_cast<std::size_t>(j));
    std::uint64_t f = h[0];
    for (int j = 1; j < 4; ++j) {
        char w[8];
        for (int b = 0; b < 8; ++b) w[b] = static_cast<char>((h[j] >> (8 * b)) & 0xFF);
        f = word(f, w);
    }
    return sumFrom(f, p, i, n);
}

// Rewrites the journal of a write cut short on KILLED as the release before
// wrote it: the pages the write changed in place, and the table's header
// page, as they were (the bytes this release's journal kept, over the files
// as they are). True when it names the table's odd counter.
bool toEarlierJournal(bool chains) {
    std::string j = testsupport::readFile("KILLED.JNL");
    std::string was[2] = {testsupport::readFile("KILLED.DBF"), testsupport::readFile("KILLED.CDX")};
    if (j.size() < 24 || was[0].size() < 32 || j.compare(0, 8, "QVJRNL03") != 0) return false;
    std::uint32_t counter = cdxwrite::get(was[0], 16, 4);
    if (!(counter & 1) || cdxwrite::get(j, 8, 4) != counter) return false;
    // This release's entries: head of 32 bytes (number; kind: the file, then
    // 0 bytes before, 1 bytes after, 2 bytes appended, 3 bytes found, 4
    // bytes before and after, then two bytes of the change's number; length,
    // offset, sum, pad), then the bytes (for bytes appended, their sum; for
    // bytes before and after, both, one after the other).
    std::set<std::pair<int, std::uint64_t>> pages{{0, 0}};
    for (std::size_t at = 24; at + 32 <= j.size();) {
        std::uint32_t kind = cdxwrite::get(j, at + 8, 4), len = cdxwrite::get(j, at + 12, 4), off = cdxwrite::get(j, at + 16, 4);
        int target = static_cast<int>(kind & 0xFF);
        std::uint32_t what = kind >> 8 & 0xFF;
        std::size_t body = what == 2 ? 4 : what == 4 ? 2 * len : len;
        if (j.compare(at, 8, j, 12, 8) != 0 || target > 1 || at + 32 + body > j.size()) break;
        if (what == 0 || what == 4) was[target].replace(off, len, j, at + 32, len);
        if (what == 1 || what == 4) {
            for (std::uint64_t p = off / 512; p * 512 < std::min<std::uint64_t>(off + len, was[target].size()); ++p) pages.insert({target, p});
        }
        at += 32 + body;
    }
    std::string old = j.substr(0, 24);
    old.replace(0, 8, chains ? "QVJRNL02" : "QVJRNL01");
    cdxwrite::put(old, 20, chainSum(old.data(), 20, 0x4A), 4);
    for (auto [target, p] : pages) {
        std::string page = was[target].substr(p * 512, 512);
        std::string e = j.substr(12, 8) + std::string(24, '\0');
        cdxwrite::put(e, 8, static_cast<std::uint32_t>(target), 4);
        cdxwrite::put(e, 12, static_cast<std::uint32_t>(page.size()), 4);
        cdxwrite::put(e, 16, static_cast<std::uint32_t>(p * 512), 4);
        std::uint32_t head = chainSum(e.data(), 24, 0x51);
        cdxwrite::put(e, 24, chains ? chainsSum(page.data(), page.size(), head) : chainSum(page.data(), page.size(), head), 4);
        old += e + page;
    }
    testsupport::writeFile("KILLED.JNL", old);
    return true;
}

// A workstation of the release before killed half-way, the program then
// upgraded: the next open puts its journal back when the files show that
// the write had changed nothing yet, and otherwise judges the index against
// the table as it stands (rebuilt, the clerk told).
TEST_F(Kill, AJournalTheReleaseBeforeLeftIsPutBackOnlyOverWhatItKept) {
    std::mt19937 rng(1960);
    int due = 0;
    for (int r = 0; r < 16; ++r) {
        long at = 1 + static_cast<long>(rng() % static_cast<unsigned>(kOps * 12));
        SCOPED_TRACE("killed at write " + std::to_string(at));
        round(static_cast<std::uint32_t>(rng()), OpenMode::Shared, at, false, false, false, [&](Judge& j) {
            due += toEarlierJournal(r % 2 == 0);
            j.whole = false;
        });
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(due, 0);
    EXPECT_GT(found_.whole, 0);
    EXPECT_GT(found_.rebuilt, 0);
}

} // namespace
