// The free stock list: which garments count, where, and the list text of a
// drop and status over the marked models; the screen's tabs, filter and print.
#include <filesystem>
#include <optional>
#include <set>

#include "customers/kesmo/stock/stock_lista.hpp"
#include "platform/macro/functions.hpp"
#include "platform/table/private_table.hpp"
#include "platform/table/workspace.hpp"
#include "ui/toolkit_settings.hpp"
#include "ui/view_only.hpp"
#include "platform/base/numbers.hpp"
#include "platform/event/codes.hpp"
#include "stock_fixture.hpp"
#include "support/workstations.hpp"

using namespace event;
using kesmo::stock::ArticleCount;

namespace {

std::string zeros(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "   0 ";
    return s;
}

} // namespace

class StockListTest : public StockTest {
protected:
    // Garments stored in no order: free stock of both statuses and the ones
    // the list leaves out (another customer, an accessory, other statuses,
    // another season, a drop without sizes).
    void SetUp() override {
        StockTest::SetUp();
        std::vector<Garment> g = {
            {"000000000001", "MOD0001TES101", "1", "38", "ASS"},
            {"000000000002", "MOD0002TES101", "1", "44", "   "},
            {"000000000003", "MOD0001TES101", "1", "40", "ASS"},
            {"000000000004", "MOD0001TES202", "1", "99", "ASS"},   // size of no label
            {"000000000005", "MOD0001TES101", "1", "42", "   "},
            {"000000000006", "MOD0003TES101", "9", "38", "ASS"},   // drop without a size table
            {"000000000007", "MOD0001TES101", "1", "40", "ASS"},
            {"000000000008", "MOD0001TES101", "1", "38", "FAL"},
            {"000000000009", "MOD0001TES101", "1", "38", "APP"},
            {"000000000010", "MOD0001TES101", "1", "38", "ASS"},
            {"000000000011", "MOD0001TES101", "1", "38", "ASS"},
            {"000000000012", "MOD0001TES101", "1", "38", "ASS"},
            {"000000000013", "MOD0004TES101", "6", "M ", "ASS"},
        };
        g[9].codice = "C0000123";
        g[10].modAcc = "A";
        g[11].stag = "W25";
        garments(g);
    }
    std::vector<ArticleCount> counts;
    std::optional<table::PrivateTable> work;
    std::set<std::string> folderFiles() const {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir_.path())) names.insert(e.path().filename().string());
        return names;
    }
    void count() {
        openSeason();
        work.emplace(kesmo::stock::workTableName());
        ASSERT_TRUE(kesmo::stock::createWorkTable(*work));
        counts = kesmo::stock::countFreeStock(kesmo::stock::sizeSets(), *table::area("TmpSt007"));
    }
    std::string memo(const std::string& drop, int status, double& total) {
        return kesmo::stock::stockMemo(counts, *table::area("TmpSt007"), drop, status, total);
    }
};

TEST_F(StockListTest, GarmentsCountPerDropStatusArticleAndSize) {
    count();
    // Sorted by key: "   " before "ASS"; the drop without sizes keeps a zero
    // counter, the unknown size an empty one of its own article.
    struct Case {
        std::string key;
        std::vector<double> sizes;
        double total;
    } expected[] = {
        {"1   MOD0001TES101       ", {0, 0, 1, 0}, 1}, {"1   MOD0002TES101       ", {0, 0, 0, 1}, 1},
        {"1ASSMOD0001TES101       ", {1, 2, 0, 0}, 3}, {"1ASSMOD0001TES202       ", {0, 0, 0, 0}, 0},
        {"6ASSMOD0004TES101       ", {0, 1, 0, 0}, 1}, {"9ASSMOD0003TES101       ", {0, 0, 0, 0}, 0},
    };
    ASSERT_EQ(counts.size(), std::size(expected));
    for (std::size_t i = 0; i < counts.size(); ++i) {
        SCOPED_TRACE(expected[i].key);
        EXPECT_EQ(counts[i].key, expected[i].key);
        for (std::size_t k = 0; k < 12; ++k)
            EXPECT_EQ(counts[i].sizes[k], k < expected[i].sizes.size() ? expected[i].sizes[k] : 0);
        EXPECT_EQ(counts[i].total, expected[i].total);
    }
    // The work table: one row per drop and model, every row marked.
    std::vector<std::string> models;
    for (const Row& r : rowsInFileOrder("TmpSt007", {"X", "DROP", "MODELLO", "PRONTO", "TAGLIO"}))
        models.push_back(r.at("X").text() + r.at("DROP").text() + r.at("MODELLO").text() + " " +
                         base::Str(r.at("PRONTO").number(), 1, 0) + " " + base::Str(r.at("TAGLIO").number(), 1, 0));
    EXPECT_EQ(models, (std::vector<std::string>{"X1MOD0001 3 1", "X1MOD0002 0 1", "X6MOD0004 1 0"}));
}

