// The table editor's smaller forms driven by keys inside the editor's read:
// the filter configurator, delete list, replace, zap; the information form
// with its print, and the print of the table.
#include <fstream>
#include <iterator>

#include "dbf_edit_fixture.hpp"
#include "platform/headless/print_recorder.hpp"
#include "print/print_job.hpp"
#include "platform/macro/variables.hpp"
#include "shell/screen_events.hpp"
#include "ui/table_browse.hpp"

namespace {

using window::Answer;

// Shared set-up for tests that call the editor's forms directly while its own read is running.
// Forms such as DbfEdit_config work on runningEditor(), so each test passes its steps to inEditor
// and checks tables, boxes and print jobs once the editor has closed.
class DbfEditFormsTest : public DbfEditTest {
protected:
    void SetUp() override {
        DbfEditTest::SetUp();
        screen::bindButtons();
        // The scripted keys and answers must reach the forms alone, so timed pauses are kept from
        // taking any of them.
        hl.setTimedWaitsScripted(false);
        for (const char* v : {"sys_XprLMargin", "sys_XprBMargin", "sys_XprIsLogo", "sys_XprIsFlat", "sys_XprIsBW"})
            setPublic(v, 0);
        setPublic("prn_pdf", "");
        hl.prints().addPrinter("Ufficio", prn::PaperInfo{{2100, 2970}, 50, 50, 2050, 2920});
    }
    // Runs `during` inside the editor's read on PROVA ("~Tabella" only), then
    // Esc (the keys `during` scripts come first).
    void inEditor(std::function<void()> during) {
        // The action runs inside the editor's read, and the forms opened by `during` use up their
        // own script before it returns. Esc is queued only then, so it reaches the editor and not
        // one of those forms. An ASSERT failing inside `during` leaves just that lambda, so Esc is
        // still queued and the editor still closes.
        screen::bindAction(screen::kAct, [this, during = std::move(during)] {
            during();
            keys({event::K_ESC});
        });
        hl.script(screen::kAct);
        EXPECT_FALSE(admin::DbfEdit(std::string("PROVA")));
        // A leftover step means some form closed earlier than the script expected, or never
        // opened.
        EXPECT_EQ(hl.scripted(), 0u);
    }
    // Codes of the records marked deleted, read from a fresh opening of PROVA after the editor is
    // done. Hiding is switched off first, or the loop would skip the very records it looks for.
    std::vector<std::string> deleted() {
        std::vector<std::string> out;
        table::closeAll();
        base::setDeletedHidden(false);
        EXPECT_EQ(table::use("PROVA"), table::OpenResult::Ok);
        for (table::WorkArea& w = *table::current(); !w.eof(); w.skip(1))
            if (w.deleted()) out.push_back(base::Trim(w.fieldGet("CODICE").text()));
        table::closeAll();
        return out;
    }
    // The drawn texts of a job in drawing order, pages joined, so a test can address a printed
    // line by its index.
    static std::vector<std::string> texts(const headless::PrintedJob& job) {
        std::vector<std::string> out;
        for (const auto& page : job.pages)
            for (const auto& call : page)
                if (call.op == headless::Op::Text) out.push_back(call.text);
        return out;
    }
};

TEST_F(DbfEditFormsTest, TheConfiguratorBuildsTheFilterAndEscClearsIt) {
    std::string first, second;
    inEditor([&] {
        // Row 1: DESCR (a step down the fields) contains ROSSO, and; row 2: QTA > 120.
        keys({event::K_CTRL_DOWN, event::K_TAB});
        // Six steps down the operators reach "contains"; the second row needs only two to reach
        // ">".
        for (int i = 0; i < 6; ++i) keys({event::K_CTRL_DOWN});
        keys({event::K_TAB});
        type("ROSSO");
        keys({event::K_TAB});
        type("X");  // ticked, the check box moves on
        // The field list starts at CODICE, so two steps pass DESCR and stop at QTA.
        for (int i = 0; i < 2; ++i) keys({event::K_CTRL_DOWN});
        keys({event::K_TAB});
        for (int i = 0; i < 2; ++i) keys({event::K_CTRL_DOWN});
        keys({event::K_TAB});
        type("120");
        hl.script(screen::kOk);
        // The call runs the whole form on the steps queued above, so they have to be scripted
        // before it.
        admin::DbfEdit_config(admin::runningEditor()->oTB);
        first = base::Trim(admin::runningEditor()->cFiltro);
        keys({event::K_ESC});
        admin::DbfEdit_config(admin::runningEditor()->oTB);
        // Kept untrimmed, unlike `first`: Esc must leave the field filled with its 200 blanks,
        // which trimming would make look the same as an empty string.
        second = admin::runningEditor()->cFiltro;
    });
    // The typed text is quoted and stands left of `$`, as the part sought in the field, while 120
    // stays bare because QTA is numeric.
    EXPECT_EQ(first, "\"ROSSO\" $ Upper(Transform(DESCR,\"\")) .AND. QTA >  120");
    EXPECT_EQ(second, std::string(200, ' '));
    EXPECT_TRUE(boxTexts().empty());
}

TEST_F(DbfEditFormsTest, DeleteListAndReplaceAskAndAct) {
    inEditor([&] {
        // Of the quantities 150, 20, 100, 0 and 99.5 the filter keeps 150 and 100, that is AB2 and
        // AB1. X9, already deleted, stays outside it, so TOGGLE must not bring it back.
        ASSERT_TRUE(admin::applyFilter(*table::area("PROVA"), "QTA >= 100"));
        // "TOGGLE", two steps down the list, confirmed.
        keys({event::K_CTRL_DOWN, event::K_CTRL_DOWN});
        hl.script(screen::kOk);
        // The first Ok answers the question, the second closes the success message. A cancelled
        // question shows no second box, so it needs one answer.
        hl.answer(Answer::Ok);
        hl.answer(Answer::Ok);
        EXPECT_TRUE(admin::DbfEdit_DEL(admin::runningEditor()->oTB));
        // Cancel at the question: nothing.
        hl.script(screen::kOk);
        hl.answer(Answer::Cancel);
        EXPECT_FALSE(admin::DbfEdit_DEL(admin::runningEditor()->oTB));
        // The first column (CODICE) replaced in the same visible records.
        type("NUOVO");
        hl.script(screen::kOk);
        hl.answer(Answer::Ok);
        hl.answer(Answer::Ok);
        // Both records in the filter are deleted by now and must still be replaced. CODICE is also
        // the tag's key, so writing it changes the index during the work.
        EXPECT_TRUE(admin::DbfEdit_REPL(admin::runningEditor()->oTB));
    });
    // AB2 and AB1 were toggled to deleted and then renamed; X9 keeps its code and its mark, as
    // neither operation reached it.
    EXPECT_EQ(deleted(), (std::vector<std::string>{"NUOVO", "NUOVO", "X9"}));
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{
                              "DbfEdit DEL: Confermi l'operazione di TOGGLE?",
                              "DbfEdit DEL: Operazione effettuata con successo.",
                              "DbfEdit DEL: Confermi l'operazione di DELETE?",
                              "DbfEdit REPLACE: Confermi la sostituzione di TUTTI i valori di CODICE?",
                              "DbfEdit REPLACE: Operazione effettuata con successo.",
                          }));
}

