// Sessions of the real program under a virtual X display, as a clerk uses
// it with the mouse: a number field reached by a click takes the digits
// typed as one reached by Return does; a click away from a figure refused as
// too wide puts it back and moves on, so the figure typed next lands where
// the clerk clicked.
#include "e2e/session.hpp"

using namespace e2e;
using base::Value;

namespace {

constexpr const char* kVatForm = ".*Tabella Aliquote IVA";

// Opens the menu entry `caption`, giving each menu the moment it needs.
void openEntry(Screen& s, const std::string& caption) {
    const std::vector<std::string> way = menuKeys(caption);
    ASSERT_FALSE(way.empty()) << caption;
    ASSERT_TRUE(s.window("Quivo v\\..*", 30s)) << s.titles();
    s.keys({way[0]});
    for (std::size_t k = 1; k < way.size(); ++k) {
        ASSERT_TRUE(s.settled());  // the menu opened by the key before
        s.keys({way[k]}, 40);
    }
}

} // namespace

// Tabella IVA: code 22 edited with Return down to "Indetraibilita' %",
// code 10 with a click on it; 4 typed into each stores 4.00, not 40.00.
TEST_F(SessionTest, ANumberReachedByAClickTakesTheDigitsAsOneReachedByReturn) {
    ASSERT_NO_FATAL_FAILURE(install());
    inData([] {
        appendRow("Q_TABE03", {{"COD_IVA", Value("22")}, {"DES_IVA", Value("Iva 22%")}, {"ALI_IVA", Value(22)}});
        appendRow("Q_TABE03", {{"COD_IVA", Value("10")}, {"DES_IVA", Value("Iva 10%")}, {"ALI_IVA", Value(10)}});
    });
    start("e2e_click_vat.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));
    ASSERT_NO_FATAL_FAILURE(openEntry(*screen_, "Tabella Iva"));
    ASSERT_TRUE(window(kVatForm)) << titles();
    type("22");
    ASSERT_TRUE(press({"Return"})) << "the record's page not shown: " << titles();
    keys({"Return", "Return"});  // description, rate
    type("4");
    screenshot("e2e_click_vat_return.png");
    ASSERT_TRUE(press({"Next"})) << titles();  // kept from the field itself
    ASSERT_TRUE(window(kVatForm)) << titles();
    type("10");
    ASSERT_TRUE(press({"Return"})) << "the record's page not shown: " << titles();
    // The form is 15 x 56 cells; the field stands on row 8 from column 18.
    const std::string before = picture();
    screen_->clickCell(windows(kVatForm).back(), 15, 56, 8, 19);
    ASSERT_TRUE(changedFrom(before)) << "the click did not move the cursor: " << titles();
    type("4");
    screenshot("e2e_click_vat_click.png");
    ASSERT_TRUE(press({"Next"})) << titles();
    ASSERT_TRUE(escapeFrom(kVatForm)) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());
    std::vector<std::vector<std::string>> rows;
    inData([&] { rows = readTable("Q_TABE03", {"COD_IVA", "INDETRA"}); });
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"22 ", "4"}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"10 ", "4"}));
}

// The hours ledger card of employee E1, opened from the menu through the
// access code, the sort and the list; the card is 37 x 122 cells.
class LedgerCard : public SessionTest {
protected:
    static constexpr const char* kCard = "Scheda Contabilita' Dipendente";

    void openCardOfE1(const std::string& log) {
        ASSERT_NO_FATAL_FAILURE(install());
        inData([] {
            appendRow("CONT_DIP", {{"COD_DIP", Value("E1")}, {"DIPENDENTE", Value("ROSSI MARIO")}});
            ledgerSettings("Libro2026");
        });
        ASSERT_TRUE(screen_->windowManager()) << "openbox non avviato (scripts/setup.sh lo installa)";
        start(log);
        ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));
        ASSERT_NO_FATAL_FAILURE(openLedgerList("Libro2026"));
        std::string look = picture();
        keys({"Return"});  // the sort as it is
        ASSERT_TRUE(changedFrom(look));
        look = picture();
        type("E1");
        keys({"Return"});
        ASSERT_TRUE(changedFrom(look));
        keys({"Return"});
        ASSERT_TRUE(window(kCard)) << "card not shown: " << titles();
        ASSERT_TRUE(settled());
    }
    // Saves the card, leaves the list and the program; the months' hours used.
    std::vector<std::string> saveAndReadMonths(const std::vector<std::string>& fields) {
        keys({"F10"});
        EXPECT_TRUE(gone(kCard)) << titles();
        keys({"Escape"});
        EXPECT_TRUE(gone("Contabilita' dipendenti")) << titles();
        quit();
        std::vector<std::vector<std::string>> rows;
        inData([&] { rows = readTable("CONT_DIP", fields); });
        return rows.size() == 1 ? rows[0] : std::vector<std::string>{};
    }
};

