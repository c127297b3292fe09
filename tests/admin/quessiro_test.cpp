// The customer firm's loads end to end: price lists into the article master
// and the initial load of parties, articles and opening stock, each from a
// small source table; refused records, a busy table, a process killed while
// staging or while the files take their places; what was written read back
// by an independent DBF reader.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <map>

#include "admin/backup.hpp"
#include "admin/quessiro.hpp"
#include "admin/staged_tables.hpp"
#include "dictionary/own_names.hpp"
#include "desk_fixture.hpp"
#include "platform/macro/functions.hpp"
#include "support/books_check.hpp"
#include "support/refused_names.hpp"
#include "support/workstations.hpp"

using namespace event;
using base::Value;
using window::Answer;
namespace fs = std::filesystem;

namespace {

const std::vector<table::FieldDef> kPriceList{
    {"COD_ART", 'C', 20, 0}, {"DESCRIZ", 'C', 34, 0}, {"DESCRI2", 'C', 34, 0}, {"UNIMIS", 'C', 2, 0},
    {"PREZZO", 'N', 14, 4},  {"PREZZOI", 'N', 14, 4}, {"SCONTO", 'N', 6, 2},   {"SERIAL", 'C', 30, 0},
    {"PESO", 'N', 16, 3},    {"LISTINO", 'C', 4, 0},  // wider than ours, and a field of the supplier's own
};

const std::vector<table::FieldDef> kParties{
    {"ANTIPCON", 'C', 1, 0},  {"ANCODICE", 'C', 8, 0},  {"ANDESCRI", 'C', 40, 0}, {"ANINDIRI", 'C', 35, 0},
    {"AN___CAP", 'C', 8, 0},  {"ANLOCALI", 'C', 30, 0}, {"ANPROVIN", 'C', 2, 0},  {"ANTELEFO", 'C', 18, 0},
    {"ANTELFAX", 'C', 18, 0}, {"ANNUMCEL", 'C', 18, 0}, {"AN_EMAIL", 'C', 50, 0}, {"ANPARIVA", 'C', 12, 0},
    {"ANCODFIS", 'C', 16, 0}, {"ANNAZION", 'C', 3, 0},  {"ANCODPAG", 'C', 5, 0},  {"AN__IBAN", 'C', 34, 0},
    {"DDNOMDES", 'C', 40, 0},
};

const std::vector<table::FieldDef> kArticles{
    {"COD_ART", 'C', 20, 0}, {"DESCRIZ", 'C', 40, 0}, {"UNIMIS", 'C', 2, 0}, {"GIACENZ", 'N', 12, 3}};

} // namespace

