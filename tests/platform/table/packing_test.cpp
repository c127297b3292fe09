// Leaves packed the common way: a key takes leading bytes that are the
// trailing blanks of the key before it, as other DBF programs and this
// engine's earlier releases pack, so full leaves hold more than this engine's
// own packing would let them. The fixtures (tests/platform/table/fixtures)
// are kept as files: PACKED written by the test-only encoder (cdx_writer),
// OLDREL by the engine of an earlier release; both are read, sought, changed
// and checked here beside a table this engine writes now.
#include <algorithm>

#include "cdx_checker.hpp"
#include "cdx_writer.hpp"
#include "index_dump_reader.hpp"
#include "packed_fixture.hpp"
#include "platform/table/cdx_node.hpp"
#include "support/workstations.hpp"
#include "table_fixture.hpp"

namespace {

using table::OpenMode;
using table::OpenResult;
using table::WorkArea;

std::filesystem::path fixtures() { return testsupport::sourceDir() / "tests/platform/table/fixtures"; }

std::vector<table::FieldDef> peopleFields() {
    return {{"CODE", 'C', 6, 0}, {"SURNAME", 'C', 10, 0}, {"FIRST", 'C', 10, 0}, {"DAY", 'D', 8, 0}};
}

base::Date dayOf(const FixtureRow& r) { return r.day ? base::Date::fromYmd(2026, 1 + r.day % 12, 1 + r.day % 28) : base::Date(); }

std::uint32_t getBe(const std::string& f, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(f[at + i]);
    return v;
}

// The fixture's rows as a table with no index (the header marked as having
// one when `marked`), written by this engine.
void writeRows(const std::string& name, bool marked) {
    ASSERT_TRUE(table::create(name, peopleFields()));
    ASSERT_EQ(table::use(name, OpenMode::Exclusive), OpenResult::Ok);
    WorkArea& w = *table::current();
    for (const FixtureRow& r : fixtureRows()) {
        ASSERT_TRUE(w.appendBlank());
        w.fieldPut("CODE", r.code);
        w.fieldPut("SURNAME", r.surname);
        w.fieldPut("FIRST", r.first);
        w.fieldPut("DAY", dayOf(r));
    }
    table::closeAll();
    if (marked) {
        std::string dbf = testsupport::readFile(name + ".DBF");
        dbf[28] = static_cast<char>(dbf[28] | 1);
        testsupport::writeFile(name + ".DBF", dbf);
    }
}

// The first leaf of the tag whose header is at `header`, down the leftmost
// children.
std::string firstLeaf(const std::string& cdx, std::uint32_t header, int keyLen) {
    std::uint32_t page = cdxwrite::get(cdx, header, 4);
    for (int guard = 0; guard < 8 && (cdx[page] & 2) == 0; ++guard) page = getBe(cdx, page + 12 + static_cast<std::size_t>(keyLen) + 4);
    return cdx.substr(page, table::kNodeSize);
}

class Packing : public TableTest {};

// Writes the encoder's fixture into the source tree (run by hand, with
// --gtest_also_run_disabled_tests, when its layout is to change).
TEST_F(Packing, DISABLED_WritesTheEncodersFixture) {
    writeRows("PACKED", true);
    auto tag = [](const char* name, const char* expr, int len, auto key) {
        cdxwrite::Tag t;
        t.name = name;
        t.key = expr;
        t.keyLength = len;
        std::vector<FixtureRow> rows = fixtureRows();
        for (std::size_t i = 0; i < rows.size(); ++i) t.entries.push_back({key(rows[i]), static_cast<std::uint32_t>(i + 1)});
        return t;
    };
    auto pad = [](std::string s, std::size_t n) {
        s.resize(n, ' ');
        return s;
    };
    cdxwrite::Written f = cdxwrite::write(
        {tag("NAME", "SURNAME+FIRST", 20, [&](const FixtureRow& r) { return pad(r.surname, 10) + pad(r.first, 10); }),
         tag("SURDAY", "SURNAME+DTOS(DAY)", 18, [&](const FixtureRow& r) { return pad(r.surname, 10) + dayOf(r).dtos(); }),
         tag("CODE", "CODE", 6, [&](const FixtureRow& r) { return r.code; })});
    std::filesystem::create_directories(fixtures());
    cdxwrite::save((fixtures() / "PACKED.CDX").string(), f);
    std::filesystem::copy_file("PACKED.DBF", fixtures() / "PACKED.DBF", std::filesystem::copy_options::overwrite_existing);
}

// Each table read as it is, sought, changed (keys moved between leaves,
// records appended into full leaves, so they split and their neighbours'
// links are written again), then checked by the engine's own sort, by the
// independent checker and reader, and by a fresh process.
TEST_F(Packing, LeavesPackedEitherWayAreReadChangedAndWrittenBack) {
    struct Case {
        const char* fixture;  // nullptr: written here, with this engine's tags
        bool tighter;         // its leaves hold more than this engine packs into one
    };
    for (Case c : {Case{"PACKED", true}, Case{"OLDREL", true}, Case{nullptr, false}}) {
        SCOPED_TRACE(c.fixture ? c.fixture : "written here");
        table::closeAll();
        std::filesystem::remove("PEOPLE.DBF");
        std::filesystem::remove("PEOPLE.CDX");
        if (c.fixture) {
            for (const char* ext : {".DBF", ".CDX"})
                std::filesystem::copy_file(fixtures() / (std::string(c.fixture) + ext), std::string("PEOPLE") + ext);
        } else {
            writeRows("PEOPLE", false);
            ASSERT_EQ(table::use("PEOPLE", OpenMode::Exclusive), OpenResult::Ok);
            ASSERT_TRUE(table::current()->createTag("NAME", "SURNAME+FIRST"));
            ASSERT_TRUE(table::current()->createTag("SURDAY", "SURNAME+DTOS(DAY)"));
            ASSERT_TRUE(table::current()->createTag("CODE", "CODE"));
            table::closeAll();
        }
        cdxcheck::Report before = cdxcheck::check("PEOPLE.CDX", 600);
        ASSERT_TRUE(before.ok()) << before.text();
        // The first leaf of the name tag as the file packs it: sound as
        // stored, and more than this engine's own packing fits in a page.
        std::string cdx = testsupport::readFile("PEOPLE.CDX");
        table::Node leaf;
        ASSERT_TRUE(table::decodeNode(firstLeaf(cdx, before.tags.at(0).header, 20).data(), 0, 20, ' ', 600, leaf));
        EXPECT_EQ(!leaf.fits(), c.tighter);
        EXPECT_TRUE(leaf.fitsSharingPad());

        ASSERT_EQ(table::use("PEOPLE", OpenMode::Shared), OpenResult::Ok);
        WorkArea& w = *table::current();
        ASSERT_TRUE(w.indexConsistent());
        w.setOrder("NAME");
        EXPECT_TRUE(w.seek(std::string("S0150     ")));
        EXPECT_EQ(base::Trim(w.fieldGet("FIRST").text()), "");
        w.skip();
        EXPECT_EQ(base::Trim(w.fieldGet("SURNAME").text()), "S0150");
        EXPECT_NE(base::Trim(w.fieldGet("FIRST").text()), "");
        // Blank first names filled, names moved across the tag, appends in
        // the middle of full leaves.
        for (std::uint32_t rec = 7; rec <= 600; rec += 23) {
            w.goTo(rec);
            ASSERT_TRUE(w.rlock());
            if (base::Trim(w.fieldGet("FIRST").text()).empty()) w.fieldPut("FIRST", std::string("ZOE"));
            else w.fieldPut("SURNAME", std::string("S0") + std::to_string(100 + rec % 200));
            w.unlock();
        }
        for (int i = 0; i < 20; ++i) {
            ASSERT_TRUE(w.appendBlank());
            w.fieldPut("CODE", base::StrZero(700 + i, 6));
            w.fieldPut("SURNAME", std::string("S0") + std::to_string(140 + i));
            w.fieldPut("FIRST", i % 2 ? std::string("BRUNO") : std::string());
            w.unlock();
        }
        EXPECT_TRUE(w.indexConsistent());
        table::closeAll();
        cdxcheck::Report after = cdxcheck::check("PEOPLE.CDX", 620);
        EXPECT_TRUE(after.ok()) << after.text();
        indexdump::expectSameOrder("PEOPLE");
        table::closeAll();
        std::vector<bool> fresh = testsupport::runWorkstations(1, [](int) {
            try {
                if (table::use("PEOPLE", OpenMode::Shared) != OpenResult::Ok) return false;
                WorkArea& again = *table::current();
                again.setOrder("NAME");
                return again.indexConsistent() && again.seek(std::string("S0145     BRUNO"));
            } catch (const base::RuntimeError&) {
                return false;
            }
        });
        EXPECT_TRUE(fresh.at(0));
    }
}

// Leaves of two-byte packed fields (a small table with a short key, as some
// writers pack it): this engine's own fields are three bytes at least, so no
// full leaf fits as it packs. Appends split them, and each neighbour whose
// link moves goes back packed in the narrow field.
TEST_F(Packing, LeavesOfNarrowFieldsSplitAndTheirNeighboursGoBackAsTheyWere) {
    ASSERT_TRUE(table::create("SAMPLE", sampleFields()));
    ASSERT_EQ(table::use("SAMPLE", OpenMode::Exclusive), OpenResult::Ok);
    cdxwrite::Tag t;
    t.name = "CODE";
    t.key = "CODE";
    t.keyLength = 6;
    for (std::uint32_t i = 1; i <= 600; ++i) {
        ASSERT_TRUE(table::current()->appendBlank());
        std::string code = base::StrZero(static_cast<double>((i * 7 % 600) * 2), 6);
        table::current()->fieldPut("CODE", code);
        t.entries.push_back({code, i});
    }
    table::closeAll();
    std::string dbf = testsupport::readFile("SAMPLE.DBF");
    dbf[28] = static_cast<char>(dbf[28] | 1);
    testsupport::writeFile("SAMPLE.DBF", dbf);
    cdxwrite::Style narrow;
    narrow.entryBytes = 2;
    cdxwrite::Written f = cdxwrite::write({t}, narrow);
    cdxwrite::save("SAMPLE.CDX", f);
    ASSERT_GT(f.tags[0].levels[0].size(), 2u);
    table::Node leaf;
    ASSERT_TRUE(table::decodeNode(f.bytes.data() + f.tags[0].levels[0][1], 0, 6, ' ', 600, leaf));
    ASSERT_FALSE(leaf.fits());
    ASSERT_TRUE(leaf.fitsSharingPad());

    ASSERT_EQ(table::use("SAMPLE"), OpenResult::Ok);
    WorkArea& w = *table::current();
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(w.appendBlank());
        w.fieldPut("CODE", base::StrZero(static_cast<double>(i * 29 % 600 * 2 + 1), 6));
        w.unlock();
    }
    EXPECT_TRUE(w.indexConsistent());
    table::closeAll();
    cdxcheck::Report r = cdxcheck::check("SAMPLE.CDX", 640);
    EXPECT_TRUE(r.ok()) << r.text();
    std::vector<bool> fresh = testsupport::runWorkstations(1, [](int) {
        try {
            return table::use("SAMPLE") == OpenResult::Ok && table::current()->indexConsistent();
        } catch (const base::RuntimeError&) {
            return false;
        }
    });
    EXPECT_TRUE(fresh.at(0));
}

} // namespace
