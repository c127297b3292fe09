// The order transfer run from its form against the order ERP in both engines:
// the headers of the chosen seasons only (a NULL season column skipped), the
// values as the work tables keep them, orders numbered in their year and
// written with their rows, sizes and EAN-13 codes, accessories, the language
// of the customer's nation, customers and articles, the orders the ERP no
// longer has, a second run that replaces rows and keeps what was set here, a
// lock given up half-way that leaves the order whole, and a data source that
// is not there.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "customers/kesmo/transfer/work_tables.hpp"
#include "platform/base/folder_open.hpp"
#include "platform/event/codes.hpp"
#include "platform/table/file_system.hpp"
#include "platform/table/work_folder.hpp"
#include "shell/intent_record.hpp"
#include "support/books_check.hpp"
#include "support/power_cut.hpp"
#include "support/side_name.hpp"
#include "support/start_kills.hpp"
#include "support/workstations.hpp"
#include "transfer_fixture.hpp"

using namespace transfertest;
using window::Answer;

namespace {

class SiglaTransferTest : public TransferTest {
protected:
    void SetUp() override {
        TransferTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        seasons({"W14", "S15", "W15"});   // the start season offered: S15
        makeTable("KS_CTRV", {{{"CONTROVEN", "CAPI0000"}, {"CATEGOR", "CAP"}},
                              {{"CONTROVEN", "ABITI"}, {"CATEGOR", "ABI"}}});
        makeTable("KS_LINEE", {{{"STAG", "S15"}, {"COD", "P1"}, {"DROP", "1"}}});
        makeTable("KS_TAG", {{{"NAZ", "IT"}, {"DROP", "1"}, {"T01", "44"}, {"T02", "46"}, {"T03", "48"}},
                             {{"NAZ", "DE"}, {"DROP", "1"}, {"T01", "38"}}});
        makeTable("Q_ORDINI", {{{"ANNOORD", "2015"}, {"ORDINE", "000005"}, {"STAG", "S15"},
                                {"SGL_ORD", "2015-BP1-000555"}},
                               {{"ANNOORD", "2015"}, {"ORDINE", "000007"}, {"STAG", "W14"},
                                {"SGL_ORD", "2015-AL1-000999"}}});
        makeTable("KS_R_BAR", {{{"STAG", "W14"}, {"COD_ART", "MOD0009OLD1AA"}},
                               {{"STAG", "S15"}, {"COD_ART", "MOD0008BAR1AA"}},
                               {{"STAG", "S15"}, {"COD_ART", "MOD0009OLD1AA"}}});
        source("TESDOCUM",
               {header("0000001", "0000123", "C000001", "BP1"),
                header("0000003", "0000321", "C000003", "AL1"),   // W14: before the start season
                header("0000002", "1000456", "C000002", "BI2"),
                header("0000004", "0000444", "C000001", std::nullopt),
                header("0000005", "0000789", "C000001", "BPX")});
        source("MOVIMAG",
               {{{"numero", "0000001"}, {"riga", "00000"}, {"articolo", "MOD0001TES1CO"}, {"desarticol", "Abito ERP"},
                 {"unimisura", "PZ "}, {"quantita", "7"}, {"eprlordo", "120.5"}, {"sconto1", "10"}, {"codiva", "22"},
                 {"u_artic_ac", "ACC01"}, {"u_preze_ac", "3"}, {"u_prezv_ac", "4.5"}, {"pracquisto", "50"}},
                {{"numero", "0000002"}, {"riga", "00000"}, {"articolo", "MOD0002TES2AB"}, {"desarticol", "Gonna ERP"},
                 {"quantita", "3"}, {"eprlordo", "80"}},
                {{"numero", "0000001"}, {"riga", "00001"}, {"articolo", "MOD0003XXX3XX"}, {"usr_stato", "AA"}},
                {{"numero", "0000001"}, {"riga", "00002"}, {"articolo", "MOD0004TES4XX"}},   // no sizes
                {{"numero", "0000005"}, {"riga", "00000"}, {"articolo", "MOD0005TES5XX"}}});
        source("MOVITAG", {{{"numero", "0000001"}, {"riga", "00000"}, {"qnttag01", "2"}, {"qnttag02", "0"},
                            {"u_qtaann03", "1"}, {"qnttag14", "1"}},
                           {{"numero", "0000002"}, {"riga", "00000"}, {"qnttag02", "3"}},
                           {{"numero", "0000001"}, {"riga", "00001"}, {"qnttag01", "5"}},
                           {{"numero", "0000005"}, {"riga", "00000"}, {"qnttag01", "2"}, {"u_qtaann01", "2"}}});
        source("ANAMAGA",
               {{{"codice", "MOD0001TES1CO"}, {"descrizion", "Abito lino\\Linea mare"}, {"controven", "CAPI000012"},
                 {"clasdogana", "6204.43"}, {"pesokg", "0.8"}, {"codiceiva", "22"}},
                {{"codice", "MOD0002TES2AB"}, {"descrizion", "Gonna lana"}, {"controven", "ABITI"}},
                {{"codice", "ACC01"}, {"descrizion", "Cintura pelle"}, {"controven", "NESSUNA"}},
                {{"codice", "MOD0008BAR1AA"}, {"descrizion", "Capo da barcode"}, {"controven", "ABITI"}},
                {{"codice", "MOD0009OLD1AA"}, {"descrizion", "Capo vecchio"}, {"controven", "ABITI"}}});
        source("CLIFO", {{{"codice", "C000001"}, {"ragionesoc", "Moden Haus GmbH"}, {"indir1", "Hauptstrasse 1 "},
                          {"indir2", "Hof"}, {"cap", "80331"}, {"comune", "M\u00fcnchen"}, {"provincia", "BY"},
                          {"cod_nazion", " 3"}, {"usr_banca", "Stadtbank"}},
                         {{"codice", "C000002"}, {"ragionesoc", "Boutique Rossi"}, {"comune", "Bolzano"},
                          {"cod_nazion", "0"}},
                         {{"codice", "F000009"}, {"ragionesoc", "Agente Bianchi"}}});
        source("AGENTI", {{{"codice", "A1"}, {"codfornito", "F000009"}}});
        source("DESARTLI", {{{"lingua", "2"}, {"articolo", "MOD0001TES1CO"}, {"descrizion", "Kleid Leinen"}},
                            {{"lingua", "1"}, {"articolo", "MOD0001TES1CO"}, {"descrizion", "Linen dress"}}});
        source("CPG", {{{"codice", "30G"}, {"descrizion", "30 gg data fattura"}}});
    }
    static SourceRow header(const char* numero, const char* nume, const char* cli,
                            const std::optional<std::string>& season) {
        return {{"tipoprotoc", "OC"},        {"eserprotoc", "2015"},       {"numeprotoc", nume},
                {"numero", numero},          {"cli_for", cli},             {"datapreeva", "20150301"},
                {"dataprotoc", "20141120"},  {"cap_dest", "39100"},        {"local_dest", "Bolzano "},
                {"prov_dest", "BZ"},         {"pagamento", "30G"},         {"agente", "A1"},
                {"usr_dtconf", "20141201"},  {"usr_codsta2", season}};
    }
    // Every work table opens with its index whole: tag K1 on its key, the
    // only one, reaching every record.
    void expectIndexed() {
        for (const kesmo::transfer::WorkTable& t : kesmo::transfer::workTables()) {
            SCOPED_TRACE(t.name);
            table::closeAll();
            ASSERT_EQ(table::use(t.name), table::OpenResult::Ok);
            table::WorkArea& w = *table::current();
            ASSERT_EQ(w.orderCount(), 1);
            EXPECT_EQ(w.orderName(1), "K1");
            EXPECT_EQ(base::Upper(w.orderKey(1)), base::Upper(t.key));
            w.setOrder(1);
            std::size_t n = 0;
            for (w.goTop(); !w.eof(); w.skip(1)) ++n;
            EXPECT_EQ(n, w.recCount());
        }
        table::closeAll();
    }
    // The answers of one complete run: the missing orders, the rows without
    // sizes, the closing message.
    void answersOfACompleteRun() {
        hl.answer(Answer::Ok);
        hl.answer(Answer::Ok);
        hl.answer(Answer::Ok);
    }
};

TEST_P(SiglaTransferTest, TheChosenSeasonsBecomeOrdersWithTheirRowsCustomersAndArticles) {
    // Index files of other work tables in the data folder stay where they are.
    testsupport::writeFile(dir_ / "TMPUSER.CDX", "altro");
    testsupport::writeFile(dir_ / "tmpstat.cdx", "altro");
    answersOfACompleteRun();
    ASSERT_TRUE(transfer());
    EXPECT_TRUE(std::filesystem::exists(dir_ / "TMPUSER.CDX"));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "tmpstat.cdx"));
    expectIndexed();
    EXPECT_EQ(boxTexts(),
              (std::vector<std::string>{
                  "Trasferimento ordini: Confermi Avvio Trasferimento Ordini?\r\nLa procedura NON puo' essere "
                  "interrotta.",
                  "Importazione Ordini: I seguenti ordini risultano NON allineati con Sigla\r\n(verificare a cancellare "
                  "in Quivo):\r\n\r\n2015-BP1-000555 - (2015/000005)",
                  "Importazione Ordini: Righe d'ordine senza quantita' per taglia (non importate):\r\n\r\n"
                  "2015-BP1-000123 riga 00002",
                  "Trasferimento Ordini: Trasferimento Ordini Completato."}));

    // Work tables: the chosen seasons' headers only; numbers as 13-wide texts, NULL as blanks.
    EXPECT_EQ(rows("TmpTesD", 1, {"usr_codstg", "numeprotoc", "valuta"}),
              (std::vector<std::string>{"BI2|1000456|", "BP1|0000123|", "BPX|0000789|"}));
    table::closeAll();
    ASSERT_EQ(table::use("TmpMovM"), table::OpenResult::Ok);
    table::current()->goTop();
    EXPECT_EQ(table::current()->fieldGet("quantita").text(), "         7.00");
    EXPECT_EQ(table::current()->fieldGet("sconto2").text(), std::string(13, ' '));
    table::closeAll();

    // Headers: numbered after the year's last order, in the work table's key order.
    EXPECT_EQ(rows("Q_ORDINI", 1, {"ANNOORD", "ORDINE", "STAG", "SGL_ORD", "CODICE", "RAG_SOC", "COD_VAL",
                                   "KS_COD_NAZ"}),
              (std::vector<std::string>{"2015|000005|S15|2015-BP1-000555||||", "2015|000007|W14|2015-AL1-000999||||",
                                        "2015|000008|W15|2015-BI2-000456|C000002|Boutique Rossi|EUR|000",
                                        "2015|000009|S15|2015-BP1-000123|C000001|Moden Haus GmbH|EUR|003",
                                        "2015|000010|S15|2015-BPX-000789|C000001|Moden Haus GmbH|EUR|003"}));
    EXPECT_EQ(rows("Q_ORDINI", 1, {"ORDINE", "DAT_ORD", "SCA_ORD", "NOTE", "COD_PAG", "KS_DES_PAG", "KS_DESLOCA",
                                   "KS_COD_AGE", "KS_DES_AGE", "KS_DAT_CON", "KS_DES_BAN"})[3],
              "000009|20141120|20150301|ORD=2015OC0000123|30G|30 gg data fattura|39100 Bolzano BZ|F000009|"
              "Agente Bianchi|20141201|Stadtbank");

    // Rows: the garment in the customer's language (nation 3: language 2),
    // its accessory with the greater price, the cancelled and "AA" rows left
    // out; an order of the master's language takes the article master's text.
    EXPECT_EQ(rows("Q_RIORD", 1, {"ORDINE", "ITEM", "COD_ART", "DESCRIZ", "UNIMIS", "PREZZO", "COSTO", "SCONTO",
                                  "STAG", "SGL_ORDEXT", "QTAT01", "QTAT02", "QTAT03", "QTAT14", "QUANTIT", "QTAORD"}),
              (std::vector<std::string>{
                  "000008|1.000|MOD0002TES2AB|Gonna lana||80.000|0.000|0.000|W15|2015-BI2-000456-0001|0.000|3.000|"
                  "0.000|0.000|3.000|3.000",
                  "000009|1.000|MOD0001TES1CO|Kleid Leinen|PZ|120.500|50.000|10.000|S15|2015-BP1-000123-0001|2.000|"
                  "0.000|-1.000|1.000|2.000|2.000",
                  "000009|2.000|ACC01|Cintura pelle||4.500|0.000|10.000|S15||2.000|0.000|-1.000|1.000|2.000|2.000"}));

    // EAN-13 codes for the sizes 1 to 12 ordered: the line's drop, or none
    // (the first Italian size table) for a line the season does not have.
    EXPECT_EQ(rows("Q_EAN13", 1, {"EAN13", "COD_ART", "COD_EXT"}),
              (std::vector<std::string>{"807619000001|MOD0002TES2AB|W15--46", "807619000002|MOD0001TES1CO|S15-1-44"}));

    // Customers: once each, with the first order's data.
    EXPECT_EQ(rows("Q_CLIENT", 1, {"TIPO", "CODICE", "RAG_SOC", "INDIRIZ", "LOCALIT", "PROVINC"}),
              (std::vector<std::string>{"C|C000001|Moden Haus GmbH|Hauptstrasse 1 Hof|80331 M\x81nchen|BY",
                                        "C|C000002|Boutique Rossi||Bolzano|"}));
    // Articles: those of the rows, then those whose first barcode is of a chosen season.
    EXPECT_EQ(rows("Q_ARTICO", 1, {"COD_ART", "STAG", "CATEGOR", "CODICEP", "NOMENCL", "PESO", "DESCRIZ", "DESCRI2",
                                   "DESL1_1", "DESL2_1", "UNIMIS", "COD_IVA"}),
              (std::vector<std::string>{"ACC01|S15|ABI|NESSUNA||0.000|Cintura pelle||||N.|",
                                        "MOD0001TES1CO|S15|CAP|CAPI0000|620443|0.800|Abito lino\\Linea mare||Linen dress|"
                                        "Kleid Leinen|N.|22",
                                        "MOD0002TES2AB|W15|ABI|ABITI||0.000|Gonna lana||||N.|",
                                        "MOD0008BAR1AA|S15|ABI|ABITI||0.000|Capo da barcode||||N.|"}));
}

