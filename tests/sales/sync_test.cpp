// The invoice synchronisation of three sites (a server and two terminals, each
// a data folder of its own): exports, the server's merge and the imports
// checked table by table; the refusals by role, an import whose copy stops
// half-way, a folder in use elsewhere, incomplete and missing uploads.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>

#include "documents/documents_fixture.hpp"
#include "platform/base/data_path.hpp"
#include "platform/devices/registry.hpp"
#include "platform/event/clock.hpp"
#include "sales/sync.hpp"
#include "shell/arc_reset.hpp"
#include "shell/computer_time.hpp"
#include "shell/intent_record.hpp"
#include "support/books_check.hpp"
#include "support/interleaved.hpp"
#include "support/power_cut.hpp"
#include "support/start_kills.hpp"
#include "support/station_ini.hpp"
#include "support/temp_dir.hpp"
#include "support/workstations.hpp"
#include "support/whole_file_faults.hpp"

namespace fs = std::filesystem;
using window::Answer;

namespace {

// The file system refusing every exchange and rename onto the table of
// `name` (its data file, in any folder): as a share refuses a name taken by
// a folder, or a file it will not give up.
struct RefusedPlace : table::FileSystemWrapper {
    explicit RefusedPlace(std::string n) : name(std::move(n)) {}
    bool exchange(const std::string& a, const std::string& b) override {
        return !refuses(a) && !refuses(b) && FileSystemWrapper::exchange(a, b);
    }
    bool rename(const std::string& from, const std::string& to) override {
        return !refuses(to) && FileSystemWrapper::rename(from, to);
    }
    bool refuses(const std::string& path) {
        if (fs::path(path).filename() != name) return false;
        ++refused;
        return true;
    }
    std::string name;
    int refused = 0;
};

constexpr const char* kImported = "Importazione Archivi: Operazione eseguita con successo.;";
constexpr const char* kDone = "Sincronizzazione Archivi: Operazione eseguita con successo.;Gli archivi aggiornati sono "
                              "presenti nel server e;sono pronti per essere importati dai terminali.";
constexpr const char* kNothingBox = "Sincronizzazione Archivi: Sincronizzazione Abortita;Nessun archivio esportato per "
                                    "la sincronizzazione.";
constexpr const char* kLeftText = ";Esportazione interrotta dei terminali: 1.;I loro archivi restano per la "
                                  "prossima sincronizzazione.";

class SyncTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        shell::setComputerTime("10:42:17");
        for (const char* s : {"server", "t1", "t2"}) {
            fs::create_directories(site(s));
            ASSERT_TRUE(dict::createMissingTables(site(s)).failed.empty());
        }
        fs::create_directories(site("server") / "Temp");
        // Every terminal's workstation names the server's folder itself.
        station.set("percorsi", "sincro", site("server").string());
        // The server: invoice 1 (three rows), 2 (its own only), 3 (deleted
        // there), 4 (stamped as terminal 1's copy); an accompanying invoice's
        // due row under the key of invoice 1. Each document's amount is its
        // rows' and its due rows'.
        at("server", " ");
        makeTable("Q_FATTUR", {inv("000001", "2026120110:00:00", "server", 100),
                               inv("000002", "2026120111:00:00", "server", 20),
                               inv("000003", "2026120112:00:00", "server"),
                               inv("000004", "2026120113:00:00", "server")});
        table::closeAll();
        deleteRecords("Q_FATTUR", {testsupport::recordOfKey("Q_FATTUR", 1, "2026000003")});
        makeTable("Q_RIFATT", {row("000001", 1, "S1", 100), row("000001", 2, "S2"), row("000001", 3, "S3"),
                               row("000002", 1, "S1", 20), row("000004", 1, "S1")});
        accompanying("000001", 55);
        makeTable("Q_SCARIG", {due("000001", 1, "FT", 100), due("000001", 1, "FC", 55), due("000002", 1, "FT", 20)});
        makeTable("Q_ARTICO", {{{"COD_ART", "VITE"}, {"DESCRIZ", "Vite del server"}}});
        makeTable("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "ROSSI"}, {"RAG_SOC", "Rossi Mario"}}});
        makeTable("LISTINI", {{{"COD_ART", "VITE"}, {"CODICE", "ROSSI"}, {"PREZZO", 3.0}}});
        // Terminal 1: its own invoice, the server's invoice 3 still live and
        // invoice 4 at the same moment; an article of its own ("EXP").
        at("t1", "1");
        makeTable("Q_FATTUR", {inv("000003", "2026120112:00:00", "t1"), inv("000004", "2026120113:00:00", "t1"),
                               inv("100001", "2026121509:00:00", "t1", 10)});
        makeTable("Q_RIFATT", {row("000003", 1, "T1"), row("000004", 1, "T1"), row("100001", 1, "T1", 10)});
        accompanying("000009", 7);
        makeTable("Q_SCARIG", {due("100001", 1, "FT", 10), due("000009", 1, "FC", 7)});
        makeTable("Q_ARTICO", {{{"COD_ART", "CAMPIONE"}, {"CATEGOR", "EXP"}}, {{"COD_ART", "VITE"}}});
        // Terminal 2: a later copy of invoice 1 with two rows and two due
        // rows, and an invoice of its own.
        at("t2", "2");
        makeTable("Q_FATTUR", {inv("000001", "2026120510:00:00", "t2", 100), inv("200001", "2026121608:00:00", "t2", 5)});
        makeTable("Q_RIFATT", {row("000001", 1, "T2", 60), row("000001", 2, "T2", 40), row("200001", 1, "T2", 5)});
        makeTable("Q_SCARIG", {due("000001", 1, "FT", 60), due("000001", 2, "FT", 40), due("200001", 1, "FT", 5)});
    }
    void TearDown() override {
        shell::setComputerTime("");
        table::closeAll();
        base::setDataFolder(dir_.path());
        fs::current_path(dir_.path());
        DocumentTest::TearDown();
    }

    testsupport::StationIni station;
    fs::path site(const std::string& s) const { return dir_.path() / s; }
    fs::path exchange() const { return site("server") / "Temp"; }

    // Works in the data folder of site `s`, whose company record has the
    // series `serie` and which reaches the server through the setting.
    void at(const std::string& s, const std::string& serie) {
        at(s);
        makeTable("Q_TABE01", {{{"COD_DIT", "001"}, {"SERIEFT", serie}}});
        makeTable("Z_INI", {{{"CATEG", "SYSTEM"}, {"COD", "sincro"}, {"VALORE", site("server").string()}}});
        appendRows("USER", {{{"UTNR", "000"}}, {{"UTNR", "001"}}});
    }
    void at(const std::string& s) {
        table::closeAll();
        base::setDataFolder(site(s));
        fs::current_path(site(s));
    }

    static Row inv(const std::string& num, const std::string& stamp, const std::string& who, double importo = 0) {
        return header("2026", num, {{"TIMESTAMP", stamp}, {"CODICE", "ROSSI"}, {"TRASPOR", who}, {"IMPORTO", importo}});
    }
    static Row row(const std::string& num, int item, const std::string& who, double price = 0) {
        return line("2026", num, item, {{"DESCRIZ", who + " riga " + std::to_string(item)}, {"PREZZO", price}});
    }
    // The site's accompanying invoice `num` of one row of `amount`.
    void accompanying(const std::string& num, double amount) {
        makeTable("Q_FATACC", {{{"ANNOFAC", "2026"}, {"NUM_FAC", num}, {"TIPO", "C"}, {"CODICE", "ROSSI"},
                                {"IMPORTO", amount}}});
        makeTable("Q_RIFFAC", {{{"ANNOFAC", "2026"}, {"NUM_FAC", num}, {"ITEM", 1}, {"PREZZO", amount}}});
    }
    static Row due(const std::string& num, int item, const std::string& kind, double amount) {
        return {{"ANNOFAT", "2026"}, {"NUM_FAT", num}, {"ITEM", item}, {"TIPODOC", kind}, {"IMPO", amount}};
    }
    void deleteRecords(const std::string& name, std::initializer_list<std::uint32_t> recs) {
        table::closeAll();
        ASSERT_EQ(table::use(name, table::OpenMode::Exclusive), table::OpenResult::Ok);
        for (std::uint32_t r : recs) {
            table::current()->goTo(r);
            table::current()->deleteRecord();
        }
        table::closeAll();
    }

    // A table as lines of the fields asked for, in record order, deleted
    // records left out.
    std::vector<std::string> lines(const std::string& name, const std::vector<std::string>& fields) {
        std::vector<std::string> out;
        for (const Row& r : rowsOf(name, fields)) {
            std::string l;
            for (const auto& f : fields) {
                const base::Value& v = r.at(f);
                l += (l.empty() ? "" : " ") + (v.isNumber() ? base::Alltrim(base::Str(v.number(), 10, 0))
                                                            : base::Trim(v.text()));
            }
            out.push_back(l);
        }
        table::closeAll();
        return out;
    }
    std::vector<std::string> invoices() { return lines("Q_FATTUR", {"NUM_FAT", "TIMESTAMP", "TRASPOR"}); }
    std::vector<std::string> invoiceRows() { return lines("Q_RIFATT", {"NUM_FAT", "DESCRIZ"}); }
    // Sorted: the due rows of an invoice and of an accompanying invoice of one
    // number share their key, and which the file holds first is no matter.
    std::vector<std::string> dues() {
        std::vector<std::string> out = lines("Q_SCARIG", {"NUM_FAT", "ITEM", "TIPODOC", "IMPO"});
        std::sort(out.begin(), out.end());
        return out;
    }

