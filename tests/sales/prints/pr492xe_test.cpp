// The invoices with withholding tax and the professionals' invoices, on plain
// paper byte for byte from their dialogs, and their HTML pages.
#include "prints_fixture.hpp"
#include "sales/prints/html_pages.hpp"

using namespace printtest;

namespace {

const Customer kBianchi{"BIANCHI", "Studio Bianchi", "Via Po 5", "Torino TO", "12345678901", "", ""};
constexpr const char* kHeading =
    "Cod.Articolo    Descrizione                        UM      Qta       Prezzo Unit.      Sconto         Imponibile  C.Iva";
// One byte for each column: at() advances by the size of the text, so a rule made of multi-byte
// characters would upset the columns after it.
const std::string kRule36(36, static_cast<char>(196)), kRule80(80, static_cast<char>(196));

} // namespace

// Adds customer BIANCHI with invoices 9 and 10 to the world of InvoicePrintTest, one for each of
// the two prints.
class WithholdingPrintTest : public InvoicePrintTest {
protected:
    void SetUp() override {
        InvoicePrintTest::SetUp();
        bianchi("Studio Bianchi");
        // The withholding print's own example, and the professionals'.
        appendRows("Q_FATTUR",
                   {header("2026", "000009", {{"DAT_FAT", day(10, 4)}, {"CODICE", "BIANCHI"}, {"COD_PAG", "RB3"},
                                              {"SPESEBA", 2.0}, {"SPESETR", 10.0}, {"RITEPERC", 20.0},
                                              {"TRASPOR", "Prestazione"}, {"BANAPPO", "Banca Sella"}}),
                    header("2026", "000010", {{"DAT_FAT", day(12, 4)}, {"CODICE", "BIANCHI"}, {"COD_PAG", "RIM"},
                                              {"TRASPOR", "Prestazione"}, {"BANAPPO", "Banca Sella"}})});
        // PROG and CASSA have a price and no quantity, so they count as lump sums. The <, > and &
        // in the description of CONS have to reach the text print unchanged.
        appendRows("Q_RIFATT",
                   {line("2026", "000009", 1, {{"COD_ART", "PROG"}, {"DESCRIZ", "Progettazione"}, {"PREZZO", 1000},
                                               {"COD_IVA", "20"}}),
                    line("2026", "000009", 2, {{"COD_ART", "BOLLO"}, {"DESCRIZ", "Imposta di bollo"}, {"QUANTIT", 1},
                                               {"PREZZO", 2}, {"COD_IVA", "E15"}}),
                    line("2026", "000010", 1, {{"COD_ART", "CONS"}, {"DESCRIZ", "Consulenza <tecnica> & rilievi"},
                                               {"QUANTIT", 2}, {"PREZZO", 500}, {"COD_IVA", "22"}}),
                    line("2026", "000010", 2, {{"COD_ART", "CASSA"}, {"DESCRIZ", "Contributo cassa 4%"},
                                               {"PREZZO", 40}, {"COD_IVA", "N1"}})});
        // The base SetUp() settled its own invoices before these two existed. This second run
        // stores their totals and, as they have no due rows yet, plans them from the payment
        // terms: three for RB3, which the print then shows.
        settleBooks();
    }

};

