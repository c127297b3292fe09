// The plain-paper layout "C" byte for byte over the fixture: invoice 1 with
// its references, rows, extra lines, due dates, VAT summary and totals;
// invoice 2 missing and skipped; invoice 3 over two pages.
#include "prints_fixture.hpp"

using namespace printtest;

namespace {

const std::vector<int> kRules{50, 54, 67, 81, 99, 115, 119};  // NDECIM 2

constexpr const char* kHeading =
    "Cod.Articolo    Descrizione                        UM      Qta       Prezzo Unit.      Sconto         Imponibile  C.Iva";

Page invoice1() {
    Page p;
    firmHeading(p, true);
    p[11].code(N);
    customerBox(p, kRossi);
    p[19].at(0, "FATTURA N.:000001/2026  DEL 15-03-2026  PAGINA : 01 AGENTE : A01");
    p[20].at(0, "NUM.ORDINE:000045").at(20, "DATA ORDINE : 01-03-2026").at(50, "CAUSALE: ").at(59, pad("Vendita", 20));
    p[21];
    p[22].at(0, " Rif.Ddt   : ");
    p[23].code(C).at(1, "000101 02-03-2026/ 000102 04-03-2026/ 000103 06-03-2026/ 000104 08-03-2026/");
    p[24].at(1, "000105 10-03-2026/");
    p[25].code(C);
    rowHeading(p, 26, kHeading);
    rowC(p[29], "VITE-M6-INOX-", "Viti inox M6x40", "PZ", "    100,000", "        0,25", "10,00", "+ 5,00",
         "        21,37", "22");
    ruledLine(p[30], "confezione da 100", kRules);
    rowC(p[31], "TRAPANO01    ", "Trapano a percussione", "PZ", "      2,000", "       89,90", "", "",
         "       179,80", "22");
    rowC(p[32], "LIBRO01      ", "Manuale tecnico", "PZ", "      1,000", "       15,00", "", "", "        15,00", "04");
    rowC(p[33], sp(13), "Consegna al cantiere", "", "", "", "", "", "", "");
    rowC(p[34], "BOLLO        ", "Imposta di bollo", "", "      1,000", "        2,00", "", "", "         2,00", "E15");
    // The lump sum without quantity counts its price, and so does the row
    // brought from an order without quantity (quantity 1, as in the stored
    // totals).
    rowC(p[35], "SERV01       ", "Servizio esente", "", "", "       50,00", "", "", "        50,00", "N1");
    rowC(p[36], "ORD-ROW      ", "Riga d'ordine non evasa", "PZ", "", "       10,00", "", "", "        10,00", "22");
    // The second discount counts though the first is 0, as in the stored totals.
    rowC(p[37], "CAVO3X       ", "Cavo elettrico 3x2.5", "MT", "     12,500", "        1,20", "", "+ 5,00",
         "        14,25", "10");
    ruledLine(p[38], "SN-0001/0002", kRules);
    // The due dates of the invoice; the accompanying invoice's of the same number are not.
    p[40].at(0, "Scadenza:").at(10, "        172,89").at(25, "30-04-2026").at(36, "        185,10").at(51, "31-05-2026");
    p[41].code(c).code(N);
    p[48].code(N);
    p[49].at(0, dashes(79));
    p[50].at(0, " Imponibile Merce      Imposta   C.Iva Descrizione Iva");
    p[51].at(5, "       15,00").at(18, "        0,60").at(35, "04 ").at(39, pad("Iva 4%", 35));
    p[52].at(5, "       14,25").at(18, "        1,43").at(35, "10 ").at(39, pad("Iva 10%", 35));
    p[53].at(5, "      225,17").at(18, "       49,54").at(35, "22 ").at(39, pad("Iva 22%", 35));
    p[54].at(5, "        2,00").at(18, "        0,00").at(35, "E15").at(39, pad("Esente art.15", 35));
    p[55].at(5, "       50,00").at(18, "        0,00").at(35, "N1 ").at(39, pad("Non imponibile art.8", 35));
    p[57].at(1, "Spese bolli :").at(16, "       2,00").at(29, "T.Sconto :").at(41, "        4,38");
    p[57].at(57, "Ritenuta % 0").at(69, "      0,00");
    p[58].at(0, " Spese Banca :").at(16, "       4,00").at(29, "Trasporto:").at(41, "       10,00");
    p[58].at(57, "T.Esente :").at(68, "      50,00");
    p[60].at(1, "T.Imponibile:").at(15, "      254,42").at(29, "T.Imposta:").at(41, "       51,57");
    p[60].at(57, "T.Fattura:").at(67, "      357,99");
    p[61].at(57, "T.Pagare:").at(67, "      357,99").code(N);
    p[63].at(1, "PAGAMENTO : " + pad("Ri.Ba. 30/60 gg", 35));
    p[64].at(1, "BANCA D'APPOGGIO : Banca Popolare di Bergamo - ").at(50, "ABI: 05034").at(62, "CAB: 01600");
    p[65].code(N);
    p[66].at(1, pad("Contributo ambientale assolto", 44));
    p[67].at(1, sp(44));
    p[68].at(1, sp(44));
    return p;
}

void invoice3Lines(Page& p, int pagx) {
    firmHeading(p, true);
    if (pagx == 1) p[11].code(N);
    customerBox(p, kVerdi);
    p[19].at(0, "FATTURA N.:000003/2026  DEL 20-03-2026  PAGINA : 0" + std::to_string(pagx) + " AGENTE :    ");
    p[20].at(0, "NUM.ORDINE:" + sp(6)).at(20, "DATA ORDINE :   -  -    ");
    if (pagx == 1) p[20].at(50, "CAUSALE: ").at(59, pad("Vendita", 20));
    else p[20].at(51, "CAUSALE  : ").at(62, pad("Vendita", 20));
    p[21];
}

void article(ExpectedLine& l, int i) {
    rowC(l, "ART" + base::StrZero(i, 3) + sp(7), "Articolo n. " + base::StrZero(i, 2), "PZ", "      1,000",
         "       10,00", "", "", "        10,00", "10");
}

std::vector<Page> invoice3() {
    Page one, two;
    invoice3Lines(one, 1);
    one[22].code(C).code(C);
    rowHeading(one, 23, kHeading);
    // 23 rows on lines 26 to 48: the row that ends past line 47 brings the next page.
    for (int i = 1; i <= 23; ++i) article(one[25 + i], i);
    one[48].code(N);
    invoice3Lines(two, 2);
    two[21].code(C);
    rowHeading(two, 22, kHeading);
    for (int i = 24; i <= 30; ++i) article(two[i + 1], i);
    two[31].code(c).code(N);
    two[48].code(N);
    two[49].at(0, dashes(79));
    two[50].at(0, " Imponibile Merce      Imposta   C.Iva Descrizione Iva");
    two[51].at(5, "      300,00").at(18, "       30,00").at(35, "10 ").at(39, pad("Iva 10%", 35));
    two[53].at(1, "Spese bolli :").at(16, "       0,00").at(29, "T.Sconto :").at(41, "        0,00");
    two[53].at(57, "Ritenuta %20").at(69, "     60,00");
    two[54].at(0, " Spese Banca :").at(16, "       0,00").at(29, "Trasporto:").at(41, "        0,00");
    two[54].at(57, "T.Esente :").at(68, "       0,00");
    two[56].at(1, "T.Imponibile:").at(15, "      300,00").at(29, "T.Imposta:").at(41, "       30,00");
    two[56].at(57, "T.Fattura:").at(67, "      330,00");
    two[57].at(57, "T.Pagare:").at(67, "      270,00").code(N);
    // A payment term without a kind: no due dates, though the schedule has one.
    two[59].at(1, "PAGAMENTO : " + pad("Rimessa diretta", 35));
    two[60].at(1, "BANCA D'APPOGGIO : " + pad("Banca di Como", 28));
    two[61].code(N);
    for (int l = 62; l <= 64; ++l) two[l].at(1, sp(44));
    two[64].code(N);
    return {one, two};
}

} // namespace

