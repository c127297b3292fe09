// "Info Produzione Articolo": the releases of an article byte for byte, the
// second page, the keys between the pages, an article not on file, and the
// print of each page.
#include "customers/kesmo/production/art_bar.hpp"
#include "platform/event/codes.hpp"
#include "platform/headless/print_recorder.hpp"
#include "platform/window/mle.hpp"
#include "platform/window/static_text.hpp"
#include "production_fixture.hpp"

using namespace event;

// Scripts the article screen from start to finish: keys, dialog answers and looks at the form are
// queued in the order they must happen, and only then does runProgram play them. What the screen
// showed piles up in `shown`, while printed pages are read back afterwards from the print
// recorder. The tables made in SetUp are built so that the expected list exercises a missing
// header, an unknown site, a longer article code and uneven counts.
class ArticleReleasesTest : public ProductionTest {
protected:
    void SetUp() override {
        ProductionTest::SetUp();
        for (const char* v : {"sys_XprLMargin", "sys_XprBMargin", "sys_XprIsLogo", "sys_XprIsFlat", "sys_XprIsBW"})
            setPublic(v, 0);
        setPublic("prn_pdf", "");
        // code, load and unload causals, name, party
        base::Array sites;
        // Site names are padded to 12 characters, the width of the Produzione column. The blank
        // code carries "n.d.", the text the list is expected to show when a release has no usable
        // site.
        for (auto [code, name] : {std::pair{"  ", "n.d.        "}, std::pair{"01", "Bulgaria    "},
                                  std::pair{"02", "Italia      "}})
            sites.emplace_back(base::Array{base::Value(std::string(code)), base::Value(std::string("CA")),
                                           base::Value(std::string("SC")), base::Value(std::string(name)),
                                           base::Value(std::string(7, ' '))});
        setPublic("sys_aStab", base::Value(sites));
        // GIACCA LIN1010 begins with the code under test and is filed before it, so a lookup that
        // matched on the prefix alone would bring up "Altra giacca".
        makeTable("Q_ARTICO", {{{"COD_ART", "GIACCA LIN1010"}, {"DESCRIZ", "Altra giacca"}},
                               {{"COD_ART", "GIACCA LIN101"}, {"DESCRIZ", "Giacca lino nero"}},
                               {{"COD_ART", "VUOTO"}, {"DESCRIZ", "Senza capi"}}});
        // R2 points to site 99, which is not among the sites above, so it must print "n.d.". R3
        // gets no header at all although a garment below refers to it.
        makeTable("KS_T_BAR", {header("S26", "R2", "   7", "2ZZ", base::Date::fromYmd(2026, 4, 10), "99"),
                               header("W25", "R9", "  12", "1PQ", base::Date::fromYmd(2025, 10, 1), "02"),
                               header("S26", "R1", "  12", "2PQ", base::Date::fromYmd(2026, 3, 2), "01")});
        // The garments are deliberately out of order. For GIACCA LIN101 they give R1 two (11 and
        // 13), R2 one, R3 one and W25-R9 three (91, 92 and 93): those with status ANN or SPE count
        // too, while barcode 12 belongs to the longer code and must not.
        makeTable("KS_R_BAR", {barcode("W25", "R9", "GIACCA LIN101", "91"), barcode("S26", "R1", "GIACCA LIN101", "11"),
                               barcode("S26", "R2", "GIACCA LIN101", "21"), barcode("S26", "R1", "GIACCA LIN1010", "12"),
                               barcode("W25", "R9", "GIACCA LIN101", "92", "SPE"),
                               barcode("S26", "R1", "GIACCA LIN101", "13", "ANN"), barcode("S26", "R3", "GIACCA LIN101", "31"),
                               barcode("W25", "R9", "GIACCA LIN101", "93")});
    }
    static Row header(const char* stag, const char* ril, const char* disp, const char* erp, base::Date d,
                      const char* site) {
        return {{"STAG", stag}, {"COD_RIL", ril}, {"DISP", disp}, {"SGL_STAG", erp}, {"DATA_1", d}, {"COD_STAB", site}};
    }
    static Row barcode(const char* stag, const char* ril, const char* art, const char* bar, const char* status = "") {
        return {{"STAG", stag}, {"COD_RIL", ril}, {"MOD_ACC", "M"}, {"COD_ART", art}, {"BARCODE", bar},
                {"X_STATUS", status}};
    }
    void look() {
        during([this] {
            std::string memo = "<none>", descr;
            if (window::Form* f = ui::topForm())
                for (const auto& w : f->children()) {
                    if (w->kind() == window::Kind::Mle) memo = static_cast<const window::Mle&>(*w).text();
                    if (w->kind() == window::Kind::Static) {
                        const std::string c = static_cast<const window::StaticText&>(*w).caption();
                        // Only the expected description or an empty caption is taken, the last
                        // match winning. A wrong description is therefore not recorded as such,
                        // and the comparison fails.
                        if (c == "Giacca lino nero" || c.empty()) descr = "[" + c + "]";
                    }
                }
            shown.push_back(descr + memo);
        });
    }
    std::vector<std::string> shown;
    // Text calls only, in drawing order; lines and other drawing are left out, so the positions
    // used by the tests count texts. The indexes are not checked here: assert the number of jobs
    // and pages first.
    std::vector<std::string> texts(std::size_t job, std::size_t page) {
        std::vector<std::string> out;
        for (const headless::DrawCall& c : hl.prints().jobs()[job]->pages[page])
            if (c.op == headless::Op::Text) out.push_back(c.text);
        return out;
    }
};

