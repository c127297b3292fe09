// Bounded memory: records and index nodes that leave their caches and come
// back unchanged, and index rebuilds that sort through a scratch file.
#include <algorithm>
#include <filesystem>
#include <map>
#include <random>

#include "cdx_checker.hpp"
#include "cdx_writer.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/macro/compile.hpp"
#include "platform/table/node_cache.hpp"
#include "support/full_disk.hpp"
#include "table_fixture.hpp"

namespace {

using table::OpenMode;
using table::OpenResult;
using table::WorkArea;

struct Bounds {
    explicit Bounds(table::CacheBounds b) { table::setCacheBounds(b); }
    ~Bounds() { table::setCacheBounds({}); }
};

class Memory : public TableTest {
protected:
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    // A scratch file beside the table, or a folder of the sort's left in
    // the private folder.
    bool scratchLeft() const {
        for (auto& e : std::filesystem::directory_iterator(dir_.path()))
            if (e.path().filename().string().find('$') != std::string::npos) return true;
        if (const auto own = base::privateFolder())
            for (auto& e : std::filesystem::directory_iterator(*own))
                if (e.path().filename().string().starts_with("ordina")) return true;
        return false;
    }
};

// A few thousand records through caches of eight nodes and two record blocks
// (changed nodes are written when they leave, in any order, changed blocks of
// an exclusive session kept aside until the commit): every
// field as the model has it, in the table and through each order, and again
// after a reopen with the usual caches.
TEST_F(Memory, RecordsAndNodesLeaveTheirCachesAndComeBackUnchanged) {
    for (OpenMode mode : {OpenMode::Exclusive, OpenMode::Shared}) {
        SCOPED_TRACE(mode == OpenMode::Shared ? "shared" : "exclusive");
        table::closeAll();
        std::map<std::uint32_t, std::pair<std::string, std::string>> model;
        {
            Bounds small({8, 8192});
            ASSERT_TRUE(table::create("BIG", {{"CODE", 'C', 12, 0}, {"NAME", 'C', 40, 0}}));
            ASSERT_EQ(table::use("BIG", OpenMode::Exclusive), OpenResult::Ok);
            ASSERT_TRUE(table::current()->createTags({{"CODE", "CODE"}, {"NAME", "NAME+CODE"}}));
            table::closeAll();
            ASSERT_EQ(table::use("BIG", mode), OpenResult::Ok);
            WorkArea& w = *table::current();
            std::mt19937 rng(5);
            auto text = [&](std::size_t n) {
                std::string s(1 + rng() % n, 'A');
                for (auto& c : s) c = static_cast<char>('A' + rng() % 26);
                return s;
            };
            for (std::uint32_t i = 1; i <= 3000; ++i) {
                ASSERT_TRUE(w.appendBlank());
                model[i] = {text(12), text(40)};
                w.fieldPut("CODE", model[i].first);
                w.fieldPut("NAME", model[i].second);
                w.unlock();
            }
            for (int k = 0; k < 600; ++k) {
                std::uint32_t r = 1 + rng() % 3000;
                w.goTo(r);
                ASSERT_TRUE(w.rlock());
                if (k % 2) w.fieldPut("CODE", model[r].first = text(12));
                else w.fieldPut("NAME", model[r].second = text(40));
                w.unlock();
            }
            for (std::uint32_t r = 1; r <= 3000; r += 7) {
                w.goTo(r);
                EXPECT_EQ(base::Trim(w.fieldGet("CODE").text()), model[r].first) << r;
                EXPECT_EQ(base::Trim(w.fieldGet("NAME").text()), model[r].second) << r;
            }
            EXPECT_TRUE(w.indexConsistent());
            table::closeAll();
        }
        ASSERT_EQ(table::use("BIG", mode), OpenResult::Ok);
        WorkArea& w = *table::current();
        for (auto& [r, fields] : model) {
            w.goTo(r);
            ASSERT_EQ(base::Trim(w.fieldGet("CODE").text()), fields.first) << r;
            ASSERT_EQ(base::Trim(w.fieldGet("NAME").text()), fields.second) << r;
        }
        EXPECT_TRUE(w.indexConsistent());
        table::closeAll();
        cdxcheck::Report rep = cdxcheck::check(path("BIG.CDX"), 3000);
        EXPECT_TRUE(rep.ok()) << rep.text();
    }
}

// An exclusive session changes records all over a table, and appends many,
// through a cache of two blocks: until its commit the table's file holds none
// of the changes,
// and every read meets them (a record read by its number, a walk reading
// ahead in batches, the records of a round of keys read first, a seek); the
// commit writes them all, and the index holds their keys.
// BIG: records of CODE C12 (a shuffle of their numbers) and NAME C40
// ("OLD" and the number), tagged on both, closed; `names` as they are.
constexpr std::uint32_t kBigRecords = 3000;
constexpr std::size_t kBigHeader = 32 + 2 * 32 + 1, kBigLength = 1 + 12 + 40;
std::string bigCode(std::uint32_t r) { return base::StrZero(static_cast<int>((r * 1297) % kBigRecords), 12); }
void makeBig(std::vector<std::string>& names) {
    names.assign(kBigRecords + 1, {});
    ASSERT_TRUE(table::create("BIG", {{"CODE", 'C', 12, 0}, {"NAME", 'C', 40, 0}}));
    ASSERT_EQ(table::use("BIG", OpenMode::Exclusive), OpenResult::Ok);
    for (std::uint32_t r = 1; r <= kBigRecords; ++r) {
        ASSERT_TRUE(table::current()->appendBlank());
        table::current()->fieldPut("CODE", bigCode(r));
        table::current()->fieldPut("NAME", names[r] = "OLD" + std::to_string(r));
    }
    ASSERT_TRUE(table::current()->createTags({{"CODE", "CODE"}, {"NAME", "NAME+CODE"}}));
    table::closeAll();
}
// The NAME of record r as the data file's bytes f hold it.
std::string bigName(const std::string& f, std::uint32_t r) { return base::Trim(f.substr(kBigHeader + (r - 1) * kBigLength + 13, 40)); }

TEST_F(Memory, AnExclusiveSessionsChangesLetGoReachTheTableOnlyAtItsCommit) {
    constexpr std::uint32_t kRecords = kBigRecords;
    constexpr std::size_t kHeader = kBigHeader;
    std::vector<std::string> names;
    makeBig(names);
    if (HasFatalFailure()) return;
    const std::string before = testsupport::readFile(dir_ / "BIG.DBF");
    Bounds small({8, 8192});
    ASSERT_EQ(table::use("BIG", OpenMode::Exclusive), OpenResult::Ok);
    WorkArea& w = *table::current();
    std::vector<base::Value> codes;
    for (std::uint32_t r = 1; r <= kRecords; r += 7) {
        w.goTo(r);
        w.fieldPut("NAME", names[r] = "NEW" + std::to_string(r));
        codes.emplace_back(bigCode(r));
    }
    // And appends of many blocks.
    constexpr std::uint32_t kAdded = 700;
    names.resize(kRecords + kAdded + 1);
    for (std::uint32_t r = kRecords + 1; r <= kRecords + kAdded; ++r) {
        ASSERT_TRUE(w.appendBlank());
        w.fieldPut("CODE", base::StrZero(static_cast<int>(r), 12));
        w.fieldPut("NAME", names[r] = "ADD" + std::to_string(r));
    }
    w.goTo(1);
    auto holds = [&](std::uint32_t r) { return base::Trim(w.fieldGet("NAME").text()) == names[r]; };
    auto untouched = [&] { return testsupport::readFile(dir_ / "BIG.DBF").substr(kHeader) == before.substr(kHeader); };
    EXPECT_TRUE(untouched()) << "records of the session in the table before its commit";
    for (std::uint32_t r = kRecords + kAdded; r >= 1; r -= 5) {
        w.goTo(r);
        EXPECT_TRUE(holds(r)) << r;
        if (r <= 5) break;
    }
    w.setOrder(1);
    std::uint32_t walked = 0;
    for (w.goTop(); !w.eof(); w.skip(), ++walked) EXPECT_TRUE(holds(w.recNo())) << w.recNo();
    EXPECT_EQ(walked, kRecords + kAdded);
    w.keepRecordsOfKeys(1, codes);
    for (const base::Value& code : codes) {
        ASSERT_TRUE(w.seek(code.text()));
        EXPECT_TRUE(holds(w.recNo())) << w.recNo();
    }
    EXPECT_TRUE(untouched()) << "records of the session in the table before its commit";
    w.commit();
    const std::string after = testsupport::readFile(dir_ / "BIG.DBF");
    for (std::uint32_t r = 1; r <= kRecords + kAdded; ++r) EXPECT_EQ(bigName(after, r), names[r]) << r;
    EXPECT_TRUE(w.indexConsistent());
}

// The disk where the session's side store lies is full: the change whose
// block needed its room fails, the full disk told, and the table's file is as
// it was; with room again the session goes on, and its commit writes every
// change it holds.
TEST_F(Memory, AFullDiskRefusesTheSessionsChangeAndLeavesTheTableAsItWas) {
    std::vector<std::string> names;
    makeBig(names);
    if (HasFatalFailure()) return;
    const std::string before = testsupport::readFile(dir_ / "BIG.DBF");
    auto disk = std::make_shared<testsupport::FullDisk>();
    table::setFileSystem(disk);
    Bounds small({8, 8192});
    ASSERT_EQ(table::use("BIG", OpenMode::Exclusive), OpenResult::Ok);
    WorkArea& w = *table::current();
    disk->fill("blocchi");
    std::uint32_t refusedAt = 0;
    for (std::uint32_t r = 1; r <= kBigRecords && !refusedAt; r += 7) {
        try {
            w.goTo(r);
            w.fieldPut("NAME", "NEW" + std::to_string(r));
        } catch (const base::NoSpaceError& e) {
            refusedAt = r;
            EXPECT_NE(e.operation().find("BIG.DBF"), std::string::npos) << e.operation();
        }
    }
    ASSERT_GT(refusedAt, 0u) << "no change needed the side store";
    EXPECT_GT(disk->refused(), 0);
    // (Its header's change counter odd: a session is under way.)
    EXPECT_TRUE(testsupport::readFile(dir_ / "BIG.DBF").substr(kBigHeader) == before.substr(kBigHeader)) << "records of the session in the table";
    disk->free();
    w.commit();
    table::closeAll();
    const std::string after = testsupport::readFile(dir_ / "BIG.DBF");
    // Those before the record whose move was refused were written, the
    // refused one perhaps not: each record as it was or as changed.
    for (std::uint32_t r = 1; r <= kBigRecords; ++r) {
        const std::string now = bigName(after, r);
        if ((r - 1) % 7 == 0 && r + 7 < refusedAt) EXPECT_EQ(now, "NEW" + std::to_string(r)) << r;
        else if ((r - 1) % 7 == 0 && r < refusedAt) EXPECT_TRUE(now == names[r] || now == "NEW" + std::to_string(r)) << r << " " << now;
        else EXPECT_EQ(now, names[r]) << r;
    }
    ASSERT_EQ(table::use("BIG", OpenMode::Exclusive), OpenResult::Ok);
    EXPECT_TRUE(table::current()->indexConsistent());
}

// Sort runs of 1,024 keys (the smallest the bound allows) make every tag of
// 5,000 records go through the scratch file: long keys with many equal ones
// (which keep record order across runs), dates, short keys, and keys of
// twelve to sixteen bytes whose first eight are often the same. The tags come
// out as a full sort would give them, and the scratch file is gone.
TEST_F(Memory, RebuildSortsLargeTagsThroughAScratchFile) {
    Bounds small({64, 8192, 1});
    ASSERT_TRUE(table::create("RUNS", {{"NAME", 'C', 24, 0}, {"DAY", 'D', 8, 0}, {"CODE", 'C', 4, 0}}));
    ASSERT_EQ(table::use("RUNS", OpenMode::Exclusive), OpenResult::Ok);
    WorkArea& w = *table::current();
    std::mt19937 rng(3);
    for (int i = 0; i < 5000; ++i) {
        ASSERT_TRUE(w.appendBlank());
        w.fieldPut("NAME", "CUSTOMER " + base::StrZero(static_cast<double>(rng() % 40), 3));
        if (rng() % 4) w.fieldPut("DAY", base::Date::fromYmd(2024, 1 + static_cast<int>(rng() % 12), 1 + static_cast<int>(rng() % 28)));
        w.fieldPut("CODE", base::StrZero(static_cast<double>(rng() % 10000), 4));
    }
    ASSERT_TRUE(w.createTags({{"NAME", "NAME"}, {"DAY", "DAY"}, {"NAMEDAY", "NAME+DTOS(DAY)"}, {"CODE", "CODE"}, {"CODEDAY", "LEFT(CODE,2)+DTOS(DAY)+'AB'"},
                             {"CODEDAYA", "CODE+DTOS(DAY)+'A'"}, {"CODEDAYC", "CODE+DTOS(DAY)+CODE"}}));
    EXPECT_FALSE(scratchLeft());
    EXPECT_TRUE(w.indexConsistent());
    ASSERT_TRUE(w.reindex());
    EXPECT_TRUE(w.indexConsistent());
    table::closeAll();
    EXPECT_FALSE(scratchLeft());
    cdxcheck::Report rep = cdxcheck::check(path("RUNS.CDX"), 5000, {"DAY"});
    EXPECT_TRUE(rep.ok()) << rep.text();
}

// A tag of over half a million keys is sorted by several threads, each on
// its own part of the keys: parts as uneven as codes that mostly begin alike
// and names of one shape come out in the order of a plain sort, equal keys by
// record, for short keys and keys of up to sixteen bytes.
TEST_F(Memory, ALargeRebuildSortedInPartsMatchesAPlainSort) {
    const std::uint32_t n = 520000;
    ASSERT_TRUE(table::create("LARGE", {{"CODE", 'C', 6, 0}, {"NAME", 'C', 14, 0}}));
    ASSERT_EQ(table::use("LARGE", OpenMode::Exclusive), OpenResult::Ok);
    WorkArea& w = *table::current();
    std::mt19937 rng(5);
    std::vector<std::pair<std::string, std::uint32_t>> codes, names;
    for (std::uint32_t r = 1; r <= n; ++r) {
        std::string code = (rng() % 10 ? "00" : "") + base::StrZero(static_cast<double>(rng() % 9000), 4);
        code.resize(6, ' ');
        std::string name = "ART" + std::string(1, static_cast<char>('A' + rng() % 3)) + base::StrZero(static_cast<double>(rng() % 50000), 10);
        ASSERT_TRUE(w.appendBlank());
        w.fieldPut("CODE", code);
        w.fieldPut("NAME", name);
        codes.emplace_back(code, r);
        names.emplace_back(name, r);
    }
    ASSERT_TRUE(w.createTags({{"CODE", "CODE"}, {"NAME", "NAME"}}));
    table::closeAll();
    std::sort(codes.begin(), codes.end());
    std::sort(names.begin(), names.end());
    cdxcheck::Report rep = cdxcheck::check(path("LARGE.CDX"), n);
    ASSERT_TRUE(rep.ok()) << rep.text();
    ASSERT_EQ(rep.tags.size(), 2u);
    for (const auto& [tag, want] : {std::pair{&rep.tags[0], &codes}, std::pair{&rep.tags[1], &names}}) {
        ASSERT_EQ(tag->entries.size(), want->size()) << tag->name;
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < want->size(); ++i)
            if (tag->entries[i].key != (*want)[i].first || tag->entries[i].rec != (*want)[i].second) ++wrong;
        EXPECT_EQ(wrong, 0u) << tag->name;
    }
}