TEST_F(StockListTest, TheListTextOfADropAndStatusOverTheMarkedModels) {
    count();
    double total = 0;
    const std::string modelLine = "MOD0001=" + std::string(68, ' ');
    EXPECT_EQ(memo("1", 1, total),
              lines({"MOD0001-TES1-01    1    2 " + zeros(10) + "      3", "MOD0001-TES2-02 " + zeros(12) + "      0",
                     modelLine + "      3", "", std::string(83, '='), "T O T A L E" + std::string(65, ' ') + "      3"}));
    EXPECT_EQ(total, 3);
    // A model with garments of both statuses is listed under both; one of
    // the other status only under that one.
    EXPECT_EQ(memo("1", 2, total),
              lines({"MOD0001-TES1-01 " + zeros(2) + "   1 " + zeros(9) + "      1", modelLine + "      1", "",
                     "MOD0002-TES1-01 " + zeros(3) + "   1 " + zeros(8) + "      1",
                     "MOD0002=" + std::string(68, ' ') + "      1", "", std::string(83, '='),
                     "T O T A L E" + std::string(65, ' ') + "      2"}));
    // Unmarking a model drops it from its drop's list only.
    table::WorkArea& w = *table::area("TmpSt007");
    for (w.goTop(); !w.eof(); w.skip(1))
        if (w.fieldGet("MODELLO").text() == "MOD0002") w.fieldPut("X", base::Value(std::string(" ")));
    EXPECT_EQ(memo("1", 2, total), lines({"MOD0001-TES1-01 " + zeros(2) + "   1 " + zeros(9) + "      1",
                                          modelLine + "      1", "", std::string(83, '='),
                                          "T O T A L E" + std::string(65, ' ') + "      1"}));
    EXPECT_EQ(memo("9", 1, total), "");
    EXPECT_EQ(total, 0);
}

TEST_F(StockListTest, TheScreenFollowsTheTabTheStatusAndPrintsTheListInFront) {
    graphicPrinter(1);
    hl.answer(window::Answer::Ok);
    keys({event::altLetter('F')});
    type("AL TAGLIO");
    keys({K_ENTER, K_ESC, K_ALT_PGUP, K_F9, K_ALT_PGDN, K_F9, K_ESC});
    EXPECT_EQ(run("stock_lista"), base::Value(true));
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"Stampa Stock: Lista vuota!"}));
    const auto p = pages();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_TRUE(has(p[0], "Capi Stock Drop 1 AL TAGLIO  "));
    EXPECT_TRUE(has(p[0], "Pagina 1/1"));
    EXPECT_TRUE(has(p[0], "MOD0002-TES1-01 " + zeros(3) + "   1 " + zeros(8) + "      1"));
    for (const char* label : {"38", "40", "42", "44", "Totale", "Taglie", "Capi", "KESMO", "S.p.a.", "S26"})
        EXPECT_TRUE(has(p[0], label)) << label;
}

