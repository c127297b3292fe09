// The two tools the menu calls without the dispatcher: the viewer of the
// accounting ERP's article table (read-only, back to the menu when left, the
// password never shown) and the duplication of an article in that ERP's own
// files; both refused at a sales terminal and at a level that does not allow
// them.
#include "customers/kesmo/transfer/adhoc_export.hpp"
#include "customers/kesmo/transfer/connection.hpp"
#include "customers/kesmo/transfer/prr102.hpp"
#include "customers/kesmo/transfer/prr105.hpp"
#include "platform/macro/functions.hpp"
#include "support/workstations.hpp"
#include "transfer_fixture.hpp"

using namespace transfertest;
using namespace kesmo::transfer;
using base::Value;
using window::Answer;

namespace {

std::string boxText(const window::MessageBoxRequest& b) { return base::Strtran(b.text, "\r\n", "\n"); }

class AdhocViewerTest : public TransferTest {
protected:
    void SetUp() override {
        TransferTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const bool file = GetParam() == Engine::File;
        setPublic("sys_adhocDsn", file ? "ADHOC_F" : "ADHOC_S");
        setPublic("sys_adhocDb", file ? (Sources::instance().dir / "adhoc.db").string() : std::string("adhoc"));
        devices::OdbcSession s;
        ASSERT_TRUE(openAdhoc(s)) << s.error();
        s.execute("DROP TABLE IF EXISTS provapre_vart");
        ASSERT_GE(s.execute("CREATE TABLE provapre_vart (PACODART VARCHAR(20), PADESCRI VARCHAR(40))"), 0) << s.error();
        ASSERT_EQ(s.execute("INSERT INTO provapre_vart VALUES (?, ?)", {"GIA0001LIN1", "Giacca lino"}), 1) << s.error();
    }
    // The ERP's database is the run's: the table goes with the test.
    void TearDown() override {
        devices::OdbcSession s;
        if (openAdhoc(s)) s.execute("DROP TABLE IF EXISTS provapre_vart");
        TransferTest::TearDown();
    }
    std::vector<std::string> remoteRows() {
        devices::OdbcSession s;
        EXPECT_TRUE(openAdhoc(s)) << s.error();
        std::vector<std::string> out;
        s.query("SELECT PACODART, PADESCRI FROM provapre_vart", [&](const devices::OdbcRow& r) {
            out.push_back(r.text("PACODART") + "|" + r.text("PADESCRI"));
            return true;
        });
        return out;
    }
};

TEST_P(AdhocViewerTest, TheBrowseEndsBackInTheMenuWithTheTableAsItWas) {
    hl.answer(Answer::Yes);
    keys({event::K_DEL, event::K_ESC});   // nothing to delete in a look-only browse; Esc leaves it
    macro::callFunction("prR102");
    EXPECT_EQ(hl.scripted(), 0u);
    EXPECT_EQ(ui::formStackDepth(), 0u);   // the program returned: no form left, nothing ended
    EXPECT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(remoteRows(), std::vector<std::string>{"GIA0001LIN1|Giacca lino"});

    // No at the question: nothing connected, back to the menu.
    hl.answer(Answer::No);
    macro::callFunction("prR102");
    EXPECT_EQ(ui::formStackDepth(), 0u);
}

TEST_P(AdhocViewerTest, AFailedConnectionShowsItsTextWithoutThePassword) {
    setPublic("sys_adhocDsn", "NO_SUCH_SOURCE");
    for (int i = 0; i < 3; ++i) hl.answer(i ? Answer::Ok : Answer::Yes);
    macro::callFunction("prR102");
    ASSERT_EQ(hl.messageBoxes().size(), 3u);
    EXPECT_EQ(boxText(hl.messageBoxes()[1]),
              "Connessione non riuscita:\nDSN=NO_SUCH_SOURCE\nUID=\nDATABASE=" +
                  (GetParam() == Engine::File ? (Sources::instance().dir / "adhoc.db").string() : std::string("adhoc")));
    EXPECT_EQ(boxText(hl.messageBoxes()[2]), "Ok fine");
    // With the real source the user comes from its entry, the password never.
    setPublic("sys_adhocDsn", GetParam() == Engine::File ? "ADHOC_F" : "ADHOC_S");
    EXPECT_NE(shownConnection().find(";UID=sigla;"), std::string::npos) << shownConnection();
    EXPECT_EQ(shownConnection().find(testsupport::ClusterServer::kPassword), std::string::npos);
    EXPECT_EQ(shownConnection().find("PWD"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Engines, AdhocViewerTest, ::testing::Values(Engine::File, Engine::Server), engineName);

// The ERP's two files of the test company in sys_adhoc + "MMM\", with the
// fields the duplication touches and one it does not.
class AdhocDuplicationTest : public KesmoTest {
protected:
    void SetUp() override {
        KesmoTest::SetUp();
        std::filesystem::create_directories(dir_ / "MMM");
        std::vector<table::FieldDef> art = {{"arcodart", 'C', 20, 0}, {"ardesart", 'C', 40, 0}, {"ardessup", 'C', 40, 0},
                                            {"arunmis1", 'C', 3, 0},  {"arcodiva", 'C', 5, 0},  {"arflinve", 'C', 1, 0}};
        for (const std::string& f : duplicatedExtraFields())
            art.push_back({f, f == "arpesnet" || f == "arpeslor" ? 'N' : 'C', f == "arpesnet" || f == "arpeslor" ? 12 : 10,
                           f == "arpesnet" || f == "arpeslor" ? 3 : 0});
        art.push_back({"arnoteint", 'C', 10, 0});
        make("ART_ICOL", art, "arcodart",
             {article("SRC", "Sorgente", "S"), article("TGT", "Destinazione", "T")});
        make("LIN_GUE",
             {{"lgnomarc", 'C', 2, 0}, {"lgcodice", 'C', 20, 0}, {"lgcodlin", 'C', 3, 0}, {"lgdescod", 'C', 40, 0},
              {"lgdessup", 'C', 40, 0}, {"lgunmis1", 'C', 3, 0}, {"lgunmis2", 'C', 3, 0}},
             "lgnomarc+lgcodice",
             {lang("TGT", "ING", "Own text"), lang("SRC", "ING", "Jacket"), lang("SRC", "TED", ""),
              lang("SRC", "FRA", "Veste"), {{"lgnomarc", text("FO")}, {"lgcodice", text("SRC")}, {"lgcodlin", text("ING")},
                                            {"lgdescod", text("Supplier text")}}});
    }
    static Row article(const std::string& code, const std::string& desc, const std::string& tag) {
        Row r = {{"arcodart", text(code)}, {"ardesart", text(desc)}, {"ardessup", text(desc + " sup")},
                 {"arunmis1", text(tag + "1")}, {"arcodiva", text(tag + "22")}, {"arflinve", text(tag)},
                 {"arnoteint", text(tag + " own")}};
        for (const std::string& f : duplicatedExtraFields())
            r[f] = f == "arpesnet" || f == "arpeslor" ? Value(tag == "S" ? 1.5 : 9.0) : text(tag + f.substr(2));
        return r;
    }
    static Row lang(const std::string& code, const std::string& language, const std::string& desc) {
        return {{"lgnomarc", text("AR")}, {"lgcodice", text(code)}, {"lgcodlin", text(language)},
                {"lgdescod", text(desc)}, {"lgdessup", text(desc.empty() ? "" : desc + "+")},
                {"lgunmis1", text("PC")}, {"lgunmis2", text("KG")}};
    }
    void make(const std::string& name, const std::vector<table::FieldDef>& fields, const std::string& key,
              const std::vector<Row>& rows) {
        const std::string path = adhocTestCompanyFile(name);
        ASSERT_TRUE(table::create(path, fields));
        ASSERT_EQ(table::use(path, table::OpenMode::Exclusive), table::OpenResult::Ok);
        table::WorkArea& w = *table::current();
        for (const Row& r : rows) {
            ASSERT_TRUE(w.appendBlank());
            for (const auto& [f, v] : r) w.fieldPut(f, v);
        }
        ASSERT_TRUE(w.createTag("K1", key));
        table::closeAll();
    }
    // Every record of `name` as its fields `fields` joined by "|", in record order.
    std::vector<std::string> records(const std::string& name, const std::vector<std::string>& fields) {
        table::closeAll();
        std::vector<std::string> out;
        EXPECT_EQ(table::use(adhocTestCompanyFile(name)), table::OpenResult::Ok);
        table::WorkArea& w = *table::current();
        for (w.goTop(); !w.eof(); w.skip(1)) {
            std::string line;
            for (const std::string& f : fields) {
                const Value v = w.fieldGet(f);
                line += (line.empty() ? "" : "|") + (v.isText() ? base::Trim(v.text()) : base::NumberText(v.number()));
            }
            out.push_back(line);
        }
        table::closeAll();
        return out;
    }
    // One pass of the form: the source code, Down, the target code, PgDn.
    void pass(const std::string& source, const std::string& target) {
        type(source);
        keys({event::K_DOWN});
        type(target);
        keys({event::K_PGDN});
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const window::MessageBoxRequest& b : hl.messageBoxes()) out.push_back(boxText(b));
        return out;
    }
};

TEST_F(AdhocDuplicationTest, AnExistingAndANewTargetTakeTheSourcesDataAndTexts) {
    hl.answer(Answer::Yes);   // "Duplica ?"
    pass("SRC", "TGT");
    hl.answer(Answer::Ok);
    pass("SRC", "NEW");
    hl.answer(Answer::Ok);
    keys({event::K_PGDN});    // a blank source ends the passes
    macro::callFunction("prR105");
    EXPECT_EQ(hl.scripted(), 0u);
    EXPECT_EQ(texts(), (std::vector<std::string>{"Duplica ?", "Duplicazioni Effettuate", "Duplicazioni Effettuate"}));

    std::vector<std::string> fields = {"arcodart"};
    for (const std::string& f : duplicatedBaseFields()) fields.push_back(f);
    fields.push_back("arnoteint");
    fields.push_back("armoltip");
    fields.push_back("arimmagi");
    fields.push_back("arpesnet");
    EXPECT_EQ(records("ART_ICOL", fields),
              (std::vector<std::string>{
                  "SRC|Sorgente|Sorgente sup|S1|S22|S|S own|Smoltip|Simmagi|1.5",
                  // the existing target keeps its code and base fields, and its own other fields
                  "TGT|Destinazione|Destinazione sup|T1|T22|T|T own|Smoltip|Simmagi|1.5",
                  // the new one takes the base fields too, and nothing else
                  "NEW|Sorgente|Sorgente sup|S1|S22|S||Smoltip|Simmagi|1.5"}));
    // The target that had a text keeps it alone; the new one takes the
    // source's texts up to the first blank description.
    EXPECT_EQ(records("LIN_GUE", {"lgnomarc", "lgcodice", "lgcodlin", "lgdescod", "lgdessup", "lgunmis1", "lgunmis2"}),
              (std::vector<std::string>{"AR|TGT|ING|Own text|Own text+|PC|KG", "AR|SRC|ING|Jacket|Jacket+|PC|KG",
                                        "AR|SRC|TED|||PC|KG", "AR|SRC|FRA|Veste|Veste+|PC|KG", "FO|SRC|ING|Supplier text|||",
                                        "AR|NEW|ING|Jacket|Jacket+|PC|KG"}));
}

TEST_F(AdhocDuplicationTest, NothingIsWrittenForAMissingSourceEqualCodesOrATargetHeldElsewhere) {
    const std::vector<std::string> before = records("ART_ICOL", {"arcodart", "armoltip"});
    struct Case {
        std::string source, target, message;
    } cases[] = {{"NOPE", "TGT", "Articolo origine non trovato"}, {"SRC", "SRC  ", "Codici articoli Uguali"}};
    for (const Case& c : cases) {
        hl.answer(Answer::Yes);
        pass(c.source, c.target);
        hl.answer(Answer::Ok);
        macro::callFunction("prR105");
        EXPECT_EQ(boxText(hl.messageBoxes().back()), c.message) << c.source;
    }
    // Another workstation holds the target's record.
    testsupport::LockHolder other(adhocTestCompanyFile("ART_ICOL"), 2);
    ASSERT_TRUE(other.locked());
    hl.answer(Answer::Yes);
    pass("SRC", "TGT");
    keys({event::K_ESC});   // the lock's retries given up
    hl.answer(Answer::Ok);  // the busy file
    hl.answer(Answer::Ok);
    macro::callFunction("prR105");
    other.release();
    EXPECT_EQ(boxText(hl.messageBoxes().back()), "record bloccato da un altro operatore");
    EXPECT_EQ(records("ART_ICOL", {"arcodart", "armoltip"}), before);
    EXPECT_EQ(records("LIN_GUE", {"lgcodice"}).size(), 5u);
    EXPECT_EQ(hl.scripted(), 0u);
}

TEST_F(AdhocDuplicationTest, BothToolsRefuseASalesTerminalAndAnInsufficientLevel) {
    const std::vector<std::string> before = records("ART_ICOL", {"arcodart", "armoltip"});
    company("12");
    hl.answer(Answer::Ok);
    macro::callFunction("prR105");
    hl.answer(Answer::Ok);
    macro::callFunction("prR102");
    company("01");
    setPublic("sys_liv", Value(3.0));   // reading only: the duplication writes
    hl.answer(Answer::Ok);
    macro::callFunction("prR105");
    setPublic("sys_liv", Value(0.0));   // no access at all
    hl.answer(Answer::Ok);
    macro::callFunction("prR102");
    EXPECT_EQ(texts(), (std::vector<std::string>{"Questa funzione e' consentita SOLO in casa madre.",
                                                 "Questa funzione e' consentita SOLO in casa madre.",
                                                 "Funzione non consentita con il proprio livello di accesso.",
                                                 "Funzione non consentita con il proprio livello di accesso."}));
    EXPECT_EQ(records("ART_ICOL", {"arcodart", "armoltip"}), before);
}

} // namespace

namespace {

TEST_F(AdhocDuplicationTest, FilesWhoseIndexThisEngineCannotKeepAreNeverWritten) {
    // A second tag of the article file keyed by a function of the other
    // program (the engine's own UPPER renamed in the index file).
    const std::string path = adhocTestCompanyFile("ART_ICOL");
    ASSERT_EQ(table::use(path, table::OpenMode::Exclusive), table::OpenResult::Ok);
    ASSERT_TRUE(table::current()->createTag("K2", "UPPER(ardesart)"));
    table::closeAll();
    const std::filesystem::path cdx = std::filesystem::path(path).replace_extension(".CDX");
    std::string bytes = testsupport::readFile(cdx);
    const std::size_t at = bytes.find("UPPER(");
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, 5, "THEIR");
    testsupport::writeFile(cdx, bytes);
    const std::string dbf = testsupport::readFile(path + ".DBF");
    ASSERT_GT(dbf.size(), 0u);

    hl.answer(Answer::Yes);
    hl.answer(Answer::Ok);
    macro::callFunction("prR105");
    ASSERT_EQ(texts().size(), 2u);
    EXPECT_NE(texts()[1].find("sola lettura"), std::string::npos) << texts()[1];
    EXPECT_EQ(testsupport::readFile(path + ".DBF"), dbf);
    EXPECT_EQ(hl.scripted(), 0u);
}

} // namespace