// A click from the name on "Ore fruite" Gennaio, 8 typed; Return on to
// Febbraio, 6 typed. Each month stores its digit alone, neither 80.00 nor 60.00.
TEST_F(LedgerCard, TheMonthsTakeTheDigitsReachedByAClickAndByReturn) {
    ASSERT_NO_FATAL_FAILURE(openCardOfE1("e2e_click_ledger.log"));
    // Gennaio's field stands on row 6 from column 54.
    screen_->clickCell(windows(kCard).back(), 37, 122, 6, 55);
    ASSERT_TRUE(settled());
    type("8");
    keys({"Return"});
    ASSERT_TRUE(settled());
    type("6");
    ASSERT_TRUE(settled());
    screenshot("e2e_click_ledger_card.png");
    EXPECT_EQ(saveAndReadMonths({"OFRU01", "OFRU02"}), (std::vector<std::string>{"8", "6"}));
}

// Gennaio typed full ("8.50" fills its decimals and moves on to Febbraio by
// itself), then Return as after every month: the Return is the go-on the
// skip already did, so 6 is Febbraio's and Marzo stays empty.
TEST_F(LedgerCard, AMonthTypedToItsLastDecimalMovesOnAndTheReturnAfterIsTaken) {
    ASSERT_NO_FATAL_FAILURE(openCardOfE1("e2e_skip_ledger.log"));
    screen_->clickCell(windows(kCard).back(), 37, 122, 6, 55);
    ASSERT_TRUE(settled());
    type("8.50");
    keys({"Return"});
    ASSERT_TRUE(settled());
    type("6");
    keys({"Return"});
    ASSERT_TRUE(settled());
    screenshot("e2e_skip_ledger_card.png");
    EXPECT_EQ(saveAndReadMonths({"OFRU01", "OFRU02", "OFRU03"}), (std::vector<std::string>{"8.5", "6", "0"}));
}

// "Ferie Maturate": 12 months typed fill their field, which moves on by
// itself to the hours, drawn selected; a click into the hours and 160 typed
// replace them: 160, not 1.60.
TEST_F(LedgerCard, TheHoursClickedAfterTheMonthsMovedOnTakeTheDigitsTyped) {
    ASSERT_NO_FATAL_FAILURE(openCardOfE1("e2e_click_ledger_hours.log"));
    // The months stand on row 6 from column 18, the hours from column 27.
    screen_->clickCell(windows(kCard).back(), 37, 122, 6, 19);
    ASSERT_TRUE(settled());
    type("12");
    ASSERT_TRUE(settled());
    screenshot("e2e_click_ledger_hours_skipped.png");
    screen_->clickCell(windows(kCard).back(), 37, 122, 6, 29);  // on the hours' units
    ASSERT_TRUE(settled());
    type("160");
    keys({"Return"});
    ASSERT_TRUE(settled());
    screenshot("e2e_click_ledger_hours.png");
    EXPECT_EQ(saveAndReadMonths({"FERIE_MAT", "FERIE_VAL"}), (std::vector<std::string>{"12", "160"}));
}

// A new article: "S" typed into "Cod.Base (S/N)" before the article is saved
// opens its bill of materials; the editor's exit leaves the article unsaved.
TEST_F(SessionTest, TheBaseFlagOfANewArticleOpensItsBillOfMaterials) {
    ASSERT_NO_FATAL_FAILURE(install());
    ASSERT_TRUE(screen_->windowManager()) << "openbox non avviato (scripts/setup.sh lo installa)";
    start("e2e_new_article_bill.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));
    ASSERT_NO_FATAL_FAILURE(openEntry(*screen_, "Anagrafica ~Articoli"));
    ASSERT_TRUE(window("Anagrafica Articoli")) << titles();
    ASSERT_TRUE(settled());
    type("NUOVO1");
    keys({"Return"});
    ASSERT_TRUE(settled());
    for (int i = 0; i < 29; ++i) keys({"Return"});
    ASSERT_TRUE(settled());
    type("S");
    ASSERT_TRUE(window("Distinta Base", 30s)) << "the bill editor did not open: " << titles();
    ASSERT_TRUE(settled());
    screenshot("e2e_new_article_bill.png");
    keys({"Escape"});
    ASSERT_TRUE(gone("Distinta Base")) << titles();
    ASSERT_TRUE(escapeFrom("Anagrafica Articoli")) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());
    std::vector<std::vector<std::string>> articles;
    inData([&] { articles = readTable("Q_ARTICO", {"COD_ART"}); });
    EXPECT_TRUE(articles.empty());
}