class QuessiroTest : public DeskTest {
protected:
    void SetUp() override {
        DeskTest::SetUp();
        setPublic("sys_utnr", "000");
        for (const char* t : {"Q_DIBASE", "Q_TABE01", "MAGAZZ"}) makeTable(t);
        makeTable("Q_ARTICO", {{{"COD_ART", "A1"}, {"DESCRIZ", "Vite vecchia"}, {"SCONTO3", 10.0}, {"SCONTO4", 5.0},
                                {"COD_IVA", "10"}, {"COSTO", 1.25}, {"GIACENZ", 4.0}, {"CARICHI", 4.0}},
                               {{"COD_ART", "B2"}, {"DESCRIZ", "Dado"}, {"PREZZO", 0.3}}});
        makeTable("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "VECCHIO"}, {"RAG_SOC", "Cliente di prima"}}});
        makeTable("Q_MOVMAG", {{{"ANNOMAG", "2025"}, {"NUM_MAG", "000001"}, {"COD_ART", "A1"}, {"QUANTIT", 4.0}}});
        table::closeAll();
    }
    void source(const std::string& name, const std::vector<table::FieldDef>& fields, const std::vector<Row>& rows) {
        ASSERT_TRUE(table::create(name, fields));
        appendRows(name, rows);
        table::closeAll();
    }
    // Every file of the folder but the screen log's, with its bytes.
    std::map<std::string, std::string> folderFiles() {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::directory_iterator(dir_.path()))
            if (e.is_regular_file() && e.path().filename() != "LOGFILE.DBF" && e.path().filename() != "LOGFILE.CDX")
                out[e.path().filename().string()] = file(e.path().filename().string());
        return out;
    }
    bool noScratchFolder() {
        for (const auto& e : fs::directory_iterator(dir_.path()))
            if (e.is_directory() && e.path().filename().string()[0] == '.') return false;
        return true;
    }
    // Fields of the records of a table as an independent reader sees them,
    // one line per record in file order: "F=V|F=V...".
    std::vector<std::string> readBack(const std::string& table, const std::string& fields) {
        const fs::path script = dir_.path().parent_path() / (dir_.path().filename().string() + "-read.py");
        int status = 0;
        std::string text;
        const auto out = testsupport::pythonKeyValues(script, R"(
import sys, dbfread
name, fields = sys.argv[1].split(';')
t = dbfread.DBF(name, load=True, char_decode_errors='strict')
for i, r in enumerate(t.records):
    print('%04d=%s' % (i, '|'.join('%s=%s' % (f, r[f]) for f in fields.split(','))))
)", (dir_.path() / (table + ".DBF")).string() + ";" + fields, status, &text);
        EXPECT_EQ(status, 0) << text;
        fs::remove(script);
        std::vector<std::string> lines;
        for (const auto& [k, v] : out) lines.push_back(v);
        return lines;
    }
    // Runs `program` at another workstation killed at its n-th table write,
    // for n from 1 by `step`, until a run ends by itself: after each kill the
    // folder must be as `before`. How many runs were killed.
    int killAtWrites(const char* program, long step, const std::map<std::string, std::string>& before,
                     const std::function<void()>& script) {
        int killed = 0;
        for (long n = 1; n < 5000; n += step) {
            const bool died = testsupport::runUntilKilled([&](testsupport::KillingFileSystem& fs) {
                script();
                fs.arm(n);
                macro::callFunction(program);
            });
            if (!died) break;
            ++killed;
            EXPECT_EQ(folderFiles(), before) << "killed at write " << n;
            if (folderFiles() != before) break;
        }
        return killed;
    }
    bool indexSound(const std::string& name) {
        EXPECT_EQ(table::use(name), table::OpenResult::Ok);
        const bool ok = table::current()->indexConsistent();
        table::closeAll();
        return ok;
    }
    std::vector<Row> fennavikRows() {
        return {{{"COD_ART", "A1"}, {"DESCRIZ", "Vite M6"}, {"DESCRI2", "zincata"}, {"UNIMIS", "PZ"},
                 {"PREZZO", 0.12}, {"PREZZOI", 0.1464}, {"SCONTO", 5.0}, {"SERIAL", "S-1"}, {"PESO", 0.004}},
                {{"COD_ART", "N1"}, {"DESCRIZ", "Rondella"}, {"UNIMIS", "PZ"}, {"PREZZO", 0.05}},
                {{"COD_ART", ""}, {"DESCRIZ", "senza codice"}},
                {{"COD_ART", "N1"}, {"DESCRIZ", "Rondella piana"}, {"UNIMIS", "PZ"}, {"PREZZO", 0.06}},
                {{"COD_ART", "N2"}, {"DESCRIZ", "Fuori misura"}, {"PESO", 9999999999.0}}};
    }
};