// A scratch file that cannot be made fails the rebuild with a write error;
// the records are untouched and a later rebuild makes the tags.
TEST_F(Memory, ARebuildWithoutRoomForItsScratchFileFailsAndLosesNothing) {
    class NoScratch : public table::FileSystemWrapper {
    public:
        std::unique_ptr<table::File> open(const std::string& path, bool create) override {
            if (std::filesystem::path(path).filename() == "ordina") return nullptr;
            return FileSystemWrapper::open(path, create);
        }
    };
    Bounds small({64, 8192, 1});
    ASSERT_TRUE(table::create("NOROOM", {{"CODE", 'C', 8, 0}}));
    ASSERT_EQ(table::use("NOROOM", OpenMode::Exclusive), OpenResult::Ok);
    WorkArea& w = *table::current();
    for (int i = 0; i < 3000; ++i) {
        ASSERT_TRUE(w.appendBlank());
        w.fieldPut("CODE", base::StrZero(3000 - i, 8));
    }
    table::setFileSystem(std::make_shared<NoScratch>());
    try {
        w.createTag("CODE", "CODE");
        ADD_FAILURE() << "no error";
    } catch (const base::RuntimeError& e) {
        EXPECT_EQ(e.description(), "Errore di scrittura");
    }
    EXPECT_TRUE(w.indexDamaged());
    table::setFileSystem(nullptr);
    ASSERT_TRUE(w.reindex());
    ASSERT_EQ(w.orderCount(), 1);
    EXPECT_EQ(w.recCount(), 3000u);
    w.setOrder(1);
    w.goTop();
    EXPECT_EQ(w.fieldGet("CODE").text(), "00000001");
    EXPECT_TRUE(w.indexConsistent());
}

} // namespace