TEST_P(SiglaTransferTest, ASecondRunReplacesTheRowsAndKeepsWhatWasSetHere) {
    testsupport::leavesBrokenBooks("the order's state is set by hand over its open rows, to show the run keeps it",
                                   "ordine cliente 2015/000009: stato 'E'");
    answersOfACompleteRun();
    ASSERT_TRUE(transfer());
    table::closeAll();
    ASSERT_EQ(table::use("Q_ORDINI"), table::OpenResult::Ok);
    table::current()->setOrder(3);
    ASSERT_TRUE(table::current()->seek(base::Value(std::string("S152015-BP1-000123")), false));
    ASSERT_TRUE(table::current()->rlock());
    table::current()->fieldPut("STATUS", std::string("E"));
    table::current()->fieldPut("COD_AGE", std::string("X1"));
    table::closeAll();
    const std::vector<std::string> before =
        rows("Q_RIORD", 1, {"ORDINE", "ITEM", "COD_ART", "QUANTIT", "SGL_ORDEXT"});

    answersOfACompleteRun();
    ASSERT_TRUE(transfer());
    EXPECT_EQ(rows("Q_ORDINI", 3, {"ORDINE", "SGL_ORD", "STATUS", "COD_AGE"}),
              (std::vector<std::string>{"000009|2015-BP1-000123|E|X1", "000005|2015-BP1-000555||",
                                        "000010|2015-BPX-000789||", "000007|2015-AL1-000999||",
                                        "000008|2015-BI2-000456||"}));
    EXPECT_EQ(rows("Q_RIORD", 1, {"ORDINE", "ITEM", "COD_ART", "QUANTIT", "SGL_ORDEXT"}), before);
    EXPECT_EQ(recordCount("Q_RIORD"), 3u);   // packed: nothing left over
    EXPECT_EQ(recordCount("Q_EAN13"), 2u);
    EXPECT_EQ(recordCount("Q_CLIENT"), 2u);
}

