// The cutting markers: the reader over a table of files, the import of an
// exchange folder into KS_PIAZZ (read back by an independent reader of the
// table), its refusals, and the browse with its search.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "customers/kesmo/production/piazz.hpp"
#include "platform/base/data_path.hpp"
#include "platform/event/codes.hpp"
#include "platform/window/mle.hpp"
#include "production_fixture.hpp"
#include "support/temp_dir.hpp"
#include "support/workstations.hpp"
#include "ui/table_browse.hpp"

using namespace kesmo::production;
namespace fs = std::filesystem;

namespace {

// The last line gets its CR LF as well, because the reader ignores whatever follows the last one.
std::string crlfLines(std::initializer_list<const char*> lines) {
    std::string out;
    for (const char* l : lines) out += std::string(l) + "\r\n";
    return out;
}

// A whole marker: name, width, length, efficiency, and sizes 40 x 2, 42 x 1
// of variant A.
std::string marker(const std::string& name) {
    return crlfLines({"begin_of_marker"}) + "marker_name:" + name + "\r\n" +
           crlfLines({"width_value:1500", "marker_length:  4230.5", "marker_efficiency:0.8734",
                      "begin_of_model", "model_variant:A", "model_size:4:0", "model_quantity:2", "end_of_model",
                      "begin_of_model", "model_variant:A", "model_size:42", "model_quantity:1", "end_of_model",
                      "end_of_marker"});
}

// Puts a row into one string, so that a failed comparison shows all its fields at once. An empty
// date appears as blanks between two dashes.
std::string summary(const MarkerRow& r) {
    return r.cod + "|" + r.drop + "|" + r.type + "|" + r.codTag + "|" + r.size + "|" + base::NumberText(r.effic) +
           "|" + base::NumberText(r.width) + "|" + base::NumberText(r.length) + "|" + r.file + "|" +
           base::Dtoc(r.modified);
}

} // namespace

class MarkerTest : public ProductionTest {
protected:
    void SetUp() override {
        ProductionTest::SetUp();
        makeTable("KS_PIAZZ");
        // The import is given the path with its drive letter, while the tests write to the same
        // folder below the data folder.
        setPublic("sys_piazz", "G:\\CAD\\PIAZZAMENTI\\");
    }
    fs::path folder() { return base::dataFolder() / "CAD" / "PIAZZAMENTI"; }
    void file(const std::string& name, const std::string& text) {
        // The folder comes into being with the first file written, which leaves a test free to run
        // the import before there is any folder.
        fs::create_directories(folder());
        std::ofstream(folder() / name, std::ios::binary) << text;
    }
    MarkerFile read(const std::string& text) {
        // A fresh run for each text keeps one case from affecting the next. The date passed in is
        // the one a marker gets when its text names none.
        MarkerRun run;
        return readMarkers(text, "F.mkx", base::Date::fromYmd(2026, 12, 19), run);
    }
    // The import with its confirmation answered OK; the log as shown.
    std::string import(bool expected = true) {
        std::string log;
        // The log can be read only while its form is open, so the look is scripted ahead of the
        // ESC that closes the form. The OK is for the question asked before the import.
        during([&] {
            if (window::Form* f = ui::topForm())
                for (const auto& w : f->children())
                    if (w->kind() == window::Kind::Mle) log = static_cast<const window::Mle&>(*w).text();
        });
        keys({event::K_ESC});
        hl.answer(window::Answer::Ok);
        EXPECT_EQ(runProgram("Piazz_imp"), base::Value(expected));
        return log;
    }
    // KS_PIAZZ as an independent reader of the table sees it.
    std::map<std::string, std::string> readBack() {
        // The tables are closed first, so that the other program reads finished files and not rows
        // still held here.
        table::closeAll();
        const fs::path script = base::dataFolder().parent_path() / "piazz-read.py";
        int status = 0;
        std::string text;
        // Each record becomes one entry under its code. Two records with the same code would fall
        // together in the map, and only the count line, taken from the number of records, would
        // tell.
        auto out = testsupport::pythonKeyValues(script, R"(
import sys, os, dbfread
t = dbfread.DBF(os.path.join(sys.argv[1], 'KS_PIAZZ.DBF'), load=True, char_decode_errors='replace')
for r in t.records:
    print('%s=%s|%s|%s|%s|%s|%s|%s|%s|%s' % (r['COD'].rstrip(), r['DROP'], r['T_PIAZZ'], r['COD_TAG'], r['SIZE'].rstrip(),
          r['EFFIC'], r['WITH_MM'], r['LENGHT_MM'], r['NOMEFILE'].rstrip(), r['ULT_MODIF']))
print('count=%d' % len(t.records))
)", base::dataFolder().string(), status, &text);
        EXPECT_EQ(status, 0) << text;
        fs::remove(script);
        return out;
    }
};