// Leaves that seeks keep in their packed form, walked on in that form and
// decoded only to change: seeks (exact, soft, last of equal keys) and walks
// both ways land where a model of the keys says, between key changes that
// move records across leaves, with keys of every length padded with blanks
// and many equal ones. Both modes, with the pages in room for most of them
// packed, with a decoded cache of eight nodes and room for a few packed
// pages, and with none kept packed.
TEST_F(Memory, SeeksAndWalksOverPackedLeavesMatchTheKeys) {
    struct Case {
        const char* name;
        table::CacheBounds bounds;
    };
    table::CacheBounds roomy{4096, 8192}, tight{8, 8192}, none{8, 8192};
    roomy.nodeBytes = roomy.sharedNodeBytes = 40u << 10;
    tight.nodeBytes = tight.sharedNodeBytes = 24u << 10;
    none.packed = false;
    for (const Case& c : {Case{"roomy", roomy}, Case{"tight", tight}, Case{"none", none}}) {
        for (OpenMode mode : {OpenMode::Exclusive, OpenMode::Shared}) {
            SCOPED_TRACE(std::string(c.name) + (mode == OpenMode::Shared ? " shared" : " exclusive"));
            table::closeAll();
            std::filesystem::remove(path("PACKED.DBF"));
            std::filesystem::remove(path("PACKED.CDX"));
            Bounds bounds(c.bounds);
            ASSERT_TRUE(table::create("PACKED", {{"NAME", 'C', 18, 0}}));
            ASSERT_EQ(table::use("PACKED", OpenMode::Exclusive), OpenResult::Ok);
            ASSERT_TRUE(table::current()->createTags({{"NAME", "NAME"}}));
            table::closeAll();
            ASSERT_EQ(table::use("PACKED", mode), OpenResult::Ok);
            WorkArea& filling = *table::current();
            std::mt19937 rng(11);
            auto name = [&] {
                std::string s = "N" + std::string(rng() % 3, 'Q');
                for (std::size_t i = 1 + rng() % 12; i > 0; --i) s += static_cast<char>('A' + rng() % 4);
                return s;
            };
            std::map<std::uint32_t, std::string> names;
            for (std::uint32_t r = 1; r <= 2500; ++r) {
                ASSERT_TRUE(filling.appendBlank());
                filling.fieldPut("NAME", names[r] = name());
                filling.unlock();
            }
            // The seeks start from an empty cache.
            table::closeAll();
            ASSERT_EQ(table::use("PACKED", mode), OpenResult::Ok);
            WorkArea& w = *table::current();
            w.setOrder(1);
            auto padded = [](std::string s) { return s.resize(18, ' '), s; };
            // The model: (padded name, record) in index order.
            auto ordered = [&] {
                std::vector<std::pair<std::string, std::uint32_t>> v;
                for (auto& [r, n] : names) v.emplace_back(padded(n), r);
                std::sort(v.begin(), v.end());
                return v;
            };
            auto model = ordered();
            auto here = [&] { return std::make_pair(std::string(w.fieldGet("NAME").text()), w.recNo()); };
            for (int round = 0; round < 200; ++round) {
                std::string want = name().substr(0, 1 + rng() % 6);
                auto at = std::lower_bound(model.begin(), model.end(), std::make_pair(want, 0u));
                bool exact = at != model.end() && at->first.compare(0, want.size(), want) == 0;
                ASSERT_EQ(w.seek(want, true), exact) << want;
                if (at == model.end()) {
                    ASSERT_TRUE(w.eof()) << want;
                    continue;
                }
                ASSERT_EQ(here(), *at) << want;
                if (round % 3 == 0) {
                    // Forward across a few leaves, then back.
                    auto it = at;
                    for (int k = 0; k < 90 && std::next(it) != model.end(); ++k) {
                        ++it;
                        ASSERT_EQ(w.skip(), 1);
                        ASSERT_EQ(here(), *it) << want << " +" << k;
                    }
                    for (int k = 0; k < 120 && it != model.begin(); ++k) {
                        --it;
                        ASSERT_EQ(w.skip(-1), -1);
                        ASSERT_EQ(here(), *it) << want << " -" << k;
                    }
                }
                if (exact && round % 5 == 0) {
                    // The last of the equal keys.
                    auto last = std::upper_bound(model.begin(), model.end(), std::make_pair(want + std::string(18, '\xff'), 0u)) - 1;
                    ASSERT_TRUE(w.seek(want, false, true));
                    ASSERT_EQ(here(), *last) << want;
                }
                if (round % 2 == 0) {
                    // A key change moves a record elsewhere in the order.
                    std::uint32_t r = 1 + rng() % 2500;
                    w.goTo(r);
                    ASSERT_TRUE(w.rlock());
                    w.fieldPut("NAME", names[r] = name());
                    w.unlock();
                    model = ordered();
                }
            }
            EXPECT_TRUE(w.indexConsistent());
            table::closeAll();
            cdxcheck::Report rep = cdxcheck::check(path("PACKED.CDX"), 2500);
            EXPECT_TRUE(rep.ok()) << rep.text();
        }
    }
}

