// The requirement form with keys typed: the options, the calculation with its
// question and its closing message, the pages by their keys, and the two
// prints started with F9 and recorded page by page.
#include "customers/kesmo/production/fabb_calc.hpp"
#include "customers/kesmo/production/fabb_prints.hpp"
#include "platform/event/codes.hpp"
#include "platform/headless/print_recorder.hpp"
#include "platform/window/mle.hpp"
#include "platform/window/tab_page.hpp"
#include "print/print_job.hpp"
#include "requirement_fixture.hpp"

using namespace event;
using kesmo::production::elapsedText;

namespace {

constexpr int kAltA = altLetter('A'), kAltC = altLetter('C'), kAltE = altLetter('E'), kAltF = altLetter('F');

// The page in front of the top form (1-based; 0 without tabs).
int frontPage() {
    // Counts the tab pages in child order and returns at the first one that is not minimized, so
    // with page 1 minimized and page 2 open the answer is 2. No form, no tabs and tabs that are
    // all minimized give 0 alike.
    int n = 0;
    if (window::Form* f = ui::topForm())
        for (const auto& w : f->children())
            if (w->kind() == window::Kind::TabPage) {
                ++n;
                if (!static_cast<const window::TabPage&>(*w).minimized()) return n;
            }
    return 0;
}
std::string memoText() {
    if (window::Form* f = ui::topForm())
        for (const auto& w : f->children())
            if (w->kind() == window::Kind::Mle) return static_cast<const window::Mle&>(*w).text();
    return "<none>";
}

} // namespace

// Runs the form from a script. A test first queues keys, answers and during() callbacks, then
// calls run(), and only afterwards checks the message boxes, the callbacks' notes and the recorded
// print. A result read before run() would still be empty.
class RequirementScreenTest : public RequirementTest {
protected:
    void SetUp() override {
        RequirementTest::SetUp();
        for (const char* v : {"sys_XprLMargin", "sys_XprBMargin", "sys_XprIsLogo", "sys_XprIsFlat", "sys_XprIsBW"})
            setPublic(v, 0);
        setPublic("prn_pdf", "");
    }
    // Call it once the whole script is queued: fabb_calc takes its input from there and returns
    // when the form is left, so a script has to end with the Esc that closes it.
    void run() {
        openSeason();
        EXPECT_EQ(macro::callFunction("fabb_calc"), base::Value(true));
        // An event left in the queue means that the form closed sooner than the script expected;
        // an open form on the stack means the opposite.
        EXPECT_EQ(hl.scripted(), 0u);
        EXPECT_EQ(ui::formStackDepth(), 0u);
        table::closeAll();
    }
    // Page 1's totals choice typed, then the calculation, its question about
    // MISS answered No and its closing message.
    void calculateWith(const std::string& choice) {
        // This only queues input and has to find the form on the page with the options. The
        // answers go in the order in which the boxes come up, the question before the closing
        // message.
        keys({K_ENTER});
        type(choice);
        keys({K_ENTER, kAltC});
        hl.answer(window::Answer::No);
        hl.answer(window::Answer::Ok);
    }
    // Texts of one page of the first print job, in drawing order. The page index starts at 0, so
    // pageTexts(0) is the page printed as "Pag. n. 1". Without a job or such a page the list is
    // empty, which lets a failing ASSERT still print its details.
    std::vector<std::string> pageTexts(std::size_t page) {
        std::vector<std::string> out;
        const auto& jobs = hl.prints().jobs();
        if (jobs.empty() || page >= jobs[0]->pages.size()) return out;
        for (const headless::DrawCall& c : jobs[0]->pages[page])
            if (c.op == headless::Op::Text) out.push_back(c.text);
        return out;
    }
    // Unlike pageTexts this does not check that the job and the page exist, so assert their number
    // first. It returns the first exact match, blanks included, and the pointer refers to the
    // recorder's own data.
    const headless::DrawCall* textCall(std::size_t page, const std::string& t) {
        for (const headless::DrawCall& c : hl.prints().jobs()[0]->pages[page])
            if (c.op == headless::Op::Text && c.text == t) return &c;
        return nullptr;
    }
    // Compares whole strings, padding included: a figure is ten places wide, so 56 has to be
    // sought as "     56.00".
    static bool has(const std::vector<std::string>& v, const std::string& t) {
        return std::find(v.begin(), v.end(), t) != v.end();
    }
};

