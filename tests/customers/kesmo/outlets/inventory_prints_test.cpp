// The garment inventories of head office, byte for byte in the user's print
// file: the garments held in the warehouse per article (or per model and
// fabric), one season or all of them, and the returned ones, judged by the
// document each garment was read into last. Garments of one article lie far
// apart in the file among other seasons', and a garment's document rows
// among other garments'.
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>

#include "customers/kesmo/base/fpr_kesmo.hpp"
#include "customers/kesmo/kesmo_fixture.hpp"
#include "customers/kesmo/outlets/inventory_prints.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/devices/process_launcher.hpp"
#include "platform/event/codes.hpp"
#include "platform/headless/form_view.hpp"
#include "support/workstations.hpp"
#include "ui/form_stack.hpp"
#include "ui/table_access.hpp"

using namespace event;

namespace {

struct Garment {
    std::string barcode;
    std::string art;
    std::string status = "ASS";
    std::string stag = "S26";
    std::string codice = "C0000100";
    std::string modAcc = "M";
};

const std::string kColumns =
    "\r\nArticolo      | Descrizione                        | Qta    \r\n" + std::string(80, '-');
const std::string kDouble = "\r\n" + std::string(80, '=');

// The four heading lines of a page: the title centred in 80 columns, the
// page line (right-aligned on page 1, after 54 blanks from page 2), the
// column headings and the rule.
std::string heading(const std::string& title, int page) {
    const std::string pageLine = "pag.000" + std::to_string(page) + " Data 19-12-2026";
    return "\r\n" + base::Padc(title, 80) + "\r\n" + std::string(page == 1 ? 56 : 54, ' ') + pageLine + kColumns;
}
std::string row(const std::string& key, const std::string& descr, const std::string& count) {
    return "\r\n" + base::Padr(key, 13) + " | " + base::Padr(descr, 34) + " | " + base::Padl(count, 7);
}
std::string totals(const std::string& count) { return kDouble + row("TOTALE", "", count) + kDouble; }

const std::string kAll = "Stampa Inventario Capi a Magazzino - Stag: tutte";

// A viewer that, when the print is shown, keeps rows 5 and 7 of the
// program's form as they are at that moment.
struct LookingLauncher : devices::RecordingLauncher {
    std::vector<std::string> rows;
    devices::LaunchResult launch(const std::vector<std::string>& argv, devices::Wait wait,
                                 std::optional<std::string_view> input) override {
        if (window::Form* f = ui::currentForm())
            rows = {headless::FormView(*f).at(5, 0, 40), headless::FormView(*f).at(7, 0, 40)};
        return RecordingLauncher::launch(argv, wait, input);
    }
};

} // namespace

class InventoryTest : public KesmoTest {
protected:
    void SetUp() override {
        KesmoTest::SetUp();
        seasons({"W25", "S26", "W26"});
        // Stored out of code order: a model and fabric is described by the
        // first article of its prefix in code order.
        makeTable("Q_ARTICO", {article("MOD0002TES301", "Pantalone"), article("MOD0001TES102", "Giacca lino rosso"),
                               article("MOD0001TES101", "Giacca lino blu")});
        makeTable("KS_R_MAG");
        makeTable("KS_T_MAG");
    }
    static Row article(const std::string& code, const std::string& descr) {
        return {{"COD_ART", code}, {"DESCRIZ", descr}};
    }
    void garments(const std::vector<Garment>& list) {
        std::vector<Row> rows;
        for (const Garment& g : list)
            rows.push_back({{"STAG", g.stag},
                            {"COD_RIL", "0100000001"},
                            {"CODICE", g.codice},
                            {"MOD_ACC", g.modAcc},
                            {"COD_ART", g.art},
                            {"DROP", "1"},
                            {"TAGLIA", "46"},
                            {"BARCODE", g.barcode},
                            {"X_STATUS", g.status}});
        makeTable("KS_R_BAR", rows);
    }
    // The warehouse's garments, one article's far apart and seasons mixed;
    // the comment of each tells whether the warehouse inventory counts it.
    void warehouse() {
        garments({{"260100000001", "MOD0002TES301"},                                // counts
                  {"250100000002", "MOD0001TES101", "FAL", "W25", "C0000000"},      // counts: faulty, free stock
                  {"260100000003", "MOD0001TES102", "APP"},                         // counts: set aside
                  {"260100000004", "MOD0001TES101", "ANN"},                         // cancelled
                  {"250100000005", "MOD0003TES401", "ASS", "W25"},                  // counts, no article
                  {"260100000006", "MOD0001TES101", "   "},                         // missing
                  {"260100000007", "MOD0002TES301", "SPE"},                         // shipped
                  {"260100000008", "MOD0001TES101", "ASS", "S26", "C0000100", "A"}, // an accessory
                  {"260100000009", "MOD0001TES101", "XYZ"},                         // counts: any other status
                  {"250100000010", "MOD0002TES301", "ASS", "W25"},                  // counts
                  {"260100000011", "MOD0001TES101"}});                              // counts
    }
    // The user's print file after a run from the menu's dispatcher, the keys
    // scripted before; every key read, every form closed.
    std::string printed(const char* key) {
        EXPECT_TRUE(kesmo::fpr_Kesmo(key, "CN"));
        EXPECT_EQ(hl.scripted(), 0u);
        EXPECT_EQ(ui::formStackDepth(), 0u);
        table::closeAll();
        return std::filesystem::exists(dir_ / "FILE007.TXT") ? file("FILE007.TXT") : "(no print)";
    }
    static Row doc(const std::string& stag, const std::string& num, const std::string& type,
                   const std::string& status) {
        return {{"STAG", stag}, {"MOV_NUM", num}, {"MOV_TIPO", type}, {"MOV_STATUS", status}};
    }
    static Row read(const std::string& stag, const std::string& num, const std::string& barcode) {
        return {{"STAG", stag}, {"MOV_NUM", num}, {"BARCODE", barcode}};
    }
};

