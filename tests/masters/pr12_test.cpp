// The master-table pattern on the VAT codes: the screen's sessions end to end
// over a real table (new, edit, questions, delete, view-only, a lock held at
// another workstation, a code created there meanwhile) and the list print into
// the user's text file and as an HTML page.

#include "masters/master_fixture.hpp"
#include "masters/new_code.hpp"
#include "masters/tables.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/picture.hpp"
#include "support/workstations.hpp"
#include "ui/table_access.hpp"
#include "ui/table_fixture.hpp"

using namespace event;
using base::Value;
using window::Answer;

namespace {

class VatTest : public MasterTableTest {
protected:
    void SetUp() override {
        MasterTableTest::SetUp();
        makeTable("Q_TABE03", {{{"COD_IVA", "20"}, {"DES_IVA", "Iva ordinaria"}, {"ALI_IVA", 20}, {"ESENTE", "N"}}});
    }
    // Runs pr12 over the keys scripted; it must end on its own.
    void run() {
        EXPECT_TRUE(masters::pr12());
        EXPECT_EQ(hl.scripted(), 0u);
        table::closeAll();
    }
    std::vector<Row> rows() { return rowsOf("Q_TABE03", {"COD_IVA", "DES_IVA", "ALI_IVA", "INDETRA", "ESENTE"}); }
};

TEST_F(VatTest, ANewCodeGetsItsDefaultsIsEditedAndKeptByPgDn) {
    type("a1");
    keys({K_ENTER});                 // Enter confirms the code like PgDn
    type("Esente art. 10");
    keys({K_ENTER});
    type("4.5");
    keys({K_ENTER, K_ENTER});        // the non-deductible share stays 0
    keys({K_PGDN, K_ESC});
    run();
    const auto r = rows();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1].at("COD_IVA").text(), "A1 ");  // typed in lower case, stored upper
    EXPECT_EQ(base::Trim(r[1].at("DES_IVA").text()), "Esente art. 10");
    EXPECT_EQ(r[1].at("ALI_IVA").number(), 4.5);
    EXPECT_EQ(r[1].at("INDETRA").number(), 0);
    EXPECT_EQ(r[1].at("ESENTE").text(), "N");
    EXPECT_EQ(screenLog(), "Nuovo COD_IVA: A1 \r\n");
    EXPECT_EQ(logFileRows(), 0u);    // the screen log only
    EXPECT_TRUE(hl.messageBoxes().empty());
}

TEST_F(VatTest, EscOnANewCodeDeletesItAgainAndTheCodeCanBeCreatedLater) {
    type("B1");
    keys({K_ENTER, K_ESC});          // no change: no question, the record goes
    type("B1");
    keys({K_ENTER});
    type("Seconda");
    keys({K_ENTER, K_ESC});          // changed: answered No, restored and deleted
    hl.answer(Answer::No);
    type("B1");
    keys({K_ENTER, K_PGDN, K_ESC});  // kept this time
    run();
    const auto r = rows();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1].at("COD_IVA").text(), "B1 ");
    EXPECT_EQ(base::Trim(r[1].at("DES_IVA").text()), "");
    EXPECT_EQ(screenLog(), "Nuovo COD_IVA: B1 \r\nCanc. COD_IVA: B1 \r\nNuovo COD_IVA: B1 \r\n"
                           "Canc. COD_IVA: B1 \r\nNuovo COD_IVA: B1 \r\n");
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].text, "Salvo i dati modificati?");
}

