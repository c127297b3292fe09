// The component list byte for byte in the terminal's print file, with and
// without the models; the model sheets two to a page with their bands; the
// model pictures read only when they are pictures.
#include <fstream>

#include "customers/kesmo/haberdashery/comp_stampa.hpp"
#include "customers/kesmo/haberdashery/modelli.hpp"
#include "haberdashery_fixture.hpp"
#include "platform/event/codes.hpp"
#include "platform/headless/print_recorder.hpp"
#include "print/print_job.hpp"

using namespace event;

// The helpers here turn two kinds of output into something a test can compare: the component list
// becomes the whole text of its print file, and a page of the model sheets becomes the texts drawn
// on it. Both read output only after the print has run.
class PrintsTest : public HaberdasheryTest {
protected:
    // Script the form's keys before calling this: the print reads them while it runs, and a key
    // left over fails the test. The tables are closed again, so a test may call it twice.
    std::string componentList() {
        openSeason();
        ui::GSelect("KS_COMP");
        kesmo::haberdashery::comp_stampa();
        EXPECT_EQ(hl.scripted(), 0u);
        table::closeAll();
        return file("FILE007.TXT");
    }
    // Pages count from 0. A missing job or page gives an empty list instead of an access out of
    // range, so a check that a text is absent proves something only once the page count is known.
    std::vector<std::string> pageTexts(std::size_t page) {
        std::vector<std::string> out;
        const auto& jobs = hl.prints().jobs();
        if (jobs.empty() || page >= jobs[0]->pages.size()) return out;
        for (const headless::DrawCall& c : jobs[0]->pages[page])
            if (c.op == headless::Op::Text) out.push_back(c.text);
        return out;
    }
    // Compares whole texts, padding included: "Z20       " is found only with its trailing blanks.
    static bool has(const std::vector<std::string>& v, const std::string& t) {
        return std::find(v.begin(), v.end(), t) != v.end();
    }
};

TEST_F(PrintsTest, TheComponentListWithItsModelsAndWithoutThem) {
    const std::string head =
        "\r\n                         S26 - Stampa Lista componenti                          \r\n"
        "                                                        pag.0001 Data 19-12-2026\r\n"
        "Codice     | Descrizione                      | Cat. - Nome   | UM\r\n" +
        std::string(80, '=') + "\r\n";
    // Closes each component when models are listed, also B12, which no model uses; after the last
    // one no line end follows.
    const std::string dashes = std::string(80, '-');
    // PgDn accepts the form as offered: every component of S26 in code order, with models. B12
    // comes before Z20 although it is stored after it, and W25's B10 does not appear.
    keys({K_PGDN});
    EXPECT_EQ(componentList(),
              head + "B10        | Bottone 10 mm                    | BOT  - BOTT   | N.\r\npresente in:\r\n"
                     "   GIACCA  - Giacca lino                      - Qta   6.00\r\n" + dashes + "\r\n"
                     "B12        | Bottone 12 mm                    | BOT  - BOTT   | N.\r\npresente in:\r\n" +
                  dashes + "\r\n"
                  "Z20        | Zip 20 cm                        | ZIP  - ZIP    | N.\r\npresente in:\r\n"
                  "   ABITO   - Abito estivo                     - Qta   1.00\r\n"
                  "   GIACCA  - Giacca lino                      - Qta   1.00\r\n" + dashes);
    // From B to B12 without the models: B10 and B12 (a code after "B"), not Z20.
    type("B");
    keys({K_ENTER});
    type("B12");
    // The blank switches the models off before PgDn confirms. The text expected below begins with
    // the heading again, so the second run must replace the file and not append to it.
    keys({K_ENTER, ' ', K_PGDN});
    EXPECT_EQ(componentList(), head + "B10        | Bottone 10 mm                    | BOT  - BOTT   | N.\r\n"
                                      "B12        | Bottone 12 mm                    | BOT  - BOTT   | N.");
}

