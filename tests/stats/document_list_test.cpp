// The one-line-per-document statistics of purchases, transport documents and
// quotes over the shared fixture, byte for byte, and their forms.
#include "stats/document_list.hpp"
#include "stats/report.hpp"
#include "stats_fixture.hpp"

using namespace event;

namespace {

class DocumentListTest : public StatsTest {
protected:
    std::string printed(const stats::DocumentListProfile& p, const stats::DocumentListFilter& f) {
        EXPECT_TRUE(stats::choosePrinter());
        stats::printDocumentList(p, f);
        table::closeAll();
        return printFile();
    }
    static stats::DocumentListFilter today() {
        stats::DocumentListFilter f;
        f.datada = f.dataal = day();
        return f;
    }
};

// Purchases: only suppliers' invoices, the credit note negative with its
// stamp row in the total but not in the taxable amount, each row printed.
TEST_F(DocumentListTest, ThePurchaseStatisticsWithItsRows) {
    stats::DocumentListFilter f = today();
    f.detail = true;
    EXPECT_EQ(printed(stats::purchaseProfile(), f), expectedPrint("pr480_detail.txt"));
}

TEST_F(DocumentListTest, ThePurchaseFiltersOfArticleAndCategory) {
    stats::DocumentListFilter f = today();
    f.cod_art = "VITE";
    f.categor = "CHI";
    // The invoice holds a row of the article and a row of the category, but
    // none of both: listed with zero amounts.
    std::string out = printed(stats::purchaseProfile(), f);
    EXPECT_NE(out.find("FT FA 2026 000050 19-12-2026 F FOR1     Ferro Spa" + sp(28) + "            0,00          0,00"),
              std::string::npos);
    EXPECT_EQ(out.find("000051"), std::string::npos);
    f.cod_art = "VIT";  // the beginning of a code is not the code
    f.categor = "   ";
    out = printed(stats::purchaseProfile(), f);
    EXPECT_EQ(out.find("000050"), std::string::npos);
}

// Transport documents: a supplier's is never listed, the causal "NC" counts
// positive.
TEST_F(DocumentListTest, TheTransportDocumentStatistics) {
    EXPECT_EQ(printed(stats::transportProfile(), today()), expectedPrint("pr481.txt"));
}

// Quotes carry their own label; the stamp row counts in the total only.
TEST_F(DocumentListTest, TheQuoteStatistics) {
    EXPECT_EQ(printed(stats::quoteProfile(), today()), expectedPrint("pr482.txt"));
}

TEST_F(DocumentListTest, PurchaseFormConfirmsWithEnterOnTheLastFieldTheOthersDoNot) {
    // pr480: Enter through every field prints.
    keys({K_ENTER, K_ENTER, K_ENTER, K_ENTER, K_ENTER, K_ENTER, K_ENTER, K_ESC});
    macro::callFunction("pr480");
    EXPECT_EQ(ui::formStackDepth(), 0u);
    table::closeAll();
    EXPECT_NE(printFile().find("Statistica Acquisti"), std::string::npos);

    // pr481: Enter past the last field shows the form again; PgDn prints.
    std::filesystem::remove(dir_.path() / "FILE007.TXT");
    keys({K_ENTER, K_ENTER, K_ENTER, K_ENTER, K_ENTER, K_ESC});
    macro::callFunction("pr481");
    EXPECT_EQ(hl.scripted(), 0u);
    table::closeAll();
    EXPECT_EQ(printFile(), "");
    keys({K_PGDN, K_ESC});
    macro::callFunction("pr481");
    table::closeAll();
    EXPECT_EQ(printFile(), expectedPrint("pr481.txt"));

    keys({K_PGDN, K_ESC});
    macro::callFunction("pr482");
    EXPECT_EQ(ui::formStackDepth(), 0u);
    table::closeAll();
    EXPECT_EQ(printFile(), expectedPrint("pr482.txt"));
}

TEST_F(DocumentListTest, PagesBreakBetweenDocumentsWithTheNextPageNumber) {
    std::vector<Row> heads, rows;
    for (int i = 0; i < 70; ++i) {
        const std::string num = base::StrZero(100 + i, 6);
        heads.push_back(head("2026", num, "CLI2", day(), "", "", {}, "ANNOPRE", "NUM_PRE", "DAT_PRE"));
        rows.push_back(row("2026", num, 1, "COLLA", 1, 1, "22 "));
    }
    makeTable("Q_PREV", heads);
    makeTable("Q_RIPRE", rows, "ANNOPRE", "NUM_PRE");
    const std::string out = printed(stats::quoteProfile(), today());
    EXPECT_NE(out.find("Pag.0002 Data 19-12-2026"), std::string::npos);
    EXPECT_EQ(out.find("Pag.0003"), std::string::npos);
    EXPECT_NE(out.find("Imponibile :            70,00"), std::string::npos);
}

} // namespace

namespace {

// The quotes with intervention data: the billing code, vehicle and agent
// ranges (applied also when blank), kilometres and expenses once per quote,
// the labour article's amounts.
TEST_F(DocumentListTest, TheInterventionQuotesAndTheirTotals) {
    const auto quote = [](const char* num, Row more) {
        return head("2026", num, "CLI1", day(), "", "", std::move(more), "ANNOPRE", "NUM_PRE", "DAT_PRE");
    };
    makeTable("Q_PREV", {quote("000080", {{"FATTINT", "F"}, {"KM", 120}, {"SPESETEC", 15.5}, {"SPESEDIT", 4}}),
                         quote("000081", {{"FATTINT", "F"}, {"COD_MAG", "01"}, {"KM", 30}}),
                         quote("000082", {{"COD_AGE", "A01"}, {"KM", 7}})});
    makeTable("Q_RIPRE", {row("2026", "000080", 1, "M", 2, 35, "22 "), row("2026", "000080", 2, "VITE", 1, 10, "22 "),
                          row("2026", "000081", 1, "M", 1, 35, "22 "), row("2026", "000082", 1, "M", 1, 99, "22 ")},
              "ANNOPRE", "NUM_PRE");
    stats::DocumentListFilter f = today();
    stats::InterventionFilter x;
    x.fattint = "F";
    EXPECT_TRUE(stats::choosePrinter());
    stats::printDocumentList(stats::quoteProfile(), f, &x);
    table::closeAll();
    std::string out = printFile();
    // Only 000080: 000081 has a vehicle, 000082 no billing code.
    EXPECT_NE(out.find("BL 2026 000080"), std::string::npos);
    EXPECT_EQ(out.find("000081"), std::string::npos);
    EXPECT_EQ(out.find("000082"), std::string::npos);
    EXPECT_NE(out.find("Totali>\r\nImponibile:            80,00          Iva:            17,60    Fatturato:"
                       "            97,60   KM    120\r\nManodopera:            70,00      Sp.Tec.:            15,50"
                       "      Sp.Dit.:             4,00"),
              std::string::npos)
        << out;

    // The ranges widened to every vehicle and agent, any billing code.
    x = {" ", "  ", "ZZ", "   ", "ZZZ"};
    EXPECT_TRUE(stats::choosePrinter());
    stats::printDocumentList(stats::quoteProfile(), f, &x);
    table::closeAll();
    out = printFile();
    EXPECT_NE(out.find("000082"), std::string::npos);
    EXPECT_NE(out.find("KM    157"), std::string::npos) << out;
}

} // namespace