TEST_F(VatTest, EditQuestionsAndDelete) {
    struct Case {
        const char* what;
        std::vector<int> tail;       // after the code and a new description
        std::vector<Answer> answers;
        std::size_t rowsAfter;
        const char* description;
        const char* log;
    };
    const Case cases[] = {
        {"esc, yes keeps", {K_ESC}, {Answer::Yes}, 1, "Nuova", "Edit  COD_IVA: 20 \r\n"},
        {"esc, no restores", {K_ESC}, {Answer::No}, 1, "Iva", "Edit  COD_IVA: 20 \r\n"},
        {"esc, cancel goes on", {K_ESC, K_PGDN}, {Answer::Cancel}, 1, "Nuova", "Edit  COD_IVA: 20 \r\n"},
        {"canc, cancel keeps the changes on screen", {K_F3, K_PGDN}, {Answer::Cancel}, 1, "Nuova",
         "Edit  COD_IVA: 20 \r\n"},
        {"pgup, ok deletes", {K_PGUP}, {Answer::Ok}, 0, nullptr, "Canc. COD_IVA: 20 \r\nEdit  COD_IVA: 20 \r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeTable("Q_TABE03", {{{"COD_IVA", "20"}, {"DES_IVA", "Iva"}, {"ALI_IVA", 20}, {"ESENTE", "N"}}});
        macro::setPublic("cNpad", std::string());
        type("20");
        keys({K_ENTER});
        type("Nuova");
        keys({K_ENTER});
        for (int k : c.tail) hl.script(k);
        for (Answer a : c.answers) hl.answer(a);
        keys({K_ESC});
        run();
        const auto r = rows();
        ASSERT_EQ(r.size(), c.rowsAfter);
        if (c.description) {
            EXPECT_EQ(base::Trim(r[0].at("DES_IVA").text()), c.description);
        }
        EXPECT_EQ(screenLog(), c.log);
    }
}

TEST_F(VatTest, ChecksKeepTheCursorInTheInput) {
    struct Case {
        const char* what;
        int enters;                  // Enter presses from the description to the input
        const char* typed;
        std::vector<int> then;
        std::vector<Answer> answers;
        const char* field;
        double number;
        const char* text;
    };
    const Case cases[] = {
        // Refused, told in a box: PgDn cannot leave it; Esc and No put the
        // record back.
        {"a negative rate", 1, "-1", {K_ENTER, K_PGDN, K_ESC}, {Answer::Ok, Answer::Ok, Answer::No}, "ALI_IVA", 20,
         nullptr},
        {"a rate of 0", 1, "0", {K_ENTER, K_PGDN}, {}, "ALI_IVA", 0, nullptr},
        // A share of what cannot be deducted is at most 100, told in a box.
        {"a share above 100", 2, "374", {K_ENTER, K_PGDN, K_ESC}, {Answer::Ok, Answer::Ok, Answer::No}, "INDETRA", 0,
         nullptr},
        {"a share of 100", 2, "100", {K_ENTER, K_PGDN}, {}, "INDETRA", 100, nullptr},
        // Not S or N: the list opens, Esc there restores; "s" is taken as "S".
        {"an exemption outside the list", 3, "X", {K_ESC}, {}, "ESENTE", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeTable("Q_TABE03", {{{"COD_IVA", "20"}, {"DES_IVA", "Iva"}, {"ALI_IVA", 20}, {"ESENTE", "N"}}});
        type("20");
        keys({K_ENTER});
        for (int i = 0; i < c.enters; ++i) keys({K_ENTER});
        type(c.typed);
        for (int k : c.then) hl.script(k);
        if (std::string(c.field) == "ESENTE") {
            type("s");
            keys({K_PGDN});
        }
        for (Answer a : c.answers) hl.answer(a);
        keys({K_ESC});
        run();
        const Value v = rows()[0].at(c.field);
        if (v.isNumber()) {
            EXPECT_EQ(v.number(), c.number);
        } else {
            EXPECT_EQ(v.text(), "S");
        }
    }
    std::vector<std::string> percent;
    for (const auto& b : hl.messageBoxes())
        if (b.title == "Percentuale") percent.push_back(b.text);
    const std::string negative = "Valore -1.00 non ammesso:\r\nuna percentuale non puo' essere negativa.";
    const std::string over = "Valore 374.00 non ammesso:\r\nuna percentuale non puo' superare 100.";
    EXPECT_EQ(percent, (std::vector<std::string>{negative, negative, over, over}));
}

TEST_F(VatTest, ViewOnlyLevelShowsAndCreatesNothing) {
    setPublic("sys_liv", 3);
    type("20");
    keys({K_ENTER});
    type("X");
    keys({K_PGUP});                  // no delete in view mode: told
    hl.answer(Answer::Ok);
    type("20");
    keys({K_ENTER, K_F3});           // the delete key: told alike
    hl.answer(Answer::Ok);
    type("20");
    keys({K_ENTER, K_ESC});
    type("Z9");
    keys({K_ENTER});                 // not in the table: nothing is created, told
    hl.answer(Answer::Ok);
    keys({K_ESC});
    run();
    const auto r = rows();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(base::Trim(r[0].at("DES_IVA").text()), "Iva ordinaria");
    std::vector<std::string> told;
    for (const auto& b : hl.messageBoxes()) told.push_back(b.title + ": " + b.text);
    const std::string why = ":\r\nl'utente ha solo diritti di consultazione.";
    EXPECT_EQ(told, (std::vector<std::string>{"Consultazione: Scheda non cancellata" + why,
                                              "Consultazione: Scheda non cancellata" + why,
                                              "Consultazione: Codice Z9 non creato" + why}));
    EXPECT_EQ(screenLog(), "Edit  COD_IVA: 20 \r\nEdit  COD_IVA: 20 \r\nEdit  COD_IVA: 20 \r\n");
}

TEST_F(VatTest, ARecordLockedAtAnotherWorkstationIsWaitedForAndGivenUp) {
    table::closeAll();
    LockHolder other("Q_TABE03", 1);
    ASSERT_TRUE(other.locked());
    type("20");
    keys({K_ENTER, K_ESC});          // Esc in the lock retry gives up
    hl.answer(Answer::Ok);
    keys({K_ESC});
    run();
    ASSERT_FALSE(hl.messageBoxes().empty());
    EXPECT_EQ(hl.messageBoxes().back().text,
              "L'operazione sul file e' stata interrotta.\r\n\r\nIl/i file interessati risultano ancora occupati da "
              "altro utente.");
    EXPECT_EQ(screenLog(), "");      // nothing logged, nothing changed
    EXPECT_EQ(base::Trim(rows()[0].at("DES_IVA").text()), "Iva ordinaria");
}

TEST_F(VatTest, ACodeCreatedMeanwhileAtAnotherWorkstationIsToldNotDuplicated) {
    table::closeAll();
    ASSERT_TRUE(ui::GSelect("Q_TABE03"));
    table::current()->setOrder(1);
    ASSERT_FALSE(ui::GSeek(Value("D1 "), false, 1));   // the key screen's seek
    ASSERT_TRUE(testsupport::appendElsewhere("Q_TABE03", [](table::WorkArea& w) { w.fieldPut("COD_IVA", "D1"); }));
    hl.answer(Answer::Ok);
    EXPECT_FALSE(masters::appendNewCode(masters::vatProfile(), "D1 "));
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].text, "Codice D1 gia' esistente\r\n(creato da un'altra postazione).");
    table::closeAll();
    std::size_t d1 = 0;
    for (const auto& r : rows()) d1 += r.at("COD_IVA").text() == "D1 ";
    EXPECT_EQ(d1, 1u);
    // A code nobody has is appended with its defaults, locked.
    ASSERT_TRUE(ui::GSelect("Q_TABE03"));
    ASSERT_TRUE(masters::appendNewCode(masters::vatProfile(), "E1 "));
    EXPECT_EQ(table::current()->fieldGet("ESENTE").text(), "N");
    EXPECT_EQ(table::current()->lockList().size(), 1u);
    EXPECT_FALSE(table::current()->fileLocked());
    masters::settleNewCodes();  // the screen keeps it: its creation's record goes
}