// With the fixture's ABITO and GIACCA these three make five models in S26, so two to a page gives
// three pages, the last holding a single sheet.
TEST_F(PrintsTest, ModelSheetsGoTwoToAPage) {
    appendRows("KS_MOD", {model("S26", "CAPPOT", "Cappotto"), model("S26", "DUE", "Due"), model("S26", "EFFE", "Effe")});
    for (const char* v : {"sys_XprLMargin", "sys_XprBMargin", "sys_XprIsLogo", "sys_XprIsFlat", "sys_XprIsBW"})
        setPublic(v, 0);
    setPublic("prn_pdf", "");
    hl.prints().addPrinter("Ufficio", prn::PaperInfo{{2100, 2970}, 50, 50, 2050, 2920});
    keys({K_PGDN});
    // The name must be that of the printer added above, the only one this test sets up.
    hl.answerPrinter(window::PrinterChoice{"Ufficio", 1});
    openSeason();
    ui::GSelect("KS_MOD");
    table::current()->goTop();
    print::GStampa("mod_stampa_v", 1, 1, 5, 1, 4);
    EXPECT_EQ(hl.scripted(), 0u);
    table::closeAll();
    ASSERT_EQ(hl.prints().jobs().size(), 1u);
    // An assertion that stops the test: without a third page its text list would be empty, and the
    // check that "3/2" is absent would pass for nothing.
    ASSERT_EQ(hl.prints().jobs()[0]->pages.size(), 3u);
    const std::vector<std::string> one = pageTexts(0), three = pageTexts(2);
    EXPECT_TRUE(has(one, "- ABITO - Abito estivo")) << testing::PrintToString(one);
    EXPECT_TRUE(has(one, "Pag. n. 1/1"));
    EXPECT_TRUE(has(one, "Pag. n. 1/2"));
    EXPECT_TRUE(has(one, "Z20       ")) << testing::PrintToString(one);
    EXPECT_TRUE(has(one, "  1.00"));
    EXPECT_TRUE(has(three, "Pag. n. 3/1"));
    EXPECT_FALSE(has(three, "Pag. n. 3/2"));
}

TEST_F(PrintsTest, APictureIsReadOnlyWhenItIsOne) {
    std::filesystem::create_directories(dir_ / "Q_DOC" / "S26" / "MODELLI");
    std::ofstream(dir_ / "Q_DOC" / "S26" / "MODELLI" / "ROTTO.BMP") << "not a picture";
    // A BMP of 2 x 1 pixels.
    const unsigned char bmp[] = {'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0,
                                 1, 0, 24, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                 255, 0, 0, 0, 255, 0, 0, 0};
    // The length is given because the data holds zero bytes, at which a plain text output would
    // stop. The unnamed stream closes at the end of the statement, so the file is complete before
    // it is read.
    std::ofstream(dir_ / "Q_DOC" / "S26" / "MODELLI" / "GIACCA.BMP", std::ios::binary)
        .write(reinterpret_cast<const char*>(bmp), sizeof bmp);
    EXPECT_FALSE(kesmo::haberdashery::modelPicture("ROTTO"));
    EXPECT_FALSE(kesmo::haberdashery::modelPicture("ABITO"));
    // The trailing blank stands for a code as a padded field gives it; the picture must still be
    // found under GIACCA.BMP.
    const auto p = kesmo::haberdashery::modelPicture("GIACCA ");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->size().w, 2);
    // The screen opens on the broken one and on the good one alike.
    appendRows("KS_MOD", {model("S26", "ROTTO", "Rotto")});
    // PgDn opens the model, Esc returns to the code, and the last Esc leaves the screen. If the
    // broken picture stopped the screen, keys would be left over and runProgram would fail.
    type("ROTTO");
    keys({K_PGDN, K_ESC});
    type("GIACCA");
    keys({K_PGDN, K_ESC, K_ESC});
    runProgram("Modelli");
}