    // The proof of a terminal's set of uploads beside them: left out of the
    // lists below (each export writes its own; its test looks at it).
    static bool uploadProof(const std::string& name) {
        return name.size() == 11 && name[0] == 'F' && name[1] >= '1' && name[1] <= '9' && name.substr(2) == "PROVA.TXT";
    }
    std::vector<std::string> files(const fs::path& folder) {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(folder))
            if (!uploadProof(e.path().filename().string())) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    std::map<std::string, std::string> tableFiles(const fs::path& folder) {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::directory_iterator(folder))
            if (e.is_regular_file() && !uploadProof(e.path().filename().string()))
                out[e.path().filename().string()] = testsupport::readFile(e.path());
        return out;
    }

    // The step's question answered Yes and every box after it OK.
    void run(std::string_view step, int boxes = 1) {
        hl.answer(Answer::Yes);
        answerOk(boxes);
        EXPECT_TRUE(sales::sync_proc(step));
        table::closeAll();
    }
    // The step run in a process of its own killed at its n-th write: whether
    // it was (false: the step ended before).
    // An exchange of two names counted as a name's change of the killing
    // file system, the kill coming before it: a rename of a name onto itself
    // (which changes nothing) takes the count.
    static void countExchanges(testsupport::KillingFileSystem& fs) {
        struct Counted : table::FileSystemWrapper {
            explicit Counted(std::shared_ptr<table::FileSystem> k) : FileSystemWrapper(k), killing(std::move(k)) {}
            bool exchange(const std::string& a, const std::string& b) override {
                killing->rename(a, a);
                return FileSystemWrapper::exchange(a, b);
            }
            std::shared_ptr<table::FileSystem> killing;
        };
        table::setFileSystem(std::make_shared<Counted>(std::shared_ptr<table::FileSystem>(&fs, [](table::FileSystem*) {})));
    }
    bool killedAt(std::string_view step, long n) {
        return testsupport::runUntilKilled([&](testsupport::KillingFileSystem& fs) {
            countExchanges(fs);
            fs.alsoAtNames();
            base::setWholeFileSteps(fs.wholeFileSteps());
            hl.answer(Answer::Yes);
            answerOk(1);
            fs.arm(n);
            sales::sync_proc(step);
        });
    }
    // Both terminals export.
    void exportBoth() {
        at("t1");
        run("export");
        at("t2");
        run("export");
    }
    // A message box as title and text, its line breaks written ";" as in the program.
    std::string box(std::size_t i) const {
        const auto& b = hl.messageBoxes()[i];
        std::string text = b.text;
        for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, ";");
        return b.title + ": " + text;
    }
    std::string lastBox() const { return hl.messageBoxes().empty() ? std::string() : box(hl.messageBoxes().size() - 1); }

    // The three invoice tables of the current folder, as lines.
    std::vector<std::vector<std::string>> invoiceTables() { return {invoices(), invoiceRows(), dues()}; }
    // The server's folder and the exchange folder as they stand, put back
    // byte for byte by restore (what came since, work folders too, goes).
    struct Kept {
        std::map<std::string, std::string> server, exchange;
    };
    Kept keep() {
        table::closeAll();
        return {tableFiles(site("server")), tableFiles(exchange())};
    }
    // `folder` put back byte for byte as `files` (what came since goes).
    void putBack(const fs::path& folder, const std::map<std::string, std::string>& files) {
        table::closeAll();
        for (const auto& e : fs::directory_iterator(folder)) fs::remove_all(e.path());
        for (const auto& [name, bytes] : files) testsupport::writeFile(folder / name, bytes);
    }
    // The next start, killed at its first write, then at its second ...
    // until one ends; then a start of its own.
    void startKilledAtEachWrite() {
        for (long m = 1; m < 60; ++m)
            if (!testsupport::runUntilKilled([&](testsupport::KillingFileSystem& fs) {
                    countExchanges(fs);
                    fs.alsoAtNames();
                    base::setWholeFileSteps(fs.wholeFileSteps());
                    fs.arm(m);
                    shell::recoverIntents({}, {}, false);
                }))
                break;
        shell::recoverIntents({}, {}, false);
        table::closeAll();
    }
    // The first write past which `past(write)` holds for every later one:
    // found by halving, from a stride that doubles.
    static long firstWritePast(const std::function<bool(long)>& past) {
        long low = 1, high = 64;
        while (!past(high)) low = high, high *= 2;
        while (high - low > 1) (past((low + high) / 2) ? high : low) = (low + high) / 2;
        return high;
    }
    // The lines of the record of `program` standing in the current folder
    // (empty when none stands).
    shell::IntentLines standing(const std::string& program) {
        const auto all = shell::intentsStanding(program);
        return all.empty() ? shell::IntentLines{} : all.front().lines;
    }
    // Both terminals' uploads merged on a started server: the server's
    // files before the merge, its tables before and after.
    struct MergedOnce {
        Kept fresh;
        std::vector<std::vector<std::string>> before, whole;
    };
    MergedOnce mergeOnce() {
        exportBoth();
        at("server");
        shell::recoverIntents({}, {}, false);
        table::closeAll();
        MergedOnce m{keep(), invoiceTables(), {}};
        run("sincro");
        m.whole = invoiceTables();
        return m;
    }
    // The merged tables imported at terminal 1, from a started folder: its
    // files before the import, its six tables before and after.
    struct ImportedOnce {
        std::map<std::string, std::string> fresh;
        std::vector<std::vector<std::string>> before, whole;
    };
    ImportedOnce importOnce() {
        at("t1");
        shell::recoverIntents({}, {}, false);
        table::closeAll();
        ImportedOnce i{tableFiles(site("t1")), terminalTables(), {}};
        run("import");
        EXPECT_EQ(lastBox(), kImported);
        i.whole = terminalTables();
        return i;
    }
    // The merge on a started server, a file of another inode ("messo dopo")
    // put at the name `put` of the exchange folder in the moment the merge
    // moves the upload `upload` away (between its look at the name and its
    // move): whether it was put.
    bool mergePuttingAsItTakesAway(const std::string& upload, const std::string& put) {
        struct PutBeforeMove : table::FileSystemWrapper {
            bool renameNew(const std::string& from, const std::string& to) override {
                if (!done && fs::path(from).filename() == upload && to.find(".via-") != std::string::npos) {
                    done = true;
                    testsupport::writeFile(put.string() + ".nuovo", "messo dopo");
                    fs::rename(put.string() + ".nuovo", put);
                }
                return FileSystemWrapper::renameNew(from, to);
            }
            std::string upload;
            fs::path put;
            bool done = false;
        };
        at("server");
        shell::recoverIntents({}, {}, false);
        table::closeAll();
        auto putting = std::make_shared<PutBeforeMove>();
        putting->upload = upload;
        putting->put = exchange() / put;
        table::setFileSystem(putting);
        run("sincro");
        table::setFileSystem(nullptr);
        return putting->done;
    }
    // Whether the merge's record stands at its renames.
    bool replacing() { return shell::lineOf(standing("sync_create"), "passo") == "sostituzione"; }
    // The first write a kill of the merge at which leaves its record naming
    // the merged tables (or the merge whole), from the folder `fresh`: found
    // by halving.
    long firstReplacingWrite(const Kept& fresh) {
        return firstWritePast([&](long n) {
            restore(fresh);
            const bool past = !killedAt("sincro", n) || replacing() || testsupport::recordsLeft("QSAVE_") == 0;
            table::closeAll();
            return past;
        });
    }
    // After a kill: each table of `folder` a standing record of a step
    // names has beside it its own index or none; the copy put in place never
    // the index the old table had, the old table never another one.
    void expectEachTableWithItsIndex(const fs::path& folder, const shell::IntentLines& recorded) {
        const std::pair<const char*, std::string> named[] = {{"Q_FATTUR", "fatture"}, {"Q_RIFATT", "righe"},
                                                             {"Q_SCARIG", "scadenze"}, {"LISTINI", "listini"},
                                                             {"Q_CLIENT", "clienti"}, {"Q_ARTICO", "articoli"}};
        for (const auto& [table, line] : named) {
            const std::string copy = shell::lineOf(recorded, line);
            const base::FileInfo index = base::fileInfo(folder / (std::string(table) + ".CDX"));
            if (copy.empty() || !index.exists()) continue;
            const bool copyInPlace = std::to_string(base::fileInfo(folder / (std::string(table) + ".DBF")).inode) == copy;
            EXPECT_NE(copyInPlace, std::to_string(index.inode) == shell::lineOf(recorded, "indice_" + line)) << table;
        }
    }
    // The next start of the server, itself killed at each of its writes,
    // settles the merge whole: no record, the merged tables `whole`, the
    // books clean, no work folder with files.
    void expectNextStartMergesWhole(const std::vector<std::vector<std::string>>& whole) {
        startKilledAtEachWrite();
        EXPECT_EQ(testsupport::recordsLeft("QSAVE_") + testsupport::recordsLeft("QSAVW_"), 0);
        EXPECT_EQ(invoiceTables(), whole);
        testsupport::expectBooksAgreeAfter("the next start");
        table::closeAll();
        expectNoWorkFolderWithFiles(site("server"));
    }
    // The next start, its boxes told, on a file system refusing every
    // exchange and rename onto the table file `name`: how often it refused.
    int startRefusing(const std::string& name) {
        auto refusing = std::make_shared<RefusedPlace>(name);
        table::setFileSystem(refusing);
        hl.answer(Answer::Ok);
        shell::recoverIntents({}, {}, true);
        table::closeAll();
        table::setFileSystem(nullptr);
        return refusing->refused;
    }
    // The six tables an import replaces, as lines.
    std::vector<std::vector<std::string>> terminalTables() {
        std::vector<std::vector<std::string>> out = invoiceTables();
        out.push_back(lines("LISTINI", {"COD_ART", "CODICE", "PREZZO"}));
        out.push_back(lines("Q_CLIENT", {"CODICE", "RAG_SOC"}));
        out.push_back(lines("Q_ARTICO", {"COD_ART", "DESCRIZ"}));
        return out;
    }
    // No work folder of a step in `folder` but one a kill left before its
    // record named it, empty.
    void expectNoWorkFolderWithFiles(const fs::path& folder) {
        for (const std::string& f : files(folder))
            if (f.rfind(".sincronia-", 0) == 0) {
                for (const std::string& in : files(folder / f)) EXPECT_EQ(in[0], '.') << f << "/" << in;
            }
    }

    // Terminal 1 exported, a work folder of another's planted in the
    // exchange folder (its own record, then `more`), an invoice written
    // since, then exported again: the uploads before and after.
    struct TwoExports {
        std::map<std::string, std::string> old, fresh;
        fs::path planted;
    };
    TwoExports exportTwiceBesideAnother(const std::string& more) {
        at("t1");
        run("export");
        TwoExports e{tableFiles(exchange()), {}, exchange() / ".sincronia-0123456789abcdef"};
        fs::create_directory(e.planted);
        testsupport::writeFile(e.planted / ".in-corso", "quivo-cartella-di-lavoro 0123456789abcdef 1\n" + more);
        testsupport::writeFile(e.planted / "F1FATT.DBF", "di un altro");
        // An invoice written since: the next uploads differ in all three.
        appendRows("Q_FATTUR", {inv("100002", "2026121911:00:00", "t1", 3)});
        appendRows("Q_RIFATT", {row("100002", 1, "T1", 3)});
        appendRows("Q_SCARIG", {due("100002", 1, "FT", 3)});
        table::closeAll();
        run("export");
        e.fresh = tableFiles(exchange());
        return e;
    }

    // Whether the lines hold the invoice written between the two exports of
    // exportTwiceBesideAnother.
    static bool withNew(const std::vector<std::string>& ls) {
        return std::any_of(ls.begin(), ls.end(), [](const std::string& l) { return l.rfind("100002", 0) == 0; });
    }
    // What a merge after terminal 1's export was killed did: whether it left
    // that terminal's uploads (and said so), whether it took in the new ones.
    struct MergedAfterKill {
        bool waits, tookNew;
    };
    // Terminal 1's records lost (its data folder put back from before the
    // kill), then a merge at the server, whose files `server` are put back
    // after: it never reads the terminal's uploads some new and some old
    // (its headers, rows and due rows take the new invoice alike), and is
    // told done or that it left them.
    MergedAfterKill mergeAfterAKilledExport(const std::map<std::string, std::string>& server) {
        for (const std::string& f : files(site("t1")))
            if (f.rfind("QSAVE_", 0) == 0 || f.rfind("QSAVW_", 0) == 0) fs::remove(site("t1") / f);
        at("server");
        run("sincro");
        const std::string told = lastBox();
        const bool headers = withNew(invoices()), rows = withNew(invoiceRows()), due = withNew(dues());
        EXPECT_EQ(headers, rows);
        EXPECT_EQ(headers, due);
        const bool waits = told == std::string(kNothingBox) + kLeftText;
        EXPECT_TRUE(told == kDone || waits) << told;
        testsupport::expectBooksAgreeAfter("a merge after the export was killed");
        table::closeAll();
        for (const auto& ent : fs::directory_iterator(site("server")))
            if (!ent.is_directory()) fs::remove(ent.path());
        for (const auto& [name, bytes] : server) testsupport::writeFile(site("server") / name, bytes);
        return {waits, headers};
    }

    void restore(const Kept& k) {
        table::closeAll();
        for (const auto& [folder, files] : {std::pair{site("server"), &k.server}, std::pair{exchange(), &k.exchange}}) {
            for (const auto& e : fs::directory_iterator(folder))
                if (e.path() != exchange()) fs::remove_all(e.path());
            for (const auto& [name, bytes] : *files) testsupport::writeFile(folder / name, bytes);
        }
    }
};

