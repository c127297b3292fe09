// The stock prints of the haberdashery: the season's warehouse "02" stock
// byte for byte in the terminal's print file, its later pages' heading; the
// colour tables and the article stock list on the graphic printer, read
// back from the pages drawn.
#include <algorithm>

#include "../stock_figures.hpp"
#include "documents/fulfilment.hpp"
#include "haberdashery_fixture.hpp"
#include "platform/event/codes.hpp"
#include "platform/headless/print_recorder.hpp"
#include "print/print_job.hpp"

using namespace event;

// The fixture fills article, movement and colour tables, runs a stock print under scripted keys
// and gives back what was printed. A test first makes its tables, sums the articles where stock
// counts, and queues keys, box answers and the printer choice, since the print takes them as it
// runs. It then opens the season, starts the print and closes the tables before reading the
// result. The season stock comes back as the bytes of a text file, the graphic prints as the texts
// of the first recorded job, page by page. A scripted() count of 0 shows that the program took
// every queued input.
class StockPrintsTest : public HaberdasheryTest {
protected:
    void SetUp() override {
        HaberdasheryTest::SetUp();
        // DES_DIT ends the title line of the season stock, so the byte-for-byte comparison depends
        // on this text.
        makeTable("Q_TABE01", {{{"DES_DIT", "Kesmo S.p.a."}}});
        for (const char* t : {"Q_MOVMAG", "ORDRIG", "Q_RIORD", "Q_DIBASE", "MAGAZZ"}) makeTable(t);
    }
    // The quantity is signed and added as it stands: an unload is a negative QUANTIT, not another
    // kind of row.
    static Row move(const char* num, const char* art, const char* nmag, const char* stag, double q) {
        return {{"ANNOMAG", "2026"}, {"NUM_MAG", num}, {"COD_ART", art}, {"NMAG", nmag}, {"STAG", stag}, {"QUANTIT", q}};
    }
    // These figures are only what the record holds. A test that needs movements to match them goes
    // through stocked(), otherwise it makes its own.
    static Row article(const char* cod, const char* descr, const char* cat, double giac, double car, double sca) {
        return {{"COD_ART", cod}, {"DESCRIZ", descr}, {"CATEGOR", cat}, {"UNIMIS", "N."},
                {"GIACENZ", giac}, {"CARICHI", car}, {"SCARICH", sca}};
    }
    // The articles with the stock of their movements: a load of CARICHI and
    // an unload of SCARICH each, in warehouse "02" of the season.
    void stocked(const std::vector<Row>& arts) {
        std::vector<Row> moves;
        for (const Row& a : arts)
            for (const char* f : {"CARICHI", "SCARICH"})
                if (const double q = a.at(f).number(); q != 0)
                    moves.push_back(move(base::StrZero(static_cast<double>(moves.size() + 1), 6).c_str(),
                                         a.at("COD_ART").text().c_str(), "02", "S26", q));
        makeTable("Q_ARTICO", arts);
        makeTable("Q_MOVMAG", moves);
        // The sums are taken from the movements, so both tables must be on file before this call.
        kesmotest::sumEveryArticle();
    }
    // The caller queues the keys beforehand. A key left over fails the test here, before the file
    // is compared.
    std::string seasonStock() {
        openSeason();
        macro::callFunction("giac_merc");
        EXPECT_EQ(hl.scripted(), 0u);
        table::closeAll();
        return file("FILE007.TXT");
    }
    void graphicPrinter() {
        for (const char* v : {"sys_XprLMargin", "sys_XprBMargin", "sys_XprIsLogo", "sys_XprIsFlat", "sys_XprIsBW"})
            setPublic(v, 0);
        setPublic("prn_pdf", "");
        // The printable area lies 50 inside the paper on each side: 2970 - 50 = 2920 and 2100 - 50
        // = 2050.
        hl.prints().addPrinter("Ufficio", prn::PaperInfo{{2970, 2100}, 50, 50, 2920, 2050});
        // The printer choice is queued like a key, so this must run before the print asks for it.
        hl.answerPrinter(window::PrinterChoice{"Ufficio", 1});
    }
    // Only the first job is read, and no job gives an empty list, so a test checks the page count
    // before it indexes. A page without text still gets its entry, which keeps the indexes equal
    // to the page positions.
    std::vector<std::vector<std::string>> pages() {
        std::vector<std::vector<std::string>> out;
        const auto& jobs = hl.prints().jobs();
        if (jobs.empty()) return out;
        for (const auto& p : jobs[0]->pages) {
            out.emplace_back();
            for (const headless::DrawCall& c : p)
                if (c.op == headless::Op::Text) out.back().push_back(c.text);
        }
        return out;
    }
    // The whole text must match, padding included: "NERO" does not find "NERO  ".
    static bool has(const std::vector<std::string>& v, const std::string& t) {
        return std::find(v.begin(), v.end(), t) != v.end();
    }
};