TEST_F(QuessiroTest, APriceListCreatesAndOverwritesArticles) {
    source("FN16DBF", kPriceList, fennavikRows());
    hl.answer(Answer::Yes);
    keys({K_SPACE});  // the progress window's closing pause
    hl.answer(Answer::Ok);
    EXPECT_TRUE(run("Quessiro_fennavik"));
    ASSERT_EQ(hl.messageBoxes().size(), 2u);
    EXPECT_EQ(boxText(hl.messageBoxes()[0].text), "Importo FENNAVIK per QUESSIRO?");
    EXPECT_EQ(boxText(hl.messageBoxes()[1].text),
              "Articoli NEW:        1;Articoli MOD:        2;;Record scartati: 2;FN16DBF record 3: codice articolo "
              "vuoto;FN16DBF record 5: PESO fuori misura (9999999999)");
    EXPECT_EQ(readBack("Q_ARTICO", "COD_ART,DESCRIZ,DESCRI2,UNIMIS,PREZZO,PREZZOI,SCONTO,SERIAL,PESO,SCONTO3,SCONTO4,"
                                   "COD_IVA,COSTO"),
              (std::vector<std::string>{
                  // A1 keeps its own discounts, VAT code and cost.
                  "COD_ART=A1|DESCRIZ=Vite M6|DESCRI2=zincata|UNIMIS=PZ|PREZZO=0.12|PREZZOI=0.1464|SCONTO=5.0|"
                  "SERIAL=S-1|PESO=0.004|SCONTO3=10.0|SCONTO4=5.0|COD_IVA=10|COSTO=1.25",
                  "COD_ART=B2|DESCRIZ=Dado|DESCRI2=|UNIMIS=|PREZZO=0.3|PREZZOI=None|SCONTO=None|SERIAL=|PESO=None|"
                  "SCONTO3=None|SCONTO4=None|COD_IVA=|COSTO=None",
                  // N1 new, then changed by the later record of the same code.
                  "COD_ART=N1|DESCRIZ=Rondella piana|DESCRI2=|UNIMIS=PZ|PREZZO=0.06|PREZZOI=0.0|SCONTO=0.0|"
                  "SERIAL=|PESO=0.0|SCONTO3=50.0|SCONTO4=3.0|COD_IVA=22|COSTO=None",
              }));
    EXPECT_TRUE(indexSound("Q_ARTICO"));
    EXPECT_TRUE(noScratchFolder());
    EXPECT_EQ(recordCount("Q_MOVMAG"), 1u);  // no stock movement
}

TEST_F(QuessiroTest, TheTwinListLeavesTheSecondDiscountAndAnEmptyListCountsNothing) {
    source("MV16DBF", kPriceList, {{{"COD_ART", "M1"}, {"DESCRIZ", "Chiodo"}}});
    hl.answer(Answer::Yes);
    keys({K_SPACE});
    hl.answer(Answer::Ok);
    EXPECT_TRUE(run("Quessiro_marveta"));
    EXPECT_EQ(boxText(hl.messageBoxes().back().text), "Articoli NEW:        1;Articoli MOD:        0");
    EXPECT_EQ(readBack("Q_ARTICO", "COD_ART,SCONTO3,SCONTO4,COD_IVA").back(),
              "COD_ART=M1|SCONTO3=50.0|SCONTO4=None|COD_IVA=22");

    fs::remove(dir_.path() / "MV16DBF.DBF");
    source("MV16DBF", kPriceList, {});
    hl.answer(Answer::Yes);
    keys({K_SPACE});
    hl.answer(Answer::Ok);
    EXPECT_TRUE(run("Quessiro_marveta"));
    EXPECT_EQ(boxText(hl.messageBoxes().back().text), "Articoli NEW:        0;Articoli MOD:        0");
}

TEST_F(QuessiroTest, RefusedRunsChangeNothing) {
    const auto before = folderFiles();
    hl.answer(Answer::No);  // declined
    EXPECT_FALSE(run("Quessiro_fennavik"));
    hl.answer(Answer::Yes);  // no source in the folder
    hl.answer(Answer::Ok);
    EXPECT_FALSE(run("Quessiro_fennavik"));
    EXPECT_EQ(boxText(hl.messageBoxes().back().text), "Archivio FN16DBF non trovato nella cartella dei dati.");
    EXPECT_EQ(folderFiles(), before);

    // A source without one of the fields read.
    std::vector<table::FieldDef> lacking = kPriceList;
    lacking.erase(lacking.begin() + 8);  // PESO
    source("FN16DBF", lacking, {{{"COD_ART", "Z9"}}});
    const auto withSource = folderFiles();
    hl.answer(Answer::Yes);
    hl.answer(Answer::Ok);
    EXPECT_FALSE(run("Quessiro_fennavik"));
    EXPECT_EQ(boxText(hl.messageBoxes().back().text),
              "Il listino FN16DBF non ha i campi attesi: PESO.;;Nessun articolo e' stato importato.");
    EXPECT_EQ(folderFiles(), withSource);
    EXPECT_TRUE(noScratchFolder());
}

