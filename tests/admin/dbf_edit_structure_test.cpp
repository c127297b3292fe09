// The structure change: a large table retyped through its field sources and
// read back by an independent reader, a change killed half-way, the failures
// of each step (the table byte for byte as it was), order and packing; and
// the cell check of the structure rows.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <utility>

#include "admin/dbf_edit_table.hpp"
#include "dbf_edit_fixture.hpp"
#include "platform/base/data_path.hpp"
#include "platform/base/numbers.hpp"
#include "platform/get/get.hpp"
#include "platform/get/read.hpp"
#include "platform/macro/functions.hpp"
#include "shell/intent_record.hpp"
#include "support/books_check.hpp"
#include "support/power_cut.hpp"
#include "support/start_kills.hpp"
#include "support/temp_dir.hpp"
#include "support/whole_file_faults.hpp"
#include "support/workstations.hpp"

namespace {

using admin::TargetField;

std::vector<TargetField> sameAsProva() {
    std::vector<TargetField> out;
    for (const table::FieldDef& f : DbfEditTest::provaFields()) out.push_back({f, f.name});
    return out;
}

// Counts the writes of the files opened through it.
class CountingFileSystem : public table::FileSystemWrapper {
public:
    // Renames and removals count as writes too.
    bool rename(const std::string& from, const std::string& to) override {
        names += countNames;
        return FileSystemWrapper::rename(from, to);
    }
    bool renameNew(const std::string& from, const std::string& to) override {
        names += countNames;
        return FileSystemWrapper::renameNew(from, to);
    }
    bool remove(const std::string& path) override {
        names += countNames;
        return FileSystemWrapper::remove(path);
    }
    bool countNames = false;
    long names = 0;
    std::unique_ptr<table::File> open(const std::string& path, bool create) override {
        auto f = FileSystemWrapper::open(path, create);
        return f ? std::make_unique<Counting>(std::move(f), writes) : nullptr;
    }
    long writes = 0;

private:
    struct Counting : table::FileWrapper {
        Counting(std::unique_ptr<table::File> f, long& n) : FileWrapper(std::move(f)), n_(n) {}
        bool write(std::uint64_t offset, const void* data, std::size_t n) override {
            ++n_;
            return FileWrapper::write(offset, data, n);
        }
        long& n_;
    };
};

class DbfEditStructureTest : public DbfEditTest {
protected:
    std::string provaBytes() const { return file("PROVA.DBF"); }
    // Runs python3-dbfread over `script` in the data folder; its output.
    std::string dbfread(const std::string& script) {
        const std::string path = (dir_.path() / "read.py").string(), out = (dir_.path() / "out.txt").string();
        std::ofstream(path) << "import dbfread\n" << script;
        EXPECT_EQ(std::system(("cd " + dir_.path().string() + " && /usr/bin/python3 " + path + " > " + out).c_str()), 0);
        return testsupport::readFile(out);
    }
    // BIG: n records of text fields holding a code, an amount, a date and a note.
    void makeBig(int n) {
        table::closeAll();
        ASSERT_TRUE(table::create("BIG", {{"CODICE", 'C', 6, 0}, {"IMPORTO", 'C', 10, 0}, {"GIORNO", 'C', 8, 0},
                                          {"NOTA", 'C', 12, 0}}));
        ASSERT_EQ(table::use("BIG", table::OpenMode::Exclusive), table::OpenResult::Ok);
        table::WorkArea& w = *table::current();
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(w.appendBlank());
            const int k = (i * 7919) % n;  // codes out of order
            w.fieldPut("CODICE", base::StrZero(k, 6));
            w.fieldPut("IMPORTO", base::Str(k / 100.0, 10, 2));
            w.fieldPut("GIORNO", "2026" + base::StrZero(k % 12 + 1, 2) + base::StrZero(k % 28 + 1, 2));
            w.fieldPut("NOTA", std::string("nota ") + std::to_string(k % 10));
            if (k % 1000 == 0) w.deleteRecord();
        }
        ASSERT_TRUE(w.createTag("CODICE", "CODICE"));
        table::closeAll();
    }
    // The change of BIG to `target` at another workstation killed at its
    // n-th write, rename or removal; whether it was killed.
    static bool changeKilledAt(long n, const std::vector<TargetField>& target) {
        return testsupport::runUntilKilled([&](testsupport::KillingFileSystem& fs) {
            fs.alsoAtNames();
            fs.countStores(false);
            base::setWholeFileSteps(fs.wholeFileSteps());
            fs.arm(n);
            admin::changeStructure("BIG", target, 0, false);
        });
    }
    // Whether a work folder of the editor's in the data folder holds a file
    // named `name` (the change keeps its files there).
    static bool inAWorkFolder(const std::string& name) {
        for (const std::string& n : inWorkFolders())
            if (n == name) return true;
        return false;
    }
    // The names of the files in the editor's work folders.
    static std::vector<std::string> inWorkFolders() {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(base::dataFolder()))
            if (e.path().filename().string().rfind(".tabelle-", 0) == 0 && e.is_directory())
                for (const auto& f : std::filesystem::directory_iterator(e.path()))
                    out.push_back(f.path().filename().string());
        return out;
    }
    static std::vector<TargetField> bigTarget() {
        return {{{"CODICE", 'C', 8, 0}, "CODICE"},
                {{"IMPORTO", 'N', 12, 2}, "VAL(IMPORTO)"},
                {{"GIORNO", 'D', 8, 0}, "STOD(GIORNO)"},
                {{"NOTA", 'C', 12, 0}, "UPPER(NOTA)"},
                {{"FATTO", 'L', 1, 0}, ""}};
    }
};

