// The fast order card: the "~Generale" page (ordered and counted garments per
// article and size, its filters, totals, EAN-13 list and export text) and the
// "~Rilasci" page (every garment of the order), from orders, rows and
// garments stored among each other; the card's keys, prints and PDF.
#include <filesystem>
#include <fstream>

#include "customers/kesmo/stock/bar_ord_lista.hpp"
#include "customers/kesmo/stock/order_page.hpp"
#include "customers/kesmo/stock/order_prints.hpp"
#include "platform/macro/functions.hpp"
#include "platform/macro/variables.hpp"
#include "shell/screen_events.hpp"
#include "ui/toolkit_settings.hpp"
#include "platform/base/numbers.hpp"
#include "platform/base/strings.hpp"
#include "platform/event/codes.hpp"
#include "stock_fixture.hpp"
#include "ui/table_access.hpp"

using namespace event;
using kesmo::stock::OrderPage;

namespace {

// Stores a season with two interleaved orders and checks the order card at two levels: some tests
// call the build functions on an OrderPage directly, others script keys and run Bar_ord_lista.
// SetUp() fills the tables, page() seeks one order and hands its customer to the model, and
// buildGeneral() and buildReleases() fill the model's rows and totals and return the text to
// compare. Expected figures follow from the SetUp() rows unless a test stores its own, so one
// changed garment or quantity shifts several tests.
const std::string kOrder = "ORD26AL10000001", kOther = "ORD26AL10000002";

} // namespace

