// Index files as other DBF programs write them, each built byte by byte from
// the published layout (cdx_writer): free lists ended by 0, three-byte leaf
// entries, conditional, unique and descending tags, tags this engine cannot
// keep; and the table written by another program behind its index, beside it
// while it is open, and under lower-case file names.
#include <fstream>
#include <functional>

#include "cdx_checker.hpp"
#include "cdx_writer.hpp"
#include "table_fixture.hpp"

namespace {

using table::OpenMode;
using table::OpenResult;
using table::WorkArea;

struct Row {
    std::string code, name;
    double qty = 0;
};

class Foreign : public TableTest {
protected:
    // SAMPLE holding the rows, with no index yet but the header's mark that
    // it has one (as the other program leaves it).
    void table(const std::vector<Row>& rows, const std::string& name = "SAMPLE") {
        ASSERT_TRUE(table::create(name, sampleFields()));
        ASSERT_EQ(table::use(name, OpenMode::Exclusive), OpenResult::Ok);
        WorkArea& w = *table::current();
        for (const Row& r : rows) {
            ASSERT_TRUE(w.appendBlank());
            w.fieldPut("CODE", r.code);
            w.fieldPut("NAME", r.name);
            w.fieldPut("QTY", r.qty);
        }
        table::closeAll();
        std::string dbf = testsupport::readFile(dir_ / (name + ".DBF"));
        dbf[28] = static_cast<char>(dbf[28] | 1);
        testsupport::writeFile(dir_ / (name + ".DBF"), dbf);
        rows_ = rows;
    }
    // A tag over the rows (those the condition keeps: rows of positive
    // quantity when `positive`), keyed by a field of the row.
    cdxwrite::Tag tag(const std::string& name, const std::string& key, bool byName = false, bool positive = false) const {
        cdxwrite::Tag t;
        t.name = name;
        t.key = key;
        t.keyLength = byName ? 10 : 6;
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            if (positive && rows_[i].qty <= 0) continue;
            std::string k = byName ? rows_[i].name : rows_[i].code;
            k.resize(static_cast<std::size_t>(t.keyLength), ' ');
            t.entries.push_back({k, static_cast<std::uint32_t>(i + 1)});
        }
        return t;
    }
    std::string path(const std::string& f = "SAMPLE.CDX") const { return (dir_ / f).string(); }
    // The CODE field of the records in the order, top to bottom.
    static std::string walk(WorkArea& w, int order) {
        w.setOrder(order);
        std::string s;
        for (w.goTop(); !w.eof(); w.skip()) s += base::Trim(w.fieldGet("CODE").text()) + " ";
        return s;
    }
    static std::string walkBack(WorkArea& w, int order) {
        w.setOrder(order);
        std::string s;
        for (w.goBottom(); !w.bof(); w.skip(-1)) s += base::Trim(w.fieldGet("CODE").text()) + " ";
        return s;
    }
    std::vector<Row> rows_;
};

TEST_F(Foreign, AFreeListEndedByZeroIsReadAndKeptAndEveryRecordReachesTheIndex) {
    std::vector<Row> rows;
    for (int i = 0; i < 40; ++i) rows.push_back({base::StrZero(i * 7 % 40, 6), "N", 0});
    for (int freePages : {0, 3}) {
        SCOPED_TRACE(freePages);
        table(rows);
        cdxwrite::Style style;
        style.listEnd = 0;  // no free page: 0 at byte 4 of the file
        style.freePages = freePages;
        cdxwrite::Written f = cdxwrite::write({tag("CODE", "CODE")}, style);
        cdxwrite::save(path(), f);
        ASSERT_TRUE(cdxcheck::check(path(), 40).ok()) << cdxcheck::check(path(), 40).text();

        ASSERT_EQ(table::use("SAMPLE"), OpenResult::Ok);
        WorkArea& w = *table::current();
        ASSERT_TRUE(w.setOrder(1));
        // 300 appends and changes, enough to split leaves and free pages.
        for (int i = 0; i < 300; ++i) {
            ASSERT_TRUE(w.appendBlank());
            w.fieldPut("CODE", base::StrZero(1000 + i * 37 % 300, 6));
            w.unlock();
        }
        for (std::uint32_t r = 1; r <= 40; r += 3) {
            w.goTo(r);
            ASSERT_TRUE(w.rlock());
            w.fieldPut("CODE", std::string("Z") + base::StrZero(r, 5));
            w.unlock();
        }
        EXPECT_TRUE(w.indexConsistent());
        table::closeAll();
        cdxcheck::Report r = cdxcheck::check(path(), 340);
        ASSERT_TRUE(r.ok()) << r.text();
        ASSERT_EQ(r.tags.size(), 1u);
        EXPECT_EQ(r.tags[0].entries.size(), 340u);
        // The freed pages were taken first; what is left still ends in 0.
        std::string bytes = testsupport::readFile(path());
        std::uint32_t head = cdxwrite::get(bytes, 4, 4);
        for (int guard = 0; head != 0 && guard < 100; ++guard) head = cdxwrite::get(bytes, head, 4);
        EXPECT_EQ(head, 0u);
        for (std::uint32_t page : f.freePages) EXPECT_NE(cdxwrite::get(bytes, page + 2, 2), 0u) << "free page " << page << " was not taken";
    }
}