TEST_P(SiglaTransferTest, ALockGivenUpBreaksOffAndLeavesTheOrderInHandAsItWas) {
    answersOfACompleteRun();
    ASSERT_TRUE(transfer());
    const std::vector<std::string> before =
        rows("Q_RIORD", 1, {"ORDINE", "ITEM", "COD_ART", "QUANTIT", "SGL_ORDEXT"});
    // Another workstation holds the accessory row of order 000009.
    testsupport::LockHolder other("Q_RIORD", 3);
    ASSERT_TRUE(other.locked());
    keys({event::K_PGDN, event::K_ESC});   // the form; the lock's retries given up
    hl.answer(Answer::Ok);                 // the confirmation
    hl.answer(Answer::Ok);                 // the lock given up
    hl.answer(Answer::Ok);                 // the break-off
    EXPECT_TRUE(macro::callFunction("sigla2quivo").logical());
    other.release();
    table::closeAll();
    EXPECT_EQ(boxTexts().back(), "Trasferimento ordini: Procedura interrotta dall'Utente:\r\n Archivi Quivo NON completi");
    EXPECT_EQ(rows("Q_RIORD", 1, {"ORDINE", "ITEM", "COD_ART", "QUANTIT", "SGL_ORDEXT"}), before);
    EXPECT_EQ(rows("Q_RIORD", 1, {"ORDINE"}).size(), 3u);   // no blank row left behind
}