// The work folder and the old files' second names go through the engine's
// file system: one it refuses is told and the tables stay as they were.
TEST_F(QuessiroTest, AWorkFolderOrALinkTheFileSystemRefusesIsToldAndChangesNothing) {
    using testsupport::RefusedNames;
    source("FN16DBF", kPriceList, fennavikRows());
    const auto before = folderFiles();
    const struct {
        RefusedNames::Kind kind;
        const char* part;
        bool loaded;  // the load ran (and its progress window paused at its close)
        std::string told;
    } cases[] = {
        {RefusedNames::Kind::Folder, ".importazione-", false, "Cartella di lavoro non creabile in " + dir_.path().string()},
        {RefusedNames::Kind::Link, "Q_ARTICO.DBF", true, "File non sostituibile: Q_ARTICO.DBF"},
    };
    for (const auto& c : cases) {
        auto refusing = std::make_shared<RefusedNames>(c.kind, c.part);
        table::setFileSystem(refusing);
        hl.answer(Answer::Yes);
        if (c.loaded) keys({K_SPACE});
        hl.answer(Answer::Ok);
        EXPECT_FALSE(run("Quessiro_fennavik")) << c.part;
        table::setFileSystem(nullptr);
        EXPECT_EQ(refusing->refused(), 1) << c.part;
        EXPECT_EQ(boxText(hl.messageBoxes().back().text), c.told + ";;Nessun archivio e' stato cambiato.");
        EXPECT_EQ(folderFiles(), before) << c.part;
        EXPECT_TRUE(noScratchFolder()) << c.part;
    }
}

TEST_F(QuessiroTest, ABusyArticleMasterIsGivenUp) {
    source("FN16DBF", kPriceList, fennavikRows());
    const auto before = folderFiles();
    testsupport::LockHolder other("Q_ARTICO", 1);
    ASSERT_TRUE(other.locked());
    hl.answer(Answer::Yes);
    keys({K_ESC});          // the user gives the retries up
    hl.answer(Answer::Ok);  // and is told the table is busy
    EXPECT_FALSE(run("Quessiro_fennavik"));
    other.release();
    EXPECT_EQ(folderFiles(), before);
    EXPECT_TRUE(noScratchFolder());
}

// Killed after the first file took its place, the next start puts it back;
// killed at any write of the load, the article master stays byte for byte as
// it was.
TEST_F(QuessiroTest, AKilledLoadLeavesTheTablesAsTheyWere) {
    source("FN16DBF", kPriceList, fennavikRows());
    const auto before = folderFiles();
    const pid_t pid = fork();
    if (pid == 0) {
        admin::setRestoreStepHook([](std::size_t n) {
            if (n == 1) std::raise(SIGKILL);
        });
        hl.answer(Answer::Yes);
        keys({K_SPACE});
        hl.answer(Answer::Ok);
        macro::callFunction("Quessiro_fennavik");
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_NE(folderFiles(), before);  // the new data file in place, the old index
    admin::finishInterruptedRestore();
    EXPECT_EQ(folderFiles(), before);

    // Killed at each write of the load in turn, until one runs to its end.
    EXPECT_GT(killAtWrites("Quessiro_fennavik", 1, before,
                           [&] {
                               hl.answer(Answer::Yes);
                               keys({K_SPACE});
                               hl.answer(Answer::Ok);
                           }),
              2);
    EXPECT_EQ(readBack("Q_ARTICO", "COD_ART"),
              (std::vector<std::string>{"COD_ART=A1", "COD_ART=B2", "COD_ART=N1"}));
    EXPECT_TRUE(indexSound("Q_ARTICO"));
    EXPECT_TRUE(noScratchFolder());
}

// What stopped loads left behind is cleared by the next one, but not the
// work folder of a load under way at another workstation, nor a folder of
// the work folders' name that no record proves (a colleague's renamed to it,
// or an earlier version's): it stays with its files.
TEST_F(QuessiroTest, LeftOverWorkFoldersAndOneInUse) {
    source("FN16DBF", kPriceList, fennavikRows());
    const fs::path stale = dir_.path() / ".importazione-vecchi", busy = dir_.path() / ".importazione-altrui";
    fs::create_directory(stale);
    testsupport::writeFile(stale / "Q_ARTICO.DBF", "mezza copia");
    int toChild[2], toParent[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(toParent), 0);
    const pid_t other = fork();
    if (other == 0) {
        fs::create_directory(busy);
        const int fd = ::open((busy / ".in-uso").c_str(), O_RDWR | O_CREAT, 0644);
        struct flock l {};
        l.l_type = F_WRLCK;
        l.l_whence = SEEK_SET;
        char c = ::fcntl(fd, F_SETLK, &l) == 0 ? 'L' : 'E';
        (void)!write(toParent[1], &c, 1);
        (void)!read(toChild[0], &c, 1);
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(toParent[0], &c, 1), 1);
    ASSERT_EQ(c, 'L');
    hl.answer(Answer::Yes);
    keys({K_SPACE});
    hl.answer(Answer::Ok);
    EXPECT_TRUE(run("Quessiro_fennavik"));
    EXPECT_EQ(testsupport::readFile(stale / "Q_ARTICO.DBF"), "mezza copia");
    EXPECT_TRUE(fs::exists(busy));
    (void)!write(toChild[1], &c, 1);
    int status = 0;
    waitpid(other, &status, 0);
    for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]}) close(fd);
}