// The filter's list left with Esc after a stranger typed: the list keeps
// the status chosen before (AL TAGLIO), as its print shows.
TEST_F(StockListTest, EscInTheFiltersListKeepsTheStatusChosenBefore) {
    graphicPrinter(1);
    keys({event::altLetter('F')});
    type("AL TAGLIO");
    keys({K_ENTER, K_ESC, event::altLetter('F')});
    type("ZZ");
    keys({K_ENTER, K_ESC, K_ESC, K_F9, K_ESC});
    EXPECT_EQ(run("stock_lista"), base::Value(true));
    const auto p = pages();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_TRUE(has(p[0], "Capi Stock Drop 1 AL TAGLIO  "));
}

TEST_F(StockListTest, WithoutSizeTablesTheListDoesNotOpen) {
    makeTable("KS_TAG", {sizes("FR", "1", {"T1"})});
    hl.answer(window::Answer::Ok);
    EXPECT_EQ(run("stock_lista"), base::Value(false));
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"Quivo: Mancano le definizioni dei Drop."}));
}

namespace {
int stockRows = 0;
}

TEST_F(StockListTest, AListOfAPageLengthPrintsOnOnePageAndOneLineMoreOnTwo) {
    graphicPrinter(3);
    macro::registerFunctions({{"probe_stock_rows", [](std::span<const base::Value>) {
                                   print::Stampa_ON();
                                   stockRows = ui::prnMaxRow() - 8;
                                   print::Stampa_OFF();
                                   return base::Value(true);
                               }}});
    print::GStampa("probe_stock_rows", 1, 1, 1, 1, 3);
    ASSERT_GT(stockRows, 8);
    // Models of one article each take three lines (article, total, empty),
    // the grand total two; a second article of the first model one more.
    for (int extra : {0, 1}) {
        const int lines = stockRows + extra;
        const int models = (lines - 2) / 3, articles = (lines - 2) % 3;
        std::vector<Garment> g;
        for (int m = 0; m < models; ++m)
            g.push_back({base::StrZero(m + 1, 12), "M" + base::StrZero(m, 6) + "TES101", "1", "38", "ASS"});
        for (int a = 0; a < articles; ++a)
            g.push_back({base::StrZero(900 + a, 12), "M000000TES2" + base::StrZero(a, 2), "1", "40", "ASS"});
        garments(g);
        keys({K_F9, K_ESC});
        run("stock_lista");
    }
    const auto one = pages(1), two = pages(2);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_TRUE(has(one[0], "Pagina 1/1"));
    ASSERT_EQ(two.size(), 2u);
    EXPECT_TRUE(has(two[0], "Pagina 1/2"));
    EXPECT_TRUE(has(two[1], "Pagina 2/2"));
    EXPECT_TRUE(has(two[1], "Capi Stock Drop 1 DISPONIBILI"));   // the heading on every page
}

// Each workstation's list in a work table of its own, none of them in the
// data folder: the folder's files are the same afterwards, and a user who
// may only look (the second) lists the stock as well.
TEST_F(StockListTest, TwoUsersCountSideBySideEachInAWorkTableOfTheirOwn) {
    table::closeAll();
    const std::set<std::string> before = folderFiles();
    const std::vector<bool> ok = testsupport::runWorkstations(2, [this](int w) {
        setPublic("sys_utnr", w == 0 ? "007" : "008");
        const ui::LookOnlyRun looking(w == 1);
        if ((w == 1) == table::folderReadOnly(dir_.path().string()).empty()) return false;
        openSeason();
        table::PrivateTable mine(kesmo::stock::workTableName());
        if (!kesmo::stock::createWorkTable(mine)) return false;
        const auto c = kesmo::stock::countFreeStock(kesmo::stock::sizeSets(), *mine.area());
        std::size_t rows = 0;
        for (mine.area()->goTop(); !mine.area()->eof(); mine.area()->skip(1)) ++rows;
        table::closeAll();
        return c.size() == 6 && rows == 3;
    });
    EXPECT_EQ(ok, (std::vector<bool>{true, true}));
    EXPECT_EQ(folderFiles(), before);
}
