// The agents' sales of invoices and of customer orders, with the commission
// of each row: the exception of PROVVI for party and article, else the
// agent's own percent; credit notes negative, commission included.
#include "stats/agent_sales.hpp"
#include "stats/report.hpp"
#include "stats_fixture.hpp"

using namespace event;

namespace {

class AgentSalesTest : public StatsTest {
protected:
    std::string printed(stats::AgentSource s, const stats::AgentFilter& f) {
        EXPECT_TRUE(stats::choosePrinter());
        stats::printAgentSales(s, f);
        table::closeAll();
        return printFile();
    }
    static stats::AgentFilter agent(const char* code) {
        stats::AgentFilter f;
        f.cod_age = code;
        f.datada = f.dataal = day();
        return f;
    }
};

TEST_F(AgentSalesTest, TheInvoicesOfOneAgentWithTheirRows) {
    stats::AgentFilter f = agent("A01");
    f.detail = true;
    EXPECT_EQ(printed(stats::AgentSource::Invoices, f), expectedPrint("pr493_detail.txt"));
}

TEST_F(AgentSalesTest, TheCustomerOrdersOfOneAgent) {
    EXPECT_EQ(printed(stats::AgentSource::CustomerOrders, agent("A01")), expectedPrint("pr4931.txt"));
}

TEST_F(AgentSalesTest, AnArticleKeepsTheDocumentLineAndABlankAgentOnlyDocumentsWithoutOne) {
    stats::AgentFilter f = agent("A02");
    f.cod_artx = "VITE";
    const std::string out = printed(stats::AgentSource::Invoices, f);
    // 000040 holds no row of the article: its line with zero amounts.
    EXPECT_NE(out.find("2025 000040"), std::string::npos);
    EXPECT_NE(out.find("Provvigione:" + sp(13) + "0,18"), std::string::npos) << out;  // 4.50 at 4 %
    EXPECT_EQ(printed(stats::AgentSource::Invoices, agent("   ")).find("FT"), std::string::npos);
}

TEST_F(AgentSalesTest, ARowInAnotherCurrencyShowsItsPriceInEuroBesideItsCommission) {
    // A row at the rate 2: its price, like its commission, in euro.
    appendRows("Q_AGENTE", {{{"COD_AGE", "A03"}, {"DES_AGE", "Rossi Ugo"}, {"PROVVIG", 4}}});
    const base::Date later = base::Date::fromYmd(2026, 12, 20);  // the last invoice's day
    appendRows("Q_FATTUR", {head("2026", "000009", "CLI2", later, "VE", "A03")});
    appendRows("Q_RIFATT", {row("2026", "000009", 1, "COLLA", 1, 50, "22 ", {{"CAMBIO", 2}})});
    testsupport::settleDocuments();
    stats::AgentFilter f = agent("A03");
    f.datada = f.dataal = later;
    f.detail = true;
    const std::string out = printed(stats::AgentSource::Invoices, f);
    EXPECT_NE(out.find(sp(11) + "100,00"), std::string::npos) << out;
    EXPECT_EQ(out.find(sp(11) + " 50,00"), std::string::npos) << out;
    EXPECT_NE(out.find("Provvigione:" + sp(13) + "4,00"), std::string::npos) << out;  // 100.00 at 4 %
}

TEST_F(AgentSalesTest, TheFormsPrintWithTheirDefaults) {
    keys({K_PGDN, K_ESC});
    macro::callFunction("pr493");
    EXPECT_EQ(ui::formStackDepth(), 0u);
    table::closeAll();
    EXPECT_NE(printFile().find("Statistica Venduto per Agente su fatture"), std::string::npos);
    keys({K_PGDN, K_ESC});
    macro::callFunction("pr4931");
    EXPECT_EQ(hl.scripted(), 0u);
    table::closeAll();
    EXPECT_NE(printFile().find("Statistica Venduto per Agente su Ordini Clienti"), std::string::npos);
}

} // namespace
