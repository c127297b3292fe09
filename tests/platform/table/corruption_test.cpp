// Key changes that used to corrupt the index, each with the data that broke
// it; every index is then read by the independent structural checker.
#include <filesystem>
#include <random>

#include "cdx_checker.hpp"
#include "platform/table/node_cache.hpp"
#include "table_fixture.hpp"

namespace {

using table::OpenMode;
using table::OpenResult;
using table::WorkArea;

class Corruption : public TableTest {
protected:
    std::string cdx(const std::string& table) const { return (dir_ / (table + ".CDX")).string(); }
    void expectSound(const std::string& table, long records, const std::set<std::string>& zeroPadded = {}) {
        cdxcheck::Report r = cdxcheck::check(cdx(table), records, zeroPadded);
        EXPECT_TRUE(r.ok()) << r.text();
    }
};

// 124 records of a C16 field in pairs "A"+c and "A"+c+13 blanks+"X": removing
// a short key makes its long successor lose the 15 bytes it shared with it.
TEST_F(Corruption, ChangingAnyKeyOfPairedBlankPaddedKeysKeepsEveryLeafInItsPage) {
    for (std::uint32_t changed = 1; changed <= 124; changed += 3) {
        SCOPED_TRACE(changed);
        table::closeAll();
        ASSERT_TRUE(table::create("PAIRS", {{"KEY", 'C', 16, 0}}));
        ASSERT_EQ(table::use("PAIRS", OpenMode::Exclusive), OpenResult::Ok);
        WorkArea& x = *table::current();
        for (int i = 0; i < 62; ++i) {
            std::string c(1, static_cast<char>('0' + i));
            x.appendBlank();
            x.fieldPut("KEY", "A" + c);
            x.appendBlank();
            x.fieldPut("KEY", "A" + c + std::string(13, ' ') + "X");
        }
        ASSERT_TRUE(x.createTag("KEY", "KEY"));
        table::closeAll();
        ASSERT_EQ(table::use("PAIRS"), OpenResult::Ok);
        WorkArea& w = *table::current();
        w.goTo(changed);
        ASSERT_TRUE(w.rlock());
        w.fieldPut("KEY", std::string("Z"));
        w.unlock();
        EXPECT_TRUE(w.indexConsistent());
        table::closeAll();
        expectSound("PAIRS", 124);
        ASSERT_EQ(table::use("PAIRS"), OpenResult::Ok);
        EXPECT_TRUE(table::current()->indexConsistent());
    }
}

// Keys of random length padded with blanks, empty dates in C+DTOS(D) keys, and
// runs of removals from one leaf (neighbouring keys moved away one by one).
TEST_F(Corruption, RandomLengthKeysEmptyDatesAndRunsOfRemovals) {
    // Both modes, and both again with caches so small that nodes and records
    // leave memory all the time.
    for (int run = 0; run < 4; ++run) {
        OpenMode mode = run % 2 ? OpenMode::Exclusive : OpenMode::Shared;
        SCOPED_TRACE(run);
        struct Bounds {
            explicit Bounds(bool small) {
                if (small) table::setCacheBounds({6, 4096});
            }
            ~Bounds() { table::setCacheBounds({}); }
        } bounds(run >= 2);
        table::closeAll();
        ASSERT_TRUE(table::create("MIX", {{"NAME", 'C', 30, 0}, {"DAY", 'D', 8, 0}, {"QTY", 'N', 6, 0}}));
        ASSERT_EQ(table::use("MIX", OpenMode::Exclusive), OpenResult::Ok);
        ASSERT_TRUE(table::current()->createTags({{"NAME", "NAME"}, {"NAMEDAY", "NAME+DTOS(DAY)"}, {"DAY", "DAY"}}));
        table::closeAll();
        ASSERT_EQ(table::use("MIX", mode), OpenResult::Ok);
        WorkArea& w = *table::current();
        std::mt19937 rng(11);
        auto name = [&] {
            std::string s(1 + rng() % 30, 'A');
            for (auto& c : s) c = "AB "[rng() % 3];
            return s;
        };
        auto day = [&] { return rng() % 3 ? base::Date::fromYmd(2020, 1 + static_cast<int>(rng() % 12), 1 + static_cast<int>(rng() % 28)) : base::Date(); };
        for (int i = 0; i < 1500; ++i) {
            ASSERT_TRUE(w.appendBlank());
            w.fieldPut("NAME", name());
            w.fieldPut("DAY", day());
            w.fieldPut("QTY", static_cast<double>(i));
            w.unlock();
        }
        for (int round = 0; round < 60; ++round) {
            w.setOrder(1 + static_cast<int>(rng() % 3));
            w.goTo(1 + rng() % w.recCount());
            // The next dozen entries of this order leave it one after the other.
            for (int k = 0; k < 12 && !w.eof(); ++k) {
                std::uint32_t rec = w.recNo();
                w.skip();
                std::uint32_t next = w.recNo();
                w.goTo(rec);
                ASSERT_TRUE(w.rlock());
                if (rng() % 2) w.fieldPut("NAME", std::string("ZZ") + name());
                else w.fieldPut("DAY", base::Date());
                w.unlock();
                w.goTo(next);
            }
        }
        EXPECT_TRUE(w.indexConsistent());
        table::closeAll();
        expectSound("MIX", 1500, {"DAY"});
    }
}

// Long keys in leaves whose record field grows a byte once record numbers
// pass 4,095, with caches so small that nodes are written in the middle of a
// batch of appended keys: every node must fit its page whenever it is written.
TEST_F(Corruption, LeavesKeepFittingAsTheirRecordFieldWidens) {
    struct Bounds {
        Bounds() { table::setCacheBounds({6, 4096}); }
        ~Bounds() { table::setCacheBounds({}); }
    } bounds;
    // Keys each after the last fill the last leaf up to the moment the
    // record field widens; how full it is then depends on the key lengths,
    // so several runs of lengths are tried.
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        table::closeAll();
        ASSERT_TRUE(table::create("WIDE", {{"KEY", 'C', 34, 0}, {"SEQ", 'C', 34, 0}, {"ALT", 'C', 34, 0}}));
        ASSERT_EQ(table::use("WIDE", OpenMode::Exclusive), OpenResult::Ok);
        ASSERT_TRUE(table::current()->createTags({{"KEY", "KEY"}, {"SEQ", "SEQ"}, {"ALT", "ALT"}}));
        WorkArea& w = *table::current();
        std::mt19937 rng(seed);
        for (int i = 0; i < 4300; ++i) {
            ASSERT_TRUE(w.appendBlank());
            w.fieldPut("KEY", "ART" + base::StrZero(static_cast<double>(rng() % 3000), 6) + std::string(rng() % 20, 'x'));
            w.fieldPut("SEQ", base::StrZero(i, 8) + std::string(rng() % 20, 'x'));
            w.fieldPut("ALT", base::StrZero(i, 5) + std::string(1 + rng() % 5, 'y'));
        }
        EXPECT_TRUE(w.indexConsistent());
        table::closeAll();
        expectSound("WIDE", 4300);
    }
}