TEST_F(DbfEditStructureTest, ALargeTableIsRetypedThroughItsSources) {
    const int n = 100000;
    makeBig(n);
    const std::string before = file("BIG.DBF");
    const admin::StructureChange c = admin::changeStructure("BIG", bigTarget(), 1, false);
    ASSERT_EQ(c.failedStep, 0);
    EXPECT_EQ(file("BIG.BAK"), before);
    EXPECT_FALSE(exists("DBU_TEMP.DBF"));
    // An independent reader, in a process of its own: the new fields, every
    // record in code order, the deleted ones still marked.
    EXPECT_EQ(dbfread("t = dbfread.DBF('BIG.DBF', load=True)\n"
                      "print([(f.name, f.type, f.length, f.decimal_count) for f in t.fields])\n"
                      "print(len(t.records), len(t.deleted))\n"
                      "for r in t.records[:2] + t.records[-1:]:\n"
                      "    print(r['CODICE'], r['IMPORTO'], r['GIORNO'].isoformat(), r['NOTA'], r['FATTO'])\n"
                      "print(all(t.records[i]['CODICE'] < t.records[i + 1]['CODICE'] for i in range(len(t.records) - 1)))\n"),
              "[('CODICE', 'C', 8, 0), ('IMPORTO', 'N', 12, 2), ('GIORNO', 'D', 8, 0), ('NOTA', 'C', 12, 0), "
              "('FATTO', 'L', 1, 0)]\n"
              "99900 100\n"
              "000001 0.01 2026-02-02 NOTA 1 False\n"
              "000002 0.02 2026-03-03 NOTA 2 False\n"
              "099999 999.99 2026-04-12 NOTA 9 False\n"
              "True\n");
    // The tag of a table outside the dictionary is kept, and built afresh.
    ASSERT_EQ(table::use("BIG"), table::OpenResult::Ok);
    EXPECT_EQ(table::current()->orderName(1), "CODICE");
    EXPECT_TRUE(table::current()->indexConsistent());
}

// Killed at any write of the change, the table is the old one whole or the
// new one whole; half-way it is the old one, which then changes as asked.
TEST_F(DbfEditStructureTest, AChangeKilledHalfWayLeavesTheOldTableWhole) {
    testsupport::leavesBrokenBooks("the kills are looked at through the table alone; no start runs after them", "salvataggio interrotto: QSAVE_");
    // Each change settles the one killed before it first, and says so.
    hl.answerEveryBox(window::Answer::Ok);
    makeBig(3000);
    const std::string before = file("BIG.DBF");
    // The writes of one whole change, counted on a copy of the folder's table.
    auto counting = std::make_shared<CountingFileSystem>();
    table::setFileSystem(counting);
    ASSERT_EQ(admin::changeStructure("BIG", bigTarget(), 0, false).failedStep, 0);
    table::setFileSystem(nullptr);
    const long writes = counting->writes;
    ASSERT_GT(writes, 8);
    for (long at : {writes / 4, writes / 2, writes * 3 / 4, writes - 1, writes}) {
        SCOPED_TRACE(std::to_string(at) + " of " + std::to_string(writes));
        makeBig(3000);
        EXPECT_TRUE(testsupport::runUntilKilled([at](testsupport::KillingFileSystem& fs) {
            fs.arm(at);
            admin::changeStructure("BIG", bigTarget(), 0, false);
        }));
        ASSERT_EQ(table::use("BIG"), table::OpenResult::Ok) << "the table opens";
        table::WorkArea& w = *table::current();
        EXPECT_EQ(w.recCount(), 3000u);
        if (at <= writes / 2) {
            EXPECT_EQ(file("BIG.DBF"), before) << "half-way: the old table";
        }
        if (file("BIG.DBF") != before) {
            EXPECT_EQ(w.field(2).type, 'N') << "else the new one, whole";
        }
        table::closeAll();
    }
    makeBig(3000);
    EXPECT_TRUE(testsupport::runUntilKilled([writes](testsupport::KillingFileSystem& fs) {
        fs.arm(writes / 2);
        admin::changeStructure("BIG", bigTarget(), 0, false);
    }));
    EXPECT_EQ(admin::changeStructure("BIG", bigTarget(), 0, true).failedStep, 0);
    ASSERT_EQ(table::use("BIG"), table::OpenResult::Ok);
    EXPECT_EQ(table::current()->recCount(), 2997u);
    EXPECT_EQ(table::current()->field(2).type, 'N');
    EXPECT_TRUE(table::current()->indexConsistent());
}

// Killed at each rename and removal that puts the new files in place, the
// table (outside the dictionary: its tag lives only in its index) is the old
// pair or the new pair, never a new index over the old data, once the next
// start has settled it; no recovery file is left.
TEST_F(DbfEditStructureTest, AChangeKilledBetweenItsRenamesIsSettledByTheNextStart) {
    makeBig(300);
    const std::string before = file("BIG.DBF");
    auto counting = std::make_shared<CountingFileSystem>();
    counting->countNames = true;
    table::setFileSystem(counting);
    ASSERT_EQ(admin::changeStructure("BIG", bigTarget(), 0, false).failedStep, 0);
    table::setFileSystem(nullptr);
    const long all = counting->writes + counting->names;
    int putBack = 0, kept = 0;
    // A few either side of the last names, as the two file systems count
    // the writes alike but for stores through the mapping.
    for (long at = all - counting->names - 2; at <= all + 2; ++at) {
        SCOPED_TRACE(std::to_string(at) + " of " + std::to_string(all));
        makeBig(300);
        testsupport::runUntilKilled([at](testsupport::KillingFileSystem& fs) {
            fs.alsoAtNames();
            fs.countStores(false);
            fs.arm(at);
            admin::changeStructure("BIG", bigTarget(), 0, false);
        });
        hl.answer(window::Answer::Ok);  // told what the change left (else left unused)
        shell::recoverIntents("DbfEdit");
        const bool old = file("BIG.DBF") == before;
        putBack += old;
        kept += !old;
        for (const auto& e : std::filesystem::directory_iterator(base::dataFolder())) {
            const std::string n = e.path().filename().string();
            for (const char* left : {"QRS_", "DBU_", ".tabelle-"}) EXPECT_NE(n.rfind(left, 0), 0u) << n;
        }
        ASSERT_EQ(table::use("BIG"), table::OpenResult::Ok) << "the table opens with its index";
        table::WorkArea& w = *table::current();
        EXPECT_EQ(w.recCount(), 300u);
        EXPECT_EQ(w.orderName(1), "CODICE");
        EXPECT_TRUE(w.indexConsistent());
        EXPECT_EQ(w.field(2).type, old ? 'C' : 'N');
        table::closeAll();
    }
    EXPECT_GE(putBack, 1);
    EXPECT_GE(kept, 1);
}