TEST_F(Foreign, ThreeByteEntriesOfLongKeysInASmallTableAreReadAndKeptInPlace) {
    // A 64-byte key of 130 records: the other writer packs record number,
    // duplicate and trailing counts in three bytes. Its keys share all but
    // their last digit and end in blanks, so a full leaf is mostly the packed
    // fields: a wider field would not fit it.
    std::vector<Row> rows;
    for (int i = 0; i < 130; ++i) rows.push_back({base::StrZero(i * 11 % 130, 6), "", 1});
    table(rows);
    cdxwrite::Tag t;
    t.name = "LONGKEY";
    t.key = "CODE+SPACE(58)";
    t.keyLength = 64;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::string k = rows[i].code;
        k.resize(64, ' ');
        t.entries.push_back({k, static_cast<std::uint32_t>(i + 1)});
    }
    cdxwrite::Written f = cdxwrite::write({t});
    cdxwrite::save(path(), f);
    const std::string& first = f.bytes.substr(f.tags[0].levels[0][0], 512);
    ASSERT_EQ(first[23], 3);                                  // three-byte entries
    ASSERT_GT(cdxwrite::get(first, 2, 2), cdxwrite::get(first, 12, 2));  // more entries than free bytes: four-byte ones would not fit

    ASSERT_EQ(table::use("SAMPLE"), OpenResult::Ok);
    WorkArea& w = *table::current();
    std::string want;
    for (int i = 0; i < 130; ++i) want += base::StrZero(i, 6) + " ";
    EXPECT_EQ(walk(w, 1), want);
    EXPECT_TRUE(w.seek(std::string("000077")));
    EXPECT_EQ(base::Trim(w.fieldGet("CODE").text()), "000077");
    // Changes rewrite the leaves, which other readers take back.
    w.goTo(5);
    ASSERT_TRUE(w.rlock());
    w.fieldPut("CODE", std::string("000200"));
    w.unlock();
    ASSERT_TRUE(w.appendBlank());
    w.fieldPut("CODE", std::string("000050"));
    w.unlock();
    EXPECT_TRUE(w.indexConsistent());
    table::closeAll();
    cdxcheck::Report r = cdxcheck::check(path(), 131);
    EXPECT_TRUE(r.ok()) << r.text();
}

TEST_F(Foreign, ConditionalUniqueAndDescendingTagsAreReadSoughtKeptAndRebuiltAsTheyWere) {
    table({{"C", "ROSSI", 5}, {"A", "BIANCHI", 0}, {"E", "ROSSI", 2}, {"B", "VERDI", -1}, {"D", "BIANCHI", 3}});
    cdxwrite::Tag plain = tag("CODE", "CODE");
    cdxwrite::Tag positive = tag("POSITIVE", "CODE", false, true);
    positive.condition = "QTY > 0";
    cdxwrite::Tag names = tag("NAMES", "NAME", true);
    names.unique = true;
    // The first record of each name.
    std::vector<cdxwrite::Entry> firsts;
    for (const auto& e : names.entries)
        if (std::none_of(firsts.begin(), firsts.end(), [&](const cdxwrite::Entry& x) { return x.key == e.key; })) firsts.push_back(e);
    names.entries = firsts;
    cdxwrite::Tag down = tag("DOWN", "CODE");
    down.descending = true;
    for (bool poolLengths : {false, true}) {
        SCOPED_TRACE(poolLengths);
        cdxwrite::Style style;
        style.poolLengths = poolLengths;
        cdxwrite::save(path(), cdxwrite::write({plain, positive, names, down}, style));
        ASSERT_TRUE(cdxcheck::check(path(), 5).ok()) << cdxcheck::check(path(), 5).text();
        ASSERT_EQ(table::use("SAMPLE"), OpenResult::Ok);
        WorkArea& w = *table::current();
        ASSERT_EQ(w.orderCount(), 4);
        EXPECT_EQ(w.orderDef(2).condition, "QTY > 0");
        EXPECT_TRUE(w.orderDef(3).unique);
        EXPECT_TRUE(w.orderDef(4).descending);
        EXPECT_EQ(walk(w, 1), "A B C D E ");
        EXPECT_EQ(walk(w, 2), "C D E ");
        EXPECT_EQ(walk(w, 3), "A C B ");  // BIANCHI, ROSSI, VERDI: their first records
        EXPECT_EQ(walk(w, 4), "E D C B A ");
        EXPECT_EQ(walkBack(w, 4), "A B C D E ");
        w.setOrder(4);
        EXPECT_TRUE(w.seek(std::string("D")));
        w.skip();
        EXPECT_EQ(base::Trim(w.fieldGet("CODE").text()), "C");
        // A soft seek lands on the next key of the order: the lesser one.
        EXPECT_FALSE(w.seek(std::string("BB"), true));
        EXPECT_EQ(base::Trim(w.fieldGet("CODE").text()), "B");
        w.setScope(std::string("D"), std::string("B"));
        EXPECT_EQ(walk(w, 4), "D C B ");
        w.setScope(std::nullopt, std::nullopt);
        w.setOrder(2);
        EXPECT_FALSE(w.seek(std::string("A")));  // quantity 0: not in the tag
        EXPECT_TRUE(w.seek(std::string("D")));

        // Changes keep each tag's kind: B goes into the condition, C out of
        // it; the holder of ROSSI changes its name; a new record with a name
        // taken already stays out of the unique tag.
        w.goTo(4);
        ASSERT_TRUE(w.rlock());
        w.fieldPut("QTY", 9.0);
        w.unlock();
        w.goTo(1);
        ASSERT_TRUE(w.rlock());
        w.fieldPut("QTY", 0.0);
        w.fieldPut("NAME", std::string("NERI"));
        w.unlock();
        ASSERT_TRUE(w.appendBlank());
        w.fieldPut("CODE", std::string("F"));
        w.fieldPut("NAME", std::string("VERDI"));
        w.fieldPut("QTY", 1.0);
        w.unlock();
        EXPECT_EQ(walk(w, 2), "B D E F ");
        EXPECT_EQ(walk(w, 3), "A C B ");  // BIANCHI, NERI, VERDI (ROSSI's other record stays out, as the kind has it)
        EXPECT_EQ(walk(w, 4), "F E D C B A ");
        EXPECT_TRUE(w.indexConsistent());
        table::closeAll();
        EXPECT_TRUE(cdxcheck::check(path(), 6).ok()) << cdxcheck::check(path(), 6).text();

        // The rebuild makes them again as they were, every tag there.
        ASSERT_EQ(table::use("SAMPLE", OpenMode::Exclusive), OpenResult::Ok);
        ASSERT_TRUE(table::current()->reindex());
        EXPECT_EQ(walk(*table::current(), 3), "A C E B ");  // now ROSSI's first record is E
        table::closeAll();
        cdxcheck::Report r = cdxcheck::check(path(), 6);
        ASSERT_TRUE(r.ok()) << r.text();
        ASSERT_EQ(r.tags.size(), 4u);
        EXPECT_EQ(r.tags[1].condition, "QTY > 0");
        EXPECT_TRUE(r.tags[2].unique);
        EXPECT_TRUE(r.tags[3].descending);
        EXPECT_EQ(r.tags[1].entries.size(), 4u);
        EXPECT_EQ(r.tags[2].entries.size(), 4u);
        table(rows_ = {{"C", "ROSSI", 5}, {"A", "BIANCHI", 0}, {"E", "ROSSI", 2}, {"B", "VERDI", -1}, {"D", "BIANCHI", 3}});
    }
}