TEST_P(SiglaTransferTest, WhileAnotherTransferHoldsTheWorkTablesTheyAreNotMadeAgain) {
    answersOfACompleteRun();
    ASSERT_TRUE(transfer());
    testsupport::LockHolder other("TmpTesD", 1);
    ASSERT_TRUE(other.locked());
    hl.answer(Answer::Ok);   // the break-off
    ASSERT_TRUE(transfer());
    other.release();
    EXPECT_EQ(boxTexts().back(), "Trasferimento ordini: Problemi con la creazione dei file DBF");
    EXPECT_EQ(recordCount("TmpTesD"), 3u);
}

// The engine's file system raising `signal` in its process at the n-th write
// into a file whose name holds `at`.
struct SignalAtWrite : table::FileSystemWrapper {
    SignalAtWrite(std::string at, int n, int signal) : at_(std::move(at)), left_(n), signal_(signal) {}
    std::unique_ptr<table::File> open(const std::string& path, bool create) override {
        auto f = FileSystemWrapper::open(path, create);
        if (!f || path.find(at_) == std::string::npos) return f;
        return std::make_unique<Signalling>(std::move(f), *this);
    }
    struct Signalling : table::FileWrapper {
        Signalling(std::unique_ptr<table::File> f, SignalAtWrite& owner) : FileWrapper(std::move(f)), owner_(owner) {}
        bool write(std::uint64_t offset, const void* data, std::size_t n) override {
            if (--owner_.left_ == 0) raise(owner_.signal_);
            return FileWrapper::write(offset, data, n);
        }
        SignalAtWrite& owner_;
    };
    std::string at_;
    int left_, signal_;
};

