// The movement document card and its reader session, the reader played on a
// pseudo-terminal: garments loaded into and unloaded from shipments, returns
// and inventories by the rules of each type, their rows, statuses, customers
// and movements as stored; what the reader's display got; the card's count,
// read-only mode, export and print.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "customers/kesmo/readers/bar_mag_lettore.hpp"
#include "customers/kesmo/readers/bar_mag_lista.hpp"
#include "customers/kesmo/readers/bar_mag_scheda.hpp"
#include "customers/kesmo/readers/movement_docs.hpp"
#include "customers/kesmo/readers/st_bar_mag.hpp"
#include "platform/base/whole_file.hpp"
#include "platform/event/codes.hpp"
#include "platform/get/read.hpp"
#include "platform/headless/print_recorder.hpp"
#include "platform/window/form.hpp"
#include "print/heading.hpp"
#include "print/print_job.hpp"
#include "readers_fixture.hpp"
#include "shell/log_add.hpp"
#include "ui/form_stack.hpp"

using base::Value;
using namespace event;
namespace r = kesmo::readers;

namespace {

// The expected bytes of a refused scan are those of displayError with one more ESC[2q put ahead of
// the first ESC[7q. The find has to succeed: with no ESC[7q in the text it gives npos and the
// insert throws std::out_of_range.
std::string displayRefused(const std::string& action, const std::string& code, const std::string& l3,
                           const std::string& l4) {
    const std::string E = "\x1b";
    std::string d = displayError(action, code, l3, l4);
    return d.insert(d.find(E + "[7q"), E + "[2q");   // this session signals three times
}

} // namespace

