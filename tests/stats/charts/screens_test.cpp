// The chart screens over fixtures stored as real use leaves them: the
// figures collected, the tables as they are shown and printed, the window
// driven by keys (style, print, export, Esc), the print page recorded.
#include <algorithm>
#include <functional>

#include "charts_fixture.hpp"
#include "platform/headless/print_recorder.hpp"
#include "platform/macro/functions.hpp"
#include "platform/window/mle.hpp"
#include "platform/window/tab_page.hpp"
#include "stats/charts/bank_chart.hpp"
#include "stats/charts/pie_charts.hpp"
#include "stats/charts/sales_chart.hpp"
#include "documents/totals.hpp"
#include "stats/pr48.hpp"
#include "stats/report.hpp"
#include "ui/table_access.hpp"

using namespace event;
using headless::Op;

namespace {

class ChartScreensTest : public ChartsTest {
protected:
    void SetUp() override {
        ChartsTest::SetUp();
        for (const char* v : {"sys_XprLMargin", "sys_XprBMargin", "sys_XprIsLogo", "sys_XprIsFlat", "sys_XprIsBW"})
            setPublic(v, 0);
        setPublic("prn_pdf", "");
        hl.prints().addPrinter("Ufficio", prn::PaperInfo{{2970, 2100}, 50, 50, 2920, 2050});
    }
    // Invoices of three years, a credit note, an invoice numbered in 2026 and
    // dated in 2027, one without a date, one of a supplier, one in lire.
    void salesFixture() {
        invoices({head("2026", "000006", "CLI1", base::Date::fromYmd(2027, 1, 5), "VE", ""),
                               head("2001", "000009", "CLI1", base::Date::fromYmd(2001, 6, 10), "VE", ""),
                               head("2026", "000001", "CLI1", base::Date::fromYmd(2026, 3, 15), "VE", ""),
                               head("2025", "000040", "CLI2", base::Date::fromYmd(2025, 2, 10), "VE", ""),
                               head("2026", "000002", "CLI2", base::Date::fromYmd(2026, 3, 20), "NC", ""),
                               head("2026", "000004", "CLI1", base::Date(), "VE", ""),
                               head("2026", "000005", "FOR1", day(), "VE", "", {{"TIPO", "F"}}),
                               head("2016", "000001", "CLI1", base::Date::fromYmd(2016, 1, 1), "VE", "")},
                  {row("2026", "000001", 2, "COLLA", 0, 10, "10 "),
                   row("2026", "000002", 1, "VITE", 1, 100, "22 "),
                   row("2001", "000009", 1, "VITE", 1, 1936270, "22 "),
                   row("2026", "000001", 1, "VITE", 2, 50, "22 ", {{"SCONTO", 10}, {"SCONTO1", 10}, {"SCONTO2", 10}}),
                   row("2026", "000006", 1, "COLLA", 1, 40, "10 ", {{"SCONTO", 0}, {"SCONTO1", 10}}),
                   row("2026", "000005", 1, "VITE", 1, 77, "22 "),
                   row("2025", "000040", 1, "COLLA", 4, 25, "XX "),
                   row("2026", "000004", 1, "VITE", 1, 999, "22 "),
                   row("2016", "000001", 1, "VITE", 1, 5, "22 ")});
    }
    static charts::SalesFilter everything(const char* year, int years) {
        charts::SalesFilter f;
        f.codice1 = std::string(8, ' ');
        f.codice2 = std::string(8, 'Z');
        f.cod_art1 = std::string(20, ' ');
        f.cod_art2 = std::string(20, 'Z');
        f.annox = year;
        f.years = years;
        f.upperMonths = years == 3;
        return f;
    }
    static std::vector<std::string> lines(const std::string& text) {
        std::vector<std::string> out;
        for (std::size_t p = 0; p < text.size();) {
            const std::size_t e = text.find("\r\n", p);
            out.push_back(text.substr(p, e - p));
            p = e == std::string::npos ? text.size() : e + 2;
        }
        return out;
    }
    std::vector<std::string> pageTexts(std::size_t job = 0) {
        std::vector<std::string> out;
        for (const headless::DrawCall& c : hl.prints().jobs().at(job)->pages.at(0))
            if (c.op == Op::Text) out.push_back(c.text);
        return out;
    }
    std::size_t pagePaths(Op op, std::size_t job = 0) {
        const auto& page = hl.prints().jobs().at(job)->pages.at(0);
        return static_cast<std::size_t>(std::count_if(page.begin(), page.end(), [op](auto& c) { return c.op == op; }));
    }
    // An event posted as a button posts it, past the field in focus (the
    // table's multi-line field takes the keys typed).
    void button(int key) {
        probe([key] { event::PostAppEvent(key); });
    }
    static bool has(const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    }
};

TEST_F(ChartScreensTest, TheMonthlySalesOfThreeYearsFromTheInvoiceRows) {
    salesFixture();
    charts::ChartData d = charts::collectSales(everything("2026", 3));
    ASSERT_EQ(d.rows.size(), 3u);
    EXPECT_EQ(d.heading.front(), "Anni");
    EXPECT_EQ(d.heading[1], "GEN");
    // March: 72.90 after the cascade of three discounts, 10 for a quantity
    // of 0, less the credit note's 100. January: the invoice numbered in
    // 2026 and dated 2027, its second discount applied after a first of 0,
    // as the invoice counts it.
    EXPECT_NEAR(d.rows[0].values[2], 72.9 + 10 - 100, 1e-9);
    EXPECT_NEAR(d.rows[0].values[0], 36, 1e-9);
    EXPECT_NEAR(d.rows[1].values[1], 100, 1e-9);
    for (int m : {1, 3, 4, 5, 6, 7, 8, 9, 10, 11}) EXPECT_EQ(d.rows[0].values[static_cast<std::size_t>(m)], 0) << m;
    // With VAT: 22 % of the 72.90 (16.04, each code's VAT to the cent, as the
    // invoice has it) and 10 % of the 10, the credit note's VAT back, a
    // missing VAT code none.
    charts::SalesFilter vat = everything("2026", 3);
    vat.withVat = true;
    d = charts::collectSales(vat);
    EXPECT_NEAR(d.rows[0].values[2], 72.9 + 16.04 + 11 - 122, 1e-9);
    EXPECT_NEAR(d.rows[1].values[1], 100, 1e-9);
    // The articles' range; lire converted; a year that is no number.
    charts::SalesFilter glue = everything("2026", 3);
    glue.cod_art1 = glue.cod_art2 = base::Padr("COLLA", 20);
    EXPECT_NEAR(charts::collectSales(glue).rows[0].values[2], 10, 1e-9);
    EXPECT_NEAR(charts::collectSales(everything("2002", 3)).rows[1].values[5], 1000, 1e-9);
    d = charts::collectSales(everything("anno", 3));
    EXPECT_EQ(d.rows[0].label, "   0");
    EXPECT_EQ(d.rows[2].label, "  -2");
    // Ten years: 2017 to 2026, the months as the names are written.
    d = charts::collectSales(everything("2026", 10));
    ASSERT_EQ(d.rows.size(), 10u);
    EXPECT_EQ(d.rows[9].label, "2017");
    EXPECT_EQ(d.heading[0], "Mesi");
    EXPECT_EQ(d.heading[1], "Gen");
}

// An invoice with a first discount of 0, a second discount and a
// withholding: the statistics' line and the chart's month carry the
// invoice's own amounts, as it stores them: taxable 1000 less 10 % and 25
// less 10 % (the third discount), 922.50; VAT 198 + 2.25; the withholding 20 %
// of the discounted 922.50, so the customer pays 938.25.
TEST_F(ChartScreensTest, TheStatisticsLineAndTheChartPointAreTheInvoicesAmounts) {
    makeTable("Q_FATTUR", {head("2026", "000009", "CLI1", day(), "VE", "", {{"RITEPERC", 20}})});
    makeTable("Q_RIFATT", {row("2026", "000009", 1, "VITE", 1, 1000, "22 ", {{"SCONTO", 0}, {"SCONTO1", 10}}),
                           row("2026", "000009", 2, "COLLA", 2, 12.5, "10 ", {{"SCONTO", 0}, {"SCONTO2", 10}})});
    makeTable("Q_SCARIG");
    for (const char* t : {"Q_FATACC", "Q_RIFFAC", "Q_RICEVU", "Q_RIRICE", "SCONTRI"}) makeTable(t);
    // What the invoice stores.
    ASSERT_TRUE(ui::GSelect("Q_RIFATT"));
    table::current()->setOrder(1);
    table::current()->setScope(base::Value("2026000009"), base::Value("2026000009"));
    table::current()->goTop();
    ASSERT_TRUE(ui::GSelect("Q_FATTUR"));
    table::current()->goTop();
    ASSERT_TRUE(table::current()->rlock());
    const documents::DocumentTotals t = documents::prcomm_totfatt();
    table::closeAll();
    const auto stored = rowsOf("Q_FATTUR", {"IMPORTO", "IVA"}).at(0);
    table::closeAll();
    EXPECT_NEAR(stored.at("IMPORTO").number(), 922.5, 1e-9);
    EXPECT_NEAR(stored.at("IVA").number(), 200.25, 1e-9);
    EXPECT_NEAR(t.due(), 938.25, 1e-9);
    testsupport::settleDocuments();  // and its due rows, as its save goes on

    stats::SalesFilter f;
    f.datada = f.dataal = day();
    ASSERT_TRUE(stats::choosePrinter());
    stats::printSales(f);
    table::closeAll();
    const std::string out = printFile();
    const std::string line = stats::pic(922.5, "@E 9,999,999,999.99") + stats::pic(200.25, "@E 999,999,999.99") +
                             stats::pic(t.due(), "@E 9,999,999,999.99");
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;

    charts::SalesFilter c = everything("2026", 3);
    EXPECT_NEAR(charts::collectSales(c).rows[0].values[11], 922.5, 1e-9);
    c.withVat = true;
    EXPECT_NEAR(charts::collectSales(c).rows[0].values[11], 922.5 + 200.25, 1e-9);
}

TEST_F(ChartScreensTest, TheSalesTableLineByLine) {
    salesFixture();
    const std::vector<std::string> t = lines(charts::salesTable(charts::collectSales(everything("2026", 3)), false));
    ASSERT_EQ(t.size(), 23u);
    EXPECT_EQ(t[0], "    Statistica Venduto Imponibile per Mese    ");
    EXPECT_EQ(t[1], "");
    EXPECT_EQ(t[2], " Anni  |    2026    |    2025    |    2024    ");
    EXPECT_EQ(t[3], std::string(46, '-'));
    EXPECT_EQ(t[4], " GEN   |       36.00|        0.00|        0.00");
    EXPECT_EQ(t[5], " FEB   |        0.00|      100.00|        0.00");
    EXPECT_EQ(t[6], " MAR   |      -17.10|        0.00|        0.00");
    EXPECT_EQ(t[16], std::string(46, '='));
    EXPECT_EQ(t[17], " TOTALI|       18.90|      100.00|        0.00");
    EXPECT_EQ(t[19], " Picco massimo mese (FEB 2025):         100.00");
    EXPECT_EQ(t[20], " Picco minimo mese  (MAR 2026):         -17.10");
    EXPECT_EQ(t[21], " Media Annua:                            39.63");
    EXPECT_EQ(t[22], " Media Mensile:                           3.30");
    // No invoice: the maximum names no month, the minimum the last cell.
    invoices({});
    const std::vector<std::string> empty = lines(charts::salesTable(charts::collectSales(everything("2026", 3)), true));
    EXPECT_EQ(empty[0], "    Statistica Venduto Fatturato per Mese     ");
    EXPECT_EQ(empty[19], " Picco massimo mese ():           0.00");
    EXPECT_EQ(empty[20], " Picco minimo mese  (DIC 2024):           0.00");
    // Ten years: 137 characters a line.
    const std::vector<std::string> ten = lines(charts::salesTable(charts::collectSales(everything("2026", 10)), false));
    EXPECT_EQ(ten[3].size(), 137u);
    EXPECT_EQ(ten[2].substr(0, 7), " Anni  ");
}

TEST_F(ChartScreensTest, TheMonthlySalesScreenRedrawsPrintsAndTellsAMissingTemplate) {
    salesFixture();
    keys({K_PGDN});                                  // the selection with its defaults
    keys({K_CTRL_DOWN, K_CTRL_DOWN, K_ENTER});       // style: LINEE, Enter redraws
    keys({K_F9});                                    // the print
    hl.answerPrinter(window::PrinterChoice{"Ufficio", 1});
    keys({K_ALT_X});                                 // the export: no template here
    hl.answer(window::Answer::Ok);
    keys({K_ESC, K_ESC});
    EXPECT_TRUE(macro::callFunction("pr497").logical());
    EXPECT_EQ(hl.scripted(), 0u);
    EXPECT_EQ(ui::formStackDepth(), 0u);
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Esportazione Excel");
    EXPECT_EQ(hl.messageBoxes()[0].text, "Manca il modulo PR497.xlsx");
    // The page: the table in the fixed-pitch font, the chart beside it as
    // ribbons (walls, gridlines, legend and two series of 11 segments).
    ASSERT_EQ(hl.prints().jobs().size(), 1u);
    EXPECT_EQ(hl.prints().jobs()[0]->setup.orientation, prn::Orientation::Landscape);
    const std::vector<std::string> texts = pageTexts();
    EXPECT_TRUE(has(texts, " MAR   |      -17.10|        0.00|        0.00"));
    EXPECT_TRUE(has(texts, "2024"));
    EXPECT_TRUE(has(texts, "GEN"));
    EXPECT_EQ(pagePaths(Op::Path), 3u + 2 * 5 + 3 + 3 * 11);
}

TEST_F(ChartScreensTest, TheTenYearScreenSwitchesPagesAndOnlyTellsThePrint) {
    salesFixture();
    // The page shown (the tab not minimized) and whether the table of figures
    // is on the form, at each point of the script.
    std::vector<std::string> shown;
    const auto look = [&] {
        probe([&] {
            std::string page;
            bool table = false;
            const std::function<void(const window::Window&)> walk = [&](const window::Window& w) {
                if (const auto* t = dynamic_cast<const window::TabPage*>(&w); t && !t->minimized())
                    page += t->caption();
                if (const auto* m = dynamic_cast<const window::Mle*>(&w))
                    table = table || m->text().find("TOTALI") != std::string::npos;
                for (const auto& c : w.children()) walk(*c);
            };
            walk(*ui::topForm());
            shown.push_back(page + (table ? " with the table" : ""));
        });
    };
    keys({K_PGDN});
    look();
    keys({K_ALT_PGDN});   // to "Dati"
    look();
    button(K_F9);         // only the notice
    hl.answer(window::Answer::Ok);
    look();
    button(K_ALT_PGUP);   // back to "Grafico"
    look();
    button(E_CLOSE);      // the close box is Esc
    keys({K_ESC});
    EXPECT_TRUE(macro::callFunction("pr497_10").logical());
    EXPECT_EQ(shown, (std::vector<std::string>{"~Grafico", "~Dati with the table", "~Dati with the table",
                                               "~Grafico"}));
    EXPECT_EQ(hl.scripted(), 0u);
    EXPECT_EQ(ui::formStackDepth(), 0u);
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Sysyem");
    EXPECT_EQ(hl.messageBoxes()[0].text, "Stampa in costruzione");
    EXPECT_TRUE(hl.prints().jobs().empty());
}

TEST_F(ChartScreensTest, TheBankFlowsCarryTheBalanceThroughEmptyMonths) {
    makeTable("CCPCO", {{{"COD_CCP", "00001"}, {"DES_CCP", "Banca di prova"}}, {{"COD_CCP", "00002"}}});
    const auto mov = [](const char* ccp, int y, int m, int d, const char* item, double fido, double saldo) {
        return Row{{"COD_CCP", ccp}, {"DATA", base::Date::fromYmd(y, m, d)}, {"ITEM", item}, {"FIDO", fido},
                   {"SALDO", saldo}, {"DATA_VALUT", base::Date::fromYmd(y, m, d)}};
    };
    Row valuedLater = mov("00001", 2026, 3, 31, "1", 300, 2100);
    valuedLater["DATA_VALUT"] = base::Date::fromYmd(2026, 4, 2);
    makeTable("RICCP", {mov("00001", 2026, 1, 10, "2", -200, 1800), mov("00002", 2026, 2, 1, "1", 9999, 9999),
                        mov("00001", 2025, 12, 20, "1", 500, 500), valuedLater,
                        mov("00001", 2026, 1, 10, "1", 1500, 2000), mov("00001", 2026, 3, 31, "2", 0, 2100),
                        mov("00001", 2026, 5, 2, "1", -250, 1850), mov("00001", 2027, 1, 2, "1", 50, 1900)});
    const charts::ChartData d = charts::collectBankFlows("00001", "2026");
    const std::vector<double> balances{1800, 1800, 2100, 2100, 1850, 1850, 1850, 1850, 1850, 1850, 1850, 1850};
    EXPECT_EQ(d.rows[2].values, balances);
    EXPECT_EQ(d.rows[0].values[0], 1500);
    EXPECT_EQ(d.rows[1].values[0], 200);
    EXPECT_EQ(d.rows[0].values[2], 300);  // the date decides, not the value date
    EXPECT_EQ(d.rows[1].values[2], 0);
    EXPECT_EQ(d.rows[1].values[4], 250);
    const std::vector<std::string> t = lines(charts::bankTable(d));
    EXPECT_EQ(t[0], "     Statistica movimenti Banche per Mese     ");
    EXPECT_EQ(t[1], " Mesi  |   Attivi   |  Passivi   |   Totali   ");
    EXPECT_EQ(t[3], " GEN   |     1500.00|      200.00|     1800.00");
    EXPECT_EQ(t[4], " FEB   |        0.00|        0.00|     1800.00");
    EXPECT_EQ(t[16], " TOTALI|     1800.00|      450.00|     1350.00");
    EXPECT_EQ(t[18], " Picco massimo mese (GEN):             1300.00");
    EXPECT_EQ(t[19], " Picco minimo mese  (MAG):             -250.00");
    EXPECT_EQ(t[20], " Media Mensile:                         112.50");
    for (const std::string& l : t) EXPECT_LE(l.size(), 46u);
    // An account without movements: zeros and its balance 0.
    EXPECT_EQ(charts::collectBankFlows("00009", "2026").rows[2].values, std::vector<double>(12, 0));
}

TEST_F(ChartScreensTest, TheBankScreenPrintsItsChart) {
    makeTable("CCPCO", {{{"COD_CCP", "00001"}}});
    makeTable("RICCP", {{{"COD_CCP", "00001"}, {"DATA", base::Date::fromYmd(2026, 2, 3)}, {"ITEM", "1"},
                         {"FIDO", 700}, {"SALDO", 700}}});
    type("00001");
    keys({K_PGDN});
    keys({K_F9});
    hl.answerPrinter(window::PrinterChoice{"Ufficio", 1});
    keys({K_ESC, K_ESC});
    EXPECT_TRUE(macro::callFunction("pr497_b").logical());
    EXPECT_EQ(hl.scripted(), 0u);
    ASSERT_EQ(hl.prints().jobs().size(), 1u);
    const std::vector<std::string> texts = pageTexts();
    EXPECT_TRUE(has(texts, " FEB   |      700.00|        0.00|      700.00"));
    EXPECT_TRUE(has(texts, "Attivi"));
    // Walls, 7 gridlines (100 to 700), 3 legend squares, 36 bars of 3 faces.
    EXPECT_EQ(pagePaths(Op::Path), 3u + 2 * 7 + 3 + 36 * 3);
}

TEST_F(ChartScreensTest, TurnoverIsOneSliceACustomerCreditNotesNegativeTheRestGrouped) {
    std::vector<Row> heads;
    // Twelve customers of 2026 with turnovers 120 ... 10 (IMPORTO + IVA),
    // stored out of order; one changes its name; one credit note.
    for (int k = 12; k >= 1; --k) {
        const std::string code = "C" + base::StrZero(k, 2);
        Row r = head("2026", base::StrZero(100 - k, 6), code, day(), "VE", "",
                     {{"RAG_SOC", "Cliente " + code}, {"IMPORTO", k * 8.0}, {"IVA", k * 2.0}});
        heads.push_back(r);
    }
    heads.push_back(head("2026", "000200", "C12", day(), "VE", "", {{"RAG_SOC", "Nuovo nome del cliente dodici srl"},
                                                                    {"IMPORTO", 50}, {"IVA", 0}}));
    heads.push_back(head("2026", "000150", "C11", day(), "NC", "", {{"RAG_SOC", "Cliente C11"}, {"IMPORTO", 100},
                                                                    {"IVA", 0}}));
    heads.push_back(head("2026", "000151", "F01", day(), "VE", "", {{"TIPO", "F"}, {"IMPORTO", 5000}}));
    heads.push_back(head("2025", "000001", "C01", day(), "VE", "", {{"IMPORTO", 5000}}));
    invoices(heads);
    const std::vector<charts::PieRow> rows = charts::collectTurnover("2026", std::string(8, ' '), std::string(8, 'Z'));
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows[0].label, " 1 - Nuovo nome del cliente d");
    EXPECT_EQ(rows[0].value, 170);
    EXPECT_EQ(rows[1].label, " 2 - Cliente C10" + sp(13));  // the name as stored, 37 wide
    // C11: 110 - 100 = 10; after the tenth place C11 and C01, 10 each.
    EXPECT_EQ(rows[10].label, "11 - Resto");
    EXPECT_EQ(rows[10].value, 20);
    double total = 0;
    for (const auto& r : rows) total += r.value;
    EXPECT_EQ(total, 730);
    EXPECT_NEAR(rows[0].percent, 170 * 100 / total, 1e-9);
    const std::vector<std::string> t = lines(charts::turnoverTable(rows, "2026"));
    EXPECT_EQ(t[0], sp(11) + "FATTURATO PER CLIENTE ANNO 2026" + sp(11));
    EXPECT_EQ(t[1], sp(19) + "( Best of 10 )" + sp(20));
    EXPECT_EQ(t[3], " N.  Cod Cliente               | Fatturato  |  %     ");
    EXPECT_EQ(t[5], "  1 - Nuovo nome del cliente d |     170.00 |  23.29 ");
    EXPECT_EQ(t[17], " TOTALE                        |     730.00 | 100.00 ");
    for (const std::string& l : t) {
        if (!l.empty()) {
            EXPECT_EQ(l.size(), 53u) << l;
        }
    }
    // No customer in the range: no rows, the total 0 and 100.
    const auto none = charts::collectTurnover("2026", "X", "Y");
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(lines(charts::turnoverTable(none, "2026"))[6], " TOTALE                        |       0.00 | 100.00 ");
    // Amounts that cancel out: percentages 0, no division by 0.
    invoices({head("2026", "000001", "C01", day(), "VE", "", {{"IMPORTO", 10}}),
              head("2026", "000002", "C02", day(), "NC", "", {{"IMPORTO", 10}})});
    for (const auto& r : charts::collectTurnover("2026", std::string(8, ' '), std::string(8, 'Z')))
        EXPECT_EQ(r.percent, 0);
}