TEST_F(Foreign, ATagThatCannotBeKeptIsNamedAndTheIndexNeverRebuiltWithoutIt) {
    table({{"A", "X", 1}, {"B", "Y", 2}});
    cdxwrite::Tag plain = tag("CODE", "CODE");
    cdxwrite::Tag own = tag("THEIRS", "THEIRFUNC(CODE)");  // a function of the other program
    cdxwrite::Tag custom = tag("BYHAND", "CODE");
    cdxwrite::Written f = cdxwrite::write({plain, own, custom});
    f.bytes[f.tags[2].header + 14] = static_cast<char>(f.bytes[f.tags[2].header + 14] | 0x04);  // kept by hand
    cdxwrite::save(path(), f);
    const std::string dbf = testsupport::readFile(dir_ / "SAMPLE.DBF");
    for (OpenMode mode : {OpenMode::Exclusive, OpenMode::Shared}) {
        // Read as ever by the tags it can keep, but never written: the
        // other program's tags would be left behind.
        ASSERT_EQ(table::use("SAMPLE", mode), OpenResult::Ok);
        WorkArea& w = *table::current();
        EXPECT_EQ(w.lostTags(), (std::vector<std::string>{"THEIRS", "BYHAND"}));
        ASSERT_TRUE(w.readOnly());
        EXPECT_EQ(w.readOnlyReason(),
                  "L'indice SAMPLE.CDX contiene i tag THEIRS, BYHAND che il programma non sa aggiornare:;"
                  "l'archivio SAMPLE e' aperto in sola lettura.");
        EXPECT_EQ(walkBack(w, 1), "B A ");
        ASSERT_TRUE(w.seek(std::string("B")));
        auto refused = [&](const char* what, const std::function<void()>& op) {
            SCOPED_TRACE(what);
            try {
                op();
                ADD_FAILURE() << "written";
            } catch (const base::RuntimeError& e) {
                EXPECT_EQ(e.description(), "Errore di scrittura");
                EXPECT_EQ(e.operation(), w.readOnlyReason());
            }
        };
        refused("an append", [&] { w.appendBlank(); });
        refused("a change", [&] {
            ASSERT_TRUE(w.rlock());
            w.fieldPut("NAME", std::string("Z"));
            w.unlock();
        });
        refused("a rebuild", [&] {
            if (mode == OpenMode::Shared) {
                ASSERT_TRUE(w.flock());
            }
            w.reindex();
        });
        if (mode == OpenMode::Exclusive) refused("a pack", [&] { w.pack(); });
        if (mode == OpenMode::Exclusive) refused("a deletion", [&] { w.deleteRecord(); });
        table::closeAll();
        EXPECT_EQ(testsupport::readFile(path()), f.bytes);
        EXPECT_EQ(testsupport::readFile(dir_ / "SAMPLE.DBF"), dbf);
    }

    // A directory that cannot be read: nothing is known, nothing is written.
    std::string broken = f.bytes;
    cdxwrite::put(broken, 0, 0x7FFFFE00u, 4);
    testsupport::writeFile(dir_ / "SAMPLE.CDX", broken);
    ASSERT_EQ(table::use("SAMPLE", OpenMode::Exclusive), OpenResult::IndexDamaged);
    EXPECT_FALSE(table::current()->reindex());
    table::closeAll();
    EXPECT_EQ(testsupport::readFile(path()), broken);
}