// The card tests lay their tables, queue a whole script on player (keys, scans, callbacks) and
// only then call runCard, which plays it against the real card. Stored results are read back
// afterwards through rows and the helpers here, and pty holds what went to the reader's display.
class DocumentSessionTest : public ReadersTest {
protected:
    // The base fixture may mark the test as skipped, and SetUp must then stop before it makes
    // tables. The two movement tables start without rows; a test that needs documents calls
    // makeTable again with its own.
    void SetUp() override {
        ReadersTest::SetUp();
        if (IsSkipped()) return;
        // The scripts type a code to the last character of its field and then send the ENTER, TAB
        // or PGDN that leaves it, so the field must still be waiting for that key.
        get::setReadSetting(get::ReadSet::Confirm, true);
        makeTable("KS_T_MAG");
        makeTable("KS_R_MAG");
        makeTable("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "C0001234"}, {"RAG_SOC", "Boutique Rossi"}}});
        makeTable("Q_ARTICO", {article("GIACCA TES1BL")});
        table::closeAll();
    }
    // Type and status are passed with their trailing blanks, eight characters each, because the
    // document rules compare the padded text: "RESO" without blanks is not taken as a return. The
    // customer's name is fixed here, so a header made by the program can be told from one laid by
    // a test.
    static Row header(const std::string& num, const std::string& type, const std::string& status,
                      const std::string& codice = "C0001234", const std::string& stag = "S26") {
        return {{"STAG", stag},     {"MOV_NUM", num},     {"MOV_TIPO", type},
                {"MOV_STATUS", status}, {"CODICE", codice}, {"DATA", base::Date::fromYmd(2026, 3, 9)},
                {"RAG_SOC", "Boutique Rossi"}};
    }
    // The row's CODICE belongs to the garment's line and may differ from the header's customer:
    // C0000000 stands on rows from free stock and C0099999 on faulty goods. The season is fixed at
    // S26, so the row falls under the key "S26" + num.
    static Row docRow(const std::string& num, const std::string& barcode, const std::string& codice = "C0001234") {
        return {{"STAG", "S26"},  {"MOV_NUM", num},  {"BARCODE", barcode}, {"COD_ART", "GIACCA TES1BL"},
                {"DROP", "6"},    {"TAGLIA", "46"},  {"CODICE", codice}};
    }
    // The card of document `num` as the list opens it.
    void runCard(const std::string& num, bool edit = true) {
        run(
            [&] {
                // The card works on the current header record, so the table is selected and sought
                // on season plus number first, as in "S2600000007". A failed ASSERT here leaves
                // the lambda and not the test: the card is then not opened and the checks after
                // runCard still run.
                ASSERT_TRUE(ui::GSelect(r::kDocHeaders));
                ASSERT_TRUE(table::current()->seekIn(1, Value("S26" + num), false));
                r::bar_mag_scheda(edit);
            },
            "S26");
    }
    // The rows of document `num` as "BARCODE CODICE".
    std::vector<std::string> docRows(const std::string& num) {
        std::vector<std::string> out;
        // Rows are picked by number alone, not by season, so a test using this must not give the
        // same number to documents of two seasons.
        for (const Fields& f : rows("KS_R_MAG"))
            if (f.at("MOV_NUM") == num) out.push_back(f.at("BARCODE") + " " + f.at("CODICE"));
        // Sorted by barcode, so the expected lists do not depend on the order in which the
        // garments were scanned or stored.
        std::sort(out.begin(), out.end());
        return out;
    }
    // Gives status and customer in one text, such as "SPE C0000000", so that one comparison checks
    // both; "?" means there is no such garment in that season.
    std::string statusOf(const std::string& barcode, const std::string& stag = "S26") {
        const Fields g = garmentRow(stag, barcode);
        return g.empty() ? "?" : g.at("X_STATUS") + " " + g.at("CODICE");
    }
    // Reads the card's own counter by its variable name, so it has to be called from a player.then
    // callback while the card is open. A missing or non-numeric variable gives -1, which no
    // expected count equals.
    static double count() {
        const Value* v = macro::findVariable("nItemCount");
        return v && v->isNumber() ? v->number() : -1;
    }
};

// One session takes garments through the shipment's accepted and refused cases, then unloads one
// again. The same events are checked from four sides: rows, garments, movements and display.
TEST_F(DocumentSessionTest, AShipmentLoadsAndUnloadsGarmentsByTheirStatusAndCustomer) {
    // The closed document 00000006 has a row of its own, which must come through unchanged while
    // 00000007 is read into.
    makeTable("KS_T_MAG", {header("00000006", "SPEDIZ. ", "CHIUSO  "), header("00000007", "SPEDIZ. ", "APERTO  ")});
    makeTable("KS_R_MAG", {docRow("00000006", "26PA00000009")});
    // Barcode 26PA00000003 exists in two seasons with different statuses. Only the S26 one may be
    // shipped; the W25 one is checked at the end to be still ASS.
    makeTable("KS_R_BAR", {garment("S26", "26PA00000001", "GIACCA TES1BL", "ASS", "C0001234"),
                           garment("S26", "26PA00000002", "GIACCA TES1BL", "APP", "C0001234"),
                           garment("W25", "26PA00000003", "GIACCA TES1BL", "ASS", "C0001234"),
                           garment("S26", "26PA00000003", "GIACCA TES1BL", "FAL", "C0001234"),
                           garment("S26", "26PA00000004", "GIACCA TES1BL", "ASS", "C0000000"),
                           garment("S26", "26PA00000005", "GIACCA TES1BL", "SPE", "C0001234")});
    table::closeAll();
    // The display texts expected further down begin with the action in force, so its wording is
    // taken from the program's own list: entry 1 is loading, entry 2 unloading.
    const std::string load = r::documentActions()[1], unload = r::documentActions()[2];
    player.keys({K_PGDN});                       // the reader session
    player.scan("26PA00000001\r");               // assigned: shipped
    player.scan("26PA00000002\r");               // set aside for this customer: shipped from free stock
    player.scan("26PA00000003\r");               // faulty: shipped as faulty goods
    // The callback is played at this place in the script, between two scans, so it sees the card
    // after three loads and before the refusals.
    player.then([&] { EXPECT_EQ(count(), 3); });
    player.scan("26PA00000004\r");               // free stock: not this customer
    player.scan("26PA00000001\r");               // already in the document
    player.scan("26PA00000005\r");               // shipped already
    player.scan("26PA0000000\r");                // eleven characters: passed over
    player.scan("26PA00000099\r");               // no such garment
    player.scan(">\r");                          // unload
    player.scan("26PA00000001\r");
    // Three loaded less one unloaded leaves 2. The garment must also be free for another
    // workstation by now: its lock may not be kept until the session or the card closes.
    player.then([&] {
        EXPECT_EQ(count(), 2);
        EXPECT_TRUE(lockableElsewhere("S26", "26PA00000001"));
    });
    player.type("26PA00000002");                 // from the keyboard: refused, nothing on the reader
    player.keys({K_ENTER});
    // The first Esc ends the reader session and returns to the card, the second closes the card.
    // Both must be in the script before runCard starts to play it.
    player.keys({K_ESC, K_ESC});
    runCard("00000007");

    // 26PA00000001 was loaded and unloaded, so it has no row. The garment set aside leaves its row
    // under C0000000 and the faulty one under C0099999, not under the document's customer.
    EXPECT_EQ(docRows("00000007"), (std::vector<std::string>{"26PA00000002 C0000000", "26PA00000003 C0099999"}));
    EXPECT_EQ(docRows("00000006"), (std::vector<std::string>{"26PA00000009 C0001234"}));
    EXPECT_EQ(statusOf("26PA00000001"), "ASS C0001234");
    // Shipping a garment set aside changes two fields at once: APP C0001234 becomes SPE C0000000.
    EXPECT_EQ(statusOf("26PA00000002"), "SPE C0000000");
    EXPECT_EQ(statusOf("26PA00000003"), "SPE C0099999");
    EXPECT_EQ(statusOf("26PA00000003", "W25"), "ASS C0001234");
    EXPECT_EQ(statusOf("26PA00000004"), "ASS C0000000");
    // Loading into a shipment posts VE -1 and unloading posts RE +1. The unload adds its own
    // movement and leaves the earlier VE in place, so 26PA00000001 appears twice; refused scans
    // post nothing.
    EXPECT_EQ(movements(), (std::vector<std::string>{"VE -1.0000 26PA00000001 MOV. S26-00000007",
                                                     "VE -1.0000 26PA00000002 MOV. S26-00000007",
                                                     "VE -1.0000 26PA00000003 MOV. S26-00000007",
                                                     "RE 1.0000 26PA00000001 MOV. S26-00000007"}));
    // The movements carry the document's customer even for the two garments whose rows carry
    // C0000000 and C0099999.
    for (const Fields& m : rows("Q_MOVMAG")) EXPECT_EQ(m.at("CODICE"), "C0001234");
    // The display texts come in scan order. The eleven-character scan and the code typed on the
    // keyboard have no entry, and the ">" shows up as displayChoice, the switch to unloading.
    EXPECT_EQ(pty.shown(), displayOk(load, "26PA00000001", "      OK!") + displayOk(load, "26PA00000002", "      OK!") +
                               displayOk(load, "26PA00000003", "      OK!") +
                               displayRefused(load, "26PA00000004", "CLIENTE non", "corrispondente.") +
                               displayRefused(load, "26PA00000001", "Barcode GIA'", " in lista  ") +
                               displayRefused(load, "26PA00000005", "Barcode gia' ", "SPEDITO  ") +
                               displayRefused(load, "26PA00000099", "Barcode MANCANTE", "") +
                               displayChoice(unload) + displayOk(unload, "26PA00000001", "      OK!"));
    // The stock of what moved is summed when the card closes.
    EXPECT_EQ(rows("Q_ARTICO")[0].at("GIACENZ"), "-2.0000");
}

// A scan is twelve printable characters: twelve bytes with control bytes in
// them, a line of 300 and a code of eleven are dropped, each with a line in
// the log, and the next good scan is read as usual.
TEST_F(DocumentSessionTest, ScansWithControlBytesOrOfAnotherLengthAreDroppedAndLogged) {
    makeTable("KS_T_MAG", {header("00000007", "SPEDIZ. ", "APERTO  ")});
    makeTable("KS_R_BAR", {garment("S26", "26PA00000001", "GIACCA TES1BL", "ASS", "C0001234")});
    table::closeAll();
    player.keys({K_PGDN});
    // The length is given because the text holds zero bytes, at which a plain literal would end: 8
    // characters, two zeros, an escape and "1" make twelve, and the return makes 13. The literal
    // is split after \x1b because the "1" would otherwise be read as a further hex digit.
    player.scan(std::string("26PA0000\0\0\x1b" "1\r", 13));
    // Well past the 48 characters named in the log line, so this scan is dropped as too long and
    // not measured against the twelve.
    player.scan(std::string(300, '2') + "\r");
    player.scan("26PA0000000\r");
    player.scan("26PA00000001\r");
    // The count is 1 and not more: none of the three dropped scans became a row or swallowed the
    // start of the good one.
    player.then([&] { EXPECT_EQ(count(), 1); });
    player.keys({K_ESC, K_ESC});
    runCard("00000007");
    EXPECT_EQ(docRows("00000007"), std::vector<std::string>{"26PA00000001 C0001234"});
    const std::string log = shell::logText();
    // The log writes control bytes in caret form, so the zeros and the escape of the first scan
    // can be read there as ^@^@^[. The overlong scan is reported without its text.
    for (const char* line : {"BarCode: Lettura scartata, caratteri non stampabili: 26PA0000^@^@^[1",
                             "BarCode: Lettura scartata, piu' lunga di 48 caratteri",
                             "BarCode: Lettura scartata, lunghezza 11 invece di 12: 26PA0000000"})
        EXPECT_NE(log.find(line), std::string::npos) << line << " in " << log;
}

// Three cards are opened in turn on the same tables: a definitive return loads a garment, the same
// return unloads it, and a plain return loads another. Each run starts from what the one before
// stored.
TEST_F(DocumentSessionTest, AReturnTakesBackOnlyWhatAClosedShipmentSentToTheSameCustomer) {
    makeTable("KS_T_MAG", {header("00000001", "SPEDIZ. ", "CHIUSO  "), header("00000002", "SPEDIZ. ", "APERTO  "),
                           header("00000003", "RESO DEF", "APERTO  "), header("00000004", "RESO    ", "APERTO  ")});
    // A return is judged by the shipment that holds the garment's row: 26PA00000002 lies in the
    // open document 00000002, the other two in the closed 00000001.
    makeTable("KS_R_MAG", {docRow("00000002", "26PA00000002"), docRow("00000001", "26PA00000001"),
                           docRow("00000001", "26PA00000003")});
    makeTable("KS_R_BAR", {garment("S26", "26PA00000001", "GIACCA TES1BL", "SPE", "C0001234"),
                           garment("S26", "26PA00000002", "GIACCA TES1BL", "SPE", "C0001234"),
                           garment("S26", "26PA00000003", "GIACCA TES1BL", "SPE", "C0001234")});
    table::closeAll();
    const std::string load = r::documentActions()[1];
    player.keys({K_PGDN});
    player.scan("26PA00000002\r");               // its shipment is still open
    player.scan("26PA00000001\r");               // back to free stock
    player.keys({K_ESC, K_ESC});
    runCard("00000003");
    // The definitive return moves the garment to C0000000 while its document row keeps the
    // customer who gave it back, C0001234.
    EXPECT_EQ(statusOf("26PA00000001"), "ASS C0000000");
    EXPECT_EQ(statusOf("26PA00000002"), "SPE C0001234");
    EXPECT_EQ(docRows("00000003"), (std::vector<std::string>{"26PA00000001 C0001234"}));
    EXPECT_EQ(pty.shown(), displayRefused(load, "26PA00000002", "RESO INVALIDO", "STATUS APERTO") +
                               displayOk(load, "26PA00000001", "      OK!"));

    // Unloaded from the definitive return (customer filter blanked): shipped
    // again, to the document's customer; a plain return keeps the customer.
    pty.shown();
    // After the first run the garment stands under C0000000, no longer under the document's
    // customer, so the filter is blanked before the garment is scanned for unloading.
    player.keys({K_TAB, ' ', K_PGDN});           // blank the customer filter, then the session
    player.scan(">\r");
    player.scan("26PA00000001\r");
    player.keys({K_ESC, K_ESC});
    runCard("00000003");
    // Unloading undoes the return: the status goes from ASS back to SPE and the customer from
    // C0000000 back to C0001234.
    EXPECT_EQ(statusOf("26PA00000001"), "SPE C0001234");
    EXPECT_TRUE(docRows("00000003").empty());

    player.keys({K_PGDN});
    player.scan("26PA00000003\r");
    player.keys({K_ESC, K_ESC});
    runCard("00000004");
    // The plain return also gives ASS but leaves the garment with C0001234; compare C0000000 after
    // the definitive one.
    EXPECT_EQ(statusOf("26PA00000003"), "ASS C0001234");
    // Returns post with the signs of a shipment reversed: RE +1 on loading, VE -1 on unloading.
    // The return refused for its open shipment leaves no movement.
    EXPECT_EQ(movements(), (std::vector<std::string>{"RE 1.0000 26PA00000001 MOV. S26-00000003",
                                                     "VE -1.0000 26PA00000001 MOV. S26-00000003",
                                                     "RE 1.0000 26PA00000003 MOV. S26-00000004"}));
}

TEST_F(DocumentSessionTest, AnInventoryRecordsGarmentsOfAnySeasonWhenAskedAndChangesNothing) {
    makeTable("KS_T_MAG", {header("00000005", "INVENTAR", "APERTO  ")});
    // One garment for each status tried, with one of them from W25, so that the season filter and
    // the status rule are tested apart. The shipped one is not taken into the inventory.
    makeTable("KS_R_BAR", {garment("S26", "26PA00000001", "GIACCA TES1BL", "FAL", "C0001234"),
                           garment("S26", "26PA00000002", "GIACCA TES1BL", "APP", "C0001234"),
                           garment("W25", "25PA00000003", "GIACCA TES1BL", "ASS", "C0001234"),
                           garment("S26", "26PA00000004", "GIACCA TES1BL", "SPE", "C0001234")});
    table::closeAll();
    const std::string load = r::documentActions()[1];
    player.keys({K_PGDN});
    player.scan("26PA00000001\r");
    player.scan("26PA00000002\r");
    player.scan("25PA00000003\r");               // another season: not found
    player.scan("26PA00000004\r");
    // A single Esc goes back to the card, where the filters can be changed before a second session
    // is opened in the same run.
    player.keys({K_ESC});
    player.keys({K_TAB, K_TAB, ' ', K_PGDN});    // tick "NON filtrare per stagione"
    player.scan("25PA00000003\r");
    player.keys({K_ESC, K_ESC});
    runCard("00000005");
    // The garment's status decides the customer of the inventory row: faulty gives C0099999, set
    // aside gives C0000000, assigned keeps its own customer.
    EXPECT_EQ(docRows("00000005"), (std::vector<std::string>{"25PA00000003 C0001234", "26PA00000001 C0099999",
                                                             "26PA00000002 C0000000"}));
    // The W25 garment too is stored under S26: the row takes the season of the document, not that
    // of the garment.
    for (const Fields& f : rows("KS_R_MAG")) EXPECT_EQ(f.at("STAG"), "S26");
    EXPECT_EQ(statusOf("26PA00000001"), "FAL C0001234");
    EXPECT_EQ(statusOf("26PA00000002"), "APP C0001234");
    EXPECT_TRUE(movements().empty());
    // This refusal comes from the first scan of 25PA00000003, made while the season filter was
    // still on; the second scan of the same code produced the row above.
    EXPECT_NE(pty.shown().find("Barcode MANCANTE"), std::string::npos);
}

TEST_F(DocumentSessionTest, AClosedDocumentsCardIsReadOnlyYetPrintsAndExports) {
    makeTable("KS_T_MAG", {header("00000008", "SPEDIZ. ", "CHIUSO  ")});
    // The rows are stored with the higher barcode first and one of them without an order, so the
    // export shows both its sorting and how it pads an empty order.
    Row blankOrder = docRow("00000008", "26PA00000002");
    blankOrder["DESCRIZ"] = "Giacca lino";
    Row withOrder = docRow("00000008", "26PA00000001");
    withOrder["SGL_ORD"] = "2026-S26-000042";
    makeTable("KS_R_MAG", {blankOrder, withOrder});
    table::closeAll();
    hl.prints().addPrinter("Ufficio", prn::PaperInfo{{2100, 2970}, 50, 50, 2050, 2920});
    // The answer to the printer choice is queued before the card runs, since the print asks for it
    // in the middle of the script.
    hl.answerPrinter(window::PrinterChoice{"Ufficio", 1});
    // Queued ahead of the keys, so the title and the count are read as soon as the card is up.
    player.then([&] {
        ASSERT_NE(ui::topForm(), nullptr);
        EXPECT_EQ(ui::topForm()->title(), "S26 - Scheda Movimento Magazzino Barcode (Sola Lettura)");
        EXPECT_EQ(count(), 2);
    });
    // PGDN, which opens a reader session in the other tests, must do nothing on this card; the two
    // F9 keys then give the export and the print, and both still work.
    player.keys({K_PGDN, K_ALT_F9, K_F9, K_ESC});
    runCard("00000008", false);
    EXPECT_TRUE(pty.shown().empty());   // no session was opened
    const std::string pad = std::string(34, ' ');
    // The export has fixed widths between semicolons: order 15, article 20, description 34, then
    // size and barcode. "Giacca lino" has 11 characters and so gets 23 blanks; a missing order or
    // description is all blanks.
    EXPECT_EQ(base::readWholeFile(print::userPrintPath()),
              "2026-S26-000042;GIACCA TES1BL       ;" + pad + ";46;26PA00000001\r\n" + std::string(15, ' ') +
                  ";GIACCA TES1BL       ;Giacca lino" + std::string(23, ' ') + ";46;26PA00000002\r\n");
    ASSERT_EQ(hl.prints().jobs().size(), 1u);
    EXPECT_TRUE(hl.prints().jobs()[0]->ended);
}

TEST_F(DocumentSessionTest, ThePrintCountsEachModelsSizesForTheCustomerAndTheOthers) {
    makeTable("KS_T_MAG", {header("00000009", "RESO    ", "APERTO  ")});
    // Builds a row by the fields the print groups on: drop, article and accessory make the model,
    // the size is counted within it, and codice decides whether the garment counts for the
    // customer or for the others.
    auto row = [](const std::string& barcode, const std::string& drop, const std::string& art,
                  const std::string& acc, const std::string& size, const std::string& codice) {
        Row x = docRow("00000009", barcode, codice);
        x["DROP"] = drop;
        x["COD_ART"] = art;
        x["COD_ACC"] = acc;
        x["TAGLIA"] = size;
        return x;
    };
    // Garments 1, 3 and 6 share drop, article and blank accessory and form one model. Garment 5
    // differs only in its accessory and becomes a model of its own; garment 3 is the one not of
    // customer C0001234.
    makeTable("KS_R_MAG", {row("26PA00000001", "2", "GIACCA TES1BL", "", "40", "C0001234"),
                           row("26PA00000002", "1", "ABITO  TES2RS", "", "M ", "C0001234"),
                           row("26PA00000003", "2", "GIACCA TES1BL", "", "38", "C0000000"),
                           row("26PA00000004", "1", "ABITO  TES2RS", "", "L ", "C0001234"),
                           row("26PA00000005", "2", "GIACCA TES1BL", "BOTT01", "40", "C0001234"),
                           row("26PA00000006", "2", "GIACCA TES1BL", "", "40", "C0001234")});
    table::closeAll();
    kesmo::setCurrentSeason("S26");
    kesmo::applySeasonScope("S26");
    ASSERT_TRUE(ui::GSelect(r::kDocRows));
    // printModels goes through the rows of the current table, so order and scope are set here to
    // the key of this one document, season plus number.
    table::current()->setOrder(1);
    table::current()->setScope(Value("S2600000009"), Value("S2600000009"));
    const std::vector<r::PrintModel> models = r::printModels("C0001234");
    ASSERT_EQ(models.size(), 3u);
    EXPECT_EQ(models[0].key.substr(0, 8), "1ABITO  ");
    // The key is drop, then article and accessory padded to 20 each. The fixed widths make the
    // text order that of drop, article, accessory, with the blank accessory ahead of BOTT01.
    EXPECT_EQ(models[1].key, "2" + base::Padr("GIACCA TES1BL", 20) + std::string(20, ' '));
    EXPECT_EQ(models[2].key, "2" + base::Padr("GIACCA TES1BL", 20) + base::Padr("BOTT01", 20));
    ASSERT_EQ(models[0].sizes.size(), 2u);
    EXPECT_EQ(models[0].sizes[0].code, "L ");   // text order: L before M
    ASSERT_EQ(models[1].sizes.size(), 2u);
    // Size 38 holds garment 3 alone, which belongs to C0000000: none for the customer, one for the
    // others. Size 40 holds garments 1 and 6, so 2 for the customer, and the model's count of 3
    // takes in both groups.
    EXPECT_EQ(models[1].sizes[0].code + "/" + std::to_string(models[1].sizes[0].customer) + "/" +
                  std::to_string(models[1].sizes[0].others),
              "38/0/1");
    EXPECT_EQ(models[1].sizes[1].customer, 2);
    EXPECT_EQ(models[1].count, 3);

    // Printed: the heading, each block, the marked cell of the other garment.
    ASSERT_TRUE(ui::GSelect(r::kDocHeaders));
    // The print reads the document from the current header record, so that table is placed first;
    // the rows table is selected again just before printing.
    ASSERT_TRUE(table::current()->seekIn(1, Value("S2600000009"), false));
    hl.prints().addPrinter("Ufficio", prn::PaperInfo{{2100, 2970}, 50, 50, 2050, 2920});
    hl.answerPrinter(window::PrinterChoice{"Ufficio", 1});
    ASSERT_TRUE(ui::GSelect(r::kDocRows));
    print::GStampa("st_bar_mag", 1, 1, 1, 1, 1);
    ASSERT_EQ(hl.prints().jobs().size(), 1u);
    const headless::PrintedJob& job = *hl.prints().jobs()[0];
    ASSERT_EQ(job.pages.size(), 1u);
    std::vector<std::string> texts;
    int stars = 0, black = 0;
    // Texts are compared without their blanks, but the star is matched as drawn. A box counts as
    // black only if it is filled and its fill colour resolves to black on the job's surface.
    for (const headless::DrawCall& c : job.pages[0]) {
        if (c.op == headless::Op::Text) {
            texts.push_back(base::Alltrim(c.text));
            if (c.text == "*") ++stars;
        }
        if (c.op == headless::Op::Box && c.fill != window::FillMode::Outline &&
            job.surface->rgbOf(c.attrs.fillColor) == window::Rgb{0, 0, 0})
            ++black;
    }
    const auto has = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
    for (const char* t : {"KESMO", "S.p.a.", "CLIENTE:", "C0001234", "ANNO:", "2026", "RESO    :", "9", "Pag.", "1/1",
                          "Drop:", "ABITO  -TES2-RS", "BOTT01 -    -", "-    -", "38", "40", "3", "TOTALE GENERALE:", "6",
                          "RESO    del 09-03-2026"})
        EXPECT_TRUE(has(t)) << t;
    // Five garments belong to the customer and one does not, so a single star on a single black
    // cell is expected.
    EXPECT_EQ(stars, 1);
    EXPECT_EQ(black, 1);
    table::closeAll();
}

TEST_F(DocumentSessionTest, TheListNumbersCreatesDeletesAndClosesDocumentsWritingTheOutletsFile) {
    // The second client has no CATST2, which is what makes closing its document fail later in the
    // script.
    makeTable("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "C0001234"}, {"RAG_SOC", "Spaccio Centro"}, {"CATST1", "SPC"},
                            {"CATST2", "10"}},
                           {{"TIPO", "C"}, {"CODICE", "C0005678"}, {"RAG_SOC", "Spaccio Mare"}, {"CATST1", "FUL"}}});
    // The W25 document has number 00000004, yet the first S26 document must be 00000001: numbers
    // run within the season.
    makeTable("KS_T_MAG", {header("00000004", "SPEDIZ. ", "CHIUSO  ", "C0001234", "W25")});
    makeTable("KS_R_BAR", {garment("S26", "26PA00000001", "GIACCA TES1BL", "ASS", "C0001234", 129, 40)});
    std::filesystem::create_directories("KSM/SPC");
    table::closeAll();
    const int altA = event::altLetter('A'), altC = event::altLetter('C');
    // Leaves the new document's card open, so the caller must go on with keys for the card and
    // close it with Esc.
    const auto newDocument = [&](const std::string& codice) {
        player.keys({K_CTRL_INS, K_TAB});
        player.type(codice);
        player.keys({K_PGDN});                   // the card of the new document opens
    };
    // One line per header in stored order, such as "S2600000003 SPEDIZ. APERTO   C0001234 Spaccio
    // Centro". Type and status keep their blanks.
    const auto headers = [&] {
        std::vector<std::string> out;
        for (const Fields& f : rows("KS_T_MAG"))
            out.push_back(f.at("STAG") + f.at("MOV_NUM") + " " + f.at("MOV_TIPO") + f.at("MOV_STATUS") + " " +
                          f.at("CODICE") + " " + base::Trim(f.at("RAG_SOC")));
        return out;
    };
    newDocument("C0005678");                      // the season's first: 00000001
    player.keys({K_ESC});
    player.keys({K_CTRL_INS, K_ESC});             // given up: no document
    hl.answer(window::Answer::Ok);                // closing confirmed ...
    hl.answer(window::Answer::Ok);                // ... refused: no outlet code
    player.keys({altC});
    newDocument("C0001234");                      // 00000002, read into and closed
    player.keys({K_PGDN});
    player.scan("26PA00000001\r");
    player.keys({K_ESC, K_ESC});
    hl.answer(window::Answer::Ok);
    hl.answer(window::Answer::Ok);                // "Cambio status effettuato."
    player.keys({altC});
    hl.answer(window::Answer::Ok);
    hl.answer(window::Answer::Ok);                // "non puo' essere riaperto"
    player.keys({altA});
    hl.answer(window::Answer::Ok);                // refused: it has a garment
    player.keys({K_CTRL_DEL});
    newDocument("C0001234");                      // 00000003
    player.keys({K_ESC});
    hl.answer(window::Answer::Ok);                // the last one goes, its number is free
    player.keys({K_CTRL_DEL});
    newDocument("C0001234");                      // 00000003 again
    player.keys({K_ESC});
    player.keys({K_TAB});                         // the customer filter: the first of C0005678's
    player.type("C0005678");
    player.keys({K_TAB});
    hl.answer(window::Answer::Ok);                // not the last: cancelled
    player.keys({K_CTRL_DEL, K_ESC});
    // The answers above are used up in the order in which the boxes come, so the script and the
    // nine texts checked below have to be changed together.
    run([] { kesmo::readers::Bar_mag_lista(); }, "S26");

    // The new headers take the customer's name from Q_CLIENT; the old one keeps the name stored in
    // it. Number 00000003 appears once, as the deleted document gave it free, while 00000001 was
    // marked ANNULL. and kept because it was not the last.
    EXPECT_EQ(headers(), (std::vector<std::string>{
                             "W2500000004 SPEDIZ. CHIUSO   C0001234 Boutique Rossi",
                             "S2600000001 SPEDIZ. ANNULL.  C0005678 Spaccio Mare",
                             "S2600000002 SPEDIZ. CHIUSO   C0001234 Spaccio Centro",
                             "S2600000003 SPEDIZ. APERTO   C0001234 Spaccio Centro",
                         }));
    // The name is the season, the last five digits of the number and the outlet code: S26, 00002
    // and 10.
    const auto file = base::readWholeFile("KSM/SPC/S2600002.10");
    ASSERT_TRUE(file);
    // Month and day are copied from the file itself, so the comparison holds on whatever day the
    // document was dated; the other 29 characters are fixed.
    EXPECT_EQ(file->substr(0, 33), "CA2026" + file->substr(6, 4) + "00000002S2626PA00000001");
    std::vector<std::string> texts;
    for (const auto& b : hl.messageBoxes()) texts.push_back(b.text);
    ASSERT_EQ(texts.size(), 9u);
    EXPECT_EQ(texts[1], "Lo spaccio C0005678manca di indicazione del SUO magazzino.\r\nAprire la scheda in Anagrafica "
                        "Clienti ed aggiungere questo dato. (CATST2).\r\n\r\nOperazione Interrotta.");
    EXPECT_EQ(texts[3], "Cambio status effettuato.");
    EXPECT_EQ(texts[5], "Il movimento non puo' essere riaperto.");
    EXPECT_EQ(texts[6], "Il Movimento n. 00000002 e' popolato da capi.\r\nLa cancellazione e' consentita solo se la "
                        "lista dei capi e' VUOTA.");
    EXPECT_EQ(texts[7], "Confermi cancellazione movimento n. 00000003?");
    EXPECT_EQ(texts[8], "Confermi cancellazione movimento n. 00000001?");
    EXPECT_EQ(garmentRow("S26", "26PA00000001").at("X_STATUS"), "SPE");
}

