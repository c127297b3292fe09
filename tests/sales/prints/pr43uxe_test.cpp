// The single pre-printed form "U" byte for byte over the fixture: the 8-line
// heading with the mark of the invoice box, every row (those without quantity
// or amount by their texts only), the bank line of a later form, the rate
// lines, the totals, the short transport references.
#include "prints_fixture.hpp"

using namespace printtest;

namespace {


void rowU(ExpectedLine& l, const std::string& item, const std::string& code13, const std::string& descr,
          const std::string& um, const std::vector<std::string>& values = {}) {
    l.at(0, item).at(5, code13).at(23, pad(descr, 34)).at(61, pad(um, 2));
    if (values.empty()) return;
    if (!values[0].empty()) l.at(71, values[0]);
    if (!values[1].empty()) l.at(87, values[1]);
    if (!values[2].empty()) l.at(103, values[2]);
    if (!values[3].empty()) l.at(108, "+").at(109, values[3]);
    l.at(118, values[4]).at(133, pad(values[5], 3));
}

void heading(Page& p, const InvoiceHead& h, int form) {
    formHeading8(p);
    if (form == 1) p[8].code(N);
    p[10].at(43, "C").at(45, pad(h.k.code, 8));
    partyLines(p, 11, 43, h.k, "C.Fis. ", true);
    p[15];
    p[17].at(55, h.date).at(66, h.number).at(72, "/").at(73, "2026").at(78, "0" + std::to_string(form));
    p[19].at(5, h.agent).at(9, h.order).at(16, h.orderDate).at(32, pad(h.k.vat, 16)).at(64, pad("Vendita", 14));
    p[21].at(0, h.payCode).at(5, pad(h.payment, 35));
    if (form == 1) {
        p[19].code(C);
        p[21].at(64, pad(h.bank, 40)).at(107, pad(h.iban, 27));
    } else {
        p[21].at(50, "").code(C).at(51, h.bank28() + sp(4) + pad(h.abi, 5) + "  " + pad(h.cab, 5));
    }
    p[23];
}

void notes(Page& p, const std::string& ese1) {
    p[49].code(N).at(35, pad(ese1, 44));
    p[50].at(35, sp(44));
    p[51].at(35, sp(44));
}

Page invoice1() {
    Page p;
    heading(p, kInvoice1, 1);
    rowU(p[24], "001A", "VITE-M6-INOX-", "Viti inox M6x40", "PZ",
         {"    100,000", "        0,25", "10,00", " 5,00", "        21,37", "22"});
    p[25].at(23, pad("confezione da 100", 34));
    rowU(p[26], "002A", "TRAPANO01    ", "Trapano a percussione", "PZ",
         {"      2,000", "       89,90", "", "", "       179,80", "22"});
    rowU(p[27], "003A", "LIBRO01      ", "Manuale tecnico", "PZ",
         {"      1,000", "       15,00", "", "", "        15,00", "04"});
    rowU(p[28], "004C", sp(13), "Consegna al cantiere", "");
    rowU(p[29], "005A", "BOLLO        ", "Imposta di bollo", "",
         {"      1,000", "        2,00", "", "", "         2,00", "E15"});
    // The lump sum prints and counts its price.
    rowU(p[30], "006A", "SERV01       ", "Servizio esente", "", {"", "       50,00", "", "", "        50,00", "N1"});
    // A row brought from an order without quantity counts as quantity 1.
    rowU(p[31], "007A", "ORD-ROW      ", "Riga d'ordine non evasa", "PZ",
         {"", "       10,00", "", "", "        10,00", "22"});
    rowU(p[32], "008A", "CAVO3X       ", "Cavo elettrico 3x2.5", "MT",
         {"     12,500", "        1,20", "", " 5,00", "        14,25", "10"});
    // The invoice's due dates on one line; the accompanying invoice's not.
    p[34].at(0, "Scadenza:").at(10, "        172,89").at(25, "30-04-2026").at(36, "        185,10").at(51, "31-05-2026");
    p[34].code(c).code(N);
    p[43].at(3, "      240,42").at(25, "        4,38").at(39, "       10,00").at(65, "        4,00");
    p[45].at(3, "      225,17").at(16, "22").at(19, "       49,54");
    p[46].at(3, "       14,25").at(16, "10").at(19, "        1,43");
    p[47].at(3, "       15,00").at(16, "04").at(19, "        0,60");
    notes(p, "Contributo ambientale assolto");
    p[53].at(3, "      254,42").at(18, "       51,57").at(31, "       50,00").at(59, "   2,00").at(67, "       357,99");
    p[60].at(66, "       357,99").code(N);
    p[61].at(0, " Rif.Ddt   : ");
    p[62].code(C).at(0, "00101 02-03-26/00102 04-03-26/00103 06-03-26/00104 08-03-26/00105 10-03-26/");
    p[63].code(N);
    return p;
}

void article(ExpectedLine& l, int i) {
    rowU(l, base::StrZero(i + 1, 3) + "A", "ART" + base::StrZero(i, 3) + sp(7), "Articolo n. " + base::StrZero(i, 2), "PZ",
         {"      1,000", "       10,00", "", "", "        10,00", "10"});
}

std::vector<Page> invoice3() {
    Page one, two;
    heading(one, kInvoice3, 1);
    // Rows on lines 24 to 41: past line 40 with rows to come, a new form.
    for (int i = 1; i <= 18; ++i) article(one[23 + i], i);
    one[41].code(N);
    heading(two, kInvoice3, 2);
    for (int i = 19; i <= 30; ++i) article(two[i + 5], i);
    two[35].code(c).code(N);
    two[43].at(3, "      300,00").at(25, "        0,00").at(39, "        0,00").at(65, "        0,00");
    two[45].at(3, "      300,00").at(16, "10").at(19, "       30,00");
    notes(two, "");
    two[53].at(3, "      300,00").at(18, "       30,00").at(31, "        0,00").at(59, "   0,00").at(67, "       330,00");
    two[60].at(66, "       330,00").code(N);
    two[61].code(C).code(N);
    return {one, two};
}

} // namespace

TEST_F(InvoicePrintTest, SinglePrePrintedFormU) {
    std::vector<Page> pages{invoice1()};
    for (const Page& p : invoice3()) pages.push_back(p);
    expectPrint(printInvoices("U"), document(pages));
}