TEST_F(MarkerTest, TheReaderOverATableOfFiles) {
    struct Case {
        const char* what;
        std::string text;
        // Level 0 is a readable file, 1 a marker without name or sizes, 2 a wrong structure and 3
        // a file of another kind. The line is where reading stopped, or the last line read when a
        // marker is left open; it is 0 for a good file.
        int level, line;
        std::vector<std::string> rows;
    };
    const std::string head = "** CAD\r\n";
    // The name has 22 characters and the code keeps 20 of them. Drop and type are the first and
    // second character, but the tag is the last two of the whole name, DE, and not of the
    // shortened code; 1AMK1 gives 1, A and K1.
    const std::string longName = std::string(18, 'A') + "BCDE";
    const std::vector<Case> cases{
        {"two markers", head + marker("1AMK1") + "** a comment\r\nsome_key:1\r\n" + marker("2BMK2"), 0, 0,
         {"1AMK1               |1|A|K1|40_40_42|0.8734|1500|4230.5|F.mkx|19-12-2026",
          "2BMK2               |2|B|K2|40_40_42|0.8734|1500|4230.5|F.mkx|19-12-2026"}},
        {"a long name and many sizes",
         head + "begin_of_marker\r\nmarker_name:" + longName +
             "\r\nmodel_variant:A\r\nmodel_size:44\r\nmodel_quantity:12\r\nend_of_marker\r\n",
         0, 0, {std::string(18, 'A') + "BC|A|A|DE|" + base::Replicate("44_", 10) + "|0|0|0|F.mkx|19-12-2026"}},
        // A quantity is bounded by what SIZE can show: no 900 MB text.
        {"a huge quantity", head + "begin_of_marker\r\nmarker_name:Q1\r\nmodel_variant:A\r\nmodel_size:4\r\n"
                                   "model_quantity:300000000\r\nmodel_size:5\r\nmodel_quantity:1e300\r\n"
                                   "model_size:6\r\nmodel_quantity:-5\r\nend_of_marker\r\n",
         0, 0, {"Q1                  |Q|1|Q1|" + base::Replicate("4_", 15) + "|0|0|0|F.mkx|19-12-2026"}},
        {"the dates", head + "begin_of_marker\r\nmarker_name:D1\r\nmarker_last_modification_date: 31122016\r\n"
                             "model_variant:A\r\nmodel_size:40\r\nmodel_quantity:1\r\nend_of_marker\r\n"
                             "begin_of_marker\r\nmarker_name:D2\r\nmarker_last_modification_date:31132016\r\n"
                             "model_variant:A\r\nmodel_size:40\r\nmodel_quantity:1\r\nend_of_marker\r\n",
         0, 0,
         {"D1                  |D|1|D1|40|0|0|0|F.mkx|31-12-2016", "D2                  |D|2|D2|40|0|0|0|F.mkx|  -  -    "}},
        {"variant B left out", head + "begin_of_marker\r\nmarker_name:V1\r\nmodel_variant:A\r\nmodel_size:40\r\n"
                                      "model_quantity:1\r\nmodel_variant:B\r\nmodel_size:50\r\nmodel_quantity:3\r\n"
                                      "model_variant:A\r\nmodel_size:42\r\nmodel_quantity:1\r\nend_of_marker\r\n",
         0, 0, {"V1                  |V|1|V1|40_42|0|0|0|F.mkx|19-12-2026"}},
        // The text after the last CR LF is not read: here "end_of_marker".
        {"no final CR LF", head + marker("1AMK1").substr(0, marker("1AMK1").size() - 2), 2, 16, {}},
        {"a comment after the last CR LF", head + marker("1AMK1") + "begin_of_marker", 0, 0,
         {"1AMK1               |1|A|K1|40_40_42|0.8734|1500|4230.5|F.mkx|19-12-2026"}},
        {"not a marker file", "begin_of_marker\r\n" + marker("X"), 3, 1, {}},
        {"an empty file", "", 0, 0, {}},
        {"no line break at all", "** CAD", 0, 0, {}},
        {"begin twice", head + "begin_of_marker\r\n" + marker("1AMK1"), 2, 3, {}},
        {"a model outside a marker", head + "begin_of_model\r\n" + marker("1AMK1"), 2, 2, {}},
        {"left open", head + "begin_of_marker\r\nmarker_name:OPEN\r\n", 2, 3, {}},
        {"no name", head + "begin_of_marker\r\nmodel_variant:A\r\nmodel_size:40\r\nmodel_quantity:1\r\nend_of_marker\r\n",
         1, 6, {}},
        {"no size", head + "begin_of_marker\r\nmarker_name:NS\r\nend_of_marker\r\n" + marker("1AMK1"), 1, 4, {}},
    };
    for (const Case& c : cases) {
        const MarkerFile f = read(c.text);
        EXPECT_EQ(f.level, c.level) << c.what;
        EXPECT_EQ(f.line, c.line) << c.what;
        // The rows of a refused file are not compared, since the import writes none of them.
        if (c.level > 0) continue;
        std::vector<std::string> got;
        for (const MarkerRow& r : f.rows) got.push_back(summary(r));
        EXPECT_EQ(got, c.rows) << c.what;
    }
    MarkerFile open = read(head + "begin_of_marker\r\nmarker_name:OPEN\r\n");
    // The result lines as the log gives them, byte for byte.
    EXPECT_EQ(markerResult("A.mkx", open, true), "A.mkx con struttura errata.");
    // The wording follows the level: 3 is not compatible, 1 has missing data. An empty file has
    // level 0 and is reported as imported although it gives no row.
    EXPECT_EQ(markerResult("A.mkx", read("x\r\n"), true), "A.mkx non compatibile");
    EXPECT_EQ(markerResult("A.mkx", read(head + "begin_of_marker\r\nend_of_marker\r\n"), true), "A.mkx con dati mancanti.");
    EXPECT_EQ(markerResult("A.mkx", read(""), true), "A.mkx IMPORTATO");
    EXPECT_EQ(markerResult("A.mkx", read(head + marker("M")), true), "A.mkx IMPORTATO");
    // The last argument tells whether the file could be read; when it is false, even a good
    // content does not count.
    EXPECT_EQ(markerResult("A.mkx", read(head + marker("M")), false), "A.mkx non leggibile.");
}

