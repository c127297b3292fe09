// The master tables that follow the pattern: a scripted session for each
// screen (a new code with its defaults, an edit, a delete with its question,
// each in the table and the screen log), and each list print byte for byte
// from a small fixture, with the departures of each table.
#include <csignal>
#include <filesystem>
#include <functional>

#include "masters/master_fixture.hpp"
#include "masters/new_code.hpp"
#include "masters/programs.hpp"
#include "masters/tables.hpp"
#include "platform/base/numbers.hpp"
#include "platform/macro/call_stack.hpp"
#include "platform/macro/functions.hpp"
#include "platform/event/key_bindings.hpp"
#include "shell/intent_record.hpp"
#include "support/books_check.hpp"
#include "support/power_cut.hpp"
#include "support/workstations.hpp"
#include "ui/table_access.hpp"

using namespace event;
using base::Value;
using window::Answer;

namespace {

const std::string CRLF = "\r\n";

struct ScreenCase {
    const char* what;
    bool (*screen)();
    const char* table;
    const char* key;
    const char* typed;            // the code as typed
    const char* stored;           // as stored, key width
    const char* description;      // typed into the first input before PgDn ("" none)
    std::vector<std::pair<const char*, Value>> defaults;
    const char* logKey;
    const char* deleteLog;
};

class TablesTest : public MasterTableTest {
protected:
    // The screen of `c` at a workstation killed on the record screen of the
    // code it has just appended: whether it was.
    bool killedOnItsNewRecord(const ScreenCase& c) {
        table::closeAll();
        return testsupport::runUntilKilled([&](testsupport::KillingFileSystem&) {
            event::hotKeys().bind(K_F12, [](const Value&, const Value&, event::EventTarget*) -> Value {
                std::raise(SIGKILL);
                return Value();
            });
            type(c.typed);
            keys({K_ENTER, K_F12});
            c.screen();
        });
    }
    void SetUp() override {
        MasterTableTest::SetUp();
        for (const char* t : {"Q_TABE02", "Q_CAUCON", "Q_CAUVEN", "CCPCO", "MAGAZZ", "VETTORI", "VALUTE", "CATSTAT",
                              "Q_CLIENT"})
            makeTable(t);
    }
    void runScreen(bool (*screen)()) {
        EXPECT_TRUE(screen());
        EXPECT_EQ(hl.scripted(), 0u);
        table::closeAll();
    }
    // Runs a list print over `table` in order 1, as its screen leaves it.
    bool runList(const char* table, bool (*list)()) {
        EXPECT_TRUE(ui::GSelect(table));
        table::current()->setOrder(1);
        const bool r = list();
        EXPECT_EQ(hl.scripted(), 0u);
        table::closeAll();
        return r;
    }
    std::string head(const std::string& title, int blanks, int rule, int page = 1) {
        return CRLF + title + CRLF + std::string(blanks, ' ') + "pag." + base::StrZero(page, 4) + " Data 19-12-2026" +
               CRLF + std::string(rule, '-');
    }
};

// The screens of the pattern, each with a code as typed and as stored.
static std::vector<ScreenCase> screenCases() {
    return {
        {"payment terms", masters::pr13, "Q_TABE02", "COD_PAG", "r30", "R30", "Ricevuta",
         {{"PART", "D"}, {"DATA_FB", "D"}, {"POSTSN", "N"}, {"TIPOP", " "}, {"NRIM", 0}}, "COD_PAG : ",
         "Cancellazione scheda "},
        {"accounting causals", masters::pr15, "Q_CAUCON", "COD_CAU", "1", "1 ", "Vendite", {{"TIPO1", " "}},
         "COD_CAU : ", "Cancellazione scheda "},
        {"sales causals", masters::pr16, "Q_CAUVEN", "COD_VEN", "v", "V ", "Vendita",
         {{"FATTUR", "S"}, {"RITESN", "N"}, {"MOV_NEG", "N"}}, "COD_VEN : ", "Cancellazione scheda "},
        {"banks", masters::pr18, "CCPCO", "COD_CCP", "b1", "B1   ", "Banca", {{"ASALDO", 0}}, "COD_CCP : ",
         "Cancellazione scheda "},
        {"warehouses", masters::pr191, "MAGAZZ", "NMAG", "a", "A ", "", {{"SOMMMAG", "S"}}, "NMAG : ",
         "Cancellazione scheda "},
        {"carriers", masters::pr192, "VETTORI", "COD_VET", "v1", "V1 ", "", {{"DESCRIZ", std::string(44, ' ')}},
         "COD_VET : ", "Cancellazione scheda "},
        {"currencies", masters::pr193, "VALUTE", "COD_VAL", "us", "US ", "", {{"CAMBIO", 0}}, "COD_VAL : ",
         "Cancellazione scheda "},
        {"categories", masters::pr194, "CATSTAT", "CATEGOR", "a1", "A1 ", "", {{"DESCRIZ", std::string(20, ' ')}},
         "CATEGOR : ", "Cancellazione scheda "},
    };
}

TEST_F(TablesTest, EachScreenCreatesEditsAndDeletesItsRecords) {
    for (const ScreenCase& c : screenCases()) {
        SCOPED_TRACE(c.what);
        macro::setPublic("cNpad", std::string());
        type(c.typed);
        keys({K_ENTER});
        type(c.description);
        keys({K_PGDN, K_ESC});
        runScreen(c.screen);
        std::vector<std::string> fields{c.key};
        for (const auto& d : c.defaults) fields.push_back(d.first);
        auto rows = rowsOf(c.table, fields);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].at(c.key).text(), c.stored);
        for (const auto& [f, v] : c.defaults) EXPECT_EQ(rows[0].at(f), v) << f;

