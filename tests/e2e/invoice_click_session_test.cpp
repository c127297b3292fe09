// A session of the real program under a virtual X display: the quantity
// cells of an invoice's rows reached by a mouse click take the digits typed as
// a cell reached by Return does. The cell is found on the screen itself: the
// row grid draws its cursor cell on a navy ground, so the pixels that turn
// navy when the cursor steps onto the quantity are that cell.
#include <fstream>

#include "e2e/session.hpp"

using namespace e2e;

namespace {

// A screenshot as written in the binary portable-pixmap layout ("P6", the
// size, the largest sample, then three bytes a pixel, top row first).
struct Shot {
    int width = 0, height = 0;
    std::string rgb;
    bool navy(int x, int y) const {
        const std::size_t at = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3;
        return rgb[at] == 0 && rgb[at + 1] == 0 && std::uint8_t(rgb[at + 2]) == 128;
    }
};

Shot readShot(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    Shot s;
    std::string magic;
    in >> magic;
    auto number = [&in] {
        in >> std::ws;
        while (in.peek() == '#') {
            std::string comment;
            std::getline(in, comment);
            in >> std::ws;
        }
        int n = 0;
        in >> n;
        return n;
    };
    s.width = number();
    s.height = number();
    const int most = number();
    in.get();
    if (magic != "P6" || most != 255 || s.width <= 0 || s.height <= 0) return {};
    s.rgb.resize(std::size_t(s.width) * std::size_t(s.height) * 3);
    in.read(s.rgb.data(), std::streamsize(s.rgb.size()));
    return in ? s : Shot{};
}

// The box of the pixels navy in `after` and not in `before` (x, y, w, h on
// the screen); w 0 when there are none.
std::array<int, 4> newlyNavy(const Shot& before, const Shot& after) {
    int x0 = after.width, y0 = after.height, x1 = -1, y1 = -1;
    if (before.width != after.width || before.height != after.height) return {0, 0, 0, 0};
    for (int y = 0; y < after.height; ++y)
        for (int x = 0; x < after.width; ++x)
            if (after.navy(x, y) && !before.navy(x, y)) {
                x0 = std::min(x0, x), y0 = std::min(y0, y);
                x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    return x1 < 0 ? std::array<int, 4>{0, 0, 0, 0} : std::array<int, 4>{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

} // namespace

// Row 1 (VITE) gets 7 by Return; row 2 (DADO) 5 by a click on its empty
// quantity; then a click one row up on VITE's 7, and 30 typed. Each cell
// stores the digits typed alone: 30 and 5, neither 307 nor 50.
TEST_F(SessionTest, AnInvoiceRowsQuantityReachedByAClickTakesTheDigitsAsOneReachedByReturn) {
    ASSERT_NO_FATAL_FAILURE(install());
    using base::Value;
    inData([] {
        appendRow("Q_TABE01", {{"DES_DIT", Value("Ferramenta Bianchi")}, {"NDECIM", Value(2)}}, true);
        invoiceMasters();
    });
    ASSERT_TRUE(screen_->windowManager()) << "openbox non avviato (scripts/setup.sh lo installa)";
    start("e2e_click_invoice.log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));
    keys({"alt+v", "i", "f"});
    ASSERT_TRUE(window("Inserimento Fatture")) << "invoice screen not shown: " << titles();
    ASSERT_TRUE(settled());
    keys({"Next"});  // the proposed number
    ASSERT_TRUE(settled());
    keys({"Return", "Return"});
    type("rossi");
    keys({"Return", "Return"});
    type("VE");
    keys({"Return"});  // typed at once: stays in the field reached
    for (int i = 0; i < 12; ++i) keys({"Return"});
    ASSERT_TRUE(settled());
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
    keys({"Escape"});  // "Salvo i dati modificati?": Si'
    ASSERT_TRUE(settled());
    keys({"Left", "Left", "space"});
    ASSERT_TRUE(settled());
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
