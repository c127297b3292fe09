// The accompanying invoice: its dialog (defaults, the missing invoice, the
// HTML target refused, the entry screen's key put back) and the text form
// "T" byte for byte from an invoice with the rows of the invoice fixture's
// invoice 1.
#include "accompanying_fixture.hpp"
#include "print/print_vars.hpp"
#include "sales/prints/transport_prints.hpp"

using namespace printtest;

namespace {


void rowT(ExpectedLine& l, const std::string& item, const std::string& code13, const std::string& descr,
          const std::string& um, const std::string& qty = "", const std::string& price = "", const std::string& sc = "",
          const std::string& sc1 = "", const std::string& amount = "", const std::string& vat = "") {
    l.at(0, item).at(5, code13).at(23, pad(descr, 34)).at(61, pad(um, 2));
    if (!qty.empty()) l.at(71, qty);
    if (!price.empty()) l.at(87, price);
    if (!sc.empty()) l.at(103, sc);
    if (!sc1.empty()) l.at(108, sc1);
    if (!amount.empty()) l.at(118, amount);
    if (!vat.empty()) l.at(131, pad(vat, 3));
}

Page invoiceT() {
    Page p;
    // Normal pitch before the page begins, and again after its heading.
    p[0].code(N);
    formHeading8(p);
    p[8].code(N);
    p[10].at(0, "C ROSSI   ").at(43, "C ROSSI   ");
    p[11].at(0, pad("Cantiere Rossi", 37)).at(43, pad(kRossi.name, 37));
    p[12].at(0, pad("Via Cantiere 5", 30)).at(43, pad(kRossi.street, 30));
    p[13].at(0, "Treviglio BG").at(43, kRossi.town);
    p[14].at(43, "P.IVA  " + pad(kRossi.vat, 16));
    p[15].at(43, "C.Fis. " + pad(kRossi.fiscal, 16));
    p[17].at(57, "15-03-2026").at(68, "000001").at(78, "01");
    p[19].at(50, pad("Franco", 10)).at(65, "Vendita al can").code(C);
    p[21].at(0, "RB2").at(5, pad("Ri.Ba. 30/60 gg", 35)).at(64, kInvoice1.bank).at(107, kInvoice1.iban);
    rowT(p[24], "001A", "VITE-M6-INOX-", "Viti inox M6x40", "PZ", "    100,000", "        0,25", "10,00", "+ 5,00",
         "       21,37", "22");
    p[25].at(23, pad("confezione da 100", 34));
    rowT(p[26], "002A", "TRAPANO01    ", "Trapano a percussione", "PZ", "      2,000", "       89,90", "", "",
         "      179,80", "22");
    rowT(p[27], "003A", "LIBRO01      ", "Manuale tecnico", "PZ", "      1,000", "       15,00", "", "", "       15,00",
         "04");
    rowT(p[28], "004C", sp(13), "Consegna al cantiere", "");
    rowT(p[29], "005A", "BOLLO        ", "Imposta di bollo", "", "      1,000", "        2,00", "", "", "        2,00",
         "E15");
    // A lump sum without quantity shows its price and amount.
    rowT(p[30], "006A", "SERV01       ", "Servizio esente", "", "", "       50,00", "", "", "       50,00", "N1");
    // The order row not delivered counts as quantity 1, as in the stored totals.
    rowT(p[31], "007A", "ORD-ROW      ", "Riga d'ordine non evasa", "PZ", "", "       10,00", "", "", "       10,00",
         "22");
    rowT(p[32], "008A", "CAVO3X       ", "Cavo elettrico 3x2.5", "MT", "     12,500", "        1,20", "", "+ 5,00",
         "       14,25", "10");
    // The instalments of the accompanying invoice only, not the invoice's.
    p[34].at(0, "Scadenza:").at(10, "        357,99").at(25, "30-04-2026").code(c).code(N);
    p[43].at(25, "       4,38");
    p[45].at(3, "      225,17").at(16, "22").at(20, "       49,54");
    p[46].at(3, "       14,25").at(16, "10").at(20, "        1,43");
    p[47].at(3, "       15,00").at(16, "04").at(20, "        0,60");
    p[49].at(35, pad("Contributo ambientale assolto", 44));
    p[50].at(35, sp(44));
    p[51].at(35, sp(44));
    p[53].at(2, "      254,42").at(16, "       51,57").at(30, "       50,00").at(59, "  2,00").at(67, "      357,99");
    p[53].code(N);
    p[56].at(18, "X").at(32, pad("Scatole", 15)).at(49, "003").at(55, "   12").code(C);
    p[58].at(0, pad("Corriere Veloce Spa", 44)).at(63, "05-03-2026").at(78, "08/30");
    p[59].at(0, pad("Via Milano 1", 44)).code(c).at(84, "      357,99");
    return p;
}

} // namespace

TEST_F(AccompanyingPrintTest, TextFormT) {
    printAccompanying("T");
    expectPrint(file("FILE007.TXT"), document({invoiceT()}));
}