// The article card: a negative commission is refused with the percentage's
// box, a negative cost with its own; each field keeps the cursor for the
// figure typed next, which is what is stored.
TEST_F(SessionTest, AnArticlesNegativeCommissionAndCostAreRefusedWithAWord) {
    ASSERT_NO_FATAL_FAILURE(install());
    ASSERT_TRUE(screen_->windowManager()) << "openbox non avviato (scripts/setup.sh lo installa)";
    start("e2e_typing_article.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));
    ASSERT_NO_FATAL_FAILURE(openEntry(*screen_, "Anagrafica ~Articoli"));
    ASSERT_TRUE(window("Anagrafica Articoli")) << titles();
    ASSERT_TRUE(settled());
    type("NUOVO2");
    keys({"Return"});
    ASSERT_TRUE(settled());
    for (int i = 0; i < 17; ++i) keys({"Return"});  // to the commission
    ASSERT_TRUE(settled());
    keys({"minus"});
    type("5");
    std::string box = opened({"Return"});
    EXPECT_EQ(box, "Percentuale") << titles();
    screenshot("e2e_typing_article_commission.png");
    ASSERT_TRUE(press({"Return"}, 30s, box)) << titles();
    type("5");
    for (int i = 0; i < 5; ++i) keys({"Return"});  // purchase discounts, category: the cost
    ASSERT_TRUE(settled());
    keys({"minus"});
    type("1");
    box = opened({"Return"});
    EXPECT_EQ(box, "Valore non ammesso") << titles();
    screenshot("e2e_typing_article_cost.png");
    ASSERT_TRUE(press({"Return"}, 30s, box)) << titles();
    type("8");
    keys({"Return"});
    ASSERT_TRUE(settled());
    ASSERT_TRUE(press({"F10"})) << titles();
    ASSERT_TRUE(escapeFrom("Anagrafica Articoli")) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());
    std::vector<std::vector<std::string>> articles;
    inData([&] { articles = readTable("Q_ARTICO", {"COD_ART", "PROVVI", "COSTO"}); });
    ASSERT_EQ(articles.size(), 1u);
    EXPECT_EQ(articles[0], (std::vector<std::string>{"NUOVO2" + std::string(14, ' '), "5", "8"}));
}


// The article card: "123456789012" into "Prezzo imponibile" is refused; a
// click on "Costo" and "15": the cost is 15, the price stays as it was.
TEST_F(SessionTest, AClickOnTheCostWhileThePriceIsRefusedTakesTheFigureTypedNext) {
    ASSERT_NO_FATAL_FAILURE(install());
    inData([] { appendRow("Q_TABE01", {{"DES_DIT", Value("Ferramenta Bianchi")}, {"NDECIM", Value(2)}}, true); });
    ASSERT_TRUE(screen_->windowManager()) << "openbox non avviato (scripts/setup.sh lo installa)";
    start("e2e_held_click_article.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));
    ASSERT_NO_FATAL_FAILURE(openEntry(*screen_, "Anagrafica ~Articoli"));
    const std::string card = "Anagrafica Articoli";
    ASSERT_TRUE(window(card)) << titles();
    ASSERT_TRUE(settled());
    type("NUOVO3");
    keys({"Return"});
    ASSERT_TRUE(settled());
    screen_->clickCell(windows(card).back(), 41, 125, 11, 24);  // the price
    ASSERT_TRUE(settled());
    type("123456789012");
    keys({"Return"});
    ASSERT_TRUE(settled());
    screenshot("e2e_held_click_article_held.png");
    screen_->clickCell(windows(card).back(), 41, 125, 19, 24);  // the cost
    ASSERT_TRUE(settled());
    screenshot("e2e_held_click_article_clicked.png");
    type("15");
    keys({"Return"});
    ASSERT_TRUE(settled());
    screenshot("e2e_held_click_article_typed.png");
    ASSERT_TRUE(press({"F10"})) << titles();
    ASSERT_TRUE(escapeFrom(card)) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());
    std::vector<std::vector<std::string>> articles;
    inData([&] { articles = readTable("Q_ARTICO", {"COD_ART", "PREZZO", "COSTO"}); });
    ASSERT_EQ(articles.size(), 1u);
    EXPECT_EQ(base::Trim(articles[0][0]), "NUOVO3");
    EXPECT_EQ(base::Trim(articles[0][1]), "0");
    EXPECT_EQ(base::Trim(articles[0][2]), "15");
}