// A transfer at another workstation, stopped while it fills the work tables:
// this one is refused meanwhile and changes none of them. Killed there, the
// half-filled tables it made are made empty by the next start (one put in
// place since is left as it stands), and the next transfer runs whole.
TEST_P(SiglaTransferTest, ATransferElsewhereHoldsTheWorkTablesAndAKilledOneLeavesNoHalfTables) {
    testsupport::leavesBrokenBooks("a transfer killed half-way is settled by the start the test runs", "salvataggio interrotto: QSAVE_");
    answersOfACompleteRun();
    ASSERT_TRUE(transfer());
    const std::vector<std::string> whole = rows("TmpTesD", 1, {"usr_codstg", "numeprotoc"});
    ASSERT_FALSE(whole.empty());
    table::closeAll();
    const pid_t other = fork();
    if (other == 0) {
        table::setFileSystem(std::make_shared<SignalAtWrite>("TmpMovM", 2, SIGSTOP));
        answersOfACompleteRun();
        transfer();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(other, &status, WUNTRACED), other);
    ASSERT_TRUE(WIFSTOPPED(status)) << status;
    const std::string anam = file("TmpAnaM.DBF");
    hl.answer(Answer::Ok);   // the refusal
    ASSERT_TRUE(transfer());
    EXPECT_EQ(boxTexts().back(),
              "Trasferimento ordini: Trasferimento ordini in corso su un'altra postazione:\r\nriprovare al suo termine.");
    EXPECT_EQ(file("TmpAnaM.DBF"), anam);
    kill(other, SIGKILL);
    ASSERT_EQ(waitpid(other, &status, 0), other);
    const std::filesystem::path put = dir_ / "TmpAgen.DBF", copy = dir_ / "copia.tmp";
    std::filesystem::copy_file(put, copy);
    std::filesystem::rename(copy, put);
    const std::string agen = file("TmpAgen.DBF");
    hl.answer(Answer::Ok);   // the start tells
    shell::recoverIntents();
    EXPECT_EQ(boxTexts().back(),
              "Trasferimento ordini: Un trasferimento dal server era stato interrotto:\r\ngli archivi di lavoro sono stati "
              "svuotati.");
    EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
    for (const char* t : {"TmpTesD", "TmpMovM", "TmpAnaM"}) EXPECT_EQ(recordCount(t), 0u) << t;
    EXPECT_EQ(file("TmpAgen.DBF"), agen);
    answersOfACompleteRun();
    ASSERT_TRUE(transfer());
    EXPECT_EQ(boxTexts().back(), "Trasferimento Ordini: Trasferimento Ordini Completato.");
    EXPECT_EQ(rows("TmpTesD", 1, {"usr_codstg", "numeprotoc"}), whole);
}

