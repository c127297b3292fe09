// The euro layout "E" byte for byte: the lire invoice of 1999 (prices, row
// amounts, charges and due dates divided by 1936.27, a due amount too large
// for its picture), and an invoice of 2001 over two pages with the headings of
// a later page; an invoice of the euro years is refused.
#include "prints_fixture.hpp"

using namespace printtest;

namespace {

constexpr const char* kHeading =
    "Cod.Articolo    Descrizione                        UM      Qta       Prezzo Euro       Sconto         Imponibile  C.Iva";

void rowE(ExpectedLine& l, const std::string& code13, const std::string& descr, const std::string& um,
          const std::string& qty, const std::string& price, const std::string& sc, const std::string& sc2,
          const std::string& amount, const std::string& vat) {
    l.at(0, code13).at(14, "|").at(15, pad(descr, 34)).at(50, "|").at(51, pad(um, 2)).at(54, "|");
    if (!qty.empty()) l.at(55, qty);
    l.at(67, "|").at(68, price).at(83, "|");
    if (!sc.empty()) l.at(84, sc);
    if (!sc2.empty()) l.at(95, sc2);
    l.at(98, "|").at(99, amount).at(114, "|").at(115, pad(vat, 3)).at(118, "|");
}

// Summary, totals, payment and notes from line 49 with one VAT code.
void foot(Page& p, const std::string& base, const std::string& vat, const std::string& code, const std::string& des,
          const std::vector<std::string>& totals, const std::string& payment, const std::string& bank) {
    p[48].code(N);
    p[49].at(0, dashes(80));
    p[50].at(0, " Imponibile Merce      Imposta   C.Iva Descrizione Iva");
    p[51].at(7, base).at(20, vat).at(35, pad(code, 3)).at(39, pad(des, 35));
    p[53].at(1, "Spese bolli :").at(15, totals[0]).at(27, "T.Sconto :").at(41, totals[1]);
    p[54].at(0, " Spese Banca :").at(15, totals[2]).at(27, "Trasporto:").at(41, totals[3]);
    p[54].at(58, "T.Esente :").at(69, totals[4]);
    p[56].at(1, "T.Imponibile:").at(15, totals[5]).at(27, "T.Imposta:").at(41, totals[6]);
    p[56].at(58, "Tot.Euro :").at(69, totals[7]);
    p[57].code(N).code(N);
    p[58].at(1, "PAGAMENTO : " + pad(payment, 35));
    p[59].at(1, "BANCA D'APPOGGIO : " + pad(bank, 28));
    p[60].code(N);
    for (int l = 61; l <= 63; ++l) p[l].at(1, sp(44));
    p[63].code(N);
}

Page lireInvoice() {
    Page p;
    firmHeading(p, true);
    p[11].code(N);
    customerBox(p, kRossi);
    p[19].at(0, "FATTURA EURO N.:000010   DEL 10-12-1999  PAG.: 01    AGENTE : A02");
    p[20].at(0, "NUM.ORDINE     :" + sp(6)).at(25, "DATA ORDINE :   -  -    ").at(52, "CAUSALE : ").at(62, pad("Vendita", 20));
    p[21];
    p[22].code(C).code(C);
    rowHeading(p, 23, kHeading);
    // 2 x 100000 lire = 103,29 euro, less 10% (10,33).
    rowE(p[26], "PANNELLO     ", "Pannello isolante", "MQ", "      2,000", "       51,6457", "10,00", "",
         "         92,96", "20");
    // The price alone, converted.
    rowE(p[27], "POSA         ", "Posa in opera", "", "", "     1000,0000", "", "", "       1000,00", "20");
    // 25,82 less 10% (2,58) less 12,5% (2,91); the third discount without decimals.
    rowE(p[28], "TELO         ", "Telo protettivo", "PZ", "      1,000", "       25,8228", "10,00", "+13",
         "         20,33", "20");
    p[30].at(0, "Scadenza:").at(10, "  1.000,00").at(21, "31-01-2000").at(32, "***.***,**").at(43, "29-02-2000");
    p[31].code(c).code(N);
    // Bank charges 3 x 2000 lire (3,10), transport 10000 lire (5,16), each
    // with its VAT rounded apart.
    foot(p, "   1113,29", "    222,66", "20", "Iva 20%",
         {"      0,00", "     15,82", "      3,10", "      5,16", "      0,00", "   1121,55", "    224,48", "   1346,03"},
         "Ri.Ba. 30/60/90 gg", "Banca di Bergamo");
    return p;
}

void verdiLines(Page& p, int page) {
    firmHeading(p, true);
    if (page == 1) p[11].code(N);
    customerBox(p, kVerdi);
    if (page == 1) {
        p[19].at(0, "FATTURA EURO N.:000003   DEL 20-03-2001  PAG.: 01    AGENTE :    ");
        p[20].at(0, "NUM.ORDINE     :" + sp(6)).at(25, "DATA ORDINE :   -  -    ").at(52, "CAUSALE : ");
    } else {
        p[19].at(0, "FATTURA N.:000003   DEL 20-03-2001  PAGINA : 02    AGENTE :    ");
        p[20].at(0, "NUM.ORDINE:" + sp(6)).at(20, "DATA ORDINE :   -  -    ").at(51, "CAUSALE  : ");
    }
    p[20].at(62, pad("Vendita", 20));
    p[21];
}

void article(ExpectedLine& l, int i) {
    rowE(l, "ART" + base::StrZero(i, 3) + sp(7), "Articolo n. " + base::StrZero(i, 2), "PZ", "      1,000",
         "        0,0052", "", "", "          0,01", "10");
}

std::vector<Page> verdiInvoice() {
    Page one, two;
    verdiLines(one, 1);
    one[22].code(C).code(C);
    rowHeading(one, 23, kHeading);
    for (int i = 1; i <= 23; ++i) article(one[25 + i], i);
    one[48].code(N);
    verdiLines(two, 2);
    two[21].code(C);
    rowHeading(two, 22, kHeading);
    for (int i = 24; i <= 30; ++i) article(two[i + 1], i);
    two[31].code(c).code(N);
    foot(two, "      0,30", "      0,03", "10", "Iva 10%",
         {"      0,00", "      0,00", "      0,00", "      0,00", "      0,00", "      0,30", "      0,03", "      0,33"},
         "Rimessa diretta", "Banca di Como");
    return {one, two};
}

} // namespace