// A tag update that fails half-way (a page of the second tag is unreadable)
// marks the index damaged: the record is written once, nothing is repeated,
// and the rebuild gives every record exactly once.
TEST_F(Corruption, AFailedTagUpdateMarksTheIndexDamagedAndIsNeverRepeated) {
    ASSERT_TRUE(table::create("HALF", sampleFields()));
    ASSERT_EQ(table::use("HALF", OpenMode::Exclusive), OpenResult::Ok);
    WorkArea& x = *table::current();
    for (int i = 0; i < 400; ++i) {
        x.appendBlank();
        x.fieldPut("CODE", base::StrZero(i, 6));
        x.fieldPut("NAME", base::StrZero(400 - i, 10));
    }
    ASSERT_TRUE(x.createTags({{"CODE", "CODE"}, {"NAME", "NAME"}, {"QTY", "QTY"}}));
    table::closeAll();
    cdxcheck::Report r = cdxcheck::check(cdx("HALF"), 400, {"QTY"});
    ASSERT_TRUE(r.ok()) << r.text();
    ASSERT_EQ(r.tags.size(), 3u);
    std::string file = testsupport::readFile(cdx("HALF"));
    for (std::size_t at = r.tags[1].header + 1024; at < r.tags[2].header; ++at) file[at] = '\x55';
    testsupport::writeFile(cdx("HALF"), file);

    ASSERT_EQ(table::use("HALF"), OpenResult::Ok);
    WorkArea& w = *table::current();
    w.goTo(7);
    ASSERT_TRUE(w.rlock());
    w.fieldPut("CODE", std::string("NEW"));
    w.fieldPut("NAME", std::string("NEW"));
    try {
        w.unlock();
        ADD_FAILURE() << "no error";
    } catch (const base::RuntimeError& e) {
        EXPECT_EQ(e.description(), "Indice danneggiato");
    }
    EXPECT_TRUE(w.indexDamaged());
    EXPECT_EQ(w.orderCount(), 0);
    for (int i = 0; i < 5; ++i) w.skip();  // navigation does not repeat the update
    w.goTo(7);
    EXPECT_EQ(base::Trim(w.fieldGet("CODE").text()), "NEW");
    table::closeAll();
    ASSERT_EQ(table::use("HALF", OpenMode::Exclusive), OpenResult::IndexDamaged);
    ASSERT_TRUE(table::current()->reindex());
    EXPECT_EQ(table::current()->orderCount(), 3);
    EXPECT_TRUE(table::current()->indexConsistent());
    table::closeAll();
    expectSound("HALF", 400, {"QTY"});
}

