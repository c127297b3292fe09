// Several workstations at once on one data folder, as a day at the counter
// goes: new invoices typed, invoices changed and deleted, transport documents
// invoiced, open items paid; meanwhile another workstation holds records of
// every table for moments at random, and one workstation is killed (as kill
// -9 does) at a random write. The killed one also runs the other modules'
// workloads (the production posting, the outlet's day start and day end, the
// garments' postings, the service reports' import from the reports database). After each round the next start
// finishes what the killed one left, and the check of the books passes.
// Rounds from a fixed seed and two from a fresh one, each seed printed with
// its round.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <thread>

#include "customers/kesmo/garments/bar_movmag.hpp"
#include "customers/kesmo/garments/exchange_lines.hpp"
#include "customers/kesmo/garments/garment.hpp"
#include "customers/kesmo/outlets/day_end.hpp"
#include "customers/kesmo/outlets/day_start.hpp"
#include "customers/kesmo/outlets/outlet_rows.hpp"
#include "dictionary/z_load.hpp"
#include "documents/save_intent.hpp"
#include "platform/base/whole_file.hpp"
#include "platform/devices/odbc_session.hpp"
#include "platform/macro/functions.hpp"
#include "platform/macro/variables.hpp"
#include "sales/invoice_screen_fixture.hpp"
#include "documents/stock_poster.hpp"
#include "production/posting.hpp"
#include "sales/pr45.hpp"
#include "sales/profiles.hpp"
#include "service/rappo.hpp"
#include "service/tovq_cli_imp.hpp"
#include "support/odbc_sources.hpp"
#include "support/workstations.hpp"

using namespace event;
using base::Value;
using window::Answer;

