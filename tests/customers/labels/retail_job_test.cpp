// The retail label job and its own screens, with keys typed: the counter
// caption as a table (totals of 1000 and more in full), a job started with
// no settings, a total of 1000 kept from run to run, rows added, changed to
// a quantity of at least 1, deleted and emptied; level 3 only looking; PgDn
// printing; the article details opened on the job's row with a new row in
// the season; and the options: first use, a heading chosen and stored, a
// cancelled change, the heading names read as a list; a code cell that takes
// only a code on file or one picked from its list.
#include "customers/labels/job_screen.hpp"
#include "customers/labels/job_settings.hpp"
#include "customers/labels/retail_screens.hpp"
#include "platform/event/codes.hpp"
#include "platform/headless/form_view.hpp"
#include "retail_fixture.hpp"
#include "support/workstations.hpp"

using namespace event;
using base::Value;
using window::Answer;

class RetailJobTest : public RetailTest {
protected:
    std::vector<std::string> stored() { return records("Z_INI", {"CATEG", "COD", "VALORE"}); }
    // The job screen as the dispatcher runs it.
    bool runJob() {
        kesmo::applySeasonScope("S26", kesmo::seasonTables("sys_NVfiles"));
        const bool ok = labels::etich_nv();
        EXPECT_EQ(hl.scripted(), 0u);
        EXPECT_EQ(ui::formStackDepth(), 0u);
        table::closeAll();
        return ok;
    }
    // F11 takes a picture of the form on top.
    std::vector<std::string> seen_;
    void watch() {
        event::hotKeys().bind(K_F11, [this](const Value&, const Value&, event::EventTarget*) {
            seen_.push_back(headless::FormView(*ui::topForm()).dump());
            return Value();
        });
    }
    void TearDown() override {
        event::hotKeys().bind(K_F11, {});
        RetailTest::TearDown();
    }
    void expectShown(std::size_t i, const std::string& text) {
        ASSERT_LT(i, seen_.size());
        EXPECT_NE(seen_[i].find(text), std::string::npos) << text << "\n" << seen_[i];
    }
};

TEST_F(RetailJobTest, TheCounterCaption) {
    struct Case {
        double left;
        const char* caption;
    };
    for (const Case& c : {Case{30, "mancano ancora  30"}, {1000, "mancano ancora 1000"}, {0, "*** COMPLETO ***"},
                          {-20, "!!! ERRORE:   20 IN PIU' !!!"}, {-12345, "!!! ERRORE: 12345 IN PIU' !!!"}})
        EXPECT_EQ(labels::jobStatusCaption(c.left, 4), c.caption) << c.left;
    EXPECT_EQ(labels::jobStatusCaption(-3), "!!! ERRORE:   3 IN PIU' !!!") << "the production job's excess in three";
}

TEST_F(RetailJobTest, RowsAddedAndEmptiedAndATotalOf1000Kept) {
    watch();
    // No settings yet: total 0, an empty job, complete. Then a total of
    // 1000, a row added, the list emptied after a No and a Yes.
    keys({K_F11});
    type("1000");
    keys({K_TAB, K_F11, K_CTRL_INS});
    type("GIACCA");
    keys({K_ENTER, K_F11, K_PGUP});
    hl.answer(Answer::No);
    keys({K_F11, K_PGUP});
    hl.answer(Answer::Yes);
    keys({K_F11, K_ESC});
    hl.answer(Answer::Yes);  // "Salvo i dati modificati?"
    EXPECT_TRUE(runJob());
    ASSERT_EQ(seen_.size(), 5u);
    expectShown(0, "S26 - Primavera/Estate '26");
    expectShown(0, "( *** COMPLETO ***)");
    expectShown(1, "( mancano ancora 1000)");
    expectShown(2, "( mancano ancora 999)");
    expectShown(3, "( mancano ancora 999)");
    expectShown(4, "( mancano ancora 1000)");
    EXPECT_EQ(hl.messageBoxes()[0].title, "Etichette");
    EXPECT_EQ(hl.messageBoxes()[0].text, "Confermi cancellazione?");
    EXPECT_EQ(hl.messageBoxes()[0].defaultButton, 2);
    EXPECT_TRUE(records("NV_ETI_R", {"MOD"}).empty());
    EXPECT_EQ(stored(), (std::vector<std::string>{"NV_ETICH|----------|Dati di default per le etichette NVR",
                                                  "NV_ETICH|n.etich|1000", "NV_ETICH|naddimp|  0",
                                                  "NV_ETICH|xstconf|", "NV_ETICH|xsthead|", "NV_ETICH|tit_num|0"}));
    // The next run starts from 1000, not from its first three characters.
    seen_.clear();
    table::closeAll();
    keys({K_F11, K_ESC});
    EXPECT_TRUE(runJob());
    expectShown(0, "( mancano ancora 1000)");
}