TEST_F(DbfEditFormsTest, ZapEmptiesTheTableTheEditorGoesOnWith) {
    inEditor([&] {
        hl.answer(Answer::Ok);
        hl.answer(Answer::Ok);
        EXPECT_TRUE(admin::DbfEdit_ZAP("PROVA"));
        // The area is looked up again by alias after the zap instead of through a pointer taken
        // before it. The ASSERT guards the dereferences that follow.
        ASSERT_NE(table::area("PROVA"), nullptr) << "open again under its alias";
        EXPECT_EQ(table::area("PROVA")->recCount(), 0u);
        // Order 1 is the tag CODICE, so the table comes back with its index active and not in
        // record order.
        EXPECT_EQ(table::area("PROVA")->order(), 1);
    });
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"DbfEdit ZAP: Conferma ZAP archivio PROVA?\r\n la cancellazione e' PERMANENTE!",
                                                    "DbfEdit ZAP: Operazione effettuata con successo."}));
}

TEST_F(DbfEditFormsTest, AppendFromAChosenTable) {
    // ALTRA has just two of PROVA's five fields, so the append also covers a source with a
    // different structure.
    ASSERT_TRUE(table::create("ALTRA", {{"CODICE", 'C', 8, 0}, {"QTA", 'N', 10, 2}}));
    ASSERT_EQ(table::use("ALTRA", table::OpenMode::Exclusive), table::OpenResult::Ok);
    ASSERT_TRUE(table::current()->appendBlank());
    table::current()->fieldPut("CODICE", std::string("A00"));
    table::current()->fieldPut("QTA", 7.5);
    // ALTRA was opened exclusively, so it is released before the editor appends from it.
    table::closeAll();
    inEditor([&] {
        hl.answerFile(std::nullopt);  // the dialog cancelled: nothing asked
        EXPECT_FALSE(admin::DbfEdit_APP("PROVA"));
        hl.answerFile((dir_.path() / "ALTRA.DBF").string());
        hl.answer(Answer::Ok);
        hl.answer(Answer::Ok);
        EXPECT_TRUE(admin::DbfEdit_APP("PROVA"));
        table::WorkArea* w = table::area("PROVA");
        ASSERT_NE(w, nullptr);
        // Five records plus the appended one; the count includes X9, which is marked deleted.
        EXPECT_EQ(w->recCount(), 6u);
        EXPECT_EQ(w->order(), 1);
        // The new record is last in the file, yet "A00" sorts before "AB1". Finding it first shows
        // that the append updated the index.
        EXPECT_EQ(codes(*w).front(), "A00");
    });
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"Append From..: Confermi l'importazione dei record?",
                                                    "Append From..: Operazione effettuata con successo."}));
}