// The two builders select differently, and the stored garments keep them apart: the general page
// counts only garments of the order's customer and skips cancelled ones, while the release page
// lists both kinds. Both leave out accessories and the other order's garments.
class FastOrderTest : public StockTest {
protected:
    void SetUp() override {
        // Has to come first: the base creates Q_ORDINI and Q_RIORD without rows, and the calls
        // below then fill them.
        StockTest::SetUp();
        // The line code is the seventh and eighth character of the order number: ORD26AL10000001
        // gives L1. In S26 that line means drop 1 with sizes 38 to 44; the W25 entry would lead to
        // drop 6 and its S to XL labels.
        makeTable("KS_LINEE", {{{"STAG", "S26"}, {"COD", "L1"}, {"DROP", "1"}},
                               {{"STAG", "W25"}, {"COD", "L1"}, {"DROP", "6"}}});
        makeTable("KS_T_BAR", {{{"STAG", "S26"}, {"COD_RIL", "R1"}, {"DISP", "D001"}, {"COD_STAB", "P1"}}});
        // kOrder exists in S26 and again in W25, so the number alone does not identify an order;
        // page() seeks season and number together.
        makeTable("Q_ORDINI", {order(kOther, "C0000200"), order(kOrder, "C0000100"), order(kOrder, "C0000100", "W25")});
        // Rows of the two orders among each other; a quantity beyond size 12
        // that the page never reads.
        makeTable("Q_RIORD", {row(kOrder, "0001", "MOD0001TES101", 100, {{1, 2}, {2, 1}, {13, 5}}),
                              row(kOther, "0001", "MOD0001TES101", 100, {{1, 9}}),
                              row(kOrder, "0002", "MOD0001TES101", 100, {{2, 1}}),
                              row(kOrder, "0003", "MOD0001TES202", 50, {{3, 1}}),
                              row(kOther, "0002", "MOD0002TES101", 80, {{4, 9}}),
                              row(kOrder, "0004", "MOD0002TES101", 80, {{4, 1}}),
                              row(kOrder, "0005", "MOD0003TES101", 30, {{1, 1}})});
        // Barcodes count from 1 but the vector from 0, so g[4] below is barcode 000000000005.
        // Fields left out take the Garment defaults: season S26, MOD_ACC "M" and no release.
        std::vector<Garment> g = {
            {"000000000001", "MOD0001TES101", "1", "40", "SPE", "C0000100"},
            {"000000000002", "MOD0001TES101", "1", "38", "ASS", "C0000100"},
            {"000000000003", "MOD0001TES202", "1", "42", "FAL", "C0000100"},
            {"000000000004", "MOD0001TES101", "1", "40", "APP", "C0000100"},
            {"000000000005", "MOD0001TES101", "1", "38", "ASS", "C0000200"},   // the other order's
            {"000000000006", "MOD0001TES101", "1", "40", "ANN", "C0000100"},
            {"000000000007", "MOD0001TES101", "1", "40", "ASS", "C0000999"},   // another customer's
            {"000000000008", "MOD0001TES202", "1", "42", "ASS", "C0000100"},   // more than ordered
            {"000000000009", "MOD0001TES101", "1", "38", "   ", "C0000100"},
            {"000000000010", "MOD0002TES101", "1", "44", "ASS", "C0000100"},
            {"000000000011", "MOD0001TES101", "1", "38", "ASS", "C0000100"},   // an accessory
        };
        for (std::size_t i = 0; i < g.size(); ++i) {
            // Each garment names order row 0001, even the TES202 ones that were ordered in row
            // 0003. They still count under TES202, because the general page matches by article and
            // size and not by row number.
            g[i].ordext = (i == 4 ? kOther : kOrder) + " 0001";
            g[i].ril = "R1";
        }
        g[10].modAcc = "A";
        // The release page must still list this garment, with blanks where the release's DISP and
        // COD_STAB would stand.
        g[9].ril = "R9";   // a release the headers lack
        garments(g);
        // The extension holds season, drop and size. Only S26-1-38 fits a row of this order; the
        // W25 entry for size 40 must not be taken for S26.
        makeTable("Q_EAN13", {{{"EAN13", "800000000001"}, {"COD_ART", "MOD0001TES101"}, {"COD_EXT", "S26-1-38"}},
                              {{"EAN13", "800000000002"}, {"COD_ART", "MOD0001TES101"}, {"COD_EXT", "W25-1-40"}}});
    }
    static Row order(const std::string& key, const char* customer, const char* stag = "S26") {
        return {{"TIPO", std::string("C")}, {"CODICE", std::string(customer)}, {"RAG_SOC", std::string("Cliente")},
                {"STAG", std::string(stag)}, {"SGL_ORD", key}};
    }
    // Builds an order row from pairs of size position and quantity. Position 1 goes to QTAT01,
    // which is size 38 in drop 1, and position 4 to QTAT04, size 44.
    static Row row(const std::string& key, const char* n, const char* art, double price,
                   std::vector<std::pair<int, double>> qty) {
        Row r{{"STAG", std::string("S26")}, {"SGL_ORDEXT", key + " " + n}, {"TIPOREG", std::string("A")},
              {"COD_ART", std::string(art)}, {"PREZZO", price}};
        // The total covers positions beyond 12 as well: row 0001 of kOrder stores 2 + 1 + 5 = 8,
        // although the page counts only 3 of them. A page that took its figures from QUANTIT would
        // therefore show too many.
        double total = 0;
        for (const auto& [size, q] : qty) {
            r["QTAT" + base::StrZero(size, 2)] = q;
            total += q;
        }
        // Open, as the transfer writes it.
        r["QUANTIT"] = total;
        r["QTAORD"] = total;
        return r;
    }
    // The card's page model on order `key` of the season.
    OrderPage page(const std::string& key = kOrder) {
        // Opens the tables anew on each call, so a test can ask for several pages in a row. The
        // Q_ORDINI area stays on the order found, and raw() depends on that position.
        openSeason();
        ui::GSelect("Q_ORDINI");
        table::WorkArea& o = *table::current();
        o.setOrder(3);
        EXPECT_TRUE(o.seek(base::Value("S26" + key), false));
        OrderPage p;
        // The builder does not look up the customer itself. Without this value buildGeneral()
        // could not tell the order's own garments from barcode 000000000007, which carries the
        // same order but customer C0000999.
        p.thisClient = raw("CODICE");
        return p;
    }
    static std::string raw(const char* f) { return table::area("Q_ORDINI")->fieldGet(f).text(); }
    // Flattens each general row to article, size and its numbers without decimals or padding, so
    // one comparison covers the whole table.
    static std::vector<std::string> shown(const OrderPage& p) {
        std::vector<std::string> out;
        for (const auto& r : p.general) {
            std::string s = r.article + " " + r.size;
            for (double n : r.n) s += " " + base::Alltrim(base::Str(n, 10, 0));
            out.push_back(s);
        }
        return out;
    }
};