// A power cut right after the change was told done, losing the removal of its
// record or every change of the folder's names since its last sync: the
// table is the new one, with its tag, and the next start puts nothing back.
TEST_F(DbfEditStructureTest, AChangeToldDoneStandsAfterAPowerCut) {
    using Names = testsupport::PowerCut::Names;
    for (const Names names : {Names::RemovalsLost, Names::SinceFolderSync}) {
        SCOPED_TRACE("names lost: " + std::to_string(static_cast<int>(names)));
        makeBig(300);
        {
            testsupport::PowerCut power(dir_.path(), names);
            ASSERT_EQ(admin::changeStructure("BIG", bigTarget(), 0, false).failedStep, 0);
            power.cut();
        }
        EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
        hl.answer(window::Answer::Ok);  // told if the old table were put back (else left unused)
        admin::settleReplacedTables();
        ASSERT_EQ(table::use("BIG"), table::OpenResult::Ok) << "the table opens with its index";
        table::WorkArea& w = *table::current();
        EXPECT_EQ(w.recCount(), 300u);
        EXPECT_EQ(w.orderName(1), "CODICE");
        EXPECT_TRUE(w.indexConsistent());
        EXPECT_EQ(w.field(2).type, 'N');
        table::closeAll();
    }
}

// The power cut at each write of a change, under each way a cut loses the
// folder's names, then the next start: the table is the old one or the new
// one, whole with its tag, nothing of the change beside it, no record.
TEST_F(DbfEditStructureTest, APowerCutAtEachWriteOfAChangeLeavesItWholeOrNone) {
    makeBig(60);
    std::filesystem::remove(base::dataFolder() / "BIG.BAK");
    table::closeAll();
    const std::filesystem::path folder = base::dataFolder();
    ASSERT_EQ(std::filesystem::absolute(folder), std::filesystem::current_path());
    const std::string before = file("BIG.DBF").substr(32);
    const testsupport::FolderSnapshot fresh(folder, "fresh");
    int olds = 0, news = 0;
    const int cuts = testsupport::powerCutAtEachWrite(
        fresh, [] { admin::changeStructure("BIG", bigTarget(), 0, false); },
        [&] {
            for (const auto& e : std::filesystem::directory_iterator(folder)) {
                const std::string n = e.path().filename().string();
                for (const char* left : {"QRS_", "DBU_", "BIG.BAK.", ".tabelle-"}) EXPECT_NE(n.rfind(left, 0), 0u) << n;
            }
            ASSERT_EQ(table::use("BIG"), table::OpenResult::Ok) << "the table opens with its index";
            table::WorkArea& w = *table::current();
            const bool old = file("BIG.DBF").substr(32) == before;
            olds += old;
            news += !old;
            EXPECT_EQ(w.recCount(), 60u);
            EXPECT_EQ(w.orderName(1), "CODICE");
            EXPECT_TRUE(w.indexConsistent());
            EXPECT_EQ(w.field(2).type, old ? 'C' : 'N');
            table::closeAll();
        });
    std::printf("structure change: the power cut at %d writes, %d old, %d new\n", cuts, olds, news);
    EXPECT_GT(cuts, 3);
    EXPECT_GE(olds, 1);
    EXPECT_GE(news, 1);
}

// Killed at every write, rename and removal of the change in turn, the next
// start leaves the table whole with its tag (outside the dictionary, its tag
// lives only in its index), old or new, and nothing the change wrote beside
// it: no kept pair, no work table, no half copy, no record.
TEST_F(DbfEditStructureTest, AChangeKilledAtAnyStepOpensWithItsTagAfterTheNextStart) {
    makeBig(200);
    const std::string before = file("BIG.DBF");
    int olds = 0, news = 0;
    bool killed = true;
    long at = 1;
    for (; killed && at < 5000; ++at) {
        SCOPED_TRACE("killed at step " + std::to_string(at));
        makeBig(200);
        std::filesystem::remove(base::dataFolder() / "BIG.BAK");
        killed = changeKilledAt(at, bigTarget());
        hl.answer(window::Answer::Ok);  // told what the change left (else left unused)
        shell::recoverIntents();
        table::closeAll();
        const bool old = file("BIG.DBF") == before;
        olds += old;
        news += !old;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(base::dataFolder(), ec)) {
            const std::string n = e.path().filename().string();
            for (const char* left : {"QRS_", "DBU_TEMP", "QSAVE_", "QSAVW_", "BIG.BAK.", ".tabelle-"})
                EXPECT_NE(n.rfind(left, 0), 0u) << n << " at " << at;
        }
        ASSERT_EQ(table::use("BIG"), table::OpenResult::Ok) << "the table opens with its index";
        table::WorkArea& w = *table::current();
        EXPECT_EQ(w.recCount(), 200u);
        EXPECT_EQ(w.orderName(1), "CODICE");
        EXPECT_TRUE(w.indexConsistent());
        EXPECT_EQ(w.field(2).type, old ? 'C' : 'N');
        table::closeAll();
    }
    std::printf("structure change killed at %ld steps: %d old, %d new\n", at - 2, olds, news);
    EXPECT_GE(olds, 1);
    EXPECT_GE(news, 1);
}

