// Sessions of the real program under a virtual X display with a window
// manager, typed at as a clerk types: what is typed (by key or after a click,
// "2.5" or "2,5") is what is stored, or the program says why not.
#include "e2e/session.hpp"

using namespace e2e;
using base::Value;

namespace {

// The cursor cell of a row grid on the screen: the pixels that turn navy when
// `step` moves the grid's cursor onto it (x, y, w, h).
std::array<int, 4> cellReached(Screen& s, const std::vector<std::string>& step, const std::string& stem) {
    const fs::path artefacts(QUIVO_ARTEFACTS);
    s.screenshot(stem + "_a.ppm");
    s.keys(step);
    if (!s.settled()) return {0, 0, 0, 0};
    s.screenshot(stem + "_b.ppm");
    return newlyNavy(readShot(artefacts / (stem + "_a.ppm")), readShot(artefacts / (stem + "_b.ppm")));
}

// Presses `key` and at once clicks in the middle of `cell` moved `rowsDown`
// rows down, as a quick clerk does: the click comes while the program is
// still busy with the key.
void keyThenClick(Screen& s, const std::string& key, const std::array<int, 4>& cell, int rowsDown = 0) {
    const int x = cell[0] + cell[2] / 2, y = cell[1] + cell[3] / 2 + rowsDown * cell[3];
    s.xdo({"key", key, "mousemove", std::to_string(x), std::to_string(y), "click", "1"});
}

} // namespace

// An invoice's discounts, which the row grid shows with no picture: Sc.1 of
// VITE by Return ("2.5"), Sc.2 typed on the current cell ("2,5"), Sc.3 by
// Return ("0.35"); then DADO's article code and, at once, a click on its Sc.1
// and "12". Each stores what was typed (never 52 or 25), and the click after
// the code's Return is not lost: DADO keeps its description.
TEST_F(SessionTest, AnInvoiceRowsDiscountsStoreWhatIsTyped) {
    ASSERT_NO_FATAL_FAILURE(newInvoiceToRossi("e2e_typing_discounts.log"));
    // VITE: the code, then from its description right onto Sc.1.
    keys({"ctrl+Insert", "Return", "Return"});
    type("vite");
    keys({"Return"});
    ASSERT_TRUE(settled());
    const auto sc1 = cellReached(*screen_, {"Right", "Right", "Right", "Right", "Right"}, "e2e_typing_sc1");
    ASSERT_GT(sc1[2], 0) << "the discount cell was not found on the screen";
    ASSERT_LT(sc1[3], 40);
    keys({"Return"});
    type("2.5");
    keys({"Return"});
    ASSERT_TRUE(settled());
    type("2,5");
    ASSERT_TRUE(settled());
    screenshot("e2e_typing_sc2_typed.png");
    keys({"Return"});
    ASSERT_TRUE(settled());
    keys({"Return"});
    type("0.35");
    keys({"Return"});
    ASSERT_TRUE(settled());
    // DADO: its code's Return, and the click at once.
    keys({"ctrl+Insert", "Return", "Return"});
    type("dado");
    keyThenClick(*screen_, "Return", sc1, 1);
    ASSERT_TRUE(settled());
    type("12");
    keys({"Return"});
    ASSERT_TRUE(settled());
    screenshot("e2e_typing_discounts.png");
    ASSERT_NO_FATAL_FAILURE(saveTheRows());
    ASSERT_TRUE(escapeFrom("Inserimento Fatture")) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());
    std::vector<std::vector<std::string>> rows;
    inData([&] { rows = readTable("Q_RIFATT", {"COD_ART", "DESCRIZ", "SCONTO", "SCONTO1", "SCONTO2"}); });
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(base::Trim(rows[0][0]), "VITE");
    EXPECT_EQ(base::Trim(rows[0][2]), "2.5");
    EXPECT_EQ(base::Trim(rows[0][3]), "2.5");
    EXPECT_EQ(base::Trim(rows[0][4]), "0.35");
    EXPECT_EQ(base::Trim(rows[1][0]), "DADO");
    EXPECT_EQ(base::Trim(rows[1][1]), "Dado M6");
    EXPECT_EQ(base::Trim(rows[1][2]), "12");
}