TEST_F(WithholdingPrintTest, WithholdingInvoiceOnPlainPaper) {
    Page p;
    firmHeading(p, true);
    p[11].code(N);
    customerBox(p, kBianchi);
    p[19].at(0, "FATTURA N.:000009   DEL 10-04-2026  PAGINA : 01   AGENTE :    ");
    p[20].at(0, "NUM.ORDINE:" + sp(6)).at(20, "DATA ORDINE :   -  -    ").at(50, "CAUSALE: ").at(59, pad("Prestazione", 20));
    // Both codes are in the printed bytes, so both are expected.
    p[22].code(C).code(C);
    rowHeading(p, 23, kHeading);
    rowC(p[26], "PROG" + sp(9), "Progettazione", "", "", "     1000,00", "", "", "      1000,00", "20");
    rowC(p[27], "BOLLO" + sp(8), "Imposta di bollo", "", "      1,000", "        2,00", "", "", "         2,00", "E15");
    // Its three instalments, due on the dates its terms give.
    p[29].at(0, "Scadenza:");
    // Ri.Ba. 30/60/90 from 10 April: the ends of May, June and July.
    const char* scadenze[] = {"31-05-2026", "30-06-2026", "31-07-2026"};
    // Each pair takes 26 columns: 14 for the amount, a space, 10 for the date and a space. The
    // invoice total of 1021,20 in three equal parts gives 340,40.
    for (int i = 0; i < 3; ++i) p[29].at(10 + 26 * i, "        340,40").at(25 + 26 * i, scadenze[i]);
    p[30].code(c).code(N);
    p[48].code(N);
    p[49].at(0, dashes(79));
    p[50].at(0, " Imponibile Merce      Imposta   C.Iva Descrizione Iva");
    // 1000,00 of PROG, 6,00 of bank charges and 10,00 of transport make 1016,00; 20% of that is
    // 203,20. The stamp duty has its own line at no VAT.
    p[51].at(5, "     1016,00").at(18, "      203,20").at(35, "20 ").at(39, pad("Iva 20%", 35));
    p[52].at(5, "        2,00").at(18, "        0,00").at(35, "E15").at(39, pad("Esente art.15", 35));
    // Bank charges 2 x 3 instalments; the withholding on the taxable with the charges.
    p[54].at(1, "Spese bolli :").at(16, "       2,00").at(29, "T.Sconto :").at(41, "        0,00");
    // 200,00 is 20% of the 1000,00 of PROG.
    p[54].at(57, "Ritenuta :").at(68, "     200,00");
    p[55].at(0, " Spese Banca :").at(16, "       6,00").at(29, "Trasporto:").at(41, "       10,00");
    p[55].at(57, "T.Esente :").at(68, "       0,00");
    p[57].at(1, "T.Imponibile:").at(15, "     1016,00").at(29, "T.Imposta:").at(41, "      203,20");
    // 1016,00 + 203,20 + 2,00 of stamp duty - 200,00 withheld = 1021,20.
    p[57].at(57, "T.Fattura:").at(67, "     1021,20").code(N);
    p[59].at(1, "PAGAMENTO : " + pad("Ri.Ba. 30/60/90 gg", 35));
    p[60].at(1, "BANCA D'APPOGGIO : " + pad("Banca Sella", 28));
    p[61].code(N);
    // Empty texts still print as 44 spaces each, so these lines are not bare line ends.
    for (int l = 62; l <= 64; ++l) p[l].at(1, sp(44));
    p[64].code(N);
    // This dialog does not ask for the rate, hence false: no extra Enter is queued before the form
    // letter. The 20% is in the invoice's RITEPERC.
    withholdingDialog("pr492xe", "9", "9", "C", false);
    expectPrint(file("FILE007.TXT"), document({p}));
}

