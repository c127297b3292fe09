// Invoices on the invoice-receipt form (pr4911) byte for byte over the
// fixture, run from its own form as a clerk does: rows with their amounts
// including VAT, the rate lines of every rate used, the totals and the euro
// total to the cent. And the form's defaults and keys.
#include "prints_fixture.hpp"

using namespace printtest;

namespace {

void row(ExpectedLine& l, const std::string& item, const std::string& code, const std::string& descr,
         const std::string& um, const std::string& qty, const std::string& price, const std::string& sc,
         const std::string& sc1, const std::string& gross, const std::string& vat) {
    l.at(0, item).at(5, pad(code, 20)).at(31, pad(descr, 34)).at(68, pad(um, 2));
    if (!qty.empty()) l.at(74, qty);
    if (!price.empty()) l.at(95, price);
    if (!sc.empty()) l.at(110, sc);
    if (!sc1.empty()) l.at(115, sc1);
    if (!gross.empty()) l.at(125, gross);
    l.at(140, pad(vat, 3));
}

void heading(Page& p, const InvoiceHead& h, int page) {
    firmHeading(p, false);
    if (page == 1) p[9].code(N);
    p[9].cr().at(40, "C " + pad(h.k.code, 8));
    partyLines(p, 10, 40, h.k, "", page == 1);
    p[18].at(57, h.date).at(68, h.number).at(78, "0" + std::to_string(page));
    p[20].at(5, h.agent).at(9, h.order).at(16, h.orderDate).at(33, pad(h.k.vat, 16)).at(64, pad("Vendita", 16));
    p[22].at(0, h.payCode).at(5, pad(h.payment, 35)).at(51, h.bank28());
    p[25].code(C);
}

void foot(Page& p, const std::string& ese1) {
    p[57].at(35, pad(ese1, 44));
    p[58].at(35, sp(44));
    p[59].at(35, sp(44));
}

Page invoice1() {
    Page p;
    heading(p, kInvoice1, 1);
    row(p[26], "001A", "VITE-M6-INOX-40MM-XL", "Viti inox M6x40", "PZ", "    100,000", "         0,250", "10,00", "+ 5,00",
        "        26,071", "22");
    p[27].at(31, pad("confezione da 100", 34));
    row(p[28], "002A", "TRAPANO01", "Trapano a percussione", "PZ", "      2,000", "        89,900", "", "",
        "       219,356", "22");
    row(p[29], "003A", "LIBRO01", "Manuale tecnico", "PZ", "      1,000", "        15,000", "", "", "        15,600", "04");
    row(p[30], "004C", "", "Consegna al cantiere", "", "", "", "", "", "", "");
    row(p[31], "005A", "BOLLO", "Imposta di bollo", "", "      1,000", "         2,000", "", "", "         2,000", "E15");
    row(p[32], "006A", "SERV01", "Servizio esente", "", "", "        50,000", "", "", "        50,000", "N1");
    // The row brought from an order without quantity counts as quantity 1.
    row(p[33], "007A", "ORD-ROW", "Riga d'ordine non evasa", "PZ", "", "        10,000", "", "", "        12,200", "22");
    row(p[34], "008A", "CAVO3X", "Cavo elettrico 3x2.5", "MT", "     12,500", "         1,200", "", "+ 5,00",
        "        15,675", "10");
    p[37].at(0, "Scadenza:").at(10, "     172,89").at(22, "30-04-2026").at(33, "     185,10").at(45, "31-05-2026");
    p[37].code(c).code(N);
    p[51].at(27, "      4,38");
    // Every rate used has its line, 22% included; the amounts to the cent.
    p[53].at(5, "     225,17").at(17, "22").at(24, "     49,54");
    p[54].at(5, "      14,25").at(17, "10").at(24, "      1,43");
    p[55].at(5, "      15,00").at(17, "04").at(24, "      0,60");
    foot(p, "Contributo ambientale assolto");
    p[61].at(4, "    254,42").at(18, "     51,57").at(32, "     50,00").at(59, " 2,00");
    p[63].at(68, "     357,99");
    p[64].at(54, "Totale Euro:").at(66, "       357,99");
    p[65].at(0, " Rif.Ddt   : ");
    p[66].code(C).at(1, "000101 02-03-2026/ 000102 04-03-2026/ 000103 06-03-2026/ 000104 08-03-2026/ 000105 10-03-2026/");
    p[67].code(N);
    return p;
}

void article(ExpectedLine& l, int i) {
    row(l, base::StrZero(i + 1, 3) + "A", "ART" + base::StrZero(i, 3), "Articolo n. " + base::StrZero(i, 2), "PZ",
        "      1,000", "        10,000", "", "", "        11,000", "10");
}

std::vector<Page> invoice3() {
    Page one, two;
    heading(one, kInvoice3, 1);
    for (int i = 1; i <= 23; ++i) article(one[25 + i], i);
    one[48].code(N);
    heading(two, kInvoice3, 2);
    for (int i = 24; i <= 30; ++i) article(two[i + 2], i);
    two[32].code(c).code(N);
    two[51].at(27, "      0,00");
    two[53].at(5, "     300,00").at(17, "10").at(24, "     30,00");
    foot(two, "");
    two[61].at(4, "    300,00").at(18, "     30,00").at(32, "      0,00").at(59, " 0,00");
    two[63].at(68, "     330,00");
    two[64].at(54, "Totale Euro:").at(66, "       330,00");
    two[65].code(C).code(N);
    return {one, two};
}

} // namespace

TEST_F(InvoicePrintTest, InvoiceReceiptFormFromItsOwnForm) {
    // The year as proposed, the range typed (Enter on the last field only
    // shows the form again), PgDn prints, Esc leaves.
    keys({event::K_ENTER});
    type("1");
    keys({event::K_ENTER});
    type("3");
    keys({event::K_ENTER, event::K_PGDN, event::K_ESC});
    macro::callFunction("pr4911");
    std::vector<Page> pages{invoice1()};
    for (const Page& p : invoice3()) pages.push_back(p);
    expectPrint(file("FILE007.TXT"), document(pages));
    EXPECT_EQ(launcher.calls.size(), 1u);  // one print, shown in the viewer
    // The Esc that left the form waits for whatever has the focus next.
    const std::optional<event::Event> next = event::NextAppEvent();
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->code, event::K_ESC);
}
