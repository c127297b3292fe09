// The receipt print: the dialog over a range with a number missing, the
// text form byte for byte (a receipt with discounts, a comment and a lump
// sum; a receipt of 24 rows over two forms), the form showing where the run
// ended.
#include "receipt_fixture.hpp"
#include "print/print_vars.hpp"
#include "sales/prints/transport_prints.hpp"

using namespace printtest;

namespace {

void heading(Page& p) {
    p[1].code("{B}").at(0, pad("Ferramenta Bianchi", 35)).code("{b}");
    normLine(p[2], pad("Utensileria", 30));
    normLine(p[3], pad("Via Roma 1", 40));
    normLine(p[4], "Milano MI");
    normLine(p[5], "Partita Iva " + pad("01234567890", 13));
    normLine(p[6], pad("Uffici: Via Po 2", 35));
    normLine(p[7], pad("Reg.Imprese MI 123", 35));
    normLine(p[8], "C.C.I.A.A.  " + pad("MI-123456", 15));
    p[9];
}

void party(Page& p, const Customer& k, bool first) {
    p[9].cr().at(40, "C " + pad(k.code, 8));
    p[10].at(40, pad(k.name, 37));
    p[11].at(40, pad(k.street, 30));
    p[12].at(40, k.town);
    if (first && !k.fiscal.empty()) p[13].at(40, "C.Fis. " + pad(k.fiscal, 16));
}

// An empty argument leaves its column out, and at() fills the gap with spaces when the next text
// comes, so the calls go from left to right. The unit is padded even when empty: a comment row
// still ends in two spaces at column 61.
void rowR(ExpectedLine& l, const std::string& item, const std::string& code13, const std::string& descr,
          const std::string& um, const std::string& qty, const std::string& price, const std::string& sc,
          const std::string& sc1, const std::string& amount) {
    l.at(0, item).at(5, code13).at(24, pad(descr, 34)).at(61, pad(um, 2));
    if (!qty.empty()) l.at(67, qty);
    if (!price.empty()) l.at(88, price);
    if (!sc.empty()) l.at(101, sc);
    if (!sc1.empty()) l.at(106, sc1);
    if (!amount.empty()) l.at(119, amount);
}

Page receipt5() {
    Page p;
    heading(p);
    p[9].code(N);
    party(p, kRossi, true);
    p[18].at(57, "10-03-2026").at(68, "000005").at(78, "01");
    p[20].at(5, "A01").at(9, "000045").at(16, "01-03-2026").at(35, pad(kRossi.vat, 16)).at(64, "Vendita al banco");
    // The empty text at column 50 puts the spaces before {C}; the bank at column 51 then follows
    // the code after one more space.
    p[22].at(0, "RIM").at(5, pad("Rimessa diretta", 35)).at(50, "").code(C);
    p[22].at(51, pad("Banca di Como", 28) + " 05034 01600");
    // 2 x 50,00 is 100,00; 10% off leaves 90,00, and 5% off that leaves 85,50: the discounts apply
    // one after the other.
    rowR(p[26], "001A", "TRAPANO01    ", "Trapano a percussione", "PZ", "      2,000", "       50,00", "10,00",
         "+ 5,00", "        85,50");
    p[27].at(24, pad("con valigetta", 34));
    // Each discount counts, also the second one after a first of 0.
    rowR(p[28], "002A", "MARTELLO     ", "Martello", "PZ", "      2,000", "       50,00", "", "+10,00",
         "        90,00");
    rowR(p[29], "003C", sp(13), "Consegna a mano", "", "", "", "", "", "");
    // A price without quantity is a lump sum, as in the stored totals.
    rowR(p[30], "004A", "SERVIZIO     ", "Montaggio", "", "", "       50,00", "", "", "        50,00");
    p[30].code(c).code(N);
    p[50].code(N);
    // 85,50 + 90,00 + 50,00; the comment row adds nothing.
    p[64].at(68, "      225,50").code(N);
    return p;
}

std::vector<Page> receipt7() {
    Page one, two;
    const auto article = [](ExpectedLine& l, int i) {
        rowR(l, base::StrZero(i, 3) + "A", pad("ART" + base::StrZero(i, 3), 13), "Articolo n. " + base::StrZero(i, 2),
             "PZ", "      1,000", "       10,00", "", "", "        10,00");
    };
    heading(one);
    one[9].code(N);
    party(one, kVerdi, true);
    one[18].at(57, "11-03-2026").at(68, "000007").at(78, "01");
    one[20].at(5, sp(3)).at(9, sp(6)).at(16, sp(10)).at(35, pad(kVerdi.vat, 16)).at(64, sp(16));
    one[22].at(0, "RIM").at(5, pad("Rimessa diretta", 35)).at(50, "").code(C).at(51, sp(40));
    for (int i = 1; i <= 23; ++i) article(one[25 + i], i);
    one[48].code(N);
    heading(two);
    party(two, kVerdi, false);
    two[19].at(58, "11-03-2026").at(70, "000007").at(80, "02");
    two[21].at(5, sp(3)).at(10, sp(6)).at(17, sp(10)).at(36, pad(kVerdi.vat, 16)).at(68, sp(14));
    two[23].at(0, "RIM").at(5, pad("Rimessa diretta", 35)).at(51, sp(40));
    two[26].code(C);
    article(two[27], 24);
    two[27].code(c).code(N);
    two[50].code(N);
    two[64].at(68, "      240,00").code(N);
    return {one, two};
}

} // namespace

TEST_F(ReceiptPrintTest, RangeWithAMissingNumberOnTheContinuousForm) {
    std::string after;
    keys({event::K_ENTER});
    type("5");
    keys({event::K_ENTER});
    type("7");
    keys({event::K_ENTER, event::K_PGDN});
    probe([&] { after = print::text("num_ric") + "-" + print::text("num_faz"); });
    keys({event::K_ESC});
    ASSERT_TRUE(macro::findFunction("pr491xe"));
    macro::callFunction("pr491xe");
    // The missing 000006 is passed over; the form shows the end of the range.
    EXPECT_EQ(after, "000007-000007");
    // Number 6 adds no page, not even an empty one with its form feed.
    std::vector<Page> pages{receipt5()};
    for (const Page& p : receipt7()) pages.push_back(p);
    expectPrint(file("FILE007.TXT"), document(pages));
}

TEST_F(ReceiptPrintTest, DefaultsAreTheLastReceiptAndEscPrintsNothing) {
    std::string seen;
    probe([&] {
        seen = print::text("annoric") + print::text("num_ric") + print::text("num_faz") + print::text("modulo") +
               print::text("ftric") + print::text("corrispe") + "[" + print::text("cod_iva") + "]";
    });
    keys({event::K_ESC});
    sales::prints::pr491xe();
    // The values are joined in the order read; the brackets make the three blanks of cod_iva
    // visible.
    EXPECT_EQ(seen, "2026000007000007CRS[   ]");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "FILE007.TXT"));
}
