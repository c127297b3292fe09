// The production screens as a user runs them: keys through the event queue,
// the browse, the text area, the prints and the messages checked afterwards.
#include "platform/event/codes.hpp"
#include "platform/window/browse_surface.hpp"
#include "platform/window/form.hpp"
#include "production/programs.hpp"
#include "production/requirements_browse.hpp"
#include "production_fixture.hpp"
#include "ui/form_stack.hpp"
#include "ui/table_browse.hpp"

using namespace production;
using window::Answer;

// A session queues its keys and answers first, in the order the screens will ask for them, and
// only then calls the program, which takes them from the queue. A count of 0 in scripted()
// afterwards shows that no key was left unread.
class SessionsTest : public ProductionTest {
protected:
    // Adds the printer but does not choose it: a test must also queue an answerPrinter with the
    // same name, "Ufficio", before its program prints.
    void graphicPrinter() {
        for (const char* v : {"sys_XprLMargin", "sys_XprBMargin", "sys_XprIsLogo", "sys_XprIsFlat", "sys_XprIsBW"})
            setPublic(v, 0);
        // Left blank so that the print becomes a job of the headless printer, where jobs() finds
        // it, and not a PDF file.
        setPublic("prn_pdf", "");
        hl.prints().addPrinter("Ufficio", prn::PaperInfo{{2100, 2970}, 50, 50, 2050, 2920});
    }
    // Flattens the pages into one list in drawing order. Other drawing calls are dropped and page
    // breaks are lost, so an index counts texts from the start of the job.
    std::vector<std::string> texts(const headless::PrintedJob& job) {
        std::vector<std::string> out;
        for (const auto& page : job.pages)
            for (const auto& call : page)
                if (call.op == headless::Op::Text) out.push_back(call.text);
        return out;
    }
};

TEST_F(SessionsTest, RequirementsBrowseHeadsTheMonthsOfTheWindowAndMarksWhatStockLacks) {
    // The fixture makes no COMPROD, so it has to be opened here before fillComprod and the browse
    // can use it.
    ASSERT_TRUE(openComprod());
    // The window starts in March 2026, so month 1 is March and month 12 is February 2027; the
    // headings below follow from this.
    const RequirementWindow win(base::Date::fromYmd(2026, 3, 1));
    Explosion e;
    fillComprod(e, {base::Padr("A", 20), 2, [win](base::Date d) { return win.monthOf(d); }, true});
    ui::GForm("Commessa di Produzione");
    get::GetList list;
    ui::TableBrowse* b = requirementsBrowse(list, win);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->frozenLeft(), 2);
    const auto& cols = b->columns();
    table::WorkArea& cp = *table::area("COMPROD");
    EXPECT_EQ(cols.at(0).heading, "Cod. Articolo");
    // fieldPos counts from 1 and the columns from 0, hence the - 1. The lookup relies on the
    // browse keeping its columns in the table's field order.
    EXPECT_EQ(cols.at(static_cast<std::size_t>(cp.fieldPos("CODICE") - 1)).heading, "Cod. Cli");
    EXPECT_EQ(cols.at(static_cast<std::size_t>(cp.fieldPos("ORDINA1") - 1)).heading, "Ord. Mar");
    EXPECT_EQ(cols.at(static_cast<std::size_t>(cp.fieldPos("IMPEGN1") - 1)).heading, "Imp. Mar");
    EXPECT_EQ(cols.at(static_cast<std::size_t>(cp.fieldPos("IMPEGN12") - 1)).heading, "Imp. Feb");
    // For 2 of A: B 4 of 4 and C 14 of 20 are in stock; D and E need 2 of 1.
    const auto& rows = b->visibleRows();
    const auto& colors = b->visibleColors();
    ASSERT_EQ(rows.size(), 4u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // A need equal to the stock is not a shortage: B needs 2 x 2 = 4, has 4 and must stay
        // unmarked. The comparison below checks both ways, so a marked B or C fails as well.
        const bool shortOf = base::Trim(rows[i][0]) == "D" || base::Trim(rows[i][0]) == "E";
        EXPECT_EQ(colors[i][0].first == window::Color::index(3), shortOf) << rows[i][0];
    }
    ui::GForm();
}

TEST_F(SessionsTest, RequirementsFormIgnoresAMissingArticleAndComputesTheOrder) {
    hl.type("nessuno");
    hl.script(event::K_PGDN);   // no such article: the form again
    hl.type("a");
    hl.script(event::K_ENTER);
    hl.type("2");
    hl.script(event::K_PGDN);
    hl.script(event::K_ESC);    // the browse
    hl.script(event::K_ESC);    // the form
    EXPECT_TRUE(pr91());
    EXPECT_EQ(hl.scripted(), 0u);
    EXPECT_EQ(ui::formStackDepth(), 0u);
    table::closeAll();
    const std::vector<Row> rows = comprod();
    // One row for each component, B, C, D and E: C, reached along two paths, is summed into a
    // single row.
    ASSERT_EQ(rows.size(), 4u);
    double c = 0;
    for (const Row& r : rows)
        if (r.at("COD_ART").text() == code("C")) c = r.at("CONSUMO").number();
    // 2 pieces x (1 direct + 2 x 3 through B) = 14. Had C no row, c would still be 0 and fail
    // here.
    EXPECT_DOUBLE_EQ(c, 14);
}