// A rebuild that knows every tag the index must hold (the tables'
// dictionary's) replaces an index of tags that cannot be kept, open
// exclusively: the new index takes the old one's name in one step and the
// table is writable after; shared, nothing is written.
TEST_F(Foreign, AnIndexOfTagsThatCannotBeKeptIsReplacedByOneOfKnownTags) {
    table({{"B", "Y", 2}, {"A", "X", 1}});
    cdxwrite::Written f = cdxwrite::write({tag("CODE", "CODE"), tag("THEIRS", "THEIRFUNC(CODE)")});
    cdxwrite::save(path(), f);
    ASSERT_EQ(table::use("SAMPLE", OpenMode::Shared), OpenResult::Ok);
    ASSERT_TRUE(table::current()->readOnly());
    EXPECT_FALSE(table::current()->replaceIndex({{"CODE", "CODE"}, {"NAME", "NAME"}}));
    table::closeAll();
    EXPECT_EQ(testsupport::readFile(path()), f.bytes);
    ASSERT_EQ(table::use("SAMPLE", OpenMode::Exclusive), OpenResult::Ok);
    ASSERT_TRUE(table::current()->replaceIndex({{"CODE", "CODE"}, {"NAME", "NAME"}}));
    EXPECT_FALSE(table::current()->readOnly());
    table::closeAll();
    ASSERT_EQ(table::use("SAMPLE", OpenMode::Shared), OpenResult::Ok);
    WorkArea& w = *table::current();
    EXPECT_FALSE(w.readOnly()) << w.readOnlyReason();
    EXPECT_TRUE(w.lostTags().empty());
    ASSERT_EQ(w.orderCount(), 2);
    EXPECT_EQ(w.orderName(2), "NAME");
    EXPECT_TRUE(w.indexConsistent());
    table::closeAll();
}

// Another program's UPPER() and LOWER() tags over accented names, their keys
// made in another code page than 858 (its accented letters as they were, or
// at other bytes): the table opens read-only naming the tags, and nothing is
// written. The same tags with this engine's keys (858) keep the table
// writable, as does a tag whose keys differ in plain letters (the other
// checks' to judge).
TEST_F(Foreign, TagsWhoseKeysAreOfAnotherCodePageLeaveTheTableReadOnly) {
    // 858: 0x8A e grave, 0x85 a grave, 0xD4 E grave, 0xB7 A grave.
    const std::vector<Row> rows{{"A", "pi\x85", 1}, {"B", "caff\x8A", 2}, {"C", "rossi", 3}};
    struct Case {
        const char* name;
        std::function<std::string(const std::string&)> upper;
        bool readOnly;
    };
    auto asciiUpper = [](const std::string& n) {
        std::string u = n;
        for (char& ch : u)
            if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
        return u;
    };
    auto otherPage = [&](const std::string& n) {
        std::string u = asciiUpper(n);
        for (char& ch : u)
            if (static_cast<unsigned char>(ch) >= 0x80) ch = static_cast<char>(ch ^ 0x10);
        return u;
    };
    for (const Case& c : {Case{"accented letters left as they were", asciiUpper, true}, Case{"at other bytes", otherPage, true},
                          Case{"the keys of 858", [](const std::string& n) { return base::Upper(n); }, false},
                          Case{"plain letters differ", [](const std::string& n) { return base::Upper(n) + "X"; }, false}}) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(dir_ / "SAMPLE.DBF");
        table(rows);
        cdxwrite::Tag upper = tag("UNAME", "UPPER(NAME)", true);
        for (cdxwrite::Entry& e : upper.entries) {
            e.key = c.upper(rows[e.rec - 1].name);
            e.key.resize(10, ' ');
        }
        cdxwrite::Written f = cdxwrite::write({tag("CODE", "CODE"), upper});
        cdxwrite::save(path(), f);
        const std::string dbf = testsupport::readFile(dir_ / "SAMPLE.DBF");
        for (OpenMode mode : {OpenMode::Exclusive, OpenMode::Shared}) {
            ASSERT_NE(table::use("SAMPLE", mode), OpenResult::BadFile);
            WorkArea& w = *table::current();
            EXPECT_EQ(w.readOnly(), c.readOnly) << w.readOnlyReason();
            if (c.readOnly) {
                EXPECT_EQ(w.readOnlyReason(),
                          "L'indice SAMPLE.CDX contiene il tag UNAME con le chiavi di un'altra code page (il programma usa la 858):;"
                          "l'archivio SAMPLE e' aperto in sola lettura.;Ricostruire l'indice con il programma impostato sulla code page 858.");
                EXPECT_THROW(w.appendBlank(), base::RuntimeError);
            }
            table::closeAll();
            if (c.readOnly) {
                EXPECT_EQ(testsupport::readFile(path()), f.bytes);
                EXPECT_EQ(testsupport::readFile(dir_ / "SAMPLE.DBF"), dbf);
            }
        }
    }
}