TEST_F(MarkerTest, TheImportWritesOnlyWholeFilesAndTellsEachOne) {
    const std::string head = "** CAD\r\n";
    // A marker already in the table is replaced in place.
    appendRows("KS_PIAZZ", {{{"COD", "OLD"}, {"SIZE", "99"}}, {{"COD", "1AMK1"}, {"SIZE", "old"}, {"WITH_MM", 9}}});
    // The third marker's name and sizes are longer than their fields.
    file("a.mkx", head + marker("1AMK1") + marker("2BMK2") + "begin_of_marker\r\nmarker_name:3C" +
                      std::string(20, 'X') + "YZ\r\nbegin_of_model\r\nmodel_variant:A\r\nmodel_size:44\r\n"
                      "model_quantity:12\r\nend_of_model\r\nend_of_marker\r\n");
    // The extension is accepted in capitals too. The first marker is complete, but the second
    // opens twice, so 3CMK3 must not reach the table either.
    file("b.MKX", head + marker("3CMK3") + "begin_of_marker\r\nbegin_of_marker\r\n");
    // Without the final CR LF the end_of_marker line is not read and the marker stays open.
    file("c.mkx", head + marker("4DMK4").substr(0, marker("4DMK4").size() - 2));
    file("d.txt", head + marker("5EMK5"));
    // A link to a missing target is listed in the folder but cannot be opened, which gives the
    // unreadable file; the import must go on past such entries.
    fs::create_symlink(folder() / "gone", folder() / "e.mkx");
    const std::string log = import();
    EXPECT_EQ(log, base::Padc("--- Importazione Piazzamenti ---", 72) + "\r\n" +
                       "a.mkx IMPORTATO\r\nb.MKX con struttura errata.\r\nc.mkx con struttura errata.\r\n"
                       "e.mkx non leggibile.\r\n");
    // OLD is in no file and keeps its values. 1AMK1 takes over its old row, so the count is 4 and
    // not 5. The length 4230.5 is stored as 4231, because the field has no decimals, and the long
    // name is cut to 20 characters with the tag still taken from its end.
    const std::map<std::string, std::string> expected{
        {"OLD", "|||99|None|None|None||None"},
        {"1AMK1", "1|A|K1|40_40_42|0.8734|1500|4231|a.mkx|2026-12-19"},
        {"2BMK2", "2|B|K2|40_40_42|0.8734|1500|4231|a.mkx|2026-12-19"},
        {"3C" + std::string(18, 'X'), "3|C|YZ|" + base::Replicate("44_", 10) + "|0.0|0|0|a.mkx|2026-12-19"},
        {"count", "4"}};
    EXPECT_EQ(readBack(), expected);
    // The files stay; a second import gives the same table.
    EXPECT_TRUE(fs::exists(folder() / "a.mkx"));
    import();
    EXPECT_EQ(readBack(), expected);
}