TEST_F(InvoicePrintTest, EuroLayoutEOfLireAmounts) {
    // The lire invoice's second due date beyond what its rows are due, for
    // an amount too large for the layout's picture (settled again below).
    table::closeAll();
    ASSERT_EQ(table::use("Q_SCARIG"), table::OpenResult::Ok);
    table::WorkArea& w = *table::current();
    for (w.goTop(); !w.eof(); w.skip(1))
        if (w.fieldGet("ANNOFAT").text() == "1999" && w.fieldGet("ITEM").number() == 2) {
            ASSERT_TRUE(w.rlock());
            w.fieldPut("IMPO", 2e9);
            w.commit();
        }
    table::closeAll();
    expectPrint(printInvoices("E", "10", "10", "1999"), document({lireInvoice()}));
    // Invoice 3 of 2026 again in 2001, the lire's last year: two pages.
    appendRows("Q_FATTUR", {header("2001", "000003",
                                   {{"DAT_FAT", day(20, 3, 2001)}, {"CODICE", "VERDI"}, {"COD_PAG", "RIM"},
                                    {"RITEPERC", 20.0}, {"TRASPOR", "Vendita"}, {"BANAPPO", "Banca di Como"}})});
    std::vector<Row> rows;
    for (int i = 1; i <= 30; ++i)
        rows.push_back(line("2001", "000003", i + 1,
                            {{"COD_ART", "ART" + base::StrZero(i, 3)}, {"DESCRIZ", "Articolo n. " + base::StrZero(i, 2)},
                             {"UNIMIS", "PZ"}, {"QUANTIT", 1}, {"PREZZO", 10}, {"COD_IVA", "10"}}));
    appendRows("Q_RIFATT", rows);
    settleBooks();  // its due date, and the lire invoice's as its rows give it
    expectPrint(printInvoices("E", "3", "3", "2001"), document(verdiInvoice()));
    // Invoice 3 of 2026 is in euro: "E" would print a thousandth of its
    // amounts. It is refused with the reason, and nothing is printed.
    std::filesystem::remove(dir_ / "FILE007.TXT");
    hl.answer(window::Answer::Ok);
    EXPECT_EQ(printInvoices("E", "3", "3"), "");
    ASSERT_FALSE(hl.messageBoxes().empty());
    EXPECT_EQ(hl.messageBoxes().back().text,
              "Il modulo \"E\" converte in euro le fatture emesse in lire\r\ne vale solo per gli anni fino al 2001.");
}