// Esc on the job with its total changed asks as a form does: "Annulla"
// stays on the job, "No" leaves it with the total stored before, "Si'"
// stores the one typed; left unchanged, the job closes with no question.
TEST_F(RetailJobTest, EscAfterTheTotalChangedAsksWhetherToSaveIt) {
    shell::SaveIni("NV_ETICH", "n.etich", " 10");
    const auto total = [this] {
        for (const std::string& r : stored())
            if (r.rfind("NV_ETICH|n.etich|", 0) == 0) return r.substr(17);
        return std::string();
    };
    struct Case {
        const char* name;
        std::vector<Answer> answers;
        const char* kept;
    };
    for (const Case& c : {Case{"no", {Answer::No}, " 10"}, Case{"cancel, then yes", {Answer::Cancel, Answer::Yes}, " 25"}}) {
        SCOPED_TRACE(c.name);
        const std::size_t asked = hl.messageBoxes().size();
        type("25");
        keys({K_TAB});
        for (std::size_t i = 0; i < c.answers.size(); ++i) {
            keys({K_ESC});
            hl.answer(c.answers[i]);
        }
        EXPECT_TRUE(runJob());
        ASSERT_EQ(hl.messageBoxes().size(), asked + c.answers.size());
        EXPECT_EQ(hl.messageBoxes()[asked].title, "Uscita Editing");
        EXPECT_EQ(hl.messageBoxes()[asked].text, "Salvo i dati modificati?");
        EXPECT_EQ(total(), c.kept);
        shell::SaveIni("NV_ETICH", "n.etich", " 10");
    }
    const std::size_t asked = hl.messageBoxes().size();
    keys({K_TAB, K_ESC});
    EXPECT_TRUE(runJob());
    EXPECT_EQ(hl.messageBoxes().size(), asked) << "nothing changed, nothing asked";
    EXPECT_EQ(total(), " 10");
}

TEST_F(RetailJobTest, AQuantityOfAtLeastOneAndADeletedRow) {
    shell::SaveIni("NV_ETICH", "n.etich", " 10");
    makeTable("NV_ETI_R", {jobRow("GIACCA", "C1", "F01", "STP", "38", 5), jobRow("GONNA", "C1", "", "STP", "40", 3)});
    watch();
    // To QTA of the first row (the sixth column): 0 typed; then the row deleted.
    keys({K_F11, K_TAB});
    for (int k = 0; k < 5; ++k) keys({K_RIGHT});
    keys({K_ENTER});
    type("0");
    keys({K_ENTER, K_F11, K_CTRL_DEL});
    hl.answer(Answer::Ok);
    keys({K_F11, K_ESC});
    EXPECT_TRUE(runJob());
    ASSERT_EQ(seen_.size(), 3u);
    expectShown(0, "( mancano ancora   2)");
    expectShown(1, "( mancano ancora   6)");
    expectShown(2, "( mancano ancora   7)");
    EXPECT_EQ(records("NV_ETI_R", {"MOD", "QTA"}), (std::vector<std::string>{"GONNA|3"}));
}