        // Found again: Esc without change; then PgUp and OK delete it.
        type(c.typed);
        keys({K_ENTER, K_ESC});
        type(c.typed);
        keys({K_ENTER, K_PGUP});
        hl.answer(Answer::Ok);
        keys({K_ESC});
        runScreen(c.screen);
        EXPECT_TRUE(rowsOf(c.table, {c.key}).empty());
        const std::string code = c.stored;
        EXPECT_EQ(screenLog(), c.deleteLog + code + CRLF + "Edit  " + c.logKey + code + CRLF + "Edit  " + c.logKey +
                                   code + CRLF + "Nuovo " + c.logKey + code + CRLF);
        EXPECT_EQ(logFileRows(), 0u);
    }
}

// A user who only looks changes no record of any screen: every key that
// would save or delete (PgDn, PgUp, the delete button's F3) is told and
// stores nothing, and a code not on file is not created, told too.
TEST_F(TablesTest, AViewOnlyUserChangesNothingOnAnyScreen) {
    setPublic("sys_liv", 3);
    const std::string why = ":\r\nl'utente ha solo diritti di consultazione.";
    for (const ScreenCase& c : screenCases()) {
        SCOPED_TRACE(c.what);
        makeTable(c.table, {{{c.key, Value(std::string(c.stored))}}});
        const std::size_t before = hl.messageBoxes().size();
        for (const int key : {K_PGDN, K_PGUP, K_F3}) {
            type(c.typed);
            keys({K_ENTER});
            type("X");
            keys({key});
            hl.answer(Answer::Ok);
        }
        type("Z9");
        keys({K_ENTER});
        hl.answer(Answer::Ok);
        keys({K_ESC});
        runScreen(c.screen);
        const auto rows = rowsOf(c.table, {c.key});
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].at(c.key).text(), c.stored);
        std::vector<std::string> told;
        for (std::size_t i = before; i < hl.messageBoxes().size(); ++i)
            told.push_back(hl.messageBoxes()[i].title + ": " + hl.messageBoxes()[i].text);
        EXPECT_EQ(told, (std::vector<std::string>{"Consultazione: Scheda non salvata" + why,
                                                  "Consultazione: Scheda non cancellata" + why,
                                                  "Consultazione: Scheda non cancellata" + why,
                                                  "Consultazione: Codice Z9 non creato" + why}));
        EXPECT_EQ(logFileRows(), 0u);
    }
}

TEST_F(TablesTest, ARequiredDescriptionCannotBeLeftEmpty) {
    // An empty description cannot be left: PgDn stays, Esc deletes the new code.
    type("X1");
    keys({K_ENTER, K_PGDN, K_ESC, K_ESC});
    runScreen(masters::pr15);
    EXPECT_TRUE(rowsOf("Q_CAUCON", {"COD_CAU"}).empty());
}

// A currency is never worth nothing: a rate of 0 is refused where it is typed.
TEST_F(TablesTest, ACurrencyRateOfZeroIsRefusedWithAWord) {
    type("us");
    keys({K_ENTER});
    type("Dollaro");
    keys({K_ENTER});
    type("0");
    keys({K_ENTER});
    hl.answer(Answer::Ok);
    type("1.1");
    keys({K_ENTER, K_PGDN, K_ESC});
    runScreen(masters::pr193);
    const auto r = rowsOf("VALUTE", {"COD_VAL", "CAMBIO"});
    ASSERT_EQ(r.size(), 1u);
    EXPECT_DOUBLE_EQ(r[0].at("CAMBIO").number(), 1.1);
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].text, "Valore 0.0000 non ammesso:\r\nil valore deve essere maggiore di zero.");
}

