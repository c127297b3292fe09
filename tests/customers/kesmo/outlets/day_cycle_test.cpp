// A whole day of an outlet terminal, run as the clerk runs it: the day start
// takes two shipment files of head office, the movement screen sells three
// garments by barcode, lowers one's takings, spreads a lower total over the
// receipt and prints it, takes one garment back in a second movement; the
// day end writes the day file, compared byte for byte, and refuses to run
// twice.
#include "outlets_fixture.hpp"

using namespace event;
using window::Answer;

namespace {

// The same barcodes run through the shipments, the scans, the stored rows and the day file, so
// changing one here means changing the literals expected below.
const char* A = "800000000011";
const char* B = "800000000012";
const char* C = "800000000013";
const char* D = "800000000014";
const char* E = "800000000015";

} // namespace

// Its helpers only queue keystrokes: nothing reaches the screen until runProgram starts the
// movement program, so the calls must stand in the order the clerk would type.
class DayCycleTest : public OutletTest {
protected:
    void shipments() {
        // The last two arguments are price and cost, in that order; the day file writes them the
        // other way round, 40.00 before 100.00 for GIAA.
        shipment("S2600123.12", {garment("CA", A, "GIAA", 100, 40), garment("CA", B, "GIAB", 120, 50),
                                 garment("CA", C, "GIAC", 80, 30)});
        // The CA lines continue the numbering of the first file (movement 000001, items 4 and 5),
        // while the SA line of C goes into a movement of its own, 000002, with quantity -1.
        shipment("S2600124.12", {garment("CA", D, "GIAD", 99.9, 35), garment("SA", C, "GIAC", 80, 30),
                                 garment("CA", E, "GIAE", 150, 60)});
    }
    // From the key form: the movement proposed, opened.
    void newMovement() { keys({K_PGDN}); }
    void scan(const char* code) {
        type(code);
        keys({K_ENTER});
    }
};