// A load killed with its copies staged leaves its work folder; before the
// next load clears it, another user renames it away and renames a folder of
// theirs (a copy of its record in it) to its name in the moment between the
// look and the removal: the folder the next load opens is theirs, not the
// one the record proves, and everything in it stays.
TEST_F(QuessiroTest, AFolderSwappedInBeforeTheNextLoadClearsTheKilledOnesIsLeftAlone) {
    int toParent[2];
    ASSERT_EQ(pipe(toParent), 0);
    const pid_t child = fork();
    if (child == 0) {
        admin::StagedTables staged;
        char c = staged.stage("Q_ARTICO") ? 'S' : 'E';
        (void)!write(toParent[1], &c, 1);
        pause();
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(toParent[0], &c, 1), 1);
    ASSERT_EQ(c, 'S');
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    for (int fd : toParent) close(fd);
    fs::path left;
    for (const auto& e : fs::directory_iterator(dir_.path()))
        if (e.is_directory() && e.path().filename().string().rfind(dict::kLoadWork, 0) == 0) left = e.path();
    ASSERT_FALSE(left.empty());
    const fs::path theirs = dir_.path() / "loro", moved = dir_.path() / "spostata";
    fs::create_directory(theirs);
    fs::copy_file(left / ".in-corso", theirs / ".in-corso");
    testsupport::writeFile(theirs / "MIO.DBF", "loro");
    struct SwapAtMark : table::FileSystemWrapper {
        std::function<void()> swap;
        std::unique_ptr<table::File> open(const std::string& path, bool create) override {
            if (swap && path.ends_with(".in-uso")) std::exchange(swap, nullptr)();
            return FileSystemWrapper::open(path, create);
        }
    };
    auto swapping = std::make_shared<SwapAtMark>();
    swapping->swap = [&] {
        fs::rename(left, moved);
        fs::rename(theirs, left);
    };
    table::setFileSystem(swapping);
    { admin::StagedTables next; }
    table::setFileSystem(nullptr);
    EXPECT_EQ(swapping->swap, nullptr) << "the swap came";
    EXPECT_EQ(testsupport::readFile(left / "MIO.DBF"), "loro");
    EXPECT_TRUE(fs::exists(left / ".in-corso"));
    EXPECT_TRUE(fs::exists(moved / "Q_ARTICO.DBF")) << "the killed load's folder, no longer at its name, is left";
    // Renamed back, it is cleared by the next load.
    fs::remove_all(left);
    fs::rename(moved, left);
    { admin::StagedTables next; }
    EXPECT_TRUE(noScratchFolder());
}