TEST_F(InventoryTest, EveryHeldGarmentOfEverySeasonCountsPerArticleInArticleOrder) {
    warehouse();
    // A garment without article code is not described by the first article.
    appendRows("KS_R_BAR", {{{"STAG", "S26"}, {"MOD_ACC", "M"}, {"BARCODE", "260100000012"}, {"X_STATUS", "ASS"}}});
    LookingLauncher viewer;
    devices::ScopedLauncher looking(viewer);
    keys({K_PGDN});
    EXPECT_EQ(printed("invmag_KS"), heading(kAll, 1) + row("", "", "1") + row("MOD0001TES101", "Giacca lino blu", "3") +
                                        row("MOD0001TES102", "Giacca lino rosso", "1") +
                                        row("MOD0002TES301", "Pantalone", "2") + row("MOD0003TES401", "", "1") +
                                        totals("8"));
    // The progress line under the two fields once the pass is over.
    EXPECT_EQ(viewer.rows.at(0), "      Avanzamento: STAMPA...            ");
}

TEST_F(InventoryTest, ASeasonTypedAndTheColourGroupingNarrowAndMergeTheRows) {
    warehouse();
    struct Case {
        const char* season;
        bool byColour;
        std::string body;
    } cases[] = {
        // S26: 102 set aside, 101 of another status and assigned, 301
        // assigned; colours of one model and fabric together, described by
        // the first article of the prefix in code order.
        {"S26", true, row("MOD0001TES1", "Giacca lino blu", "3") + row("MOD0002TES3", "Pantalone", "1") + totals("4")},
        {"W25", false,
         row("MOD0001TES101", "Giacca lino blu", "1") + row("MOD0002TES301", "Pantalone", "1") +
             row("MOD0003TES401", "", "1") + totals("3")},
        {"W26", false, totals("0")}, // a season of the table that no garment has
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.season);
        std::filesystem::remove(dir_ / "FILE007.TXT");
        type(c.season);
        keys({K_DOWN});
        if (c.byColour) type("X");
        keys({K_PGDN});
        EXPECT_EQ(printed("invmag_KS"),
                  heading(std::string("Stampa Inventario Capi a Magazzino - Stag: ") + c.season, 1) + c.body);
    }
}

