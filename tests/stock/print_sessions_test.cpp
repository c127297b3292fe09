// The warehouse print programs as a user runs them from the menu: keys through
// the event queue into the filter form, the print file checked afterwards.
#include "platform/event/codes.hpp"
#include "platform/macro/functions.hpp"
#include "masters/fine_art.hpp"
#include "modules/modules.hpp"
#include "print_fixture.hpp"
#include "stock/programs.hpp"

using namespace stock;

namespace {
bool contains(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }
} // namespace

class PrintSessionTest : public WarehousePrintTest {
protected:
    void SetUp() override {
        WarehousePrintTest::SetUp();
        modules::registerPrograms();  // as the start-up does
    }
    std::string printFile() {
        const auto p = base::resolveDataPath("FILE007.TXT");
        return p && std::filesystem::exists(*p) ? testsupport::readFile(*p) : std::string();
    }
    void keys(int n, int code) {
        for (int i = 0; i < n; ++i) hl.script(code);
    }
};

TEST_F(PrintSessionTest, FormsPrintTheMovementsOfTheWorkingDateAndLeaveWithEsc) {
    // On 10/03/2026 only B2's loads 000004 (4 at 1,5) and 000005 (6 at 2):
    // average 1,8, net 10, value 18; at last cost 10 x 1 = 10.
    setPublic("sys_data", base::Date::fromYmd(2026, 3, 10));
    struct Case {
        const char* program;
        const char* heading;
        const char* total;
    } cases[] = {
        {"pr53", "Stampa Valore Magazzino\r\n", "      Totale Articolo :                                                                            10,000         1,80          18,00"},
        {"pr56", "Stampa Valore Magazzino a Costo Ultimo\r\n", "Totale Valore :               10,000"},
        {"pr57", "Stampa giacenze Magazzino  - Ferramenta Bianchi\r\n", "Totale Quantita' :               10,000"},
        {"pr52", "Stampa Movimenti Magazzino  - Ferramenta Bianchi\r\n", "Totale Quantita' :            10"},
    };
    for (const Case& c : cases) {
        hl.script(event::K_PGDN);
        hl.script(event::K_ESC);
        SCOPED_TRACE(c.program);
        macro::callFunction(c.program);
        const std::string out = printFile();
        EXPECT_TRUE(contains(out, c.heading)) << c.program << "\n" << out;
        EXPECT_TRUE(contains(out, c.total)) << c.program << "\n" << out;
        EXPECT_EQ(ui::formStackDepth(), 0u) << c.program;
        table::closeAll();
    }
}

TEST_F(PrintSessionTest, ArticleCardReadsAgainWithoutAnArticleAndPrintsTheOneFound) {
    setPublic("sys_data", base::Date::fromYmd(2026, 3, 10));
    hl.script(event::K_PGDN);  // article blank: the form reads again
    hl.script(event::K_F4);    // the article finder, from A1 down to B2
    hl.script(event::K_DOWN);
    hl.script(event::K_ENTER);
    hl.script(event::K_PGDN);
    hl.script(event::K_ESC);
    macro::callFunction("pr54");
    const std::string out = printFile();
    EXPECT_TRUE(contains(out, "Saldo iniziale Quantita' :            0\r\n")) << out;
    EXPECT_TRUE(contains(out, "2026 000005 10/03/2026 B00005 B2")) << out;
    EXPECT_TRUE(contains(out, "Totale Quantita' :           10")) << out;
    EXPECT_EQ(ui::formStackDepth(), 0u);
}

TEST_F(PrintSessionTest, LifoProposesTheWholeYearsOfTheMovementsAndKeepsTheLastLayers) {
    hl.script(event::K_PGDN);
    hl.script(event::K_ESC);
    macro::callFunction("pr58");
    EXPECT_TRUE(contains(printFile(), "        Totale Valore : " + std::string(89, ' ') + report::pic(18.5, "@E 9999999999.99"))) << printFile();
    // C3 was the last article: it had no layers; B2's layers are marked deleted.
    EXPECT_TRUE(table::area("LIFO") != nullptr);
    table::closeAll();
    EXPECT_TRUE(rowsOf("LIFO", {"COD_ART"}).empty());
}

TEST_F(PrintSessionTest, ArticleListToTheHtmlTargetOpensThePageInTheBrowserAndCloses) {
    table::closeAll();
    ASSERT_EQ(table::use("Z_PRINT"), table::OpenResult::Ok);
    table::WorkArea& z = *table::current();
    ASSERT_TRUE(z.appendBlank());
    z.fieldPut("TERMINALE", 7);
    z.fieldPut("STAMPANTE", "Pagina web");
    z.fieldPut("PORTA", "HTML");
    table::closeAll();
    hl.script(event::K_PGDN);
    macro::callFunction("pr55");
    EXPECT_EQ(ui::formStackDepth(), 0u);
    const auto page = base::resolveDataPath("file007.htm");
    ASSERT_TRUE(page && std::filesystem::exists(*page));
    const std::string html = testsupport::readFile(*page);
    EXPECT_TRUE(contains(html, "Anagrafica Articoli"));
    EXPECT_TRUE(contains(html, "Rondella"));  // every stock sign, no totals
    ASSERT_EQ(launcher.calls.size(), 1u);
    EXPECT_EQ(launcher.calls[0].argv, (std::vector<std::string>{"browser", "--new-window", testsupport::handedFile("file007.htm").string()}));
}

TEST_F(PrintSessionTest, DatesTypedIntoTheFilterFormBoundThePrint) {
    // March, typed through the date fields: A1's load of 01/03 (10), B2's
    // 10 - 7 and C3's unload of 2: 11 in all (the working date alone gives 10).
    setPublic("sys_data", base::Date::fromYmd(2026, 3, 10));
    for (int i = 0; i < 4; ++i) hl.script(event::K_ENTER);   // the movement range as proposed
    hl.type("01032026");
    hl.type("31032026");
    hl.script(event::K_PGDN);
    hl.script(event::K_ESC);
    macro::callFunction("pr57");
    EXPECT_EQ(hl.scripted(), 0u);
    EXPECT_TRUE(contains(printFile(), "        Totale Quantita' :               11,000")) << printFile();
}
