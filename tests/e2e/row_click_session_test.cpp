// Sessions of the real program under a virtual X display: the rows of every
// kind of document begun with a mouse click on "Ins." while a field of the
// header still reads. Once the article's Return has left its cell, the row
// grid has the keys and the read: its current cell is drawn (the grid draws it
// on a navy ground), the first click on another cell of that row goes there,
// and the digits typed are that cell's, not the description's; and so on a
// later row.
#include "e2e/session.hpp"

using namespace e2e;
using base::Value;

namespace {

struct DocumentKind {
    const char* name;
    std::vector<std::string> menu;  // the keys from the menu bar to the screen
    const char* entry;              // or the menu entry's caption
    const char* title;              // the screen's title, a whole-title pattern
    const char* rows;               // the rows' table
};

class RowClickSession : public SessionTest {
protected:
    // The masters of a sales invoice (invoiceMasters), two price decimals and
    // the main warehouse.
    void seed() {
        ASSERT_NO_FATAL_FAILURE(install());
        inData([] {
            appendRow("Q_TABE01", {{"DES_DIT", Value("Ferramenta Bianchi")}, {"NDECIM", Value(2)}}, true);
            appendRow("MAGAZZ", {{"NMAG", Value("00")}, {"DES_MAG", Value("Sede")}});
            invoiceMasters();
        });
    }
    // A left click at pixel (x, y) of the screen, taken once the screen is
    // at rest again.
    void clickAt(int x, int y) {
        screen_->xdo({"mousemove", std::to_string(x), std::to_string(y), "click", "1"});
        ASSERT_TRUE(settled());
    }
    // The quantities and descriptions of the rows as the file stands.
    std::vector<std::string> stored(const DocumentKind& kind, const char* field) {
        std::vector<std::string> out;
        for (const std::string& v : fieldOfRecords(data_.path() / (std::string(kind.rows) + ".DBF"), field))
            out.push_back(base::Alltrim(v));
        return out;
    }
    void rowsClicked(const DocumentKind& kind);
};

} // namespace