// Each workstation creates 15 documents while the other does the same, so reading the last number
// and storing the next must not overlap between them.
TEST_F(DocumentSessionTest, TwoWorkstationsCreatingDocumentsAtOnceGetDistinctNumbers) {
    makeTable("KS_T_MAG", {header("00000041", "SPEDIZ. ", "CHIUSO  ", "C0001234", "W25")});
    table::closeAll();
    const std::vector<bool> ok = testsupport::runWorkstations(2, [this](int) {
        // The input for the 15 insertions is queued first, because bar_mag_ins reads its form from
        // the script as it is called.
        for (int k = 0; k < 15; ++k) {
            player.keys({K_TAB});
            player.type("C0001234");
            player.keys({K_PGDN});
        }
        try {
            macro::PrivateScope privates;
            // bar_mag_ins is called here without the list around it, so the variable, modes and
            // season it relies on are set up by hand.
            privates.declare("CODICE", Value(std::string(8, ' ')));
            const kesmo::ModuleModes modes;
            kesmo::setCurrentSeason("S26");
            kesmo::applySeasonScope("S26");
            for (int k = 0; k < 15; ++k) {
                if (!r::bar_mag_ins()) return false;
                table::current()->unlock();
            }
        } catch (const std::exception&) {
            return false;
        }
        table::closeAll();
        // Keys left over would mean that some insertion ended without reading its form, so they
        // count as a failure too.
        return player.left() == 0;
    });
    EXPECT_EQ(ok, (std::vector<bool>{true, true}));
    std::set<std::string> numbers;
    for (const Fields& f : rows("KS_T_MAG"))
        if (f.at("STAG") == "S26") numbers.insert(f.at("MOV_NUM"));
    // Thirty distinct numbers with the lowest 00000001 and the highest 00000030 leave no room for
    // a gap. The fixed width makes the set's text order the numeric one.
    EXPECT_EQ(numbers.size(), 30u);
    EXPECT_EQ(*numbers.begin(), "00000001");
    EXPECT_EQ(*numbers.rbegin(), "00000030");
}