// A table whose record blocks pass the small slabs takes large ones (their
// own mappings): records written there read back from memory and, after a
// reopen, from the file.
TEST_F(Memory, RecordsInLargeSlabsReadBack) {
    ASSERT_TRUE(table::create("WIDE", {{"TEXT", 'C', 200, 0}, {"N", 'N', 8, 0}}));
    ASSERT_EQ(table::use("WIDE", OpenMode::Exclusive), OpenResult::Ok);
    WorkArea* w = table::current();
    const std::uint32_t count = 20000;  // about 4 MB of records
    auto text = [](std::uint32_t r) { return std::string(1 + r % 199, static_cast<char>('A' + r % 26)); };
    for (std::uint32_t r = 1; r <= count; ++r) {
        ASSERT_TRUE(w->appendBlank());
        w->fieldPut("TEXT", text(r));
        w->fieldPut("N", static_cast<double>(r));
    }
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass ? "from the file" : "from memory");
        for (std::uint32_t r = count; r >= 1; --r) {
            w->goTo(r);
            ASSERT_EQ(base::Trim(w->fieldGet("TEXT").text()), text(r)) << r;
            ASSERT_EQ(w->fieldGet("N").number(), static_cast<double>(r)) << r;
        }
        table::closeAll();
        ASSERT_EQ(table::use("WIDE", OpenMode::Exclusive), OpenResult::Ok);
        w = table::current();
    }
}