// ---------------------------------------------------------------- list print

const std::string CRLF = "\r\n";

std::string heading(int page) {
    return std::string(10, ' ') + "Aliquote i.v.a." + CRLF + std::string(54, ' ') + "pag." + base::StrZero(page, 4) +
           " Data 19-12-2026" + CRLF + std::string(80, '-');
}

TEST_F(VatTest, TheListPrintsTheRangeIntoTheUsersFileWithPageBreaks) {
    std::vector<Row> fixture;
    for (int i = 1; i <= 64; ++i)
        fixture.push_back({{"COD_IVA", base::StrZero(i, 3)}, {"DES_IVA", "Aliquota " + std::to_string(i)},
                           {"ALI_IVA", i / 4.0}, {"ALLECLI", "C"}, {"ALLEFOR", "F"}, {"INDETRA", 100 - i},
                           {"ESENTE", i % 2 ? "S" : "N"}});
    makeTable("Q_TABE03", fixture);
    // From the key screen: F9, the whole table, then Esc twice.
    keys({K_F9, K_ENTER, K_ENTER, K_ESC, K_ESC});
    run();
    auto line = [](int i) {
        return base::StrZero(i, 3) + "|" + base::Padr("Aliquota " + std::to_string(i), 35) + "|" +
               base::Transform(Value(i / 4.0), "99.99") + "|C|F|" + base::Str(100 - i, 6, 2) + "|" +
               (i % 2 ? "S" : "N") + "|";
    };
    std::string want = CRLF + heading(1);
    for (int i = 1; i <= 63; ++i) want += CRLF + line(i);
    want += CRLF + heading(2) + CRLF + line(64);
    EXPECT_EQ(file("FILE007.TXT"), want);
    EXPECT_EQ(line(1), "001|Aliquota 1                         | 0.25|C|F| 99.00|S|");
    // The file is shown in the viewer.
    ASSERT_EQ(launcher.calls.size(), 1u);

    // A second print of one code from the same form starts on page 1 again.
    ASSERT_TRUE(ui::GSelect("Q_TABE03"));
    table::current()->setOrder(1);
    type("010");                     // a full input moves on by itself
    type("010");
    keys({K_PGDN, K_ESC});
    EXPECT_TRUE(masters::pr12_st());
    EXPECT_EQ(file("FILE007.TXT"), CRLF + heading(1) + CRLF + line(10));
}