TEST_F(RequirementScreenTest, TheFormCalculatesAndShowsItsPages) {
    // Each entry is the front page and the first 60 characters of its memo. For the BIANCO row
    // that is 30 for the padded key, 10 and 11 for two figures and 9 of the third, which is why it
    // ends in "0.".
    std::vector<std::string> seen;
    auto look = [&] { seen.push_back(std::to_string(frontPage()) + ":" + memoText().substr(0, 60)); };
    // Before any calculation page 2 holds only its heading.
    keys({kAltF});
    during(look);
    // Back to page 1, because calculateWith types into the fields there.
    keys({kAltA});
    calculateWith("STANDARD");
    keys({kAltF});
    during(look);
    keys({K_ALT_PGDN});
    during(look);
    // Past the last page the key wraps round: from page 3 it leads to page 1, the fourth entry of
    // the list below.
    keys({K_ALT_PGDN});
    during(look);
    keys({K_ALT_PGUP});  // from page 1 to page 3
    during(look);
    keys({kAltA, K_F9});  // nothing on page 1
    during(look);
    keys({K_ESC});
    run();
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "2:", "2:BOT B10       BIANCO ---           20.00       0.00       0.",
                        "3:\r\n              02 LINEA/DROP NON TROVATI                   ",
                        "1:<none>", "3:\r\n              02 LINEA/DROP NON TROVATI                   ",
                        "1:<none>"}));
    ASSERT_EQ(hl.messageBoxes().size(), 2u);
    EXPECT_EQ(hl.messageBoxes()[0].text, "Componente MISS      non trovato\r\n Inserisco?");
    EXPECT_EQ(hl.messageBoxes()[1].title, "Calcolo Fabbisogno");
    // The time taken differs from run to run, so the comparison stops after the 33 characters in
    // front of it.
    EXPECT_EQ(hl.messageBoxes()[1].text.substr(0, 33), "Esecuzione calcolo completata in ");
    EXPECT_TRUE(hl.prints().jobs().empty());
    // Seconds are rounded, not cut: 125.6 becomes 126, which is 2 minutes and 6 seconds; cutting
    // would give 02:05.
    EXPECT_EQ(elapsedText(125.6), "Esecuzione calcolo completata in 02:06");
}

TEST_F(RequirementScreenTest, EscapeLeavesEverythingAsItWas) {
    const std::vector<std::string> before = rows("Q_ARTICO", {"COD_ART", "DESCRIZ", "STAG"});
    keys({K_ESC});
    run();
    EXPECT_TRUE(hl.messageBoxes().empty());
    EXPECT_EQ(rows("Q_ARTICO", {"COD_ART", "DESCRIZ", "STAG"}), before);
}

TEST_F(RequirementScreenTest, TheRequirementPrintAPagePerCategory) {
    // A short page: prn_maxrow - 5 leaves room for 6 rows.
    hl.prints().addPrinter("Ufficio", prn::PaperInfo{{430, 2970}, 0, 0, 430, 2970});
    calculateWith("TOTALI E PARZIALI");
    // PgDn accepts the range form as it opens, which takes in all three categories.
    keys({kAltF, K_F9, K_PGDN});
    hl.answerPrinter(window::PrinterChoice{"Ufficio", 1});
    keys({K_ESC});
    run();
    ASSERT_EQ(hl.prints().jobs().size(), 1u);
    const auto& job = *hl.prints().jobs()[0];
    EXPECT_EQ(job.title, "Stampa Fabbisogno");
    // BOT (5 rows), ETI (4), ZIP (8 rows over two pages).
    ASSERT_EQ(job.pages.size(), 4u) << testing::PrintToString(pageTexts(0)) << testing::PrintToString(pageTexts(1));
    // ZIP's first six rows are 142, 144, 146, a rule, the partial and a second rule. TOTALE and
    // its closing rule move to the fourth page, hence the check that the total is missing from
    // zip1 and present in zip2.
    const std::vector<std::string> bot = pageTexts(0), zip1 = pageTexts(2), zip2 = pageTexts(3);
    EXPECT_TRUE(has(bot, "BOT  - BOTT   - Categoria BOT")) << testing::PrintToString(bot);
    EXPECT_TRUE(has(bot, "S26 - Fabbisogno Componenti"));
    EXPECT_TRUE(has(bot, "Quantita' Calcolate"));
    EXPECT_TRUE(has(bot, "19-12-2026"));
    EXPECT_TRUE(has(bot, "Pag. n. 1"));
    EXPECT_TRUE(has(bot, "B10        NERO   - --"));
    EXPECT_TRUE(has(bot, "===================="));
    EXPECT_TRUE(has(zip2, "ZIP  - ZIP    - Categoria ZIP"));
    EXPECT_TRUE(has(zip2, "Pag. n. 4"));
    EXPECT_TRUE(has(zip2, "Differenza"));
    EXPECT_FALSE(has(zip1, "Z20         TOTALE    "));
    EXPECT_TRUE(has(zip2, "Z20         TOTALE    ")) << testing::PrintToString(zip2);
    // NERO: D = 50 + 100 - 106 + 12 = 56, total 56 - 4 = 52, in blue; the
    // TOTALE row in bold; 144 delivered 2 over: D = 0 + 10 - 9 + 2 + 2 = 5 in green.
    const headless::DrawCall* nero = textCall(0, "     56.00");
    ASSERT_NE(nero, nullptr) << testing::PrintToString(bot);
    EXPECT_EQ(nero->attrs.textColor, window::Color::index(1));
    EXPECT_FALSE(nero->attrs.font.bold);
    EXPECT_TRUE(has(bot, "     52.00"));
    // The requirement of B10 over its colours: 20 + 0 + 106 = 126.
    const headless::DrawCall* total = textCall(0, "    126.00");
    ASSERT_NE(total, nullptr);
    EXPECT_TRUE(total->attrs.font.bold);
    const headless::DrawCall* over = textCall(2, "      5.00");
    ASSERT_NE(over, nullptr) << testing::PrintToString(zip1);
    EXPECT_EQ(over->attrs.textColor, window::Color::index(4));
    EXPECT_TRUE(has(zip1, "     12.00"));  // delivered: 10 - (-2)
}