TEST_F(StockPrintsTest, TheSeasonStockSumsWarehouse02OfTheSeasonOnly) {
    makeTable("Q_ARTICO", {article("ART1", "Bottone", "MRC", 0, 0, 0), article("ART2", "Zip", "MRC", 0, 0, 0),
                           article("ART3", "Fodera", "MRC", 0, 0, 0), article("ART4", "Pelo", "PEL", 0, 0, 0)});
    // ART1 gets 5 and -5 and is still printed, with 0,000: a movement in warehouse 02 of the
    // season brings an article in, not a stock other than zero. ART2 moves in warehouse 01 and
    // ART3 in season W25, so both stay out. ART4 is printed although its category differs.
    makeTable("Q_MOVMAG", {move("000001", "ART1", "02", "S26", 5), move("000002", "ART2", "01", "S26", 7),
                           move("000003", "ART4", "02", "S26", 1234.5), move("000004", "ART1", "02", "S26", -5),
                           move("000005", "ART3", "02", "W25", 3)});
    kesmotest::sumEveryArticle();
    keys({K_PGDN, K_ESC});
    const std::string row1 = std::string("ART1                 Bottone                            N. ") + "             0,000";
    const std::string row4 = std::string("ART4                 Pelo                               N. ") + "         1.234,500";
    // The line break comes before each row, so the file ends right after the last figure with none
    // behind it.
    EXPECT_EQ(seasonStock(), "\r\nStampa giacenze Magazzino Merceria Kesmo S.p.a.\r\n" + std::string(95, ' ') +
                                 "pag.0001 Data 19-12-2026\r\n" + std::string(120, '=') + "\r\n" + row1 + "\r\n" + row4);
}

TEST_F(StockPrintsTest, LaterPagesOfTheSeasonStockHaveTheShortHeading) {
    std::vector<Row> arts, moves;
    // Seventy articles with one movement each are enough to pass the first page. Finding A070
    // shows that the rows run on to the last article after the break.
    for (int i = 1; i <= 70; ++i) {
        const std::string code = "A" + base::StrZero(i, 3);
        arts.push_back(article(code.c_str(), "Articolo", "MRC", 0, 0, 0));
        moves.push_back(move(base::StrZero(i, 6).c_str(), code.c_str(), "02", "S26", 1));
    }
    makeTable("Q_ARTICO", arts);
    makeTable("Q_MOVMAG", moves);
    kesmotest::sumEveryArticle();
    keys({K_PGDN, K_ESC});
    const std::string out = seasonStock();
    EXPECT_NE(out.find(std::string(95, ' ') + "pag.0001"), std::string::npos);
    // The page number stands after 54 spaces here, against 95 on the first page. The line break in
    // front makes the match cover the whole line, so a longer indent would not pass.
    EXPECT_NE(out.find("\r\n" + std::string(54, ' ') + "pag.0002 Data 19-12-2026\r\n"), std::string::npos);
    EXPECT_NE(out.find("A070 "), std::string::npos);
}