// An invoice row: its quantity 7, then "123456789012" typed over it is
// refused; a click on the price cell and "50": the row is 7 at 50.00.
TEST_F(SessionTest, AClickOnTheRowsPriceWhileItsQuantityIsRefusedTakesTheFigureTypedNext) {
    ASSERT_NO_FATAL_FAILURE(newInvoiceToRossi("e2e_held_click_invoice.log"));
    keys({"ctrl+Insert", "Return", "Return"});
    type("vite");
    keys({"Return", "Right", "Right"});  // on the quantity
    ASSERT_TRUE(settled());
    const fs::path artefacts(QUIVO_ARTEFACTS);
    screenshot("e2e_held_click_invoice_a.ppm");
    keys({"Right"});  // on the price
    ASSERT_TRUE(settled());
    screenshot("e2e_held_click_invoice_b.ppm");
    const auto price = newlyNavy(readShot(artefacts / "e2e_held_click_invoice_a.ppm"),
                                 readShot(artefacts / "e2e_held_click_invoice_b.ppm"));
    ASSERT_GT(price[2], 0) << "the price cell was not found on the screen";
    ASSERT_LT(price[3], 40);
    keys({"Left", "Return"});
    type("7");
    keys({"Return", "Left", "Return"});
    type("123456789012");
    keys({"Return"});
    ASSERT_TRUE(settled());
    screenshot("e2e_held_click_invoice_held.png");
    screen_->xdo({"mousemove", std::to_string(price[0] + price[2] / 2), std::to_string(price[1] + price[3] / 2),
                  "click", "1"});
    ASSERT_TRUE(settled());
    screenshot("e2e_held_click_invoice_clicked.png");
    type("50");
    keys({"Return"});
    ASSERT_TRUE(settled());
    screenshot("e2e_held_click_invoice_typed.png");
    ASSERT_NO_FATAL_FAILURE(saveTheRows());
    ASSERT_TRUE(escapeFrom("Inserimento Fatture")) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());
    std::vector<std::vector<std::string>> lines;
    inData([&] { lines = readTable("Q_RIFATT", {"COD_ART", "QUANTIT", "PREZZO"}); });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(base::Trim(lines[0][0]), "VITE");
    EXPECT_EQ(base::Trim(lines[0][1]), "7");
    EXPECT_EQ(base::Trim(lines[0][2]), "50");
}

// A new service report: "alle ore", blank, clicked in its minutes and typed
// 1130; "dalle ore", blank, clicked in its middle from there and typed 0900.
// Each takes its figures from its first position: 11:30 and 09:00, never
// 00:11 nor 00:09.
TEST_F(SessionTest, ABlankTimeClickedInItsMiddleTakesTheFiguresFromItsStart) {
    ASSERT_NO_FATAL_FAILURE(install());
    inData([] {
        appendRow("Q_CLIENT", {{"TIPO", Value(std::string("C"))}, {"CODICE", Value(std::string("ROSSI"))},
                               {"RAG_SOC", Value(std::string("Rossi Impianti Srl"))}});
    });
    start("e2e_click_time.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));
    ASSERT_TRUE(window("Quivo.*")) << titles();
    // Gestione Clienti > Rapportini, the customer in the filter, a new report.
    keys({"alt+g", "r", "Return"});
    ASSERT_TRUE(window("Gestione Clienti TOVQ")) << "report screen not shown: " << titles();
    keys({"shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab"});
    type("C");
    type("ROSSI");
    keys({"Return", "ctrl+End"});
    keys({"ctrl+Insert"});
    constexpr const char* kForm = "Inserimento nuova Scheda";
    ASSERT_TRUE(window(kForm)) << "report form not shown: " << titles();
    type("0042");
    keys({"Return", "Return"});  // the date kept: on "dalle ore"
    ASSERT_TRUE(settled());
    // The form is 19 x 88 cells; "dalle ore" stands on row 5 from column 44,
    // "alle ore" from column 54, each "  :  ".
    std::string look = picture();
    screen_->clickCell(windows(kForm).back(), 19, 88, 5, 57);
    ASSERT_TRUE(changedFrom(look)) << titles();
    type("1130");
    ASSERT_TRUE(settled());
    look = picture();
    screen_->clickCell(windows(kForm).back(), 19, 88, 5, 46);
    ASSERT_TRUE(changedFrom(look)) << titles();
    type("0900");
    ASSERT_TRUE(settled());
    screenshot("e2e_click_time.png");
    keys({"Next"});
    ASSERT_TRUE(gone(kForm)) << titles();
    keys({"Escape"});
    ASSERT_TRUE(gone("Gestione Clienti TOVQ")) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());
    std::vector<std::vector<std::string>> saved;
    inData([&] { saved = readTable("RAPPO", {"NRAPPO", "DALLE", "ALLE"}); });
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0], (std::vector<std::string>{"0042", "09:00", "11:30"}));
}
