// The plain-paper transport document "C" byte for byte: the heading, the
// destination beside the consignee, the goods with their extra lines (the
// order row not delivered left out), the foot on line 53 on; forty rows over
// two pages; the glazier measures; the heading left blank by STAMPSN.
#include "ddt_fixture.hpp"

using namespace printtest;

namespace {

// The heading values of one document, the same on each of its pages. Party, number and dates are
// written as given, so they must come at full width; the other texts are padded by pageTop.
struct Top {
    std::string party, dest, destStreet, destTown, number, date, agent, resa, order, orderDate, causal;
};

void pageTop(Page& p, const Top& t, const Customer& k, int pagx) {
    if (pagx == 1) p[11].code(N);
    p[11].cr().at(40, dashes(38));
    p[12].at(0, "Luogo di Destinazione                      Cessionario : Domicilio o Residenza");
    p[13].at(0, t.party).at(43, t.party);
    p[14].at(0, pad(t.dest, 37)).at(43, pad(k.name, 37));
    p[15].at(0, pad(t.destStreet, 30)).at(43, pad(k.street, 30));
    p[16].at(0, pad(t.destTown, 43)).at(43, k.town);
    p[17].at(43, "P.IVA  " + pad(k.vat, 16));
    // Without a tax code the whole line is left out, label included.
    if (!k.fiscal.empty()) p[18].at(43, "C.Fis. " + pad(k.fiscal, 16));
    p[19].at(0, dashes(36)).at(40, dashes(38));
    p[20].at(1, "Documento N. " + t.number + "  del " + t.date + "  Pag. 0" + std::to_string(pagx) +
                    "   AGENTE: " + pad(t.agent, 3) + "  PORTO: " + pad(t.resa, 10));
    p[21].at(0, " NUM.ORDINE :" + pad(t.order, 6)).at(22, "DATA ORDINE : " + t.orderDate).at(48, "CAUSALE : " + pad(t.causal, 20));
    p[23].at(0, dashes(80));
    p[24].at(0, " Natura, qualita' e quantita' dei beni : ");
    p[25].at(0, dashes(80));
}

void foot(Page& p, const std::string& carrierWord, int vettCol, const std::string& vettore, const std::string& look,
          const std::string& colli, const std::string& peso) {
    p[54].at(0, dashes(80));
    p[55].at(0, "Incaricato del trasporto:");
    if (!carrierWord.empty()) p[55].at(26, carrierWord);
    p[55].at(vettCol, pad(vettore, 44));
    p[56].at(0, "Aspetto Beni: " + pad(look, 15)).at(41, "N.colli : " + colli).at(57, "Peso Kg:").at(66, peso);
    p[57].at(0, "Data e ora del ritiro : 05-03-2026 08/30");
    p[59].at(32, "Firma del conducente  : ______________________ ");
    p[61].at(32, "Firma del cessionario : ______________________ ");
}

// Filled by position, so the order must follow the fields of Top.
const Top kTop101{"C ROSSI   ", "Cantiere Rossi", "Via Cantiere 5", "Treviglio BG", "000101", "10-03-2026", "A01",
                  "Franco",     "000045",         "01-03-2026",     "Vendita"};

Page ddt101(bool vetrai) {
    Page p;
    firmHeading(p, true);
    pageTop(p, kTop101, kRossi, 1);
    p[26].at(0, "VITE-M6-INOX-").at(14, pad("Viti inox M6x40", 34)).at(49, "PZ");
    // The three measures take columns 52 to 68, so the quantity moves to 70 and drops from three
    // decimals to two.
    if (vetrai) p[26].at(52, "120,5").at(58, " 80,0").at(64, "  4,0").at(70, "   100,00");
    else p[26].at(52, "    100,000");
    p[27].at(14, pad("confezione da 100", 34));
    p[28].at(0, sp(13)).at(14, pad("Consegna al cantiere", 34)).at(49, "  ");
    if (vetrai) p[28].at(52, "  0,0").at(58, "  0,0").at(64, "  0,0");
    // The order row without quantity is left out; the article without one
    // prints without it.
    p[29].at(0, "LIBRO01      ").at(14, pad("Manuale tecnico", 34)).at(49, "PZ");
    // Measures print as zeros even where the row has none, while a missing quantity leaves its
    // column empty.
    if (vetrai) p[29].at(52, "  0,0").at(58, "  0,0").at(64, "  0,0");
    p[30].at(0, "CAVO3X       ").at(14, pad("Cavo elettrico 3x2.5", 34)).at(49, "MT");
    if (vetrai) p[30].at(52, "  0,0").at(58, "  0,0").at(64, "  0,0").at(70, "    12,50");
    else p[30].at(52, "     12,500");
    p[31].at(14, pad("matassa", 34));
    p[32].at(14, pad("SN-0001", 30)).code(N);
    foot(p, "Vettore", 35, "Corriere Veloce Spa", "Scatole", "003", "   12.50");
    return p;
}

} // namespace

TEST_F(DdtPrintTest, PlainPaperDdt) {
    expectPrint(printDdt("C"), document({ddt101(false)}));
}

TEST_F(DdtPrintTest, PlainPaperDdtWithGlazierMeasures) {
    firm({{"VETRAI", "S"}});
    expectPrint(printDdt("C"), document({ddt101(true)}));
}

TEST_F(DdtPrintTest, PlainPaperDdtOverTwoPagesWithoutHeading) {
    company({{"STAMPSN", "N"}, {"MODSTA", "C"}});
    const Top top{"C VERDI   ", "", "", "", "000102", "12-03-2026", "", "", "", "  -  -    ", "Reso"};
    Page one, two;
    // Indexing a line without writing to it leaves it blank on the expected page.
    for (Page* p : {&one, &two})
        for (int l = 1; l <= 11; ++l) (*p)[l];
    pageTop(one, top, kVerdi, 1);
    const auto article = [](ExpectedLine& l, int i) {
        l.at(0, pad("ART" + base::StrZero(i, 3), 13)).at(14, pad("Articolo n. " + base::StrZero(i, 2), 34)).at(49, "PZ");
        l.at(52, "      1,000");
    };
    // Rows from 2 on print from the first; a row that ends below line 52
    // sends the rest to the next page.
    for (int i = 1; i <= 28; ++i) article(one[25 + i], i);
    one[53].code(N);
    pageTop(two, top, kVerdi, 2);
    for (int i = 29; i <= 40; ++i) article(two[i - 3], i);
    two[37].code(N);
    // With no carrier, parcels or weight, the labels still print, with "000" and 0.00 as values.
    foot(two, "", 27, "", "", "000", "    0.00");
    expectPrint(printDdt("C", "102"), document({one, two}));
}