TEST_F(StockPrintsTest, ColourTablesGoOneToAGroupWithTheirRows) {
    appendRows("KS_CAT_C", {{{"STAG", "S26"}, {"COD", "PEL"}, {"NOME", "PELO"}, {"SUP", "P"}, {"TAB_COL_C", "C04"}}});
    appendRows("KS_TAB_C", {colours("S26", "LIN1", "03")});
    // Only LIN1 can give pages: LAN1 belongs to season W25, and NUDO has no colour rows.
    makeTable("KS_TES", {{{"STAG", "S26"}, {"COD", "LIN1"}, {"DESCRIZ", "Lino"}},
                         {{"STAG", "W25"}, {"COD", "LAN1"}, {"DESCRIZ", "Lana"}},
                         {{"STAG", "S26"}, {"COD", "NUDO"}, {"DESCRIZ", "Senza colori"}}});
    graphicPrinter();
    keys({K_PGDN});
    openSeason();
    // The print is started with the fabric table selected and on its first record.
    ui::GSelect("KS_TES");
    table::current()->goTop();
    print::GStampa("tess_stampa", 1, 2, 6, 1, 3);
    EXPECT_EQ(hl.scripted(), 0u);
    table::closeAll();
    const auto p = pages();
    // LIN1: one table of "Accessori" (BOT, ZIP) and one of "Peli" (PEL); NUDO has no rows.
    ASSERT_EQ(p.size(), 2u);
    EXPECT_TRUE(has(p[0], "LIN1 - Lino")) << testing::PrintToString(p[0]);
    EXPECT_TRUE(has(p[0], "Accessori"));
    EXPECT_TRUE(has(p[0], "Pag. n. 1"));
    EXPECT_TRUE(has(p[0], "BOT") && has(p[0], "ZIP") && !has(p[0], "PEL"));
    EXPECT_TRUE(has(p[0], "BOTT") && has(p[0], "NERO  ") && has(p[0], "ROSSO "));
    EXPECT_TRUE(has(p[0], "01") && has(p[0], "02") && has(p[0], "03"));
    // The group name is drawn padded to nine characters, the length of "Accessori", and the match
    // needs those spaces.
    EXPECT_TRUE(has(p[1], "Peli     "));
    EXPECT_TRUE(has(p[1], "Pag. n. 2"));
    EXPECT_TRUE(has(p[1], "PEL") && !has(p[1], "BOT"));
    // The bands: under the first of the three rows, not under the third,
    // the table's last (the heading band is drawn as a path).
    std::size_t filled = 0;
    for (const headless::DrawCall& c : hl.prints().jobs()[0]->pages[0])
        if (c.op == headless::Op::Box && c.fill != window::FillMode::Outline) ++filled;
    EXPECT_EQ(filled, 1u);
}

TEST_F(StockPrintsTest, TheArticleStockListWithItsOpenOrders) {
    stocked({article("ART1", "Bottone", "MRC", 5, 8, -3), article("ART2", "Zip", "MRC", 0, 0, 0),
             article("ART3", "Pelo", "PEL", 2, 2, 0)});
    // The order row has 10 in QUANTIT and 4 in QTAORD. The figure looked for below is 4.000, which
    // is QTAORD, and not the difference of 6.
    makeTable("ORDRIG", {{{"ANNOFOR", "2026"}, {"ORDFOR", "000001"}, {"ITEM", 1}, {"TIPOREG", "A"}, {"COD_ART", "ART1"},
                          {"QUANTIT", 10}, {"QTAORD", 4}, {"STATUS", documents::orderRowState(4, 10)}, {"STAG", "S26"}}});
    graphicPrinter();
    type("MRC");               // full: on to the codes
    keys({K_ENTER});           // typed at once: stays in the first code
    keys({K_ENTER, K_ENTER});
    type("X");
    keys({K_PGDN, K_ESC});
    openSeason();
    print::GStampa("Giac_stampa", 1, 2, 1, 1, 3);
    EXPECT_EQ(hl.scripted(), 0u);
    table::closeAll();
    const auto p = pages();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_TRUE(has(p[0], "(Categoria Statistica: MRC )")) << testing::PrintToString(p[0]);
    EXPECT_TRUE(has(p[0], "pag  1/1"));
    EXPECT_TRUE(has(p[0], "ART1                "));
    // Codes are drawn padded to 20 characters. The match on ART1 above confirms that width,
    // without which the two absences would prove nothing.
    EXPECT_FALSE(has(p[0], "ART2                "));  // stock 0, "Giacenza maggiore di 0"
    EXPECT_FALSE(has(p[0], "ART3                "));  // another category
    // The point is the decimal sign in this list, so 5.000 is five, while the season stock writes
    // a comma there.
    for (const char* figure : {"        5.000", "        8.000", "       -3.000", "        4.000", "        0.000"})
        EXPECT_TRUE(has(p[0], figure)) << figure;
}

TEST_F(StockPrintsTest, TheArticleStockListRunsOnToASecondPageLabelledOfTwo) {
    std::vector<Row> arts;
    // Zero padding makes text order follow number order, with A002 before A010, so A001 and A100
    // must be the first and last codes.
    for (int i = 1; i <= 100; ++i) arts.push_back(article(("A" + base::StrZero(i, 3)).c_str(), "Articolo", "MRC", i, i, 0));
    stocked(arts);
    graphicPrinter();
    keys({K_PGDN, K_ESC});
    openSeason();
    print::GStampa("Giac_stampa", 1, 2, 1, 1, 3);
    table::closeAll();
    const auto p = pages();
    ASSERT_EQ(p.size(), 2u);
    // The first page already carries the total, so the page count has to be known before that page
    // is drawn.
    EXPECT_TRUE(has(p[0], "pag  1/2"));
    EXPECT_TRUE(has(p[1], "pag  2/2"));
    // Every article once, in code order across the pages.
    std::vector<std::string> codes;
    for (const auto& page : p)
        for (const std::string& t : page)
            if (t.size() == 20 && t[0] == 'A') codes.push_back(base::Trim(t));
    ASSERT_EQ(codes.size(), 100u);
    EXPECT_EQ(codes.front(), "A001");
    EXPECT_EQ(codes.back(), "A100");
}

