// The per-disposition forms with keys typed: the disposition field and its
// check, the report shown, F9 printing it page by page, the blank number and
// "Nulla da stampare."; the older form with its one list of unknown sizes.
#include "customers/kesmo/production/fabb_disp.hpp"
#include "customers/kesmo/production/fabb_disp_old.hpp"
#include "disposition_fixture.hpp"
#include "platform/event/codes.hpp"
#include "platform/get/read.hpp"
#include "platform/headless/print_recorder.hpp"
#include "platform/window/mle.hpp"
#include "ui/toolkit_settings.hpp"

using namespace event;
using namespace kesmo::production;

class DispositionScreenTest : public DispositionTest {
protected:
    void SetUp() override {
        DispositionTest::SetUp();
        for (const char* v : {"sys_XprLMargin", "sys_XprBMargin", "sys_XprIsLogo", "sys_XprIsFlat", "sys_XprIsBW"})
            setPublic(v, 0);
        setPublic("prn_pdf", "");
    }
    void run(const char* program) {
        openSeason();
        EXPECT_EQ(macro::callFunction(program), base::Value(true));
        EXPECT_EQ(hl.scripted(), 0u);
        EXPECT_EQ(ui::formStackDepth(), 0u);
        table::closeAll();
    }
    // The report area and the field as the form shows them.
    void look() {
        during([this] {
            std::string memo = "<none>";
            if (window::Form* f = ui::topForm())
                for (const auto& w : f->children())
                    if (w->kind() == window::Kind::Mle) memo = static_cast<const window::Mle&>(*w).text();
            shown.push_back(memo);

        });
    }
    std::vector<std::string> shown;
    std::string expectedReport() {
        openSeason();
        const std::string memo = dispRequirement("  12").memo;
        table::closeAll();
        return memo;
    }
    // What a page draws besides its texts: filled bands, vertical lines and
    // the frame.
    struct Drawn {
        std::size_t bands = 0, lines = 0, frames = 0;
        bool operator==(const Drawn&) const = default;
    };
    Drawn drawn(std::size_t page, std::size_t job = 0) {
        Drawn d;
        for (const headless::DrawCall* c : calls(job, page, headless::Op::Box)) {
            if (c->points.size() == 2 && c->points[0].x == c->points[1].x) ++d.lines;
            else if (c->fill != window::FillMode::Outline) ++d.bands;
        }
        d.frames = calls(job, page, headless::Op::Polyline).size();
        return d;
    }
    std::vector<const headless::DrawCall*> calls(std::size_t job, std::size_t page, headless::Op op) {
        std::vector<const headless::DrawCall*> out;
        for (const headless::DrawCall& c : hl.prints().jobs()[job]->pages[page])
            if (c.op == op) out.push_back(&c);
        return out;
    }
};

TEST_F(DispositionScreenTest, TheNumberCalculatesAndF9PrintsTheReport) {
    const std::string report = expectedReport();
    type("12");
    keys({K_ENTER});
    look();
    hl.prints().addPrinter("Ufficio", prn::PaperInfo{{2100, 2970}, 0, 0, 2100, 2970});
    keys({K_F9});
    hl.answerPrinter(window::PrinterChoice{"Ufficio", 1});
    keys({K_SH_TAB, K_ENTER});      // back to the field, left unchanged
    look();
    keys({K_SH_TAB, K_CTRL_Y, K_ENTER});  // a blank number
    look();
    keys({K_F9});
    hl.answer(window::Answer::Ok);  // "Nulla da stampare."
    keys({K_ESC});
    run("fabb_disp");
    EXPECT_EQ(shown, (std::vector<std::string>{report, report, ""}));
    ASSERT_EQ(hl.prints().jobs().size(), 1u);
    const auto& job = *hl.prints().jobs()[0];
    ASSERT_EQ(job.pages.size(), 1u);
    std::vector<std::string> texts;
    for (const headless::DrawCall* c : calls(0, 0, headless::Op::Text)) texts.push_back(c->text);
    // The heading, 21 report lines without their separators, the date.
    ASSERT_EQ(texts.size(), 24u);
    EXPECT_EQ(texts[0], "Fabbisogno Disposizione n.   12");
    EXPECT_EQ(texts[1], "pag.    1/1");
    EXPECT_EQ(texts[2], "stampato il 19-12-2026");
    EXPECT_EQ(texts[3].substr(0, 40), "  Mod.    Art. V. Stg CAPI       -      ");
    EXPECT_EQ(texts[3].find('|'), std::string::npos);
    EXPECT_EQ(texts[23], "                   MARCHIO DUE:     4");
    // Bands behind report lines 3, 5 ... 17 of the table part (18 lines),
    // the frame and a vertical line at each of the 13 separators.
    EXPECT_EQ(drawn(0), (Drawn{8, 13, 1}));
    const std::vector<std::string> boxes = boxTexts();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), "S26 - Disposiz. Accessori: Nulla da stampare.");
}