// Killed at every write, rename and removal of the change in turn, then a
// colleague's file renamed to each name the change keeps nothing at in the
// data folder (the kept pair's recovery name, the work table's): the next
// start leaves each of them byte for byte, and the table whole, old or new.
TEST_F(DbfEditStructureTest, AColleaguesFileAtTheNamesOfAChangeCutShortStaysAfterTheNextStart) {
    int rounds = 0;
    bool killed = true;
    for (long at = 1; killed && at < 5000; ++at) {
        SCOPED_TRACE("killed at step " + std::to_string(at));
        makeBig(200);
        std::filesystem::remove(base::dataFolder() / "BIG.BAK");
        const std::string before = file("BIG.DBF");
        killed = changeKilledAt(at, bigTarget());
        std::string work;
        if (!killed || !shell::intentLeft("DbfEdit", [&](const shell::IntentLines& l) {
                return !(work = shell::lineOf(l, "lavoro")).empty();
            }))
            continue;
        ++rounds;
        std::vector<std::string> names{"QRS_BIG.DBF", "QRS_BIG.CDX", work + ".DBF", work + ".CDX"};
        for (const std::string& n : names) {
            testsupport::writeFile(dir_.path() / "altrui.tmp", "dati di un altro: " + n);
            std::filesystem::rename(dir_.path() / "altrui.tmp", dir_.path() / n);
        }
        hl.answer(window::Answer::Ok);  // told what the change left
        shell::recoverIntents();
        table::closeAll();
        for (const std::string& n : names) EXPECT_EQ(file(n), "dati di un altro: " + n);
        EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
        EXPECT_TRUE(inWorkFolders().empty()) << ::testing::PrintToString(inWorkFolders());
        ASSERT_EQ(table::use("BIG"), table::OpenResult::Ok) << "the table opens with its index";
        table::WorkArea& w = *table::current();
        EXPECT_EQ(w.recCount(), 200u);
        EXPECT_EQ(w.orderName(1), "CODICE");
        EXPECT_TRUE(w.indexConsistent());
        EXPECT_EQ(w.field(2).type, file("BIG.DBF") == before ? 'C' : 'N');
        table::closeAll();
        for (const std::string& n : names) std::filesystem::remove(dir_.path() / n);
    }
    EXPECT_GT(rounds, 5);
}

namespace {

// A change of BIG that can be made again over its own result.
std::vector<TargetField> madeAgainOverItsResult() {
    return {{{"CODICE", 'C', 8, 0}, "CODICE"},
            {{"IMPORTO", 'C', 10, 0}, "IMPORTO"},
            {{"GIORNO", 'C', 8, 0}, "GIORNO"},
            {{"NOTA", 'C', 12, 0}, "UPPER(NOTA)"},
            {{"FATTO", 'L', 1, 0}, ""}};
}

} // namespace

// Two workstations making the same structure change of one table at once,
// both started together, each with the structure it was shown: the change
// takes the table alone or is refused at once (no wait), so the table is the
// one change's result whole with its tag (the second refused, or making it
// again over its own result) or, both refused, as it was; nothing of either
// change is left beside it and the books agree.
TEST_F(DbfEditStructureTest, TheSameChangeAtTwoWorkstationsAtOnceStandsOnce) {
    const std::vector<TargetField> target = madeAgainOverItsResult();
    const auto stored = [&] { return file("BIG.DBF").substr(32); };
    makeBig(200);
    ASSERT_EQ(admin::changeStructure("BIG", target, 0, false).failedStep, 0);
    table::closeAll();
    const std::string once = stored();
    makeBig(200);
    std::filesystem::remove(base::dataFolder() / "BIG.BAK");
    table::closeAll();
    const std::string before = stored();
    const std::vector<bool> done = testsupport::runWorkstations(2, [&](int) {
        hl.setTimedWaitsScripted(false);
        hl.answerEveryBox(window::Answer::Ok);
        const bool ok = admin::changeStructure("BIG", target, 0, false).failedStep == 0;
        table::closeAll();
        return ok;
    });
    ASSERT_EQ(done.size(), 2u);
    // Each refused while the other had the table open: the table as it was.
    EXPECT_EQ(stored(), done[0] || done[1] ? once : before);
    EXPECT_FALSE(shell::intentLeft("DbfEdit"));
    for (const auto& e : std::filesystem::directory_iterator(base::dataFolder())) {
        const std::string n = e.path().filename().string();
        for (const char* left : {"QRS_", "DBU_", ".tabelle-"}) EXPECT_NE(n.rfind(left, 0), 0u) << n;
    }
    testsupport::expectBooksAgreeAfter("both");
}

// A structure change that can be made again over its own result, killed at
// each of its writes, renames and removals, then the same change at another
// workstation (a fresh process), which settles the killed one once it holds
// the table alone, then the next start: every round the table is the one
// change's result whole (the records as one change leaves them) with its
// tag, nothing of either change is left beside it, the books agree and the
// start has nothing left to settle.
TEST_F(DbfEditStructureTest, TheSameChangeAtAnotherWorkstationAfterAKillStandsOnce) {
    const std::vector<TargetField> target = madeAgainOverItsResult();
    // The fields and the records as the data file holds them, past the
    // header (its date and counters are each write's own).
    const auto stored = [&] { return file("BIG.DBF").substr(32); };
    const auto lay = [&] {
        makeBig(200);
        std::filesystem::remove(base::dataFolder() / "BIG.BAK");
    };
    lay();
    const std::string before = stored();
    ASSERT_EQ(admin::changeStructure("BIG", target, 0, false).failedStep, 0);
    table::closeAll();
    const std::string once = stored();
    ASSERT_NE(once, before);
    hl.answerEveryBox(window::Answer::Ok);  // the change cut short, told where it is settled
    int killed = 0, settled = 0;
    for (long at = 1; at < 5000; ++at) {
        SCOPED_TRACE("killed at step " + std::to_string(at));
        lay();
        if (!changeKilledAt(at, target)) break;
        ++killed;
        settled += testsupport::recordsLeft("QSAVE_") > 0;
        EXPECT_EQ(testsupport::runWorkstations(
                      1, [&](int) { return admin::changeStructure("BIG", target, 0, false).failedStep == 0; }),
                  std::vector<bool>{true});
        const std::size_t boxes = hl.messageBoxes().size();
        shell::recoverIntents();
        table::closeAll();
        EXPECT_EQ(hl.messageBoxes().size(), boxes) << "the start finds nothing to settle: " << hl.messageBoxes().back().text;
        testsupport::expectBooksAgreeAfter("the kill, the change elsewhere and the next start");
        for (const auto& e : std::filesystem::directory_iterator(base::dataFolder())) {
            const std::string n = e.path().filename().string();
            for (const char* left : {"QRS_", "DBU_", "QSAVE_", "QSAVW_", "BIG.BAK.", ".tabelle-"})
                EXPECT_NE(n.rfind(left, 0), 0u) << n;
        }
        EXPECT_EQ(stored(), once);
        ASSERT_EQ(table::use("BIG"), table::OpenResult::Ok) << "the table opens with its index";
        EXPECT_EQ(table::current()->orderName(1), "CODICE");
        EXPECT_TRUE(table::current()->indexConsistent());
        table::closeAll();
    }
    std::printf("structure change killed at %d steps, %d of them recorded\n", killed, settled);
    EXPECT_GT(killed, 5);
    EXPECT_GT(settled, 3);
}