TEST_F(SyncTest, ThreeSitesExportMergeAndImport) {
    at("t1");
    run("export");
    EXPECT_EQ(lastBox(), "Esportazione Archivi: Operazione eseguita con successo.;");
    at("t2");
    run("export");
    // A second export of terminal 2 replaces its first.
    run("export");
    EXPECT_EQ(files(exchange()), (std::vector<std::string>{"F1FATR.DBF", "F1FATT.DBF", "F1SCAD.DBF", "F2FATR.DBF",
                                                           "F2FATT.DBF", "F2SCAD.DBF"}));
    // A file of the exchange folder that the merge does not know stays there.
    testsupport::writeFile(exchange() / "LEGGIMI.TXT", "note");

    at("server");
    run("sincro");
    EXPECT_EQ(lastBox(), "Sincronizzazione Archivi: Operazione eseguita con successo.;Gli archivi aggiornati sono "
                         "presenti nel server e;sono pronti per essere importati dai terminali.");
    EXPECT_EQ(files(exchange()), std::vector<std::string>{"LEGGIMI.TXT"});
    // Invoice 1 from terminal 2 (later), 2 the server's own, 3 stays deleted,
    // 4 the server's (same moment), the terminals' own ones joined.
    EXPECT_EQ(invoices(), (std::vector<std::string>{"000001 2026120510:00:00 t2", "000002 2026120111:00:00 server",
                                                    "000004 2026120113:00:00 server",
                                                    "100001 2026121509:00:00 t1", "200001 2026121608:00:00 t2"}));
    EXPECT_EQ(invoiceRows(), (std::vector<std::string>{"000001 T2 riga 1", "000001 T2 riga 2", "000002 S1 riga 1",
                                                       "000004 S1 riga 1", "100001 T1 riga 1", "200001 T2 riga 1"}));
    EXPECT_EQ(dues(), (std::vector<std::string>{"000001 1 FC 55", "000001 1 FT 60", "000001 2 FT 40",
                                                "000002 1 FT 20", "100001 1 FT 10", "200001 1 FT 5"}));
    EXPECT_EQ(recordCount("Q_FATTUR"), 5u);  // packed
    ASSERT_EQ(table::use("Q_FATTUR"), table::OpenResult::Ok);
    EXPECT_TRUE(table::current()->indexConsistent());
    table::closeAll();

    // Terminal 1 writes an invoice after its export, then imports.
    at("t1");
    appendRows("Q_FATTUR", {inv("100002", "2026121911:00:00", "t1")});
    appendRows("Q_RIFATT", {row("100002", 1, "T1")});
    run("import");
    EXPECT_EQ(lastBox(), "Importazione Archivi: Operazione eseguita con successo.;");
    EXPECT_EQ(invoices(), (std::vector<std::string>{"000001 2026120510:00:00 t2", "000002 2026120111:00:00 server",
                                                    "000004 2026120113:00:00 server",
                                                    "100001 2026121509:00:00 t1", "100002 2026121911:00:00 t1",
                                                    "200001 2026121608:00:00 t2"}));
    EXPECT_EQ(invoiceRows().size(), 7u);
    // The server's due rows but its accompanying invoice's; the terminal's own stays.
    EXPECT_EQ(dues(), (std::vector<std::string>{"000001 1 FT 60", "000001 2 FT 40", "000002 1 FT 20",
                                                "000009 1 FC 7", "100001 1 FT 10", "200001 1 FT 5"}));
    EXPECT_EQ(lines("Q_ARTICO", {"COD_ART", "DESCRIZ"}), std::vector<std::string>{"VITE Vite del server"});
    EXPECT_EQ(lines("Q_CLIENT", {"CODICE"}), std::vector<std::string>{"ROSSI"});
    EXPECT_EQ(lines("LISTINI", {"COD_ART", "PREZZO"}), std::vector<std::string>{"VITE 3"});
    for (const char* t : {"Q_FATTUR", "Q_ARTICO", "Q_CLIENT"}) {
        ASSERT_EQ(table::use(t), table::OpenResult::Ok) << t;
        EXPECT_TRUE(table::current()->indexConsistent()) << t;
        table::closeAll();
    }
    for (const std::string& f : files(site("t1"))) EXPECT_NE(f.rfind(".sincronia-", 0), 0u) << f;

    // Terminal 2's import stops at the fifth file: nothing of its folder changes.
    at("t2");
    const auto before = tableFiles(site("t2"));
    fs::rename(site("server") / "Q_CLIENT.DBF", site("server") / "Q_CLIENT.OLD");
    run("import");
    EXPECT_EQ(lastBox(), "Importazione Archivi: Procedura Abortita;Files sorgenti sincronizzati non trovati.");
    EXPECT_TRUE(tableFiles(site("t2")) == before);
    fs::rename(site("server") / "Q_CLIENT.OLD", site("server") / "Q_CLIENT.DBF");
    // A copy the storage refuses half-way: the same, and no scratch file stays.
    {
        testsupport::WholeFileFault failing(testsupport::WholeFileStep::Write, "Q_CLIENT");
        run("import");
    }
    EXPECT_EQ(lastBox().rfind("Importazione Archivi: Procedura Abortita;", 0), 0u) << lastBox();
    EXPECT_TRUE(tableFiles(site("t2")) == before);
    for (const std::string& f : files(site("t2"))) EXPECT_NE(f.rfind(".sincronia-", 0), 0u) << f;
    run("import");
    EXPECT_EQ(invoices().size(), 5u);
    EXPECT_EQ(lines("Q_CLIENT", {"CODICE"}), std::vector<std::string>{"ROSSI"});
}

// Two terminals of one series export at once, again and again: exports
// follow one another (each holds the byte of the central server's company
// table the merge holds), so one started while the other runs is refused
// and changes nothing; the three uploads are one terminal's whole, never
// headers of one with rows of the other, and no work folder stays.
TEST_F(SyncTest, TwoTerminalsOfOneSeriesExportAtOnce) {
    at("t2", "1");
    table::closeAll();
    std::map<std::string, std::vector<std::string>> own;
    for (const char* t : {"t1", "t2"})
        for (const char* name : {"Q_FATTUR", "Q_RIFATT", "Q_SCARIG"})
            own[t].push_back(testsupport::readFile(site(t) / (std::string(name) + ".DBF")));
    constexpr const char* kExported = "Esportazione Archivi: Operazione eseguita con successo.;";
    constexpr const char* kRefused = "Esportazione Archivi: Procedura Abortita;Un'altra sincronizzazione degli archivi "
                                     "e' in corso.;Riprovare al suo termine: nessun archivio e' stato modificato.";
    int refused = 0;
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const auto before = tableFiles(exchange());
        const std::vector<bool> done = testsupport::runWorkstations(2, [&](int w) {
            at(w == 0 ? "t1" : "t2");
            hl.answer(Answer::Yes);
            answerOk(1);
            sales::sync_proc("export");
            testsupport::writeFile(dir_.path() / ("detto" + std::to_string(w)), lastBox());
            return lastBox() == kExported;
        });
        for (int w = 0; w < 2; ++w) {
            const std::string told = testsupport::readFile(dir_.path() / ("detto" + std::to_string(w)));
            EXPECT_TRUE(told == kExported || told == kRefused) << told;
            refused += told == kRefused;
        }
        if (!done[0] && !done[1]) {
            EXPECT_TRUE(tableFiles(exchange()) == before);
        }
        EXPECT_EQ(files(exchange()), (std::vector<std::string>{"F1FATR.DBF", "F1FATT.DBF", "F1SCAD.DBF"}));
        const std::vector<std::string> up{testsupport::readFile(exchange() / "F1FATT.DBF"),
                                          testsupport::readFile(exchange() / "F1FATR.DBF"),
                                          testsupport::readFile(exchange() / "F1SCAD.DBF")};
        EXPECT_TRUE(up == own["t1"] || up == own["t2"]);
        for (const char* t : {"t1", "t2"}) {
            at(t);
            EXPECT_EQ(testsupport::recordsLeft("QSAVE_") + testsupport::recordsLeft("QSAVW_"), 0) << t;
        }
    }
    std::printf("exports refused while another ran: %d of 8\n", refused);
}