TEST_F(WithholdingPrintTest, ProfessionalInvoiceOnPlainPaper) {
    Page p;
    const std::vector<std::string> heading{kRule36,
                                           "{B}" + pad("Ferramenta Bianchi", 35) + "{b}",
                                           pad("Utensileria", 30),
                                           pad("Via Roma 1", 40),
                                           "Milano MI",
                                           "Partita Iva " + pad("01234567890", 13),
                                           pad("Uffici: Via Po 2", 35),
                                           "C.C.I.A.A.  " + pad("MI-123456", 15),
                                           "",
                                           kRule36};
    for (std::size_t i = 0; i < heading.size(); ++i) p[static_cast<int>(i) + 1].code(N).at(0, heading[i]).code(n);
    p[10].code(N).cr().at(40, kRule36);
    const std::vector<std::string> box{"SPETT.LE", pad("Studio Bianchi", 37), pad("Via Po 5", 30), "Torino TO",
                                       "P.IVA  " + pad("12345678901", 16), kRule36};
    for (std::size_t i = 0; i < box.size(); ++i) p[11 + static_cast<int>(i)].at(40, box[i]);
    p[19].at(0, "FATTURA N. 000010   DEL 12-04-2026  PAGINA : 01");
    p[20].at(0, "NUM.ORDINE " + sp(6)).at(20, "DATA ORDINE :   -  -    ").at(51, "CAUSALE  : Prestazione   ");
    p[21].code(c);
    p[22].at(0, kRule80);
    p[23].at(0, "Cod.Art.     Descrizione                        UM   Qta    Prezzo Un. %Sc C.Iva");
    p[24].at(0, kRule80).code(N);
    // The quantity counts: 2 x 500 at the row's own 22%.
    p[25].at(0, pad("CONS", 20)).at(20, pad("Consulenza <tecnica> & rilievi", 34)).at(55, "  ").at(57, "    2,000");
    p[25].at(67, "    500,00").at(84, "22 ");
    // With no quantity, column 57 stays blank and the price counts once, as 40,00.
    p[26].at(0, pad("CASSA", 20)).at(20, pad("Contributo cassa 4%", 34)).at(55, "  ").at(67, "     40,00").at(84, "N1 ");
    p[26].code(c).code(N);
    p[51].at(0, kRule80);
    // 1000,00 of CONS and 40,00 of CASSA; the VAT shown is 22% of the whole 1.040,00.
    p[52].at(1, "Tot.Imponibile :").at(17, "  1.040,00").at(29, "Tot.Iva :").at(38, "    228,80");
    p[52].at(50, "Totale 4%    :").at(64, "     40,00");
    // 20% of 1.040,00 is 208,00, and 1.040,00 + 228,80 - 208,00 leaves 1.060,80 to pay.
    p[54].at(24, "Tot.Ritenuta :").at(38, "    208,00").at(50, "Tot.a pagare :").at(64, "  1.060,80").code(N);
    p[57].at(1, "PAGAMENTO : " + pad("Rimessa diretta", 35));
    p[58].at(1, "BANCA D'APPOGGIO : " + pad("Banca Sella", 28)).code(N);
    for (int l = 60; l <= 62; ++l) p[l].at(1, sp(44));
    p[62].code(N);
    // Here the dialog asks for the withholding rate, so true queues the Enter that keeps the
    // proposed 20.
    withholdingDialog("pr492xep", "10", "10", "C", true);
    expectPrint(file("FILE007.TXT"), document({p}));
}

TEST_F(WithholdingPrintTest, ProfessionalInvoiceBreaksItsPages) {
    // Invoice 3 has thirty rows: 26 on the first page, 4 on the second.
    withholdingDialog("pr492xep", "3", "3", "C", true);
    const std::string out = file("FILE007.TXT");
    std::vector<std::string> pages;
    std::size_t from = 0;
    // A page is stored when its closing form feed is found. The print ends with one, so the last
    // page counts too, and anything after it would be left out.
    for (std::size_t ff; (ff = out.find('\f', from)) != std::string::npos; from = ff + 1)
        pages.push_back(out.substr(from, ff - from));
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_NE(pages[0].find("PAGINA : 01"), std::string::npos);
    EXPECT_NE(pages[0].find("Articolo n. 26"), std::string::npos);
    EXPECT_EQ(pages[0].find("Articolo n. 27"), std::string::npos);
    // The totals belong to the last page.
    EXPECT_EQ(pages[0].find("Tot.Imponibile"), std::string::npos);
    EXPECT_NE(pages[1].find("PAGINA : 02"), std::string::npos);
    EXPECT_NE(pages[1].find("Articolo n. 30"), std::string::npos);
    // 30 x 10 at 10%, withholding 20.
    EXPECT_NE(pages[1].find("Tot.Imponibile :    300,00"), std::string::npos);
    EXPECT_NE(pages[1].find("Tot.Iva :     30,00"), std::string::npos);
    // 300,00 + 30,00 of VAT - 60,00 withheld, which is 20% of 300,00.
    EXPECT_NE(pages[1].find("Tot.a pagare :    270,00"), std::string::npos);
}
