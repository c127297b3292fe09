// A record saved from a form holds in its file what the form showed: a
// number or a logical never typed in is stored as 0 or false, as a reader of
// the file that is not ours reads it (python3-dbfread gives None for blanks),
// while the fields the form does not show keep the blank append's bytes. Over
// every table of the dictionary, and over the ways a read is confirmed.
#include <map>
#include <set>
#include <sstream>

#include "browse_fixture.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/get/read.hpp"
#include "platform/window/dialogs.hpp"
#include "ui/gread.hpp"
#include "ui/read_engine.hpp"
#include "ui/table_access.hpp"

namespace {

using base::Value;
using namespace event;

// Prints, for each table named, "FILE FIELD" for every numeric or logical
// field of its records that reads as no value.
const char* const kNoValues =
    "import sys, os, dbfread\n"
    "for name in sys.argv[1].split(','):\n"
    "    t = dbfread.DBF(os.path.join(os.getcwd(), name + '.DBF'), load=True, ignore_missing_memofile=True)\n"
    "    kinds = {f.name: f.type for f in t.fields}\n"
    "    for r in t.records:\n"
    "        for k, v in r.items():\n"
    "            if kinds[k] in 'NFL' and v is None:\n"
    "                print(name, k)\n";

class FormSaveTest : public BrowseScreenTest {
protected:
    void SetUp() override {
        BrowseScreenTest::SetUp();
        get::readStatus().initClass();
        ui::ReadStatus();
        hl.answerEveryBox(window::Answer::Ok);
    }
    void TearDown() override {
        get::readStatus().initClass();
        BrowseScreenTest::TearDown();
    }
    // The fields of the tables named that read as no value, one "FILE FIELD"
    // a line, sorted.
    std::set<std::string> noValues(const std::vector<std::string>& tables) {
        std::string names;
        for (const std::string& t : tables) names += (names.empty() ? "" : ",") + t;
        int status = 0;
        const std::string out = testsupport::runPython(dir_.path() / "novalue.py", kNoValues, names, status);
        EXPECT_EQ(status, 0) << out;
        std::set<std::string> lines;
        std::istringstream in(out);
        for (std::string l; std::getline(in, l);) lines.insert(l);
        return lines;
    }
    // The form of table `file`'s current record: a field for each of its
    // fields but `hidden`, texts first (the read starts on one).
    get::GetList formOf(const dict::StruEntry& s, const std::string& hidden) {
        get::GetList list;
        for (const bool texts : {true, false})
            for (const dict::FieldDef& f : s.fields)
                if ((f.type == 'C') == texts && f.name != hidden && std::string_view("CNDL").find(f.type) != std::string_view::npos)
                    get::addGet(list, 2, 10, get::fieldVar(s.file, f.name), f.name);
        return list;
    }
};

// Every table of the dictionary with a number the form does not show: a new
// record (blank append) confirmed from a form of every other field holds a
// value in each number shown, the one not shown stays blank.
TEST_F(FormSaveTest, ANewRecordConfirmedHoldsEveryNumberItsFormShowsAndNoOther) {
    std::vector<std::string> tables;
    std::set<std::string> want;
    for (const dict::StruEntry& s : dict::sys_zStru()) {
        std::string hidden;
        int numbers = 0;
        for (const dict::FieldDef& f : s.fields)
            if (f.type == 'N') {
                hidden = f.name;
                ++numbers;
            }
        if (numbers < 2 || s.fields.front().type != 'C') continue;
        SCOPED_TRACE(s.file);
        makeTable(s.file);
        ASSERT_TRUE(ui::GSelect(s.file));
        table::WorkArea& w = *table::current();
        ASSERT_TRUE(w.appendBlank());
        openForm();
        const get::GetList list = formOf(s, hidden);
        hl.script(K_PGDN);
        EXPECT_EQ(ui::GRead(list, 1), K_PGDN);
        EXPECT_EQ(hl.scripted(), 0u);
        ui::GForm();
        w.commit();
        w.unlock();
        tables.push_back(s.file);
        want.insert(s.file + " " + hidden);
    }
    ASSERT_GT(tables.size(), 30u);
    table::closeAll();
    EXPECT_EQ(noValues(tables), want);
}

// The ways a read ends: confirmed (PgDn of a record's or a plain read, Esc
// answered "Si") the numbers shown are stored; left without saving, or only looked at
// (a view-only read), the record keeps its bytes; a field of a record this
// workstation does not hold is never written.
TEST_F(FormSaveTest, OnlyAConfirmedReadStoresAndOnlyOnARecordItHolds) {
    struct Case {
        const char* what;
        int mode;
        std::vector<int> keys;
        std::vector<window::Answer> answers;
        bool stored;
    };
    const Case cases[] = {
        {"PgDn", 1, {K_PGDN}, {}, true},
        {"Esc after a change, saved", 1, {'Z', K_ENTER, K_ESC}, {window::Answer::Yes}, true},
        {"PgDn of a plain read", 0, {K_PGDN}, {}, true},
        {"Esc", 1, {K_ESC}, {}, false},
        {"PgUp deleting", 1, {K_PGUP}, {window::Answer::Ok}, false},
        {"a view-only read's Enter", -1, {K_ENTER}, {}, false},
    };
    makeTable("Q_TABE02");
    makeTable("Q_TABE03", [](table::WorkArea& w) { ASSERT_TRUE(w.appendBlank()); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Q_TABE03's record is shown, not held.
        ASSERT_TRUE(ui::GSelect("Q_TABE03"));
        ASSERT_TRUE(ui::GSelect("Q_TABE02"));
        table::WorkArea& w = *table::current();
        ASSERT_TRUE(w.appendBlank());
        const std::uint32_t rec = w.recNo();
        openForm();
        get::GetList list;
        get::addGet(list, 2, 10, get::fieldVar("Q_TABE02", "COD_PAG"), "COD_PAG");
        get::addGet(list, 3, 10, get::fieldVar("Q_TABE02", "NRIM"), "NRIM");
        get::addGet(list, 4, 10, get::fieldVar("Q_TABE03", "ALI_IVA"), "ALI_IVA");
        for (int k : c.keys) hl.script(k);
        for (window::Answer a : c.answers) hl.answer(a);
        try {
            ui::GRead(list, c.mode);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        EXPECT_EQ(hl.scripted(), 0u);
        ui::GForm();
        w.goTo(rec);
        EXPECT_EQ(w.record().raw(w.fieldPos("NRIM") - 1), c.stored ? "0" : " ");
        table::WorkArea& other = *table::area("Q_TABE03");
        other.goTo(1);
        EXPECT_EQ(base::Trim(other.record().raw(other.fieldPos("ALI_IVA") - 1)), "");
        w.commit();
        table::closeAll();
        event::ClearQueue();
    }
}

} // namespace