// The change killed at the last write where its record stands, at the last
// one with its files beside the table, and at the last one before the new
// table is in place; then the next start killed at
// each of its writes, then a third start: the table is the old one or the
// new one, whole, opening with its tag, nothing of the change beside it; the
// change made again leaves the new one.
TEST_F(DbfEditStructureTest, TheNextStartKilledAtEachOfItsWritesThenAThirdStartLeaveTheChangeWhole) {
    const std::vector<TargetField> target = madeAgainOverItsResult();
    const auto stored = [&] { return file("BIG.DBF").substr(32); };
    makeBig(200);
    std::filesystem::remove(base::dataFolder() / "BIG.BAK");
    table::closeAll();
    const std::filesystem::path folder = base::dataFolder();
    const testsupport::FolderSnapshot fresh(folder, "fresh");
    const std::string before = stored();
    const auto change = [&] {
        EXPECT_EQ(admin::changeStructure("BIG", target, 0, false).failedStep, 0);
        table::closeAll();
    };
    change();
    const std::string once = stored();
    ASSERT_NE(once, before);
    hl.answerEveryBox(window::Answer::Ok);
    const auto recorded = [] { return testsupport::recordsLeft("QSAVE_") > 0; };
    const auto besideIt = [&] {
        for (const std::string& n : inWorkFolders())
            if (n.rfind("QRS_", 0) == 0 || n.rfind("BIG.BAK", 0) == 0) return true;
        return false;
    };
    const struct {
        const char* what;
        std::function<bool()> at;
    } points[] = {{"the last write of its record", recorded},
                  {"the last write with its files beside the table", [&] { return recorded() && besideIt(); }},
                  {"the last write before the new table", [&] { return recorded() && stored() == before; }}};
    for (const auto& p : points) {
        SCOPED_TRACE(p.what);
        const long at = testsupport::killAtLastRecordedStep(fresh, change, p.at);
        ASSERT_GT(at, 0);
        // The change killed again each round: its record proves its work
        // folder by the inode the kill gave it.
        const auto lay = [&] {
            fresh.restore();
            ASSERT_TRUE(testsupport::runKilledAt(at, change));
            table::closeAll();
            ASSERT_TRUE(p.at());
        };
        const testsupport::StartKills run = testsupport::startKilledAtEachWrite(lay, [&] {
            const std::string now = stored();
            EXPECT_TRUE(now == before || now == once);
            for (const auto& e : std::filesystem::directory_iterator(folder)) {
                const std::string n = e.path().filename().string();
                for (const char* left : {"QRS_", "DBU_", "BIG.BAK.", ".tabelle-"}) EXPECT_NE(n.rfind(left, 0), 0u) << n;
            }
            ASSERT_EQ(table::use("BIG"), table::OpenResult::Ok) << "the table opens with its index";
            EXPECT_EQ(table::current()->orderName(1), "CODICE");
            EXPECT_TRUE(table::current()->indexConsistent());
            table::closeAll();
            change();
            EXPECT_EQ(stored(), once);
        });
        std::printf("%s: its next start killed at %d writes\n", p.what, run.kills);
        EXPECT_GT(run.kills, 0);
    }
}

// A change killed while it keeps the old pair beside the table, then a record
// of the table written by another program: the look of the next change, and
// the next start after it, put nothing back over that write and keep no pair,
// and they say the table was written since rather than that either structure
// stands; the table then opens with its tag.
TEST_F(DbfEditStructureTest, AChangeCutShortIsNotSettledOverAWriteSinceWhichItNames) {
    hl.answerEveryBox(window::Answer::Ok);
    makeBig(200);
    const testsupport::FolderSnapshot laid(base::dataFolder(), "laid");
    int rounds = 0, olds = 0;
    bool killed = true;
    for (long at = 1; killed && at < 5000; ++at) {
        SCOPED_TRACE("killed at step " + std::to_string(at));
        laid.restore();
        killed = changeKilledAt(at, bigTarget());
        if (!killed || !inAWorkFolder("QRS_BIG.DBF") || testsupport::recordsLeft("QSAVE_") == 0) continue;
        ++rounds;
        // Another program deletes the second record, in the data file alone.
        std::string written = file("BIG.DBF");
        const auto u16 = [&](std::size_t i) {
            return std::size_t(std::uint8_t(written[i])) | std::size_t(std::uint8_t(written[i + 1])) << 8;
        };
        ASSERT_EQ(written.at(u16(8) + u16(10)), ' ');
        written[u16(8) + u16(10)] = '*';
        testsupport::writeFile(base::dataFolder() / "BIG.DBF", written);
        olds += written.find("IMPORTO", 32) < u16(8) && written[written.find("IMPORTO", 32) + 11] == 'C';
        // The look of the next change of the table, then the next start; or
        // the next start alone.
        if (rounds % 2) shell::recoverIntents("DbfEdit");
        shell::recoverIntents();
        table::closeAll();
        EXPECT_EQ(file("BIG.DBF"), written);
        EXPECT_TRUE(inWorkFolders().empty()) << ::testing::PrintToString(inWorkFolders());
        EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
        ASSERT_FALSE(hl.messageBoxes().empty());
        EXPECT_EQ(hl.messageBoxes().back().text,
                  "La modifica della struttura di BIG era stata interrotta.\r\n\r\nLa tabella e' stata modificata da "
                  "altri dopo l'interruzione:\r\ne' rimasta come l'hanno lasciata.");
        ASSERT_EQ(table::use("BIG"), table::OpenResult::Ok) << "the table opens with its index";
        EXPECT_FALSE(table::current()->readOnly());
        EXPECT_TRUE(table::current()->indexConsistent());
        table::closeAll();
    }
    std::printf("kept pair left by %d kills, the old data file in place in %d\n", rounds, olds);
    EXPECT_GT(rounds, 1);
    EXPECT_GE(olds, 1) << "a round where the old data file was still in place";
    EXPECT_LT(olds, rounds) << "and one where the new one was";
}