TEST_F(DayCycleTest, AWholeDayFromTheShipmentsToTheDayFile) {
    shipments();
    // The extension is the outlet's number: this file belongs to outlet 13 and must still be in
    // the folder after outlet 12's day start, as must the day file of the 28th.
    shipment("S2600125.13", {garment("CA", "800000000099", "GIAZ", 10)});
    put("20261228.12R", "yesterday\r\n");

    hl.answer(Answer::Ok);  // "Confermi la sincronizzazione?"
    hl.answer(Answer::Ok);  // "Sincronizzazione iniziale effettuata."
    runProgram("spc_inizio_giorn");
    // A stored row reads movement, item, code, quantity, takings, the two discounts and barcode; a
    // load has no takings or discounts yet.
    EXPECT_EQ(storedRows(), (std::vector<std::string>{
                                "2026/000001 1 CA 1 0 0 0 800000000011", "2026/000001 2 CA 1 0 0 0 800000000012",
                                "2026/000001 3 CA 1 0 0 0 800000000013", "2026/000001 4 CA 1 0 0 0 800000000014",
                                "2026/000001 5 CA 1 0 0 0 800000000015", "2026/000002 1 SA -1 0 0 0 800000000013"}));
    EXPECT_FALSE(inSpc("S2600123.12"));
    EXPECT_FALSE(inSpc("S2600124.12"));
    EXPECT_TRUE(inSpc("OLD/S2600123.12"));
    EXPECT_TRUE(inSpc("OLD/S2600124.12"));
    EXPECT_TRUE(inSpc("S2600125.13"));
    EXPECT_EQ(spcFile("20261228.12R"), "yesterday\r\n");

    // Movement 000003: three sales; the second garment's takings lowered
    // from 84 to 80; the total of 220 lowered to 215 and the receipt printed.
    receiptPrinter();
    // Compared after the movement program ends, to show that neither movement raised a message
    // box.
    const std::size_t boxesBefore = boxes().size();
    newMovement();
    scan(A);
    scan(B);
    scan(D);
    // A probe is queued among the keys and looks at the screen when its turn comes. At 30 per cent
    // off the three garments come to 70 + 84 + 70 = 224, the 69.93 of D being rounded to 70.
    probe([this] {
        const std::string s = screen();
        EXPECT_NE(s.find("TOTALE CAPI:"), std::string::npos) << s;
        EXPECT_NE(s.find("  224.00"), std::string::npos) << s;
    });
    keys({K_TAB, K_TAB, K_TAB, K_TAB, K_TAB, K_UP, K_ENTER});  // the browse, on B's row
    type("80");
    keys({K_PGDN});
    probe([this] { EXPECT_NE(screen().find("  220.00"), std::string::npos) << screen(); });
    // Back out of the browse by as many steps as led into it, then on to the total, now 70 + 80 +
    // 70 = 220.
    keys({K_SH_TAB, K_SH_TAB, K_SH_TAB, K_SH_TAB, K_SH_TAB, K_PGDN});
    type("215");
    keys({K_ENTER, K_SPACE, K_PGDN});
    hl.answerPrinter(window::PrinterChoice{"Cassa", 1});
    keys({K_ESC});
    // Movement 000004: A taken back.
    newMovement();
    // The space, four fields further on, turns the movement into a return; it has to come before
    // the scan, so the focus goes back to the barcode afterwards.
    keys({K_TAB, K_TAB, K_TAB, K_TAB, K_SPACE, K_SH_TAB, K_SH_TAB, K_SH_TAB, K_SH_TAB});
    scan(A);
    keys({K_ESC, K_ESC});
    runProgram("spaccio_movimenti");
    EXPECT_EQ(boxes().size(), boxesBefore) << boxes().back();
    const std::vector<std::string> rows = storedRows();
    // The first six rows are the morning's loads. Spreading 215 over 220 gives A 68.41 and B
    // 78.18, stored as 68 and 78, and the last garment takes what remains, 69. The second discount
    // is measured from the price after the first: (70 - 68) / 70 = 2.86, (84 - 78) / 84 = 7.14, so
    // B's covers both reductions. A comes back at 70, not at the 68 it was sold for.
    EXPECT_EQ(std::vector<std::string>(rows.begin() + 6, rows.end()),
              (std::vector<std::string>{"2026/000003 1 VE -1 68 30 2.86 800000000011",
                                        "2026/000003 2 VE -1 78 30 7.14 800000000012",
                                        "2026/000003 3 VE -1 69 30 1.43 800000000014",
                                        "2026/000004 1 RE 1 -70 30 0 800000000011"}));
    // Each line gives row, column, alignment and font before the text. The receipt shows the
    // spread prices, which add up to the 215 typed.
    EXPECT_EQ(printedPage(), "1 16 C Verdana B|Kesmo Outlet Riva|\n"
                             "2 16 C Verdana|Via del Porto 4|\n"
                             "3 16 C Verdana|38066 Riva|\n"
                             "4 16 C Verdana|P.Iva: 01234567890  |\n"
                             "6 1 L Lucida Console B|Scontrino di VENDITA|\n"
                             "7 1 L Lucida Console|Articolo               Prezzo|\n"
                             "8 1 L Lucida Console|GIAA                    68.00|\n"
                             "9 1 L Lucida Console|GIAB                    78.00|\n"
                             "10 1 L Lucida Console|GIAD                    69.00|\n"
                             "11 1 L Lucida Console|=============================|\n"
                             "12 1 L Lucida Console|TOTALE:                215.00|\n"
                             "14 1 L Lucida Console|ref. Mov. n. 2026-000003|\n"
                             "15 1 L Lucida Console|Data       Ora    Negozio Op.|\n"
                             "16 1 L Lucida Console|29-12-2026 18:05       12 007|\n");

    hl.answer(Answer::Yes);  // "Vuoi inviare i dati alla casa madre?"
    hl.answer(Answer::Ok);   // "Sincronizzazione Finale effettuata."
    runProgram("spc_fine_giorn");
    // Padded to the width of their columns, 12 characters for amounts and 6 for discounts, since
    // the day file has fixed columns and no separators.
    const std::string cost40 = "       40.00", none = "        0.00", zero = "  0.00";
    // Each line is 129 bytes with its CR LF. Loads carry the shipment's date, the 28th, and sales
    // the 29th; a return has quantity 1 and negative takings.
    const std::string expected =
        "202600000120261228GIAA                SPC 2026/000001      1       40.00      100.00" + none + zero + zero +
        "12CA800000000011W26\r\n"
        "202600000120261228GIAB                SPC 2026/000001      1       50.00      120.00" + none + zero + zero +
        "12CA800000000012W26\r\n"
        "202600000120261228GIAC                SPC 2026/000001      1       30.00       80.00" + none + zero + zero +
        "12CA800000000013W26\r\n"
        "202600000120261228GIAD                SPC 2026/000001      1       35.00       99.90" + none + zero + zero +
        "12CA800000000014W26\r\n"
        "202600000120261228GIAE                SPC 2026/000001      1       60.00      150.00" + none + zero + zero +
        "12CA800000000015W26\r\n"
        "202600000220261228GIAC                SPC 2026/000002     -1       30.00       80.00" + none + zero + zero +
        "12SA800000000013W26\r\n"
        "202600000320261229GIAA                SPC 2026/000003     -1" + cost40 + "      100.00       68.00 30.00  2.86"
        "12VE800000000011W26\r\n"
        "202600000320261229GIAB                SPC 2026/000003     -1       50.00      120.00       78.00 30.00  7.14"
        "12VE800000000012W26\r\n"
        "202600000320261229GIAD                SPC 2026/000003     -1       35.00       99.90       69.00 30.00  1.43"
        "12VE800000000014W26\r\n"
        "202600000420261229GIAA                SPC 2026/000004      1" + cost40 + "      100.00      -70.00 30.00  0.00"
        "12RE800000000011W26\r\n";
    EXPECT_EQ(spcFile("20261229.12R"), expected);
    // As head office reads it.
    double takings = 0;
    for (std::string_view line : kesmo::exchangeLines(expected)) {
        const kesmo::LineRead<kesmo::DayLine> l = kesmo::parseDayLine(line);
        // Must stop the test on a failed read, because l.line is dereferenced next.
        ASSERT_TRUE(l) << l.error;
        EXPECT_EQ(l.line->outlet, "12");
        takings += l.line->takings;
    }
    // An exact comparison of doubles holds here because all the takings are whole numbers: 68 + 78
    // + 69 - 70 = 145.
    EXPECT_EQ(takings, 215 - 70);
    // The X marks a row as sent; loads get it as well as sales.
    for (const std::string& r : storedRows()) EXPECT_EQ(r.substr(r.size() - 2), " X") << r;

    // One answer is enough: the refusal comes before the question about sending, and the day file
    // must stay as it was.
    hl.answer(Answer::Ok);
    runProgram("spc_fine_giorn");
    EXPECT_EQ(boxes().back(), "Fine Giornata: 'Fine Giornata' gia' effettuato.");
    EXPECT_EQ(spcFile("20261229.12R"), expected);
}
