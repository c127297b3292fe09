// The plain-paper layout "V" byte for byte over the fixture: whole article
// codes, prices and amounts with three decimals, its own continuation
// heading, and totals to the cent.
#include "prints_fixture.hpp"

using namespace printtest;

namespace {

// Each column is one of rowV's bars moved 7 to the left: 57 gives 50, 61 gives 54, and so on to
// 125, which gives 118. The bar at 21 has no counterpart. A bar moved in rowV therefore does not
// move here by itself.
const std::vector<int> kExtraRules{50, 54, 67, 83, 98, 114, 118};
constexpr const char* kHeading =
    "Cod.Articolo    Descrizione                        UM      Qta       Prezzo Unit.      Sconto         Imponibile  C.Iva";
// Continuation pages have their own column spacing and no "Imponibile" title, although the rows
// below still carry an amount. The two headings can't be merged.
constexpr const char* kLaterHeading =
    "Cod.Articolo   Descrizione                        UM        Qta   Prezzo Unitario   % Sconti        Cod.Iva";

// All eight bars are written for any row, while an empty quantity, price, discount or amount
// leaves its cell untouched. Numbers must arrive already right-aligned at full width, since
// nothing here pads them: a quantity is 11 characters, filling 62 to 72 before the bar at 74, and
// a price or amount is 14.
void rowV(ExpectedLine& l, const std::string& code, const std::string& descr, const std::string& um,
          const std::string& qty, const std::string& price, const std::string& sc, const std::string& sc1,
          const std::string& amount, const std::string& vat) {
    l.at(0, pad(code, 20)).at(21, "|").at(22, pad(descr, 34)).at(57, "|").at(58, pad(um, 2)).at(61, "|");
    if (!qty.empty()) l.at(62, qty);
    l.at(74, "|");
    if (!price.empty()) l.at(75, price);
    l.at(90, "|");
    if (!sc.empty()) l.at(91, sc);
    if (!sc1.empty()) l.at(96, sc1);
    l.at(105, "|");
    if (!amount.empty()) l.at(106, amount);
    l.at(121, "|").at(122, pad(vat, 3)).at(125, "|");
}

void lines(Page& p, const Customer& k, int page, const std::string& number, const std::string& date,
           const std::string& agent, const std::string& order, const std::string& orderDate) {
    firmHeading(p, true);
    if (page == 1) p[11].code(N);
    customerBox(p, k);
    // The zero is a fixed character before the page number, so page 2 reads "02"; the form holds
    // for pages 1 to 9 only.
    p[19].at(0, "FATTURA N.:" + number + "   DEL " + date + "  PAGINA : 0" + std::to_string(page) + "    AGENTE : " + agent);
    p[20].at(0, "NUM.ORDINE:" + order).at(20, "DATA ORDINE : " + orderDate).at(51, "CAUSALE  : ").at(62, pad("Vendita", 20));
    p[21];
}

void summary(Page& p, const std::vector<std::vector<std::string>>& codes) {
    p[49].at(0, dashes(80));
    p[50].at(0, " Imponibile Merce      Imposta   C.Iva Descrizione Iva");
    int l = 51;
    for (const auto& v : codes) p[l++].at(7, v[0]).at(20, v[1]).at(35, pad(v[2], 3)).at(39, pad(v[3], 35));
}

// Reads t[0] to t[7] without a check, so callers must pass eight values in this order: stamps,
// discount, bank, transport, exempt, taxable, tax, total. Line a + 2 gets no text.
void totals(Page& p, int a, const std::vector<std::string>& t) {
    p[a].at(1, "Spese bolli :").at(15, t[0]).at(27, "T.Sconto :").at(41, t[1]);
    p[a + 1].at(0, " Spese Banca :").at(15, t[2]).at(27, "Trasporto:").at(41, t[3]).at(58, "T.Esente :").at(69, t[4]);
    p[a + 3].at(1, "T.Imponibile:").at(15, t[5]).at(27, "T.Imposta:").at(41, t[6]).at(58, "T.Fattura:").at(69, t[7]);
    p[a + 4].code(N);
}

Page invoice1() {
    Page p;
    lines(p, kRossi, 1, "000001", "15-03-2026", "A01", "000045", "01-03-2026");
    p[22].at(0, " Rif.Ddt   : ");
    // Four delivery notes fill a line and the fifth wraps to the next. These lines push the
    // article heading down to 26, against 23 for the invoice that has none.
    p[23].code(C).at(1, "000101 02-03-2026/ 000102 04-03-2026/ 000103 06-03-2026/ 000104 08-03-2026/");
    p[24].at(1, "000105 10-03-2026/");
    p[25].code(C);
    rowHeading(p, 26, kHeading);
    // 100 x 0,250 is 25,00; less 10% it is 22,50, and less a further 5% 21,375. The amount keeps
    // two decimals and shows a zero as the third: 21,370.
    rowV(p[29], "VITE-M6-INOX-40MM-XL", "Viti inox M6x40", "PZ", "    100,000", "         0,250", "10,00", "+ 5,00",
         "        21,370", "22");
    ruledLine(p[30], "confezione da 100", kExtraRules);
    rowV(p[31], "TRAPANO01", "Trapano a percussione", "PZ", "      2,000", "        89,900", "", "", "       179,800", "22");
    rowV(p[32], "LIBRO01", "Manuale tecnico", "PZ", "      1,000", "        15,000", "", "", "        15,000", "04");
    // A text row has only its description; the bars still print around the empty cells.
    rowV(p[33], "", "Consegna al cantiere", "", "", "", "", "", "", "");
    rowV(p[34], "BOLLO", "Imposta di bollo", "", "      1,000", "         2,000", "", "", "         2,000", "E15");
    rowV(p[35], "SERV01", "Servizio esente", "", "", "        50,000", "", "", "        50,000", "N1");
    // A row brought from an order without quantity counts as quantity 1.
    rowV(p[36], "ORD-ROW", "Riga d'ordine non evasa", "PZ", "", "        10,000", "", "", "        10,000", "22");
    rowV(p[37], "CAVO3X", "Cavo elettrico 3x2.5", "MT", "     12,500", "         1,200", "", "+ 5,00", "        14,250",
         "10");
    ruledLine(p[38], "SN-0001/0002", kExtraRules);
    // The two instalments add up to the invoice total: 172,89 + 185,10 = 357,99.
    p[40].at(0, "Scadenza:").at(10, "    172,89").at(21, "30-04-2026").at(32, "    185,10").at(43, "31-05-2026");
    p[41].code(c).code(N);
    p[48].code(N);
    // The 22% taxable holds more than the rows: 21,37 + 179,80 + 10,00 is 211,17, and the 4,00 of
    // bank charges and 10,00 of transport bring it to 225,17.
    summary(p, {{"     15,00", "      0,60", "04", "Iva 4%"},
                {"     14,25", "      1,43", "10", "Iva 10%"},
                {"    225,17", "     49,54", "22", "Iva 22%"},
                {"      2,00", "      0,00", "E15", "Esente art.15"},
                {"     50,00", "      0,00", "N1", "Non imponibile art.8"}});
    // The taxable and the VAT to the cent, not in whole units.
    totals(p, 57, {"      2,00", "      4,38", "      4,00", "     10,00", "     50,00", "    254,42", "     51,57",
                   "    357,99"});
    p[62].at(1, "PAGAMENTO : " + pad("Ri.Ba. 30/60 gg", 35));
    p[63].at(1, "BANCA D'APPOGGIO : Banca Popolare di Bergamo - ").at(50, "ABI: 05034").at(62, "CAB: 01600");
    p[64].code(N);
    p[65].at(1, pad("Contributo ambientale assolto", 44));
    p[66].at(1, sp(44));
    p[67].at(1, sp(44));
    return p;
}

// Every row is worth 10,00 at VAT code 10, so the thirty rows of invoice 3 give 300,00 taxable,
// 30,00 tax and 330,00 in total.
void article(ExpectedLine& l, int i) {
    rowV(l, "ART" + base::StrZero(i, 3), "Articolo n. " + base::StrZero(i, 2), "PZ", "      1,000", "        10,000", "",
         "", "        10,000", "10");
}

std::vector<Page> invoice3() {
    Page one, two;
    lines(one, kVerdi, 1, "000003", "20-03-2026", "   ", sp(6), "  -  -    ");
    one[22].code(C).code(C);
    rowHeading(one, 23, kHeading);
    for (int i = 1; i <= 23; ++i) article(one[25 + i], i);
    one[48].code(N);
    lines(two, kVerdi, 2, "000003", "20-03-2026", "   ", sp(6), "  -  -    ");
    two[21].code(C);
    rowHeading(two, 22, kLaterHeading);
    for (int i = 24; i <= 30; ++i) article(two[i + 1], i);
    two[31].code(c).code(N);
    two[48].code(N);
    summary(two, {{"    300,00", "     30,00", "10", "Iva 10%"}});
    totals(two, 53, {"      0,00", "      0,00", "      0,00", "      0,00", "      0,00", "    300,00", "     30,00",
                     "    330,00"});
    two[58].at(1, "PAGAMENTO : " + pad("Rimessa diretta", 35));
    two[59].at(1, "BANCA D'APPOGGIO : " + pad("Banca di Como", 28));
    two[60].code(N);
    for (int l = 61; l <= 63; ++l) two[l].at(1, sp(44));
    two[63].code(N);
    return {one, two};
}

} // namespace

// Expects three pages in a row, one for invoice 1 and two for invoice 3, compared as a single
// document.
TEST_F(InvoicePrintTest, PlainPaperLayoutV) {
    std::vector<Page> pages{invoice1()};
    for (const Page& p : invoice3()) pages.push_back(p);
    expectPrint(printInvoices("V"), document(pages));
}