// A killed transfer's record that cannot be settled stands in the way of
// every later transfer, which says why and what the clerk does, and changes
// nothing: its work tables held open at another workstation (settled by the
// next transfer once they are closed), or a record set aside (lines no
// transfer writes: left to the administrator).
TEST_P(SiglaTransferTest, AKilledTransferThatCannotBeSettledIsNamedAndRefusesTheNext) {
    answersOfACompleteRun();
    ASSERT_TRUE(transfer());
    const std::vector<std::string> whole = rows("TmpTesD", 1, {"usr_codstg", "numeprotoc"});
    ASSERT_FALSE(whole.empty());
    std::string inodes;
    for (const kesmo::transfer::WorkTable& t : kesmo::transfer::workTables())
        inodes += (inodes.empty() ? "" : " ") + std::to_string(base::fileInfo(dir_ / (t.name + ".DBF")).inode);
    struct Case {
        const char* what;
        const char* record;  // written by hand; none: a killed transfer's own
        const char* told;
    };
    for (const Case& c : {Case{"tables held elsewhere", nullptr,
                               "Trasferimento ordini: Un trasferimento ordini interrotto non si e' potuto sistemare:\r\n"
                               "i suoi archivi di lavoro sono in uso su un'altra postazione.\r\nChiuderli ovunque, poi "
                               "riprovare."},
                          Case{"record set aside", "programma=sigla2quivo\npostazione=PC\npassaggio=../../x\n",
                               "Trasferimento ordini: Un trasferimento ordini interrotto ha lasciato il record "
                               "QSAVE_PC_0BADF00D.TXT,\r\nche non si puo' eseguire (nella riga passaggio "}}) {
        SCOPED_TRACE(c.what);
        table::closeAll();
        std::unique_ptr<testsupport::LockHolder> other;
        if (c.record) {
            testsupport::writeFile(dir_ / "QSAVE_PC_0BADF00D.TXT", c.record);
        } else {
            shell::IntentRecord killed;
            ASSERT_TRUE(killed.begin("sigla2quivo", {{"passaggio", "0123456789ABCDEF"}, {"passo", "estrazione"},
                                                     {"tabelle", inodes}}));
            killed.keep();
            other = std::make_unique<testsupport::LockHolder>("TmpTesD", 1);
            ASSERT_TRUE(other->locked());
        }
        const std::string anam = file("TmpAnaM.DBF");
        hl.answer(Answer::Ok);   // the refusal
        ASSERT_TRUE(transfer());
        EXPECT_EQ(boxTexts().back().rfind(c.told, 0), 0u) << boxTexts().back();
        EXPECT_EQ(file("TmpAnaM.DBF"), anam);
        EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 1);
        if (other) other.reset();
        else std::filesystem::remove(dir_ / "QSAVE_PC_0BADF00D.TXT");
        answersOfACompleteRun();
        ASSERT_TRUE(transfer());
        EXPECT_EQ(boxTexts().back(), "Trasferimento Ordini: Trasferimento Ordini Completato.");
        EXPECT_EQ(rows("TmpTesD", 1, {"usr_codstg", "numeprotoc"}), whole);
        EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
    }
}

// A power cut right after the transfer was told done, losing the removals
// since or every change of the folder's names since its last sync: the
// orders it posted stand, its record is gone and the next start empties
// nothing.
TEST_P(SiglaTransferTest, ATransferToldDoneStandsAfterAPowerCut) {
    using Names = testsupport::PowerCut::Names;
    for (const Names names : {Names::RemovalsLost, Names::SinceFolderSync}) {
        SCOPED_TRACE("names lost: " + std::to_string(static_cast<int>(names)));
        table::closeAll();
        std::vector<std::string> posted;
        {
            testsupport::PowerCut power(dir_.path(), names);
            answersOfACompleteRun();
            ASSERT_TRUE(transfer());
            ASSERT_EQ(boxTexts().back(), "Trasferimento Ordini: Trasferimento Ordini Completato.");
            posted = rows("Q_RIORD", 1, {"ORDINE", "ITEM", "COD_ART", "QUANTIT"});
            power.cut();
        }
        EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
        const std::size_t boxes = boxTexts().size();
        shell::recoverIntents();
        EXPECT_EQ(boxTexts().size(), boxes);
        EXPECT_EQ(rows("Q_RIORD", 1, {"ORDINE", "ITEM", "COD_ART", "QUANTIT"}), posted);
    }
}