// An export killed at any of its writes leaves, once the next start (itself
// killed at each of its writes) settled its record, the three uploads all as
// they were or all new, never some of each; the next export then ends with
// the new ones. A work folder of that name whose record is not its own (one
// put there since) stays as it is.
TEST_F(SyncTest, AKilledExportLeavesItsWorkFolderToTheNextOne) {
    const TwoExports e = exportTwiceBesideAnother("");
    const auto& [old, fresh, planted] = e;
    for (const auto& [name, bytes] : fresh) ASSERT_NE(bytes, old.at(name)) << name;
    int killed = 0;
    for (long n = 1; n < 400; ++n) {
        SCOPED_TRACE("killed at write " + std::to_string(n));
        for (const auto& [name, bytes] : old) testsupport::writeFile(exchange() / name, bytes);
        const bool died = killedAt("export", n);
        if (!died) break;
        ++killed;
        if (n % 2 == 1) {
            startKilledAtEachWrite();
            const auto got = tableFiles(exchange());
            EXPECT_TRUE(got == old || got == fresh);
            EXPECT_EQ(testsupport::recordsLeft("QSAVE_") + testsupport::recordsLeft("QSAVW_"), 0);
        }
        run("export");
        EXPECT_EQ(lastBox(), "Esportazione Archivi: Operazione eseguita con successo.;");
        EXPECT_EQ(files(exchange()), (std::vector<std::string>{".sincronia-0123456789abcdef", "F1FATR.DBF", "F1FATT.DBF",
                                                               "F1SCAD.DBF"}));
        EXPECT_TRUE(tableFiles(exchange()) == fresh);
        EXPECT_EQ(testsupport::readFile(planted / "F1FATT.DBF"), "di un altro");
    }
    EXPECT_GT(killed, 10);
}

// An export killed at any of its writes whose record is then lost (the
// terminal's data folder put back from before it): the work folder it left
// in the exchange folder is swept by the workstation's own mark of it, at
// the next start (itself killed at each of its writes) or the next export.
// A folder no mark proves stays: another terminal's, or one put at the
// name of the killed one's since.
TEST_F(SyncTest, AKilledExportWhoseRecordWasLostIsSweptByItsWorkstationsMark) {
    const TwoExports e = exportTwiceBesideAnother("registrata\n");
    const auto& [old, fresh, planted] = e;
    const auto ours = [&] {
        std::vector<std::string> out;
        for (const std::string& f : files(exchange()))
            if (f.rfind(".sincronia-", 0) == 0 && exchange() / f != planted) out.push_back(f);
        return out;
    };
    int swept = 0, swapped = 0;
    for (long n = 1; n < 400; ++n) {
        SCOPED_TRACE("killed at write " + std::to_string(n));
        for (const auto& [name, bytes] : old) testsupport::writeFile(exchange() / name, bytes);
        if (!killedAt("export", n)) break;
        for (const std::string& f : files(site("t1")))
            if (f.rfind("QSAVE_", 0) == 0 || f.rfind("QSAVW_", 0) == 0) fs::remove(site("t1") / f);
        const std::vector<std::string> left = ours();
        // Now and then the killed export's folder moved away and another
        // put at its name.
        std::vector<std::string> stay{".sincronia-0123456789abcdef", "F1FATR.DBF", "F1FATT.DBF", "F1SCAD.DBF"};
        if (!left.empty() && n % 4 == 0) {
            fs::rename(exchange() / left[0], exchange() / "spostata");
            fs::create_directory(exchange() / left[0]);
            testsupport::writeFile(exchange() / left[0] / "F1FATT.DBF", "messa dopo");
            stay.push_back(left[0]);
            stay.push_back("spostata");
            std::sort(stay.begin(), stay.end());
            ++swapped;
        }
        if (n % 2 == 1) {
            // The start leaves only a folder killed before its mark, empty
            // (the next export's sweep takes it), and the one put there.
            startKilledAtEachWrite();
            for (const std::string& f : ours()) {
                if (stay.size() == 4) {
                    EXPECT_TRUE(fs::is_empty(exchange() / f)) << f;
                }
            }
        }
        run("export");
        EXPECT_EQ(lastBox(), "Esportazione Archivi: Operazione eseguita con successo.;");
        EXPECT_EQ(files(exchange()), stay);
        EXPECT_TRUE(tableFiles(exchange()) == fresh);
        EXPECT_EQ(testsupport::readFile(planted / "F1FATT.DBF"), "di un altro");
        EXPECT_TRUE(devices::stationMarks("sincronia-esportazione ").empty());
        testsupport::expectBooksAgreeAfter("the next export");
        table::closeAll();
        swept += !left.empty() && stay.size() == 4;
        if (stay.size() > 4) {
            EXPECT_EQ(testsupport::readFile(exchange() / left[0] / "F1FATT.DBF"), "messa dopo");
            fs::remove_all(exchange() / left[0]);
            fs::remove_all(exchange() / "spostata");
        }
    }
    std::printf("an export's folder left with its record lost swept after %d kills, left after %d swaps\n", swept,
                swapped);
    EXPECT_GT(swept, 3);
    EXPECT_GT(swapped, 0);
}

const std::vector<std::string> kMergedInvoices{"000001 2026120510:00:00 t2", "000002 2026120111:00:00 server",
                                               "000004 2026120113:00:00 server", "100001 2026121509:00:00 t1",
                                               "200001 2026121608:00:00 t2"};

// A name a removal proven by its inode gives a file on its way out.
bool removedAside(const std::string& name) {
    return name.size() > 1 && name[0] == '.' && name.find(".rimosso-") != std::string::npos;
}

// Whether the invoices of the current folder stand whole: each invoice's
// rows are the rows of the site whose copy its header is.
bool rowsOfTheirHeaders(const std::vector<std::string>& headers, const std::vector<std::string>& rows) {
    std::map<std::string, std::string> site;
    for (const std::string& h : headers) {
        const std::string who = h.substr(h.rfind(' ') + 1);
        site[h.substr(0, 6)] = who == "server" ? "S" : who == "t1" ? "T1" : "T2";
    }
    return std::all_of(rows.begin(), rows.end(), [&](const std::string& r) {
        const auto s = site.find(r.substr(0, 6));
        return s != site.end() && r.compare(7, s->second.size(), s->second) == 0;
    });
}

constexpr const char* kBusyBox = "Sincronizzazione Archivi: Sincronizzazione Abortita;Un'altra sincronizzazione degli "
                                 "archivi e' in corso.;Riprovare al suo termine: nessun archivio e' stato modificato.";

// An export killed at any of its writes whose record is then lost (the
// terminal's data folder put back from before it), then a merge at the
// server before the terminal starts again: the merge takes in that
// terminal's uploads all new or all old, or, while the export's work folder
// stands, leaves them and says so. The terminal's next start (itself killed
// at each of its writes, then a third), or its next export, settles the
// uploads by the workstation's own marks of them: all new or all old, then
// the next export ends with the new ones and no mark left.
TEST_F(SyncTest, AKilledExportWhoseRecordWasLostLeavesItsUploadsAllNewOrAllOld) {
    const TwoExports e = exportTwiceBesideAnother("registrata\n");
    const auto& [old, fresh, planted] = e;
    at("server");
    shell::recoverIntents({}, {}, false);
    const std::map<std::string, std::string> server = tableFiles(site("server"));
    const auto uploads = [&] {
        std::map<std::string, std::string> out = tableFiles(exchange());
        for (auto it = out.begin(); it != out.end();) it = it->first.rfind("F1", 0) == 0 ? std::next(it) : out.erase(it);
        return out;
    };
    int waited = 0, tookNew = 0, startedNew = 0, startedOld = 0;
    for (long n = 1; n < 400; ++n) {
        SCOPED_TRACE("killed at write " + std::to_string(n));
        at("t1");
        for (const auto& [name, bytes] : old) testsupport::writeFile(exchange() / name, bytes);
        if (!killedAt("export", n)) break;
        const auto killed = uploads();
        const auto [waits, took] = mergeAfterAKilledExport(server);
        EXPECT_EQ(uploads() == killed, waits);
        waited += waits;
        tookNew += took;
        at("t1");
        if (n % 2 == 1) {
            startKilledAtEachWrite();
            const auto got = uploads();
            EXPECT_TRUE(got == old || got == fresh || (!waits && got.empty()));
            startedNew += waits && got == fresh;
            startedOld += waits && got == old;
            EXPECT_EQ(testsupport::recordsLeft("QSAVE_") + testsupport::recordsLeft("QSAVW_"), 0);
        }
        run("export");
        EXPECT_EQ(lastBox(), "Esportazione Archivi: Operazione eseguita con successo.;");
        EXPECT_EQ(files(exchange()), (std::vector<std::string>{".sincronia-0123456789abcdef", "F1FATR.DBF", "F1FATT.DBF",
                                                               "F1SCAD.DBF"}));
        EXPECT_TRUE(uploads() == fresh);
        EXPECT_TRUE(devices::stationMarks("sincronia-esportazione").empty());
        testsupport::expectBooksAgreeAfter("the next export");
        table::closeAll();
    }
    std::printf("merges that left the uploads of an export cut short: %d, took them new: %d; starts that put them "
                "all in place: %d, all back: %d\n",
                waited, tookNew, startedNew, startedOld);
    EXPECT_GT(waited, 3);
    EXPECT_GT(startedNew, 0);
}

