// The layout "L" byte for byte over the fixture: values at the stationery's
// places, the carrier, the packaging note, a mark for every VAT code used on
// the totals line, due dates three to a line, the grand total.
#include "prints_fixture.hpp"

using namespace printtest;

namespace {

void rowL(ExpectedLine& l, const std::string& code, const std::string& descr, const std::string& um,
          const std::string& qty, const std::string& price, const std::string& sc, const std::string& sc1,
          const std::string& amount, const std::string& vat) {
    l.at(0, " " + pad(code, 20)).at(23, pad(descr, 34)).at(67, pad(um, 2));
    if (!qty.empty()) l.at(70, qty);
    if (!price.empty()) l.at(83, price);
    if (!sc.empty()) l.at(99, sc);
    if (!sc1.empty()) l.at(102, "+").at(104, sc1);
    if (!amount.empty()) l.at(115, amount);
    l.at(133, pad(vat, 3));
}

void heading(Page& p, const InvoiceHead& h, int page) {
    firmHeading(p, false);
    if (page == 1) p[9].code(N);
    partyLines(p, 10, 40, h.k, "", true);
    p[17].at(0, h.order).at(20, h.orderDate);
    p[19].at(53, h.number + "/2026 " + h.date + "  0" + std::to_string(page));
    p[20].at(0, h.agent);
    const int shift = page == 1 ? 0 : 1;
    p[22].at(0, pad(h.k.carrier, 16)).at(50 + shift, pad(h.k.code, 8)).at(65 + shift, pad(h.k.vat, 16));
    p[23].at(0, h.payCode).at(5, pad(h.payment, 35)).at(44, h.bank28());
    p[25].code(C);
}

// Notes from line `from`, the packaging note on 57, the totals line on 60.
void foot(Page& p, int from, const std::string& ese1, const std::string& totals) {
    p[from - 1].code(N);
    p[from].at(1, pad(ese1, 44));
    p[from + 1].at(1, sp(44));
    p[from + 2].at(1, sp(44)).code(N);
    p[57].at(0, "  Contributo CONAI assolto ove dovuto");
    p[58].code(N);
    p[60].at(0, totals);
    p[62].code(C);
}

Page invoice1() {
    Page p;
    heading(p, kInvoice1, 1);
    rowL(p[26], "VITE-M6-INOX-40MM-XL", "Viti inox M6x40", "PZ", "    100,000", "       0,2500", "10", " 5",
         "      21,37", "22");
    p[27].at(23, pad("confezione da 100", 34));
    rowL(p[28], "TRAPANO01", "Trapano a percussione", "PZ", "      2,000", "      89,9000", "", "", "     179,80", "22");
    rowL(p[29], "LIBRO01", "Manuale tecnico", "PZ", "      1,000", "      15,0000", "", "", "      15,00", "04");
    rowL(p[30], "", "Consegna al cantiere", "", "", "", "", "", "", "");
    rowL(p[31], "BOLLO", "Imposta di bollo", "", "      1,000", "       2,0000", "", "", "       2,00", "E15");
    rowL(p[32], "SERV01", "Servizio esente", "", "", "      50,0000", "", "", "      50,00", "N1");
    // A second discount shows (and counts) though the first is 0.
    // The row brought from an order without quantity counts as quantity 1.
    rowL(p[33], "ORD-ROW", "Riga d'ordine non evasa", "PZ", "", "      10,0000", "", "", "      10,00", "22");
    rowL(p[34], "CAVO3X", "Cavo elettrico 3x2.5", "MT", "     12,500", "       1,2000", "", " 5", "      14,25", "10");
    // Every row is in the taxable of this form (306,42 with the charges 14,00),
    // and each code used has its mark, the highest rate first.
    foot(p, 35, "Contributo ambientale assolto",
         "    306,42" + sp(12) + "   14,00" + sp(21) + "      306,42  22   10   04   E15  N1       51,57");
    p[62].cr().at(0, "Scad:").at(5, "        172,89").at(20, "30-04-2026").at(30, "        185,10").at(45, "31-05-2026");
    p[63].at(0, sp(5)).code(N);
    p[64].at(68, "     357,99");
    p[65];
    return p;
}

void article(ExpectedLine& l, int i) {
    rowL(l, "ART" + base::StrZero(i, 3), "Articolo n. " + base::StrZero(i, 2), "PZ", "      1,000", "      10,0000", "",
         "", "      10,00", "10");
}

std::vector<Page> invoice3() {
    Page one, two;
    heading(one, kInvoice3, 1);
    // Rows on lines 26 to 54: past line 53, a new page.
    for (int i = 1; i <= 29; ++i) article(one[25 + i], i);
    one[54].code(N);
    heading(two, kInvoice3, 2);
    article(two[26], 30);
    foot(two, 27, "", "    300,00" + sp(12) + "    0,00" + sp(21) + "      300,00  10       30,00");
    two[62].code(N);
    two[63].at(68, "     330,00");
    two[64];
    return {one, two};
}

} // namespace

TEST_F(InvoicePrintTest, LayoutLOfValuesOnly) {
    std::vector<Page> pages{invoice1()};
    for (const Page& p : invoice3()) pages.push_back(p);
    expectPrint(printInvoices("L"), document(pages));
}