TEST_F(ChartScreensTest, TheTurnoverScreenTellsAYearWithoutInvoicesAndPrintsThePie) {
    invoices({head("2026", "000001", "C01", day(), "VE", "", {{"RAG_SOC", "Uno"}, {"IMPORTO", 30}}),
              head("2026", "000002", "C02", day(), "VE", "", {{"RAG_SOC", "Due"}, {"IMPORTO", 10}})});
    setPublic("sys_data", base::Date::fromYmd(2019, 5, 1));
    keys({K_PGDN});               // no invoice of 2019: the message, the form again
    hl.answer(window::Answer::Ok);
    keys({K_ESC});
    EXPECT_TRUE(macro::callFunction("pr497_c").logical());
    setPublic("sys_data", day());
    keys({K_PGDN});
    button(K_F9);
    hl.answerPrinter(window::PrinterChoice{"Ufficio", 1});
    button(K_ESC);
    keys({K_ESC});
    EXPECT_TRUE(macro::callFunction("pr497_c").logical());
    EXPECT_EQ(hl.scripted(), 0u);
    ASSERT_GE(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].text, "Non vi sono dati per i filtri selezionati.");
    ASSERT_EQ(hl.prints().jobs().size(), 1u);
    EXPECT_TRUE(has(pageTexts(), " 1 - Uno" + sp(21)));
    EXPECT_EQ(pagePaths(Op::Arc), 2u);
}