TEST_F(SessionsTest, TreeScreenShowsTheTreeAndPrintsItWithF9) {
    graphicPrinter();
    // Queued ahead of the keys, since the printer is asked for while F9 is being handled.
    hl.answerPrinter(window::PrinterChoice{"Ufficio"});
    hl.type("a");
    hl.script(event::K_ENTER);
    hl.script(event::K_F9);
    hl.script(event::K_ESC);
    EXPECT_TRUE(pr97());
    EXPECT_EQ(hl.scripted(), 0u);
    EXPECT_EQ(ui::formStackDepth(), 0u);
    ASSERT_EQ(hl.prints().jobs().size(), 1u);
    const std::vector<std::string> lines = texts(*hl.prints().jobs()[0]);
    // Each branch is finished before the next: B is followed by its own C and E, then come A's C
    // and D. Components stand in code order, not as stored, so index 3 is B.
    ASSERT_EQ(lines.size(), 8u);  // heading, rule, A, B, C, E, C, D
    EXPECT_NE(lines[3].find("Sottoassieme morsetti"), std::string::npos);
}

TEST_F(SessionsTest, WhereUsedFormTellsAnUnusedMaterialAndPrintsAUsedOne) {
    hl.type("a");
    hl.script(event::K_PGDN);
    hl.answer(Answer::Ok);       // A is in no bill
    // Back to the start of the field, so that "e" is typed over the "a" still standing there.
    hl.script(event::K_HOME);
    hl.type("e");
    hl.script(event::K_PGDN);
    hl.script(event::K_ESC);
    EXPECT_TRUE(pr96());
    EXPECT_EQ(hl.scripted(), 0u);
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].text, "Non esistono prodotti finiti per l'articolo scelto.");
    // Only B holds E directly, with 0.5 a piece.
    EXPECT_NE(printFile().find("B                    Sottoassieme morsetti                0.500 E"), std::string::npos)
        << printFile();
}

TEST_F(SessionsTest, SerialListAndRegisterFormsPrintAndLeave) {
    testsupport::leavesBrokenBooks("the lists read the rows alone", "Q_RIBOLL riga 2026000003/1: DDT inesistente");
    makeTable("Q_BOLLE");
    makeTable("Q_RIBOLL", {{{"ANNOBOL", "2026"}, {"NUM_BOL", "000003"}, {"ITEM", 1}, {"COD_ART", "1001"},
                            {"N_SERIE", "SN-77"}, {"QUANTIT", 1}}});
    hl.script(event::K_PGDN);    // blank: nothing printed
    hl.type("77");
    hl.script(event::K_PGDN);
    hl.script(event::K_ESC);
    EXPECT_TRUE(pr991());
    EXPECT_NE(printFile().find("000001 2026 000003"), std::string::npos) << printFile();
    table::closeAll();
    // The list just printed also went to this file; removing it means the text looked for next can
    // come only from pr992.
    std::filesystem::remove(*base::resolveDataPath("FILE007.TXT"));
    hl.script(event::K_PGDN);
    hl.script(event::K_ESC);
    EXPECT_TRUE(pr992());
    EXPECT_NE(printFile().find("Registro numeri di serie : SN-77"), std::string::npos) << printFile();
    EXPECT_EQ(hl.scripted(), 0u);
    EXPECT_EQ(ui::formStackDepth(), 0u);
}

TEST_F(SessionsTest, PlaceholdersTellAndPrintTheirOneLine) {
    hl.answer(Answer::Ok);
    EXPECT_TRUE(pr92());
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Carico di Produzione");
    EXPECT_EQ(hl.messageBoxes()[0].text, "In Costruzione.");
    graphicPrinter();
    hl.answerPrinter(window::PrinterChoice{"Ufficio"});
    EXPECT_TRUE(pr993());
    ASSERT_EQ(hl.prints().jobs().size(), 1u);
    // The whole list is compared, so a second text anywhere in the job would fail.
    EXPECT_EQ(texts(*hl.prints().jobs()[0]), std::vector<std::string>{"Hello World"});
    hl.answerPrinter(std::nullopt);  // cancelled: nothing printed
    EXPECT_TRUE(pr993());
    // Still the one job of the first run.
    EXPECT_EQ(hl.prints().jobs().size(), 1u);
}