TEST_F(DbfEditFormsTest, InformationPrintAndTablePrint) {
    // A colleague's file at the name the print's field marks were once kept
    // under in the data folder: the print leaves it as it is.
    const std::string theirs = "non una tabella";
    { std::ofstream(dir_.path() / "TmpSt000.DBF", std::ios::binary) << theirs; }
    inEditor([&] {
        // The information form: its print button prints and the form stays.
        constexpr int kPrint = event::E_FIRST + 0x7100;
        // Scripting kPrint posts F9, the key that sets off the form's print.
        screen::bindPost(kPrint, event::K_F9);
        hl.answerPrinter(window::PrinterChoice{"Ufficio"});
        hl.script(kPrint);
        hl.script(screen::kExit);
        // Had printing closed the form, the kExit step would be left for the editor's read instead
        // of ending this call.
        EXPECT_TRUE(admin::DbfEdit_Info("PROVA"));
        EXPECT_EQ(hl.prints().jobs().size(), 1u);
        // The table print: every field marked, "ok".
        hl.answerPrinter(window::PrinterChoice{"Ufficio"});
        hl.script(screen::kOk);
        print::GStampa("DBFEdit_st", 1, 2, 1, 0, 4);
        // Left with "exit": nothing printed.
        hl.script(screen::kExit);
        // No printer choice is queued for this call, and the job count checked below must stay at
        // two.
        print::GStampa("DBFEdit_st", 1, 2, 1, 0, 4);
    });
    ASSERT_EQ(hl.prints().jobs().size(), 2u);
    const std::vector<std::string> info = texts(*hl.prints().jobs()[0]);
    ASSERT_GE(info.size(), 4u);
    EXPECT_EQ(info[0], "Info file PROVA");
    EXPECT_EQ(info[1], "Pag. 1");
    // The total counts deleted records too: four live ones and X9.
    EXPECT_EQ(info[2], "Totale Record  :         5");
    EXPECT_EQ(info.back(), "Stampato il 19-12-2026");
    {
        // The frame closes a row below the last line, so that it holds it.
        const auto& page = hl.prints().jobs()[0]->pages.at(0);
        std::vector<double> lineY;
        double frameBottom = 0;
        bool framed = false;
        for (const auto& call : page) {
            // The "Stampato il" line is left out so that lineY.back() is the last line the frame
            // has to hold.
            if (call.op == headless::Op::Text && call.text.rfind("Stampato il", 0) != 0 && !call.points.empty())
                lineY.push_back(call.points[0].y);
            if (call.op == headless::Op::Polyline && !framed && !call.points.empty()) {  // the frame's outline
                frameBottom = call.points[0].y;
                // Y grows upwards on the page, so the bottom of the frame is the smallest y of its
                // outline.
                for (const auto& pt : call.points) frameBottom = std::min(frameBottom, pt.y);
                framed = true;
            }
        }
        ASSERT_TRUE(framed);
        ASSERT_GE(lineY.size(), 4u);
        const double step = lineY[lineY.size() - 2] - lineY.back();  // one row
        ASSERT_GT(step, 0);
        // The bottom must lie nearly a full row under the last line, with a tenth of a row as
        // slack. With rows 10 apart and the last line at 100, it may be at 91 at most.
        EXPECT_LE(frameBottom, lineY.back() - 0.9 * step);
    }
    const std::vector<std::string> grid = texts(*hl.prints().jobs()[1]);
    for (const char* heading : {"CODICE", "DESCR", "QTA", "DATA", "FLAG"})
        EXPECT_NE(std::find(grid.begin(), grid.end(), heading), grid.end()) << heading;
    std::ifstream in(dir_.path() / "TmpSt000.DBF", std::ios::binary);
    // Compared byte for byte after both prints, so a print that had created, overwritten or
    // removed a file of that name would show here.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), theirs);
}

} // namespace
