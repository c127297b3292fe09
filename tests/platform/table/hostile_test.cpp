// Damaged and hostile index and data files: every one ends as IndexDamaged or
// a run-time error with a clear message, never a hang, a crash or a changed
// table, and the rebuild then succeeds.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "platform/macro/compile.hpp"
#include "platform/macro/functions.hpp"
#include "platform/table/file_system.hpp"
#include "cdx_writer.hpp"
#include "table_fixture.hpp"

namespace {

using table::OpenMode;
using table::OpenResult;
using table::WorkArea;
using cdxwrite::get;
using cdxwrite::put;
using cdxwrite::putBe;

std::uint32_t getBe(const std::string& f, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(f[at + static_cast<std::size_t>(i)]);
    return v;
}

class Hostile : public TableTest {
protected:
    // SAMPLE with 600 records and a tag CODE of several leaves under one root.
    void build() {
        table::closeAll();
        std::vector<std::pair<std::string, std::string>> rows;
        for (int i = 0; i < 600; ++i) rows.emplace_back(base::StrZero(i * 7 % 600, 6), "");
        sample(rows);
        table::closeAll();
    }
    std::string index() const { return testsupport::readFile(dir_ / "SAMPLE.CDX"); }
    // SAMPLE with n records of codes in no order, marked as having its index
    // but with none written yet; t gets the tag CODE of its records, for
    // the test to write. Returns the data file.
    std::string sampleOf(int n, cdxwrite::Tag& t) {
        std::vector<std::pair<std::string, std::string>> rows;
        for (int i = 0; i < n; ++i) rows.emplace_back(base::StrZero(i * 7 % n, 6), "");
        table::closeAll();
        sample(rows, false);
        table::closeAll();
        std::string dbf = testsupport::readFile(dir_ / "SAMPLE.DBF");
        dbf[28] = 1;
        testsupport::writeFile(dir_ / "SAMPLE.DBF", dbf);
        t.name = "CODE";
        t.key = "CODE";
        t.keyLength = 6;
        for (std::size_t i = 0; i < rows.size(); ++i) t.entries.push_back({rows[i].first, static_cast<std::uint32_t>(i + 1)});
        return dbf;
    }
    // Page offsets of the tag CODE: its header, root, and the root's children.
    std::uint32_t tagHeader(const std::string& f) const {
        std::uint32_t dirRoot = get(f, 0, 4);
        // The directory's one leaf entry: its record number is the header.
        int recBits = static_cast<unsigned char>(f[dirRoot + 20]), bytes = static_cast<unsigned char>(f[dirRoot + 23]);
        return get(f, dirRoot + 24, bytes) & ((1u << recBits) - 1);
    }
};

TEST_F(Hostile, DamagedIndexPagesEndAsDamageAndLeaveTheTableAlone) {
    struct Case {
        const char* name;
        std::function<void(std::string&, std::uint32_t header, std::uint32_t root, std::uint32_t leaf)> damage;
    };
    const std::vector<Case> cases = {
        {"interior entry pointing at its own node", [](std::string& f, std::uint32_t, std::uint32_t root, std::uint32_t) { putBe(f, root + 12 + 6 + 4, root); }},
        {"interior entry pointing at the root from below",
         [](std::string& f, std::uint32_t, std::uint32_t root, std::uint32_t leaf) {
             // The first child becomes an interior node whose child is the root.
             std::string copy = f.substr(root, 512);
             f.replace(leaf, 512, copy);
             put(f, leaf, 0, 2);
             putBe(f, leaf + 12 + 6 + 4, root);
         }},
        {"leaf chain with a cycle", [](std::string& f, std::uint32_t, std::uint32_t, std::uint32_t leaf) {
             std::uint32_t second = get(f, leaf + 8, 4);
             put(f, second + 8, leaf, 4);
         }},
        {"empty leaf linked to itself", [](std::string& f, std::uint32_t, std::uint32_t, std::uint32_t leaf) {
             put(f, leaf + 2, 0, 2);
             put(f, leaf + 8, leaf, 4);
         }},
        {"record number 0 in a leaf", [](std::string& f, std::uint32_t, std::uint32_t, std::uint32_t leaf) {
             int bytes = static_cast<unsigned char>(f[leaf + 23]);
             std::uint32_t mask = get(f, leaf + 14, 4);
             put(f, leaf + 24, get(f, leaf + 24, bytes) & ~mask, bytes);
         }},
        {"record beyond any record", [](std::string& f, std::uint32_t, std::uint32_t, std::uint32_t leaf) {
             int bytes = static_cast<unsigned char>(f[leaf + 23]);
             std::uint32_t mask = get(f, leaf + 14, 4);
             put(f, leaf + 24, get(f, leaf + 24, bytes) | mask, bytes);
         }},
        {"record mask wider than its bit count", [](std::string& f, std::uint32_t, std::uint32_t, std::uint32_t leaf) { put(f, leaf + 14, 0xFFFFFFFFu, 4); }},
        {"two-byte entries", [](std::string& f, std::uint32_t, std::uint32_t, std::uint32_t leaf) { f[leaf + 23] = 2; }},
        {"widths of 64 bits", [](std::string& f, std::uint32_t, std::uint32_t, std::uint32_t leaf) {
             f[leaf + 20] = 64;
             f[leaf + 21] = f[leaf + 22] = 64;
         }},
        {"key count beyond the page", [](std::string& f, std::uint32_t, std::uint32_t root, std::uint32_t) { put(f, root + 2, 0xFFFF, 2); }},
        {"directory leaf linked to itself", [](std::string& f, std::uint32_t, std::uint32_t, std::uint32_t) {
             std::uint32_t dirRoot = get(f, 0, 4);
             put(f, dirRoot, 2, 2);  // no longer the root: a walk goes on to its right
             put(f, dirRoot + 8, dirRoot, 4);
         }},
        {"directory root far past the end", [](std::string& f, std::uint32_t, std::uint32_t, std::uint32_t) { put(f, 0, 0xFFFFFE00u, 4); }},
        {"tag root far past the end", [](std::string& f, std::uint32_t header, std::uint32_t, std::uint32_t) { put(f, header, 0x7FFFFE00u, 4); }},
        {"key length beyond any key", [](std::string& f, std::uint32_t header, std::uint32_t, std::uint32_t) { put(f, header + 12, 600, 2); }},
        {"key expression pool past the header", [](std::string& f, std::uint32_t header, std::uint32_t, std::uint32_t) { put(f, header + 508, 500, 2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build();
        std::string f = index();
        std::uint32_t header = tagHeader(f), root = get(f, header, 4);
        ASSERT_EQ(get(f, root, 2) & 2u, 0u) << "the root must be interior";
        std::uint32_t leaf = getBe(f, root + 12 + 6 + 4);
        c.damage(f, header, root, leaf);
        testsupport::writeFile(dir_ / "SAMPLE.CDX", f);
        std::string dbfBefore = testsupport::readFile(dir_ / "SAMPLE.DBF");
        for (OpenMode mode : {OpenMode::Shared, OpenMode::Exclusive}) {
            OpenResult r = table::use("SAMPLE", mode);
            ASSERT_TRUE(r == OpenResult::Ok || r == OpenResult::IndexDamaged);
            WorkArea& w = *table::current();
            if (r == OpenResult::Ok) {
                ASSERT_EQ(w.orderCount(), 1);
                w.setOrder(1);
                try {
                    for (w.goTop(); !w.eof(); w.skip()) {
                    }
                    for (w.goBottom(); !w.bof(); w.skip(-1)) {
                    }
                    w.seek(std::string("000300"));
                    ADD_FAILURE() << "the damage went unnoticed";
                } catch (const base::RuntimeError& e) {
                    EXPECT_EQ(e.description(), "Indice danneggiato");
                }
                EXPECT_TRUE(w.indexDamaged());
                EXPECT_EQ(w.orderCount(), 0);
            }
            table::closeAll();
        }
        std::string dbfAfter = testsupport::readFile(dir_ / "SAMPLE.DBF");
        // Only the change counter (bytes 16-19) and the mark that the table
        // has its index (byte 28) may move: the other processes and programs
        // learn of the damage through them.
        for (std::string* d : {&dbfBefore, &dbfAfter}) {
            d->replace(16, 4, 4, '\0');
            (*d)[28] = 0;
        }
        EXPECT_EQ(dbfAfter, dbfBefore);
        ASSERT_EQ(table::use("SAMPLE", OpenMode::Exclusive), OpenResult::IndexDamaged);
        // No write until the rebuild, from the tags the file still names; a
        // directory that cannot be read names none, and the tags come from
        // the dictionary instead.
        EXPECT_THROW(table::current()->appendBlank(), base::RuntimeError);
        if (!table::current()->reindex()) {
            ASSERT_TRUE(table::current()->createTag("CODE", "CODE"));
        }
        EXPECT_TRUE(table::current()->indexConsistent());
        EXPECT_TRUE(table::current()->appendBlank());
        table::closeAll();
    }
}

TEST_F(Hostile, AKeyReadFromAFileCannotCallAProgram) {
    static int calls = 0;
    macro::registerFunction("PLANTED", [](std::span<const base::Value>) -> base::Value {
        ++calls;
        return std::string("X");
    });
    // Programs, variables, blocks and other aliases are no keys; the key
    // functions are.
    for (const char* expr : {"PLANTED()", "CODE+PLANTED()", "EVAL({||PLANTED()})", "M->X", "OTHER->CODE", "X:=CODE"}) {
        SCOPED_TRACE(expr);
        build();
        EXPECT_THROW(table::use("SAMPLE", OpenMode::Exclusive) == OpenResult::Ok && table::current()->createTag("BAD", expr), base::RuntimeError);
        table::closeAll();
        // The same text planted into the file in place of the tag's key.
        std::string f = index();
        std::uint32_t header = tagHeader(f);
        std::string text(expr);
        put(f, header + 504, static_cast<std::uint32_t>(text.size() + 1), 2);
        put(f, header + 510, static_cast<std::uint32_t>(text.size() + 1), 2);
        f.replace(header + 512, 32, std::string(32, '\0'));
        f.replace(header + 512, text.size(), text);
        testsupport::writeFile(dir_ / "SAMPLE.CDX", f);
        // A tag this engine cannot keep: the table is read, never written.
        table::use("SAMPLE");
        EXPECT_TRUE(table::current()->readOnly());
        EXPECT_EQ(table::current()->lostTags(), std::vector<std::string>{"CODE"});
        table::closeAll();
    }
    EXPECT_EQ(calls, 0);
    build();
    ASSERT_EQ(table::use("SAMPLE", OpenMode::Exclusive), OpenResult::Ok);
    EXPECT_TRUE(table::current()->createTag("KEYFN", "UPPER(LEFT(NAME,3))+DTOS(DAY)+STR(QTY,8,2)+FIELD->CODE"));
    table::closeAll();
    EXPECT_EQ(table::use("SAMPLE"), OpenResult::Ok);
}

TEST_F(Hostile, KeysOfKeyFunctionsAloneThatWouldExhaustMemoryLeaveTheTableReadOnly) {
    // Each builds texts beyond any bound from the key functions alone: one
    // replacement per blank, a text doubled again and again, sums of texts.
    const std::vector<std::string> exprs = {
        "STRTRAN(SPACE(16000000),' ',SPACE(16000000))",
        "STUFF(STUFF(STUFF(SPACE(9000000),1,0,SPACE(9000000)),1,0,SPACE(9000000)),1,0,SPACE(9000000))",
        "((SPACE(9000000)+SPACE(9000000))+(SPACE(9000000)+SPACE(9000000)))+CODE",
        "REPLICATE(REPLICATE('X',5000),5000)",
    };
    for (const std::string& expr : exprs) {
        SCOPED_TRACE(expr);
        build();
        std::vector<cdxwrite::Tag> tags(2);
        tags[0].name = "HUGE";
        tags[0].key = expr;
        tags[0].keyLength = 10;
        tags[1].name = "CODE";
        tags[1].key = "CODE";
        tags[1].keyLength = 6;
        tags[1].condition = "LEN(" + expr + ") > 0";
        cdxwrite::save((dir_ / "SAMPLE.CDX").string(), cdxwrite::write(tags));
        std::string dbf = testsupport::readFile(dir_ / "SAMPLE.DBF");
        try {
            ASSERT_EQ(table::use("SAMPLE"), OpenResult::Ok);
            EXPECT_EQ(table::current()->lostTags(), (std::vector<std::string>{"HUGE", "CODE"}));
            EXPECT_TRUE(table::current()->readOnly());
        } catch (const std::exception& e) {
            ADD_FAILURE() << "the open let through " << e.what();
        }
        table::closeAll();
        EXPECT_EQ(testsupport::readFile(dir_ / "SAMPLE.DBF"), dbf);
    }
}

TEST_F(Hostile, ASeparatorBelowItsChildsKeysIsFoundOutNeverASilentMiss) {
    // 300 keys in small leaves under two interior levels; then one
    // separator is set to its child's first key, so the rest of that child's
    // keys lie above it: above a leaf, and above an interior node.
    cdxwrite::Tag t;
    std::string dbf = sampleOf(300, t);
    cdxwrite::Style style;
    style.leafBytes = 90;
    style.interiorEntries = 5;
    for (std::size_t level : {1u, 2u}) {
        SCOPED_TRACE(level == 1 ? "above a leaf" : "above an interior node");
        cdxwrite::Written f = cdxwrite::write({t}, style);
        ASSERT_GE(f.tags[0].levels.size(), 3u);
        std::uint32_t parent = f.tags[0].levels[level][level == 1 ? 2 : 0];
        std::uint32_t child = getBe(f.bytes, parent + 12 + 1 * 14 + 10);  // entries: key, record, child
        std::string firstKey;
        std::uint32_t firstRec;
        if (level == 1) {
            // The leaf's first key is stored whole at its end.
            firstKey = f.bytes.substr(child + 512 - 6, 6);
            int bytes = static_cast<unsigned char>(f.bytes[child + 23]);
            firstRec = cdxwrite::get(f.bytes, child + 24, bytes) & cdxwrite::get(f.bytes, child + 14, 4);
        } else {
            firstKey = f.bytes.substr(child + 12, 6);
            firstRec = getBe(f.bytes, child + 12 + 6);
        }
        f.bytes.replace(parent + 12 + 1 * 14, 6, firstKey);
        putBe(f.bytes, parent + 12 + 1 * 14 + 6, firstRec);
        cdxwrite::save((dir_ / "SAMPLE.CDX").string(), f);

        for (OpenMode mode : {OpenMode::Shared, OpenMode::Exclusive}) {
            ASSERT_EQ(table::use("SAMPLE", mode), OpenResult::Ok);
            WorkArea& w = *table::current();
            w.setOrder(1);
            int misses = 0, raised = 0;
            for (int k = 0; k < 300 && !w.indexDamaged(); ++k) {
                std::string code = base::StrZero(k, 6);
                try {
                    if (!w.seek(code) || base::Trim(w.fieldGet("CODE").text()) != code) ++misses;
                } catch (const base::RuntimeError& e) {
                    EXPECT_EQ(e.description(), "Indice danneggiato");
                    ++raised;
                }
            }
            EXPECT_EQ(misses, 0);
            EXPECT_EQ(raised, 1);
            EXPECT_TRUE(w.indexDamaged());
            table::closeAll();
            cdxwrite::save((dir_ / "SAMPLE.CDX").string(), f);
            testsupport::writeFile(dir_ / "SAMPLE.DBF", dbf);
        }
        // Nor does a write spread it: the insert that would go into the wrong leaf is refused.
        ASSERT_EQ(table::use("SAMPLE"), OpenResult::Ok);
        WorkArea& w = *table::current();
        bool raised = false;
        for (int k = 0; k < 300 && !raised; ++k) {
            try {
                w.goTo(static_cast<std::uint32_t>(k + 1));
                ASSERT_TRUE(w.rlock());
                w.fieldPut("CODE", base::StrZero(k, 5) + "5");
                w.unlock();
            } catch (const base::RuntimeError& e) {
                EXPECT_EQ(e.description(), "Indice danneggiato");
                raised = true;
            }
        }
        EXPECT_TRUE(raised);
        table::closeAll();
        ASSERT_EQ(table::use("SAMPLE", OpenMode::Exclusive), OpenResult::IndexDamaged);
        ASSERT_TRUE(table::current()->reindex());
        EXPECT_TRUE(table::current()->indexConsistent());
        table::closeAll();
        testsupport::writeFile(dir_ / "SAMPLE.DBF", dbf);
    }
}

// A tag whose pages keep coming from the file is read whole in long reads
// once it is in use; a damaged leaf among the pages read so is never taken
// as it stands: the seeks elsewhere land where they should, and the first
// one that needs that leaf finds the damage.
TEST_F(Hostile, ATagReadWholeLeavesADamagedLeafToBeFoundOut) {
    const int n = 6000;
    cdxwrite::Tag t;
    std::string dbf = sampleOf(n, t);
    cdxwrite::Style style;
    style.leafBytes = 120;  // many small leaves, so that seeks read pages
    cdxwrite::Written f = cdxwrite::write({t}, style);
    const std::vector<std::uint32_t>& leaves = f.tags[0].levels[0];
    ASSERT_GT(leaves.size(), 200u);
    // The middle leaf's first entry gets record number 0.
    std::uint32_t leaf = leaves[leaves.size() / 2];
    int bytes = static_cast<unsigned char>(f.bytes[leaf + 23]);
    std::uint32_t mask = get(f.bytes, leaf + 14, 4);
    put(f.bytes, leaf + 24, get(f.bytes, leaf + 24, bytes) & ~mask, bytes);
    std::string firstKey = f.bytes.substr(leaf + 512 - 6, 6);
    cdxwrite::save((dir_ / "SAMPLE.CDX").string(), f);

    ASSERT_EQ(table::use("SAMPLE", OpenMode::Exclusive), OpenResult::Ok);
    WorkArea& w = *table::current();
    w.setOrder(1);
    // Keys on either side of the damaged leaf, over and over: past the
    // point where the tag is read whole.
    for (int k = 0; k < 3000; ++k) {
        std::string code = base::StrZero((k * 37 % (n / 3)) + (k % 2 ? 2 * n / 3 : 0), 6);
        ASSERT_TRUE(w.seek(code)) << code;
        ASSERT_EQ(base::Trim(w.fieldGet("CODE").text()), code);
    }
    EXPECT_FALSE(w.indexDamaged());
    try {
        w.seek(firstKey);
        ADD_FAILURE() << "the damaged leaf was not found out";
    } catch (const base::RuntimeError& e) {
        EXPECT_EQ(e.description(), "Indice danneggiato");
    }
    EXPECT_TRUE(w.indexDamaged());
    table::closeAll();
    EXPECT_EQ(testsupport::readFile(dir_ / "SAMPLE.DBF").substr(32), dbf.substr(32));
}

TEST_F(Hostile, ARunTimeErrorOfAKeyOrFilterNamesItAndTheTable) {
    sample({{"A", "1"}});
    WorkArea& w = *table::current();
    w.setFilter(macro::evaluate("{|| CODE + 1 > 0}").block());
    try {
        w.goTop();
        ADD_FAILURE() << "no error";
    } catch (const base::RuntimeError& e) {
        EXPECT_NE(std::string(e.what()).find("filtro {|| CODE + 1 > 0}"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("SAMPLE"), std::string::npos) << e.what();
    }
}

TEST_F(Hostile, StructuresBeyondTheHeaderFieldsAreRefused) {
    std::vector<table::FieldDef> wide;
    for (int i = 0; i < 300; ++i) wide.push_back({"F" + std::to_string(i), 'C', 254, 0});  // 76,201 bytes a record
    std::vector<table::FieldDef> many;
    for (int i = 0; i < 2100; ++i) many.push_back({"F" + std::to_string(i), 'L', 1, 0});  // a header of 67,233 bytes
    for (auto* fields : {&wide, &many}) {
        try {
            table::create("WIDE", *fields);
            ADD_FAILURE() << "accepted";
        } catch (const base::RuntimeError& e) {
            EXPECT_EQ(e.description(), "Struttura non valida");
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dir_ / "WIDE.DBF"));
}

// Another program cuts the data or index file short while a workstation has
// the table open (a backup copied over a table in use): what is gone is a
// read error or a damaged index, never the end of the process, and the table
// opens afterwards. The workstation runs in a process of its own, whose end
// by a signal is what the test looks for.
TEST_F(Hostile, AFileCutShortWhileOpenIsDamageNeverACrash) {
    struct Cut {
        const char* file;
        std::uintmax_t keep;  // bytes left
    };
    const std::uintmax_t header = 32 + 32 * 5 + 1;
    for (Cut cut : {Cut{"SAMPLE.DBF", 0}, Cut{"SAMPLE.DBF", header + 34 * 100}, Cut{"SAMPLE.CDX", 0}, Cut{"SAMPLE.CDX", 2048}}) {
        SCOPED_TRACE(std::string(cut.file) + " cut to " + std::to_string(cut.keep));
        table::closeAll();
        std::vector<std::pair<std::string, std::string>> rows;
        for (int i = 0; i < 3000; ++i) rows.emplace_back(base::StrZero(i * 7 % 3000, 6), "");
        sample(rows);
        table::closeAll();
        pid_t pid = fork();
        if (pid == 0) {
            int code = 0;
            // The index dropped as damaged leaves no order to seek in.
            const std::set<std::string> expected{"Errore di lettura", "Errore di scrittura", "Indice danneggiato", "Indice non attivo"};
            auto attempt = [&](auto op) {
                try {
                    op();
                } catch (const base::RuntimeError& e) {
                    if (!expected.count(e.description())) {
                        std::fprintf(stderr, "unexpected: %s\n", e.description().c_str());
                        code = 2;
                    }
                }
            };
            attempt([] {
                if (table::use("SAMPLE") != OpenResult::Ok) _exit(3);
            });
            WorkArea& w = *table::current();
            // Two changes first, so that the second goes through the mapping.
            auto change = [&w](std::uint32_t rec) {
                w.goTo(rec);
                if (w.rlock()) {
                    w.fieldPut("NAME", std::string("CHANGED"));
                    w.unlock();
                }
            };
            change(5);
            change(2000);
            w.goTop();
            w.skip(100);
            std::filesystem::resize_file(cut.file, cut.keep);
            attempt([&] {
                w.goTop();
                w.skip(50);
                w.goBottom();
            });
            attempt([&] { w.seek(std::string("002100")); });
            attempt([&] { change(10); });
            attempt([&] {
                if (w.appendBlank()) w.unlock();
            });
            attempt([] { table::closeAll(); });
            _exit(code);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_FALSE(WIFSIGNALED(status)) << "the workstation ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0);
        OpenResult r = table::use("SAMPLE", OpenMode::Exclusive);
        ASSERT_TRUE(r == OpenResult::Ok || r == OpenResult::IndexDamaged || r == OpenResult::BadFile) << static_cast<int>(r);
        if (r == OpenResult::BadFile) continue;
        WorkArea& w = *table::current();
        // An index cut to nothing names no tags: they come from the dictionary.
        if (r == OpenResult::IndexDamaged && !w.reindex()) {
            ASSERT_TRUE(w.createTag("CODE", "CODE"));
        }
        EXPECT_TRUE(w.indexConsistent());
    }
}

} // namespace

namespace {

// The counters looked at on every step are read through a view of the file's
// mapping kept between steps: it shows another handle's write at once, and
// holds no more once the file is cut short under it (the look then reads,
// and finds the file short), nor once its handle's mapping is given up.
TEST_F(Hostile, AViewOfAFileShowsOtherWritesAndHoldsNoMoreAfterACut) {
    const std::string p = (dir_ / "VIEW.BIN").string();
    auto fs = table::posixFileSystem();
    auto mine = fs->open(p, true);
    const std::string bytes(8192, 'x');
    ASSERT_TRUE(mine->write(0, bytes.data(), bytes.size()));
    auto other = fs->open(p, false);
    char got[4];
    table::FileView v = mine->view(4, 4);
    ASSERT_TRUE(v.copy(got, 4));
    EXPECT_EQ(std::string(got, 4), "xxxx");
    ASSERT_TRUE(other->write(4, "abcd", 4));
    ASSERT_TRUE(v.copy(got, 4));
    EXPECT_EQ(std::string(got, 4), "abcd");
    ASSERT_TRUE(other->truncate(0));
    EXPECT_FALSE(v.copy(got, 4));
    EXPECT_FALSE(mine->view(4, 4).copy(got, 4));
    EXPECT_EQ(mine->read(0, got, 4), 0);
    // A view of a handle closed since holds no more either.
    ASSERT_TRUE(other->write(0, bytes.data(), bytes.size()));
    auto again = fs->open(p, false);
    table::FileView w = again->view(4, 4);
    ASSERT_TRUE(w.copy(got, 4));
    again.reset();
    EXPECT_FALSE(w.copy(got, 4));
}

// Another program cuts the data file (here a process of its own, as a backup
// copied over a table in use would) while a workstation has it open and has
// just read it: every write the workstation tries then, to a record before
// the cut, past it or at the end, stops with a write error and leaves the
// file as the other program left it: no records of zeros behind the cut.
TEST_F(Hostile, AWriteToATableCutByAnotherProgramWritesNothing) {
    const std::uintmax_t header = 32 + 32 * 5 + 1, recLen = 34, kept = header + recLen * 100;
    struct Case {
        const char* name;
        OpenMode mode;
        bool indexed;
    };
    auto change = [](std::uint32_t rec) {
        return [rec](WorkArea& w) {
            if (rec != w.recNo()) w.goTo(rec);
            if (!w.rlock()) throw base::RuntimeError("no lock");
            w.fieldPut("NAME", std::string("CHANGED"));
            w.unlock();
        };
    };
    struct Op {
        const char* name;
        std::function<void(WorkArea&)> run;
    };
    const Op ops[] = {{"the record read before the cut, past it", change(250)},
                      {"a record before the cut", change(50)},
                      {"an append", [](WorkArea& w) {
                           if (w.appendBlank()) w.unlock();
                       }}};
    for (Case c : {Case{"shared", OpenMode::Shared, true}, Case{"shared, no index", OpenMode::Shared, false},
                   Case{"exclusive", OpenMode::Exclusive, true}, Case{"exclusive, no index", OpenMode::Exclusive, false}}) {
        for (const Op& op : ops) {
            SCOPED_TRACE(std::string(c.name) + ": " + op.name);
            table::closeAll();
            std::vector<std::pair<std::string, std::string>> rows;
            for (int i = 0; i < 300; ++i) rows.emplace_back(base::StrZero(i * 7 % 300, 6), "");
            sample(rows, c.indexed);
            table::closeAll();
            ASSERT_EQ(table::use("SAMPLE", c.mode), OpenResult::Ok);
            WorkArea& w = *table::current();
            w.goTo(250);
            ASSERT_EQ(base::Trim(w.fieldGet("CODE").text()), base::StrZero(249 * 7 % 300, 6));
            pid_t pid = fork();
            if (pid == 0) _exit(::truncate("SAMPLE.DBF", static_cast<off_t>(kept)) == 0 ? 0 : 1);
            int status = 0;
            ASSERT_EQ(waitpid(pid, &status, 0), pid);
            ASSERT_EQ(WEXITSTATUS(status), 0);
            try {
                op.run(w);
                ADD_FAILURE() << "the write went on";
            } catch (const base::RuntimeError& e) {
                EXPECT_EQ(e.description(), "Errore di scrittura");
            }
            // The change refused stays to be written, and is refused again.
            try {
                table::closeAll();
            } catch (const base::RuntimeError& e) {
                EXPECT_EQ(e.description(), "Errore di scrittura");
            }
            EXPECT_EQ(std::filesystem::file_size("SAMPLE.DBF"), kept);
            std::string bytes = testsupport::readFile(dir_ / "SAMPLE.DBF");
            EXPECT_EQ(bytes.find(std::string(recLen, '\0'), header), std::string::npos);
            // Opened again, the table reads what is left and still writes nothing.
            ASSERT_NE(table::use("SAMPLE", c.mode), OpenResult::BadFile);
            EXPECT_EQ(table::current()->recCount(), 100u);
            EXPECT_THROW(change(20)(*table::current()), base::RuntimeError);
            try {
                table::closeAll();
            } catch (const base::RuntimeError&) {
            }
            EXPECT_EQ(std::filesystem::file_size("SAMPLE.DBF"), kept);
        }
    }
}

// A table grown to a sparse file, its count set to what the length holds, is
// refused at its open with the reason, and nothing keys or rebuilds the
// records no program wrote (its files stay as they were): a tail of zeros,
// and one with a record written after the hole; a table of a megabyte of
// records it holds opens.
TEST_F(Hostile, ATableGrownToASparseFileIsRefusedNotRebuilt) {
    const std::uint64_t header = 32 + 32 * 5 + 1, recLen = 34;
    struct Case {
        const char* name;
        std::uint32_t records;
        bool sparse, recordAtEnd;
    };
    for (Case c : {Case{"a tail of zeros", 60'000'000, true, false}, Case{"a record after the hole", 60'000'000, true, true},
                   Case{"a megabyte of records written", 40'000, false, false}}) {
        SCOPED_TRACE(c.name);
        build();
        std::string dbf = testsupport::readFile(dir_ / "SAMPLE.DBF");
        const std::string first = dbf.substr(header, recLen);
        if (c.sparse) {
            std::filesystem::resize_file(dir_ / "SAMPLE.DBF", header + std::uint64_t{c.records} * recLen + 1);
        } else {
            dbf.resize(header + 600 * recLen);
            for (std::uint32_t r = 600; r < c.records; ++r) dbf += first;
            dbf += '\x1A';
            testsupport::writeFile(dir_ / "SAMPLE.DBF", dbf);
        }
        {
            std::fstream f(dir_ / "SAMPLE.DBF", std::ios::in | std::ios::out | std::ios::binary);
            std::string count(4, '\0');
            put(count, 0, c.records, 4);
            f.seekp(4);
            f.write(count.data(), 4);
            if (c.recordAtEnd) {
                f.seekp(static_cast<std::streamoff>(header + std::uint64_t{c.records - 1} * recLen));
                f.write(first.data(), static_cast<std::streamsize>(recLen));
            }
        }
        const std::string cdx = index();
        const std::uintmax_t size = std::filesystem::file_size(dir_ / "SAMPLE.DBF");
        const OpenResult opened = table::use("SAMPLE", OpenMode::Shared);
        table::closeAll();
        if (c.sparse) {
            EXPECT_EQ(opened, OpenResult::BadFile);
            EXPECT_NE(table::openRefusal().find("coda di zeri"), std::string::npos) << table::openRefusal();
            EXPECT_EQ(index(), cdx);
            EXPECT_EQ(std::filesystem::file_size(dir_ / "SAMPLE.DBF"), size);
        } else {
            EXPECT_EQ(opened, OpenResult::Ok);
        }
    }
}

} // namespace

// A page is checked for the key length of the tag that reads it. Another
// tag of the file that names the same page (a crafted index: its root or a
// link leads into the other tag's leaves) reads it with its own key length,
// where the counts of its entries reach past the key: found as damage,
// whatever the cache keeps of the page (decoded, kept packed, or gone), at
// the open's look at the keys and in every order. (The index fuzz target's
// finding: a write before the decoded keys at a 4 KB node bound.)
TEST_F(Hostile, APageAnotherTagOfOtherKeyLengthsReadIsDamageNeverACrash) {
    std::vector<std::pair<std::string, std::string>> rows;
    for (int i = 0; i < 120; ++i) rows.emplace_back(base::StrZero(i * 7 % 120, 6), std::string(1 + i % 3, static_cast<char>(i % 2 ? '\xC8' : 'A' + i % 5)));
    table::closeAll();
    sample(rows, false);
    table::closeAll();
    std::string dbf = testsupport::readFile(dir_ / "SAMPLE.DBF");
    dbf[28] = 1;
    cdxwrite::Tag code, name;
    code.name = code.key = "CODE";
    code.keyLength = 6;
    name.name = name.key = "NAME";
    name.keyLength = 10;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        code.entries.push_back({rows[i].first, static_cast<std::uint32_t>(i + 1)});
        name.entries.push_back({base::Padr(rows[i].second, 10), static_cast<std::uint32_t>(i + 1)});
    }
    cdxwrite::Style style;
    style.leafBytes = 200;
    for (bool longFirst : {true, false}) {
        // The second tag's root: the first tag's second leaf.
        cdxwrite::Written f = longFirst ? cdxwrite::write({name, code}, style) : cdxwrite::write({code, name}, style);
        ASSERT_GE(f.tags[0].levels[0].size(), 2u);
        put(f.bytes, f.tags[1].header, f.tags[0].levels[0][1], 4);
        for (std::size_t nodeBytes : {std::size_t{4096}, std::size_t{8192}, table::CacheBounds{}.sharedNodeBytes}) {
            SCOPED_TRACE(std::string(longFirst ? "a page of the longer keys" : "a page of the shorter keys") + ", node bound " +
                         std::to_string(nodeBytes));
            table::CacheBounds b;
            b.nodeBytes = b.sharedNodeBytes = nodeBytes;
            table::setCacheBounds(b);
            for (OpenMode mode : {OpenMode::Shared, OpenMode::Exclusive}) {
                testsupport::writeFile(dir_ / "SAMPLE.DBF", dbf);
                cdxwrite::save((dir_ / "SAMPLE.CDX").string(), f);
                OpenResult r = table::use("SAMPLE", mode);
                ASSERT_TRUE(r == OpenResult::Ok || r == OpenResult::IndexDamaged) << static_cast<int>(r);
                WorkArea& w = *table::current();
                bool damage = r == OpenResult::IndexDamaged;
                for (int order = 1; order <= w.orderCount() && !damage; ++order) {
                    try {
                        w.setOrder(order);
                        for (w.goTop(); !w.eof(); w.skip()) {
                        }
                        w.seek(std::string("A"));
                    } catch (const base::RuntimeError& e) {
                        EXPECT_EQ(e.description(), "Indice danneggiato");
                        damage = true;
                    }
                }
                EXPECT_TRUE(damage);
                table::closeAll();
            }
            table::setCacheBounds({});
        }
    }
}