namespace {

constexpr int kRounds = 8;       // from the fixed seed (or the one given)
constexpr int kFreshRounds = 2;  // from a fresh seed, printed, unless one is given
constexpr int kAllRounds = kRounds + kFreshRounds;
constexpr int kWorkstations = 3;  // besides the one killed and the one holding locks
constexpr int kOperations = 4;    // per workstation and round
constexpr unsigned kFixedSeed = 20261228;
// QUIVO_BOOKS_SEED=N replays a printed seed's rounds (the seed of round 0).
unsigned givenSeed() {
    const char* v = std::getenv("QUIVO_BOOKS_SEED");
    unsigned n = 0;
    if (v && *v) std::from_chars(v, v + std::strlen(v), n);
    return n;
}
// The seed of round 0 of the fixed rounds and of the fresh ones.
unsigned firstSeed(bool fresh) {
    if (const unsigned n = givenSeed()) return n;
    return fresh ? std::random_device{}() % 1000000000u + 1 : kFixedSeed;
}

// The workloads of the other modules the rounds run besides the documents':
// one operation of each (at the workstation that runs it alone, as the
// production programs run one at a time over a folder), the prefix of the
// record it keeps in the folder while under way, and the next start's
// recovery of one cut short. A module adds its own here.
struct Workload {
    const char* name;
    std::function<void(std::mt19937& rng, int round, int op)> run;
    const char* record;  // null: the recovery answers its own boxes
    std::function<int()> recover;
    long writes = 25;    // the writes of its operation a kill falls among
};

// The screen's stand-in of the process, for the workloads that answer boxes.
headless::Headless* screen = nullptr;

// The outlet's exchange folder and its files (the company's warehouse "01"
// is the outlet's code).
std::filesystem::path exchange() { return base::dataFolder() / "SPC"; }
bool waitingShipment() {
    std::error_code ec;
    if (std::filesystem::exists(exchange() / "OLD" / "INCORSO.01", ec)) return true;
    for (const auto& e : std::filesystem::directory_iterator(exchange(), ec))
        if (e.path().extension() == ".01") return true;
    return false;
}
// The outlet's day start, its boxes answered.
void dayStart() {
    screen->answer(Answer::Ok);  // "Confermi la sincronizzazione?"
    screen->answer(Answer::Ok);  // what it did
    kesmo::outlets::spc_inizio_giorn();
}

// The reports database of the service import: a single-file database of the
// embedded engine reached through the driver manager as "rappo_tovq"; empty
// when its driver or its client is missing (the workload then does nothing).
std::filesystem::path reportSource;
// Runs `sql` on the reports database through the engine's own client.
bool sourceSql(const std::string& sql) {
    const std::filesystem::path f = reportSource.parent_path() / "input.sql";
    base::writeWholeFile(f, sql);
    return std::system(("/usr/bin/sqlite3 '" + reportSource.string() + "' < '" + f.string() + "'").c_str()) == 0;
}
bool makeReportSource(const std::filesystem::path& dir) {
    reportSource.clear();
    if (!testsupport::fileDriverPresent() || !std::filesystem::exists("/usr/bin/sqlite3")) return false;
    std::filesystem::create_directories(dir);
    reportSource = dir / "rappo.db";
    if (!sourceSql("CREATE TABLE rappo (ID INT PRIMARY KEY, CODCLIE VARCHAR(10), DATA VARCHAR(10), HSTART "
                   "VARCHAR(5), HEND VARCHAR(5), PAUSA INT, DESCRIZ VARCHAR(80), ARTICOLO VARCHAR(80), KM INT, "
                   "HVIAGGIO DECIMAL(3,1), SPESE DECIMAL(6,2), TECNICO VARCHAR(3));")) {
        reportSource.clear();
        return false;
    }
    testsupport::OdbcIni ini(dir);
    ini.add("rappo_tovq", {{"Driver", "FileEngine"}, {"Database", reportSource.string()}});
    ini.install();
    return true;
}

// The garments of the clothing workload: season S26, one article.
constexpr int kGarmentPool = 12;
constexpr const char* kGarmentArticle = "CAPO LINO";
std::string garmentCode(int n) { return "26CA000000" + base::StrZero(n, 2); }

// The import of every row of the reports database not imported yet, as the
// service module's menu runs it; a row refused or a connection missing told.
void importReports() {
    if (ui::GSelect(service::kRappo)) {
        devices::OdbcSession session;
        if (!session.connect(service::kImportSource)) {
            std::printf("import: no connection: %s\n", session.error().c_str());
        } else {
            const service::ImportResult r = service::importReports(session);
            for (const std::string& refused : r.refused) std::printf("import: %s\n", refused.c_str());
        }
        std::fflush(stdout);
    }
    table::closeAll();
}

const std::vector<Workload>& workloads() {
    static const std::vector<Workload> all{
        {"produzione",
         [](std::mt19937& rng, int round, int op) {
             // ART2 made of one ART1 and two ART3 a piece.
             const double pieces = 1 + static_cast<double>(rng() % 4);
             const std::vector<production::ComprodRow> rows{{"ART1", "E", "", "PZ", pieces},
                                                            {"ART3", "E", "", "PZ", 2 * pieces}};
             production::postProduction({"2026", base::StrZero(1 + round * kOperations + op, 6), "",
                                         base::Date::fromYmd(2026, 12, 19), "01", "01", "ART2", pieces},
                                        rows);
             table::closeAll();
         },
         "QPROD_", [] { return production::recoverInterruptedPostings(); }},
        {"giornata del negozio",
         [](std::mt19937& rng, int round, int op) {
             // A shipment of new garments taken in by the day start, then
             // the day end (on a day of its own) sends the outlet's rows.
             std::string bytes;
             const int garments = 1 + static_cast<int>(rng() % 3);
             for (int g = 0; g < garments; ++g) {
                 kesmo::ShipmentLine l;
                 l.movementCode = "CA";
                 l.date = base::Date::fromYmd(2026, 11, 30);
                 l.documentNumber = base::StrZero(round * kOperations + op, 8);
                 l.season = "W26";
                 l.barcode = "8" + base::StrZero((round * kOperations + op) * 10 + g, 11);
                 l.drop = "6";
                 l.size = "46";
                 l.article = "GIA" + std::to_string(g);
                 l.description = "Giacca";
                 l.cost = 40;
                 l.price = 100;
                 bytes += kesmo::formatShipmentLine(l);
             }
             base::writeWholeFile(exchange() / ("S26" + base::StrZero(round * kOperations + op, 5) + ".01"), bytes);
             dayStart();
             table::closeAll();
             // The day end on a day of its own, and the working date back
             // after it: the garments' movements later in the round are
             // numbered in the year they were before, so the last one posted
             // is the last by number.
             const Value workingDate = macro::variable("sys_data");
             macro::setPublic("sys_data", Value(base::Date::fromYmd(2026, 12, 1) + (round * kOperations + op)));
             screen->answer(Answer::Yes);  // "Vuoi inviare i dati alla casa madre?"
             screen->answer(Answer::Ok);
             kesmo::outlets::spc_fine_giorn();
             macro::setPublic("sys_data", workingDate);
             table::closeAll();
         },
         nullptr, [] {
             // The next start of the outlet: a day end's marking, then a day
             // start's rows, finished.
             {
                 const kesmo::outlets::RowsFileLock lock;  // as the day start and the day end hold it
                 if (lock.held()) kesmo::outlets::finishSending("01");
             }
             table::closeAll();
             if (!waitingShipment()) return 0;
             dayStart();
             table::closeAll();
             return 1;
         }},
        {"capi",
         [](std::mt19937& rng, int, int) {
             // One to three garments of the pool taken in or out (each its
             // movement and its status), then their article summed again,
             // as a garment card does when it is left.
             kesmo::PostingList list;
             for (int n = 1 + static_cast<int>(rng() % 3); n > 0; --n) {
                 if (!ui::GSelect(kesmo::kGarments)) break;
                 table::WorkArea& g = *table::current();
                 g.setOrder(kesmo::kTagBarcode);
                 if (!g.seek(Value("S26" + garmentCode(static_cast<int>(rng() % kGarmentPool))), false)) continue;
                 const std::string from = g.fieldGet("X_STATUS").text();
                 kesmo::Bar_movmag(list, "C0001234", "RIL.", from, from == "ASS" ? "   " : "ASS", "S26");
             }
             kesmo::Bar_ricagia(list, false);
             table::closeAll();
         },
         // Bar_movmag's and Bar_ricagia's records are the start's to finish.
         nullptr, [] { return 0; }, 150},
        {"importazione rapportini",
         [](std::mt19937& rng, int round, int op) {
             // New rows at the source (the same again for a workstation
             // started again), then the import of every row not imported.
             if (reportSource.empty()) return;
             const int first = (round * kOperations + op) * 20 + 1;
             std::string values;
             for (int i = 0, n = 5 + static_cast<int>(rng() % 10); i < n; ++i) {
                 const int h = 8 + static_cast<int>(rng() % 8);
                 values += std::string(i ? "," : "") + "(" + std::to_string(first + i) + ", 'ROSSI', '10/03/2026', '" +
                           base::StrZero(h, 2) + ":00', '" + base::StrZero(h + 1 + static_cast<int>(rng() % 3), 2) +
                           ":" + (rng() % 2 ? "30" : "00") + "', " + std::to_string(rng() % 2 * 15) +
                           ", 'Intervento', NULL, " + std::to_string(rng() % 200) + ", 0.5, " +
                           std::to_string(rng() % 900) + ".25, '001')";
             }
             if (!sourceSql("INSERT OR IGNORE INTO rappo VALUES " + values + ";")) {
                 std::printf("import: the source took no rows\n");
                 return;
             }
             importReports();
         },
         // Each report appended whole under the table's lock: the start's
         // sweep of blank appends is all a cut import leaves to do. Then the
         // clerk imports again, and every row is stored once.
         nullptr, [] {
             if (reportSource.empty()) return 0;
             importReports();
             return 1;
         }, 80},
    };
    return all;
}

} // namespace