TEST_F(FastOrderTest, TheGeneralPageCountsTheOrdersCustomersGarmentsPerStatus) {
    OrderPage p = page();
    // The returned text is the export; the rows, totals and EAN-13 list are left in the page as a
    // side effect, so the checks on p are valid only after this call.
    const std::string text = kesmo::stock::buildGeneral(p, "S26");
    // Ord., NP/KS, MAN, ASS, FAL, APP, SPE, Importo: the cancelled garment,
    // the other customer's and the accessory count nowhere; two rows of one
    // article and size make one.
    EXPECT_EQ(shown(p), (std::vector<std::string>{"MOD0001-TES1-01 38 2 0 1 1 0 0 0 200",
                                                  "MOD0001-TES1-01 40 2 0 0 0 0 1 1 200",
                                                  "MOD0001-TES2-02 42 1 -1 0 1 1 0 0 50",
                                                  "MOD0002-TES1-01 44 1 0 0 1 0 0 0 80",
                                                  "MOD0003-TES1-01 38 1 1 0 0 0 0 0 30"}));
    // The amount is kept apart from these seven counts. NP/KS sums to 0 because the surplus of
    // TES202 cancels the garment missing for MOD0003.
    EXPECT_EQ(p.aTotCapi, (std::vector<double>{7, 0, 1, 3, 1, 1, 1}));
    EXPECT_EQ(p.nTotPrezzo, 560);
    const std::string heading = "       Articolo Tg   Ord. NP/KS   MAN   ASS   FAL   APP   SPE          Importo \r\n\r\n";
    EXPECT_EQ(text.substr(0, heading.size()), heading);
    EXPECT_NE(text.find("MOD0001-TES2-02 42     1     -1     0     1     1     0     0            50.00\r\n"),
              std::string::npos)
        << text;
    // The totals line has no line break after it, so whatever follows the last break is the whole
    // line.
    EXPECT_EQ(text.substr(text.rfind("\r\n") + 2),
              "TOTALI                 7      0     1     3     1     1     1           560.00");
    // The EAN-13 list: every row, the plain article code, the pool's code
    // with its check digit, "N/A" for a size of another season or none.
    EXPECT_EQ(p.cEanMemo, lines({"Articolo       Tg Ean13        ", "MOD0001TES101  38 8000000000019",
                                 "MOD0001TES101  40      N/A     ", "MOD0001TES202  42      N/A     ",
                                 "MOD0002TES101  44      N/A     ", "MOD0003TES101  38      N/A     "}));
}

