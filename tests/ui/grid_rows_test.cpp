// The rows a grid appends hold a value in every number and logical, as a
// reader of the file that is not ours reads them (python3-dbfread gives None
// for blanks): over every browse of the dictionary, in each way it edits rows
// (cell by cell, in the row's form, numbered rows), whether its insert call
// links the row and the clerk leaves it at once, or the clerk types into the
// cell the append opens. A row appended that nobody wrote stays blank in
// every field (the start's sweep of blank records knows it by that), and a
// row on file keeps the blanks of the fields its edit did not change.
#include <map>
#include <sstream>

#include "cells_fixture.hpp"

#include "dictionary/z_match.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "platform/macro/functions.hpp"
#include "ui/table_access.hpp"
#include "ui/table_browse.hpp"

namespace {

using base::Value;
using namespace event;

// Prints "FILE RECORD FIELD" for every numeric or logical field that reads
// as no value in the records named ("FILE:1,2;FILE2:3").
const char* const kBlankFigures =
    "import sys, os, dbfread\n"
    "for item in sys.argv[1].split(';'):\n"
    "    name, recs = item.split(':')\n"
    "    t = dbfread.DBF(os.path.join(os.getcwd(), name + '.DBF'), load=True, ignore_missing_memofile=True)\n"
    "    kinds = {f.name: f.type for f in t.fields}\n"
    "    for n in recs.split(','):\n"
    "        for k, v in t.records[int(n) - 1].items():\n"
    "            if kinds[k] in 'NFL' and v is None:\n"
    "                print(name, n, k)\n";

class GridRowsTest : public cells::CellsTest {
protected:
    // The records of each table, read by the outside reader: the blank
    // figures found, one "FILE RECORD FIELD" a line.
    std::vector<std::string> blankFigures(const std::map<std::string, std::vector<std::uint32_t>>& records) {
        std::string arg;
        for (const auto& [file, recs] : records) {
            arg += (arg.empty() ? "" : ";") + file + ":";
            for (std::size_t i = 0; i < recs.size(); ++i) arg += (i ? "," : "") + std::to_string(recs[i]);
        }
        table::closeAll();
        int status = 0;
        const std::string out = testsupport::runPython(dir_.path() / "blank_figures.py", kBlankFigures, arg, status);
        EXPECT_EQ(status, 0) << out;
        std::vector<std::string> lines;
        std::istringstream in(out);
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
    // Every insert call of the dictionary writes the row's link, as the
    // screens' calls write the row's document or card: "A" in the table's
    // first text field.
    void linkRowsOnInsert() {
        for (const dict::MatchEntry& e : dict::sys_zMatch())
            if (const std::size_t open = e.insertCall.find('('); open != std::string::npos)
                macro::registerFunction(base::Trim(e.insertCall.substr(0, open)), [](std::span<const Value>) -> Value {
                    table::WorkArea& w = *table::current();
                    for (int n = 1; n <= w.fieldCount(); ++n)
                        if (w.field(n).type == 'C') {
                            w.fieldPut(n, Value(std::string("A")));
                            break;
                        }
                    return Value(true);
                });
    }
    // Table `name` made once, empty; the company record stays open for the
    // pictures that read its decimals.
    void emptyTable(const std::string& name) {
        if (made.insert(name).second) makeTable(name);
        ASSERT_TRUE(ui::GSelect("Q_TABE01"));
    }
};

bool hasFigures(const dict::StruEntry& s) {
    for (const dict::FieldDef& f : s.fields)
        if (f.type == 'N' || f.type == 'F' || f.type == 'L') return true;
    return false;
}

TEST_F(GridRowsTest, EveryRowAGridAppendsHoldsAValueInEveryNumberAndLogical) {
    std::map<std::string, std::vector<std::uint32_t>> appended;
    int grids = 0;
    for (const bool linked : {false, true}) {
        if (linked) linkRowsOnInsert();
        for (const dict::MatchEntry& e : dict::sys_zMatch()) {
            const dict::StruEntry* s = dict::z_stru(e.table);
            if (!s || !hasFigures(*s) || (linked && e.insertCall.empty())) continue;
            emptyTable(e.table);
            for (const char type : {'C', 'R', 'I'}) {
                const bool numbered = std::any_of(s->fields.begin(), s->fields.end(),
                                                  [](const dict::FieldDef& f) { return f.name == "ITEM" && f.type == 'N'; });
                if (type == 'I' && !numbered) continue;
                SCOPED_TRACE(e.key + " " + type + (linked ? " linked" : " typed"));
                openForm();
                ui::TableBrowse* b = ui::makeTableBrowse({}, {}, {}, {}, Value(e.key), Value(std::string(1, type)));
                ASSERT_NE(b, nullptr);
                table::WorkArea& w = *b->area();
                // The field of the cell (or of the row form's first field)
                // the append opens, if any; the clerk types into it when it
                // is a text or a number (a one-character one moves on by
                // itself), or leaves the row as it stands.
                const std::size_t at = type == 'I' ? 1 : 0;
                const int pos = at < b->fields.size() ? w.fieldPos(b->fields[at].name) : 0;
                const char kind = pos ? w.field(pos).type : ' ';
                const bool typed = !linked && type != 'I' && (kind == 'C' || kind == 'N');
                if (!linked && type != 'I' && !typed) {
                    ui::GForm();
                    continue;
                }
                if (typed) {
                    hl.type(kind == 'C' ? "A" : "1");
                    if (type == 'R') hl.script(K_PGDN);
                    else if (w.field(pos).length > 1) hl.script(K_ENTER);
                } else if (pos) {
                    hl.script(K_ESC);
                }
                EXPECT_TRUE(ui::UserBrowse(K_CTRL_INS, *b));
                ASSERT_EQ(hl.scripted(), 0u);
                EXPECT_TRUE(w.lockList().empty());
                appended[e.table].push_back(w.recCount());
                ++grids;
                ui::GForm();
                event::ClearQueue();
            }
        }
    }
    EXPECT_GT(grids, 60);
    EXPECT_EQ(blankFigures(appended), std::vector<std::string>{});
}

// The rows a grid writes that it did not append, or appended and nobody
// wrote, keep their blanks.
TEST_F(GridRowsTest, ARowNobodyWroteAndARowOnFileKeepTheirBlanks) {
    makeTable("RUBR_R", [](table::WorkArea& w) { row(w, {{"COD_RUBR", "A"}, {"DESCRIZ", "r1"}}); });
    struct Case {
        const char* what;
        int key;                  // the key given to the browse
        std::vector<int> keys;    // then the editor's
        std::uint32_t record;
    };
    const Case cases[] = {
        {"appended, left at once", K_CTRL_INS, {K_ESC}, 2},
        {"on file, a cell typed", K_CTRL_ENTER, {'B', K_ENTER}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openForm();
        ui::TableBrowse* b = ui::makeTableBrowse({}, {}, {}, {}, std::string("rubr_righe"), std::string("C"));
        ASSERT_NE(b, nullptr);
        b->area()->goTo(1);
        b->refreshAll();
        b->setColPos(2);
        for (int k : c.keys) hl.script(k);
        ui::UserBrowse(c.key, *b);
        EXPECT_EQ(hl.scripted(), 0u);
        ui::GForm();
        EXPECT_EQ(blankFigures({{"RUBR_R", {c.record}}}), std::vector<std::string>{"RUBR_R " + std::to_string(c.record) + " ITEM"});
    }
    ASSERT_TRUE(ui::GSelect("RUBR_R"));
    table::current()->goTo(1);
    EXPECT_EQ(base::Trim(table::current()->fieldGet("DESCRIZ").text()), "B");
}

} // namespace