TEST_F(DocumentSessionTest, AGarmentWhoseMovementIsGivenUpLeavesNeitherRowNorCustomerChanged) {
    makeTable("KS_T_MAG", {header("00000007", "SPEDIZ. ", "APERTO  ")});
    // A garment set aside is used because loading it would change both status and customer, to SPE
    // C0000000; a load left half done would show in either field.
    makeTable("KS_R_BAR", {garment("S26", "26PA00000002", "GIACCA TES1BL", "APP", "C0001234")});
    table::closeAll();
    testsupport::LockHolder held("Q_MOVMAG", 0);   // another workstation holds the movements
    ASSERT_TRUE(held.locked());
    const std::string load = r::documentActions()[1];
    player.keys({K_PGDN});
    player.scan("26PA00000002\r");
    player.keys({K_ESC});                 // the retries given up
    hl.answer(window::Answer::Ok);        // "interrotta"
    hl.answer(window::Answer::Ok);        // "ERRORE BAR_MOVMAG"
    // Checked while the session is still open: giving up the movement must also release the
    // garment for the other workstations.
    player.then([&] { EXPECT_TRUE(lockableElsewhere("S26", "26PA00000002")); });
    player.keys({K_ESC, K_ESC});
    runCard("00000007");
    // The movements are let go before the tables are read back for the checks.
    held.release();
    EXPECT_EQ(statusOf("26PA00000002"), "APP C0001234");
    EXPECT_TRUE(docRows("00000007").empty());
    EXPECT_TRUE(movements().empty());
    // The operator at the reader is told as well, with a refusal in place of the OK.
    EXPECT_EQ(pty.shown(), displayRefused(load, "26PA00000002", "Movimento NON", "registrato"));
}