// An export killed at any of its writes, its record lost and its work folder
// moved away (so neither its mark nor the folder tells of it), then a merge:
// the merge never reads that terminal's uploads some new and some old (the
// proof of the set, put in place before its first upload, names them): it
// takes them all new or all old, or leaves them and says so. The
// terminal's next export then gives the merge the new ones.
TEST_F(SyncTest, AMergeNeverReadsTheUploadsOfAnExportCutShortMixedWhenItsFolderWasMovedAway) {
    const TwoExports e = exportTwiceBesideAnother("registrata\n");
    const auto& [old, fresh, planted] = e;
    at("server");
    shell::recoverIntents({}, {}, false);
    const std::map<std::string, std::string> server = tableFiles(site("server"));
    int held = 0, moved = 0;
    for (long n = 1; n < 400; ++n) {
        SCOPED_TRACE("killed at write " + std::to_string(n));
        at("t1");
        for (const auto& [name, bytes] : old) {
            fs::remove(exchange() / name);
            testsupport::writeFile(exchange() / name, bytes);
        }
        fs::remove(exchange() / "F1PROVA.TXT");
        if (!killedAt("export", n)) break;
        for (const std::string& f : files(exchange()))
            if (f.rfind(".sincronia-", 0) == 0 && exchange() / f != planted) {
                fs::rename(exchange() / f, exchange() / ("spostata" + std::to_string(moved)));
                ++moved;
            }
        held += mergeAfterAKilledExport(server).waits;
    }
    std::printf("merges that left the uploads of an export cut short and moved away: %d, folders moved: %d\n", held,
                moved);
    EXPECT_GT(held, 0);
    at("t1");
    run("export");
    at("server");
    run("sincro");
    EXPECT_EQ(lastBox(), kDone);
    EXPECT_TRUE(withNew(invoices()));
}

// Two servers' merges (two data folders, one central server) at once, again
// and again: they follow one another. One takes in every upload; the other,
// started while it runs, is refused with the reason and changes nothing, or,
// started after, finds nothing left to merge: no upload is merged twice or
// lost, and each server's three invoice tables stand whole, no work file of
// either left in the exchange folder or beside the tables.
TEST_F(SyncTest, TwoMergesAtOnceFollowOneAnother) {
    fs::create_directories(site("s2"));
    for (const auto& e : fs::directory_iterator(site("server")))
        if (e.is_regular_file()) fs::copy_file(e.path(), site("s2") / e.path().filename());
    const char* const servers[] = {"server", "s2"};
    int refused = 0;
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        exportBoth();
        std::map<std::string, std::map<std::string, std::string>> before;
        for (const char* s : servers) before[s] = tableFiles(site(s));
        testsupport::runWorkstations(2, [&](int w) {
            at(servers[w]);
            hl.answer(Answer::Yes);
            answerOk(1);
            sales::sync_proc("sincro");
            testsupport::writeFile(dir_.path() / ("detto" + std::to_string(w)), lastBox());
            return true;
        });
        int merged = 0;
        for (int w = 0; w < 2; ++w) {
            SCOPED_TRACE(servers[w]);
            const std::string told = testsupport::readFile(dir_.path() / ("detto" + std::to_string(w)));
            at(servers[w]);
            if (told == kDone) {
                ++merged;
                const std::vector<std::string> got = invoices();
                for (const char* own : {"100001 2026121509:00:00 t1", "200001 2026121608:00:00 t2",
                                        "000001 2026120510:00:00 t2"})
                    EXPECT_NE(std::find(got.begin(), got.end(), own), got.end()) << own;
                EXPECT_TRUE(rowsOfTheirHeaders(got, invoiceRows())) << ::testing::PrintToString(invoiceRows());
                EXPECT_EQ(dues(), (std::vector<std::string>{"000001 1 FC 55", "000001 1 FT 60", "000001 2 FT 40",
                                                            "000002 1 FT 20", "100001 1 FT 10", "200001 1 FT 5"}));
            } else {
                EXPECT_TRUE(told == kBusyBox || told == kNothingBox) << told;
                refused += told == kBusyBox;
                EXPECT_TRUE(tableFiles(site(servers[w])) == before[servers[w]]);
            }
            testsupport::expectBooksAgreeAfter("both merges");
            table::closeAll();
            for (const std::string& f : files(site(servers[w]))) EXPECT_NE(f.rfind(".sincronia-", 0), 0u) << f;
        }
        EXPECT_EQ(merged, 1);
        for (const std::string& f : files(exchange())) EXPECT_TRUE(removedAside(f)) << f;
    }
    std::printf("merges refused while another ran: %d of 4\n", refused);
}

// A merge killed at any of its writes, then the next start (itself killed
// at each of its writes, again and again, until one ends): the server's
// three invoice tables all merged whole or all as they were, the books
// clean, no record and no work folder left, and the uploads gone exactly
// when the merge stands; the next merge then ends with the tables merged.
// Or, with no start between, the next merge: it settles the kill's record
// under its locks and ends with the tables merged once.
// No fixed work name is ever made in the exchange folder.
TEST_F(SyncTest, AKilledMergeLeavesAllThreeTablesMergedOrNone) {
    exportBoth();
    at("server");
    shell::recoverIntents({}, {}, false);  // a folder started before: its indexes made
    table::closeAll();
    const Kept fresh = keep();
    const auto before = invoiceTables();
    run("sincro");
    ASSERT_EQ(lastBox(), kDone);
    const auto whole = invoiceTables();
    ASSERT_EQ(whole[0], kMergedInvoices);
    restore(fresh);
    // The first write after which a kill leaves the merge whole and its
    // record gone (before it, a kill leaves the tables as they were or the
    // record standing): found by halving, from a stride that doubles.
    const auto wholeAfterKillAt = [&](long n) {
        restore(fresh);
        const bool died = killedAt("sincro", n);
        const bool done = !died || (testsupport::recordsLeft("QSAVE_") == 0 && invoices() == whole[0]);
        table::closeAll();
        return done;
    };
    const long high = firstWritePast(wholeAfterKillAt);
    // Every write up to there (the copies, the merge, the record, the
    // renames, the removals), and the first ones of the rebuild after.
    int killed = 0, merged = 0;
    for (long n = 1; n <= high + 2; ++n) {
        SCOPED_TRACE("killed at write " + std::to_string(n));
        restore(fresh);
        ASSERT_TRUE(killedAt("sincro", n));
        ++killed;
        expectEachTableWithItsIndex(site("server"), standing("sync_create"));
        if (n % 3 == 0) {
            // The next merge with no start between: it settles what the kill
            // left under its locks, then merges what is left to merge.
            run("sincro");
            EXPECT_TRUE(lastBox() == kDone || lastBox() == kNothingBox) << lastBox();
            EXPECT_EQ(invoiceTables(), whole);
            testsupport::expectBooksAgreeAfter("the next merge");
            table::closeAll();
            EXPECT_EQ(testsupport::recordsLeft("QSAVE_") + testsupport::recordsLeft("QSAVW_"), 0);
            for (const std::string& f : files(site("server"))) EXPECT_NE(f.rfind(".sincronia-", 0), 0u) << f;
            for (const std::string& f : files(exchange())) EXPECT_TRUE(removedAside(f)) << f;
            continue;
        }
        startKilledAtEachWrite();
        const auto got = invoiceTables();
        EXPECT_TRUE(got == before || got == whole) << ::testing::PrintToString(got);
        merged += got == whole;
        testsupport::expectBooksAgreeAfter("the next start");
        table::closeAll();
        EXPECT_EQ(testsupport::recordsLeft("QSAVE_") + testsupport::recordsLeft("QSAVW_"), 0);
        // A work folder killed before its record named it stays, empty,
        // for the next merge's sweep (its own record proves it).
        expectNoWorkFolderWithFiles(site("server"));
        // An upload killed between its two steps of removal stays under its
        // hidden name (a file of the terminal's, never taken for another).
        std::size_t uploads = 0;
        for (const std::string& f : files(exchange())) {
            EXPECT_TRUE(f.rfind("F1", 0) == 0 || f.rfind("F2", 0) == 0 || removedAside(f)) << f;
            uploads += !removedAside(f);
        }
        EXPECT_EQ(uploads, got == whole ? 0u : 6u);
        // The next merge (after some of the kills: each packs the folder).
        if (killed % 8 != 1 && n != high) continue;
        run("sincro");
        EXPECT_EQ(lastBox(), got == whole ? kNothingBox : kDone);
        EXPECT_EQ(invoiceTables(), whole);
        for (const std::string& f : files(site("server"))) EXPECT_NE(f.rfind(".sincronia-", 0), 0u) << f;
    }
    std::printf("merge killed at %d writes, %d of them left it merged\n", killed, merged);
    EXPECT_GT(killed, 40);
    EXPECT_GT(merged, 0);
}

// A merge told done stands after a power cut: its tables merged, no record
// for the next start to take back.
TEST_F(SyncTest, AMergeToldDoneStandsAfterAPowerCut) {
    exportBoth();
    at("server");
    const Kept fresh = keep();
    using Names = testsupport::PowerCut::Names;
    for (const Names names : {Names::RemovalsLost, Names::SinceFolderSync}) {
        SCOPED_TRACE("names lost: " + std::to_string(static_cast<int>(names)));
        restore(fresh);
        testsupport::cutAfter(site("server"), names, [&] { run("sincro"); });
        EXPECT_EQ(lastBox(), kDone);
        EXPECT_EQ(testsupport::recordsLeft("QSAVE_") + testsupport::recordsLeft("QSAVW_"), 0);
        shell::recoverIntents({}, {}, false);
        table::closeAll();
        EXPECT_EQ(invoices(), kMergedInvoices);
        testsupport::expectBooksAgreeAfter("the next start");
        table::closeAll();
    }
}

// An import killed at any of its writes, then the next start (itself killed
// at each of its writes until one ends): the terminal's six tables all
// imported or all as they were, the books clean, no record and no work
// folder with files left. Or, with no start between, the next import: it
// settles the kill's record under its locks and ends with the tables
// imported.
TEST_F(SyncTest, AKilledImportLeavesAllSixTablesImportedOrNone) {
    exportBoth();
    at("server");
    run("sincro");
    ASSERT_EQ(lastBox(), kDone);
    // An article the server keeps for itself: never imported, whichever
    // write the kill comes at.
    appendRows("Q_ARTICO", {{{"COD_ART", "OMAGGIO"}, {"CATEGOR", "EXP"}, {"DESCRIZ", "Omaggio"}}});
    const ImportedOnce i = importOnce();
    const auto& [fresh, before, whole] = i;
    ASSERT_NE(whole, before);
    ASSERT_EQ(whole[5], std::vector<std::string>{"VITE Vite del server"});
    // The first write after which a kill leaves the import whole and its
    // record gone: found by halving, from a stride that doubles.
    const auto wholeAfterKillAt = [&](long n) {
        putBack(site("t1"), fresh);
        const bool done = !killedAt("import", n) || (testsupport::recordsLeft("QSAVE_") == 0 && terminalTables() == whole);
        table::closeAll();
        return done;
    };
    const long high = firstWritePast(wholeAfterKillAt);
    int killed = 0, imported = 0;
    for (long n = 1; n <= high + 2; ++n) {
        SCOPED_TRACE("killed at write " + std::to_string(n));
        putBack(site("t1"), fresh);
        ASSERT_TRUE(killedAt("import", n));
        ++killed;
        expectEachTableWithItsIndex(site("t1"), standing("sync_import"));
        if (n % 3 == 0) {
            run("import");
            EXPECT_EQ(lastBox(), kImported);
            EXPECT_EQ(terminalTables(), whole);
        } else {
            startKilledAtEachWrite();
            const auto got = terminalTables();
            EXPECT_TRUE(got == before || got == whole) << ::testing::PrintToString(got);
            imported += got == whole;
            expectNoWorkFolderWithFiles(site("t1"));
        }
        testsupport::expectBooksAgreeAfter("after the kill");
        table::closeAll();
        EXPECT_EQ(testsupport::recordsLeft("QSAVE_") + testsupport::recordsLeft("QSAVW_"), 0);
        if (n % 3 == 0) {
            for (const std::string& f : files(site("t1"))) EXPECT_NE(f.rfind(".sincronia-", 0), 0u) << f;
        }
    }
    std::printf("import killed at %d writes, %d of them left it imported\n", killed, imported);
    EXPECT_GT(killed, 40);
    EXPECT_GT(imported, 0);
}