class BooksRandomTest : public InvoiceScreenTest {
protected:
    void SetUp() override {
        InvoiceScreenTest::SetUp();
        // Plenty of each article, so that no posting warns of a stock below zero.
        std::vector<Row> loads;
        for (const char* a : {"ART1", "ART2", "ART3"})
            loads.push_back({{"ANNOMAG", "2026"}, {"NUM_MAG", base::StrZero(loads.size() + 1, 6)}, {"COD_ART", a},
                             {"QUANTIT", 1e6}, {"NMAG", "01"}, {"DAT_MAG", base::Date::fromYmd(2026, 1, 2)}});
        makeTable("Q_MOVMAG", loads);
        std::vector<Row> ddts, ddtRows;
        for (int d = 1; d <= kAllRounds * kWorkstations * kOperations; ++d) {
            const std::string num = base::StrZero(d, 6);
            ddts.push_back({{"ANNOBOL", "2026"}, {"NUM_BOL", num}, {"DAT_BOL", base::Date::fromYmd(2026, 11, 2)},
                            {"TIPO", "C"}, {"CODICE", "CLI1"}, {"RAG_SOC", "Rossi Mario"}, {"COD_VEN", "VE"},
                            {"COD_PAG", "B1 "}});
            for (int r = 1; r <= 2; ++r)
                ddtRows.push_back({{"ANNOBOL", "2026"}, {"NUM_BOL", num}, {"ITEM", r}, {"TIPOREG", "A"},
                                   {"COD_ART", r == 1 ? "ART1" : "ART3"}, {"QUANTIT", d % 4 + r}, {"PREZZO", 5.0},
                                   {"COD_IVA", "22 "}});
        }
        makeTable("Q_BOLLE", ddts);
        makeTable("Q_RIBOLL", ddtRows);
        // Their stock posted, as their screen posts it.
        for (int d = 1; d <= kAllRounds * kWorkstations * kOperations; ++d) {
            table::closeAll();
            const std::string num = base::StrZero(d, 6);
            holdDocument(sales::transportProfile(), "2026", num);
            documents::DocumentContext ctx = contextOf(sales::transportProfile(), "2026", num);
            ctx.company = documents::loadCompanySwitches();
            ASSERT_TRUE(documents::postDocumentStock(sales::transportProfile(), ctx));
        }
        table::closeAll();
        makeTable("Q_CAUVEN", {{{"COD_VEN", "VE"}, {"DES_VEN", "Vendita"}, {"COD_CAU", "01"}, {"FATTUR", "S"}}});
        // The outlet of the day's workload: its rows, its exchange folder linked.
        makeTable("SCONTRI");
        setPublic("sys_v_spc", Value(std::string("\\SPC\\")));
        for (const dict::SiteConstant& c : dict::siteConstants(""))
            if (c.name == "sys_aSpcMov") setPublic(c.name, c.value);  // the outlet's movement types
        std::filesystem::create_directories(exchange() / "OLD");
        base::writeWholeFile(exchange() / "VPN.TXT", "");
        screen = &hl;
        // The garments of the clothing workload, never moved yet.
        std::vector<Row> garments;
        for (int n = 0; n < kGarmentPool; ++n)
            garments.push_back({{"STAG", "S26"}, {"BARCODE", garmentCode(n)}, {"COD_ART", kGarmentArticle},
                                {"X_STATUS", "   "}, {"CODICE", "C0001234"}, {"PREZZO", 129}, {"COSTO", 40},
                                {"COD_RIL", "PA00000042"}, {"MOD_ACC", "M"}, {"DROP", "6"}, {"TAGLIA", "46"}});
        makeTable("KS_R_BAR", garments);
        appendRows("Q_ARTICO", {{{"COD_ART", kGarmentArticle}, {"DESCRIZ", "Giacca lino"}}});
        // The service reports of the import's workload.
        makeTable("RAPPO");
        makeReportSource(base::dataFolder() / "SRV");
    }