// A table of 20,000 records, one in twenty (spread over the table) of an
// accented name that sorts after every other key of the UPPER() tag: the
// other program's index with those keys made in another code page leaves
// the table read-only, as does its index with the keys of 858 once it
// appends 1,000 records of such names and puts their keys in its own way
// (the look made before it is no answer for the index it changed). The
// rebuild open exclusively (the index's, or a pack's) writes every key in
// 858: the table is writable, for a fresh open too, and each accented key
// is found.
TEST_F(Foreign, KeysOfAnotherCodePageThatSortLastLeaveTheTableReadOnlyUntilItsRebuild) {
    constexpr int kRecords = 20000;
    auto name = [](int i, bool accented) { return (accented ? std::string("\x85") : std::string("n")) + base::StrZero(i, 5); };
    // Its UPPER() leaves the letters outside ASCII as they were (858 makes
    // 0x85, a grave, 0xB7).
    auto itsUpper = [](std::string n) {
        for (char& ch : n)
            if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
        n.resize(10, ' ');
        return n;
    };
    auto itsIndex = [&] {
        cdxwrite::Tag upper = tag("UNAME", "UPPER(NAME)", true);
        for (cdxwrite::Entry& e : upper.entries) e.key = itsUpper(rows_[e.rec - 1].name);
        cdxwrite::save(path(), cdxwrite::write({tag("CODE", "CODE"), upper}));
    };
    auto readOnlyForTheCodePage = [](WorkArea& w) {
        return w.readOnly() && w.readOnlyReason().find("il tag UNAME con le chiavi di un'altra code page") != std::string::npos;
    };
    enum Case { ItsIndex, ItsAppends };
    enum Rebuild { Reindex, Pack };
    for (Case kase : {ItsIndex, ItsAppends}) {
        for (Rebuild rebuild : {Reindex, Pack}) {
            SCOPED_TRACE(std::string(kase == ItsIndex ? "its index" : "its appends") + (rebuild == Reindex ? ", reindexed" : ", packed"));
            std::filesystem::remove(dir_ / "SAMPLE.DBF");
            std::vector<Row> rows;
            for (int i = 0; i < kRecords; ++i) rows.push_back({base::StrZero(i, 6), name(i, kase == ItsIndex && i % 20 == 7), 1});
            table(rows);
            itsIndex();
            if (kase == ItsAppends) {
                // Its own keys are those of 858 so far: the table is writable.
                ASSERT_EQ(table::use("SAMPLE", OpenMode::Shared), OpenResult::Ok);
                EXPECT_FALSE(table::current()->readOnly()) << table::current()->readOnlyReason();
                table::closeAll();
                std::string dbf = testsupport::readFile(dir_ / "SAMPLE.DBF");
                const std::size_t end = dbf.size() - 1;  // the end mark
                std::string added;
                for (int i = kRecords; i < kRecords + 1000; ++i) {
                    rows_.push_back({base::StrZero(i, 6), name(i, true), 1});
                    added += " " + rows_.back().code + base::Padr(rows_.back().name, 10) + base::Str(1, 8, 2) + std::string(8, ' ') + " ";
                }
                dbf.replace(end, 1, added + "\x1A");
                cdxwrite::put(dbf, 4, static_cast<std::uint32_t>(rows_.size()), 4);
                testsupport::writeFile(dir_ / "SAMPLE.DBF", dbf);
                itsIndex();
            }
            for (OpenMode mode : {OpenMode::Shared, OpenMode::Exclusive}) {
                ASSERT_EQ(table::use("SAMPLE", mode), OpenResult::Ok);
                EXPECT_TRUE(readOnlyForTheCodePage(*table::current())) << table::current()->readOnlyReason();
                if (mode == OpenMode::Shared) table::closeAll();
            }
            WorkArea& w = *table::current();
            EXPECT_THROW(w.appendBlank(), base::RuntimeError);
            ASSERT_TRUE(rebuild == Reindex ? w.reindex() : w.pack());
            EXPECT_FALSE(w.readOnly()) << w.readOnlyReason();
            table::closeAll();
            ASSERT_EQ(table::use("SAMPLE", OpenMode::Shared), OpenResult::Ok);
            WorkArea& again = *table::current();
            EXPECT_FALSE(again.readOnly()) << again.readOnlyReason();
            ASSERT_TRUE(again.setOrder("UNAME"));
            int found = 0, accented = 0;
            for (const Row& r : rows_) {
                if (static_cast<unsigned char>(r.name[0]) < 0x80) continue;
                ++accented;
                found += again.seek(base::Upper(r.name)) && base::Trim(again.fieldGet("CODE").text()) == r.code;
            }
            EXPECT_EQ(found, accented);
            EXPECT_EQ(accented, 1000);
            ASSERT_TRUE(again.appendBlank());
            again.fieldPut("NAME", name(99999, true));
            again.unlock();
            EXPECT_TRUE(again.indexConsistent());
            table::closeAll();
        }
    }
}

TEST_F(Foreign, AWriteToATableWhoseIndexWasRefusedMarksItForEveryProgram) {
    // The other programs open a table's index by the header's mark; an
    // index of this engine is also stamped, so its other processes refuse
    // it too; the rebuild from the definitions puts both marks back.
    table::create("OWN", sampleFields());
    ASSERT_EQ(table::use("OWN", OpenMode::Exclusive), OpenResult::Ok);
    ASSERT_TRUE(table::current()->createTag("CODE", "CODE"));
    table::closeAll();
    std::string own = testsupport::readFile(dir_ / "OWN.CDX");
    cdxcheck::Report sound = cdxcheck::check((dir_ / "OWN.CDX").string(), 0);
    ASSERT_TRUE(sound.ok()) << sound.text();
    own[cdxwrite::get(own, sound.tags.at(0).header, 4) + 23] = 0x7F;  // the tag's leaf: a packing no width describes
    testsupport::writeFile(dir_ / "OWN.CDX", own);
    ASSERT_EQ(table::use("OWN"), OpenResult::Ok);
    table::current()->setOrder(1);
    EXPECT_THROW(table::current()->goTop(), base::RuntimeError);
    ASSERT_TRUE(table::current()->appendBlank());
    table::closeAll();
    EXPECT_EQ(testsupport::readFile(dir_ / "OWN.DBF")[28] & 1, 0);
    ASSERT_EQ(table::use("OWN", OpenMode::Exclusive), OpenResult::IndexDamaged);
    ASSERT_TRUE(table::current()->reindex());
    table::closeAll();
    EXPECT_EQ(testsupport::readFile(dir_ / "OWN.DBF")[28] & 1, 1);
    EXPECT_EQ(table::use("OWN"), OpenResult::Ok);
}

