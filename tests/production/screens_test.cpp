// The tree, the duplication, the where-used list and the serial-number lists
// over the fixture's bills and a few transport-document rows.
#include <algorithm>

#include "platform/event/codes.hpp"
#include "print/print_job.hpp"
#include "production/prints.hpp"
#include "production/programs.hpp"
#include "production_fixture.hpp"
#include "stock/report.hpp"
#include "ui/form_stack.hpp"

using namespace production;
using window::Answer;

class ScreensTest : public ProductionTest {
protected:
    std::string expected(const std::string& name, const std::string& actual) {
        if (std::getenv("QUIVO_WRITE_EXPECTED")) testsupport::writeFile(expectedPath(name), actual);
        return testsupport::readFile(expectedPath(name));
    }
    std::vector<Row> bill(const std::string& parent) {
        std::vector<Row> out;
        for (const Row& r : rowsOf("Q_DIBASE", {"COD_ART", "COD_ART1", "CONSUM", "COMPOSIT"}))
            if (r.at("COD_ART").text() == code(parent)) out.push_back(r);
        return out;
    }
    template <class F>
    std::string printed(F&& print) {
        EXPECT_TRUE(stock::report::choosePrinter());
        print();
        table::closeAll();
        return printFile();
    }
};

TEST_F(ScreensTest, TreeTextDrawsTheBranchesAndEndsAtACycle) {
    // A: B (2, composite: C 3, E 0,5), C 1, D (composite without rows).
    EXPECT_EQ(treeText("A"), expected("tree_A.txt", treeText("A")));
    EXPECT_EQ(treeText("NONE"), "");
    hl.answer(Answer::Ok);  // X -> Y -> X is told once and not followed
    const std::string x = treeText("X");
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_NE(hl.messageBoxes()[0].text.find("X -> Y -> X"), std::string::npos);
    EXPECT_EQ(std::count(x.begin(), x.end(), '\n'), 2 + 1 + 3);  // heading, rule, root, Y, X, Z
}

TEST_F(ScreensTest, TreePrintGoesOnToANewPageInsteadOfLosingLines) {
    // 100 components under one article: more lines than a page holds.
    std::vector<Row> rows;
    for (int i = 0; i < 100; ++i) rows.push_back(bom("L", "P" + std::to_string(100 + i), 1, "E"));
    appendRows("Q_DIBASE", rows);
    appendRows("Q_ARTICO", {art("L", "Lungo", "S", 0)});
    for (const char* v : {"sys_XprLMargin", "sys_XprBMargin", "sys_XprIsLogo", "sys_XprIsFlat", "sys_XprIsBW"})
        setPublic(v, 0);
    setPublic("prn_pdf", "");
    hl.prints().addPrinter("Ufficio", prn::PaperInfo{{2100, 2970}, 50, 50, 2050, 2920});
    hl.answerPrinter(window::PrinterChoice{"Ufficio"});
    macro::PrivateScope scope;
    scope.declare("cMemo", treeText("L"));
    print::GStampa("pr97_st", 1, 1, 1, 1, 3);
    ASSERT_EQ(hl.prints().jobs().size(), 1u);
    const headless::PrintedJob& job = *hl.prints().jobs()[0];
    EXPECT_GT(job.pages.size(), 1u);
    int texts = 0;
    for (const auto& page : job.pages)
        for (const auto& call : page) texts += call.op == headless::Op::Text ? 1 : 0;
    EXPECT_EQ(texts, 2 + 1 + 100);
}

TEST_F(ScreensTest, DuplicationRefusesWhatItMustAndReplacesTheCopysBill) {
    struct Case {
        const char* source;
        const char* copy;
        const char* told;
    } refusals[] = {
        {"NONE", "E", "Articolo Origine non trovato."},
        {"B", "NONE", "Articolo Copia non trovato."},
        {"B", "B", "Codici articoli Uguali."},
        {"C", "E", "Articolo senza distinta base."},
    };
    for (const Case& c : refusals) {
        hl.type(c.source);
        hl.script(event::K_ENTER);
        hl.type(c.copy);
        hl.script(event::K_PGDN);
        hl.answer(Answer::Ok);
    }
    // B's bill copied onto E (no bill yet: no question), then onto D, which
    // has one ("Procedo?" answered Yes); then A's onto B, refused: A's bill
    // holds B, so B would contain itself.
    hl.type("b");
    hl.script(event::K_ENTER);
    hl.type("e");
    hl.script(event::K_PGDN);
    hl.answer(Answer::Ok);  // "Duplicazione eseguita"
    hl.type("b");
    hl.script(event::K_ENTER);
    hl.type("d");
    hl.script(event::K_PGDN);
    hl.answer(Answer::Yes);
    hl.answer(Answer::Ok);
    hl.type("a");
    hl.script(event::K_ENTER);
    hl.type("b");
    hl.script(event::K_PGDN);
    hl.answer(Answer::Yes);
    hl.answer(Answer::Ok);  // A holds B: B would contain itself
    hl.script(event::K_ESC);
    EXPECT_TRUE(pr90());
    EXPECT_EQ(hl.scripted(), 0u);
    table::closeAll();
    const auto& boxes = hl.messageBoxes();
    ASSERT_EQ(boxes.size(), 9u);
    for (std::size_t i = 0; i < std::size(refusals); ++i) EXPECT_EQ(boxes[i].text, refusals[i].told);
    EXPECT_EQ(boxes[4].text, "Duplicazione eseguita");
    EXPECT_EQ(boxes[5].title, "Attenzione");
    EXPECT_EQ(boxes[6].text, "Duplicazione eseguita");
    EXPECT_NE(boxes[8].text.find("conterrebbe se stessa"), std::string::npos);
    for (const char* copy : {"E", "D"}) {
        SCOPED_TRACE(copy);
        const std::vector<Row> rows = bill(copy);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].at("COD_ART1").text(), code("C"));
        EXPECT_DOUBLE_EQ(rows[0].at("CONSUM").number(), 3);
        EXPECT_EQ(rows[1].at("COD_ART1").text(), code("E"));
        EXPECT_EQ(rows[1].at("COMPOSIT").text(), "E");
        for (const Row& a : rowsOf("Q_ARTICO", {"COD_ART", "PRIMARI"}))
            if (a.at("COD_ART").text() == code(copy)) {
                EXPECT_EQ(a.at("PRIMARI").text(), "S");
            }
    }
    EXPECT_EQ(bill("B").size(), 2u);  // the source and the refused copy stay as they were
}