TEST_F(DbfEditStructureTest, AFailedStepLeavesTheTableAsItWas) {
    int calls = 0;
    macro::registerFunction("SPIA", [&calls](std::span<const base::Value>) -> base::Value {
        ++calls;
        return std::string("x");
    });
    auto with = [](std::size_t i, TargetField t) {
        std::vector<TargetField> v = sameAsProva();
        v[i] = std::move(t);
        return v;
    };
    struct Case {
        const char* what;
        std::vector<TargetField> target;
        int step;
    };
    const std::vector<Case> cases{
        {"no field left", {}, 1},
        {"a type outside C D L N", with(4, {{"FLAG", 'X', 1, 0}, ""}), 1},
        {"a name twice", with(1, {{"CODICE", 'C', 20, 0}, "DESCR"}), 2},
        {"a source of another type", with(1, {{"DESCR", 'C', 20, 0}, "QTA"}), 3},
        {"a number too large", with(2, {{"QTA", 'N', 2, 0}, "QTA"}), 3},
        {"a source naming a missing field", with(1, {{"DESCR", 'C', 20, 0}, "NOPE"}), 3},
        {"a source calling a program", with(1, {{"DESCR", 'C', 20, 0}, "SPIA()"}), 3},
    };
    const std::string before = provaBytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(admin::changeStructure("PROVA", c.target, 0, false).failedStep, c.step);
        EXPECT_EQ(provaBytes(), before);
        EXPECT_EQ(table::currentArea(), 1);
    }
    EXPECT_EQ(calls, 0);
    {
        LockHolder other("PROVA", 1);
        EXPECT_EQ(admin::changeStructure("PROVA", sameAsProva(), 0, false).failedStep, 4);
    }
    EXPECT_EQ(provaBytes(), before);
    std::filesystem::remove(base::dataFolder() / "PROVA.BAK");
    {
        // The copy kept of the table cannot be written: nothing changes and no half copy stays.
        testsupport::WholeFileFault failing(testsupport::WholeFileStep::Write, "PROVA.BAK");
        EXPECT_EQ(admin::changeStructure("PROVA", sameAsProva(), 0, false).failedStep, 1);
    }
    EXPECT_EQ(provaBytes(), before);
    EXPECT_FALSE(std::filesystem::exists(base::dataFolder() / "PROVA.BAK"));
}

TEST_F(DbfEditStructureTest, SortOrderAndAutoPack) {
    base::setDeletedHidden(false);
    for (bool pack : {false, true}) {
        SCOPED_TRACE(pack);
        makeProva();
        ASSERT_EQ(admin::changeStructure("PROVA", sameAsProva(), 1, pack).failedStep, 0);
        ASSERT_EQ(table::use("PROVA"), table::OpenResult::Ok);
        table::WorkArea& w = *table::current();
        w.setOrder(0);
        std::vector<std::string> got;
        for (w.goTop(); !w.eof(); w.skip(1))
            got.push_back(base::Trim(w.fieldGet("CODICE").text()) + (w.deleted() ? "*" : ""));
        const std::vector<std::string> want =
            pack ? std::vector<std::string>{"AB1", "AB2", "B07", "C10"} : std::vector<std::string>{"AB1", "AB2", "B07", "C10", "X9*"};
        EXPECT_EQ(got, want);
        table::closeAll();
    }
}

// The cell check of the "~Struttura" rows, on DBU_STRU as the editor builds it.
TEST_F(DbfEditStructureTest, StructureCellsAreNormalised) {
    ASSERT_TRUE(table::create("DBU_STRU", {{"ITEM", 'N', 3, 0}, {"CAMPO", 'C', 10, 0}, {"TIPO", 'C', 1, 0},
                                           {"LUNG", 'N', 4, 0}, {"DEC", 'N', 4, 0}, {"ORIG", 'C', 30, 0}}));
    ASSERT_EQ(table::use("DBU_STRU", table::OpenMode::Exclusive), table::OpenResult::Ok);
    table::WorkArea& s = *table::current();
    auto row = [&s](int item, const char* campo, const char* tipo, int lung, int dec) {
        s.appendBlank();
        s.fieldPut("ITEM", item);
        s.fieldPut("CAMPO", std::string(campo));
        s.fieldPut("TIPO", std::string(tipo));
        s.fieldPut("LUNG", lung);
        s.fieldPut("DEC", dec);
    };
    row(1, "CODICE", "C", 8, 0);
    row(12, "", "", 0, 0);
    row(3, "QTA", "N", 6, 0);
    struct Case {
        std::uint32_t rec;
        const char* field;
        base::Value typed;
        base::Value stored;
        bool ok;
    };
    const std::vector<Case> cases{
        {2, "CAMPO", std::string("codice cliente"), std::string("CODICE_CLI"), true},
        {2, "CAMPO", std::string(""), std::string("FIELD__012"), true},
        {2, "CAMPO", std::string("codice"), std::string("FIELD__012"), false},  // a name of another row
        {3, "DEC", 5.0, 4.0, true},
        {3, "LUNG", 0.0, 1.0, true},
        {3, "DEC", 1.0, 0.0, true},  // no decimals below a length of 3
        {3, "LUNG", 200.0, 160.0, true},
        {1, "DEC", 3.0, 0.0, true},
        {1, "ORIG", std::string("  codice"), std::string("CODICE"), true},
    };
    hl.answer(window::Answer::Ok);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " of record " + std::to_string(c.rec));
        s.goTo(c.rec);
        get::Get g(0, 0, get::fieldVar("DBU_STRU", c.field), c.field);
        g.varPut(c.typed);
        EXPECT_EQ(admin::structureCell(g, nullptr), c.ok);
        s.goTo(c.rec);
        const base::Value now = s.fieldGet(c.field);
        if (now.isText()) EXPECT_EQ(now.text(), base::Padr(c.stored.text(), static_cast<int>(now.text().size())));
        else EXPECT_EQ(now.number(), c.stored.number());
    }
    // A name entered on a new row makes it a text field of 10.
    s.goTo(2);
    EXPECT_EQ(s.fieldGet("TIPO").text(), "C");
    EXPECT_EQ(s.fieldGet("LUNG").number(), 10);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Errore: Nome Campo gia' esistente."});
}

