// The single pre-printed transport-document form "U" byte for byte: the
// heading's tick on line 3, the rows with price, discounts, amount and VAT
// code when the firm prints prices, only the quantity when it does not.
#include "ddt_fixture.hpp"

using namespace printtest;

namespace {

// The flag changes only the columns from 85 on, in the two rows that have a quantity. Everything
// else must be identical with and without prices.
Page ddt101(bool prices) {
    Page p;
    p[1].code(N).code("{B}").at(0, pad("Ferramenta Bianchi", 35)).code("{b}").code(n);
    normLine(p[2], pad("Utensileria", 30));
    // The tick follows the street padded to 35, so a shorter street does not move it.
    normLine(p[3], pad("Via Roma 1", 35) + " X");
    normLine(p[4], "Milano MI");
    normLine(p[5], "Partita Iva " + pad("01234567890", 13));
    normLine(p[6], pad("Uffici: Via Po 2", 35));
    normLine(p[7], "C.C.I.A.A.  " + pad("MI-123456", 15));
    normLine(p[8], pad("Reg.Imprese MI 123", 35));
    p[8].code(N);
    p[10].at(0, "C ROSSI   ").at(43, "C ROSSI   ");
    p[11].at(0, pad("Cantiere Rossi", 37)).at(43, pad(kRossi.name, 37));
    p[12].at(0, pad("Via Cantiere 5", 30)).at(43, pad(kRossi.street, 30));
    p[13].at(0, pad("Treviglio BG", 43)).at(43, kRossi.town);
    p[14].at(43, "P.IVA  " + pad(kRossi.vat, 16));
    p[15].at(43, "C.Fis. " + pad(kRossi.fiscal, 16));
    p[17].at(57, "10-03-2026").at(68, "000101").at(78, "01");
    p[19].at(5, "A01").at(9, "000045").at(16, "01-03-2026").at(49, pad("Franco", 10)).at(64, pad("Vendita", 14));
    p[21].at(0, "RB2").at(5, pad("Ri.Ba. 30/60 gg", 35));
    p[23].code(C);
    p[24].at(0, "001A VITE-M6-INOX-").at(23, pad("Viti inox M6x40", 34)).at(61, "PZ").at(71, "    100,000");
    // 100 x 0,25 less 10% and then 5% is 21,375, shown as 21,37.
    if (prices) p[24].at(85, "         0,25").at(102, "10,00").at(107, "+ 5,00").at(117, "        21,37").at(133, "22 ");
    p[25].at(23, pad("confezione da 100", 34));
    // Rows without quantity stop at their unit.
    p[26].at(0, "002C " + sp(13)).at(23, pad("Consegna al cantiere", 34)).at(61, "  ");
    // The item numbers go from 002 to 004: a row left out of the print keeps its number and the
    // rest are not renumbered.
    p[27].at(0, "004A LIBRO01      ").at(23, pad("Manuale tecnico", 34)).at(61, "PZ");
    p[28].at(0, "005A CAVO3X       ").at(23, pad("Cavo elettrico 3x2.5", 34)).at(61, "MT").at(71, "     12,500");
    // 12,5 x 1,20 is 15,00. With no discount, columns 102 and 107 stay untouched.
    if (prices) p[28].at(85, "         1,20").at(117, "        15,00").at(133, "10 ");
    p[29].at(23, pad("matassa", 34));
    p[53].code(N);
    p[56].at(19, "X").at(33, pad("Scatole", 15)).at(50, "003").at(56, "   12.50").code(C);
    p[58].at(0, pad("Corriere Veloce Spa", 44) + sp(19) + "05-03-2026" + sp(5) + "08/30").code(N);
    p[59];
    return p;
}

} // namespace

// Prints the same document twice, setting PRZDDT before each run. The trace tells which of the two
// settings failed.
TEST_F(DdtPrintTest, SinglePrePrintedFormU) {
    for (const bool prices : {true, false}) {
        SCOPED_TRACE(prices);
        firm({{"PRZDDT", prices ? "S" : "N"}});
        expectPrint(printDdt("U"), document({ddt101(prices)}));
    }
}