// Entries past the end of the table: a data file cut short (its header still
// counting the lost records), or one whose count was set back while the stamp
// still matches. Neither is served as blank records, and an append after them
// enters its record once.
TEST_F(Corruption, EntriesBeyondTheRecordCountMarkTheIndexDamaged) {
    auto build = [&] {
        table::closeAll();
        sample({{"A", ""}, {"B", ""}, {"C", ""}, {"D", ""}, {"E", ""}, {"F", ""}});
        table::closeAll();
    };
    std::string dbfPath = (dir_ / "SAMPLE.DBF").string();
    const std::size_t header = 32 + 5 * 32 + 1, recLen = 1 + 6 + 10 + 8 + 8 + 1;

    build();
    std::filesystem::resize_file(dbfPath, header + 3 * recLen);
    EXPECT_EQ(table::use("SAMPLE"), OpenResult::IndexDamaged);
    EXPECT_EQ(table::current()->recCount(), 3u);

    // The count says three records; the index, six. The stamp finds that at
    // open; an index of another program (no stamp) when it is read.
    build();
    std::string dbf = testsupport::readFile(dbfPath);
    dbf[4] = 3;
    dbf.resize(header + 3 * recLen);
    testsupport::writeFile(dbfPath, dbf);
    EXPECT_EQ(table::use("SAMPLE"), OpenResult::IndexDamaged);
    table::closeAll();
    build();
    testsupport::writeFile(dbfPath, dbf);
    std::string index = testsupport::readFile(dir_ / "SAMPLE.CDX");
    index.replace(1024, 8, 8, '\0');
    testsupport::writeFile(dir_ / "SAMPLE.CDX", index);
    ASSERT_EQ(table::use("SAMPLE"), OpenResult::Ok);
    WorkArea& w = *table::current();
    w.setOrder(1);
    EXPECT_THROW(w.goBottom(), base::RuntimeError);
    EXPECT_TRUE(w.indexDamaged());
    EXPECT_EQ(w.orderCount(), 0);
    table::closeAll();
    ASSERT_EQ(table::use("SAMPLE", OpenMode::Exclusive), OpenResult::IndexDamaged);
    ASSERT_TRUE(table::current()->reindex());
    ASSERT_TRUE(table::current()->appendBlank());
    table::current()->fieldPut("CODE", std::string("G"));
    table::closeAll();
    expectSound("SAMPLE", 4);
}