// Long walks of an order read their records ahead in file order, a batch at
// a time: every step still meets the record as it stands, when the walk
// changes a record ahead of it, another workstation changes one, a filter
// hides some, the scope ends it, or it runs backwards (here through a
// descending tag of another program), with record blocks few enough that the
// batches take their place.
TEST_F(Memory, WalksReadingAheadMeetEveryRecordAsItStands) {
    const int n = 6000;
    std::vector<std::pair<std::string, std::string>> rows;
    for (int i = 0; i < n; ++i) rows.emplace_back(base::StrZero((i * 4111) % n, 6), base::StrZero(i, 10));
    sample(rows, false);
    table::closeAll();
    std::string dbf = testsupport::readFile(dir_ / "SAMPLE.DBF");
    dbf[28] = 1;
    testsupport::writeFile(dir_ / "SAMPLE.DBF", dbf);
    cdxwrite::Tag up;
    up.name = "CODE";
    up.key = "CODE";
    up.keyLength = 6;
    for (int i = 0; i < n; ++i) up.entries.push_back({rows[static_cast<std::size_t>(i)].first, static_cast<std::uint32_t>(i + 1)});
    cdxwrite::Tag down = up;
    down.name = "DOWN";
    down.descending = true;
    cdxwrite::save(path("SAMPLE.CDX"), cdxwrite::write({up, down}));
    table::CacheBounds small;
    small.recordBytes = 64u << 10;
    Bounds bounds(small);
    std::map<std::string, std::string> model;  // code -> name
    for (auto& [code, name] : rows) model[code] = name;
    for (OpenMode mode : {OpenMode::Exclusive, OpenMode::Shared}) {
        SCOPED_TRACE(mode == OpenMode::Shared ? "shared" : "exclusive");
        ASSERT_EQ(table::use("SAMPLE", mode, "A"), OpenResult::Ok);
        WorkArea& w = *table::current();
        auto walk = [&](int order, bool forward) {
            w.setOrder(order);
            std::vector<std::string> seen;
            for (forward ? w.goTop() : w.goBottom(); forward ? !w.eof() : !w.bof(); w.skip(forward ? 1 : -1)) {
                std::string code = base::Trim(w.fieldGet("CODE").text());
                EXPECT_EQ(base::Trim(w.fieldGet("NAME").text()), base::Trim(model[code])) << code;
                seen.push_back(code);
            }
            return seen;
        };
        std::vector<std::string> keys;
        for (auto& [code, name] : model) keys.push_back(code);
        std::vector<std::string> back(keys.rbegin(), keys.rend());
        EXPECT_EQ(walk(1, true), keys);
        EXPECT_EQ(walk(2, true), back);   // the descending tag
        EXPECT_EQ(walk(2, false), keys);  // ... and back up it
        EXPECT_EQ(walk(1, false), back);

        // Changes ahead of the walk, by it and (shared) by another area.
        w.setOrder(1);
        w.goTop();
        w.skip(500);
        for (int step = 0; step < 3000; ++step) {
            if (step % 700 == 0) {
                std::uint32_t here = w.recNo();
                std::string code = base::StrZero(1000 + step, 6);
                if (mode == OpenMode::Shared) {
                    ASSERT_EQ(table::use("SAMPLE", OpenMode::Shared, "B"), OpenResult::Ok);
                    WorkArea& b = *table::current();
                    b.setOrder(1);
                    ASSERT_TRUE(b.seek(code));
                    ASSERT_TRUE(b.rlock());
                    b.fieldPut("NAME", std::string("ALT") + code);
                    b.unlock();
                    table::closeArea();
                    table::select("A");
                } else {
                    ASSERT_TRUE(w.seek(code));
                    ASSERT_TRUE(w.rlock());
                    w.fieldPut("NAME", std::string("ALT") + code);
                    w.unlock();
                    w.goTo(here);
                }
                model[code] = "ALT" + code;
            }
            w.skip();
            std::string code = base::Trim(w.fieldGet("CODE").text());
            ASSERT_EQ(base::Trim(w.fieldGet("NAME").text()), base::Trim(model[code])) << code;
        }
        // A filter, and a scope.
        w.setFilter(macro::evaluate("{|| VAL(CODE) % 3 != 0}").block());
        std::vector<std::string> kept;
        for (auto& k : keys)
            if (std::stoi(k) % 3 != 0) kept.push_back(k);
        EXPECT_EQ(walk(1, true), kept);
        w.setFilter(nullptr);
        w.setScope(std::string("001000"), std::string("004999"));
        std::vector<std::string> scoped(keys.begin() + 1000, keys.begin() + 5000);
        EXPECT_EQ(walk(1, true), scoped);
        w.setScope(std::nullopt, std::nullopt);
        table::closeAll();
    }
}