// A change of the release before cut short (its record names no work
// folder; the old pair kept as QRS_ files in the data folder): the next start
// puts the old pair back when the table's data file was not in place, and
// otherwise leaves the kept files as they are (they may be anybody's), the
// table as it stands.
TEST_F(DbfEditStructureTest, AChangeOfTheReleaseBeforeIsSettledWithoutRemovingItsKeptFiles) {
    namespace fs = std::filesystem;
    const fs::path data = base::dataFolder();
    const struct {
        const char* what;
        bool newInPlace;
    } cases[] = {{"killed before the new data file took its place", false}, {"killed after it", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        makeBig(200);
        fs::remove(data / "BIG.BAK");
        const std::string before = file("BIG.DBF"), index = file("BIG.CDX");
        if (c.newInPlace) {
            testsupport::writeFile(data / "QRS_BIG.DBF", "una copia di un altro");
            testsupport::writeFile(data / "QRS_BIG.CDX", "un indice di un altro");
        } else {
            fs::rename(data / "BIG.DBF", data / "QRS_BIG.DBF");
            fs::rename(data / "BIG.CDX", data / "QRS_BIG.CDX");
        }
        testsupport::writeFile(data / "QSAVE_PC_00000001.TXT", "programma=DbfEdit\npostazione=PC\ntabella=BIG\ncopia=\n"
                                                               "lavoro=DBU_TEMP_0123ABCD\npasso=sostituzione\n");
        hl.answer(window::Answer::Ok);  // told what the change left
        shell::recoverIntents();
        table::closeAll();
        EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
        EXPECT_EQ(file("BIG.DBF"), before);
        EXPECT_EQ(file("BIG.CDX"), index);
        EXPECT_EQ(exists("QRS_BIG.DBF"), c.newInPlace);
        if (c.newInPlace) {
            EXPECT_EQ(file("QRS_BIG.DBF"), "una copia di un altro");
            EXPECT_EQ(file("QRS_BIG.CDX"), "un indice di un altro");
        }
        ASSERT_EQ(table::use("BIG"), table::OpenResult::Ok) << "the table opens with its index";
        EXPECT_EQ(table::current()->orderName(1), "CODICE");
        EXPECT_TRUE(table::current()->indexConsistent());
        table::closeAll();
        // Nor does a later start, which settles what the release before left.
        const std::size_t told = hl.messageBoxes().size();
        shell::recoverIntents();
        table::closeAll();
        EXPECT_EQ(hl.messageBoxes().size(), told);
        EXPECT_EQ(file("BIG.DBF"), before);
        for (const char* f : {"QRS_BIG.DBF", "QRS_BIG.CDX"}) fs::remove(data / f);
    }
}

// A change's record whose table is not one name of the data folder (a path,
// a climb, a folder, a drive, a control byte) is left where it is and told,
// and nothing outside the folder changes: not even with the kept pair such a
// record would move planted where it would find it.
TEST_F(DbfEditStructureTest, ARecordNamingATableOutsideTheFolderIsSetAside) {
    testsupport::leavesBrokenBooks("the records naming a table outside the folder stay, set aside", "modifica interrotta: QRS_");
    testsupport::leavesBrokenBooks("the records naming a table outside the folder stay, set aside", "salvataggio interrotto: QSAVE_PC_");
    namespace fs = std::filesystem;
    const testsupport::TempDir outside;
    const fs::path victim = outside.path() / "VICTIM";
    testsupport::writeFile(outside.path() / "VICTIM.CDX", "victim");
    fs::create_directory_symlink(outside.path(), dir_.path() / "SUB");
    const std::string sibling = "../" + outside.path().filename().string() + "/VICTIM";
    int n = 0;
    for (const std::string& name : {victim.string(), sibling, std::string("SUB/VICTIM"), std::string("SUB\\VICTIM"),
                                    std::string("C:VICTIM"), std::string("VIC\x01TIM")}) {
        SCOPED_TRACE(name);
        // The kept pair where the recovery of such a record would look for it.
        const fs::path kept = dir_.path() / ("QRS_" + base::Upper(name));
        std::error_code ec;
        fs::create_directories(kept.parent_path(), ec);
        testsupport::writeFile(kept.string() + ".DBF", "kept data");
        testsupport::writeFile(kept.string() + ".CDX", "kept index");
        const std::string record = "QSAVE_PC_0000000" + std::to_string(++n) + ".TXT";
        std::string line;  // as a record keeps it, its backslashes escaped
        for (char c : name) line += c == '\\' ? std::string("\\\\") : std::string(1, c);
        testsupport::writeFile(dir_.path() / record, "programma=DbfEdit\npostazione=PC\ntabella=" + line +
                                                         "\ncopia=\npasso=sostituzione\n");
        const std::size_t before = hl.messageBoxes().size();
        hl.answer(window::Answer::Ok);
        EXPECT_EQ(shell::recoverIntents(), 0);
        EXPECT_EQ(testsupport::readFile(outside.path() / "VICTIM.CDX"), "victim");
        EXPECT_FALSE(fs::exists(outside.path() / "VICTIM.DBF"));
        EXPECT_TRUE(fs::exists(dir_.path() / record)) << "the record stays where it is";
        const std::vector<std::string> told = boxTexts();
        ASSERT_EQ(told.size(), before + 1);
        EXPECT_NE(told.back().find(record), std::string::npos) << told.back();
        std::string shown = name;  // a control byte is shown as "?"
        for (char& c : shown) c = static_cast<unsigned char>(c) < 0x20 ? '?' : c;
        EXPECT_NE(told.back().find(shown), std::string::npos) << told.back();
        fs::remove(dir_.path() / record);
        fs::remove(kept.string() + ".DBF", ec);
        fs::remove(kept.string() + ".CDX", ec);
    }
}

} // namespace