// A transfer killed while it made its work tables, then the start killed at
// each of its writes, then a third start: each round leaves no record, no
// work folder, no side name, and the work tables made again empty, each
// opening with its index whole. And a record of the release before (no work
// folder) whose start was stopped with a table under its side name: the
// table there goes and the work tables are made again empty. A file of another inode put under the side
// name after the kill, or a link there to the table moved elsewhere, is
// nothing of the record's: it stays, and so does what the link names.
TEST_P(SiglaTransferTest, AStartKilledInTheMiddleOfARemovalLeavesNothingOfTheTableAfterTheNext) {
    testsupport::leavesBrokenBooks("a transfer killed half-way is settled by the start the test runs", "salvataggio interrotto: QSAVE_");
    answersOfACompleteRun();
    ASSERT_TRUE(transfer());
    table::closeAll();
    const testsupport::FolderSnapshot transferred(dir_.path(), "transferred");
    const auto inodes = [&] {
        std::string out;
        for (const kesmo::transfer::WorkTable& t : kesmo::transfer::workTables())
            out += (out.empty() ? "" : " ") + std::to_string(base::fileInfo(dir_ / (t.name + ".DBF")).inode);
        return out;
    };
    const auto killedRecord = [&](shell::IntentLines more) {
        shell::IntentLines lines{{"passaggio", "0123456789ABCDEF"}, {"passo", "estrazione"}, {"tabelle", inodes()}};
        lines.insert(lines.end(), more.begin(), more.end());
        shell::IntentRecord killed;
        EXPECT_TRUE(killed.begin("sigla2quivo", lines));
        killed.keep();
    };
    const auto workFolders = [&] {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir_.path()))
            if (e.path().filename().string().rfind(".trasferimento-", 0) == 0) out.push_back(e.path().filename().string());
        return out;
    };
    const auto emptyTables = [&] {
        for (const kesmo::transfer::WorkTable& t : kesmo::transfer::workTables())
            EXPECT_EQ(recordCount(t.name), 0u) << t.name;
        expectIndexed();
    };
    // The tables as a killed transfer left them, with its record naming its
    // work folder (the restore gives every file a new inode).
    const auto killedTransfer = [&] {
        transferred.restore();
        constexpr const char* kFolder = ".trasferimento-";
        ASSERT_TRUE(table::makeWorkFolder(dir_.path(), kFolder, {}, nullptr, [&](const std::filesystem::path& f) {
            killedRecord({{"gettone", table::workFolderToken(f, kFolder)},
                          {"cartella", std::to_string(base::fileInfo(f).inode)}});
            return true;
        }));
    };
    const testsupport::StartKills run = testsupport::startKilledAtEachWrite(killedTransfer, [&] {
        EXPECT_TRUE(workFolders().empty()) << ::testing::PrintToString(workFolders());
        EXPECT_TRUE(testsupport::sideNames(dir_.path()).empty());
        emptyTables();
    });
    std::printf("transfer: the start killed at %d writes\n", run.kills);
    EXPECT_GT(run.kills, 0);

    using testsupport::AtSideName;
    for (const AtSideName::Kind kind : AtSideName::kKinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        transferred.restore();
        const std::filesystem::path first = dir_ / (kesmo::transfer::workTables().front().name + ".DBF");
        killedRecord({});
        const std::filesystem::path aside = table::removedName(first, base::fileInfo(first).inode);
        std::filesystem::rename(first, aside);
        const AtSideName at(kind, aside, dir_.path().parent_path() / "spostato.dbf");
        hl.answer(Answer::Ok);  // the start tells
        shell::recoverIntents();
        EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
        at.expectAfterTheStart();
        emptyTables();
    }
}

// The power cut at each write of a transfer (a write in five), under
// each way a cut loses the folder's names, then the next start: no record,
// no work folder, every index sound, the books agreeing, and the work tables
// whole as the extraction left them or all made again empty, never half.
TEST_P(SiglaTransferTest, APowerCutAtEachWriteOfATransferLeavesItWholeOrNone) {
    testsupport::leavesBrokenBooks("a transfer cut half-way is settled by the start the test runs", "salvataggio interrotto: QSAVE_");
    ASSERT_EQ(std::filesystem::absolute(dir_.path()), std::filesystem::current_path());
    answersOfACompleteRun();
    ASSERT_TRUE(transfer());
    std::vector<std::size_t> whole;
    for (const kesmo::transfer::WorkTable& t : kesmo::transfer::workTables()) whole.push_back(recordCount(t.name));
    table::closeAll();
    for (const kesmo::transfer::WorkTable& t : kesmo::transfer::workTables())
        std::filesystem::remove(dir_ / (t.name + ".DBF"));
    const testsupport::FolderSnapshot before(dir_.path(), "before");
    int emptied = 0, kept = 0;
    const int cuts = testsupport::powerCutAtEachWrite(
        before,
        [&] {
            answersOfACompleteRun();
            transfer();
        },
        [&] {
            for (const auto& e : std::filesystem::directory_iterator(dir_.path()))
                EXPECT_NE(e.path().filename().string().rfind(".trasferimento-", 0), 0u) << e.path();
            if (!std::filesystem::exists(dir_ / "TmpTesD.DBF")) return;  // cut before the tables were made
            std::vector<std::size_t> now;
            for (const kesmo::transfer::WorkTable& t : kesmo::transfer::workTables())
                now.push_back(std::filesystem::exists(dir_ / (t.name + ".DBF")) ? recordCount(t.name) : 0u);
            table::closeAll();
            const bool empty = std::all_of(now.begin(), now.end(), [](std::size_t n) { return n == 0; });
            EXPECT_TRUE(empty || now == whole) << ::testing::PrintToString(now);
            emptied += empty;
            kept += !empty;
        },
        5);
    std::printf("transfer: the power cut at %d writes, %d emptied, %d whole\n", cuts, emptied, kept);
    EXPECT_GT(cuts, 3);
}

