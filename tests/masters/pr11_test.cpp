// The company forms. The tabbed form: the record created on an empty file with
// its defaults, tab switching by the Alt keys, the save question across
// passes, the decimals check, the lookups, the view-only level (no lock,
// nothing written) and a record locked at another workstation. The one-page
// form: its working copy, the new code, the delete, the privacy popup and the
// same view-only level.
#include "masters/master_fixture.hpp"
#include "masters/company.hpp"
#include "masters/tables.hpp"
#include "platform/headless/form_view.hpp"
#include "ui/form_stack.hpp"
#include "ui/lookup.hpp"
#include "ui/table_fixture.hpp"

using namespace event;
using base::Value;
using window::Answer;

namespace {

class CompanyFormTest : public MasterTableTest {
protected:
    void SetUp() override {
        MasterTableTest::SetUp();
        makeTable("Z_INI", {{{"CATEG", "SYSTEM"}, {"COD", "ditta"}, {"VALORE", "Rossi Forniture srl"}}});
        makeTable("MAGAZZ");
        makeTable("Q_CAUVEN");
    }
    bool run() {
        const bool r = masters::pr11();
        EXPECT_EQ(hl.scripted(), 0u);
        table::closeAll();
        return r;
    }
    Row record() {
        const auto rows = rowsOf("Q_TABE01", {"COD_DIT", "DES_DIT", "PIVA", "PRI1", "E_TEXT1", "E_TEXT4", "E_TEXT5",
                                              "MODSTA", "NDECIM", "COD_FIX"});
        EXPECT_EQ(rows.size(), 1u);
        return rows.empty() ? Row{} : rows[0];
    }
};

TEST_F(CompanyFormTest, AnEmptyFileGetsTheCompanyRecordAndEscWithoutChangesAsksNothing) {
    makeTable("Q_TABE01");
    // The firm's name is shown with where it is set.
    std::string header;
    hotKeys().bind(K_F11, [&header](const Value&, const Value&, EventTarget*) {
        header = headless::FormView(*ui::currentForm()).line(1);
        return Value();
    });
    keys({K_F11, K_ESC});
    EXPECT_TRUE(run());
    hotKeys().unbind(K_F11);
    EXPECT_NE(header.find("Ragione Sociale Rossi Forniture srl"), std::string::npos) << header;
    EXPECT_TRUE(header.ends_with("(si imposta in Servizi > Admin > Impostazione)")) << header;
    const Row r = record();
    EXPECT_EQ(r.at("COD_DIT").text(), "001");
    EXPECT_EQ(base::Trim(r.at("DES_DIT").text()), "Rossi Forniture srl");
    EXPECT_EQ(r.at("PRI1").text(), masters::kPrivacyLine1);
    EXPECT_EQ(base::Trim(r.at("E_TEXT1").text()), masters::kMailText[0]);
    EXPECT_EQ(base::Trim(r.at("E_TEXT4").text()), "");
    EXPECT_EQ(base::Trim(r.at("E_TEXT5").text()), "Distinti Saluti");
    EXPECT_TRUE(hl.messageBoxes().empty());
}

TEST_F(CompanyFormTest, AltKeysSwitchTabsAndAChangeOfAnEarlierPassIsAsked) {
    makeTable("Q_TABE01", {{{"COD_DIT", "001"}, {"PIVA", "111"}}});
    // Generale: a new VAT number; Alt+P; Esc asks; No puts everything back.
    type("222");
    keys({K_ENTER, altLetter('P'), K_ESC});
    hl.answer(Answer::No);
    EXPECT_TRUE(run());
    EXPECT_EQ(base::Trim(record().at("PIVA").text()), "111");
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "ProveTab");

    // Alt+PgUp on Generale shows Stampa, whose first input is the print form;
    // Alt+PgDn from there comes back to Generale.
    keys({K_ALT_PGUP});
    type("B");
    keys({K_ALT_PGDN});
    type("C");
    keys({altLetter('S')});
    type("L");
    keys({K_PGUP});                  // PgUp leaves keeping the changes
    EXPECT_TRUE(run());
    const Row r = record();
    EXPECT_EQ(r.at("MODSTA").text(), "L");
    EXPECT_EQ(r.at("PIVA").text().substr(0, 3), "C11");
}

TEST_F(CompanyFormTest, DecimalsAcceptZeroTwoThreeOrFour) {
    for (double n : {0.0, 2.0, 3.0, 4.0}) EXPECT_TRUE(masters::validDecimals(Value(n))) << n;
    for (double n : {1.0, 5.0, 9.0}) EXPECT_FALSE(masters::validDecimals(Value(n))) << n;
    makeTable("Q_TABE01", {{{"COD_DIT", "001"}, {"NDECIM", 2}}});
    keys({altLetter('P')});
    for (int i = 0; i < 12; ++i) keys({K_ENTER});
    // 1 and 5 are refused with a word at the Return and held on the
    // decimals (a retype replaces them; nothing reaches the first input of
    // the tab); 3 is taken.
    type("1");
    keys({K_ENTER});
    hl.answer(Answer::Ok);
    type("5");
    keys({K_ENTER});
    hl.answer(Answer::Ok);
    type("3");
    keys({K_PGDN});
    EXPECT_TRUE(run());
    EXPECT_EQ(record().at("NDECIM").number(), 3);
    ASSERT_EQ(hl.messageBoxes().size(), 2u);
    EXPECT_EQ(hl.messageBoxes()[1].title, "Valore non ammesso");
    EXPECT_EQ(hl.messageBoxes()[1].text, "Valore 5 non ammesso:\r\ni valori ammessi sono 0, 2, 3, 4.");
}