namespace {

// A file system that stops the process at its n-th write, rename or removal
// (before it), tells so by a byte on `told`, and goes on once a byte comes
// on `go`: the moment another workstation's action starts.
class PausingFileSystem : public table::FileSystemWrapper {
public:
    PausingFileSystem(long n, int told, int go) : left_(n), told_(told), go_(go) {}
    std::unique_ptr<table::File> open(const std::string& path, bool create) override {
        auto f = FileSystemWrapper::open(path, create);
        return f ? std::make_unique<Pausing>(std::move(f), *this) : nullptr;
    }
    bool rename(const std::string& from, const std::string& to) override { return step(), FileSystemWrapper::rename(from, to); }
    bool renameNew(const std::string& from, const std::string& to) override {
        return step(), FileSystemWrapper::renameNew(from, to);
    }
    bool remove(const std::string& path) override { return step(), FileSystemWrapper::remove(path); }
    bool paused() const { return paused_; }

private:
    void step() {
        if (left_ <= 0 || --left_ > 0) return;
        paused_ = true;
        char c = 'x';
        if (::write(told_, &c, 1) != 1 || ::read(go_, &c, 1) != 1) _exit(3);
    }
    struct Pausing : table::FileWrapper {
        Pausing(std::unique_ptr<table::File> f, PausingFileSystem& fs) : FileWrapper(std::move(f)), fs_(fs) {}
        bool write(std::uint64_t offset, const void* data, std::size_t n) override {
            fs_.step();
            return FileWrapper::write(offset, data, n);
        }
        PausingFileSystem& fs_;
    };
    long left_;
    int told_, go_;
    bool paused_ = false;
};

} // namespace

// Two workstations change the structures of two tables, the second starting
// at each step of the first: each table ends with its own new fields and its
// own records (or, refused, as it was), nothing of either change is left,
// and both open with their index.
TEST_F(DbfEditStructureTest, TwoChangesOfTwoTablesAtOnceLeaveEachItsOwn) {
    const auto makeAltra = [] {
        table::closeAll();
        ASSERT_TRUE(table::create("ALTRA", {{"COD", 'C', 6, 0}, {"NOME", 'C', 10, 0}}));
        ASSERT_EQ(table::use("ALTRA", table::OpenMode::Exclusive), table::OpenResult::Ok);
        table::WorkArea& w = *table::current();
        for (int i = 0; i < 150; ++i) {
            ASSERT_TRUE(w.appendBlank());
            w.fieldPut("COD", base::StrZero((i * 37) % 150, 6));
            w.fieldPut("NOME", std::string("nome ") + std::to_string(i));
        }
        ASSERT_TRUE(w.createTag("COD", "COD"));
        table::closeAll();
    };
    std::vector<TargetField> prova = sameAsProva();
    prova.push_back({{"NUOVO", 'C', 5, 0}, ""});
    const std::vector<TargetField> altra{{{"COD", 'C', 6, 0}, "COD"}, {{"NOME", 'C', 10, 0}, "UPPER(NOME)"},
                                         {{"PREZZO", 'N', 8, 2}, ""}};
    const auto lay = [&] {
        makeProva();
        makeAltra();
        for (const char* bak : {"PROVA.BAK", "ALTRA.BAK"}) std::filesystem::remove(dir_.path() / bak);
    };
    lay();
    auto counting = std::make_shared<CountingFileSystem>();
    counting->countNames = true;
    table::setFileSystem(counting);
    ASSERT_EQ(admin::changeStructure("PROVA", prova, 0, false).failedStep, 0);
    table::setFileSystem(nullptr);
    const long steps = counting->writes + counting->names;
    ASSERT_GT(steps, 10);
    // A table as it stands: its fields' names, its records and its tag.
    struct Stands {
        std::vector<std::string> fields;
        std::uint32_t records = 0;
        std::string tag;
    };
    const auto standing = [](const std::string& name) {
        Stands out;
        EXPECT_EQ(table::use(name), table::OpenResult::Ok) << name;
        if (table::WorkArea* w = table::current()) {
            for (int n = 1; n <= w->fieldCount(); ++n) out.fields.push_back(w->field(n).name);
            out.records = w->recCount();
            out.tag = w->orderCount() ? w->orderName(1) : std::string();
            EXPECT_TRUE(w->indexConsistent()) << name;
        }
        table::closeAll();
        return out;
    };
    for (long at = 1; at <= steps + 1; ++at) {
        SCOPED_TRACE("the second started at step " + std::to_string(at) + " of " + std::to_string(steps));
        lay();
        const std::string provaBefore = file("PROVA.DBF"), altraBefore = file("ALTRA.DBF");
        int told[2], go[2];
        ASSERT_EQ(::pipe(told), 0);
        ASSERT_EQ(::pipe(go), 0);
        const std::vector<bool> done = testsupport::runWorkstations(2, [&](int w) {
            if (w == 0) {
                auto fs = std::make_shared<PausingFileSystem>(at, told[1], go[0]);
                table::setFileSystem(fs);
                const bool ok = admin::changeStructure("PROVA", prova, 0, false).failedStep == 0;
                table::setFileSystem(nullptr);
                char c = 'x';
                if (!fs->paused() && ::write(told[1], &c, 1) != 1) return false;  // the other starts after it
                return ok;
            }
            char c = 0;
            if (::read(told[0], &c, 1) != 1) return false;
            const bool ok = admin::changeStructure("ALTRA", altra, 0, false).failedStep == 0;
            return ::write(go[1], &c, 1) == 1 && ok;
        });
        for (int fd : {told[0], told[1], go[0], go[1]}) ::close(fd);
        ASSERT_EQ(done.size(), 2u);
        const Stands p = standing("PROVA"), a = standing("ALTRA");
        if (done[0]) {
            EXPECT_EQ(p.fields, (std::vector<std::string>{"CODICE", "DESCR", "QTA", "DATA", "FLAG", "NUOVO"}));
            EXPECT_EQ(p.records, provaRows().size());
        } else {
            EXPECT_EQ(file("PROVA.DBF"), provaBefore);
        }
        if (done[1]) {
            EXPECT_EQ(a.fields, (std::vector<std::string>{"COD", "NOME", "PREZZO"}));
            EXPECT_EQ(a.records, 150u);
        } else {
            EXPECT_EQ(file("ALTRA.DBF"), altraBefore);
        }
        EXPECT_EQ(p.tag, "CODICE");
        EXPECT_EQ(a.tag, "COD");
        EXPECT_TRUE(done[0] && done[1]) << "both changes are of tables of their own";
        EXPECT_FALSE(shell::intentLeft("DbfEdit"));
        for (const auto& e : std::filesystem::directory_iterator(dir_.path())) {
            const std::string n = e.path().filename().string();
            for (const char* left : {"QRS_", "DBU_", ".tabelle-"}) EXPECT_NE(n.rfind(left, 0), 0u) << n;
        }
    }
}