// The 21 printed lines on short pages. A page of 12 rows holds 6 of them:
// four pages, the bands by the report's line parity, and the last page, with
// the brand lines only, without frame, lines or bands. A page of 16 rows
// holds 10: 2 pages and one line more make three pages, the third with the
// last brand line alone.
TEST_F(DispositionScreenTest, TheReportOverShortPages) {
    struct Case {
        double rows;
        std::vector<Drawn> pages;
        std::vector<std::string> firstLines;
    };
    const std::string caption = "  Mod.    Art. V. Stg", brands = "=====[Etichette Marchio]======";
    const std::vector<Case> cases{
        {12, {{3, 13, 1}, {3, 13, 1}, {2, 13, 1}, {0, 0, 0}}, {caption, caption, caption, brands}},
        {16, {{5, 13, 1}, {3, 13, 1}, {0, 0, 0}}, {caption, "1 GIACCA  LIN1 01 2ZZ", "                   MARCHIO DUE"}}};
    for (const Case& c : cases) {
        const std::string printer = "Corto" + base::NumberText(c.rows);
        hl.prints().addPrinter(printer, prn::PaperInfo{{c.rows * 28, 2970}, 0, 0, c.rows * 28, 2970});
        type("12");
        keys({K_ENTER, K_F9});
        hl.answerPrinter(window::PrinterChoice{printer, 1});
        keys({K_ESC});
        run("fabb_disp");
    }
    ASSERT_EQ(hl.prints().jobs().size(), cases.size());
    for (std::size_t j = 0; j < cases.size(); ++j) {
        const Case& c = cases[j];
        const std::size_t n = c.pages.size();
        ASSERT_EQ(hl.prints().jobs()[j]->pages.size(), n) << c.rows;
        for (std::size_t p = 0; p < n; ++p) {
            EXPECT_EQ(drawn(p, j), c.pages[p]) << c.rows << " " << p;
            const auto texts = calls(j, p, headless::Op::Text);
            ASSERT_GE(texts.size(), 4u);
            EXPECT_EQ(texts[1]->text, "pag. " + base::Str(static_cast<double>(p + 1), 4, 0) + "/" + std::to_string(n));
            EXPECT_EQ(texts[3]->text.substr(0, c.firstLines[p].size()), c.firstLines[p]) << c.rows << " " << p;
        }
    }
    EXPECT_EQ(calls(1, 2, headless::Op::Text).size(), 4u);
}