TEST_F(TablesTest, AccountLabelsAndTheAccountingCausalLookup) {
    makeTable("Q_CLIENT", {{{"TIPO", "P"}, {"CODICE", "0601"}, {"RAG_SOC", "Banca conto"}}});
    makeTable("Q_CAUCON", {{{"COD_CAU", "01"}, {"DES_CAU", "Fattura"}}});
    // An account not on file opens the list of accounts, and the one picked
    // there is stored; the accounting causal must be one of the table.
    type("V");
    keys({K_ENTER});
    type("Vendita");
    keys({K_ENTER, K_ENTER, K_ENTER});
    type("9999");
    keys({K_ENTER});
    keys({K_ENTER});                 // the account of the list
    type("01");
    keys({K_PGDN, K_ESC});
    runScreen(masters::pr16);
    const auto r = rowsOf("Q_CAUVEN", {"CODICE", "COD_CAU"});
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].at("CODICE").text(), "0601    ");
    EXPECT_EQ(r[0].at("COD_CAU").text(), "01");
}

TEST_F(TablesTest, ViewOnlyBankShowsTheBalanceAndChangesNothing) {
    makeTable("CCPCO", {{{"COD_CCP", "B1"}, {"DES_CCP", "Banca"}, {"IBAN", "it60x"}}});
    setPublic("sys_liv", 3);
    type("B1");
    keys({K_ENTER});
    type("Z");
    keys({K_PGUP});
    hl.answer(Answer::Ok);          // "Scheda non cancellata"
    keys({K_ESC});
    runScreen(masters::pr18);
    const auto r = rowsOf("CCPCO", {"DES_CCP", "IBAN"});
    ASSERT_EQ(r.size(), 1u);
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Consultazione");
    EXPECT_EQ(base::Trim(r[0].at("DES_CCP").text()), "Banca");
    EXPECT_EQ(base::Trim(r[0].at("IBAN").text()), "it60x");   // stored as typed, lower case kept
}

// ---------------------------------------------------------------- lists

TEST_F(TablesTest, PaymentTermsListHasOneHeadingAndNoClosingBar) {
    std::vector<Row> fixture;
    for (int i = 1; i <= 70; ++i)
        fixture.push_back({{"COD_PAG", base::StrZero(i, 3)}, {"DES_PAG", "Pagamento " + std::to_string(i)},
                           {"TIPOP", "R"}, {"PART", "F"}, {"NRIM", 2}, {"GG1", 30}, {"GG2", 60}, {"DATA_FB", "D"},
                           {"MESEES1", 8}});
    makeTable("Q_TABE02", fixture);
    keys({K_ENTER, K_ENTER, K_ESC});
    EXPECT_TRUE(runList("Q_TABE02", masters::pr13_st));
    std::string want = head(std::string(10, ' ') + "Tabella Tipo Pagamento", 51, 81);
    for (int i = 1; i <= 70; ++i)
        want += CRLF + base::StrZero(i, 3) + "|" + base::Padr("Pagamento " + std::to_string(i), 35) +
                "|R|F|2|  30|  60|   0|   0|   0|D| 8| 0| 0";
    EXPECT_EQ(file("FILE007.TXT"), want);

    // An empty range still prints the heading.
    makeTable("Q_TABE02");
    type("A");
    keys({K_ENTER, K_ENTER, K_ESC});
    EXPECT_TRUE(runList("Q_TABE02", masters::pr13_st));
    EXPECT_EQ(file("FILE007.TXT"), head(std::string(10, ' ') + "Tabella Tipo Pagamento", 51, 81));
}

struct ListCase {
    const char* what;
    const char* table;
    bool (*list)();
    std::vector<DictionaryTablesTest::Row> fixture;
    std::vector<int> keys;
    bool result;
    std::string heading;
    int blanks, rule;
    std::vector<std::string> lines;
};

