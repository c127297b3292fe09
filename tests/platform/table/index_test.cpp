// Tags kept current through random changes, tag upkeep, rebuild, pack, zap
// and damaged indexes.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "table_fixture.hpp"

namespace {

using table::WorkArea;

class Index : public TableTest {};

// Draws six letters from A to D, so there are 4096 possible codes and a few thousand records
// repeat many of them. Each call takes six values from the generator, so one call more or less
// changes every later step of a seeded run.
std::string randomCode(std::mt19937& rng) {
    std::string s(6, 'A');
    for (auto& c : s) c = static_cast<char>('A' + rng() % 4);  // many equal keys
    return s;
}

TEST_F(Index, EveryTagMatchesASortAfterRandomChanges) {
    for (table::OpenMode mode : {table::OpenMode::Exclusive, table::OpenMode::Shared}) {
        SCOPED_TRACE(mode == table::OpenMode::Shared ? "shared" : "exclusive");
        table::closeAll();
        ASSERT_TRUE(table::create("STRESS", sampleFields()));
        // The tags are made with the table open exclusively, since createTag() refuses a shared
        // table without a file lock. The table is then opened again in the mode under test, so the
        // changes below run against an index read from its file.
        ASSERT_EQ(table::use("STRESS", table::OpenMode::Exclusive), table::OpenResult::Ok);
        table::current()->createTag("CODE", "CODE");
        table::current()->createTag("MIX", "NAME+DTOS(DAY)+STR(QTY,8,2)");
        table::current()->createTag("QTY", "QTY");
        table::closeAll();
        ASSERT_EQ(table::use("STRESS", mode), table::OpenResult::Ok);
        WorkArea& w = *table::current();
        std::mt19937 rng(7);
        for (int i = 0; i < 3000; ++i) {
            // 0 to 4 appends, 5 to 8 rewrites a record and 9 marks one deleted. While the table is
            // empty each of them appends first, so goTo() below never gets a remainder by zero.
            int op = static_cast<int>(rng() % 10);
            if (op < 5 || w.recCount() == 0) {
                ASSERT_TRUE(w.appendBlank());
            } else {
                // Order 0 is record order and 1 to 3 are the tags, so records are changed both
                // under an order whose key moves and under one that does not.
                w.setOrder(static_cast<int>(rng() % 4));
                w.goTo(1 + rng() % w.recCount());
                ASSERT_TRUE(w.rlock());
            }
            if (op == 9) {
                w.deleteRecord();
            } else {
                w.fieldPut("CODE", randomCode(rng));
                w.fieldPut("NAME", randomCode(rng));
                // From -100 to 399.75 in steps of a quarter: 1999 / 4 - 100 is 399.75. The values
                // fit two decimals exactly, and the negative ones check that numeric keys sort
                // below zero too.
                w.fieldPut("QTY", static_cast<double>(rng() % 2000) / 4 - 100);
                w.fieldPut("DAY", base::Date::fromYmd(2000 + static_cast<int>(rng() % 30), 1 + static_cast<int>(rng() % 12), 1));
            }
            // Moves by -2 to 2 records straight after a key may have changed, so the skip has to
            // start from the entry's new place in the order.
            if (i % 7 == 0) w.skip(static_cast<long>(rng() % 5) - 2);
            w.unlock();
        }
        EXPECT_TRUE(w.indexConsistent());
        // Walking each order gives the keys in sorted order, every record once.
        for (int order = 1; order <= 3; ++order) {
            w.setOrder(order);
            std::uint32_t seen = 0;
            // Deleted records are only marked and still have their keys, so the walk is expected
            // to meet them too.
            for (w.goTop(); !w.eof(); w.skip()) ++seen;
            EXPECT_EQ(seen, w.recCount());
        }
        table::closeAll();
        ASSERT_EQ(table::use("STRESS"), table::OpenResult::Ok);  // a fresh open reads the same index
        EXPECT_TRUE(table::current()->indexConsistent());
        // A rebuild sorts the same keys afresh (short, long and numeric keys, many
        // of them equal) into trees of several levels.
        ASSERT_TRUE(table::current()->flock());
        // The table is open shared here, so the rebuild runs under the file lock just taken.
        ASSERT_TRUE(table::current()->reindex());
        EXPECT_TRUE(table::current()->indexConsistent());
        table::current()->setOrder(2);
        table::current()->goBottom();
        // From the last of n entries only n - 1 steps back are possible, and skip() returns the
        // steps made: 1500 records give -1499. The count is cast before the minus because negating
        // an unsigned value would wrap.
        EXPECT_EQ(table::current()->skip(-100000), -static_cast<long>(table::current()->recCount()) + 1);
    }
}

TEST_F(Index, TagsKeepTheirOrderAndCanBeDeletedAndRebuilt) {
    WorkArea& w = sample({{"B", "2"}, {"A", "1"}, {"C", "3"}});
    ASSERT_TRUE(w.createTag("NAME", "NAME"));
    ASSERT_TRUE(w.createTag("REV", "NAME+CODE"));
    EXPECT_EQ(w.orderCount(), 3);
    EXPECT_EQ(w.orderName(1), "CODE");
    EXPECT_EQ(w.orderKey(3), "NAME+CODE");
    // The tag made last becomes the controlling order.
    EXPECT_EQ(w.order(), 3);
    // The name is matched without regard to case. REV moves up from 3 to 2, and the controlling
    // order follows the tag, not the number.
    ASSERT_TRUE(w.deleteTag("name"));
    EXPECT_EQ(w.orderCount(), 2);
    EXPECT_EQ(w.orderName(2), "REV");
    EXPECT_EQ(w.order(), 2);
    EXPECT_FALSE(w.deleteTag("NAME"));
    ASSERT_TRUE(w.createTag("CODE", "NAME"));  // replaces the tag of that name in place
    EXPECT_EQ(w.orderKey(1), "NAME");
    ASSERT_TRUE(w.reindex());
    EXPECT_TRUE(w.indexConsistent());
    // An unknown field in the key throws instead of returning false, and the two tags counted
    // after the reopening show that nothing of BAD was kept.
    EXPECT_THROW(w.createTag("BAD", "NOFIELD"), base::RuntimeError);
    table::closeAll();
    ASSERT_EQ(table::use("SAMPLE"), table::OpenResult::Ok);
    WorkArea& s = *table::current();
    EXPECT_EQ(s.orderCount(), 2);
    EXPECT_EQ(s.order(), 0);  // opening attaches the index with record order
    EXPECT_FALSE(s.createTag("X", "CODE"));  // shared, no file lock
    ASSERT_TRUE(s.flock());
    EXPECT_TRUE(s.createTag("X", "CODE"));
}

TEST_F(Index, SeveralTagsInOnePassReplaceTheIndex) {
    WorkArea& w = sample({{"B", "2"}, {"A", "1"}, {"C", "3"}});  // has the tag CODE
    EXPECT_FALSE(w.createTags({}));
    // The first key is valid, yet it is not made either: one bad key refuses the whole list.
    EXPECT_THROW(w.createTags({{"OK", "NAME"}, {"BAD", "NOFIELD"}}), base::RuntimeError);
    EXPECT_EQ(w.orderCount(), 1);  // a refused key leaves the index as it was
    ASSERT_TRUE(w.createTags({{"name", "NAME"}, {"REV", "NAME+CODE"}}));
    EXPECT_EQ(w.orderCount(), 2);
    EXPECT_EQ(w.orderName(1), "NAME");
    EXPECT_EQ(w.orderKey(2), "NAME+CODE");
    EXPECT_EQ(w.order(), 2);
    EXPECT_TRUE(w.indexConsistent());
    w.setOrder(1);
    w.goTop();
    // Name "1" belongs to code A, which is record 2; record order would have given B.
    EXPECT_EQ(base::Trim(w.fieldGet("CODE").text()), "A");
}

// A table open exclusively makes its index again over the old file, from its
// start: what the old index held past the new one's end is cut off, and the
// file has the bytes of an index made in a new file (but for the stamp of
// its table), from fewer tags and from more.
TEST_F(Index, AnIndexMadeOverTheOldFileHasTheBytesOfANewOne) {
    // The fixed seed gives OVER and FRESH the same records, without which their indexes could not
    // be compared byte for byte. The checks are EXPECT because ASSERT returns without a value,
    // which a lambda returning a pointer does not allow.
    auto fill = [](const char* name) {
        EXPECT_TRUE(table::create(name, {{"CODE", 'C', 6, 0}, {"NAME", 'C', 30, 0}, {"DAY", 'D', 8, 0}}));
        EXPECT_EQ(table::use(name, table::OpenMode::Exclusive), table::OpenResult::Ok);
        WorkArea& w = *table::current();
        std::mt19937 rng(8);
        for (int i = 0; i < 3000; ++i) {
            w.appendBlank();
            w.fieldPut("CODE", randomCode(rng));
            w.fieldPut("NAME", "NAME " + randomCode(rng) + randomCode(rng));
            w.fieldPut("DAY", base::Date::fromYmd(2024, 1 + static_cast<int>(rng() % 12), 1 + static_cast<int>(rng() % 28)));
        }
        return &w;
    };
    auto bytes = [&](const char* name) {
        std::ifstream f((dir_.path() / name).string(), std::ios::binary);
        std::string b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        // Blanks bytes 1024 to 1535 without changing the length, so the sizes can still be
        // compared. A shorter file is left alone, as the replacement would lengthen it or throw.
        if (b.size() >= 1536) b.replace(1024, 512, 512, '\0');  // the table's stamp
        return b;
    };
    const std::vector<std::pair<std::string, std::string>> few = {{"CODE", "CODE"}, {"DAY", "DTOS(DAY)+CODE"}};
    const std::vector<std::pair<std::string, std::string>> many = {
        {"CODE", "CODE"}, {"NAME", "NAME"}, {"NAMEDAY", "NAME+DTOS(DAY)"}, {"DAY", "DTOS(DAY)+CODE"}, {"REV", "CODE+NAME"}};
    // The first pass makes two tags over an index of five, so the old file has a tail to cut off;
    // the second makes five over two, so the file has to grow.
    for (const auto* pair : {&few, &many}) {
        const auto& first = pair == &few ? many : few;
        table::closeAll();
        ASSERT_TRUE(fill("OVER")->createTags(first));
        ASSERT_TRUE(table::current()->createTags(*pair));
        ASSERT_TRUE(table::current()->reindex());
        table::closeAll();
        ASSERT_TRUE(fill("FRESH")->createTags(*pair));
        table::closeAll();
        std::string over = bytes("OVER.CDX"), fresh = bytes("FRESH.CDX");
        EXPECT_EQ(over.size(), fresh.size());
        // Compared inside EXPECT_TRUE so that a failure does not print two whole binary files.
        EXPECT_TRUE(over == fresh) << "the index made over the old file differs";
        ASSERT_EQ(table::use("OVER", table::OpenMode::Shared), table::OpenResult::Ok);
        EXPECT_TRUE(table::current()->indexConsistent());
        table::closeAll();
        // The next pass needs both names free: a FRESH.CDX left here would no longer be an index
        // made in a new file.
        std::filesystem::remove(dir_.path() / "OVER.DBF");
        std::filesystem::remove(dir_.path() / "OVER.CDX");
        std::filesystem::remove(dir_.path() / "FRESH.DBF");
        std::filesystem::remove(dir_.path() / "FRESH.CDX");
    }
}

TEST_F(Index, PackAndZap) {
    WorkArea& w = sample({{"A", ""}, {"B", ""}, {"C", ""}, {"D", ""}});
    w.goTo(2);
    w.deleteRecord();
    w.goTo(4);
    w.deleteRecord();
    ASSERT_TRUE(w.pack());
    EXPECT_EQ(w.recCount(), 2u);
    w.setOrder(1);
    std::vector<std::string> codes;
    for (w.goTop(); !w.eof(); w.skip()) codes.push_back(base::Trim(w.fieldGet("CODE").text()));
    // Records 2 and 4 are gone, and the former record 3 is now record 2.
    EXPECT_EQ(codes, (std::vector<std::string>{"A", "C"}));
    EXPECT_TRUE(w.indexConsistent());
    ASSERT_TRUE(w.zap());
    EXPECT_EQ(w.recCount(), 0u);
    EXPECT_TRUE(w.eof());
    EXPECT_EQ(w.orderCount(), 1);
    table::closeAll();
    // With no records left the file is 194 bytes: a header of 32, five field descriptors of 32,
    // the header's end byte and the end-of-file mark.
    EXPECT_EQ(std::filesystem::file_size(dir_ / "SAMPLE.DBF"), 32u + 5 * 32 + 1 + 1);
    table::use("SAMPLE");
    EXPECT_FALSE(table::current()->pack());  // shared
}

TEST_F(Index, AnIndexOlderThanItsTableIsReported) {
    sample({{"A", ""}});
    table::closeAll();
    // Taken while the table has one record; put back after the append, it lacks the key of record
    // 2.
    std::string oldIndex = testsupport::readFile(dir_ / "SAMPLE.CDX");
    table::use("SAMPLE", table::OpenMode::Exclusive);
    table::current()->appendBlank();
    table::current()->fieldPut("CODE", std::string("B"));
    table::closeAll();
    testsupport::writeFile(dir_ / "SAMPLE.CDX", oldIndex);  // the index of before the append
    ASSERT_EQ(table::use("SAMPLE", table::OpenMode::Exclusive), table::OpenResult::IndexDamaged);
    WorkArea& w = *table::current();
    EXPECT_TRUE(w.indexDamaged());
    // The table still opens with all its records, but none of the index's tags can be used until
    // reindex().
    EXPECT_EQ(w.orderCount(), 0);
    EXPECT_EQ(w.recCount(), 2u);
    ASSERT_TRUE(w.reindex());  // from the tag definitions the old file still had
    EXPECT_EQ(w.orderName(1), "CODE");
    EXPECT_TRUE(w.indexConsistent());
    table::closeAll();
    EXPECT_EQ(table::use("SAMPLE"), table::OpenResult::Ok);
    table::closeAll();
    std::string garbage = oldIndex;
    // The first 1024 bytes stay as they were, so the damage lies only in what follows them.
    for (std::size_t i = 1024; i < garbage.size(); ++i) garbage[i] = static_cast<char>(0xFF);
    testsupport::writeFile(dir_ / "SAMPLE.CDX", garbage);
    EXPECT_EQ(table::use("SAMPLE"), table::OpenResult::IndexDamaged);
    EXPECT_EQ(table::current()->recCount(), 2u);
}

TEST_F(Index, ATableWithoutIndexFileHasNoOrders) {
    ASSERT_TRUE(table::create("PLAIN", sampleFields()));
    ASSERT_EQ(table::use("PLAIN"), table::OpenResult::Ok);
    EXPECT_EQ(table::current()->orderCount(), 0);
    EXPECT_FALSE(table::current()->setOrder(1));
}

TEST_F(Index, NoMoreTagsThanAFileReadsBackAreMade) {
    WorkArea& w = sample({{"A", ""}, {"B", ""}});
    std::vector<std::pair<std::string, std::string>> tags;
    for (int i = 0; i < 257; ++i) tags.emplace_back("T" + std::to_string(i), "CODE");
    std::string before = testsupport::readFile(dir_ / "SAMPLE.CDX");
    EXPECT_FALSE(w.createTags(tags));
    // The refusal must come before anything is written: the file is compared whole, not just its
    // tag count.
    EXPECT_EQ(testsupport::readFile(dir_ / "SAMPLE.CDX"), before);
    // Leaves T0 to T255, exactly 256 tags. The sample's own CODE tag does not add to them, because
    // createTags() replaces the whole index.
    tags.pop_back();
    ASSERT_TRUE(w.createTags(tags));
    EXPECT_FALSE(w.createTag("ONEMORE", "CODE"));
    table::closeAll();
    ASSERT_EQ(table::use("SAMPLE"), table::OpenResult::Ok);
    EXPECT_EQ(table::current()->orderCount(), 256);
}

} // namespace