TEST_F(FastOrderTest, TheGeneralFiltersKeepTheirRowsAndTotalTheRowsShown) {
    const struct {
        const char* choice;
        std::vector<std::string> rows;   // article and size
        double ordered;
    } cases[] = {
        {"NON PRODOTTI  ", {"MOD0003-TES1-01 38"}, 1},
        {"PROD. MANCANTI", {"MOD0001-TES1-01 38"}, 2},
        {"ASSEGNATI     ", {"MOD0001-TES1-01 38", "MOD0001-TES2-02 42", "MOD0002-TES1-01 44"}, 4},
        {"FALLATI       ", {"MOD0001-TES2-02 42"}, 1},
        {"APPARTATI     ", {"MOD0001-TES1-01 40"}, 2},
        {"SPEDITI       ", {"MOD0001-TES1-01 40"}, 2},
        // One row per article; only the article whose ordered garments are
        // all assigned, faulty, set aside or shipped stays (not the one with a
        // missing garment, nor the one with more garments than ordered).
        {"SERIE COMPLETA", {"MOD0002-TES1-01 --"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        // A new model for each choice, so rows and totals of the previous filter cannot carry
        // over.
        OrderPage p = page();
        // The choices are padded to 14 characters like the texts in the card's list.
        p.cScelta1 = c.choice;
        kesmo::stock::buildGeneral(p, "S26");
        std::vector<std::string> got;
        for (const auto& r : p.general) got.push_back(r.article + " " + r.size);
        EXPECT_EQ(got, c.rows);
        ASSERT_EQ(p.aTotCapi.size(), 7u);
        EXPECT_EQ(p.aTotCapi[0], c.ordered);
        // Each line is 31 characters plus the line break: one heading and five rows, whatever the
        // filter keeps.
        EXPECT_EQ(p.cEanMemo.size(), 6 * 33u);   // the EAN-13 list ignores the filter
    }
}

TEST_F(FastOrderTest, TheReleasePageListsEveryGarmentOfTheOrder) {
    OrderPage p = page();
    std::string text = kesmo::stock::buildReleases(p, "S26");
    // Eleven garments less the other order's and the accessory. The cancelled one and the one of
    // customer C0000999 are included here.
    ASSERT_EQ(p.releases.size(), 9u);
    EXPECT_EQ(p.releases[0][0], "MOD0001-TES1-01");
    EXPECT_EQ(text.substr(0, 76), "Articolo        Tg Status Cod. Ril.  Disp St  BarCode      Cliente  \r\n\r\nMOD0");
    // DISP and the plant code are blank because no header exists for release R9; the garment
    // itself is not dropped.
    EXPECT_NE(text.find("MOD0002-TES1-01 44 ASS    R9         " + std::string(4 + 1 + 3 + 1, ' ') + "000000000010 C0000100 \r\n"), std::string::npos);
    EXPECT_NE(text.find("MOD0001-TES1-01 40 ASS    R1         D001 P1  000000000007 C0000999 \r\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 13), "TOTALE      9");
    const struct {
        const char* choice;
        // ASSEGNATI finds 4 here against 3 on the general page, because this page also lists the
        // garment of C0000999.
        std::size_t rows;
    } cases[] = {{"PROD. MANCANTI", 1}, {"ASSEGNATI     ", 4}, {"FALLATI       ", 1}, {"APPARTATI     ", 1},
                 {"SPEDITI       ", 1}};
    for (const auto& c : cases) {
        OrderPage q = page();
        q.cScelta2 = c.choice;
        kesmo::stock::buildReleases(q, "S26");
        EXPECT_EQ(q.releases.size(), c.rows) << c.choice;
    }
}

TEST_F(FastOrderTest, AnOrderWithoutRowsOrWithoutItsLineSaysWhy) {
    // The second order has no rows and its line L9 is not in KS_LINEE either, yet the message is
    // about the rows: that check comes before the one on the line. The third has a row but line X1
    // is unknown.
    makeTable("Q_ORDINI", {order(kOrder, "C0000100"), order("ORD26AL90000003", "C0000100"),
                           order("ORD26AX10000004", "C0000100")});
    appendRows("Q_RIORD", {row("ORD26AX10000004", "0001", "MOD0001TES101", 10, {{1, 1}})});
    OrderPage none = page("ORD26AL90000003");
    EXPECT_EQ(kesmo::stock::buildGeneral(none, "S26"), "Ordine privo di righe.");
    EXPECT_TRUE(none.general.empty());
    EXPECT_TRUE(none.aTotCapi.empty());
    OrderPage noLine = page("ORD26AX10000004");
    EXPECT_EQ(kesmo::stock::buildReleases(noLine, "S26"), "Drop mancante. Verificare linea di produzione X1");
    EXPECT_EQ(kesmo::stock::buildGeneral(noLine, "S26"), "Drop mancante. Verificare linea di produzione X1");
    EXPECT_TRUE(noLine.cEanMemo.empty());
}

TEST_F(FastOrderTest, TheCardExportsPrintsBothPagesAndLooksForThePdf) {
    // One printer choice for each F9. The single Ok below answers the box about the PDF.
    graphicPrinter(2);
    hl.answer(window::Answer::Ok);
    // Order matters: Alt+X and the first F9 act on the general page, Alt+R changes to the
    // releases, and F9 then prints those. The two Esc leave the card and then the list.
    keys({K_PGDN, event::altLetter('X'), K_F9, event::altLetter('R'), K_F9, event::altLetter('E'),
          event::altLetter('P'), K_ESC, K_ESC});
    run("Bar_ord_lista");
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"PDF Reader: File " + kOrder + "0001.pdf non trovato."}));
    const std::string exported = file("FILE007.TXT");
    EXPECT_EQ(exported.substr(exported.rfind("\r\n") + 2),
              "TOTALI                 7      0     1     3     1     1     1           560.00");
    const auto general = pages(0), releases = pages(1);
    ASSERT_EQ(general.size(), 1u);
    ASSERT_EQ(releases.size(), 1u);
    // has() compares whole drawn texts, so the leading and trailing blanks are part of what is
    // checked.
    for (const std::string& t : {"Situazione Ordine n. " + kOrder + " del Cliente n. C0000100",
                                std::string("Filtro per: TUTTI I CAPI  "), std::string("pag  1/1"),
                                std::string("NP/KS"), std::string("TOTALI"), std::string("   7"),
                                std::string("      560.00"), std::string("MOD0001-TES2-02"), std::string("   -1")})
        EXPECT_TRUE(has(general[0], t)) << t;
    for (const std::string& t : {"Singoli capi su Ordine n. " + kOrder + " del Cliente n. C0000100",
                                std::string("TOTALE      9"), std::string("000000000007"), std::string("C0000999")})
        EXPECT_TRUE(has(releases[0], t)) << t;
    EXPECT_EQ(hl.prints().jobs().size(), 2u);   // Alt+E on "~Rilasci" wrote nothing and printed nothing
}

TEST_F(FastOrderTest, TheScannedPdfOpensWithTheDesktopsOpenerAndAStrangeNameIsNotLookedFor) {
    // The folder is given relative and with a backslash, and the season is a folder below it.
    setPublic("sys_pdfOrd", "scanner\\");
    std::filesystem::create_directories(dir_ / "scanner" / "S26");
    // Stored as .PDF in capitals, while the card's message names .pdf: the lookup has to find
    // either spelling.
    std::ofstream(dir_ / "scanner" / "S26" / (kOrder + "0001.PDF")) << "%PDF-1.4\n";
    EXPECT_TRUE(kesmo::stock::openOrderPdf("S26", kOrder));
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(launcher.calls[0].argv,
              (std::vector<std::string>{"xdg-open", testsupport::handedFile(kOrder + "0001.PDF").string()}));
    hl.answer(window::Answer::Ok);
    std::filesystem::create_directories(dir_ / "scanner" / "S26" / "..");
    // Followed as a path, this name would reach the file stored above, so the false result comes
    // from refusing the name and not from a missing file.
    EXPECT_FALSE(kesmo::stock::openOrderPdf("S26", "../S26/" + kOrder));
    EXPECT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(kesmo::stock::orderPdfName("S26", "A;rm -rf /"), "");
}

namespace {
// At namespace scope because the probe function is a lambda without captures and can reach only
// such a variable.
int printRows = 0;
}

TEST_F(FastOrderTest, APrintOfOneRowMoreThanAPageHoldsHasTwoPagesEachSayingSo) {
    // Three print jobs: job 0 is the probe, job 1 the full page and job 2 the page plus one row.
    graphicPrinter(3);
    macro::registerFunctions({{"probe_rows", [](std::span<const base::Value>) {
                                   print::Stampa_ON();
                                   // The row limit is read between Stampa_ON and Stampa_OFF, while
                                   // a print is running, so the test follows the printer's
                                   // measures and not a fixed number.
                                   printRows = ui::prnMaxRow() - 10;
                                   print::Stampa_OFF();
                                   return base::Value(true);
                               }}});
    print::GStampa("probe_rows", 1, 1, 1, 1, 1);
    ASSERT_GT(printRows, 5);
    for (int extra : {0, 1}) {
        std::vector<Garment> g;
        for (int i = 0; i < printRows + extra; ++i) {
            // The barcode is the row number, which rowY() uses to find a row. The model changes
            // after the third garment, so the line between models belongs under row 3.
            g.push_back({base::StrZero(i + 1, 12), i < 3 ? "MOD0001TES101" : "MOD0002TES101", "1", "38", "ASS",
                         "C0000100"});
            g.back().ordext = kOrder + " 0001";
        }
        garments(g);
        OrderPage p = page();
        kesmo::stock::buildReleases(p, "S26");
        // The print program takes no argument and reads the page through this pointer. It must be
        // cleared before p goes out of scope at the end of the round.
        kesmo::stock::setRunningOrderPage(&p);
        EXPECT_EQ(kesmo::stock::Bar_ordini_st2(), base::Value(true));
        kesmo::stock::setRunningOrderPage(nullptr);
        table::closeAll();
    }
    const auto one = pages(1), two = pages(2);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_TRUE(has(one[0], "pag  1/1"));
    ASSERT_EQ(two.size(), 2u);
    EXPECT_TRUE(has(two[0], "pag  1/2"));
    EXPECT_TRUE(has(two[1], "pag  2/2"));
    EXPECT_FALSE(has(two[0], "TOTALE " + base::Str(printRows + 1, 6, 0)));   // the total on the last page only
    EXPECT_TRUE(has(two[1], "TOTALE " + base::Str(printRows + 1, 6, 0)));
    // The line between models: across the page from column 1 to the right
    // edge, as the totals' box below, a tenth of a row under the last row of
    // model 1 (row 3), on the first page of each print only.
    using Page = std::vector<headless::DrawCall>;
    // Collects horizontal rules, whether recorded as a line or as a box without height.
    const auto rules = [](const Page& page) {
        std::vector<std::vector<window::Point>> out;
        for (const headless::DrawCall& c : page)
            if (c.op == headless::Op::Line ||
                (c.op == headless::Op::Box && c.points.size() == 2 && c.points[0].y == c.points[1].y))
                out.push_back(c.points);
        return out;
    };
    const auto rowY = [](const Page& page, int row) {
        for (const headless::DrawCall& c : page)
            if (c.op == headless::Op::Text && c.text == base::StrZero(row, 12)) return c.points.at(0).y;
        // A lambda that returns a value cannot use the fatal assertions, so the failure is
        // recorded and a dummy position returned.
        ADD_FAILURE() << "row " << row;
        return 0.0;
    };
    for (std::size_t job : {1u, 2u}) {
        SCOPED_TRACE(job);
        const auto& printed = hl.prints().jobs()[job]->pages;
        const Page& first = printed.at(0);
        std::vector<window::Point> totals;  // the second box: the totals' frame
        // Boxes that start at x 0 are passed over; the first one further right gives the left and
        // right edge expected of the rule.
        for (const headless::DrawCall& c : first)
            if (c.op == headless::Op::Box && totals.empty() && c.points.at(0).x > 0) totals = c.points;
        ASSERT_EQ(totals.size(), 2u);
        // Works whichever way y grows: with rows at 100 and 110 it gives 100 - (100 - 110) / 10 =
        // 101.
        const double y3 = rowY(first, 3), y = y3 - (y3 - rowY(first, 4)) / 10;
        const auto found = rules(first);
        ASSERT_EQ(found.size(), 1u);
        ASSERT_EQ(found[0].size(), 2u);
        EXPECT_EQ(found[0][0].x, totals[0].x);
        EXPECT_EQ(found[0][1].x, totals[1].x);
        EXPECT_NEAR(found[0][0].y, y, 0.01);
        EXPECT_NEAR(found[0][1].y, y, 0.01);
        if (printed.size() > 1) {
            // The second page holds a single row of the second model, so no model changes there.
            EXPECT_TRUE(rules(printed[1]).empty());
        }
    }
}

TEST_F(FastOrderTest, TheCustomerFilterListsThatCustomersOrdersAndSurvivesTheCard) {
    graphicPrinter(1);
    std::vector<std::string> seen;
    // Records the filter field and the current order whenever kAct is pressed, once before the
    // card opens and once after it closes.
    screen::bindAction(screen::kAct, [&] {
        seen.push_back(macro::variable("CODICE").text() + " " + table::area("Q_ORDINI")->fieldGet("SGL_ORD").text());
    });
    type("C0000200");
    // Enter confirms the filter, PgDn opens the card, F9 prints and Esc returns to the list.
    keys({K_ENTER, screen::kAct, K_PGDN, K_F9, K_ESC, screen::kAct, K_ESC});
    run("Bar_ord_lista");
    // Two equal entries show that neither the filter nor the position in the list was lost while
    // the card was open.
    EXPECT_EQ(seen, (std::vector<std::string>{"C0000200 " + kOther, "C0000200 " + kOther}));
    const auto p = pages(0);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_TRUE(has(p[0], "Situazione Ordine n. " + kOther + " del Cliente n. C0000200"));
}