// What the ERP's server sends is checked at the door: texts come in the
// tables' code page with their control characters blanked; a number that
// does not fit its 13 columns stops the transfer before anything is posted,
// naming the table, the row and the column.
TEST_P(SiglaTransferTest, ServerTextsLoseTheirControlsAndANumberTooWideStopsTheTransfer) {
    source("ANAMAGA", {{{"codice", "MOD0010TES1AA"}, {"descrizion", "Riga\r\nfalsa\tperch\u00e9"}, {"controven", "ABITI"}}});
    answersOfACompleteRun();
    ASSERT_TRUE(transfer());
    const std::vector<std::string> articles = rows("TmpAnaM", 1, {"codice", "descrizion"});
    EXPECT_NE(std::find(articles.begin(), articles.end(), "MOD0010TES1AA|Riga  falsa perch\x82"), articles.end())
        << ::testing::PrintToString(articles);
    const std::vector<std::string> orders = rows("Q_RIORD", 1, {"ORDINE", "ITEM", "COD_ART", "QUANTIT"});

    source("MOVIMAG", {{{"numero", "0000002"}, {"riga", "00001"}, {"articolo", "MOD0002TES2AB"}, {"quantita", "12345678901"}}});
    hl.answer(Answer::Ok);   // the break-off
    ASSERT_TRUE(transfer());
    const std::string box = boxTexts().back();
    EXPECT_EQ(box.rfind("Trasferimento ordini: Problemi con la creazione dei file DBF:\r\nMOVIMAG, riga ", 0), 0u) << box;
    EXPECT_NE(box.find(", colonna QUANTITA: "), std::string::npos) << box;
    EXPECT_NE(box.find(" non sta in 13 caratteri con 2 decimali"), std::string::npos) << box;
    EXPECT_EQ(rows("Q_RIORD", 1, {"ORDINE", "ITEM", "COD_ART", "QUANTIT"}), orders);
}

TEST_P(SiglaTransferTest, AMissingDataSourceSaysSoAndPostsNothing) {
    setPublic("sys_siglaComDsn", "NESSUNA");
    hl.answer(Answer::Ok);   // the message
    ASSERT_TRUE(transfer());
    EXPECT_EQ(boxTexts().back(), "Trasferimento ordini: Non e' stata stabilita la connessione con il server.");
    EXPECT_EQ(recordCount("TmpTesD"), 0u);   // re-created empty
    EXPECT_EQ(recordCount("Q_ORDINI"), 2u);
    for (const std::string& t : boxTexts()) EXPECT_EQ(t.find(testsupport::ClusterServer::kPassword), std::string::npos);
}

TEST_P(SiglaTransferTest, TheLocalModePostsTheLastExtractionAgainWithoutTheServer) {
    answersOfACompleteRun();
    ASSERT_TRUE(transfer());
    const std::vector<std::string> before = rows("Q_RIORD", 1, {"ORDINE", "ITEM", "COD_ART", "QUANTIT"});
    table::closeAll();
    ASSERT_EQ(table::use("Q_RIORD", table::OpenMode::Exclusive), table::OpenResult::Ok);
    table::current()->zap();
    table::closeAll();
    // What stands at two index names is not the tables' index: a file of
    // someone else's, another table's index. Each is replaced.
    testsupport::writeFile(dir_ / "TmpMovM.CDX", "altro");
    std::filesystem::copy_file(dir_ / "TmpDesL.CDX", dir_ / "TmpAgen.CDX", std::filesystem::copy_options::overwrite_existing);
    setPublic("sys_siglaDsn", "NESSUNA");
    setPublic("sys_utnr", "000");
    keys({event::K_ENTER});   // past the season, to the local mode's box
    type("X");
    answersOfACompleteRun();
    ASSERT_TRUE(transfer());
    EXPECT_EQ(boxTexts().back(), "Trasferimento Ordini: Trasferimento Ordini Completato.");
    EXPECT_EQ(rows("Q_RIORD", 1, {"ORDINE", "ITEM", "COD_ART", "QUANTIT"}), before);
    expectIndexed();
}

INSTANTIATE_TEST_SUITE_P(Engines, SiglaTransferTest, ::testing::Values(Engine::File, Engine::Server), engineName);

} // namespace