TEST_F(RetailJobTest, PgDnPrintsAndLevelThreeOnlyLooks) {
    writePictures();
    makeTable("NV_ETI_R", {jobRow("GIACCA", "C1", "F01", "STP", "38", 2)});
    hl.prints().addPrinter("Etichette", prn::PaperInfo{{2100, 2970}, 0, 0, 2100, 2970}, true);
    keys({K_PGDN, K_ESC});
    EXPECT_TRUE(runJob());
    ASSERT_EQ(hl.prints().jobs().size(), 1u);
    EXPECT_EQ(hl.prints().jobs()[0]->pages.size(), 2u);
    const std::vector<std::string> header = stored();

    setPublic("sys_liv", 3);
    watch();
    keys({K_F11, K_PGDN, K_PGUP, K_ESC});
    EXPECT_TRUE(runJob());
    EXPECT_EQ(hl.prints().jobs().size(), 1u);
    EXPECT_EQ(records("NV_ETI_R", {"MOD"}).size(), 1u);
    EXPECT_EQ(stored(), header) << "nothing stored above level 2";
    ASSERT_EQ(seen_.size(), 1u);
    for (const char* b : {"~Composiz.", "~Fodere", "~Dettagli"}) expectShown(0, b);
    for (const char* b : {"~Opzioni", "~Importa"}) EXPECT_EQ(seen_[0].find(b), std::string::npos) << b;
}

TEST_F(RetailJobTest, AMissingSeasonEndsTheJob) {
    seasons({"W26"});
    hl.answer(Answer::Ok);
    EXPECT_FALSE(runJob());
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Quivo");  // not the marker "ERROR"
    EXPECT_EQ(hl.messageBoxes()[0].text, "Codice Stagione S26 INESISTENTE");
    EXPECT_TRUE(stored().empty());
}

TEST_F(RetailJobTest, TheDetailsOpenOnTheJobsArticle) {
    makeTable("NV_ETI_R", {jobRow("GIACCA", "C1", "F01", "STP", "38", 2)});
    std::vector<std::string> at;
    event::hotKeys().bind(K_F11, [&at](const Value&, const Value&, event::EventTarget*) {
        const table::WorkArea* d = table::area("NV_ETI_D");
        at.push_back(d && !d->eof() ? d->fieldGet("STAG").text() + d->fieldGet("COD").text() +
                                          d->fieldGet("ETINV_C").text() + d->fieldGet("NOTE").text()
                                    : std::string("eof"));
        return Value();
    });
    // Alt+D: the details of GIACCA C1 of S26 (not W26's GIACCA C2); a new
    // row typed in.
    keys({altLetter('D'), K_F11, K_CTRL_INS});
    type("CINTA");
    keys({K_ENTER});
    type("C2");
    keys({K_ENTER});
    // "Anim": the pick list of a blank and "X", on "X" as typed.
    type("X");
    keys({K_ENTER, K_ENTER, K_ESC, K_ESC});
    EXPECT_TRUE(runJob());
    ASSERT_EQ(at.size(), 1u);
    EXPECT_EQ(base::Trim(at[0]), "S26GIACCA C1  bottoni in corno");
    EXPECT_EQ(records("NV_ETI_D", {"STAG", "COD", "ETINV_C", "XANIM"}),
              (std::vector<std::string>{"W26|GIACCA|C2|X", "S26|GIACCA|C1|X", "S26|GONNA|C1|", "S26|CINTA|C2|X"}));
}