TEST_F(DocumentSessionTest, AListOfManyModelsRunsOverPagesWithTheTotalsOnTheLast) {
    makeTable("KS_T_MAG", {header("00000010", "SPEDIZ. ", "APERTO  ")});
    std::vector<Row> garments;
    for (int m = 0; m < 40; ++m) {
        Row x = docRow("00000010", "26PA" + base::StrZero(m, 8));
        // Each article code is different, as in M000007TES1BL, so the 40 rows make 40 models of
        // one garment each.
        x["COD_ART"] = "M" + base::StrZero(m, 6) + "TES1BL";
        garments.push_back(x);
    }
    makeTable("KS_R_MAG", garments);
    table::closeAll();
    kesmo::setCurrentSeason("S26");
    kesmo::applySeasonScope("S26");
    ASSERT_TRUE(ui::GSelect(r::kDocHeaders));
    ASSERT_TRUE(table::current()->seekIn(1, Value("S2600000010"), false));
    ASSERT_TRUE(ui::GSelect(r::kDocRows));
    table::current()->setOrder(1);
    table::current()->setScope(Value("S2600000010"), Value("S2600000010"));
    hl.prints().addPrinter("Ufficio", prn::PaperInfo{{2100, 2970}, 50, 50, 2050, 2920});
    hl.answerPrinter(window::PrinterChoice{"Ufficio", 1});
    print::GStampa("st_bar_mag", 1, 1, 1, 1, 1);
    ASSERT_EQ(hl.prints().jobs().size(), 1u);
    const headless::PrintedJob& job = *hl.prints().jobs()[0];
    const std::size_t pages = job.pages.size();
    ASSERT_GE(pages, 2u);
    std::size_t models = 0;
    // Each page must carry its own number over the final page count, and the grand total may stand
    // on the last page alone. Adding up the "Totale:" texts counts the printed models, which must
    // come to 40, none lost at a page break or printed twice.
    for (std::size_t p = 0; p < pages; ++p) {
        std::vector<std::string> texts;
        for (const headless::DrawCall& c : job.pages[p])
            if (c.op == headless::Op::Text) texts.push_back(base::Alltrim(c.text));
        const auto has = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
        EXPECT_TRUE(has(std::to_string(p + 1) + "/" + std::to_string(pages))) << p;
        EXPECT_EQ(has("TOTALE GENERALE:"), p + 1 == pages) << p;
        models += static_cast<std::size_t>(std::count(texts.begin(), texts.end(), "Totale:"));
    }
    EXPECT_EQ(models, 40u);
    // Every page but the last is full.
    std::size_t first = 0;
    for (const headless::DrawCall& c : job.pages[0])
        if (c.op == headless::Op::Text && base::Alltrim(c.text) == "Totale:") ++first;
    // The number of pages is 40 divided by the models on the first page, rounded up. With 12 on a
    // page it would be (40 + 12 - 1) / 12 = 4.
    EXPECT_EQ(pages, (40 + first - 1) / first);
    table::closeAll();
}

TEST_F(DocumentSessionTest, ACardWhoseDocumentAnotherWorkstationHoldsIsNotOpened) {
    makeTable("KS_T_MAG", {header("00000011", "SPEDIZ. ", "APERTO  ")});
    table::closeAll();
    // Record 1 is the one header laid above, so the card cannot get the lock on its document.
    testsupport::LockHolder held("KS_T_MAG", 1);
    ASSERT_TRUE(held.locked());
    player.keys({K_ESC});                 // the retries given up
    hl.answer(window::Answer::Ok);        // "interrotta"
    // Starts as true so that only the card's own answer can make it false; if an ASSERT leaves the
    // lambda early, the check at the end fails.
    bool opened = true;
    run(
        [&] {
            ASSERT_TRUE(ui::GSelect(r::kDocHeaders));
            ASSERT_TRUE(table::current()->seekIn(1, Value("S2600000011"), false));
            opened = r::bar_mag_scheda(true);
            // Refusing the document must not leave a form behind on the stack.
            EXPECT_EQ(ui::topForm(), nullptr);
        },
        "S26");
    held.release();
    EXPECT_FALSE(opened);
}