class InitialLoadTest : public QuessiroTest {
protected:
    void SetUp() override {
        QuessiroTest::SetUp();
        source("TEST_CLI", kParties,
               {{{"ANTIPCON", "C"}, {"ANCODICE", "C001"}, {"ANDESCRI", "Bar Sport"}, {"ANINDIRI", "Via Roma 1"},
                 {"AN___CAP", "20100"}, {"ANLOCALI", "Milano"}, {"ANPROVIN", "MI"}, {"ANCODFIS", "RSSMRA85T10A562S"},
                 {"ANPARIVA", "01234567890"}, {"ANNAZION", "IT"}, {"DDNOMDES", "Mario"}},
                {{"ANTIPCON", "C"}, {"ANCODICE", ""}, {"ANDESCRI", "Senza codice"}},
                {{"ANTIPCON", "C"}, {"ANCODICE", "C002"}, {"ANDESCRI", "Edicola"}, {"ANLOCALI", "Lodi"}},
                {{"ANTIPCON", "C"}, {"ANCODICE", "C001"}, {"ANDESCRI", "Doppione"}}});
        source("TEST_FOR", kParties,
               {{{"ANTIPCON", "F"}, {"ANCODICE", "F001"}, {"ANDESCRI", "Grossista"}, {"AN___CAP", "10100"},
                 {"ANLOCALI", "Torino"}},
                {{"ANTIPCON", "C"}, {"ANCODICE", "F002"}, {"ANDESCRI", "Tipo sbagliato"}}});
        source("TEST_ART", kArticles,
               {{{"COD_ART", "V1"}, {"DESCRIZ", "Vite"}, {"UNIMIS", "PZ"}, {"GIACENZ", 120.0}},
                {{"COD_ART", "V2"}, {"DESCRIZ", "Vite lunga"}, {"UNIMIS", "PZ"}, {"GIACENZ", 0.0}},
                {{"COD_ART", "V1"}, {"DESCRIZ", "Doppione"}, {"GIACENZ", 5.0}},
                {{"COD_ART", "V3"}, {"DESCRIZ", "Bullone"}, {"UNIMIS", "KG"}, {"GIACENZ", 2.5}},
                {{"COD_ART", "V4"}, {"DESCRIZ", "Resto"}, {"GIACENZ", -3.0}}});
    }
    void confirm() {
        hl.answer(Answer::Yes);
        keys({K_SPACE});
        hl.answer(Answer::Ok);
    }
};

TEST_F(InitialLoadTest, PartiesArticlesAndOpeningStock) {
    confirm();
    EXPECT_TRUE(run("QUESSIRO_old"));
    EXPECT_EQ(boxText(hl.messageBoxes().back().text),
              "Fatto;;Record scartati: 4;TEST_CLI record 2: codice vuoto;TEST_CLI record 4: codice C001 gia' "
              "caricato dal record 1;TEST_FOR record 2: tipo \"C\" invece di \"F\";TEST_ART record 3: codice V1 "
              "gia' caricato dal record 1");
    EXPECT_EQ(readBack("Q_CLIENT", "TIPO,CODICE,RAG_SOC,BILANC,LOCALIT,COD_FIS,COD_FIX,CATST1,COD_IVA,INTERLO,"
                                   "DESTINA,DESLOCA,NOTE"),
              (std::vector<std::string>{
                  "TIPO=C|CODICE=C001|RAG_SOC=Bar Sport|BILANC=A|LOCALIT=20100 Milano|COD_FIS=01234567890|"
                  "COD_FIX=RSSMRA85T10A562S|CATST1=IT|COD_IVA=22|INTERLO=Mario|DESTINA=Bar Sport|"
                  "DESLOCA=20100 Milano|NOTE=N",
                  // No postcode: the town alone, without a leading blank.
                  "TIPO=C|CODICE=C002|RAG_SOC=Edicola|BILANC=A|LOCALIT=Lodi|COD_FIS=|COD_FIX=|CATST1=|COD_IVA=22|"
                  "INTERLO=|DESTINA=Edicola|DESLOCA=Lodi|NOTE=N",
                  "TIPO=F|CODICE=F001|RAG_SOC=Grossista|BILANC=P|LOCALIT=10100 Torino|COD_FIS=|COD_FIX=|CATST1=|"
                  "COD_IVA=22|INTERLO=|DESTINA=|DESLOCA=|NOTE=N",
              }));
    EXPECT_EQ(readBack("Q_ARTICO", "COD_ART,DESCRIZ,UNIMIS,GIACENZ"),
              (std::vector<std::string>{"COD_ART=V1|DESCRIZ=Vite|UNIMIS=PZ|GIACENZ=120.0",
                                        "COD_ART=V2|DESCRIZ=Vite lunga|UNIMIS=PZ|GIACENZ=None",
                                        "COD_ART=V3|DESCRIZ=Bullone|UNIMIS=KG|GIACENZ=2.5",
                                        "COD_ART=V4|DESCRIZ=Resto|UNIMIS=|GIACENZ=None"}));
    // One loading movement per positive stock, in the working year.
    EXPECT_EQ(readBack("Q_MOVMAG", "ANNOMAG,NUM_MAG,COD_ART,CAUSALE,QUANTIT,NMAG,DAT_MAG,ZZ"),
              (std::vector<std::string>{
                  "ANNOMAG=2026|NUM_MAG=000001|COD_ART=V1|CAUSALE=carico iniziale|QUANTIT=120.0|NMAG=00|"
                  "DAT_MAG=2026-12-19|ZZ=",
                  "ANNOMAG=2026|NUM_MAG=000002|COD_ART=V3|CAUSALE=carico iniziale|QUANTIT=2.5|NMAG=00|"
                  "DAT_MAG=2026-12-19|ZZ=",
              }));
    for (const char* t : {"Q_CLIENT", "Q_ARTICO", "Q_MOVMAG"}) EXPECT_TRUE(indexSound(t)) << t;
    const std::vector<std::string> findings = testsupport::booksFindings();
    EXPECT_TRUE(findings.empty()) << testsupport::booksReport(findings);
    EXPECT_TRUE(noScratchFolder());
}