TEST_F(CompanyFormTest, ViewOnlyTakesNoLockAndWritesNothing) {
    makeTable("Q_TABE01", {{{"COD_DIT", "001"}, {"DES_DIT", "Vecchio nome"}, {"PIVA", "111"}}});
    setPublic("sys_liv", 3);
    {
        LockHolder other("Q_TABE01", 1);  // no lock is asked for, so none is waited for
        ASSERT_TRUE(other.locked());
        type("X");
        keys({K_ALT_PGDN, K_ESC});  // tabs still switch; nothing to ask
        EXPECT_TRUE(run());
    }
    const Row r = record();
    EXPECT_EQ(base::Trim(r.at("DES_DIT").text()), "Vecchio nome");
    EXPECT_EQ(base::Trim(r.at("PIVA").text()), "111");
    EXPECT_EQ(base::Trim(r.at("PRI1").text()), "");
    EXPECT_TRUE(hl.messageBoxes().empty());
    // An empty file stays empty.
    makeTable("Q_TABE01");
    keys({K_ESC});
    EXPECT_TRUE(run());
    EXPECT_TRUE(rowsOf("Q_TABE01", {"COD_DIT"}).empty());
}

TEST_F(CompanyFormTest, TheWarehouseCodeIsLookedUpAndPrintFormsStoreTheirLetter) {
    makeTable("MAGAZZ", {{{"NMAG", "01"}, {"DES_MAG", "Sede"}}, {{"NMAG", "02"}, {"DES_MAG", "Deposito"}}});
    makeTable("Q_TABE01", {{{"COD_DIT", "001"}}});
    // Parametri: past the management choice (blank is an entry), F2 on the
    // warehouse code opens the warehouses' list; Down and Enter pick.
    hotKeys().bind(K_F2, [](const Value&, const Value&, EventTarget*) { return Value(ui::Match()); });
    keys({altLetter('P'), K_ENTER, K_F2, K_DOWN, K_ENTER});
    // Stampa: "M" is "MORLINDA", stored as "L"; F9 only draws the tab again.
    keys({altLetter('S')});
    type("M");
    keys({K_F9, K_PGDN});
    EXPECT_TRUE(run());
    const auto r = rowsOf("Q_TABE01", {"NMAG", "MODSTA"});
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].at("NMAG").text(), "02");
    EXPECT_EQ(r[0].at("MODSTA").text(), "L");
}

TEST_F(CompanyFormTest, ALockHeldElsewhereGivenUpEndsTheFormWithoutWriting) {
    makeTable("Q_TABE01", {{{"COD_DIT", "001"}, {"DES_DIT", "Vecchio nome"}}});
    LockHolder other("Q_TABE01", 1);
    ASSERT_TRUE(other.locked());
    keys({K_ESC});                   // gives up the lock retry
    hl.answer(Answer::Ok);
    EXPECT_FALSE(run());
    other.release();
    EXPECT_EQ(base::Trim(record().at("DES_DIT").text()), "Vecchio nome");
}

// The one-page form: a working copy written back on PgDn only.
class OnePageFormTest : public CompanyFormTest {
protected:
    bool runOld() {
        const bool r = masters::pr11_old();
        EXPECT_EQ(hl.scripted(), 0u);
        table::closeAll();
        return r;
    }
    // A three-character code fills the key input, which ends the key screen.
    void code(const std::string& c) { type(c); }
    std::vector<Row> records() {
        return rowsOf("Q_TABE01", {"COD_DIT", "DES_DIT", "PIVA", "SEFISI", "NDECIM", "PRI1", "PRI2", "VIAN",
                                   "E_TEXT1", "IVAPRE", "ORDPRO"});
    }
};

TEST_F(OnePageFormTest, ACodeWithoutRecordIsAppendedOnlyOnSaveWithTheDefaults) {
    makeTable("Q_TABE01", {{{"COD_DIT", "001"}, {"DES_DIT", "Prima"}}});
    code("002");
    keys({K_ESC});             // nothing written, nothing appended
    code("002");
    keys({K_PGDN});            // an empty name saves nothing: the page stays
    type("Seconda ditta");
    keys({K_PGUP, K_PGDN});    // PgUp on a new record only draws the page again
    keys({K_ESC});
    EXPECT_TRUE(runOld());
    const auto r = records();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1].at("COD_DIT").text(), "002");
    EXPECT_EQ(base::Trim(r[1].at("DES_DIT").text()), "SECONDA DITTA");  // picture "@!"
    EXPECT_EQ(r[1].at("NDECIM").number(), 0);
    EXPECT_EQ(r[1].at("PRI1").text(), masters::kPrivacyLine1);
    EXPECT_EQ(base::Trim(r[1].at("E_TEXT1").text()), "");
    EXPECT_TRUE(hl.messageBoxes().empty());
}