TEST_F(ScreensTest, WhereUsedListsTheDirectParentsByteForByte) {
    // C is used by A directly and by B; A's use through B is not listed.
    EXPECT_FALSE(whereUsedHasRows("A"));
    const std::string out = printed([] { printWhereUsed("C"); });
    EXPECT_EQ(out, expected("where_used_C.txt", out));
}

TEST_F(ScreensTest, SerialNumbersAreFoundByTextOrByRange) {
    struct Case {
        const char* typed;
        const char* serial;
        bool listed;
    } cases[] = {
        {"123", "SN-0012345", true},              // contained, a longer number too
        {"123", "", false},                        // a blank serial text never
        {"150", "DA   0000100 0000200", true},   // strictly inside the range
        {"100", "DA   0000100 0000200", true},   // an end number as written: contained
        {"99", "DA   0000100 0000200", false},
        {"200 ", "DA   0000100 0000200", true},
        {"201", "DA   0000100 0000200", false},
    };
    for (const Case& c : cases) EXPECT_EQ(serialMatches(c.typed, c.serial), c.listed) << c.typed << " " << c.serial;
}

TEST_F(ScreensTest, SerialListAndRegisterPrintByteForByte) {
    // A row of a DDT no longer on file: the register names no customer.
    testsupport::leavesBrokenBooks("a DDT row without its header", "Q_RIBOLL riga 2026000009/1: DDT inesistente");
    makeTable("Q_BOLLE", {{{"ANNOBOL", "2026"}, {"NUM_BOL", "000007"}, {"RAG_SOC", "Rossi Impianti Elettrici Spa"}}});
    const auto row = [](const char* num, int item, const char* artc, const char* serial, double q) {
        return Row{{"ANNOBOL", "2026"}, {"NUM_BOL", num}, {"ITEM", item}, {"COD_ART", artc},
                   {"N_SERIE", serial}, {"QUANTIT", q}, {"DES_AGG", "consegna parziale"}};
    };
    makeTable("Q_RIBOLL", {row("000007", 2, "C", "SN-0012345", 1), row("000009", 1, "A", "DA   0000100 0000200", 2),
                           row("000007", 1, "", "", 0), row("000007", 3, "Z9", "", 5)});
    const std::string list = printed([] { printSerialList("150"); });
    EXPECT_EQ(list, expected("serial_list_150.txt", list));
    const std::string reg = printed([] { printSerialRegister("", std::string(20, '9'), "", "SN-0012345"); });
    EXPECT_EQ(reg, expected("serial_register.txt", reg));
}

TEST_F(ScreensTest, ListsGoOnToNewPagesWithTheShorterPageLine) {
    // 80 parents of one material: more rows than a page of 70 lines holds.
    std::vector<Row> rows;
    for (int i = 0; i < 80; ++i) rows.push_back(bom("Q" + std::to_string(100 + i), "M", 1, "E"));
    appendRows("Q_DIBASE", rows);
    const std::string out = printed([] { printWhereUsed("M"); });
    EXPECT_NE(out.find(std::string(105, ' ') + "pag.0001 Data 15/03/2026\r\n"), std::string::npos);
    EXPECT_NE(out.find(std::string(80, ' ') + "pag.0002 Data 15/03/2026\r\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("pag.0003"), std::string::npos);
    for (int i = 0; i < 80; ++i) EXPECT_NE(out.find("\nQ" + std::to_string(100 + i) + " "), std::string::npos) << i;
    // The first page holds the lines that fit above its bottom margin.
    const std::size_t one = out.find("pag.0001"), two = out.find("pag.0002");
    ASSERT_LT(one, two);
    const auto lines = std::count(out.begin() + static_cast<long>(one), out.begin() + static_cast<long>(two), '\n');
    EXPECT_GT(lines, 50);
    EXPECT_LE(lines, 70 - 5);
}