TEST_F(InitialLoadTest, RefusedWhileDocumentsOrOthersNeedTheTables) {
    const auto before = folderFiles();
    setPublic("sys_utnr", "007");  // not the administrator
    hl.answer(Answer::Ok);
    EXPECT_FALSE(run("QUESSIRO_old"));
    EXPECT_EQ(boxText(hl.messageBoxes().back().text), "Importazione riservata all'amministratore.");
    setPublic("sys_utnr", "000");
    hl.answer(Answer::No);
    EXPECT_FALSE(run("QUESSIRO_old"));
    EXPECT_EQ(folderFiles(), before);

    // An invoice names the parties: nothing is emptied.
    makeTable("Q_FATTUR", {{{"ANNOFAT", "2026"}, {"NUM_FAT", "000001"}, {"TIPO", "C"}, {"CODICE", "VECCHIO"}}});
    table::closeAll();
    const auto withInvoice = folderFiles();
    hl.answer(Answer::Yes);
    hl.answer(Answer::Ok);
    EXPECT_FALSE(run("QUESSIRO_old"));
    EXPECT_EQ(boxText(hl.messageBoxes().back().text),
              "Ci sono documenti registrati (Testata Fatture):;clienti, fornitori e articoli a cui si riferiscono "
              "non si possono cancellare.;;Nessun archivio e' stato cambiato.");
    EXPECT_EQ(folderFiles(), withInvoice);
    fs::remove(dir_.path() / "Q_FATTUR.DBF");
    fs::remove(dir_.path() / "Q_FATTUR.CDX");

    // A source missing half-way (after the parties): nothing taken in.
    fs::remove(dir_.path() / "TEST_ART.DBF");
    const auto withoutArticles = folderFiles();
    hl.answer(Answer::Yes);
    keys({K_SPACE});
    hl.answer(Answer::Ok);
    EXPECT_FALSE(run("QUESSIRO_old"));
    EXPECT_EQ(boxText(hl.messageBoxes().back().text),
              "Archivio TEST_ART non trovato nella cartella dei dati.;;Nessun archivio e' stato cambiato.");
    EXPECT_EQ(folderFiles(), withoutArticles);
    EXPECT_TRUE(noScratchFolder());
}

TEST_F(InitialLoadTest, AKilledLoadLeavesTheBooksAsTheyWere) {
    EXPECT_GT(killAtWrites("QUESSIRO_old", 13, folderFiles(), [&] { confirm(); }), 3);
    EXPECT_EQ(readBack("Q_ARTICO", "COD_ART").size(), 4u);  // the run that ended loaded it whole
    const std::vector<std::string> findings = testsupport::booksFindings();
    EXPECT_TRUE(findings.empty()) << testsupport::booksReport(findings);
}