TEST_F(OnePageFormTest, AnExistingRecordIsWrittenBackWithItsCarriedFieldsAndTheChecksHold) {
    makeTable("Q_TABE01", {{{"COD_DIT", "001"}, {"DES_DIT", "Prima"}, {"PIVA", "111"}, {"VIAN", "Via Nascosta"},
                            {"E_TEXT1", "Testo mail"}, {"IVAPRE", 12.5}, {"ORDPRO", "000042"}, {"NDECIM", 2},
                            {"PRI1", "Riga privacy"}}});
    code("001");
    keys({K_ENTER});
    type("222");
    for (int i = 0; i < 18; ++i) keys({K_ENTER});  // to "Pers.Fisica (S/N)"
    type("X");                 // refused: the cursor stays
    keys({K_HOME});
    type("s");                 // "S" through the picture
    keys({K_PGDN, K_ESC});
    EXPECT_TRUE(runOld());
    const auto r = records();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(base::Trim(r[0].at("PIVA").text()), "222");
    EXPECT_EQ(r[0].at("SEFISI").text(), "S");
    EXPECT_EQ(base::Trim(r[0].at("DES_DIT").text()), "Prima");
    EXPECT_EQ(base::Trim(r[0].at("VIAN").text()), "Via Nascosta");
    EXPECT_EQ(base::Trim(r[0].at("E_TEXT1").text()), "Testo mail");
    EXPECT_EQ(r[0].at("IVAPRE").number(), 12.5);
    EXPECT_EQ(r[0].at("ORDPRO").text(), "000042");
    EXPECT_EQ(r[0].at("NDECIM").number(), 2);
    EXPECT_EQ(base::Trim(r[0].at("PRI1").text()), "Riga privacy");  // no defaults into a record
}

TEST_F(OnePageFormTest, PrivacySOpensThePopupWhoseLinesAreSavedWithThePage) {
    makeTable("Q_TABE01", {{{"COD_DIT", "001"}, {"DES_DIT", "Prima"}, {"PRI1", "Vecchia"}}});
    code("001");
    keys({K_CTRL_END});        // the last input, Privacy
    type("S");                 // leaving it opens the popup
    type("Nuova riga");
    keys({K_ENTER, K_ESC});    // a line left keeps its text, Esc closes the popup
    keys({K_PGDN, K_ESC});     // the page is still there: PgDn saves it
    EXPECT_TRUE(runOld());
    EXPECT_EQ(base::Trim(records()[0].at("PRI1").text()), "Nuova riga");
}

TEST_F(OnePageFormTest, PgUpDeletesAfterTheQuestionAndTheCodeIsNewAgain) {
    makeTable("Q_TABE01", {{{"COD_DIT", "001"}, {"DES_DIT", "Prima"}}, {{"COD_DIT", "002"}, {"DES_DIT", "Seconda"}}});
    code("002");
    keys({K_PGUP});
    hl.answer(Answer::No);     // the page again
    keys({K_PGUP});
    hl.answer(Answer::Yes);
    code("002");
    keys({K_ESC, K_ESC});      // a new record now: Esc appends nothing
    EXPECT_TRUE(runOld());
    ASSERT_EQ(hl.messageBoxes().size(), 2u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Cancello");
    EXPECT_EQ(hl.messageBoxes()[0].text, "Confermi cancellazione?");
    const auto r = records();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].at("COD_DIT").text(), "001");
}

TEST_F(OnePageFormTest, ViewOnlyTakesNoLockAndChangesNothing) {
    makeTable("Q_TABE01", {{{"COD_DIT", "001"}, {"DES_DIT", "Prima"}}});
    setPublic("sys_liv", 3);
    {
        LockHolder other("Q_TABE01", 1);
        ASSERT_TRUE(other.locked());
        code("001");
        type("X");
        keys({K_PGUP, K_PGDN});  // no delete, no save
        code("003");             // no record: nothing to show, nothing made
        keys({K_ESC});
        EXPECT_TRUE(runOld());
    }
    const auto r = records();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(base::Trim(r[0].at("DES_DIT").text()), "Prima");
    EXPECT_TRUE(hl.messageBoxes().empty());
}

TEST_F(OnePageFormTest, ALockHeldElsewhereGivenUpShowsTheKeyScreenAgain) {
    makeTable("Q_TABE01", {{{"COD_DIT", "001"}, {"DES_DIT", "Prima"}}});
    LockHolder other("Q_TABE01", 1);
    ASSERT_TRUE(other.locked());
    code("001");
    keys({K_ESC});             // gives up the lock retry
    hl.answer(Answer::Ok);
    keys({K_ESC});
    EXPECT_TRUE(runOld());
    other.release();
    EXPECT_EQ(base::Trim(records()[0].at("DES_DIT").text()), "Prima");
}

} // namespace