TEST_F(RequirementScreenTest, TheRequirementPrintRefusals) {
    hl.prints().addPrinter("Ufficio", prn::PaperInfo{{2970, 2100}, 0, 0, 2970, 2100});
    // Before a calculation: an empty table; then a range the wrong way round;
    // then one after every category; then Esc on the range form.
    keys({kAltF, K_F9, K_PGDN});
    calculateWith("STANDARD");
    // The refused print leaves page 2 in front, so the later F9 keys need no Alt+F before them.
    keys({kAltF, K_F9});
    type("ZIP");
    keys({K_ENTER});
    type("BOT");
    keys({K_PGDN});
    keys({K_F9});
    type("ZZZ");
    keys({K_ENTER});
    type("ZZZ");
    keys({K_PGDN});
    keys({K_F9, K_ESC});
    keys({K_ESC});
    run();
    // The refusals come before the choice of a printer: no dialog was opened, and no printer
    // answer is queued for one.
    EXPECT_TRUE(hl.prints().jobs().empty());
    EXPECT_TRUE(hl.printerDialogs().empty());
}

TEST_F(RequirementScreenTest, TheErrorPrintAPagePerGroup) {
    hl.prints().addPrinter("Ufficio", prn::PaperInfo{{2100, 2970}, 0, 0, 2100, 2970});
    calculateWith("ERRORI (NO FABB)");
    // From 03 to 05: three pages.
    keys({kAltE, K_F9});
    type("03");
    keys({K_ENTER});
    type("05");
    keys({K_PGDN});
    hl.answerPrinter(window::PrinterChoice{"Ufficio", 1});
    keys({K_ESC});
    run();
    ASSERT_EQ(hl.prints().jobs().size(), 1u);
    const auto& job = *hl.prints().jobs()[0];
    EXPECT_EQ(job.title, "Stampa Fabb_err");
    ASSERT_EQ(job.pages.size(), 3u);
    // Group 04 lies on the page between these two, so group 05 has index 2 and the page number 3.
    const std::vector<std::string> three = pageTexts(0), five = pageTexts(2);
    EXPECT_TRUE(has(three, "03 MODELLI INESISTENTI       ")) << testing::PrintToString(three);
    EXPECT_TRUE(has(three, "Calcolo Errori"));
    EXPECT_TRUE(has(three, "Cliente"));
    EXPECT_TRUE(has(three, "NOMOD      " + customer("BIANCHI SRL")));
    EXPECT_TRUE(has(three, "12"));
    EXPECT_TRUE(has(five, "05 COMPONENTI INESISTENTI    "));
    EXPECT_TRUE(has(five, "Componente"));
    EXPECT_TRUE(has(five, "Pag. n. 3"));
    EXPECT_TRUE(has(five, "GIACCA     MISS       "));
    EXPECT_TRUE(has(five, "11"));
    // The data does hold an error of group 06, so its absence shows that the upper end of the
    // range is kept.
    EXPECT_FALSE(has(five, "06 COMPONENTI SENZA CATEGORIA"));
}

TEST_F(RequirementScreenTest, YesToAMissingComponentOpensTheComponentFormAndAsksAgain) {
    for (const char* t : {"KS_CTRV", "KS_TES", "KS_ETI_C", "KS_ETI_D", "Z_GRUPPI"}) makeTable(t);
    std::vector<std::string> titles;
    keys({K_ENTER});
    type("STANDARD");
    keys({K_ENTER, kAltC});
    hl.answer(window::Answer::Yes);
    // Runs while the component form is on top. Without a form it notes an empty title, so the test
    // fails on the text instead of on a null pointer.
    during([&] { titles.push_back(ui::topForm() ? ui::topForm()->title() : std::string()); });
    // Esc leaves the component form without creating MISS, so the same question returns and this
    // time gets No. That makes three boxes: the question twice and the closing message.
    keys({K_ESC});
    hl.answer(window::Answer::No);
    hl.answer(window::Answer::Ok);
    keys({K_ESC});
    run();
    ASSERT_EQ(hl.messageBoxes().size(), 3u);
    EXPECT_EQ(hl.messageBoxes()[0].text, hl.messageBoxes()[1].text);
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_NE(titles[0].find("Componenti"), std::string::npos) << titles[0];
}
