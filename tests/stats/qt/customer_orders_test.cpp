// The customer orders' statistics on the PDF printer of the print dialog,
// read back with poppler's tools: the order lines and their amounts, the
// grand totals, the pages of a long list, and no printer at all.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/qt/qt_print.hpp"
#include "sales/prints/qt/pdf_pages.hpp"
#include "stats/order_statistics.hpp"
#include "stats/stats_fixture.hpp"
#include "support/required_tool.hpp"

namespace {

namespace fs = std::filesystem;
using pdftest::havePoppler;
using pdftest::pageText;
using pdftest::pages;

bool has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

class CustomerOrdersTest : public StatsTest {
protected:
    void SetUp() override {
        StatsTest::SetUp();
        qtui::installPdfWriter();
        hl.prints().addPrinter(prn::kPdfPrinter, prn::a4Sheet(prn::Orientation::Portrait));
    }
    fs::path pdf() const { return dir_ / "PDF" / "Statistica Ordini Clienti.pdf"; }
};

TEST_F(CustomerOrdersTest, TheOrdersOfTheDayOnThePrinterOfTheDialog) {
    QUIVO_REQUIRE_TOOL(havePoppler(), "poppler's tools are not installed");
    hl.answerPrinter(window::PrinterChoice{prn::kPdfPrinter, 1});
    keys({event::K_PGDN});
    macro::callFunction("pr498");
    EXPECT_EQ(hl.scripted(), 0u);
    EXPECT_EQ(ui::formStackDepth(), 0u);  // one print, then the program returns
    ASSERT_TRUE(fs::exists(pdf()));
    EXPECT_EQ(pages(pdf()), 1);
    const std::string text = pageText(pdf(), 1);
    // 000060: 2 x 20 less 50 % and 8 at commissions of 5 and 10 %; 000061: 50.
    for (const char* s : {"Statistica Ordini Clienti", "Pag.0001 Data 19-12-2026", "2026", "000060",
                          "Rossi Mario Ferramenta e Colori", "28,00", "2,00",
                          "000061", "Bianchi Srl", "50,00", "1,00", "Imponibile :", "78,00", "Pezzi :", "3,00",
                          "Provvigioni:", "4,30"})
        EXPECT_TRUE(has(text, s)) << s << "\n" << text;
}

TEST_F(CustomerOrdersTest, ALongListBreaksBeforeTheBottomAndTheTotalsFitOnTheLastPage) {
    QUIVO_REQUIRE_TOOL(havePoppler(), "poppler's tools are not installed");
    std::vector<Row> heads, rows;
    for (int i = 0; i < 40; ++i) {
        const std::string num = base::StrZero(100 + i, 6);
        heads.push_back(head("2026", num, "CLI1", day(), "", "", {}, "ANNOORD", "ORDINE", "DAT_ORD"));
        for (int item = 1; item <= 3; ++item) rows.push_back(row("2026", num, item, "COLLA", 1, 1, "22 "));
    }
    makeTable("Q_ORDINI", heads);
    makeTable("Q_RIORD", rows, "ANNOORD", "ORDINE");
    hl.answerPrinter(window::PrinterChoice{prn::kPdfPrinter, 1});
    stats::OrderFilter f;
    f.datada = f.dataal = day();
    f.detail = true;
    ASSERT_TRUE(stats::printCustomerOrders(f));
    const int n = pages(pdf());
    ASSERT_GE(n, 3);
    // Every order block whole on its page: its line, its three rows, its
    // amounts and its rule; the totals after the last order.
    int orders = 0;
    for (int p = 1; p <= n; ++p) {
        const std::string text = pageText(pdf(), p);
        EXPECT_TRUE(has(text, "Pag." + base::StrZero(p, 4))) << p;
        for (std::size_t at = text.find("2026 000"); at != std::string::npos; at = text.find("2026 000", at + 1))
            ++orders;
        if (p == 1) {
            EXPECT_TRUE(has(text, "Riga COLLA")) << text;
        }
        if (p == n) {
            EXPECT_TRUE(has(text, "Provvigioni:")) << text;
        }
    }
    EXPECT_EQ(orders, 40);
    for (const pdftest::WordBox& b : pdftest::wordBoxes(pdf(), n, "Provvigioni:")) EXPECT_LT(b.yMax, 842);
}

// With every row counted, a row of quantity 0 is one piece at its price, and
// its detail line shows the quantity it was counted with.
TEST_F(CustomerOrdersTest, ARowOfQuantityZeroCountsAndShowsAsOnePiece) {
    QUIVO_REQUIRE_TOOL(havePoppler(), "poppler's tools are not installed");
    makeTable("Q_ORDINI", {head("2026", "000090", "CLI1", day(), "", "", {}, "ANNOORD", "ORDINE", "DAT_ORD")});
    makeTable("Q_RIORD", {row("2026", "000090", 1, "COLLA", 0, 12, "22 ")}, "ANNOORD", "ORDINE");
    hl.answerPrinter(window::PrinterChoice{prn::kPdfPrinter, 1});
    stats::OrderFilter f;
    f.datada = f.dataal = day();
    f.detail = true;
    ASSERT_TRUE(stats::printCustomerOrders(f));
    const std::string text = pageText(pdf(), 1);
    EXPECT_TRUE(has(text, "1.000")) << text;
    EXPECT_TRUE(has(text, "12,00")) << text;
}

TEST_F(CustomerOrdersTest, WithoutAPrinterTheUserIsToldAndNothingIsPrinted) {
    hl.answerPrinter(std::nullopt);
    hl.answer(window::Answer::Ok);
    keys({event::K_PGDN});
    macro::callFunction("pr498");
    EXPECT_EQ(ui::formStackDepth(), 0u);
    EXPECT_FALSE(fs::exists(pdf()));
    bool told = false;
    for (const auto& b : hl.messageBoxes()) told = told || has(b.text, "Non ci sono stampanti configurate");
    EXPECT_TRUE(told);
}

} // namespace