TEST_F(RetailJobTest, TheOptionsFirstUseAHeadingChosenAndACancel) {
    // First use: heading 1 shown, the default names stored even on Esc.
    declareJob();
    macro::assignVariable("nTitolo", Value(0.0));
    std::vector<std::string> seen;
    event::hotKeys().bind(K_F11, [&seen](const Value&, const Value&, event::EventTarget*) {
        seen.push_back(headless::FormView(*ui::topForm()).dump());
        return Value();
    });
    keys({K_F11, K_ESC});
    EXPECT_TRUE(labels::nv_etich_opt());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].find("1) TITOLO N.1"), std::string::npos) << seen[0];
    EXPECT_EQ(stored(), (std::vector<std::string>{"NV_ETICH|tit_label|\"1) TITOLO N.1\",\"2) TITOLO N.2\",\"3) "
                                                  "TITOLO N.3\",\"4) TITOLO N.4\",\"5) CUSTOM    \""}));
    EXPECT_EQ(macro::variable("nTitolo").number(), 0) << "Esc puts the values back";

    // Heading 5 chosen, its three lines typed, the cover ticked, 10 %.
    macro::assignVariable("nEtichMax", Value(1200.0));
    type("5");
    keys({K_TAB, K_ENTER});
    type("RIGA UNO");
    keys({K_TAB});
    type("RIGA DUE");
    keys({K_TAB});
    type("RIGA TRE");
    keys({K_TAB, K_TAB});
    type("X");
    keys({K_TAB});
    type("10");
    keys({K_PGDN});
    hl.answer(Answer::Yes);
    EXPECT_TRUE(labels::nv_etich_opt());
    EXPECT_EQ(hl.messageBoxes().back().text, "Confermi i valori inseriti?");
    std::vector<std::string> rows = stored();
    rows.erase(rows.begin()); // tit_label
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "NV_ETICH|----------|Dati di default per le etichette NVR", "NV_ETICH|n.etich|1200",
                        "NV_ETICH|naddimp| 10", "NV_ETICH|xstconf|", "NV_ETICH|xsthead|X", "NV_ETICH|tit_num|5",
                        "NV_ETICH|titolo5|" + base::Padr("RIGA UNO", 32) + base::Padr("RIGA DUE", 32) + "RIGA TRE"}));

    // Heading 2 chosen (its stored lines shown) and cancelled: heading 5
    // and its lines stay in use.
    labels::saveHeading(2, base::Padr("SECONDA", 32));
    const std::vector<std::string> before = stored();
    type("2");
    keys({K_TAB, K_ENTER, K_F11, K_ESC});
    EXPECT_TRUE(labels::nv_etich_opt());
    EXPECT_EQ(macro::variable("nTitolo").number(), 5);
    EXPECT_EQ(base::Trim(macro::variable("cTitolo1").text()), "RIGA UNO");
    EXPECT_EQ(macro::variable("xStHead").text(), "X");
    EXPECT_EQ(stored(), before);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NE(seen[1].find("2) TITOLO N.2"), std::string::npos) << "the choice shown while it lasted";
    EXPECT_NE(seen[1].find("SECONDA"), std::string::npos) << seen[1];
    EXPECT_EQ(seen[1].find("RIGA UNO"), std::string::npos) << seen[1];
}

// A heading typed that is none of the list's, left with Esc in the list:
// the heading shown before stays in the field, never the text typed.
TEST_F(RetailJobTest, EscInTheHeadingsListKeepsTheHeadingShownBefore) {
    declareJob();
    macro::assignVariable("nTitolo", Value(0.0));
    std::vector<std::string> seen;
    event::hotKeys().bind(K_F11, [&seen](const Value&, const Value&, event::EventTarget*) {
        seen.push_back(headless::FormView(*ui::topForm()).dump());
        return Value();
    });
    type("9");
    keys({K_ENTER, K_ESC, K_F11, K_ESC});
    EXPECT_TRUE(labels::nv_etich_opt());
    EXPECT_EQ(hl.scripted(), 0u);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].find("1) TITOLO N.1"), std::string::npos) << seen[0];
}

TEST_F(RetailJobTest, TheHeadingNamesAreAList) {
    struct Case {
        const char* text;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {R"("A) UNO","B) DUE")", {"A) UNO", "B) DUE"}},
        {R"({"A) UNO"})", {"A) UNO"}},
        {R"("A) UNO",)", {"A) UNO"}},
        {R"("A) UNO)", {}},
        {"", {}},
        {R"("X",QOUT("Y"))", {"X", "Y"}}, // only the quoted texts; nothing is run
    };
    for (const Case& c : cases) EXPECT_EQ(labels::headingNameList(c.text), c.names) << c.text;
    // A site's own names in the choice.
    shell::SaveIni("NV_ETICH", "tit_label", R"("A) UNO","B) DUE")");
    declareJob();
    macro::assignVariable("nTitolo", Value(2.0));
    std::vector<std::string> seen;
    event::hotKeys().bind(K_F11, [&seen](const Value&, const Value&, event::EventTarget*) {
        seen.push_back(headless::FormView(*ui::topForm()).dump());
        return Value();
    });
    keys({K_F11, K_ESC});
    EXPECT_TRUE(labels::nv_etich_opt());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].find("B) DUE"), std::string::npos) << seen[0];
    EXPECT_EQ(shell::ReadIni("NV_ETICH", "tit_label"), R"("A) UNO","B) DUE")") << "not replaced by the defaults";
}