    // A workstation ended by a run-time error: what it was doing, told.
    void ended(const std::exception& e) {
        const auto& boxes = hl.messageBoxes();
        std::printf("workstation ended: %s (last box: %s)\n", e.what(),
                    boxes.empty() ? "none" : (boxes.back().title + " " + boxes.back().text).c_str());
        std::fflush(stdout);
    }

    // The numbers of the invoices on file (read in record order: an index
    // that a kill elsewhere left stale is not needed).
    std::vector<std::string> invoices() {
        std::vector<std::string> out;
        table::closeAll();
        const table::OpenResult r = table::use("Q_FATTUR");
        if (r == table::OpenResult::Ok || r == table::OpenResult::IndexDamaged) {
            table::WorkArea& w = *table::current();
            w.setOrder(0);
            for (w.goTop(); !w.eof(); w.skip(1))
                if (!w.deleted()) out.push_back(base::Trim(w.fieldGet("NUM_FAT").text()));
        }
        table::closeAll();
        return out;
    }

    // One operation of a workstation, by keys on the screens as a clerk types
    // them (the numbers read from the folder as it stands).
    void operate(std::mt19937& rng, int w, int round, int op, int forced = -1) {
        const std::vector<std::string> known = invoices();
        const auto any = [&] { return known.empty() ? std::string("1") : known[rng() % known.size()]; };
        const char* arts[] = {"ART1", "ART2", "ART3"};
        // The header passed, `rows` rows typed, the invoice saved, the screen left.
        const auto typeAndSave = [&](int rows) {
            header("CLI1");
            for (int r = 0; r < rows; ++r) row(arts[rng() % 3], std::to_string(1 + rng() % 5));
            keys({K_ESC});
            hl.answer(Answer::Yes);
            keys({K_ESC});
            run();
        };
        // The workstation killed also runs the other modules' workloads.
        const unsigned kind = rng() % (w == kWorkstations ? 5 + workloads().size() : 5u);
        const unsigned chosen = forced >= 0 ? static_cast<unsigned>(forced) : kind;
        if (chosen >= 5) {
            workloads()[chosen - 5].run(rng, round, op);
            return;
        }
        switch (chosen) {
        case 0:  // a new invoice
            keys({K_PGDN});
            typeAndSave(1 + static_cast<int>(rng() % 3));
            break;
        case 1:  // a row more on an invoice
            openNumber(any());
            typeAndSave(1);
            break;
        case 2:  // an invoice deleted
            openNumber(any());
            keys({K_PGUP});
            hl.answer(Answer::Ok);
            keys({K_ESC});
            run();
            break;
        case 3: {  // a transport document invoiced into a new invoice, saved on the screen
            const std::string ddt = base::StrZero((round * kWorkstations + w) * kOperations + op + 1, 6);
            const std::string num = base::StrZero(900 + (round * kWorkstations + w) * kOperations + op, 6);
            documents::SaveIntent intent;  // until the invoice is saved on its screen
            sales::importDocument({"2026", num, base::Date::fromYmd(2026, 12, 19), true, true}, "2026", ddt, &intent);
            table::closeAll();
            openNumber(num);
            keys({K_ESC, K_ESC});
            run();
            intent.finishAfterScreen();
            break;
        }
        default:  // a payment of open items
            type("CLI1");
            keys({K_TAB});
            type(std::to_string(1 + rng() % 5));
            keys({K_PGDN});
            hl.answer(Answer::Yes);
            hl.answer(Answer::Ok);
            macro::callFunction("pr41_pag_menu");
            table::closeAll();
            break;
        }
    }
};

