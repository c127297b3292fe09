// The pre-printed form "B" byte for byte over the fixture: values at the
// form's places, a rate line for every rate the invoice uses, the amount to
// pay less the withholding, the short transport references after the totals.
#include "prints_fixture.hpp"

using namespace printtest;

namespace {

// Numbers arrive already formatted to their full width, since the comparison is on bytes. An empty
// number leaves its column out of the expected line, while description, unit and VAT code are
// padded and placed even when blank.
void rowB(ExpectedLine& l, const std::string& item, const std::string& code13, const std::string& descr,
          const std::string& um, const std::string& qty, const std::string& price, const std::string& sc,
          const std::string& sc1, const std::string& amount, const std::string& vat) {
    l.at(0, item).at(5, code13).at(24, pad(descr, 34)).at(61, pad(um, 2));
    if (!qty.empty()) l.at(67, qty);
    if (!price.empty()) l.at(88, price);
    if (!sc.empty()) l.at(101, sc);
    if (!sc1.empty()) l.at(106, sc1);
    if (!amount.empty()) l.at(116, amount);
    l.at(131, pad(vat, 3));
}

void heading(Page& p, const InvoiceHead& h, int form) {
    firmHeading(p, false);
    if (form == 1) p[9].code(N);
    p[9].cr().at(40, "C").at(42, pad(h.k.code, 8));
    partyLines(p, 10, 40, h.k, "", form == 1);
    // The leading "0" gives the two-digit form number only up to form 9.
    p[18].at(55, h.date).at(66, h.number).at(72, "/").at(73, "2026").at(78, "0" + std::to_string(form));
    p[20].at(5, h.agent).at(9, h.order).at(16, h.orderDate).at(33, pad(h.k.vat, 16)).at(64, pad("Vendita", 16));
    // The empty text at column 50 fixes where the code falls: after the payment and before the
    // bank, which starts at 51.
    p[22].at(0, h.payCode).at(5, pad(h.payment, 35)).at(50, "").code(C);
    p[22].at(51, h.bank28() + sp(3) + pad(h.abi, 5) + sp(2) + pad(h.cab, 5));
    p[25];
}

void notes(Page& p, const std::string& ese1) {
    p[56].code(N).at(35, pad(ese1, 44));
    p[57].at(35, sp(44));
    p[58].at(35, sp(44)).code(N);
}

Page invoice1() {
    Page p;
    heading(p, kInvoice1, 1);
    // 100 x 0,25 = 25,00, less 10% = 22,50, less 5% (1,125, rounded to 1,13) = 21,37.
    rowB(p[26], "001A", "VITE-M6-INOX-", "Viti inox M6x40", "PZ", "    100,000", "        0,25", "10,00", "+ 5,00",
         "        21,37", "22");
    p[27].at(24, pad("confezione da 100", 34));
    rowB(p[28], "002A", "TRAPANO01    ", "Trapano a percussione", "PZ", "      2,000", "       89,90", "", "",
         "       179,80", "22");
    rowB(p[29], "003A", "LIBRO01      ", "Manuale tecnico", "PZ", "      1,000", "       15,00", "", "", "        15,00",
         "04");
    rowB(p[30], "004C", sp(13), "Consegna al cantiere", "", "", "", "", "", "", "");
    rowB(p[31], "005A", "BOLLO        ", "Imposta di bollo", "", "      1,000", "        2,00", "", "", "         2,00",
         "E15");
    rowB(p[32], "006A", "SERV01       ", "Servizio esente", "", "", "       50,00", "", "", "        50,00", "N1");
    // Without a quantity the row still counts its price once, and its 10,00 is part of the 22%
    // base below.
    rowB(p[33], "007A", "ORD-ROW      ", "Riga d'ordine non evasa", "PZ", "", "       10,00", "", "", "        10,00",
         "22");
    rowB(p[34], "008A", "CAVO3X       ", "Cavo elettrico 3x2.5", "MT", "     12,500", "        1,20", "", "+ 5,00",
         "        14,25", "10");
    // The two due amounts add up to the invoice total: 172,89 + 185,10 = 357,99.
    p[37].at(0, "Scadenza:").at(10, "        172,89").at(25, "30-04-2026").at(36, "        185,10").at(51, "31-05-2026");
    p[37].code(c).code(N);
    // The discounts are 3,63 on the first row and 0,75 on the last. Transport 10,00 and bank
    // charges 4,00 are taxed at 22%: 21,37 + 179,80 + 10,00 + 14,00 = 225,17.
    p[50].at(3, "      254,42").at(25, "        4,38").at(39, "       10,00").at(65, "        4,00");
    // A line for each rate used, the highest first: 10% has its line too.
    p[52].at(3, "      225,17").at(16, "22").at(20, "      49,54");
    p[53].at(3, "       14,25").at(16, "10").at(20, "       1,43");
    p[54].at(3, "       15,00").at(16, "04").at(20, "       0,60");
    notes(p, "Contributo ambientale assolto");
    // 254,42 + 51,57 VAT + 50,00 exempt + 2,00 stamp = 357,99. The stamp has its own place and is
    // in neither the taxable nor the exempt amount.
    p[60].at(3, "      254,42").at(19, "       51,57").at(32, "      50,00").at(58, "  2,00").at(67, "      357,99");
    p[62].at(66, "       357,99");
    p[63].at(0, " Rif.Ddt   : ");
    p[64].code(C).at(0, "00101 02-03-26/00102 04-03-26/00103 06-03-26/00104 08-03-26/00105 10-03-26/");
    p[65].code(N);
    return p;
}

void article(ExpectedLine& l, int i) {
    // Item numbers run one ahead of the article: i = 1 gives "002A" with ART001. Seven spaces fill
    // the code to its 13 characters.
    rowB(l, base::StrZero(i + 1, 3) + "A", "ART" + base::StrZero(i, 3) + sp(7), "Articolo n. " + base::StrZero(i, 2), "PZ",
         "      1,000", "       10,00", "", "", "        10,00", "10");
}

std::vector<Page> invoice3() {
    Page one, two;
    heading(one, kInvoice3, 1);
    for (int i = 1; i <= 23; ++i) article(one[25 + i], i);
    one[48].code(N);
    heading(two, kInvoice3, 2);
    for (int i = 24; i <= 30; ++i) article(two[i + 2], i);
    two[32].code(c).code(N);
    two[50].at(3, "      300,00").at(25, "        0,00").at(39, "        0,00").at(65, "        0,00");
    two[52].at(3, "      300,00").at(16, "10").at(20, "      30,00");
    notes(two, "");
    // The withholding is 20% of the taxable 300,00, not of 330,00: 60,00, hence the 270,00 below.
    two[60].at(3, "      300,00").at(19, "       30,00").at(32, "       0,00").at(58, "  0,00").at(67, "      330,00");
    // What the customer pays: 330,00 less the withholding of 20%.
    two[62].at(66, "       270,00");
    two[63].code(C).code(N);
    return {one, two};
}

} // namespace

TEST_F(InvoicePrintTest, PrePrintedFormB) {
    std::vector<Page> pages{invoice1()};
    // Invoice 3 follows invoice 1 directly, so a page printed for number 2 would fail the
    // comparison.
    for (const Page& p : invoice3()) pages.push_back(p);
    expectPrint(printInvoices("B"), document(pages));
}
