// The pre-printed transport-document form "B" byte for byte: the
// destination's own VAT number, the party's numbers at their columns, the
// document boxes, the goods in condensed pitch, the carrier's mark.
#include "ddt_fixture.hpp"

using namespace printtest;

namespace {

Page ddt101() {
    Page p;
    firmHeading(p, false);
    p[9].code(N);
    p[14].at(0, "C ROSSI   ").at(43, "C ROSSI   ");
    p[15].at(0, pad("Cantiere Rossi", 37)).at(43, pad(kRossi.name, 37));
    p[16].at(0, pad("Via Cantiere 5", 30)).at(43, pad(kRossi.street, 30));
    p[17].at(0, "Treviglio BG").at(43, kRossi.town);
    p[18].at(0, pad("P.I.12312312312", 42) + " P.IVA  " + pad(kRossi.vat, 16));
    // No tax code of the destination: its columns stay blank.
    p[19].at(0, sp(42) + " C.Fis. " + pad(kRossi.fiscal, 16));
    p[22].at(0, "000045").at(12, "01-03-2026").at(37, pad("Franco", 10) + sp(9) + "10-03-2026 000101   01");
    p[26].at(24, "A01" + sp(32) + pad("Vendita", 20));
    p[30].code(C);
    p[31].at(0, "001A VITE-M6-INOX-").at(35, pad("Viti inox M6x40", 34)).at(103, "PZ").at(112, "    100,000");
    p[32].at(35, pad("confezione da 100", 34));
    p[33].at(0, "002C " + sp(13)).at(35, pad("Consegna al cantiere", 34)).at(103, "  ");
    p[34].at(0, "004A LIBRO01      ").at(35, pad("Manuale tecnico", 34)).at(103, "PZ");
    p[35].at(0, "005A CAVO3X       ").at(35, pad("Cavo elettrico 3x2.5", 34)).at(103, "MT").at(112, "     12,500");
    p[36].at(35, pad("matassa", 34)).code(N);
    p[56].at(0, "X").at(33, pad("Scatole", 15)).at(63, "003").at(69, "   12.50");
    p[58].at(0, pad("Corriere Veloce Spa", 44) + "  05-03-2026 08/30");
    p[59].at(0, sp(44));
    p[60].at(0, sp(44));
    return p;
}

} // namespace

TEST_F(DdtPrintTest, PrePrintedFormB) {
    expectPrint(printDdt("B"), document({ddt101()}));
}