TEST_F(ChartScreensTest, MunicipalitiesPerRegion) {
    std::vector<Row> towns;
    const auto town = [](const std::string& name, const std::string& reg) {
        return Row{{"COMUNE", name}, {"REG", reg}};
    };
    for (int k = 0; k < 3; ++k) towns.push_back(town("Milano" + std::to_string(k), "LOM"));
    towns.push_back(town("Estero", "   "));
    towns.push_back(town("Minuscola", "lom"));
    for (int k = 0; k < 2; ++k) towns.push_back(town("Torino" + std::to_string(k), "PIE"));
    makeTable("COMUNI", towns);
    std::vector<charts::PieRow> rows = charts::collectRegions();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].label, " 1 - LOM");
    EXPECT_EQ(rows[0].value, 3);
    EXPECT_EQ(rows[2].label, " 3 - lom");
    const std::vector<std::string> t = lines(charts::regionTable(rows));
    EXPECT_EQ(t[0], "  Stat. Comuni per Regione   ");
    EXPECT_EQ(t[2], " REGIONE    | Num.   |  %    ");
    EXPECT_EQ(t[4], "  1 - LOM   |      3 | 50.00 ");
    // Ten and eleven regions all named; twelve: ten, then "ALTRO" with the rest.
    struct Case {
        int regions;
        std::size_t rows;
        const char* last;
        double lastValue;
    };
    for (const Case& c : {Case{10, 10, "10 - R01", 1}, Case{11, 11, "11 - R01", 1}, Case{12, 11, "11 - ALTRO", 1 + 2}}) {
        towns.clear();
        for (int k = 1; k <= c.regions; ++k)
            for (int n = 0; n < k; ++n)
                towns.push_back(town("C" + std::to_string(k * 100 + n), "R" + base::StrZero(k, 2)));
        makeTable("COMUNI", towns);
        rows = charts::collectRegions();
        ASSERT_EQ(rows.size(), c.rows) << c.regions;
        EXPECT_EQ(rows.back().label, c.last) << c.regions;
        EXPECT_EQ(rows.back().value, c.lastValue) << c.regions;
    }
    // One region: 100 does not fit its picture.
    makeTable("COMUNI", {town("Aosta", "VDA")});
    EXPECT_EQ(lines(charts::regionTable(charts::collectRegions()))[4], "  1 - VDA   |      1 | **.** ");
}

TEST_F(ChartScreensTest, TheRegionScreenPrintsAndHasNoExportYet) {
    makeTable("COMUNI", {{{"COMUNE", "Aosta"}, {"REG", "VDA"}}, {{"COMUNE", "Torino"}, {"REG", "PIE"}}});
    button(K_ALT_X);
    hl.answer(window::Answer::Ok);
    button(K_F9);
    hl.answerPrinter(window::PrinterChoice{"Ufficio", 1});
    button(K_ESC);
    EXPECT_TRUE(macro::callFunction("test_piechart").logical());
    EXPECT_EQ(hl.scripted(), 0u);
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].text, "In costruzione.");
    ASSERT_EQ(hl.prints().jobs().size(), 1u);
    EXPECT_EQ(pagePaths(Op::Arc), 2u);
    EXPECT_TRUE(has(pageTexts(), " 2 - VDA"));
}

} // namespace