// Writes bytes over a file in place, as another program's writes do (the
// file never shrinks under the program that has it open).
void overwrite(const std::filesystem::path& p, const std::string& bytes) {
    std::fstream out(p, std::ios::in | std::ios::out | std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Another program appends to the table without opening its index (it looks
// for another spelling of the name): a record at the end, the count, the
// update date; its own change counter bytes as it keeps them.
void appendBehind(const std::filesystem::path& dbf, const std::string& code, bool zeroCounter, bool newDay) {
    std::string f = testsupport::readFile(dbf);
    unsigned headerLen = static_cast<unsigned char>(f[8]) | (static_cast<unsigned char>(f[9]) << 8);
    unsigned recLen = static_cast<unsigned char>(f[10]) | (static_cast<unsigned char>(f[11]) << 8);
    std::uint32_t count = cdxwrite::get(f, 4, 4);
    std::string rec(recLen, ' ');
    rec.replace(1, code.size(), code);
    f.resize(headerLen + count * recLen);
    f += rec;
    f += '\x1A';
    cdxwrite::put(f, 4, count + 1, 4);
    if (newDay) f[3] = static_cast<char>(f[3] == 1 ? 2 : 1);
    if (zeroCounter) cdxwrite::put(f, 16, 0, 4);
    overwrite(dbf, f);
}

// Another program changes a record in place behind the index: its CODE, or
// the field at byte `at` of the record (7: NAME).
void editBehind(const std::filesystem::path& dbf, std::uint32_t rec, const std::string& code, std::size_t at = 1) {
    std::string f = testsupport::readFile(dbf);
    unsigned headerLen = static_cast<unsigned char>(f[8]) | (static_cast<unsigned char>(f[9]) << 8);
    unsigned recLen = static_cast<unsigned char>(f[10]) | (static_cast<unsigned char>(f[11]) << 8);
    f.replace(headerLen + (rec - 1) * recLen + at, code.size(), code);
    overwrite(dbf, f);
}

// The writes of another program behind the index, each opened shared and
// exclusive: appends (keeping this engine's counter bytes or clearing them,
// on the same day or another) are a table grown behind its index, which
// gets the new records' keys, once each also where the other program put
// them in itself; a changed last record or a shorter table is a stale index,
// rebuilt.
TEST_F(Foreign, ATableChangedBehindItsIndexIsFoundAtOpen) {
    // The other program keeps the index as it appends but leaves every
    // change counter as it was: this engine's append, its counters put back.
    auto appendKeptSilently = [this](const std::string& code) {
        std::string dbf = testsupport::readFile(dir_ / "SAMPLE.DBF"), cdx = testsupport::readFile(path());
        ASSERT_EQ(table::use("SAMPLE", OpenMode::Exclusive), OpenResult::Ok);
        ASSERT_TRUE(table::current()->appendBlank());
        table::current()->fieldPut("CODE", code);
        table::closeAll();
        std::string kept = testsupport::readFile(path()), grown = testsupport::readFile(dir_ / "SAMPLE.DBF");
        std::uint32_t tagHeader = cdxcheck::check(path(), -1).tags.at(0).header;
        for (std::size_t at : {std::size_t{8}, std::size_t{tagHeader + 8}}) kept.replace(at, 4, cdx.substr(at, 4));
        kept.replace(1024, 512, cdx.substr(1024, 512));
        grown.replace(16, 4, dbf.substr(16, 4));
        testsupport::writeFile(path(), kept);
        testsupport::writeFile(dir_ / "SAMPLE.DBF", grown);
    };
    struct Case {
        const char* name;
        std::function<void()> behind;
        OpenResult want;
        const char* walk;
    };
    const std::filesystem::path dbf = dir_ / "SAMPLE.DBF";
    const Case cases[] = {
        {"an append, counter kept", [&] { appendBehind(dbf, "C", false, false); }, OpenResult::Ok, "A B C D "},
        {"an append, counter cleared", [&] { appendBehind(dbf, "C", true, false); }, OpenResult::Ok, "A B C D "},
        {"appends on another day", [&] { appendBehind(dbf, "E", false, true);
             appendBehind(dbf, "C", false, true); }, OpenResult::Ok, "A B C D E "},
        {"an append kept in the index", [&] { appendKeptSilently("C"); }, OpenResult::Ok, "A B C D "},
        {"the last record's key changed", [&] { editBehind(dbf, 3, "Z"); }, OpenResult::IndexDamaged, "A B Z "},
        // In exclusive mode, the last records changed without moving a key:
        // the keys they have now are all in the index, which is the table's.
        {"the last record changed, no key moved", [&] { editBehind(dbf, 3, "ROSSI", 7); }, OpenResult::Ok, "A B D "},
        {"a record changed on another day, then an append", [&] { editBehind(dbf, 1, "ROSSI", 7);
             appendBehind(dbf, "C", false, true); }, OpenResult::Ok, "A B C D "},
        {"a key changed, then an append", [&] { editBehind(dbf, 2, "Z");
             appendBehind(dbf, "C", false, false); }, OpenResult::IndexDamaged, "B C D Z "},
        {"the last record taken away", [&] {
             std::string f = testsupport::readFile(dbf);
             cdxwrite::put(f, 4, 2, 4);
             testsupport::writeFile(dbf, f);
         }, OpenResult::IndexDamaged, "A B "},
    };
    for (OpenMode mode : {OpenMode::Exclusive, OpenMode::Shared}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (mode == OpenMode::Shared ? ", shared" : ", exclusive"));
            sample({{"B", ""}, {"A", ""}, {"D", ""}});
            table::closeAll();
            c.behind();
            ASSERT_EQ(table::use("SAMPLE", mode), c.want);
            if (c.want == OpenResult::IndexDamaged) {
                table::closeAll();
                ASSERT_EQ(table::use("SAMPLE", OpenMode::Exclusive), OpenResult::IndexDamaged);
                ASSERT_TRUE(table::current()->reindex());
            }
            EXPECT_EQ(walk(*table::current(), 1), c.walk);
            EXPECT_TRUE(table::current()->indexConsistent());
            table::closeAll();
            cdxcheck::Report r = cdxcheck::check(path(), static_cast<long>(std::string(c.walk).size() / 2));
            EXPECT_TRUE(r.ok()) << r.text();
            // Stamped again: the next open takes it as it is.
            EXPECT_EQ(table::use("SAMPLE"), OpenResult::Ok);
            table::closeAll();
        }
    }
    // A program that keeps the index as it writes the table moves the index's
    // counters, but knows nothing of this engine's stamp: the index is current.
    sample({{"B", ""}, {"A", ""}});
    table::closeAll();
    std::string stamp = testsupport::readFile(path()).substr(1024, 512);
    ASSERT_EQ(table::use("SAMPLE", OpenMode::Exclusive), OpenResult::Ok);
    ASSERT_TRUE(table::current()->appendBlank());
    table::current()->fieldPut("CODE", std::string("C"));
    table::closeAll();
    std::string kept = testsupport::readFile(path());
    kept.replace(1024, 512, stamp);  // the stamp of before its write
    testsupport::writeFile(dir_ / "SAMPLE.CDX", kept);
    ASSERT_EQ(table::use("SAMPLE"), OpenResult::Ok);
    EXPECT_EQ(walk(*table::current(), 1), "A B C ");
}

// A folder set read-only (its share's client caches are on) keeps every
// table of it, and of the folders inside it, as it is: an index another
// program left behind is not brought up to date there but read around, in
// record order; the folder writable again, the keys go in.
TEST_F(Foreign, TheTablesOfAReadOnlyFolderAreNeverWrittenNotEvenToCatchUp) {
    sample({{"B", ""}, {"A", ""}});
    table::closeAll();
    appendBehind(dir_ / "SAMPLE.DBF", "C", false, false);
    const std::string dbf = testsupport::readFile(dir_ / "SAMPLE.DBF"), cdx = testsupport::readFile(path());
    std::filesystem::create_directory(dir_ / "SUB");
    ASSERT_TRUE(table::create("SUB/OTHER", sampleFields()));
    std::filesystem::create_directory(dir_ / "SUB2");
    ASSERT_TRUE(table::create("SUB2/OTHER", sampleFields()));
    table::setReadOnlyFolder(dir_.path().string(), "Sola lettura;per prova.");
    ASSERT_EQ(table::use("SAMPLE"), OpenResult::IndexDamaged);
    WorkArea& w = *table::current();
    EXPECT_EQ(w.readOnlyReason(), "Sola lettura;per prova.");
    EXPECT_EQ(walk(w, 0), "B A C ");
    EXPECT_THROW(w.appendBlank(), base::RuntimeError);
    table::closeAll();
    EXPECT_EQ(testsupport::readFile(dir_ / "SAMPLE.DBF"), dbf);
    EXPECT_EQ(testsupport::readFile(path()), cdx);
    ASSERT_EQ(table::use("SUB/OTHER"), OpenResult::Ok);
    EXPECT_TRUE(table::current()->readOnly());
    table::closeAll();

    table::setReadOnlyFolder(dir_.path().string(), "");
    ASSERT_EQ(table::use("SAMPLE"), OpenResult::Ok);
    EXPECT_FALSE(table::current()->readOnly());
    EXPECT_EQ(walk(*table::current(), 1), "A B C ");
    table::closeAll();
    // A folder whose name begins with the read-only one's is another folder.
    table::setReadOnlyFolder((dir_ / "SUB").string(), "Sola lettura.");
    ASSERT_EQ(table::use("SUB2/OTHER"), OpenResult::Ok);
    EXPECT_TRUE(table::current()->appendBlank());
    table::closeAll();
    ASSERT_EQ(table::use("SUB/OTHER"), OpenResult::Ok);
    EXPECT_TRUE(table::current()->readOnly());
    table::closeAll();
    table::setReadOnlyFolder((dir_ / "SUB").string(), "");
}

// A read-only table whose index is refused (a leaf found damaged as it is
// read, or an index gone stale behind the table) is reported and read in
// record order, its index dropped in memory only: shared or exclusive, no
// byte of either file changes, so the next writable open judges it afresh.
TEST_F(Foreign, AReadOnlyTableWithARefusedIndexLeavesBothFilesAsTheyWere) {
    for (bool exclusive : {false, true}) {
        for (bool stale : {false, true}) {
            SCOPED_TRACE(std::string(exclusive ? "exclusive" : "shared") + (stale ? ", stale" : ", damaged leaf"));
            table::closeAll();
            std::filesystem::remove(dir_ / "SAMPLE.DBF");
            std::filesystem::remove(dir_ / "SAMPLE.CDX");
            sample({{"B", ""}, {"A", ""}, {"C", ""}});
            table::closeAll();
            if (stale) {
                editBehind(dir_ / "SAMPLE.DBF", 3, "D");
            } else {
                std::string cdx = testsupport::readFile(path());
                cdx[cdxwrite::get(cdx, cdxcheck::check(path(), 3).tags.at(0).header, 4) + 23] = 0x7F;
                testsupport::writeFile(path(), cdx);
            }
            const std::string dbf = testsupport::readFile(dir_ / "SAMPLE.DBF"), cdx = testsupport::readFile(path());
            table::setReadOnlyFolder(dir_.path().string(), "Sola lettura;per prova.");
            OpenResult r = table::use("SAMPLE", exclusive ? OpenMode::Exclusive : OpenMode::Shared);
            ASSERT_TRUE(r == OpenResult::Ok || r == OpenResult::IndexDamaged);
            WorkArea& w = *table::current();
            if (r == OpenResult::Ok) {
                w.setOrder(1);
                EXPECT_THROW(w.goTop(), base::RuntimeError);
            }
            EXPECT_EQ(w.orderCount(), 0);
            EXPECT_EQ(walk(w, 0), stale ? "B A D " : "B A C ");
            EXPECT_THROW(w.appendBlank(), base::RuntimeError);
            table::closeAll();
            EXPECT_EQ(testsupport::readFile(dir_ / "SAMPLE.DBF"), dbf);
            EXPECT_EQ(testsupport::readFile(path()), cdx);
            table::setReadOnlyFolder(dir_.path().string(), "");
        }
    }
}

TEST_F(Foreign, FilesAreFoundInAnyLetterCaseAndANewIndexFollowsTheTablesSpelling) {
    table({{"B", "", 0}, {"A", "", 0}}, "lower");
    std::filesystem::rename(dir_ / "lower.DBF", dir_ / "lower.dbf");
    cdxwrite::save(path("lower.cdx"), cdxwrite::write({tag("CODE", "CODE")}));
    ASSERT_EQ(table::use("LOWER"), OpenResult::Ok);
    EXPECT_EQ(walk(*table::current(), 1), "A B ");
    table::closeAll();
    std::filesystem::remove(dir_ / "lower.cdx");
    ASSERT_EQ(table::use("LOWER", OpenMode::Exclusive), OpenResult::Ok);
    ASSERT_TRUE(table::current()->createTag("CODE", "CODE"));
    table::closeAll();
    EXPECT_TRUE(std::filesystem::exists(dir_ / "lower.cdx"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "lower.CDX"));
    EXPECT_TRUE(cdxcheck::check(path("lower.cdx"), 2).ok());
}

TEST_F(Foreign, AnotherProgramsChangesBesideAnOpenTableAreReadAgainNeverTakenForDamage) {
    std::vector<Row> rows;
    for (int i = 0; i < 200; ++i) rows.push_back({base::StrZero(i * 2, 6), "", 0});
    table(rows);
    cdxwrite::Style style;
    style.leafBytes = 200;
    cdxwrite::Written f = cdxwrite::write({tag("CODE", "CODE")}, style);
    cdxwrite::save(path(), f);
    for (table::OpenMode mode : {OpenMode::Shared}) {
        ASSERT_EQ(table::use("SAMPLE", mode), OpenResult::Ok);
        WorkArea& w = *table::current();
        w.setOrder(1);
        ASSERT_TRUE(w.seek(std::string("000100")));
        // The other program appends records with keys among those there, and
        // writes its index again with its counter moved on, leaves taken apart.
        for (int i = 0; i < 20; ++i) {
            appendBehind(dir_ / "SAMPLE.DBF", base::StrZero(i * 20 + 1, 6), false, false);
            rows_.push_back({base::StrZero(i * 20 + 1, 6), "", 0});
            cdxwrite::Written g = cdxwrite::write({tag("CODE", "CODE")}, style);
            cdxwrite::put(g.bytes, 8, static_cast<std::uint32_t>(2 + i), 4);
            cdxwrite::put(g.bytes, g.tags[0].header + 8, static_cast<std::uint32_t>(2 + i), 4);
            overwrite(dir_ / "SAMPLE.CDX", g.bytes);
            std::string want = base::StrZero(i * 20 + 1, 6);
            ASSERT_TRUE(w.seek(want)) << want;
            EXPECT_EQ(w.recNo(), 201u + static_cast<std::uint32_t>(i));
            EXPECT_FALSE(w.indexDamaged());
        }
        std::uint32_t walked = 0;
        for (w.goTop(); !w.eof(); w.skip()) ++walked;
        EXPECT_EQ(walked, 220u);
        table::closeAll();
    }
    // No process of ours took it for damage.
    EXPECT_EQ(table::use("SAMPLE"), OpenResult::Ok);
}

TEST_F(Foreign, DamageMetInNodesAnotherProgramRewroteIsReadAgainFromTheFile) {
    // The other program rewrites its index with other pages and moves only
    // the tag's own counter: the nodes cached here no longer fit the file.
    std::vector<Row> rows;
    for (int i = 0; i < 300; ++i) rows.push_back({base::StrZero(i, 6), "", 0});
    table(rows);
    cdxwrite::Style wide, narrow;
    narrow.leafBytes = 120;
    cdxwrite::save(path(), cdxwrite::write({tag("CODE", "CODE")}, wide));
    ASSERT_EQ(table::use("SAMPLE"), OpenResult::Ok);
    WorkArea& w = *table::current();
    w.setOrder(1);
    ASSERT_TRUE(w.seek(std::string("000150")));
    cdxwrite::Written g = cdxwrite::write({tag("CODE", "CODE")}, narrow);
    cdxwrite::put(g.bytes, g.tags[0].header + 8, 2, 4);
    overwrite(dir_ / "SAMPLE.CDX", g.bytes);
    for (int k : {3, 290, 77, 151, 0, 299}) {
        std::string code = base::StrZero(k, 6);
        ASSERT_TRUE(w.seek(code)) << code;
        EXPECT_EQ(w.recNo(), static_cast<std::uint32_t>(k + 1));
    }
    EXPECT_FALSE(w.indexDamaged());
}

} // namespace