TEST_F(InvoicePrintTest, PlainPaperLayoutC) {
    std::vector<Page> pages{invoice1()};
    for (const Page& p : invoice3()) pages.push_back(p);
    expectPrint(printInvoices("C"), document(pages));
}

// The same print when the tables were left open on other orders (record
// order, the due dates on their customer tag), as another program leaves
// them: the year proposed and the rows, references and due dates read by
// their keys all the same, and the tables the layout reads back on their
// orders afterwards (the dialog leaves the invoices on their first tag).
TEST_F(InvoicePrintTest, PlainPaperLayoutCWhateverOrderTheTablesWereLeftOn) {
    const std::pair<const char*, int> left[] = {{"Q_FATTUR", 0}, {"Q_RIFATT", 0}, {"Q_FATBOL", 0}, {"Q_SCARIG", 2}};
    for (const auto& [alias, order] : left) {
        ASSERT_TRUE(ui::GSelect(alias));
        table::current()->setOrder(order);
    }
    std::vector<Page> pages{invoice1()};
    for (const Page& p : invoice3()) pages.push_back(p);
    expectPrint(printInvoices("C"), document(pages));
    for (const auto& [alias, order] : left) {
        ASSERT_NE(table::area(alias), nullptr) << alias;
        EXPECT_EQ(table::area(alias)->order(), std::string(alias) == "Q_FATTUR" ? 1 : order) << alias;
    }
}