// An import or an export told done stands after a power cut: no record for
// the next start to take back.
TEST_F(SyncTest, AnImportOrAnExportToldDoneStandsAfterAPowerCut) {
    exportBoth();
    at("server");
    run("sincro");
    ASSERT_EQ(lastBox(), kDone);
    at("t1");
    const auto fresh = tableFiles(site("t1"));
    run("import");
    const auto imported = terminalTables();
    using Names = testsupport::PowerCut::Names;
    for (const Names names : {Names::RemovalsLost, Names::SinceFolderSync}) {
        SCOPED_TRACE("names lost: " + std::to_string(static_cast<int>(names)));
        putBack(site("t1"), fresh);
        testsupport::cutAfter(site("t1"), names, [&] { run("import"); });
        EXPECT_EQ(lastBox(), kImported);
        EXPECT_EQ(testsupport::recordsLeft("QSAVE_") + testsupport::recordsLeft("QSAVW_"), 0);
        shell::recoverIntents({}, {}, false);
        table::closeAll();
        EXPECT_EQ(terminalTables(), imported);
        testsupport::expectBooksAgreeAfter("the next start");
        table::closeAll();
        // The export: its record gone with the power, the uploads' names kept.
        testsupport::cutAfter(site("t1"), names, [&] { run("export"); });
        EXPECT_EQ(lastBox(), "Esportazione Archivi: Operazione eseguita con successo.;");
        EXPECT_EQ(testsupport::recordsLeft("QSAVE_") + testsupport::recordsLeft("QSAVW_"), 0);
        const auto uploads = tableFiles(exchange());
        EXPECT_EQ(uploads.size(), 3u);
        shell::recoverIntents({}, {}, false);
        table::closeAll();
        EXPECT_TRUE(tableFiles(exchange()) == uploads);
    }
}