// Keys moved away from a range empty its leaves: their pages go on the free
// list, which the checker follows, and later splits take them again before
// the file grows. A free list that points at a page in use is damage.
TEST_F(Corruption, PagesOfRemovedNodesGoOnTheFreeListAndAreReused) {
    for (OpenMode mode : {OpenMode::Exclusive, OpenMode::Shared}) {
        SCOPED_TRACE(mode == OpenMode::Shared ? "shared" : "exclusive");
        table::closeAll();
        ASSERT_TRUE(table::create("FREE", {{"KEY", 'C', 20, 0}}));
        ASSERT_EQ(table::use("FREE", OpenMode::Exclusive), OpenResult::Ok);
        WorkArea& x = *table::current();
        // Keys in record order whose tails compress badly: many leaves.
        auto key = [](const std::string& prefix, int r) {
            return prefix + base::StrZero(r, 8) + base::StrZero(static_cast<double>((r * 7919LL) % 100000000000LL), 11);
        };
        for (int i = 1; i <= 2000; ++i) {
            x.appendBlank();
            x.fieldPut("KEY", key("B", i));
        }
        ASSERT_TRUE(x.createTag("KEY", "KEY"));
        table::closeAll();
        ASSERT_EQ(table::use("FREE", mode), OpenResult::Ok);
        auto moveTo = [&](const std::string& prefix, bool numbered) {
            WorkArea& w = *table::current();
            for (int r = 1; r <= 1500; ++r) {
                w.goTo(static_cast<std::uint32_t>(r));
                ASSERT_TRUE(w.rlock());
                w.fieldPut("KEY", numbered ? key(prefix, r) : prefix);
                w.unlock();
            }
        };
        // The keys of records 1..1500 become one key, which a few leaves hold
        // (equal keys take no key bytes): the leaves they left are freed. Then
        // they become distinct again, and the leaves they fill are taken from
        // the list.
        moveTo("Z", false);
        table::closeAll();
        cdxcheck::Report freed = cdxcheck::check(cdx("FREE"), 2000);
        ASSERT_TRUE(freed.ok()) << freed.text();
        EXPECT_GT(freed.freePages, 10u);
        ASSERT_EQ(table::use("FREE", mode), OpenResult::Ok);
        moveTo("A", true);
        EXPECT_TRUE(table::current()->indexConsistent());
        table::closeAll();
        cdxcheck::Report reused = cdxcheck::check(cdx("FREE"), 2000);
        EXPECT_TRUE(reused.ok()) << reused.text();
        // The splits took the freed pages before growing the file.
        EXPECT_LT(reused.freePages, freed.freePages / 4);
    }

    // The head of the list set to the directory's root: the next split finds
    // a node there, not a free page, takes a fresh page instead and ends the
    // list there, so no program takes the node for a free page.
    std::string file = testsupport::readFile(cdx("FREE"));
    file[4] = 0x00;
    file[5] = 0x06;  // 1536, the directory root
    file[6] = file[7] = 0;
    testsupport::writeFile(cdx("FREE"), file);
    ASSERT_EQ(table::use("FREE", OpenMode::Exclusive), OpenResult::Ok);
    WorkArea& w = *table::current();
    for (int i = 0; i < 400; ++i) {
        w.appendBlank();
        w.fieldPut("KEY", "M" + base::StrZero(i, 8));
        w.setOrder(1);
        w.goTop();
    }
    EXPECT_FALSE(w.indexDamaged());
    EXPECT_TRUE(w.indexConsistent());
    table::closeAll();
    cdxcheck::Report cut = cdxcheck::check(cdx("FREE"), 2400);
    EXPECT_TRUE(cut.ok()) << cut.text();
}

// A record changed behind the index (its key bytes written by another
// program): changing it here finds no entry for the key it has, which marks
// the index damaged instead of adding a second entry beside the stale one.
TEST_F(Corruption, AKeyChangeWhoseOldEntryIsMissingMarksTheIndexDamaged) {
    // Far enough from the last records that the open does not see the change.
    std::vector<std::pair<std::string, std::string>> rows;
    for (char c = 'A'; c <= 'L'; ++c) rows.emplace_back(std::string(1, c), "");
    sample(rows);
    table::closeAll();
    std::string dbf = testsupport::readFile(dir_ / "SAMPLE.DBF");
    const std::size_t header = 32 + 5 * 32 + 1, recLen = 1 + 6 + 10 + 8 + 8 + 1;
    dbf[header + recLen + 1] = 'X';  // record 2: "B" becomes "X", the index still says "B"
    testsupport::writeFile(dir_ / "SAMPLE.DBF", dbf);
    ASSERT_EQ(table::use("SAMPLE"), OpenResult::Ok);
    WorkArea& w = *table::current();
    w.goTo(2);
    ASSERT_TRUE(w.rlock());
    w.fieldPut("CODE", std::string("D"));
    try {
        w.unlock();
        ADD_FAILURE() << "the missing entry went unnoticed";
    } catch (const base::RuntimeError& e) {
        EXPECT_EQ(e.description(), "Indice danneggiato");
    }
    EXPECT_TRUE(w.indexDamaged());
    table::closeAll();
    EXPECT_EQ(testsupport::readFile(dir_ / "SAMPLE.DBF")[header + recLen + 1], 'D');  // the record is written all the same
    ASSERT_EQ(table::use("SAMPLE", OpenMode::Exclusive), OpenResult::IndexDamaged);
    ASSERT_TRUE(table::current()->reindex());
    EXPECT_TRUE(table::current()->indexConsistent());
    table::closeAll();
    expectSound("SAMPLE", 12);
}

} // namespace