TEST_F(InventoryTest, APageBreakFollowsTheRowAfterWhichFewerThanEightLinesAreLeft) {
    // Bottom margin 5 and the heading ending on line 4: with the default page
    // length 70 the 54th row stands on line 58 and the page breaks after it;
    // a printer of 20 lines holds 4 rows a page. The totals always stand
    // together: after a break that follows the last row they start the next
    // page.
    struct Case {
        int n, pageLength, perPage;
    } cases[] = {{53, 0, 54}, {54, 0, 54}, {60, 0, 54}, {112, 0, 54}, {9, 20, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        std::filesystem::remove(dir_ / "FILE007.TXT");
        makePrinters({"FILE007.TXT"});
        ASSERT_EQ(table::use("Z_PRINT", table::OpenMode::Exclusive), table::OpenResult::Ok);
        table::current()->fieldPut("PPLEN", c.pageLength);
        table::closeAll();
        std::vector<Garment> list;
        for (int i = c.n - 1; i >= 0; --i)
            list.push_back({"26010000" + std::to_string(1000 + i), "A" + std::to_string(1000 + i)});
        garments(list);
        std::string expected;
        for (int i = 0; i < c.n; ++i) {
            if (i % c.perPage == 0) expected += heading(kAll, i / c.perPage + 1);
            expected += row("A" + std::to_string(1000 + i), "", "1");
        }
        if (c.n % c.perPage == 0) expected += heading(kAll, c.n / c.perPage + 1);
        keys({K_PGDN});
        EXPECT_EQ(printed("invmag_KS"), expected + totals(std::to_string(c.n)));
    }
}

TEST_F(InventoryTest, ThousandsAreSeparatedInTheCounts) {
    std::vector<Garment> list;
    for (int i = 0; i < 1204; ++i)
        list.push_back({"26" + base::StrZero(i, 10), i % 2 ? "MOD0001TES101" : "MOD0002TES301"});
    garments(list);
    keys({K_PGDN});
    EXPECT_EQ(printed("invmag_KS"), heading(kAll, 1) + row("MOD0001TES101", "Giacca lino blu", "602") +
                                        row("MOD0002TES301", "Pantalone", "602") + totals("1,204"));
}

// Nothing prints and every form closes: no season in the table (only the
// message, no form), the form left with Esc, the printer choice left with
// Esc, a table that is not there.
TEST_F(InventoryTest, NoSeasonNoConfirmNoPrinterOrNoTablePrintsNothing) {
    warehouse();
    makePrinters({"FILE007.TXT", "FILE008.TXT"});
    struct Case {
        const char* what;
        std::vector<int> keys;
        bool noSeasons = false;
    } cases[] = {{"no season", {}, true}, {"Esc", {K_ESC}}, {"no printer", {K_PGDN, K_ESC}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.noSeasons) makeTable("KS_STAG");
        for (const char* key : {"invmag_KS", "invma2_KS"}) {
            const std::size_t before = hl.messageBoxes().size();
            for (int k : c.keys) hl.script(k);
            if (c.noSeasons) hl.answer(window::Answer::Ok);
            EXPECT_EQ(printed(key), "(no print)");
            ASSERT_EQ(hl.messageBoxes().size(), before + (c.noSeasons ? 1 : 0));
            if (c.noSeasons) {
                EXPECT_EQ(boxTexts().back(), "Errore: Stagioni non presenti.");
            }
        }
        seasons({"W25", "S26", "W26"});
    }
    EXPECT_FALSE(std::filesystem::exists(dir_ / "FILE008.TXT"));
    // A document table gone: the open says so and the returns form opens not.
    for (const char* ext : {".DBF", ".CDX"}) std::filesystem::remove(dir_ / (std::string("KS_R_MAG") + ext));
    hl.answer(window::Answer::Ok);
    EXPECT_EQ(printed("invma2_KS"), "(no print)");
    EXPECT_EQ(boxTexts().back(), "Apertura archivio: L'archivio KS_R_MAG non esiste.");
}

class ReturnsTest : public InventoryTest {
protected:
    void SetUp() override {
        InventoryTest::SetUp();
        makeTable("KS_T_MAG",
                  {doc("S26", "00000004", "SPEDIZ. ", "CHIUSO  "), doc("S26", "00000001", "RESO    ", "CHIUSO  "),
                   doc("W25", "00000001", "RESO    ", "CHIUSO  "), doc("S26", "00000003", "RESO    ", "ANNULL. "),
                   doc("S26", "00000002", "INVENTAR", "APERTO  "), doc("S26", "00000005", "RESO DEF", "CHIUSO  ")});
        garments({{"260100000001", "MOD0001TES101"},                           // a shipment, then a return: counts
                  {"260100000002", "MOD0001TES101"},                           // a return, then an inventory
                  {"260100000003", "MOD0002TES301"},                           // a cancelled return: counts
                  {"260100000004", "MOD0002TES301"},                           // only in another season's return
                  {"260100000005", "MOD0001TES102", "ASS", "S26", "C0000000"}, // free stock
                  {"260100000006", "MOD0001TES102"},                           // a document that is not there
                  {"260100000007", "MOD0001TES102"},                           // a final return
                  {"260100000008", "MOD0001TES101"},                           // never read into a document
                  {"250100000009", "MOD0001TES101", "ASS", "W25"},             // its season's return: counts
                  {"260100000010", "MOD0001TES101"},          // an inventory, then a return of a lower number: counts
                  {"260100000011", "MOD0002TES301", "SPE"}}); // shipped again
        // The garments' rows as the readers added them, one garment's among
        // the others'.
        makeTable("KS_R_MAG", {read("S26", "00000004", "260100000001"), read("S26", "00000001", "260100000002"),
                               read("S26", "00000002", "260100000010"), read("W25", "00000001", "260100000004"),
                               read("S26", "00000003", "260100000003"), read("S26", "00000001", "260100000005"),
                               read("S26", "00000009", "260100000006"), read("S26", "00000001", "260100000001"),
                               read("S26", "00000005", "260100000007"), read("W25", "00000001", "250100000009"),
                               read("S26", "00000002", "260100000002"), read("S26", "00000001", "260100000010"),
                               read("S26", "00000001", "260100000011")});
    }
    // The list of every season: the returned garments of the blue jacket, one
    // pair of trousers, the total.
    static std::string returnsList(const std::string& jackets, const std::string& total) {
        return heading("Stampa Capi Resi a Magazzino - Stag: tutte", 1) +
               row("MOD0001TES101", "Giacca lino blu", jackets) + row("MOD0002TES301", "Pantalone", "1") +
               totals(total);
    }
};

TEST_F(ReturnsTest, AGarmentCountsWhenTheDocumentItWasReadIntoLastIsAReturnOfItsSeasonWhateverItsStatus) {
    LookingLauncher viewer;
    devices::ScopedLauncher looking(viewer);
    keys({K_PGDN});
    EXPECT_EQ(printed("invma2_KS"), returnsList("3", "4"));
    // The read-only causal under the two fields, the progress line below it.
    EXPECT_EQ(viewer.rows, (std::vector<std::string>{"           Causale RESO                 ",
                                                     "      Avanzamento: STAMPA...            "}));
}

// Only reads: the garments' file lock held at another workstation, and a
// document's header locked by its open card, hold nothing up.
TEST_F(ReturnsTest, LocksHeldElsewhereDoNotStopThePrint) {
    const testsupport::LockHolder garments("KS_R_BAR", 0), card("KS_T_MAG", 2);
    ASSERT_TRUE(garments.locked() && card.locked());
    keys({K_PGDN});
    EXPECT_EQ(printed("invma2_KS"), returnsList("3", "4"));
}

TEST_F(ReturnsTest, ARowAddedAtAnotherWorkstationIsSeenByAFreshProcess) {
    // Garment 1 read into the inventory after its return, elsewhere.
    ASSERT_TRUE(testsupport::appendElsewhere("KS_R_MAG", [](table::WorkArea& w) {
        w.fieldPut("STAG", std::string("S26"));
        w.fieldPut("MOV_NUM", std::string("00000002"));
        w.fieldPut("BARCODE", std::string("260100000001"));
    }));
    const std::vector<bool> ok = testsupport::runWorkstations(1, [this](int) {
        keys({K_PGDN});
        const bool done = kesmo::fpr_Kesmo("invma2_KS", "CN") && hl.scripted() == 0 && ui::formStackDepth() == 0;
        table::closeAll();
        return done;
    });
    ASSERT_EQ(ok, std::vector<bool>{true});
    EXPECT_EQ(file("FILE007.TXT"), returnsList("2", "3"));
}

// The pass against a plain model of it: random garments, documents and the
// rows the readers added (a barcode's rows in several documents of both
// seasons, in any order, enough of them that equal keys spread over many
// index pages), every kind, season and grouping compared. A failure names
// its seed; QUIVO_MODEL_SEED replays one.
TEST_F(InventoryTest, ThePassCountsAsAPlainModelOfItDoes) {
    std::vector<std::uint32_t> seeds{84};
    if (const char* v = std::getenv("QUIVO_MODEL_SEED")) {
        std::uint32_t s = 0;
        std::from_chars(v, v + std::strlen(v), s);
        seeds = {s};
    } else {
        seeds.push_back(std::random_device{}());
    }
    const std::vector<std::string> stags{"S26", "W25"}, statuses{"ANN", "   ", "ASS", "FAL", "APP", "SPE", "XYZ"},
        types{"SPEDIZ. ", "RESO    ", "INVENTAR", "RESO DEF"},
        docStates{"APERTO  ", "CHIUSO  ", "SOSPESO ", "ANNULL. "};
    for (const std::uint32_t seed : seeds) {
        SCOPED_TRACE("seed " + std::to_string(seed) + " (replay: QUIVO_MODEL_SEED=" + std::to_string(seed) + ")");
        std::mt19937 rng(seed);
        const auto pick = [&rng](const std::vector<std::string>& v) { return v[rng() % v.size()]; };
        std::vector<std::string> arts;
        for (const char* m : {"MOD0001", "MOD0002", "MOD0003"})
            for (const char* f : {"TES1", "TES2"})
                for (const char* c : {"01", "02"}) arts.push_back(std::string(m) + f + c);
        // Some articles, some of them under a longer code only.
        std::map<std::string, std::string> articles;
        for (const std::string& a : arts)
            if (rng() % 3) articles[a + (rng() % 4 ? "" : "XL")] = "Descr " + a;
        std::vector<Row> articleRows;
        for (auto it = articles.rbegin(); it != articles.rend(); ++it)
            articleRows.push_back(article(it->first, it->second));
        makeTable("Q_ARTICO", articleRows);

        std::vector<Garment> list;
        for (int i = 0; i < 400; ++i)
            list.push_back({"G" + base::StrZero(i, 11), pick(arts), pick(statuses), pick(stags),
                            rng() % 4 ? "C0000100" : "C0000000", rng() % 6 ? "M" : "A"});
        garments(list);
        // Documents 1 to 8 of each season; rows may name a 9th, not there.
        std::map<std::string, std::string> docType;
        std::vector<Row> docs;
        for (const std::string& s : stags)
            for (int n = 1; n <= 8; ++n) {
                const std::string num = base::StrZero(n, 8), type = pick(types);
                docType[s + num] = type;
                docs.push_back(doc(s, num, type, pick(docStates)));
            }
        makeTable("KS_T_MAG", docs);
        std::map<std::string, std::string> latest; // STAG+BARCODE: the number of the row added last
        std::vector<Row> reads;
        for (int i = 0; i < 3000; ++i) {
            const Garment& g = list[rng() % list.size()];
            const std::string stag = rng() % 5 ? g.stag : pick(stags), num = base::StrZero(1 + rng() % 9, 8);
            latest[stag + g.barcode] = num;
            reads.push_back(read(stag, num, g.barcode));
        }
        makeTable("KS_R_MAG", reads);

        std::vector<const Garment*> byArticle;
        for (const Garment& g : list) byArticle.push_back(&g);
        std::stable_sort(byArticle.begin(), byArticle.end(),
                         [](const Garment* a, const Garment* b) { return a->art < b->art; });
        for (const kesmo::outlets::InventoryKind* kind :
             {&kesmo::outlets::kWarehouseInventory, &kesmo::outlets::kReturnsInventory})
            for (const char* season : {"   ", "S26", "W25"})
                for (const bool byColour : {false, true}) {
                    SCOPED_TRACE(std::string(kind->program) + " season '" + season + "'" +
                                 (byColour ? " by colour" : ""));
                    std::vector<std::string> expected;
                    std::map<std::string, std::size_t> at;
                    long total = 0;
                    for (const Garment* g : byArticle) {
                        if (g->modAcc != "M" || (std::string(season) != "   " && g->stag != season) ||
                            g->status == "ANN" || g->status == "   " || g->status == "SPE")
                            continue;
                        if (kind->returnsOnly) {
                            const auto l = latest.find(g->stag + g->barcode);
                            if (g->codice == "C0000000" || l == latest.end()) continue;
                            const auto t = docType.find(g->stag + l->second);
                            if (t == docType.end() || t->second != "RESO    ") continue;
                        }
                        const std::string key = base::Padr(g->art.substr(0, byColour ? 11 : 13), 13);
                        if (at.emplace(key, expected.size()).second) {
                            const auto a = articles.lower_bound(base::Trim(key));
                            const bool found = a != articles.end() && a->first.rfind(base::Trim(key), 0) == 0;
                            expected.push_back(key + "|" + base::Padr(found ? a->second : "", 34) + "|");
                        }
                        expected[at[key]] += "+";
                        ++total;
                    }
                    for (const char* t : {"KS_R_BAR", "Q_ARTICO", "KS_R_MAG", "KS_T_MAG"}) ASSERT_TRUE(ui::GSelect(t));
                    const kesmo::outlets::InventoryCount count = kesmo::outlets::countGarments(*kind, season, byColour);
                    table::closeAll();
                    std::vector<std::string> got;
                    for (const kesmo::outlets::InventoryRow& r : count.rows)
                        got.push_back(r.key + "|" + r.description + "|" +
                                      std::string(static_cast<std::size_t>(r.count), '+'));
                    ASSERT_EQ(got, expected);
                    ASSERT_EQ(count.total, total);
                }
    }
}