// The power cut at each write of a merge, an import and an export, under
// each way a cut loses the folder's names, then the next start: no record
// left, every index sound, the books clean, and the step whole or none. A
// merge: the server's three invoice tables all merged (the uploads gone) or
// all as they were (the six uploads kept). An import: the terminal's six
// tables all imported or all as they were. An export: its three uploads all
// new or all as they were. The cut watches the data folder: the merge's
// exchange folder lies beneath it (its own folder, its names never lost),
// the export's in another site's folder. Most writes of a merge and of an
// import are the rebuild of every table of the folder after it: a write in
// 60 of theirs is cut, each of the export's.
TEST_F(SyncTest, APowerCutAtEachWriteOfAMergeAnImportOrAnExportLeavesItWholeOrNone) {
    const auto step = [this](std::string_view s) {
        // Nobody else works meanwhile: the gauge's pauses take no time.
        static event::FakeClock clock;
        event::setClock(&clock);
        hl.answer(Answer::Yes);
        answerOk(1);
        sales::sync_proc(s);
    };
    const auto cutEach = [&](const char* what, const fs::path& folder, const std::function<void()>& prepare,
                             std::string_view s, const std::function<void()>& check, long stride) {
        SCOPED_TRACE(what);
        const testsupport::FolderSnapshot before(folder, "cut");
        const auto started = std::chrono::steady_clock::now();
        const int cuts = testsupport::powerCutAtEachWrite(before, [&] {
            prepare();
            step(s);
        }, check, stride);
        std::printf("%s: the power cut at %d writes (a write in %ld), %.1f s\n", what, cuts, stride,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        EXPECT_GT(cuts, 6);
    };
    const auto uploadsOf = [](const std::map<std::string, std::string>& files) {
        std::map<std::string, std::string> out;
        for (const auto& [name, bytes] : files)
            if (name.rfind("F1", 0) == 0 || name.rfind("F2", 0) == 0) out[name] = bytes;
        return out;
    };

    // The merge, of both terminals' uploads.
    const MergedOnce m = mergeOnce();
    const auto& [fresh, before, whole] = m;
    ASSERT_EQ(whole[0], kMergedInvoices);
    restore(fresh);
    cutEach("merge", site("server"), [] {}, "sincro", [&] {
        const auto got = invoiceTables();
        EXPECT_TRUE(got == before || got == whole) << ::testing::PrintToString(got);
        EXPECT_EQ(uploadsOf(tableFiles(exchange())).size(), got == whole ? 0u : 6u);
    }, 60);
    restore(fresh);
    run("sincro");

    // The import of the merged tables at terminal 1.
    const ImportedOnce i = importOnce();
    const auto& [terminal, old, imported] = i;
    putBack(site("t1"), terminal);
    cutEach("import", site("t1"), [] {}, "import", [&] {
        const auto got = terminalTables();
        EXPECT_TRUE(got == old || got == imported) << ::testing::PrintToString(got);
    }, 60);
    putBack(site("t1"), terminal);

    // The export of terminal 1 after an invoice written since: its uploads
    // and the workstation's marks put back as they were before each cut.
    run("export");
    appendRows("Q_FATTUR", {inv("100002", "2026121911:00:00", "t1", 3)});
    appendRows("Q_RIFATT", {row("100002", 1, "T1", 3)});
    appendRows("Q_SCARIG", {due("100002", 1, "FT", 3)});
    table::closeAll();
    const auto exported = tableFiles(exchange());
    const fs::path marks = station.folder() / "quivo.marks";
    const std::string marked = fs::exists(marks) ? testsupport::readFile(marks) : std::string();
    const auto exportAgain = [&] {
        putBack(exchange(), exported);
        testsupport::writeFile(marks, marked);
    };
    const auto t1 = tableFiles(site("t1"));
    exportAgain();
    run("export");
    const auto oldUploads = uploadsOf(exported), newUploads = uploadsOf(tableFiles(exchange()));
    for (const auto& [name, bytes] : newUploads) ASSERT_NE(bytes, oldUploads.at(name)) << name;
    putBack(site("t1"), t1);
    cutEach("export", site("t1"), exportAgain, "export", [&] {
        const auto got = uploadsOf(tableFiles(exchange()));
        EXPECT_TRUE(got == oldUploads || got == newUploads);
    }, 1);
}

// A terminal's export cut short left its work folder in the exchange folder
// (its own record naming an export of series 1) and its workstation's marks
// are lost: a merge leaves that terminal's uploads and says so while one of
// them is older than that folder, and takes them in once a later export of
// the terminal put all three in place after it.
TEST_F(SyncTest, AMergeLeavesTheUploadsOfAnExportCutShortUntilALaterOne) {
    at("t1");
    run("export");
    const fs::path cut = exchange() / ".sincronia-00112233aabbccdd";
    fs::create_directory(cut);
    testsupport::writeFile(cut / ".in-corso", "quivo-cartella-di-lavoro 00112233aabbccdd " +
                                                  std::to_string(base::fileInfo(cut).inode) +
                                                  "\nregistrata\nserie 1\n");
    const auto uploads = tableFiles(exchange());
    at("server");
    run("sincro");
    EXPECT_EQ(lastBox(), std::string(kNothingBox) + ";Esportazione interrotta dei terminali: 1.;I loro archivi restano "
                                                    "per la prossima sincronizzazione.");
    EXPECT_TRUE(tableFiles(exchange()) == uploads);
    at("t1");
    run("export");
    at("server");
    run("sincro");
    EXPECT_EQ(lastBox(), kDone);
    const std::vector<std::string> got = invoices();
    EXPECT_NE(std::find(got.begin(), got.end(), "100001 2026121509:00:00 t1"), got.end());
    EXPECT_EQ(files(exchange()), std::vector<std::string>{".sincronia-00112233aabbccdd"});
    testsupport::expectBooksAgreeAfter("the merge of the later export");
}

// Someone putting a file of their own at an upload's name in the moment
// the merge takes that upload away (between its look at the name and its
// move): the file put there keeps its name, and the merge is done.
TEST_F(SyncTest, AFilePutAtAnUploadsNameAsTheMergeTakesItAwayStays) {
    exportBoth();
    ASSERT_TRUE(mergePuttingAsItTakesAway("F1FATT.DBF", "F1FATT.DBF"));
    EXPECT_EQ(lastBox(), kDone);
    EXPECT_EQ(invoices(), kMergedInvoices);
    EXPECT_EQ(files(exchange()), std::vector<std::string>{"F1FATT.DBF"});
    EXPECT_EQ(testsupport::readFile(exchange() / "F1FATT.DBF"), "messo dopo");
    EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
    for (const std::string& f : files(site("server"))) EXPECT_NE(f.rfind(".sincronia-", 0), 0u) << f;
}

// Index files an earlier version left beside the uploads go with them, each
// only as the file the merge found there: one put at its name in the moment
// the merge takes its upload away stays.
TEST_F(SyncTest, AnUploadsIndexOfAnEarlierVersionGoesOnlyAsTheFileTheMergeFound) {
    exportBoth();
    for (const char* index : {"F1FATT.CDX", "F2FATR.CDX"})
        testsupport::writeFile(exchange() / index, "di una versione precedente");
    ASSERT_TRUE(mergePuttingAsItTakesAway("F1FATT.DBF", "F1FATT.CDX"));
    EXPECT_EQ(lastBox(), kDone);
    EXPECT_EQ(invoices(), kMergedInvoices);
    EXPECT_EQ(files(exchange()), std::vector<std::string>{"F1FATT.CDX"});
    EXPECT_EQ(testsupport::readFile(exchange() / "F1FATT.CDX"), "messo dopo");
}

// A merge killed once its record named the merged tables, then an index
// rebuilt beside one of the old tables, its records unchanged: that is no
// change of the table, so the next start (itself killed at each of its
// writes) settles the merge whole, the rebuilt index going with the old
// table.
TEST_F(SyncTest, AnIndexRebuiltAfterAKillIsNoChangeOfItsTable) {
    const MergedOnce m = mergeOnce();
    const long high = firstReplacingWrite(m.fresh);
    restore(m.fresh);
    ASSERT_TRUE(killedAt("sincro", high));
    ASSERT_TRUE(replacing());
    const shell::IntentLines recorded = standing("sync_create");
    table::closeAll();
    ASSERT_EQ(table::use("Q_RIFATT", table::OpenMode::Exclusive), table::OpenResult::Ok);
    ASSERT_TRUE(table::current()->reindex());
    table::closeAll();
    ASSERT_NE(std::to_string(base::fileInfo(site("server") / "Q_RIFATT.CDX").inode),
              shell::lineOf(recorded, "indice_righe"));
    expectNextStartMergesWhole(m.whole);
}

// A merge killed after its record named the merged tables, at each write
// left (the renames, the old indexes' removals, the uploads'), then:
// - a save into an old table still to be replaced, then the next start: the
//   save is not lost (the merged tables not yet in place go, the uploads
//   stay, the record goes, the clerk is told), and where no table was in
//   place the next merge gives the whole merge;
// - the exchange folder out of reach at the next start: the tables are put
//   in place and the record stays until a later start removes the uploads,
//   so no merge takes them in again.
TEST_F(SyncTest, AMergeSettledAfterAKillKeepsALaterSaveAndItsUploadsNamed) {
    const MergedOnce m = mergeOnce();
    const Kept& fresh = m.fresh;
    const auto& before = m.before;
    const auto& whole = m.whole;
    const long high = firstReplacingWrite(fresh);
    struct Save {
        const char* table;
        const char* field;
    };
    const Save saves[] = {{"Q_FATTUR", "BANAPPO"}, {"Q_RIFATT", "NOTE01"}, {"Q_SCARIG", "DESCRIZ"}};
    int kept = 0, inPlace = 0, unreachable = 0;
    for (long n = high;; ++n) {
        SCOPED_TRACE("killed at write " + std::to_string(n));
        restore(fresh);
        ASSERT_TRUE(killedAt("sincro", n));
        if (!replacing()) break;
        const shell::IntentLines recorded = standing("sync_create");
        expectEachTableWithItsIndex(site("server"), recorded);
        // The first table the kill left old.
        const Save* save = nullptr;
        for (int i = 0; i < 3 && !save; ++i)
            if (base::fileInfo(site("server") / (std::string(saves[i].table) + ".DBF")).inode !=
                std::stoull(shell::lineOf(recorded, i == 0 ? "fatture" : i == 1 ? "righe" : "scadenze")))
                save = &saves[i];
        const auto saveInto = [&](const Save& into) {
            table::closeAll();
            const table::OpenResult r = table::use(into.table, table::OpenMode::Exclusive);
            ASSERT_TRUE(r == table::OpenResult::Ok || r == table::OpenResult::IndexDamaged) << into.table;
            table::current()->goTo(1);
            table::current()->fieldPut(into.field, base::Value(std::string("salvata")));
            table::current()->commit();
            table::closeAll();
        };
        const auto changedBox = [&](const Save& into, const std::string& kept) {
            return "Sincronizzazione Archivi: La sincronizzazione interrotta non e' stata conclusa: l'archivio " +
                   std::string(into.table) + ".DBF e' stato modificato dopo l'interruzione.;" + kept +
                   "Ripetere la sincronizzazione.";
        };
        if (save) {
            saveInto(*save);
            inPlace += save != &saves[0];
            hl.answer(Answer::Ok);
            shell::recoverIntents({}, {}, true);
            table::closeAll();
            EXPECT_EQ(lastBox(), changedBox(*save, ""));
            // Every other table is the old one again with its own index.
            for (int i = 0; i < 3; ++i)
                if (&saves[i] != save) {
                    EXPECT_EQ(std::to_string(base::fileInfo(site("server") / (std::string(saves[i].table) + ".CDX")).inode),
                              shell::lineOf(recorded, i == 0 ? "indice_fatture" : i == 1 ? "indice_righe" : "indice_scadenze"))
                        << saves[i].table;
                }
            const std::vector<Row> saved = rowsOf(save->table, {save->field});
            EXPECT_EQ(std::count_if(saved.begin(), saved.end(),
                                    [&](const Row& r) { return base::Trim(r.at(save->field).text()) == "salvata"; }),
                      1);
            table::closeAll();
            EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
            EXPECT_EQ(files(exchange()).size(), 6u);
            for (const std::string& f : files(site("server"))) EXPECT_NE(f.rfind(".sincronia-", 0), 0u) << f;
            // Every table the kill had put in place is put back: the
            // server's tables are the old ones (with the save), and the next
            // merge gives the whole result.
            EXPECT_EQ(invoiceTables(), before);
            testsupport::expectBooksAgreeAfter("the settled merge");
            table::closeAll();
            run("sincro");
            EXPECT_EQ(lastBox(), kDone);
            EXPECT_EQ(invoiceTables(), whole);
            testsupport::expectBooksAgreeAfter("the next merge");
            table::closeAll();
            ++kept;
        }
        if (save && save != &saves[0]) {
            // A save into a table the kill had put in place too: that one
            // stays the merged table with its save, named; the rest are put
            // back.
            restore(fresh);
            ASSERT_TRUE(killedAt("sincro", n));
            saveInto(saves[0]);
            saveInto(*save);
            hl.answer(Answer::Ok);
            shell::recoverIntents({}, {}, true);
            table::closeAll();
            EXPECT_EQ(lastBox(), changedBox(*save, "Restano gia' sostituiti, perche' modificati dopo "
                                                   "l'interruzione: Q_FATTUR.DBF.;"));
            EXPECT_EQ(invoices(), whole[0]);
            EXPECT_EQ(invoiceRows(), before[1]);
            EXPECT_EQ(dues(), before[2]);
            table::closeAll();
            EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
            for (const std::string& f : files(site("server"))) EXPECT_NE(f.rfind(".sincronia-", 0), 0u) << f;
        }
        if (save == &saves[2]) {
            // The put-back of a table the kill had put in place refused by the
            // file system: every other one is put back, the refused one named
            // and the record kept; the next start (itself killed at each of
            // its writes) puts it back too, the save kept.
            restore(fresh);
            ASSERT_TRUE(killedAt("sincro", n));
            saveInto(*save);
            EXPECT_GT(startRefusing("Q_FATTUR.DBF"), 0);
            EXPECT_EQ(lastBox(), "Sincronizzazione Archivi: La sincronizzazione interrotta non e' stata conclusa: "
                                 "l'archivio Q_SCARIG.DBF e' stato modificato dopo l'interruzione.;Restano gia' "
                                 "sostituiti, perche' non ripristinabili: Q_FATTUR.DBF.;Sara' ripresa al prossimo avvio.");
            EXPECT_EQ(invoices(), whole[0]);
            EXPECT_EQ(invoiceRows(), before[1]);
            EXPECT_EQ(dues(), before[2]);
            table::closeAll();
            EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 1);
            startKilledAtEachWrite();
            EXPECT_EQ(invoiceTables(), before);
            const std::vector<Row> saved = rowsOf(save->table, {save->field});
            EXPECT_EQ(std::count_if(saved.begin(), saved.end(),
                                    [&](const Row& r) { return base::Trim(r.at(save->field).text()) == "salvata"; }),
                      1);
            table::closeAll();
            EXPECT_EQ(testsupport::recordsLeft("QSAVE_") + testsupport::recordsLeft("QSAVW_"), 0);
            testsupport::expectBooksAgreeAfter("the repeated settle");
            table::closeAll();
            for (const std::string& f : files(site("server"))) EXPECT_NE(f.rfind(".sincronia-", 0), 0u) << f;
        }
        // The same kill, then the exchange folder out of reach at the next
        // start, then back.
        restore(fresh);
        ASSERT_TRUE(killedAt("sincro", n));
        fs::rename(exchange(), site("server") / "Temp.via");
        shell::recoverIntents({}, {}, false);
        table::closeAll();
        EXPECT_EQ(invoiceTables(), whole);
        EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 1);
        fs::rename(site("server") / "Temp.via", exchange());
        startKilledAtEachWrite();
        EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
        for (const std::string& f : files(exchange())) EXPECT_TRUE(removedAside(f)) << f;
        run("sincro");
        EXPECT_EQ(lastBox(), kNothingBox);
        EXPECT_EQ(invoiceTables(), whole);
        ++unreachable;
    }
    std::printf("merge killed after its record at %d writes, a save kept at %d\n", unreachable, kept);
    EXPECT_GT(kept, 1);
    EXPECT_GE(inPlace, 2);  // killed after one rename and after two
    EXPECT_GT(unreachable, kept);
}

// A merge killed before its renames is settled only once no workstation
// has one of its tables open: one that still does would go on writing into
// the file that leaves. The start leaves the record and the old tables as
// they are; the start after the colleague has left finishes the merge.
TEST_F(SyncTest, AMergeLeftHalfWayWaitsUntilNobodyHasItsTablesOpen) {
    const MergedOnce m = mergeOnce();
    const Kept& fresh = m.fresh;
    const auto& before = m.before;
    const auto& whole = m.whole;
    const long high = firstReplacingWrite(fresh);
    restore(fresh);
    ASSERT_TRUE(killedAt("sincro", high));
    ASSERT_TRUE(replacing());
    ASSERT_EQ(invoiceTables(), before);
    table::closeAll();
    for (const char* held : {"Q_FATTUR", "Q_SCARIG"}) {
        SCOPED_TRACE(held);
        {
            LockHolder colleague(held, 1);
            ASSERT_TRUE(colleague.locked());
            // The clerk is told which table keeps the step waiting.
            hl.answer(Answer::Ok);
            shell::recoverIntents({}, {}, true);
            table::closeAll();
            EXPECT_EQ(lastBox(), "Sincronizzazione Archivi: La sincronizzazione interrotta sara' conclusa quando "
                                 "nessuna postazione avra' aperto l'archivio " + std::string(held) + ".DBF.");
            EXPECT_TRUE(replacing());
            EXPECT_EQ(invoiceTables(), before);
            table::closeAll();
        }
    }
    // Once the colleague has left, the start (itself killed at each of its
    // writes) settles the merge whole.
    startKilledAtEachWrite();
    EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
    EXPECT_EQ(invoiceTables(), whole);
    testsupport::expectBooksAgreeAfter("the settled merge");
    table::closeAll();
    expectNoWorkFolderWithFiles(site("server"));
}