TEST_F(AccompanyingPrintTest, DialogDefaultsAndRefusals) {
    struct Case {
        const char* modsta;
        const char* letter;
    };
    for (const Case& k : {Case{"W", "G"}, Case{"X", "G"}, Case{"G", "G"}, Case{"A", "T"}, Case{" ", "T"}}) {
        SCOPED_TRACE(k.modsta);
        company({{"MODSTA", k.modsta}});
        std::string seen;
        probe([&] { seen = print::text("annofac") + print::text("num_fac") + print::text("modulo"); });
        keys({event::K_ESC});
        sales::prints::pr47xe_menu();
        EXPECT_EQ(seen, std::string("2026000001") + k.letter);
    }
    // A number without invoice is told, and the form shows the typed values again.
    std::string again;
    keys({event::K_ENTER});
    type("9");
    keys({event::K_PGDN});
    probe([&] { again = print::text("num_fac"); });
    keys({event::K_ESC});
    hl.answer(window::Answer::Ok);
    sales::prints::pr47xe_menu();
    EXPECT_EQ(again, "000009");
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].text, "Fattura Inesistente");
    EXPECT_EQ(hl.messageBoxes()[0].title, "Stampa fatture Acc.");
    EXPECT_FALSE(std::filesystem::exists(dir_ / "FILE007.TXT"));
    EXPECT_EQ(table::area("Q_FATACC")->order(), 1);
}

TEST_F(AccompanyingPrintTest, FromTheEntryScreenItsKeyIsPutBack) {
    macro::PrivateScope entry;
    entry.declare("sfflg", true);
    entry.declare("annofac", std::string("2025"));
    entry.declare("num_fac", std::string("000042"));
    std::string proposed;
    probe([&] { proposed = print::text("annofac") + print::text("num_fac"); });
    keys({event::K_ESC});
    sales::prints::pr47xe();
    // The last invoice is proposed, the screen's key comes back.
    EXPECT_EQ(proposed, "2026000001");
    EXPECT_EQ(print::text("annofac"), "2025");
    EXPECT_EQ(print::text("num_fac"), "000042");
}

TEST_F(AccompanyingPrintTest, TextFormTPrintsEveryRateAndMovesAClosingBlockThatDoesNotFit) {
    // A page of 66 lines; invoice 2 with six rates, its last row ending on
    // line 42 and its due dates two lines lower: the closing block of 19
    // lines would run past the page, so it goes on a page of its own.
    printer(66);
    appendRows("Q_TABE03", {{{"COD_IVA", "05"}, {"DES_IVA", "Iva 5%"}, {"ALI_IVA", 5}},
                            {{"COD_IVA", "21"}, {"DES_IVA", "Iva 21%"}, {"ALI_IVA", 21}}});
    appendRows("Q_FATACC", {acc("000002", {{"DAT_FAC", day(16, 3)}, {"CODICE", "VERDI"}, {"COD_PAG", "RB2"}})});
    std::vector<Row> rows;
    const char* codes[] = {"10", "04", "20", "05", "21"};
    for (int i = 1; i <= 17; ++i) {
        Row r{{"ANNOFAC", "2026"}, {"NUM_FAC", "000002"}, {"ITEM", i}, {"TIPOREG", "A"}, {"COD_ART", "A" + std::to_string(i)},
              {"DESCRIZ", "Articolo " + std::to_string(i)}, {"QUANTIT", 1}, {"PREZZO", 10},
              {"COD_IVA", i <= 5 ? codes[i - 1] : "22"}};
        if (i == 17) {
            r["DESCRI2"] = "seconda riga";
            r["DES_AGG"] = "terza riga";
        }
        rows.push_back(r);
    }
    appendRows("Q_RIFFAC", rows);
    appendRows("Q_SCARIG", {due("000002", 1, "FC", day(30, 4), 100), due("000002", 2, "FC", day(31, 5), 102.4)});
    settleBooks();
    printAccompanying("T", "2");
    const std::string out = file("FILE007.TXT");
    std::vector<std::string> pages;
    for (std::size_t from = 0, ff; (ff = out.find('\f', from)) != std::string::npos; from = ff + 1)
        pages.push_back(out.substr(from, ff - from));
    ASSERT_EQ(pages.size(), 2u) << out;
    EXPECT_NE(pages[0].find("terza riga"), std::string::npos);
    EXPECT_NE(pages[0].find("Scadenza:         100,00 30-04-2026         102,40 31-05-2026"), std::string::npos);
    EXPECT_EQ(pages[0].find("      170,00"), std::string::npos);
    // The second page under the headings: every rate, highest first, then
    // the notes and the totals below the last one.
    EXPECT_NE(pages[1].find("C VERDI   "), std::string::npos);
    std::size_t at = 0;
    for (const char* line : {"      120,00 22         26,40", "       10,00 21          2,10", "       10,00 20          2,00",
                             "       10,00 10          1,00", "       10,00 05          0,50", "       10,00 04          0,40",
                             "      170,00         32,40"}) {
        const std::size_t p = pages[1].find(line, at);
        ASSERT_NE(p, std::string::npos) << line << "\n" << pages[1];
        at = p;
    }
    EXPECT_NE(pages[1].find("      202,40", at), std::string::npos);
}