TEST_F(TablesTest, EachListPrintsItsLinesByteForByte) {
    const ListCase cases[] = {
        {"accounting causals", "Q_CAUCON", masters::pr15_st,
         {{{"COD_CAU", "01"}, {"DES_CAU", "Fattura"}, {"TIPO", "P"}, {"CODICE", "0601"}, {"TIPO1", "C"},
           {"CODICE1", "1"}}},
         {K_ENTER, K_ENTER, K_ESC}, true, std::string(6, ' ') + "Tabella Causali Contabilita'", 54, 80,
         {"01 | Fattura              | P 0601     C 1       "}},
        {"sales causals", "Q_CAUVEN", masters::pr16_st,
         {{{"COD_VEN", "V"}, {"DES_VEN", "Vendita"}, {"FATTUR", "S"}, {"COD_CAU", "01"}, {"RITESN", "N"},
           {"CODICE", "0601"}, {"MOV_NEG", "S"}}},
         {K_ENTER, K_ENTER, K_ESC}, true, std::string(6, ' ') + "Tabella Causali Vendite/Magazzino", 54, 80,
         {"V  | Vendita              | S 01 N"}},
        {"banks", "CCPCO", masters::pr18_st,
         {{{"COD_CCP", "B1"}, {"DES_CCP", "Banca Uno"}, {"ABI", "03069"}, {"CAB", "09606"}, {"CIN", "X"},
           {"IBAN", "IT60X0542811101000000123456"}, {"BIC", "BCITITMM"}, {"CODICE", "0601"}, {"ASALDO", 99}}},
         {K_ENTER, K_ENTER, K_ESC}, true, std::string(6, ' ') + "Tabella CC Banche", 54, 98,
         {"B1   |Banca Uno                               |03069 09606 X IT60X0542811101000000123456 BCITITMM    "
          "0601    "}},
        {"warehouses: Enter does not print, PgDn does", "MAGAZZ", masters::pr191_st,
         {{{"NMAG", "01"}, {"DES_MAG", "Centrale"}, {"SOMMMAG", "S"}}, {{"NMAG", "02"}, {"DES_MAG", "Esterno"},
                                                                           {"SOMMMAG", "N"}}},
         {K_ENTER, K_ENTER, K_PGDN, K_ESC}, false, std::string(10, ' ') + "Tabella Magazzini", 54, 80,
         {"01|Centrale                       S", "02|Esterno                        N"}},
        {"carriers", "VETTORI", masters::stampa192,
         {{{"COD_VET", "V1"}, {"DESCRIZ", "Rapida"}, {"VETTOR2", "Via Roma 1"}, {"VETTOR3", "Milano"}}},
         {K_PGDN, K_ESC}, false, std::string(10, ' ') + "Tabella Vettori", 54, 140,
         {"V1 | " + base::Padr("Rapida", 44) + base::Padr("Via Roma 1", 44) + base::Padr("Milano", 44)}},
        {"currencies", "VALUTE", masters::pr193_st,
         {{{"COD_VAL", "USD"}, {"DES_VAL", "Dollaro"}, {"CAMBIO", 1.0825}}},
         {K_PGDN, K_ESC}, false, std::string(10, ' ') + "Tabella Valute", 54, 80,
         {"USD| " + base::Padr("Dollaro", 30) + " " + base::Str(1.0825, 14, 4)}},
        {"categories", "CATSTAT", masters::pr194_st,
         {{{"CATEGOR", "A1"}, {"DESCRIZ", "Abbigliamento"}}, {{"CATEGOR", "B2"}, {"DESCRIZ", "Bottoni"}}},
         {K_ENTER, K_ENTER, K_ESC}, true, std::string(10, ' ') + "Tabella categoria statistica", 54, 80,
         {"A1 |Abbigliamento       ", "B2 |Bottoni             "}},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.what);
        makeTable(c.table, c.fixture);
        for (int k : c.keys) hl.script(k);
        EXPECT_EQ(runList(c.table, c.list), c.result);
        std::string want = head(c.heading, c.blanks, c.rule);
        for (const std::string& l : c.lines) want += CRLF + l;
        EXPECT_EQ(file("FILE007.TXT"), want);
    }
    EXPECT_EQ(std::string("B1   |Banca Uno                               |03069 09606 X IT60X0542811101000000123456 "
                          "BCITITMM    0601    ")
                  .size(),
              109u);
}

TEST_F(TablesTest, TheListVariantClosesAfterHtmlRefusesReEntryAndTakesTheCloseBox) {
    makeTable("MAGAZZ", {{{"NMAG", "01"}, {"DES_MAG", "Centrale"}, {"SOMMMAG", "S"}}});
    makePrinters({"HTML"});
    keys({K_PGDN});
    EXPECT_TRUE(runList("MAGAZZ", masters::pr191_st));   // closed by itself after the page
    EXPECT_NE(file("file007.htm").find("Somma Mag."), std::string::npos);
    ASSERT_EQ(launcher.calls.size(), 1u);

    hl.script(E_CLOSE, {}, {}, nullptr);
    EXPECT_FALSE(runList("MAGAZZ", masters::pr191_st));

    macro::RunningProgram running("pr191_st");
    EXPECT_FALSE(runList("MAGAZZ", masters::pr191_st));  // no form, nothing asked
    EXPECT_TRUE(hl.messageBoxes().empty());
}