TEST_F(BooksRandomTest, WorkstationsAtOnceWithLocksHeldAndOneKilledLeaveBooksThatAgree) {
    typeInvoice();
    int operations = 0, kills = 0;
    const unsigned fixedSeed = firstSeed(false), freshSeed = firstSeed(true);
    const int rounds = givenSeed() ? kRounds : kAllRounds;
    std::printf("books seeds: fixed %u, fresh %u (QUIVO_BOOKS_SEED=N replays a round-0 seed)\n", fixedSeed,
                freshSeed);
    for (int round = 0; round < rounds; ++round) {
        const unsigned seed = round < kRounds ? fixedSeed + static_cast<unsigned>(round) * 7919u
                                              : freshSeed + static_cast<unsigned>(round - kRounds) * 7919u;
        std::printf("books round %d seed %u\n", round, seed);
        std::fflush(stdout);
        SCOPED_TRACE("round " + std::to_string(round) + " seed " + std::to_string(seed));
        table::closeAll();
        // The workstation holding records: a record of a table at random, for a moment at random.
        int stop[2];
        ASSERT_EQ(pipe(stop), 0);
        const pid_t holder = fork();
        if (holder == 0) {
            close(stop[1]);
            std::mt19937 rng(seed + 1);
            const char* tables[] = {"Q_FATTUR", "Q_RIFATT", "Q_MOVMAG", "Q_SCARIG", "Q_ARTICO", "Q_IVA", "Q_MOVIVA"};
            try {
                for (const char* t : tables) table::use(t);
                for (;;) {
                    fd_set in;
                    FD_ZERO(&in);
                    FD_SET(stop[0], &in);
                    timeval none{0, 0};
                    if (select(stop[0] + 1, &in, nullptr, nullptr, &none) > 0) break;
                    table::WorkArea* a = table::area(tables[rng() % 7]);
                    const std::uint32_t n = a ? a->recCount() : 0;
                    if (n > 0 && a->rlock(1 + static_cast<std::uint32_t>(rng() % n))) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(2 + rng() % 15));
                        a->unlock();
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(10 + rng() % 30));
                }
            } catch (const std::exception&) {
                (void)!read(stop[0], &stop[1], 1);  // an index the kill left stale: wait to be told to end
            }
            _exit(0);
        }
        close(stop[0]);
        // The workstations at work, each its operations' count as its exit status.
        std::vector<pid_t> pids;
        for (int w = 0; w < kWorkstations; ++w) {
            const pid_t pid = fork();
            if (pid == 0) {
                testsupport::ShortWaitClock clock;
                event::setClock(&clock);
                std::mt19937 rng(seed + 10 + static_cast<unsigned>(w));
                int done = 0;
                try {
                    for (int op = 0; op < kOperations; ++op, ++done) operate(rng, w, round, op);
                    table::closeAll();
                } catch (const std::exception& e) {
                    ended(e);  // a run-time error ends the workstation, as MyError does
                }
                _exit(done);
            }
            pids.push_back(pid);
        }
        // The one killed at a write at random. One that a run-time error
        // ended before that write starts again (a fresh process, the kill
        // nearer), as a clerk starts the program again.
        bool killed = false;
        for (int start = 0; start < 4 && !killed; ++start)
            killed = testsupport::runUntilKilled([&](testsupport::KillingFileSystem& fs) {
                std::mt19937 rng(seed + 99 + static_cast<unsigned>(start));
                // Killed at a write or at a store through the mapping
                // (QUIVO_BOOKS_WRITES=1: at writes only).
                if (std::getenv("QUIVO_BOOKS_WRITES")) fs.countStores(false);
                // Its first operation a new invoice, or in turn another
                // module's workload: many writes, one of them its last.
                const int first = round % (1 + static_cast<int>(workloads().size()));
                const long writes = first == 0 ? 25 : workloads()[static_cast<std::size_t>(first - 1)].writes;
                fs.arm(1 + static_cast<long>(rng() % static_cast<unsigned long>(start == 0 ? writes : 5)));
                try {
                    for (int op = 0; op < kOperations; ++op)
                        operate(rng, kWorkstations, round, op, op == 0 ? (first == 0 ? 0 : 4 + first) : -1);
                } catch (const std::exception& e) {
                    ended(e);
                }
            });
        kills += killed;
        for (pid_t pid : pids) {
            int status = 0;
            waitpid(pid, &status, 0);
            if (WIFEXITED(status)) operations += WEXITSTATUS(status);
        }
        (void)!write(stop[1], "x", 1);
        close(stop[1]);
        waitpid(holder, nullptr, 0);
        table::closeAll();

        // The next start: what the killed one left is finished, then the books agree.
        answerOk(testsupport::recordsLeft("QSAVE_"));
        const std::size_t seenBoxes = hl.messageBoxes().size();
        documents::recoverInterruptedSaves();
        table::closeAll();
        for (const Workload& wl : workloads()) {
            if (wl.record) answerOk(testsupport::recordsLeft(wl.record));
            wl.recover();
            table::closeAll();
        }
        std::vector<std::string> findings = testsupport::booksFindings();
        for (std::string& m : testsupport::moduleFindings()) findings.push_back(std::move(m));
        EXPECT_EQ(testsupport::booksReport(findings), "");
        if (!findings.empty()) {
            for (std::size_t b = seenBoxes; b < hl.messageBoxes().size(); ++b)
                std::printf("recovered: %s\n", hl.messageBoxes()[b].text.c_str());
            for (const auto& e : std::filesystem::directory_iterator(std::filesystem::current_path()))
                if (e.path().filename().string().rfind("QSAVE_", 0) == 0)
                    std::printf("left: %s\n", e.path().filename().string().c_str());
            for (const Row& r : rowsOf("Q_RIFATT", {"NUM_FAT", "ITEM", "TIPOREG", "COD_ART"}))
                std::printf("row %s %g %s %s\n", r.at("NUM_FAT").text().c_str(), r.at("ITEM").number(), r.at("TIPOREG").text().c_str(), r.at("COD_ART").text().c_str());
            for (const Row& r : rowsOf("Q_MOVMAG", {"NUM_BOL", "ZZ", "ITEM", "COD_ART"}))
                if (r.at("ZZ").text() == "4") std::printf("mov %s %g %s\n", r.at("NUM_BOL").text().c_str(), r.at("ITEM").number(), r.at("COD_ART").text().c_str());
            for (const Row& r : rowsOf("Q_FATTUR", {"NUM_FAT", "MAGASN", "ORD_OP"}))
                std::printf("inv %s %s %s\n", r.at("NUM_FAT").text().c_str(), r.at("MAGASN").text().c_str(), r.at("ORD_OP").text().c_str());
            table::closeAll();
        }
    }
    std::size_t garmentMovements = 0;
    for (const Row& r : rowsOf("Q_MOVMAG", {"BARCODE"})) garmentMovements += !base::Trim(r.at("BARCODE").text()).empty();
    std::printf("books rounds %d, operations %d done besides the killed workstation's, kills %d, outlet rows %zu, "
                "garment movements %zu, reports %zu\n",
                rounds, operations, kills, rowsOf("SCONTRI", {"BARCODE"}).size(), garmentMovements,
                rowsOf("RAPPO", {"ID_MYSQL"}).size());
    EXPECT_EQ(kills, rounds);
}