// A table refused its place in the middle of a settle (the merge's own, or
// the start's after a kill at each write past the record naming the merged
// tables): every table already in place, the settle's and the killed
// merge's, is put back by exchange with its own index, so the server's
// tables are all the old ones; the record and the work folder stay and the
// clerk is told. The next start (itself killed at each of its writes) then
// settles the merge whole.
TEST_F(SyncTest, ATableRefusedItsPlaceInTheMiddleOfASettlePutsTheOthersBack) {
    const MergedOnce m = mergeOnce();
    const auto refusedBox = [](const std::string& table, const std::string& heading) {
        return "Sincronizzazione Archivi: " + heading + "La sincronizzazione interrotta non e' stata conclusa: "
               "l'archivio " + table + " non ha potuto essere sostituito.;Gli archivi sono rimasti come erano.;"
               "Sara' ripresa al prossimo avvio.";
    };
    const auto expectOldTablesAndRecord = [&](const shell::IntentLines& recorded) {
        EXPECT_EQ(invoiceTables(), m.before);
        table::closeAll();
        for (const auto& [table, line] : {std::pair{"Q_FATTUR", "indice_fatture"}, std::pair{"Q_RIFATT", "indice_righe"},
                                          std::pair{"Q_SCARIG", "indice_scadenze"}})
            EXPECT_EQ(std::to_string(base::fileInfo(site("server") / (std::string(table) + ".CDX")).inode),
                      shell::lineOf(recorded, line))
                << table;
        // The record stands for the repeated settle (the books check, which
        // flags a standing record, comes after it).
        EXPECT_TRUE(replacing());
    };
    const auto settledWhole = [&] {
        expectNextStartMergesWhole(m.whole);
        for (const std::string& f : files(exchange())) EXPECT_TRUE(removedAside(f)) << f;
    };
    // The merge's own settle, its last table refused.
    {
        restore(m.fresh);
        auto refusing = std::make_shared<RefusedPlace>("Q_SCARIG.DBF");
        table::setFileSystem(refusing);
        run("sincro");
        table::setFileSystem(nullptr);
        EXPECT_GT(refusing->refused, 0);
        EXPECT_EQ(lastBox(), refusedBox("Q_SCARIG.DBF", "Sincronizzazione Abortita;"));
        expectOldTablesAndRecord(standing("sync_create"));
        settledWhole();
    }
    const char* const tables[] = {"Q_FATTUR", "Q_RIFATT", "Q_SCARIG"};
    const char* const arrived[] = {"fatture", "righe", "scadenze"};
    int refusedAfterKills = 0, inPlaceBefore = 0;
    for (long n = firstReplacingWrite(m.fresh);; ++n) {
        SCOPED_TRACE("killed at write " + std::to_string(n));
        restore(m.fresh);
        ASSERT_TRUE(killedAt("sincro", n));
        if (!replacing()) break;
        const shell::IntentLines recorded = standing("sync_create");
        // The last table the kill left old is refused; the others the kill
        // left old are put in place before it, then back.
        int last = -1, inPlace = 0;
        for (int i = 0; i < 3; ++i) {
            const bool placed = std::to_string(base::fileInfo(site("server") / (std::string(tables[i]) + ".DBF")).inode) ==
                                shell::lineOf(recorded, arrived[i]);
            if (!placed) last = i;
            inPlace += placed;
        }
        if (last < 0) {
            settledWhole();
            continue;
        }
        EXPECT_GT(startRefusing(std::string(tables[last]) + ".DBF"), 0);
        EXPECT_EQ(lastBox(), refusedBox(std::string(tables[last]) + ".DBF", ""));
        expectOldTablesAndRecord(recorded);
        settledWhole();
        ++refusedAfterKills;
        inPlaceBefore += inPlace > 0;
    }
    std::printf("a table refused after %d kills, %d of them with tables already in place\n", refusedAfterKills,
                inPlaceBefore);
    EXPECT_GT(refusedAfterKills, 1);
    EXPECT_GT(inPlaceBefore, 0);
}


TEST_F(SyncTest, EachStepRunsOnlyWhereItBelongs) {
    struct Case {
        const char* serie;
        bool server;
    };
    for (const Case& c : {Case{" ", true}, Case{"0", true}, Case{"A", true}, Case{"1", false}, Case{"9", false}}) {
        at("t1", c.serie);
        const std::size_t seen = hl.messageBoxes().size();
        for (const char* step : {"export", "import", "sincro"}) {
            // A refusal is acknowledged; the question of a step that may run is answered No.
            const bool refused = (std::string_view(step) == "sincro") != c.server;
            hl.answer(refused ? Answer::Ok : Answer::No);
            EXPECT_TRUE(sales::sync_proc(step));
        }
        std::vector<std::string> shown;
        for (std::size_t i = seen; i < hl.messageBoxes().size(); ++i)
            shown.push_back(box(i));
        if (c.server)
            EXPECT_EQ(shown, (std::vector<std::string>{
                                 "Accesso Negato: La procedura di esportazione si effettua SOLO dai terminali.",
                                 "Accesso Negato: La procedura di importazione si effettua SOLO dai terminali.",
                                 "Sincronizzazione Archivi: Vuoi Procedere con la sincronizzazione degli archivi "
                                 "esportati?"}))
                << c.serie;
        else
            EXPECT_EQ(shown, (std::vector<std::string>{
                                 "Esportazione Archivi: Vuoi procedere con l'esportazione degli archivi?",
                                 "Importazione Archivi: La presente procedura SOVRASCRIVE gli archivi presenti;con "
                                 "quelli ottenuti dalla procedura di sincronizzazione.;;Vuoi procedere con "
                                 "l'importazione degli archivi?",
                                 "Accesso Negato: La procedura di sincronizzazione puo' essere chiamata;SOLO dal "
                                 "server centrale e NON dai terminali."}))
                << c.serie;
    }
    EXPECT_TRUE(sales::sync_proc("altro"));
    EXPECT_TRUE(fs::is_empty(exchange()));

    // A read-only user is refused the steps that rewrite documents, before any question.
    setPublic("sys_liv", 3);
    at("t1", "1");
    for (const char* step : {"import", "sincro"}) {
        hl.answer(Answer::Ok);
        EXPECT_TRUE(sales::sync_proc(step));
        EXPECT_EQ(box(hl.messageBoxes().size() - 1),
                  "Accesso Negato: Procedura non eseguita:;l'utente ha solo diritti di consultazione.");
    }
}

// What the server's folder holds under a table's name is taken in only as
// that table: a file that is no table, a table of other fields, a link: the
// import stops naming the file and why, and the terminal's tables stay.
TEST_F(SyncTest, AnImportedFileThatIsNotTheTableItIsNamedAfterReplacesNothing) {
    at("t2");  // a terminal with no articles of its own
    const auto before = tableFiles(site("t2"));
    const fs::path client = site("server") / "Q_CLIENT.DBF";
    const std::string real = testsupport::readFile(client);
    struct Case {
        std::string bytes, why;
        bool link;
    };
    const std::vector<Case> cases{
        {"-----BEGIN PRIVATE KEY-----\n", "non e' un archivio Q_CLIENT valido: non e' un archivio DBF", false},
        {testsupport::readFile(site("server") / "Q_ARTICO.DBF"), "non e' un archivio Q_CLIENT valido: struttura diversa", false},
        {"", "non e' un file ordinario", true},
    };
    for (const Case& c : cases) {
        fs::remove(client);
        if (c.link) fs::create_symlink(site("t2") / "USER.DBF", client);
        else testsupport::writeFile(client, c.bytes);
        run("import");
        EXPECT_NE(lastBox().find("Q_CLIENT.DBF del server"), std::string::npos) << lastBox();
        EXPECT_NE(lastBox().find(c.why), std::string::npos) << lastBox();
        EXPECT_NE(lastBox().find("Gli archivi in uso non sono stati sostituiti."), std::string::npos) << lastBox();
        EXPECT_TRUE(tableFiles(site("t2")) == before);
        for (const std::string& f : files(site("t2"))) EXPECT_NE(f.rfind(".sincronia-", 0), 0u) << f;
    }
    fs::remove(client);
    testsupport::writeFile(client, real);
}

TEST_F(SyncTest, MergeStopsOnMissingOrIncompleteUploads) {
    at("server");
    const auto before = tableFiles(site("server"));
    run("sincro");
    EXPECT_EQ(lastBox(), "Sincronizzazione Archivi: Sincronizzazione Abortita;Nessun archivio esportato per la "
                         "sincronizzazione.");
    at("t1");
    run("export");
    fs::remove(exchange() / "F1SCAD.DBF");
    at("server");
    run("sincro");
    EXPECT_EQ(lastBox(), "Sincronizzazione Archivi: Sincronizzazione Abortita;Upload terminale 1 incompleto.");
    EXPECT_TRUE(tableFiles(site("server")) == before);
    // An exchange folder that cannot be seen.
    fs::remove_all(exchange());
    at("t1");
    run("export");
    EXPECT_EQ(lastBox(), "Esportazione Archivi: Procedura Abortita;Cartella di sincronizzazione non presente.");
}

TEST_F(SyncTest, ImportWaitsForAFolderNobodyElseUses) {
    at("t1");
    const auto before = tableFiles(site("t1"));
    LockHolder other("USER", 2);  // user 001 logged in at this terminal
    ASSERT_TRUE(other.locked());
    hl.answer(Answer::Yes);
    hl.script(event::K_ESC);  // gives up NetFunz's retries
    hl.answer(Answer::Ok);    // and its message
    EXPECT_TRUE(sales::sync_proc("import"));
    table::closeAll();
    EXPECT_EQ(lastBox(), "Rete Occupata: L'operazione sul file e' stata interrotta.;;Il/i file interessati risultano "
                         "ancora occupati da altro utente.");
    EXPECT_TRUE(tableFiles(site("t1")) == before);
}

} // namespace