// The document's first row begun by "Ins." from the header, its article
// typed with Return, a click on its quantity and 5 typed; a later row begun
// from the grid, the same with 7. Each quantity is stored in its cell, and
// each description is the article's; the document saved on leaving.
void RowClickSession::rowsClicked(const DocumentKind& kind) {
    ASSERT_NO_FATAL_FAILURE(seed());
    ASSERT_TRUE(screen_->windowManager()) << "openbox non avviato (scripts/setup.sh lo installa)";
    start(std::string("e2e_row_click_") + kind.name + ".log");
    ASSERT_NO_FATAL_FAILURE(firstLogin("Segreto1"));
    const std::vector<std::string> menu = kind.menu.empty() ? menuKeys(kind.entry) : kind.menu;
    ASSERT_FALSE(menu.empty()) << kind.entry;
    ASSERT_TRUE(window("Quivo v\\..*", 30s)) << titles();
    keys({menu[0]});
    for (std::size_t k = 1; k < menu.size(); ++k) {
        ASSERT_TRUE(settled());  // the menu opened by the key before
        screen_->keys({menu[k]}, 40);
    }
    ASSERT_TRUE(window(kind.title)) << titles();
    ASSERT_TRUE(settled());
    ASSERT_TRUE(press({"Next"})) << "the new document not shown: " << titles();  // the number proposed

    // "Ins." under the rows, clicked while the header's first field reads.
    // The form's text cells are 8 x 16 pixels; the button stands on the
    // grid's bottom row, seven rows above the form's end, from column 2.
    const std::string form = windows(kind.title).back();
    int width = 0, height = 0;
    std::istringstream shell(screen_->xdo({"getwindowgeometry", "--shell", form}).second);
    for (std::string line; std::getline(shell, line);) {
        if (line.rfind("WIDTH=", 0) == 0) width = std::stoi(line.substr(6));
        if (line.rfind("HEIGHT=", 0) == 0) height = std::stoi(line.substr(7));
    }
    const int rows = height / 16, cols = width / 8;
    screen_->clickCell(form, rows, cols, rows - 7, 5);
    ASSERT_TRUE(settled());
    screenshot(std::string("e2e_row_click_") + kind.name + "_ins.png");
    keys({"Return"});  // the row's kind
    type("vite");
    keys({"Return"});  // the article: on to its description
    ASSERT_TRUE(settled());
    const fs::path artefacts(QUIVO_ARTEFACTS);
    const std::string a = std::string("e2e_row_click_") + kind.name + "_a.ppm";
    const std::string b = std::string("e2e_row_click_") + kind.name + "_b.ppm";
    screenshot(a);
    // The quantity cell, found as the cells the cursor turns navy.
    keys({"Right", "Right"});
    ASSERT_TRUE(settled());
    screenshot(b);
    const auto cell = newlyNavy(readShot(artefacts / a), readShot(artefacts / b));
    ASSERT_GT(cell[2], 0) << "no cell of the first row is drawn as current";
    ASSERT_LT(cell[2], 300);
    ASSERT_LT(cell[3], 40);
    keys({"Left", "Left"});
    ASSERT_TRUE(settled());
    const int x = cell[0] + cell[2] / 2, y = cell[1] + cell[3] / 2;
    ASSERT_NO_FATAL_FAILURE(clickAt(x, y));
    type("5");
    keys({"Return"});
    ASSERT_TRUE(settled());
    screenshot(std::string("e2e_row_click_") + kind.name + "_first.png");
    EXPECT_TRUE(eventually([&] { return stored(kind, "QUANTIT") == std::vector<std::string>{"5.000"}; }, 20s))
        << "the first row's quantity: " << testing::PrintToString(stored(kind, "QUANTIT"));
    EXPECT_EQ(stored(kind, "DESCRIZ"), std::vector<std::string>{"Vite M6"});

    // A later row, begun from the grid: the same click one row down.
    keys({"ctrl+Insert", "Return"});
    type("dado");
    keys({"Return"});
    ASSERT_TRUE(settled());
    ASSERT_NO_FATAL_FAILURE(clickAt(x, y + cell[3]));
    type("7");
    keys({"Return"});
    ASSERT_TRUE(settled());
    screenshot(std::string("e2e_row_click_") + kind.name + "_later.png");
    EXPECT_TRUE(eventually([&] { return stored(kind, "QUANTIT") == std::vector<std::string>{"5.000", "7.000"}; }, 20s))
        << "the quantities: " << testing::PrintToString(stored(kind, "QUANTIT"));
    EXPECT_EQ(stored(kind, "DESCRIZ"), (std::vector<std::string>{"Vite M6", "Dado M6"}));

    // The document left as a clerk leaves it: Esc (a new document whose
    // header was not changed goes with its rows; "Si'" to saving when
    // asked), Esc from its key form, then the program's end: the books of
    // the folder are checked on what that leaves.
    if (const std::string box = opened({"Escape"}, 10s); !box.empty()) {
        ASSERT_TRUE(press({"Left", "Left", "space"}, 30s, box)) << titles();
    }
    ASSERT_TRUE(settled());
    screenshot(std::string("e2e_row_click_") + kind.name + "_left.png");
    ASSERT_TRUE(escapeFrom(kind.title)) << titles();
    ASSERT_NO_FATAL_FAILURE(quit());
}

TEST_F(RowClickSession, AnInvoicesFirstAndLaterRowTakeTheFirstClick) {
    rowsClicked({"invoice", {"alt+v", "i", "f"}, "", "Inserimento Fatture", "Q_RIFATT"});
}

TEST_F(RowClickSession, ATransportDocumentsFirstAndLaterRowTakeTheFirstClick) {
    rowsClicked({"transport", {"alt+v", "i", "d"}, "", "Documento di Trasporto", "Q_RIBOLL"});
}

TEST_F(RowClickSession, APurchaseInvoicesFirstAndLaterRowTakeTheFirstClick) {
    rowsClicked({"purchase", {"alt+m", "i"}, "", ".*Fatture Acquisto", "Q_RIACQ"});
}

TEST_F(RowClickSession, AQuotesFirstAndLaterRowTakeTheFirstClick) {
    rowsClicked({"quote", {}, "Gestione ~Preventivi/Proforma", "Inserimento Preventivi/Proforma", "Q_RIPRE"});
}

TEST_F(RowClickSession, ACustomerOrdersFirstAndLaterRowTakeTheFirstClick) {
    rowsClicked({"customer_order", {}, "gestione ~Ordini clienti", ".*Ordini Clienti", "Q_RIORD"});
}

TEST_F(RowClickSession, ASupplierOrdersFirstAndLaterRowTakeTheFirstClick) {
    rowsClicked({"supplier_order", {}, "gestione ~Ordini Fornitori", ".*Ordini Fornitori", "ORDRIG"});
}