TEST_F(DispositionScreenTest, TheOlderFormTellsTheUnknownSizesOnce) {
    hl.answer(window::Answer::Ok);  // "OLD"
    type("12");
    keys({K_ENTER});
    hl.answer(window::Answer::Ok);  // the unknown sizes
    look();
    hl.prints().addPrinter("Ufficio", prn::PaperInfo{{2100, 2970}, 0, 0, 2100, 2970});
    keys({K_F9});
    hl.answerPrinter(window::PrinterChoice{"Ufficio", 1});
    keys({K_ESC});
    run("fabb_disp_old");
    openSeason();
    const std::string memo = oldDispRequirement("  12").memo;
    table::closeAll();
    EXPECT_EQ(shown, std::vector<std::string>{memo});
    const std::vector<std::string> boxes = boxTexts();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], "Quivo: OLD");
    EXPECT_EQ(boxes[1], "S26 - Disposiz. Accessori: Il barcode 000000000034Contiene la taglia 99 sconosciuta.\r\n"
                        "Verificare e sistemare il problema.");
    ASSERT_EQ(hl.prints().jobs().size(), 1u);
    std::vector<std::string> texts;
    for (const headless::DrawCall* c : calls(0, 0, headless::Op::Text)) texts.push_back(c->text);
    ASSERT_GE(texts.size(), 9u);
    EXPECT_EQ(texts[0], "Fabbisogno Disposizione n.   12");
    EXPECT_EQ((std::vector<std::string>(texts.begin() + 3, texts.begin() + 8)),
              (std::vector<std::string>{"Articolo", "Tot. Capi", "42", "44", "46"}));
    EXPECT_EQ(texts[17], "ABITO  COT901    2ZZ |   1   0   0   0   0   0   0   0   0   0   0   0 |     1");
}

// Leaving the field unchanged shows the last report again even when the
// releases have changed meanwhile; typing the same number calculates anew.
TEST_F(DispositionScreenTest, AnUnchangedNumberIsNotCalculatedAgain) {
    type("12");
    keys({K_ENTER});
    look();
    during([] {
        table::WorkArea* g = table::area("KS_R_BAR");
        ASSERT_TRUE(g && g->appendBlank());
        for (const auto& [f, v] : {std::pair{"STAG", "S26"}, std::pair{"COD_RIL", "R1"}, std::pair{"MOD_ACC", "M"},
                                   std::pair{"COD_ART", "ABITO  LIN102"}, std::pair{"DROP", "1"},
                                   std::pair{"TAGLIA", "44"}, std::pair{"BARCODE", "000000000019"}})
            g->fieldPut(f, base::Value(std::string(v)));
        g->commit();
        g->unlock();
    });
    keys({K_SH_TAB, K_ENTER});
    look();
    keys({K_SH_TAB});
    type("12");
    keys({K_ENTER});
    look();
    keys({K_ESC});
    run("fabb_disp");
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1], shown[0]);
    EXPECT_NE(shown[2].find("1 ABITO   LIN1 02|2PQ|   2|"), std::string::npos) << shown[2];
    EXPECT_NE(shown[2].find("MARCHIO UNO:     4"), std::string::npos) << shown[2];
}

// The older print on pages of 12 rows: 6 report lines a page, so the 32
// lines make six pages, each with its heading and the bands of its even
// rows; the last page holds two lines and one band.
TEST_F(DispositionScreenTest, TheOlderReportOverShortPages) {
    hl.prints().addPrinter("Corto", prn::PaperInfo{{2100, 12 * 40}, 0, 0, 2100, 12 * 40});
    hl.answer(window::Answer::Ok);  // "OLD"
    type("12");
    keys({K_ENTER});
    hl.answer(window::Answer::Ok);  // the unknown sizes
    keys({K_F9});
    hl.answerPrinter(window::PrinterChoice{"Corto", 1});
    keys({K_ESC});
    run("fabb_disp_old");
    ASSERT_EQ(hl.prints().jobs().size(), 1u);
    ASSERT_EQ(hl.prints().jobs()[0]->pages.size(), 6u);
    for (std::size_t p = 0; p < 6; ++p) {
        const auto texts = calls(0, p, headless::Op::Text);
        ASSERT_GE(texts.size(), 4u);
        EXPECT_EQ(texts[1]->text, "pag. " + base::Str(static_cast<double>(p + 1), 4, 0) + "/6");
        EXPECT_EQ(texts[3]->text, "Articolo");
        // The filled heading box, and a band behind rows 2, 4 and 6.
        EXPECT_EQ(drawn(p).bands, p < 5 ? 4u : 2u) << p;
    }
    // The last article's rows go on over page 6, which ends with its empty line.
    EXPECT_EQ(calls(0, 4, headless::Op::Text).back()->text, "NOMOD                | MOD.  INESISTENTE!");
    EXPECT_EQ(calls(0, 5, headless::Op::Text).back()->text, "");
}
