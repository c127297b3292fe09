// Index files shared with other programs: one built here byte by byte as the
// standard layout describes it (no private page, another packing) is opened,
// walked, seeked and kept current; the files this engine writes keep their
// private data out of the standard structures and count their changes.
#include "cdx_checker.hpp"
#include "index_dump_reader.hpp"
#include "cdx_writer.hpp"
#include "table_fixture.hpp"

namespace {

using table::OpenMode;
using table::OpenResult;
using table::WorkArea;
using cdxwrite::get;
using cdxwrite::put;
using cdxwrite::putBe;


// A tag header at `at`: root, no free list, key length, options, key expression
// first in the pool and the empty FOR expression after it.
void header(std::string& f, std::size_t at, std::uint32_t root, int keyLen, unsigned options, const std::string& expr) {
    put(f, at, root, 4);
    put(f, at + 4, 0xFFFFFFFFu, 4);
    put(f, at + 12, static_cast<std::uint32_t>(keyLen), 2);
    f[at + 14] = static_cast<char>(options);
    f[at + 15] = 1;
    put(f, at + 504, static_cast<std::uint32_t>(expr.size() + 1), 2);
    put(f, at + 506, 1, 2);
    put(f, at + 508, 0, 2);
    put(f, at + 510, static_cast<std::uint32_t>(expr.size() + 1), 2);
    f.replace(at + 512, expr.size(), expr);
}

// A root leaf holding (stored key bytes, record number, trailing count) with
// no shared leading bytes, packed in three bytes with recBits for the record.
void leaf(std::string& f, std::size_t at, int recBits, int countBits, const std::vector<std::tuple<std::string, std::uint32_t, int>>& keys) {
    put(f, at, 3, 2);
    put(f, at + 2, static_cast<std::uint32_t>(keys.size()), 2);
    put(f, at + 4, 0xFFFFFFFFu, 4);
    put(f, at + 8, 0xFFFFFFFFu, 4);
    put(f, at + 14, (1u << recBits) - 1, 4);
    f[at + 18] = f[at + 19] = static_cast<char>((1u << countBits) - 1);
    f[at + 20] = static_cast<char>(recBits);
    f[at + 21] = f[at + 22] = static_cast<char>(countBits);
    f[at + 23] = 3;
    std::size_t end = at + 512, used = 24;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        auto& [bytes, rec, trail] = keys[i];
        put(f, at + 24 + 3 * i, rec | (static_cast<std::uint32_t>(trail) << (recBits + countBits)), 3);
        end -= bytes.size();
        f.replace(end, bytes.size(), bytes);
        used += 3 + bytes.size();
    }
    put(f, at + 12, static_cast<std::uint32_t>(512 - used), 2);
}

class Compat : public TableTest {};

TEST_F(Compat, AnIndexBuiltByTheStandardLayoutOpensWalksSeeksAndStaysCurrent) {
    sample({{"B", "2"}, {"A", "1"}, {"C", "3"}}, false);
    table::closeAll();
    std::string dbf = testsupport::readFile(dir_ / "SAMPLE.DBF");
    dbf[28] = 1;  // the table has its structural index
    testsupport::writeFile(dir_ / "SAMPLE.DBF", dbf);
    std::string f(3072, '\0');
    header(f, 0, 1024, 10, 0xE0, "");
    leaf(f, 1024, 16, 4, {{"CODE", 1536, 6}});
    header(f, 1536, 2560, 6, 0x60, "CODE");
    leaf(f, 2560, 18, 3, {{"A", 2, 5}, {"B", 1, 5}, {"C", 3, 5}});
    testsupport::writeFile(dir_ / "SAMPLE.CDX", f);
    ASSERT_TRUE(cdxcheck::check((dir_ / "SAMPLE.CDX").string(), 3).ok()) << cdxcheck::check((dir_ / "SAMPLE.CDX").string(), 3).text();

    ASSERT_EQ(table::use("SAMPLE"), OpenResult::Ok);
    WorkArea& w = *table::current();
    ASSERT_EQ(w.orderCount(), 1);
    EXPECT_EQ(w.orderName(1), "CODE");
    ASSERT_TRUE(w.setOrder(1));
    std::string walk;
    for (w.goTop(); !w.eof(); w.skip()) walk += base::Trim(w.fieldGet("CODE").text());
    EXPECT_EQ(walk, "ABC");
    EXPECT_TRUE(w.seek(std::string("B")));
    EXPECT_EQ(w.recNo(), 1u);
    ASSERT_TRUE(w.appendBlank());
    w.fieldPut("CODE", std::string("AA"));
    w.unlock();
    w.goTo(3);
    ASSERT_TRUE(w.rlock());
    w.fieldPut("CODE", std::string("0"));
    w.unlock();
    table::closeAll();

    cdxcheck::Report r = cdxcheck::check((dir_ / "SAMPLE.CDX").string(), 4);
    ASSERT_TRUE(r.ok()) << r.text();
    ASSERT_EQ(r.tags.size(), 1u);
    std::vector<std::string> keys;
    for (auto& e : r.tags[0].entries) keys.push_back(base::Trim(e.key));
    EXPECT_EQ(keys, (std::vector<std::string>{"0", "A", "AA", "B"}));
    EXPECT_GT(get(testsupport::readFile(dir_ / "SAMPLE.CDX"), 1536 + 8, 4), 0u);  // the tag's change counter moved
    ASSERT_EQ(table::use("SAMPLE", OpenMode::Exclusive), OpenResult::Ok);
    EXPECT_TRUE(table::current()->indexConsistent());
}

