// The outlet's stock errors: the text byte for byte over rows stored as the
// terminals leave them (movements open side by side, a garment's rows far
// apart, the till's rows among them), with and without the filter, and the
// screen that shows it, through the dispatcher's key.
#include "customers/kesmo/base/fpr_kesmo.hpp"
#include "customers/kesmo/outlets/stock_errors.hpp"
#include "outlets_fixture.hpp"
#include "platform/window/mle.hpp"
#include "two_outlets_fixture.hpp"

using namespace event;
using kesmo::outlets::stockErrorsText;

namespace {

const std::string kHead = "BARCODE        ARTICOLO               DESCRIZ                       GIACENZA\r\n" +
                          std::string(80, '=') + "\r\n";

// A barcode line: barcode, article and description as stored, the stock.
std::string garmentLine(const std::string& barcode, const std::string& art, const std::string& descr, int stock) {
    return base::Padr(barcode, 12) + " | " + base::Padr(art, 20) + " | " + base::Padr(descr, 34) +
           base::Padl(std::to_string(stock), 4) + "\r\n";
}
std::string move(const std::string& date, const std::string& code, const std::string& num) {
    return std::string(39, ' ') + date + " | " + code + " | 2026 - " + num + "\r\n";
}

// The text of the read-only area on the top form, "(none)" without one.
std::string shownText() {
    if (window::Form* f = ui::topForm())
        for (const auto& k : f->children())
            if (k->kind() == window::Kind::Mle) {
                const auto* m = static_cast<window::Mle*>(k.get());
                return (m->editable() ? "editable: " : "") + m->text();
            }
    return "(none)";
}

} // namespace

class StockErrorsTest : public OutletTest {
protected:
    static Row row(const std::string& num, int d, const std::string& code, const std::string& barcode,
                   const std::string& art, double quantit, int item = 1) {
        return {{"ANNOSCO", "2026"}, {"NUM_SCO", num}, {"ITEM", item}, {"DAT_SCO", base::Date::fromYmd(2026, 12, d)},
                {"TIPOREG", "A"}, {"COD_ART", art}, {"DESCRIZ", "Capo " + art}, {"QUANTIT", quantit},
                {"COD_VEN", code}, {"BARCODE", barcode}};
    }
    // Rows appended one by one in this order.
    void rows(const std::vector<Row>& rs) {
        for (const Row& r : rs) appendRows("SCONTRI", {r});
    }
    void day() {
        for (const char* error : {"capo 800000000033 allo spaccio", "capo 800000000099 allo spaccio"})
            testsupport::leavesBrokenBooks("a garment sold never loaded and one loaded twice, the errors listed", error);
        rows({
            row("000001", 28, "CA", "800000000099", "GIA99", 1),
            row("000001", 28, "CA", "800000000011", "GIA11", 1, 2),
            row("000002", 28, "VE", "800000000033", "GIA33", -1),  // sold, never loaded
            row("000003", 28, "VE", "", "BORSA", 1),               // the till's rows: no barcode
            row("000003", 28, "VE", "", "BORSA", 1, 2),
            row("000004", 29, "VE", "800000000011", "GIA11", -1),
            row("000005", 27, "CA", "800000000099", "GIA99", 1),   // loaded again, an earlier shipment
            row("000006", 29, "CA", "800000000022", "GIA22", 1),   // on the shelf
            row("000007", 29, "RE", "", "BORSA", -1),
            row("000008", 29, "VE", "", "CINTURA", 1),
        });
    }
};

TEST_F(StockErrorsTest, TheTextListsTheErrorsOrEveryBarcodeWithItsMovementsByDate) {
    // No rows: the heading alone.
    EXPECT_EQ(stockErrorsText(true), kHead);
    EXPECT_EQ(stockErrorsText(false), kHead);
    day();
    // The till's rows (no barcode) nowhere; the last barcode in order closed
    // like every other.
    const std::string sold = garmentLine("800000000011", "GIA11", "Capo GIA11", 0) +
                             move("28-12-2026", "CA", "000001") + move("29-12-2026", "VE", "000004");
    const std::string shelf = garmentLine("800000000022", "GIA22", "Capo GIA22", 1) + move("29-12-2026", "CA", "000006");
    const std::string never = garmentLine("800000000033", "GIA33", "Capo GIA33", -1) + move("28-12-2026", "VE", "000002");
    const std::string twice = garmentLine("800000000099", "GIA99", "Capo GIA99", 2) +
                              move("27-12-2026", "CA", "000005") + move("28-12-2026", "CA", "000001");
    EXPECT_EQ(stockErrorsText(true), kHead + never + twice);
    EXPECT_EQ(stockErrorsText(false), kHead + sold + shelf + never + twice);
    // The last barcode in order is an error only by its last row.
    rows({row("000009", 30, "RE", "800000000099", "GIA99", 1)});
    rows({row("000010", 30, "SA", "800000000022", "GIA22", -1)});
    EXPECT_EQ(stockErrorsText(true), kHead + never + garmentLine("800000000099", "GIA99", "Capo GIA99", 3) +
                                         move("27-12-2026", "CA", "000005") + move("28-12-2026", "CA", "000001") +
                                         move("30-12-2026", "RE", "000009"));
}

TEST_F(StockErrorsTest, TheScreenShowsTheTextReadOnlyAndKeepsTheFilterUntilEsc) {
    day();
    std::vector<std::string> seen;
    auto look = [&] { probe([&] { seen.push_back(shownText()); }); };
    keys({K_PGDN});  // the filter off: every barcode
    look();
    keys({K_ESC});   // back to the filter screen
    keys({K_SPACE, K_PGDN});
    look();
    keys({K_ESC});
    keys({K_PGDN});  // the flag kept: the errors again
    look();
    keys({K_ESC, K_ESC});
    EXPECT_TRUE(kesmo::fpr_Kesmo("spc_error", "SP"));
    EXPECT_EQ(hl.scripted(), 0u);
    EXPECT_EQ(ui::formStackDepth(), 0u);
    table::closeAll();
    const std::string all = stockErrorsText(false), errors = stockErrorsText(true);
    EXPECT_EQ(seen, (std::vector<std::string>{all, errors, errors}));
    EXPECT_TRUE(boxes().empty());
}

class TwoOutletsStockErrorsTest : public TwoOutletsTest {};

TEST_F(TwoOutletsStockErrorsTest, OutletTwelveHasOneErrorAfterTheTwentyNinth) {
    // 121: CA, VE (28), SA (29): 1 - 1 - 1 = -1, head office took back a
    // garment already sold. 122: CA, VE (28), RE, VE, RE (29): 1 - 1 + 1 -
    // 1 + 1 = 1. 123, 125: CA, VE = 0. 124: CA, VE = 0. 126: CA = 1. The
    // till receipt 000009 (no barcode) is no garment: not listed.
    const std::string a1 = A1;
    EXPECT_EQ(stockErrorsText(true), kHead + garmentLine("800000000121", a1, a1, -1) +
                                         move("28-12-2026", "CA", "000001") + move("28-12-2026", "VE", "000002") +
                                         move("29-12-2026", "SA", "000005"));
    const std::string all = stockErrorsText(false);
    EXPECT_EQ(all.substr(kHead.size(), 12), "800000000121");
    EXPECT_EQ(all.find("BORSA"), std::string::npos) << all;
    for (const char* b : {"800000000122", "800000000123", "800000000124", "800000000125", "800000000126"})
        EXPECT_NE(all.find(std::string(b) + " | "), std::string::npos) << b;
    EXPECT_NE(all.find(garmentLine("800000000122", A3, A3, 1)), std::string::npos) << all;
}