namespace {

// The lines follow the disposition, not the release number: R3 without one, R2 with 7, then R1 and
// W25-R9 with 12. R3 has no header, so its disposition, season mark and date stay blank, yet its
// garment is still counted.
const std::string kList =
    "        Lista LANCI Per Articolo = GIACCA LIN101               \r\n"
    "\r\n"
    "  Rilascio      | Disp | Stg | Produzione   | Lancio del | Nr. \r\n"
    "===============================================================\r\n"
    " S26-R3         |      |     | n.d.         |   -  -     |    1\r\n"
    " S26-R2         |    7 | 2ZZ | n.d.         | 10-04-2026 |    1\r\n"
    " S26-R1         |   12 | 2PQ | Bulgaria     | 02-03-2026 |    2\r\n"
    " W25-R9         |   12 | 1PQ | Italia       | 01-10-2025 |    3\r\n";
const std::string kSecond =
    "                   Funzione in costruzione.                    \r\n"
    "\r\nLista Campi\r\n===============================================================\r\nDati assenti\r\n";

} // namespace

// Three F9 presses leave two jobs, because the first finds an empty list and gets a message box
// instead of a printer choice. The last page reached by Alt-PgUp is not looked at; the second
// job's text shows that the wrap took place.
TEST_F(ArticleReleasesTest, TheReleasesOfAnArticleAndThePages) {
    hl.prints().addPrinter("Ufficio", prn::PaperInfo{{2100, 2970}, 0, 0, 2100, 2970});
    type("NESSUNO");
    keys({K_ENTER});  // not on file: the cursor stays
    look();
    keys({K_F9});
    hl.answer(window::Answer::Ok);  // "Lista vuota!"
    // The refused code is still in the field and has to be cleared before another is typed.
    keys({K_CTRL_Y});
    type("GIACCA LIN101");
    keys({K_ENTER});
    look();
    keys({K_F9});
    hl.answerPrinter(window::PrinterChoice{"Ufficio", 1});
    keys({K_ALT_PGDN});
    look();
    keys({K_ALT_PGDN});  // from the last page to the first
    look();
    keys({K_ALT_PGUP});  // from the first to the last
    keys({K_F9});
    hl.answerPrinter(window::PrinterChoice{"Ufficio", 1});
    keys({K_ESC});
    EXPECT_EQ(runProgram("art_bar"), base::Value(true));
    EXPECT_EQ(shown, (std::vector<std::string>{"[]", "[Giacca lino nero]" + kList, "[Giacca lino nero]" + kSecond,
                                               "[Giacca lino nero]" + kList}));
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Stampa Info Articolo: Lista vuota!"});
    ASSERT_EQ(hl.prints().jobs().size(), 2u);
    const std::vector<std::string> page = texts(0, 0);
    ASSERT_EQ(page.size(), 10u);
    // Six fixed texts come before the list lines, so the first release is text 6 and four releases
    // make ten. The row of equal signs is not among the texts.
    EXPECT_EQ((std::vector<std::string>(page.begin(), page.begin() + 6)),
              (std::vector<std::string>{"KESMO", "S.p.a.", "        Lista LANCI Per Articolo = GIACCA LIN101               ",
                                        "  Rilascio      | Disp | Stg | Produzione   | Lancio del | Nr. ", "Pagina 1/1",
                                        "19-12-2026"}));
    EXPECT_EQ(page[6], " S26-R3         |      |     | n.d.         |   -  -     |    1");
    EXPECT_EQ(page[9], " W25-R9         |   12 | 1PQ | Italia       | 01-10-2025 |    3");
    EXPECT_EQ(texts(1, 0), (std::vector<std::string>{"KESMO", "S.p.a.", "                   Funzione in costruzione.                    ",
                                                     "Lista Campi", "Pagina 1/1", "19-12-2026", "Dati assenti"}));
}