TEST_F(RetailJobTest, ACompositionOfAnotherSeasonIsPickedFromTheSeasonsList) {
    appendRows("NV_ETI_C", {composition("W26", "C7", "A1 2C", {{100, "LANA"}})});
    // C7 exists only in W26: the list of S26's compositions opens, on C1.
    keys({K_TAB, K_CTRL_INS});
    type("GIACCA");
    keys({K_ENTER});
    type("C7");
    keys({K_ENTER, K_ENTER, K_ESC});
    EXPECT_TRUE(runJob());
    EXPECT_EQ(records("NV_ETI_R", {"MOD", "ETINV_C", "QTA"}), (std::vector<std::string>{"GIACCA|C1|1"}));
}

TEST_F(RetailJobTest, AJobHeldByAnotherWorkstationDoesNotOpen) {
    makeTable("NV_ETI_R", {jobRow("GIACCA", "C1", "F01", "STP", "38", 2)});
    table::closeAll();
    testsupport::LockHolder other("NV_ETI_R", 1); // another terminal has the job open
    hl.script(K_ESC);                             // the exclusive open given up
    hl.answer(Answer::Ok);
    EXPECT_FALSE(runJob());
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_TRUE(stored().empty());
    EXPECT_EQ(records("NV_ETI_R", {"MOD"}), (std::vector<std::string>{"GIACCA"}));
}

TEST_F(RetailJobTest, EscOnTheAnimalOriginListKeepsTheCell) {
    makeTable("NV_ETI_R", {jobRow("GIACCA", "C1", "F01", "STP", "38", 2)});
    // On GIACCA C1's "Anim" cell: "Q" fills the one-character cell and is no
    // choice, so the pick list opens; Esc there keeps the cell open, Esc on
    // the cell keeps its "X".
    keys({altLetter('D'), K_RIGHT, K_RIGHT});
    type("Q");
    keys({K_ESC, K_ESC, K_ESC, K_ESC});
    EXPECT_TRUE(runJob());
    EXPECT_EQ(records("NV_ETI_D", {"STAG", "COD", "XANIM"}),
              (std::vector<std::string>{"W26|GIACCA|X", "S26|GIACCA|X", "S26|GONNA|"}));
}

TEST_F(RetailJobTest, ACodeCellTakesACodeOnFileOrOnePickedAndOtherwiseKeepsItsValue) {
    // The list of S26's compositions opens on C1, the linings' on F01.
    struct Case {
        const char* what;
        int column;                   // past the model: 1 composition, 2 lining
        const char* typed;
        std::vector<int> afterEnter;  // on the list and the cell, then the job left
        const char* row;
    };
    const std::vector<Case> cases{
        {"unknown, list left with Esc", 1, "ZZ", {K_ESC, K_ESC, K_ESC}, "GIACCA|C2||1"},
        {"unknown, picked", 1, "ZZ", {K_ENTER, K_ESC}, "GIACCA|C1||1"},
        {"known", 1, "C1", {K_ESC}, "GIACCA|C1||1"},
        {"unknown lining, list left with Esc", 2, "1", {K_ESC, K_ESC, K_ESC}, "GIACCA|C2||1"},
        {"unknown lining, picked", 2, "1", {K_ENTER, K_ESC}, "GIACCA|C2|F01|1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeTable("NV_ETI_R", {jobRow("GIACCA", "C2", "", "STP", "38", 1)});
        keys({K_TAB});
        for (int k = 0; k < c.column; ++k) keys({K_RIGHT});
        type(c.typed);
        keys({K_ENTER});
        for (int k : c.afterEnter) keys({k});
        EXPECT_TRUE(runJob());
        EXPECT_EQ(records("NV_ETI_R", {"MOD", "ETINV_C", "ETINV_F", "QTA"}), (std::vector<std::string>{c.row}));
    }
}