// Tabella Pagamenti: one remittance typed fills its field, which moves on by
// itself to the first due days, drawn selected; a click into them and 30
// typed replace them: 30 days, not 300.
TEST_F(SessionTest, PaymentDaysClickedAfterAnAutoSkipTakeTheDigitsTyped) {
    ASSERT_NO_FATAL_FAILURE(install());
    ASSERT_TRUE(screen_->windowManager()) << "openbox non avviato (scripts/setup.sh lo installa)";
    start("e2e_typing_payment.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));
    const std::string form = ".*Tabella Tipo Pagamento";
    choose("a", {"Down", "Down", "Return"});
    ASSERT_TRUE(window(form)) << titles();
    ASSERT_TRUE(settled());
    type("R3");
    ASSERT_TRUE(press({"Return"})) << "the record's page not shown: " << titles();
    type("Rimessa 30");
    keys({"Return", "Return"});  // the description, the kind left blank
    type("1");                   // one remittance: on to the days by itself
    ASSERT_TRUE(settled());
    screenshot("e2e_typing_payment_skipped.png");
    // The form is 22 x 58 cells; the first days stand on row 10 from column
    // 19: the click falls on their second cell.
    screen_->clickCell(windows(form).back(), 22, 58, 10, 20);
    ASSERT_TRUE(settled());
    type("30");
    ASSERT_TRUE(settled());
    screenshot("e2e_typing_payment.png");
    ASSERT_TRUE(press({"F10"})) << titles();
    ASSERT_TRUE(escapeFrom(form)) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());
    std::vector<std::vector<std::string>> rows;
    inData([&] { rows = readTable("Q_TABE02", {"COD_PAG", "NRIM", "GG1", "GG2"}); });
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"R3 ", "1", "30", "0"}));
}

// The movement entry of VITE06 loaded from supplier VERDI with causal CA.
class MovementSession : public SessionTest {
protected:
    // A new folder whose firm keeps `ndecim` price decimals, up to the
    // movement's quantity typed and Return: the cursor on the price, drawn
    // selected.
    void upToThePrice(int ndecim, const std::string& log) {
        ASSERT_NO_FATAL_FAILURE(install());
        inData([ndecim] {
            appendRow("Q_TABE01", {{"NMAG", Value("01")}, {"NDECIM", Value(ndecim)}}, true);
            appendRow("MAGAZZ", {{"NMAG", Value("01")}, {"DES_MAG", Value("Sede")}});
            appendRow("Q_CAUVEN", {{"COD_VEN", Value("CA")}, {"DES_VEN", Value("Carico")}, {"MOV_NEG", Value(" ")}});
            appendRow("Q_CLIENT", {{"TIPO", Value("F")}, {"CODICE", Value("VERDI")}, {"RAG_SOC", Value("Verdi Spa")}});
            appendRow("Q_ARTICO", {{"COD_ART", Value("VITE06")}, {"DESCRIZ", Value("Vite M6")}, {"COSTO", Value(8.0)}});
        });
        ASSERT_TRUE(screen_->windowManager()) << "openbox non avviato (scripts/setup.sh lo installa)";
        start(log);
        ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));
        keys({"alt+m", "m"});
        ASSERT_TRUE(window(kForm)) << "movement entry not shown: " << titles();
        keys({"Return", "Return", "Return", "Return"});
        type("F");
        type("verdi");
        keys({"Return"});
        type("CA");
        // The causal's check drops the keys typed ahead of it: wait for it.
        ASSERT_TRUE(settled());
        keys({"Return", "Return"});
        type("vite06");
        keys({"Return"});
        type("40");
        keys({"Return"});
        ASSERT_TRUE(settled());
    }
    // The movement saved, the entry and the program left; its fields read back.
    std::vector<std::string> saved(const std::vector<std::string>& fields) {
        // Saved: the key form drawn again (each key taken before the next).
        EXPECT_TRUE(press({"Next"})) << titles();
        EXPECT_TRUE(escapeFrom(kForm)) << titles();
        quit();
        std::vector<std::vector<std::string>> moves;
        inData([&] { moves = readTable("Q_MOVMAG", fields); });
        return moves.size() == 1 ? moves[0] : std::vector<std::string>{};
    }
    static constexpr const char* kForm = ".*Movimenti di magazzino";
};

