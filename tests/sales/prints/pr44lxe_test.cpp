// The transport document with prices "L" byte for byte: the full article
// code, whole and fractional quantities, prices with four decimals, the two
// discounts, the weight in whole units.
#include "ddt_fixture.hpp"

using namespace printtest;

namespace {

// Writes quantity and price unconditionally and does not pad the head, so a row without them must
// pass 9 and 10 blanks, and each head must be 25 characters: item, type letter, space and a
// 20-wide code.
void rowL(ExpectedLine& l, const std::string& head, const std::string& descr, const std::string& um,
          const std::string& qty, const std::string& price) {
    l.at(0, head).at(34, pad(descr, 34)).at(94, pad(um, 2)).at(100, qty).at(110, price);
}

Page ddt101() {
    Page p;
    firmHeading(p, false);
    p[9].code(N);
    p[15].at(0, pad("Cantiere Rossi", 37)).at(43, pad(kRossi.name, 37));
    p[16].at(0, pad("Via Cantiere 5", 30)).at(43, pad(kRossi.street, 30));
    p[17].at(0, pad("Treviglio BG", 43)).at(43, kRossi.town);
    p[18].at(43, "P.IVA  " + pad(kRossi.vat, 16));
    p[19].at(43, "C.Fis. " + pad(kRossi.fiscal, 16));
    p[22].at(0, "000045").at(12, "01-03-2026").at(37, pad("Franco", 10) + sp(9) + "10-03-2026  000101   01");
    // The date and number are two blanks apart here, one on form "B", so the two expected pages
    // can't share this line.
    p[26].at(24, "A01" + sp(33) + pad("Vendita", 20));
    p[30].code(C);
    rowL(p[31], "001A VITE-M6-INOX-40MM-XL", "Viti inox M6x40", "PZ", "      100", "    0,2500");
    // The discounts stand outside rowL because only this row has them.
    p[31].at(126, "10").at(129, "+").at(131, " 5");
    p[32].at(37, pad("confezione da 100", 34));
    rowL(p[33], "002C " + sp(20), "Consegna al cantiere", "", sp(9), sp(10));
    rowL(p[34], "004A " + pad("LIBRO01", 20), "Manuale tecnico", "PZ", sp(9), sp(10));
    // A fractional quantity shows three decimals, a whole one such as 100 none; both fill 9
    // columns.
    rowL(p[35], "005A " + pad("CAVO3X", 20), "Cavo elettrico 3x2.5", "MT", "   12,500", "    1,2000");
    p[36].at(37, pad("matassa", 34)).code(N);
    // The weight of 12.50 is rounded up to 13 on this form.
    p[57].at(0, "X").at(33, pad("Scatole", 15)).at(63, "003").at(69, "   13");
    p[61].at(0, pad("Corriere Veloce Spa", 44) + "  05-03-2026 08/30");
    return p;
}

} // namespace

TEST_F(DdtPrintTest, PricesAndDiscountsL) {
    expectPrint(printDdt("L"), document({ddt101()}));
}
