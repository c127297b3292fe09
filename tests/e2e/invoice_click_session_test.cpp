// A session of the real program under a virtual X display: the quantity
// cells of an invoice's rows reached by a mouse click take the digits typed as
// a cell reached by Return does. The cell is found on the screen itself: the
// row grid draws its cursor cell on a navy ground, so the pixels that turn
// navy when the cursor steps onto the quantity are that cell.
#include "e2e/session.hpp"

using namespace e2e;

// Row 1 (VITE) gets 7 by Return; row 2 (DADO) 5 by a click on its empty
// quantity; then a click one row up on VITE's 7, and 30 typed. Each cell
// stores the digits typed alone: 30 and 5, neither 307 nor 50.
TEST_F(SessionTest, AnInvoiceRowsQuantityReachedByAClickTakesTheDigitsAsOneReachedByReturn) {
    ASSERT_NO_FATAL_FAILURE(newInvoiceToRossi("e2e_click_invoice.log"));
    typeRows({{"vite", "7"}});
    ASSERT_TRUE(settled());
    // Row 2: the article, then the cursor from its description onto the
    // quantity and back, each look kept.
    keys({"ctrl+Insert", "Return", "Return"});
    type("dado");
    keys({"Return"});
    ASSERT_TRUE(settled());
    const fs::path artefacts(QUIVO_ARTEFACTS);
    screenshot("e2e_click_invoice_a.ppm");
    keys({"Right", "Right"});
    ASSERT_TRUE(settled());
    screenshot("e2e_click_invoice_b.ppm");
    const auto cell = newlyNavy(readShot(artefacts / "e2e_click_invoice_a.ppm"),
                                readShot(artefacts / "e2e_click_invoice_b.ppm"));
    ASSERT_GT(cell[2], 0) << "the quantity cell was not found on the screen";
    ASSERT_LT(cell[2], 300);
    ASSERT_LT(cell[3], 40);
    keys({"Left", "Left"});
    ASSERT_TRUE(settled());
    const auto click = [this, &cell](int rowsUp) {
        const int x = cell[0] + cell[2] / 2, y = cell[1] + cell[3] / 2 - rowsUp * cell[3];
        screen_->xdo({"mousemove", std::to_string(x), std::to_string(y), "click", "1"});
        ASSERT_TRUE(settled());
    };
    ASSERT_NO_FATAL_FAILURE(click(0));
    type("5");
    keys({"Return"});
    ASSERT_TRUE(settled());
    ASSERT_NO_FATAL_FAILURE(click(1));
    type("30");
    keys({"Return"});
    ASSERT_TRUE(settled());
    screenshot("e2e_click_invoice_rows.png");
    ASSERT_NO_FATAL_FAILURE(saveTheRows());
    screenshot("e2e_click_invoice_saved.png");
    ASSERT_TRUE(escapeFrom("Inserimento Fatture")) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());
    std::vector<std::vector<std::string>> lines;
    inData([&] { lines = readTable("Q_RIFATT", {"COD_ART", "QUANTIT"}); });
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(base::Trim(lines[0][0]), "VITE");
    EXPECT_EQ(base::Trim(lines[0][1]), "30");
    EXPECT_EQ(base::Trim(lines[1][0]), "DADO");
    EXPECT_EQ(base::Trim(lines[1][1]), "5");
}