TEST_F(StockPrintsTest, TheArticleStockListStopsOnEachOfItsChecks) {
    const struct {
        const char* from;
        const char* to;
        const char* message;
    } cases[] = {{"ZZZ", "AAA", "Errore Stampa: Errore cod. articolo 'A'"},
                 {"ZZZ", "ZZZZ", "Errore Stampa: Errore Articolo 'DA'"}};
    makeTable("Q_ARTICO", {article("ART1", "Bottone", "MRC", 5, 5, 0)});
    // Both cases are queued for a single run: after each refusal the form is still there and takes
    // the same keys again, until the Esc below leaves it.
    for (const auto& c : cases) {
        keys({K_ENTER});
        type(c.from);
        keys({K_ENTER});
        type(c.to);
        keys({K_ENTER, K_PGDN});
        hl.answer(window::Answer::Ok);
    }
    keys({K_ESC});
    openSeason();
    print::GStampa("Giac_stampa", 1, 2, 1, 1, 3);
    table::closeAll();
    // An empty article file stops before anything else.
    makeTable("Q_ARTICO");
    keys({K_PGDN, K_ESC});
    hl.answer(window::Answer::Ok);
    openSeason();
    print::GStampa("Giac_stampa", 1, 2, 1, 1, 3);
    table::closeAll();
    EXPECT_EQ(hl.scripted(), 0u);
    // The boxes add up over both runs, so the two refusals come first and the empty file last.
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{cases[0].message, cases[1].message,
                                                    "Errore Stampa: Archivio articoli VUOTO!"}));
    // A refused print must not even begin a job, so not just the pages but the job list itself is
    // empty.
    EXPECT_TRUE(hl.prints().jobs().empty());
}

TEST_F(StockPrintsTest, ColourTablesWiderThanThePageGoInBlocksWithTheColourColumnAgain) {
    // 40 categories of the group "Accessori": more than a page holds across.
    std::vector<Row> cats;
    for (int i = 1; i <= 40; ++i)
        cats.push_back({{"STAG", "S26"}, {"COD", "K" + base::StrZero(i, 2)}, {"NOME", "N" + base::StrZero(i, 2)},
                        {"SUP", "A"}, {"TAB_COL_C", "C" + base::StrZero(i, 2)}});
    makeTable("KS_CAT_C", cats);
    makeTable("KS_TES", {{{"STAG", "S26"}, {"COD", "LIN1"}, {"DESCRIZ", "Lino"}}});
    graphicPrinter();
    keys({K_PGDN});
    openSeason();
    ui::GSelect("KS_TES");
    table::current()->goTop();
    print::GStampa("tess_stampa", 1, 2, 6, 1, 3);
    table::closeAll();
    const auto p = pages();
    // With a single page nothing would have been split, and the checks on repeated columns would
    // show nothing.
    ASSERT_GE(p.size(), 2u);
    std::vector<std::string> seen;
    for (std::size_t k = 0; k < p.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(has(p[k], "N.") && has(p[k], "Clr") && has(p[k], "01") && has(p[k], "02"));
        EXPECT_TRUE(has(p[k], "Pag. n. " + std::to_string(k + 1)));
        for (const std::string& t : p[k])
            if (t.size() == 3 && t[0] == 'K') seen.push_back(t);
    }
    // Every category once, in code order, the blocks but the last full.
    ASSERT_EQ(seen.size(), 40u);
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], "K" + base::StrZero(static_cast<double>(i + 1), 2));
    std::size_t first = 0;
    // The comparison counts as 1 or 0, so this is the number of categories on the first page.
    for (const std::string& t : p[0]) first += t.size() == 3 && t[0] == 'K';
    // This is 40 divided by the first page's count, rounded up: with 15 on it, 54 / 15 gives 3
    // pages. A block cut short before the last would need more pages and fail.
    EXPECT_EQ(p.size(), (40 + first - 1) / first);
}