// The price proposed from the article's cost (8.00), reached by Return and
// then clicked: 9 typed is 9.00, not 8.09.
TEST_F(MovementSession, APriceClickedAfterReturnTakesTheDigitsTyped) {
    ASSERT_NO_FATAL_FAILURE(upToThePrice(2, "e2e_typing_movement.log"));
    // The form is 32 x 114 cells; the price stands on row 22 from column 24:
    // the click falls on its last decimal.
    screen_->clickCell(windows(kForm).back(), 32, 114, 22, 35);
    ASSERT_TRUE(settled());
    type("9");
    ASSERT_TRUE(settled());
    screenshot("e2e_typing_movement.png");
    EXPECT_EQ(saved({"COD_ART", "QUANTIT", "PREZZO"}), (std::vector<std::string>{base::Padr("VITE06", 20), "40", "9"}));
}

// A new folder with no "Decimali Euro": the price takes no decimals, so
// "10.57" is 10 with a word in the status bar; the 5 and the 7 are refused,
// never typed into the discount after it.
TEST_F(MovementSession, APriceWithoutDecimalsRefusesTheDecimalsTyped) {
    ASSERT_NO_FATAL_FAILURE(upToThePrice(0, "e2e_typing_no_decimals.log"));
    type("10.57");
    ASSERT_TRUE(settled());
    screenshot("e2e_typing_no_decimals.png");
    keys({"Return"});
    ASSERT_TRUE(settled());
    EXPECT_EQ(saved({"COD_ART", "PREZZO", "SCONTO"}), (std::vector<std::string>{base::Padr("VITE06", 20), "10", "0"}));
}

// Tabella Agenti: a commission typed wider than its field ("150" in 99.99)
// is refused on Return with a word, never stored as 15: typed anew it is
// taken; a negative one is refused with its box. What is stored is what was
// typed.
TEST_F(SessionTest, AnAgentsCommissionWiderThanItsFieldOrNegativeIsRefused) {
    ASSERT_NO_FATAL_FAILURE(install());
    ASSERT_TRUE(screen_->windowManager()) << "openbox non avviato (scripts/setup.sh lo installa)";
    start("e2e_typing_agents.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));
    const std::string form = ".*Tabella Agenti";
    choose("a", {"Down", "Down", "Down", "Return"});
    ASSERT_TRUE(window(form)) << titles();
    ASSERT_TRUE(settled());
    type("A1");
    ASSERT_TRUE(press({"Return"})) << "the record's page not shown: " << titles();
    type("Rossi");
    keys({"Return"});
    type("150");
    keys({"Return"});  // refused: the cursor stays, the status bar says why
    ASSERT_TRUE(settled());
    screenshot("e2e_typing_agents_wide.png");
    keys({"BackSpace", "BackSpace"});
    type("12");
    ASSERT_TRUE(settled());
    ASSERT_TRUE(press({"F10"})) << titles();
    // A negative one: its box, and the field kept for another.
    type("A2");
    ASSERT_TRUE(press({"Return"})) << "the second record's page not shown: " << titles();
    type("Bianchi");
    keys({"Return", "minus"});
    type("5");
    const std::string box = opened({"Return"});
    EXPECT_EQ(box, "Percentuale") << titles();
    screenshot("e2e_typing_agents_negative.png");
    ASSERT_TRUE(press({"Return"}, 30s, box)) << titles();
    type("5");
    ASSERT_TRUE(settled());
    ASSERT_TRUE(press({"F10"})) << titles();
    ASSERT_TRUE(escapeFrom(form)) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());
    std::vector<std::vector<std::string>> rows;
    inData([&] { rows = readTable("Q_AGENTE", {"COD_AGE", "PROVVIG"}); });
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"A1 ", "12"}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"A2 ", "5"}));
}