TEST_F(TablesTest, MenuNamesReachThePrograms) {
    masters::registerPrograms();
    for (const char* name : {"pr12", "pr12_st", "pr13", "pr13_st", "pr15", "pr15_st", "pr16", "pr16_st", "pr18",
                             "pr18_st", "pr191", "pr191_st", "pr192", "stampa192", "pr192_st", "pr193", "pr193_st",
                             "pr194", "pr194_st", "finecli", "FineArt2"})
        EXPECT_TRUE(macro::functionExists(name)) << name;
    // The carriers' print entry runs the carrier list.
    makeTable("VETTORI", {{{"COD_VET", "V1"}, {"DESCRIZ", "Rapida"}}});
    keys({K_ESC});
    ASSERT_TRUE(ui::GSelect("VETTORI"));
    table::current()->setOrder(1);
    EXPECT_EQ(macro::callFunction("pr192_st"), Value(false));
    EXPECT_EQ(hl.scripted(), 0u);
}

} // namespace

// Each screen killed on the record screen of a code it has just appended:
// the next start takes the blank record back (the code's record left by the
// kill), and leaves the record of a code that was confirmed.
TEST_F(TablesTest, AScreenKilledAfterItsAppendLeavesNoBlankRecordAfterTheNextStart) {
    masters::registerNewCodeRecovery();
    std::vector<ScreenCase> cases = screenCases();
    cases.push_back({"agents", masters::pr14, "Q_AGENTE", "COD_AGE", "a9", "A9 ", "", {}, "", ""});
    makeTable("Q_AGENTE");
    makeTable("PROVVI");
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(killedOnItsNewRecord(c));
        EXPECT_EQ(rowsOf(c.table, {c.key}).size(), 1u) << "the kill came before the append";
        shell::recoverIntents({}, {}, false);
        table::closeAll();
        EXPECT_TRUE(rowsOf(c.table, {c.key}).empty());
        EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
    }
}

// The same kill, then another workstation (a fresh process) creating the
// same code and saving it: its look under the record's lock takes the blank
// record back first, and its code, saved, stands after the next start.
TEST_F(TablesTest, TheSameCodeCreatedAtAnotherWorkstationAfterAKillStands) {
    masters::registerNewCodeRecovery();
    for (const ScreenCase& c : screenCases()) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(killedOnItsNewRecord(c));
        EXPECT_EQ(testsupport::runWorkstations(1,
                                               [&](int) {
                                                   hl.answer(Answer::Ok);  // the blank record taken back, told
                                                   type(c.typed);
                                                   keys({K_ENTER});
                                                   type(c.description);
                                                   keys({K_PGDN, K_ESC});
                                                   const bool ok = c.screen();
                                                   table::closeAll();
                                                   return ok;
                                               }),
                  std::vector<bool>{true});
        // The killed one's record went with its blank record, at the other
        // workstation, before the next start.
        EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
        shell::recoverIntents({}, {}, false);
        table::closeAll();
        const auto rows = rowsOf(c.table, {c.key});
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].at(c.key).text(), c.stored);
        EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
        makeTable(c.table);
    }
}

// A code created and saved, then a power cut losing the removal of its
// record or every change of the folder's names since its last sync: the
// next start takes nothing back.
TEST_F(TablesTest, ACodeToldDoneStandsAfterAPowerCut) {
    masters::registerNewCodeRecovery();
    const ScreenCase c = screenCases().front();
    using Names = testsupport::PowerCut::Names;
    for (const Names names : {Names::RemovalsLost, Names::SinceFolderSync}) {
        SCOPED_TRACE(static_cast<int>(names));
        makeTable(c.table);
        table::closeAll();
        const auto done = testsupport::cutAfter(std::filesystem::current_path(), names, [&] {
            type(c.typed);
            keys({K_ENTER});
            type(c.description);
            keys({K_PGDN, K_ESC});
            runScreen(c.screen);
            EXPECT_FALSE(shell::intentLeft(masters::kNewCodeProgram));
        });
        shell::recoverIntents({}, {}, false);
        table::closeAll();
        EXPECT_EQ(testsupport::filesChangedSince(done), std::vector<std::string>{});
        EXPECT_EQ(rowsOf(c.table, {c.key}).size(), 1u);
    }
}