TEST_F(MarkerTest, TheImportRefusesAndWritesNothing) {
    hl.answer(window::Answer::Ok);
    EXPECT_EQ(runProgram("Piazz_imp"), base::Value(false));  // no folder
    // Writing this file also creates the folder, so the next run gets past the first refusal and
    // fails for want of a marker file.
    file("x.txt", "");
    hl.answer(window::Answer::Ok);
    EXPECT_EQ(runProgram("Piazz_imp"), base::Value(false));  // no marker file
    file("a.mkx", "** CAD\r\n" + marker("1AMK1"));
    hl.answer(window::Answer::Cancel);
    EXPECT_EQ(runProgram("Piazz_imp"), base::Value(false));
    {
        // Our own work areas are closed before the other holder takes the table, and the block
        // ends its life before the table is read back.
        table::closeAll();
        LockHolder other("KS_PIAZZ", 0);
        // Without the lock in place the import would go through, and the refusal below would not
        // be tested.
        ASSERT_TRUE(other.locked());
        // The clerk confirms, then gives up waiting for the table.
        hl.answer(window::Answer::Ok);
        // ESC ends the wait for the table; the second OK closes the message that follows.
        keys({event::K_ESC});
        hl.answer(window::Answer::Ok);
        EXPECT_EQ(runProgram("Piazz_imp"), base::Value(false));
    }
    const std::vector<std::string> boxes = boxTexts();
    ASSERT_GE(boxes.size(), 3u);
    EXPECT_EQ(boxes[0], "Importazione Piazzamenti: Cartella scambio piazzamenti non trovata!\r\n"
                        "Contattare l'amministratore del sistema.");
    // The message shows the configured path with its drive letter, not the folder where the files
    // really are.
    EXPECT_EQ(boxes[1], "Importazione Piazzamenti: La cartella G:\\CAD\\PIAZZAMENTI\\\r\nnon contiene Piazzamenti.");
    EXPECT_EQ(boxes[2], "Importazione Piazzamenti: Confermi l'importazione dei Piazzamenti?");
    // None of the four refused runs, not even the confirmed one, may have added a row.
    EXPECT_EQ(readBack().at("count"), "0");
}

// The search field turns what is typed into upper case: the browse stands on
// the first code not smaller than it, and a code stored in lower case is
// passed over.
TEST_F(MarkerTest, TheBrowseSearchesByCode) {
    // The rows are appended out of order, so the browse must go by code. "ab" is searched as AB,
    // which lies between AA1 and AC2, and lower-case letters sort behind capitals, so ab3 is not
    // the hit; "b" then leads to BC1.
    appendRows("KS_PIAZZ", {{{"COD", "BC1"}}, {{"COD", "ab3"}}, {{"COD", "AA1"}}, {{"COD", "AC2"}}});
    std::vector<std::string> at;
    auto look = [&] {
        // The record is noted while the browse is open, since the work area shows the browse's
        // position only during the run.
        during([&] {
            table::WorkArea* w = table::area("KS_PIAZZ");
            at.push_back(w ? base::Trim(w->fieldGet("COD").text()) : "<none>");
        });
    };
    type("ab");
    keys({event::K_ENTER});
    look();
    keys({event::K_SH_TAB});
    type("b");
    keys({event::K_ENTER});
    look();
    keys({event::K_ESC});
    EXPECT_EQ(runProgram("Piazz_view"), base::Value(true));
    EXPECT_EQ(at, (std::vector<std::string>{"AC2", "BC1"}));
}