TEST_F(Compat, TheIndexWrittenHereKeepsToTheStandardHeaderAndCountsItsChanges) {
    sample({{"B", "2"}, {"A", "1"}});
    table::closeAll();
    std::string dbf = testsupport::readFile(dir_ / "SAMPLE.DBF");
    EXPECT_EQ(dbf[28] & 1, 1);  // the table has its compound index
    std::string f = testsupport::readFile(dir_ / "SAMPLE.CDX");
    EXPECT_EQ(get(f, 16, 4), 0u);  // no private data in the reserved bytes
    cdxcheck::Report r = cdxcheck::check((dir_ / "SAMPLE.CDX").string(), 2);
    ASSERT_TRUE(r.ok()) << r.text();
    std::uint32_t tagHeader = r.tags.at(0).header;
    EXPECT_EQ(get(f, tagHeader + 504, 2), 5u);  // FOR expression after "CODE" and its zero
    EXPECT_EQ(get(f, tagHeader + 510, 2), 5u);
    std::uint32_t fileCounter = get(f, 8, 4), tagCounter = get(f, tagHeader + 8, 4);

    ASSERT_EQ(table::use("SAMPLE"), OpenResult::Ok);
    table::current()->goTo(1);
    ASSERT_TRUE(table::current()->rlock());
    table::current()->fieldPut("CODE", std::string("Z"));
    table::closeAll();
    f = testsupport::readFile(dir_ / "SAMPLE.CDX");
    EXPECT_GT(get(f, 8, 4), fileCounter);
    EXPECT_GT(get(f, tagHeader + 8, 4), tagCounter);
    EXPECT_TRUE(cdxcheck::check((dir_ / "SAMPLE.CDX").string(), 2).ok());
}

// Every kind of tag the engine writes, built by a rebuild and then changed
// record by record as workstations do (keys changed, records appended and
// deleted, so leaves split and interior nodes grow), is read by an
// independent reader in the order of the engine's own walk.
TEST_F(Compat, AnIndependentReaderListsEveryTagInTheOrderOfOurWalk) {
    QUIVO_REQUIRE_TOOL(indexdump::available(), "index_dump (libdbd-xbase-perl) is missing");
    ASSERT_TRUE(table::create("SAMPLE", sampleFields()));
    ASSERT_EQ(table::use("SAMPLE", OpenMode::Exclusive), OpenResult::Ok);
    const char* names[] = {"ROSSI", "ROSSI MARIO", "", "BIANCHI", "VERDI", "ROSSI"};
    auto fill = [&](WorkArea& w, int i) {
        w.fieldPut("CODE", i % 10 == 0 ? std::string() : base::StrZero((i * 37) % 150, 5));
        w.fieldPut("NAME", std::string(names[(i * 7) % 6]));
        w.fieldPut("QTY", ((i * 13) % 21 - 10) * 1.25);
        w.fieldPut("DAY", i % 5 == 0 ? base::Date() : base::Date::fromYmd(2020 + i % 4, 1 + i % 12, 1 + i % 28));
    };
    for (int i = 0; i < 400; ++i) {
        ASSERT_TRUE(table::current()->appendBlank());
        fill(*table::current(), i);
    }
    table::closeAll();
    std::string dbf = testsupport::readFile(dir_ / "SAMPLE.DBF");
    dbf[28] = static_cast<char>(dbf[28] | 1);
    testsupport::writeFile(dir_ / "SAMPLE.DBF", dbf);
    // The definitions, as another program would leave them: the rebuild
    // makes every tag from them.
    auto def = [](const char* name, const char* key, int length, char pad = ' ') {
        cdxwrite::Tag t;
        t.name = name;
        t.key = key;
        t.keyLength = length;
        t.pad = pad;
        return t;
    };
    std::vector<cdxwrite::Tag> tags = {def("CODE", "CODE", 6), def("NAMECODE", "NAME+CODE", 16), def("NAMEDAY", "UPPER(NAME)+DTOS(DAY)", 18),
                                       def("QTY", "QTY", 8, '\0'), def("DAY", "DAY", 8, '\0'), def("POSITIVE", "CODE", 6),
                                       def("NAMES", "NAME", 10), def("DOWN", "CODE", 6), def("DOWNDAY", "DAY", 8, '\0')};
    tags[5].condition = "QTY > 0";
    tags[6].unique = true;
    tags[7].descending = tags[8].descending = true;
    cdxwrite::save((dir_ / "SAMPLE.CDX").string(), cdxwrite::write(tags));
    ASSERT_EQ(table::use("SAMPLE", OpenMode::Exclusive), OpenResult::Ok);
    ASSERT_TRUE(table::current()->reindex());
    ASSERT_EQ(table::current()->orderCount(), 9);
    table::closeAll();

    ASSERT_EQ(table::use("SAMPLE"), OpenResult::Ok);
    WorkArea& w = *table::current();
    for (int i = 0; i < 150; ++i) {
        w.goTo(static_cast<std::uint32_t>(1 + (i * 53) % 400));
        ASSERT_TRUE(w.rlock());
        if (i % 7 == 0) w.deleteRecord();
        else fill(w, 1000 + i);
        w.unlock();
        if (i % 3 == 0) {
            ASSERT_TRUE(w.appendBlank());
            fill(w, 2000 + i);
            w.unlock();
        }
    }
    EXPECT_TRUE(w.indexConsistent());
    table::closeAll();
    indexdump::expectSameOrder("SAMPLE");
}

} // namespace