// With no garments the title, headings and rule remain, without any release line. The title is
// padded to the full 63 characters whatever the code's length: 23 blanks follow VUOTO, 15 follow
// GIACCA LIN101.
TEST_F(ArticleReleasesTest, AnArticleWithoutGarments) {
    EXPECT_EQ(kesmo::production::articleReleases("VUOTO", 1),
              "        Lista LANCI Per Articolo = VUOTO                       \r\n\r\n"
              "  Rilascio      | Disp | Stg | Produzione   | Lancio del | Nr. \r\n"
              "===============================================================\r\n");
    // The function is called directly, not through the program, so the test closes the work areas
    // itself.
    table::closeAll();
}

// A page of 12 rows holds 4 list lines: nine releases make three pages, each
// with its own page text; an article without garments prints no line.
TEST_F(ArticleReleasesTest, TheListOverShortPages) {
    std::vector<Row> headers, garments;
    for (int k = 1; k <= 9; ++k) {
        const std::string ril = "R" + std::to_string(k);
        // All nine share one disposition, so the order expected is simply R1 to R9.
        headers.push_back(header("S26", ril.c_str(), "  12", "2PQ", base::Date::fromYmd(2026, 3, k), "01"));
        garments.push_back(barcode("S26", ril.c_str(), "GIACCA LIN101", ("B" + std::to_string(k)).c_str()));
    }
    makeTable("KS_T_BAR", headers);
    makeTable("KS_R_BAR", garments);
    hl.prints().addPrinter("Corto", prn::PaperInfo{{2100, 12 * 42}, 0, 0, 2100, 12 * 42});
    type("GIACCA LIN101");
    keys({K_ENTER, K_F9});
    hl.answerPrinter(window::PrinterChoice{"Corto", 1});
    // An accepted code moves the cursor on, so Shift-Tab goes back to the field before it is
    // cleared; after a refused code this step is not needed.
    keys({K_SH_TAB, K_CTRL_Y});
    type("VUOTO");
    keys({K_ENTER, K_F9});
    hl.answerPrinter(window::PrinterChoice{"Corto", 1});
    keys({K_ESC});
    EXPECT_EQ(runProgram("art_bar"), base::Value(true));
    ASSERT_EQ(hl.prints().jobs().size(), 2u);
    ASSERT_EQ(hl.prints().jobs()[0]->pages.size(), 3u);
    for (std::size_t p = 0; p < 3; ++p) {
        const std::vector<std::string> t = texts(0, p);
        ASSERT_GE(t.size(), 7u);
        EXPECT_EQ(t[4], "Pagina " + std::to_string(p + 1) + "/3");
        // Page p, counted from 0, starts at release 4p + 1: R1, R5, R9. The first two pages hold 6
        // + 4 = 10 texts, the last 6 + 1 = 7.
        EXPECT_EQ(t[6].substr(0, 7), " S26-R" + std::to_string(4 * p + 1)) << p;
        EXPECT_EQ(t.size(), p < 2 ? 10u : 7u);
    }
    // Unlike an article not on file, one without garments does reach the printer: the job is
    // opened and ended, but nothing at all is drawn, headings included.
    EXPECT_TRUE(hl.prints().jobs()[1]->ended);
    std::size_t drawnOnEmpty = 0;
    for (const auto& page : hl.prints().jobs()[1]->pages) drawnOnEmpty += page.size();
    EXPECT_EQ(drawnOnEmpty, 0u);
}