// A save killed half-way, and at the next start its article held by another
// workstation (its form open): the recomputation given up is a failure, so
// the save's record stays, and the start after finishes it.
TEST_F(BooksRandomTest, ASaveWhoseArticleIsHeldAtTheNextStartKeepsItsRecordUntilItIsSummed) {
    typeInvoice();
    for (long n : {34L, 55L, 89L, 144L}) {
        table::closeAll();
        if (testsupport::runUntilKilled([&](testsupport::KillingFileSystem& fs) {
                openNumber("1");
                header("CLI1");
                row("ART2", "1");
                probe([&fs, n] { fs.arm(n); });  // the row is in: the save begins
                keys({K_ESC});
                hl.answer(Answer::Yes);
                keys({K_ESC});
                run();
            }) && testsupport::recordsLeft("QSAVE_") > 0)
            break;
    }
    table::closeAll();
    ASSERT_EQ(testsupport::recordsLeft("QSAVE_"), 1);
    std::uint32_t art2 = 0;
    ASSERT_EQ(table::use("Q_ARTICO"), table::OpenResult::Ok);
    for (table::current()->goTop(); !table::current()->eof(); table::current()->skip(1))
        if (base::Trim(table::current()->fieldGet("COD_ART").text()) == "ART2") art2 = table::current()->recNo();
    table::closeAll();
    ASSERT_GT(art2, 0u);
    {
        testsupport::LockHolder form("Q_ARTICO", art2);
        ASSERT_TRUE(form.locked());
        for (int i = 0; i < 4; ++i) {
            hl.answer(Answer::Cancel);  // "Ritento?"
            hl.answer(Answer::Ok);      // the operation was given up
        }
        documents::recoverInterruptedSaves();
        table::closeAll();
        EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 1);
    }
    answerOk(2);
    EXPECT_EQ(documents::recoverInterruptedSaves(), 1);
    table::closeAll();
    EXPECT_EQ(testsupport::recordsLeft("QSAVE_"), 0);
    expectBooksAgree();
}