TEST_F(VatTest, RangeChecksAndAnEmptyTable) {
    makeTable("Q_TABE03");
    ASSERT_TRUE(ui::GSelect("Q_TABE03"));
    table::current()->setOrder(1);
    // The blank start is refused; with a start typed the end "ZZZ" is taken
    // and the empty range prints nothing, not even a heading.
    keys({K_ENTER});
    type("A");
    keys({K_ENTER, K_ENTER, K_ESC});
    EXPECT_TRUE(masters::pr12_st());
    EXPECT_EQ(macro::findVariable("cod_iva1"), nullptr);   // private to the run
    EXPECT_EQ(file("FILE007.TXT"), "");

    // A start above the end reaching the print attempt (PgDn from the start
    // input) only brings the form back.
    std::filesystem::remove(dir_ / "FILE007.TXT");
    makeTable("Q_TABE03", {{{"COD_IVA", "04"}}, {{"COD_IVA", "10"}}});
    ASSERT_TRUE(ui::GSelect("Q_TABE03"));
    table::current()->setOrder(1);
    type("2");
    keys({K_PGDN, K_ESC});
    EXPECT_TRUE(masters::pr12_st());
    EXPECT_FALSE(std::filesystem::exists(dir_ / "FILE007.TXT"));
}

TEST_F(VatTest, TheHtmlListHoldsItsFieldsOnlyAndOpensInTheBrowserSetting) {
    makeTable("Q_TABE03", {{{"COD_IVA", "04"}, {"DES_IVA", "Quattro"}, {"ALI_IVA", 4}, {"ALLECLI", "X"}},
                           {{"COD_IVA", "10"}, {"DES_IVA", "Dieci <ridotta>"}, {"ALI_IVA", 10}},
                           {{"COD_IVA", "22"}, {"DES_IVA", "Ventidue"}, {"ALI_IVA", 22}}});
    makePrinters({"HTML"});
    setPublic("sys_browser", base::Array{std::string("firefox"), std::string("--new-window")});
    ASSERT_TRUE(ui::GSelect("Q_TABE03"));
    table::current()->setOrder(1);
    keys({K_ENTER});
    type("10");
    keys({K_ENTER, K_ESC});
    EXPECT_TRUE(masters::pr12_st());
    const std::string page = file("file007.htm");
    EXPECT_NE(page.find("Tabella Iva"), std::string::npos);
    EXPECT_NE(page.find("Indetraibile"), std::string::npos);
    EXPECT_NE(page.find("Dieci &lt;ridotta&gt;"), std::string::npos);
    EXPECT_NE(page.find("Quattro"), std::string::npos);
    EXPECT_EQ(page.find("Ventidue"), std::string::npos);     // outside the range
    EXPECT_EQ(page.find(">X<"), std::string::npos);          // ALLECLI is not a column
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(launcher.calls[0].argv,
              (std::vector<std::string>{"firefox", "--new-window", testsupport::handedFile("file007.htm").string()}));
    EXPECT_EQ(table::current()->filter(), nullptr);
}

} // namespace
