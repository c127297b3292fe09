// The movement documents' rules as tables of cases (load and unload per type
// and status, the states), the return check over stored documents, and the
// outlet exchange files: the shipment file byte for byte and read back by the
// outlet's reader, the outlet code refused when it could lead anywhere, and
// the day files loaded once, numbered per year, checked line by line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <thread>

#include <csignal>

#include "customers/kesmo/garments/exchange_lines.hpp"
#include "customers/kesmo/readers/movement_docs.hpp"
#include "customers/kesmo/readers/outlet_files.hpp"
#include "platform/base/whole_file.hpp"
#include "platform/table/file_system.hpp"
#include "readers_fixture.hpp"
#include "shell/index_rebuild.hpp"
#include "support/books_check.hpp"

using base::Value;
using window::Answer;
namespace r = kesmo::readers;

// loadRule and unloadRule take plain texts and return their decision, so they are tested without
// tables or a session.
TEST(MovementRules, LoadAndUnloadFollowTheDocumentTypeAndTheGarmentStatus) {
    // An accepted case gives the status the garment takes, the customer written on the document's
    // row and, in keeps, the customer left on the garment. In a refused case only the two display
    // lines l1 and l2 are compared.
    struct Case {
        const char* type;
        const char* status;
        const char* owner;
        const char* l1;        // "" accepted
        const char* l2;
        const char* newStatus;
        const char* rowCodice;
        const char* keeps;
        bool returnCheck;
    };
    // The document's customer is C0001234 throughout. A garment set aside for C0009999 is
    // therefore refused by the shipment, while a faulty one under C0099999 is taken and keeps that
    // code. An inventory changes neither status nor the garment's customer; only its row gets
    // another code.
    const Case cases[] = {
        {"SPEDIZ. ", "ASS", "C0001234", "", "", "SPE", "C0001234", "C0001234", false},
        {"SPEDIZ. ", "APP", "C0001234", "", "", "SPE", "C0000000", "C0000000", false},
        {"SPEDIZ. ", "APP", "C0009999", "APPARTATO a  ", "CLIENTE DIV. ", "", "", "", false},
        {"SPEDIZ. ", "FAL", "C0099999", "", "", "SPE", "C0099999", "C0099999", false},
        {"SPEDIZ. ", "SPE", "C0001234", "Barcode gia' ", "SPEDITO  ", "", "", "", false},
        {"SPEDIZ. ", "   ", "C0001234", "Barcode gia' ", "MANCANTE ", "", "", "", false},
        {"RESO    ", "SPE", "C0001234", "", "", "ASS", "C0001234", "C0001234", true},
        {"RESO    ", "ASS", "C0001234", "Barcode gia' ", "ASSEGNATO", "", "", "", false},
        {"RESO DEF", "SPE", "C0001234", "", "", "ASS", "C0001234", "C0000000", true},
        {"RESO DEF", "FAL", "C0001234", "Barcode gia' ", "FALLATO  ", "", "", "", false},
        {"INVENTAR", "ASS", "C0001234", "", "", "ASS", "C0001234", "C0001234", false},
        {"INVENTAR", "APP", "C0001234", "", "", "APP", "C0000000", "C0001234", false},
        {"INVENTAR", "FAL", "C0001234", "", "", "FAL", "C0099999", "C0001234", false},
        {"INVENTAR", "ANN", "C0001234", "Barcode gia' ", "ANNULLATO", "", "", "", false},
        {"RESO", "SPE", "C0001234", "Barcode gia' ", "SPEDITO  ", "", "", "", false},   // no trailing blanks
    };
    for (const Case& c : cases) {
        const r::LoadRule l = r::loadRule(c.type, c.status, c.owner, "C0001234");
        const std::string what = std::string(c.type) + "/" + c.status + "/" + c.owner;
        // The ASSERT comes before refused is read, as it is empty for an accepted garment. The
        // continue then skips the fields that have no meaning after a refusal.
        if (*c.l1) {
            ASSERT_TRUE(l.refused) << what;
            EXPECT_EQ(l.refused->l1, c.l1) << what;
            EXPECT_EQ(l.refused->l2, c.l2) << what;
            continue;
        }
        ASSERT_FALSE(l.refused) << what;
        EXPECT_EQ(l.newStatus, c.newStatus) << what;
        EXPECT_EQ(l.rowCodice, c.rowCodice) << what;
        EXPECT_EQ(l.garmentCodice, c.keeps) << what;
        EXPECT_EQ(l.returnCheck, c.returnCheck) << what;
    }

    // The field posts tells whether unloading also writes a stock movement.
    struct Unload {
        const char* type;
        const char* status;
        const char* newStatus;
        const char* keeps;
        bool posts;
    };
    // Only the definitive return hands the garment to the document's customer, C0001234; the other
    // types leave it with its own, C0099999. The inventory has nothing to undo, so FAL stays FAL
    // and nothing is posted.
    const Unload unloads[] = {
        {"SPEDIZ. ", "SPE", "ASS", "C0099999", true},
        {"RESO    ", "ASS", "SPE", "C0099999", true},
        {"RESO DEF", "ASS", "SPE", "C0001234", true},
        {"INVENTAR", "FAL", "FAL", "C0099999", false},
    };
    for (const Unload& u : unloads) {
        const r::UnloadRule l = r::unloadRule(u.type, u.status, "C0099999", "C0001234");
        EXPECT_EQ(l.newStatus, u.newStatus) << u.type;
        EXPECT_EQ(l.garmentCodice, u.keeps) << u.type;
        EXPECT_EQ(l.posts, u.posts) << u.type;
    }
}

// The list and the card change a document's state by a key, and statusStep alone decides what the
// key does in the current state.
TEST(MovementRules, StatusChangesFollowTheStateTable) {
    // With afterConfirm the refusal is shown only once the operator has confirmed the change, so
    // such a case puts up two boxes, the question and then the refusal.
    struct Case {
        char key;
        const char* status;
        const char* type;
        const char* to;        // "" refused
        const char* refusal;
        bool afterConfirm;
    };
    // 'A' leads to APERTO, 'C' to CHIUSO and 'S' to SOSPESO. The document type matters when
    // reopening a closed one: an inventory may go back to APERTO, a shipment may not. Suspending
    // is allowed from APERTO alone.
    const Case cases[] = {
        {'A', "APERTO  ", "SPEDIZ. ", "", "Il movimento e' gia' APERTO!", false},
        {'A', "CHIUSO  ", "SPEDIZ. ", "", "Il movimento non puo' essere riaperto.", true},
        {'A', "CHIUSO  ", "INVENTAR", "APERTO  ", "", false},
        {'A', "SOSPESO ", "RESO    ", "APERTO  ", "", false},
        {'A', "ANNULL. ", "SPEDIZ. ", "APERTO  ", "", false},
        {'C', "APERTO  ", "SPEDIZ. ", "CHIUSO  ", "", false},
        {'C', "SOSPESO ", "SPEDIZ. ", "CHIUSO  ", "", false},
        {'C', "ANNULL. ", "SPEDIZ. ", "CHIUSO  ", "", false},
        {'C', "CHIUSO  ", "SPEDIZ. ", "", "Il movimento e' gia' CHIUSO!", false},
        {'S', "APERTO  ", "SPEDIZ. ", "SOSPESO ", "", false},
        {'S', "SOSPESO ", "SPEDIZ. ", "", "Solo un movimento APERTO puo' essere SOSPESO!", false},
        {'S', "CHIUSO  ", "INVENTAR", "", "Solo un movimento APERTO puo' essere SOSPESO!", false},
        {'S', "ANNULL. ", "SPEDIZ. ", "", "Solo un movimento APERTO puo' essere SOSPESO!", false},
    };
    for (const Case& c : cases) {
        const r::StatusStep s = r::statusStep(c.key, c.status, c.type);
        const std::string what = std::string(1, c.key) + "/" + c.status + "/" + c.type;
        EXPECT_EQ(s.refusal, c.refusal) << what;
        // The target state is compared only for accepted changes; a refused one is judged by its
        // message.
        if (!*c.refusal) {
            EXPECT_EQ(s.to, c.to) << what;
        }
        EXPECT_EQ(s.afterConfirm, c.afterConfirm) << what;
    }
}

// Works on stored tables and on the exchange folder KSM/SPC without a card or a reader: the tests
// stand on a document as the program would and call the function directly.
class DocumentsTest : public GarmentsTest {
protected:
    // The folder is made here because the shipment files are written to it and the day files are
    // picked up from it. The tables are closed again so that each test opens them by its own path.
    void SetUp() override {
        GarmentsTest::SetUp();
        makeTable("KS_T_MAG");
        makeTable("KS_R_MAG");
        std::filesystem::create_directories("KSM/SPC");
        table::closeAll();
    }
    static Row header(const std::string& stag, const std::string& num, const std::string& type,
                      const std::string& status, const std::string& codice = "C0001234") {
        return {{"STAG", stag}, {"MOV_NUM", num}, {"MOV_TIPO", type}, {"MOV_STATUS", status},
                {"CODICE", codice}, {"DATA", base::Date::fromYmd(2026, 3, 9)}, {"RAG_SOC", "Spaccio Centro"}};
    }
    // Article, description, drop, size and customer are filled in because the shipment file takes
    // its columns from this row and not from the garment alone.
    static Row docRow(const std::string& stag, const std::string& num, const std::string& barcode,
                      const std::string& codice = "C0001234") {
        return {{"STAG", stag},          {"MOV_NUM", num},        {"BARCODE", barcode},
                {"COD_ART", "GIACCA TES1BL"}, {"DESCRIZ", "Giacca lino"}, {"DROP", "6"},
                {"TAGLIA", "46"},         {"CODICE", codice},      {"SGL_ORD", "2026-S26-000042"}};
    }
    // The season's tables as the dispatcher leaves them, KS_T_MAG on `num`
    // and Q_CLIENT on `codice`.
    void standOnDocument(const std::string& num, const std::string& codice = "C0001234") {
        // The header table is selected last because it has to be the current one when the file is
        // written. Clients are sought on their second order by code alone, headers on the first by
        // season and number. A failed ASSERT returns from this helper only, not from the test.
        kesmo::setCurrentSeason("S26");
        kesmo::applySeasonScope("S26");
        ASSERT_TRUE(ui::GSelect("Q_CLIENT"));
        ASSERT_TRUE(table::current()->seekIn(2, Value(codice), false));
        ASSERT_TRUE(ui::GSelect(r::kDocHeaders));
        ASSERT_TRUE(table::current()->seekIn(1, Value("S26" + num), false));
    }
    std::string exchangeFile(const std::string& name) {
        return base::readWholeFile("KSM/SPC/" + name).value_or("<none>");
    }
    static void writeFile(const std::string& path, const std::string& bytes) {
        // Written in binary mode so that the line ends stay as given; the temporary stream is
        // closed at the end of the statement, before the program reads the file.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // The sign of q makes the kind of line: below zero a sale, VE, with takings 99.5 and discount
    // 20; otherwise a return, RE, with both at 0. The date is 31 December of the year given, so
    // lines of two years can be put in one file.
    static std::string dayLine(const std::string& year, const std::string& num, const std::string& barcode,
                               double q, const std::string& outlet = "10") {
        kesmo::DayLine l;
        l.year = year;
        l.number = num;
        l.date = base::Date::fromYmd(std::stoi(year), 12, 31);
        l.article = "GIACCA TES1BL";
        l.causal = kesmo::dayCausal(year, num);
        l.quantity = q;
        l.cost = 40;
        l.price = 129;
        l.takings = q < 0 ? 99.5 : 0;
        l.discount = q < 0 ? 20 : 0;
        l.outlet = outlet;
        l.movementCode = q < 0 ? "VE" : "RE";
        l.barcode = barcode;
        l.season = "S26";
        return kesmo::formatDayLine(l);
    }
};

TEST_F(DocumentsTest, AReturnNeedsTheGarmentsLastShipmentClosedAndToTheSameCustomer) {
    // Number 00000003 is used in both seasons, closed in each but for different customers, so the
    // check has to find the header by season and number together.
    makeTable("KS_T_MAG", {header("S26", "00000001", "SPEDIZ. ", "CHIUSO  "),
                           header("S26", "00000002", "SPEDIZ. ", "APERTO  "),
                           header("W25", "00000003", "SPEDIZ. ", "CHIUSO  "),
                           header("S26", "00000003", "SPEDIZ. ", "CHIUSO  ", "C0009999"),
                           header("S26", "00000004", "INVENTAR", "CHIUSO  ")});
    // The order of the rows matters, since the latest row of a barcode is the one judged.
    // 26PA00000003 went to C0001234 in W25 and later to C0009999 in S26; the row of 26PA00000004
    // names document 00000009, which has no header.
    makeTable("KS_R_MAG", {docRow("S26", "00000002", "26PA00000002"), docRow("S26", "00000001", "26PA00000001"),
                           docRow("W25", "00000003", "26PA00000003"), docRow("S26", "00000003", "26PA00000003"),
                           docRow("S26", "00000001", "26PA00000005"), docRow("S26", "00000009", "26PA00000004"),
                           docRow("S26", "00000001", "26PA00000006"), docRow("S26", "00000004", "26PA00000006")});
    table::closeAll();
    kesmo::setCurrentSeason("S26");
    kesmo::applySeasonScope("S26");
    ASSERT_TRUE(ui::GSelect(r::kDocRows));
    // Both tables must be open for the check, and the headers are selected last so that the loop
    // can verify that they are still current afterwards.
    ASSERT_TRUE(ui::GSelect(r::kDocHeaders));
    struct Case {
        const char* barcode;
        const char* l1;
        const char* l2;
    };
    // Empty lines stand for an accepted return. In the last case the document 00000004 is itself
    // closed, but it is an inventory and not a shipment, and this gives the same refusal as an
    // open one.
    const Case cases[] = {
        {"26PA00000001", "", ""},
        {"26PA00000005", "", ""},
        {"26PA00000002", "RESO INVALIDO", "STATUS APERTO"},
        {"26PA00000003", "RESO INVALIDO", "CLIENTE DIFF."},
        {"26PA00000004", "Err. KS_T_BAR", "ERRORE GRAVE "},
        {"26PA00000007", "Err. KS_R_BAR", "MAI SPEDITO  "},
        {"26PA00000006", "RESO INVALIDO", "STATUS APERTO"},   // the latest row is the inventory's
    };
    // The check looks through two tables, yet its caller is standing on a document: selected table
    // and record must be the same after each call, accepted or refused.
    const std::uint32_t rec = table::current()->recNo();
    for (const Case& c : cases) {
        const std::optional<r::Refusal> refused = r::returnCheck("S26", c.barcode, "C0001234");
        EXPECT_EQ(refused ? refused->l1 + "|" + refused->l2 : std::string(),
                  *c.l1 ? std::string(c.l1) + "|" + c.l2 : std::string())
            << c.barcode;
        EXPECT_EQ(table::current()->alias(), r::kDocHeaders);
        EXPECT_EQ(table::current()->recNo(), rec);
    }
    table::closeAll();
}

TEST_F(DocumentsTest, TheShipmentFileIsWrittenByteForByteAndTheOutletsReaderTakesItBack) {
    // The outlet code is stored with trailing blanks, and the file name must carry it without
    // them, as .10.
    makeTable("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "C0001234"}, {"CATST1", "SPC"}, {"CATST2", "10  "}}});
    makeTable("KS_T_MAG", {header("S26", "00000123", "SPEDIZ. ", "APERTO  "),
                           header("S26", "00000124", "RESO    ", "APERTO  ")});
    // The rows are laid out of barcode order and mixed with those of document 00000124 and of the
    // same number in W25. The file must hold the two S26 rows of 00000123, sorted.
    makeTable("KS_R_MAG", {docRow("S26", "00000123", "26PA00000009"), docRow("S26", "00000124", "26PA00000001"),
                           docRow("S26", "00000123", "26PA00000001", "C0000000"),
                           docRow("W25", "00000123", "26PA00000005")});
    // 26PA00000009 exists as a garment in W25 only, so the S26 document finds no amounts for it
    // and its line carries 0.00 twice.
    makeTable("KS_R_BAR", {garment("S26", "26PA00000001", "GIACCA TES1BL", "SPE", "C0001234", 129.9, 45.5),
                           garment("W25", "26PA00000009", "GIACCA TES1BL", "SPE", "C0001234", 99, 30)});
    // A file of the same name is already there, to show that it is replaced and not added to.
    writeFile("KSM/SPC/S2600123.10", "old content");
    table::closeAll();

    standOnDocument("00000123");
    ASSERT_TRUE(r::bar_mag_a_spc());
    table::closeAll();
    // "Giacca lino" has 11 characters, so 23 blanks fill the 34 of the description.
    const std::string pad34 = std::string(34 - 11, ' ');
    // Each line is 146 bytes and a CR LF. After CA and the date come number, season, barcode,
    // drop, size, article in 20 and description in 34; amounts are set to the right in 12. A
    // column that moves by one byte breaks the outlet's reading.
    const std::string golden =
        "CA20260309" "00000123" "S26" "26PA00000001" "6" "46" "GIACCA TES1BL       " "Giacca lino" + pad34 + "PZ" +
        "       45.50" "      129.90" "           0" "     0     0     0\r\n"
        "CA20260309" "00000123" "S26" "26PA00000009" "6" "46" "GIACCA TES1BL       " "Giacca lino" + pad34 + "PZ" +
        "        0.00" "        0.00" "           0" "     0     0     0\r\n";
    const std::string file = exchangeFile("S2600123.10");
    EXPECT_EQ(file, golden);

    // The outlet's reader takes every line back.
    std::vector<std::string> barcodes;
    // The text just written goes through the parser used for shipment files, so that writer and
    // reader cannot drift apart while each still agrees with its own test.
    for (const std::string_view line : kesmo::exchangeLines(file)) {
        const auto l = kesmo::parseShipmentLine(line);
        ASSERT_TRUE(l) << l.error;
        EXPECT_EQ(l.line->movementCode, "CA");
        EXPECT_EQ(l.line->date, base::Date::fromYmd(2026, 3, 9));
        barcodes.push_back(l.line->barcode);
    }
    EXPECT_EQ(barcodes, (std::vector<std::string>{"26PA00000001", "26PA00000009"}));

    // A return gives unload lines.
    standOnDocument("00000124");
    ASSERT_TRUE(r::bar_mag_a_spc());
    table::closeAll();
    // The first two characters give the direction: CA for the shipment, SA for the return.
    EXPECT_EQ(exchangeFile("S2600124.10").substr(0, 2), "SA");
}

TEST_F(DocumentsTest, AnOutletCodeThatIsNotTwoLettersOrDigitsWritesNoFile) {
    // The code becomes part of a file name, so separators, dots, wildcards, inner blanks and wrong
    // lengths must all be refused. One code is tried per turn, with the client and the document
    // laid anew.
    for (const char* bad : {"", "1", "../", "1/", "*", "1.", "A B", "123"}) {
        makeTable("Q_CLIENT", {{{"TIPO", "C"}, {"CODICE", "C0001234"}, {"CATST1", "SPC"}, {"CATST2", bad}}});
        makeTable("KS_T_MAG", {header("S26", "00000123", "SPEDIZ. ", "APERTO  ")});
        table::closeAll();
        standOnDocument("00000123");
        // One answer for the message that reports the refused code; over the eight codes this
        // makes the eight boxes counted below.
        hl.answer(Answer::Ok);
        EXPECT_FALSE(r::bar_mag_a_spc()) << bad;
        table::closeAll();
    }
    EXPECT_EQ(r::outletCode("A1  "), std::optional<std::string>("A1"));
    // The whole tree under KSM is listed, not just the outlet folder, so a file that had landed
    // one level up through "../" would be seen too.
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::recursive_directory_iterator("KSM")) left.push_back(e.path().string());
    EXPECT_EQ(left, (std::vector<std::string>{"KSM/SPC"}));
    ASSERT_EQ(hl.messageBoxes().size(), 8u);
    // The third box belongs to the third code and must quote it, so that the operator can see what
    // is stored for the client.
    EXPECT_NE(hl.messageBoxes()[2].text.find("\"../\""), std::string::npos) << hl.messageBoxes()[2].text;
}

TEST_F(DocumentsTest, DayFilesAreLoadedNumberedPerYearAndMovedOnlyWhenWholeAndCopied) {
    // The movements already stored: 2026 up to 000041, 2027 none.
    makeTable("Q_MOVMAG", {{{"ANNOMAG", "2026"}, {"NUM_MAG", "000040"}, {"COD_ART", "X"}},
                           {{"ANNOMAG", "2025"}, {"NUM_MAG", "000900"}, {"COD_ART", "X"}},
                           {{"ANNOMAG", "2026"}, {"NUM_MAG", "000041"}, {"COD_ART", "X"}}});
    table::closeAll();
    // The lines of one file change year and back again, so both counters must be kept while it is
    // loaded: the three become 2026/000042, 2027/000001 and 2026/000043. The second file goes on
    // with 2027/000002.
    writeFile("KSM/SPC/20261231.10R", dayLine("2026", "000007", "26PA00000001", -1) +
                                          dayLine("2027", "000001", "26PA00000002", -1) +
                                          dayLine("2026", "000008", "26PA00000003", 1));
    writeFile("KSM/SPC/20270101.11R", dayLine("2027", "000002", "26PA00000004", -1, "11"));
    // The first line of this file is good. The second has a comma in its cost: position 60 counted
    // from zero, 12 long, is columns 61 to 72, as the message names them. Neither line may be
    // stored.
    std::string bad = dayLine("2026", "000009", "26PA00000005", -1, "12");
    bad += dayLine("2026", "000010", "26PA00000006", -1, "12").replace(60, 12, "      12,50 ");
    writeFile("KSM/SPC/20261231.12R", bad);
    writeFile("KSM/SPC/S2600123.10", "not a day file");
    hl.answer(Answer::Ok);   // confirmed
    hl.answer(Answer::Ok);   // the file refused
    hl.answer(Answer::Ok);   // done
    ASSERT_TRUE(r::bar_mag_da_spc());

    std::vector<std::string> got;
    // The movements laid by the test have the article X and are left out, so the list holds just
    // what the load added, in stored order.
    for (const Fields& f : rows("Q_MOVMAG"))
        if (f.at("COD_ART") != base::Padr("X", 20))
            got.push_back(f.at("ANNOMAG") + "/" + f.at("NUM_MAG") + " " + f.at("DAT_MAG") + " " + f.at("COD_VEN") +
                          " " + f.at("QUANTIT") + " " + f.at("NMAG") + " " + f.at("BARCODE") + " " +
                          base::Trim(f.at("CAUSALE")) + " " + f.at("INCASSO") + " " + f.at("SCONTO") + " [" +
                          f.at("TIPO") + f.at("CODICE") + f.at("F_EXP") + "]");
    // Type, customer and F_EXP are 10 characters together and must be stored blank on movements
    // that come from an outlet.
    const std::string blanks = "[" + std::string(10, ' ') + "]";
    EXPECT_EQ(got, (std::vector<std::string>{
                       "2026/000042 20261231 VE -1.0000 10 26PA00000001 SPC 2026/000007 99.5000 20.0000 " + blanks,
                       "2027/000001 20271231 VE -1.0000 10 26PA00000002 SPC 2027/000001 99.5000 20.0000 " + blanks,
                       "2026/000043 20261231 RE 1.0000 10 26PA00000003 SPC 2026/000008 0.0000 0.0000 " + blanks,
                       "2027/000002 20271231 VE -1.0000 11 26PA00000004 SPC 2027/000002 99.5000 20.0000 " + blanks,
                   }));
    // The loaded files are in OLD only; the one with a bad line stays, whole.
    EXPECT_EQ(r::dayFiles("KSM/SPC"), (std::vector<std::filesystem::path>{"KSM/SPC/20261231.12R"}));
    // The refused file is compared byte for byte, so that it can be corrected and loaded later as
    // a whole.
    EXPECT_EQ(base::readWholeFile("KSM/SPC/20261231.12R"), bad);
    EXPECT_EQ(base::readWholeFile("KSM/SPC/OLD/20270101.11R"), dayLine("2027", "000002", "26PA00000004", -1, "11"));
    EXPECT_TRUE(std::filesystem::exists("KSM/SPC/OLD/20261231.10R"));
    EXPECT_FALSE(std::filesystem::exists("KSM/SPC/OLD/20261231.12R"));
    EXPECT_TRUE(std::filesystem::exists("KSM/SPC/S2600123.10"));
    const auto& boxes = hl.messageBoxes();
    // Three boxes for three files: the question, the one refusal and the closing message. The two
    // good files are loaded although another was refused.
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_NE(boxes[1].text.find("20261231.12R"), std::string::npos) << boxes[1].text;
    EXPECT_NE(boxes[1].text.find("riga 2: colonne 61-72 (costo): \"      12,50 \" non e' un numero"),
              std::string::npos)
        << boxes[1].text;
    EXPECT_EQ(boxes[2].text, "Sincronizzazione Finale effettuata.");
}

// The stock of the article the lines move is summed again by the load; held
// at another workstation, the lines are stored but the files stay, told, and
// the next synchronisation stores none of them twice and sums it.
TEST_F(DocumentsTest, DayFilesStayUntilTheStockOfTheirArticleIsSummed) {
    makeTable("Q_ARTICO", {{{"COD_ART", "GIACCA TES1BL"}}});
    table::closeAll();
    // Two sales of the same article, so the stock must come to -2 once it is summed, and -4 would
    // show that the lines were stored twice.
    writeFile("KSM/SPC/20261231.10R",
              dayLine("2026", "000007", "26PA00000001", -1) + dayLine("2026", "000008", "26PA00000003", -1));
    const auto stock = [this] { return rows("Q_ARTICO")[0].at("GIACENZ"); };
    {
        // The block sets how long the article is held: the lock goes when other is destroyed,
        // before the second synchronisation.
        testsupport::LockHolder other("Q_ARTICO", 1);
        ASSERT_TRUE(other.locked());
        hl.answer(Answer::Ok);  // confirmed
        keys({event::K_ESC});   // Esc in the lock retry gives up
        hl.answer(Answer::Ok);
        hl.answer(Answer::Ok);  // the stock not summed
        hl.answer(Answer::Ok);  // done
        // The call still gives true: the movements are in, and only the sum of the stock and the
        // moving of the file are left for the next time.
        EXPECT_TRUE(r::bar_mag_da_spc());
        table::closeAll();
    }
    ASSERT_GE(hl.messageBoxes().size(), 2u);
    // The last box is the closing message, so the one before it is the notice about the stock. The
    // rfind with position 0 tests that the text begins with these words.
    const std::string told = hl.messageBoxes()[hl.messageBoxes().size() - 2].text;
    EXPECT_EQ(told.rfind("Le giacenze degli articoli caricati\r\nnon sono state ricalcolate: i file restano in ", 0), 0u)
        << told;
    // The state between the two runs: both movements stored, stock not yet summed and the file
    // still in its folder, which is what makes the next run take it up again.
    EXPECT_EQ(rows("Q_MOVMAG").size(), 2u);
    EXPECT_EQ(stock(), "0.0000");
    EXPECT_EQ(r::dayFiles("KSM/SPC").size(), 1u);

    // Two answers are enough this time, the question and the closing message, as nothing is
    // refused.
    hl.answer(Answer::Ok);
    hl.answer(Answer::Ok);
    EXPECT_TRUE(r::bar_mag_da_spc());
    table::closeAll();
    EXPECT_EQ(rows("Q_MOVMAG").size(), 2u);
    EXPECT_EQ(stock(), "-2.0000");
    EXPECT_TRUE(r::dayFiles("KSM/SPC").empty());
    // No answer may be left in the script, otherwise one of the expected boxes did not come.
    EXPECT_EQ(hl.scripted(), 0u);
}

TEST_F(DocumentsTest, WithNoDayFileNothingIsAskedAndNoLockIsTaken) {
    // Neither name is that of a day file: one has no final R, the other ends in X.
    writeFile("KSM/SPC/S2600123.10", "a shipment file");
    writeFile("KSM/SPC/20261231.10X", "another kind");
    hl.answer(Answer::Ok);
    {
        // If the function asked for the held lock it would have to wait and put up further boxes,
        // but exactly one box is expected.
        testsupport::LockHolder holder("Q_MOVMAG", 0);   // the lock is never asked for
        EXPECT_FALSE(r::bar_mag_da_spc());
    }
    ASSERT_EQ(hl.messageBoxes().size(), 1u);
    EXPECT_EQ(hl.messageBoxes()[0].title, "Sync Magazzino - Spacci");
    EXPECT_EQ(hl.messageBoxes()[0].text, "Non si sono dati da sincronizzare.");
}

TEST_F(DocumentsTest, TwoWorkstationsSynchronisingAtOnceLoadEachFileOnce) {
    std::string expected;
    for (int f = 0; f < 6; ++f) {
        std::string text;
        for (int l = 0; l < 20; ++l)
            text += dayLine("2026", base::StrZero(f * 100 + l, 6), "26PA" + base::StrZero(f * 100 + l, 8), -1);
        writeFile("KSM/SPC/202612" + base::StrZero(10 + f, 2) + ".10R", text);
    }
    table::closeAll();
    const std::vector<bool> ok = testsupport::runWorkstations(2, [this](int) {
        // Both get three answers, though one of them may find the files already taken and need
        // fewer. For the same reason the result of the call is not checked, only what is stored.
        hl.answer(Answer::Ok);
        hl.answer(Answer::Ok);
        hl.answer(Answer::Ok);
        r::bar_mag_da_spc();
        table::closeAll();
        return true;
    });
    EXPECT_EQ(ok, (std::vector<bool>{true, true}));
    std::set<std::string> numbers, barcodes;
    const std::vector<Fields> moves = rows("Q_MOVMAG");
    for (const Fields& f : moves) {
        numbers.insert(f.at("ANNOMAG") + f.at("NUM_MAG"));
        barcodes.insert(f.at("BARCODE"));
    }
    // 120 movements with 120 barcodes show that no line was lost or loaded twice, and 120 numbers
    // show that the two workstations did not hand out the same one.
    EXPECT_EQ(moves.size(), 120u);
    EXPECT_EQ(numbers.size(), 120u);
    EXPECT_EQ(barcodes.size(), 120u);
    EXPECT_TRUE(r::dayFiles("KSM/SPC").empty());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("KSM/SPC/OLD"), {}), 6);
}

namespace {

// A file system on which the first write that would take a file named `name`
// past `limit` bytes writes a byte to `said` and waits there, never returning.
class StopPast : public table::FileSystemWrapper {
public:
    // The name must be given in upper case, since open compares it with the file name raised to
    // upper case. The descriptor said is borrowed and must stay open as long as the files are in
    // use.
    StopPast(std::string name, std::uint64_t limit, int said) : name_(std::move(name)), limit_(limit), said_(said) {}
    std::unique_ptr<table::File> open(const std::string& path, bool create) override {
        auto f = FileSystemWrapper::open(path, create);
        // A failed open and files of other names are handed back as they are, so only the watched
        // file pays for the check.
        if (!f || base::Upper(std::filesystem::path(path).filename().string()) != name_) return f;
        return std::make_unique<Watched>(std::move(f), *this);
    }

private:
    struct Watched : table::FileWrapper {
        Watched(std::unique_ptr<table::File> f, StopPast& fs) : FileWrapper(std::move(f)), fs_(fs) {}
        bool write(std::uint64_t offset, const void* data, std::size_t n) override {
            // The check comes before the write, so the bytes that would pass the limit do not
            // reach the disk and the file is left as the earlier writes made it.
            fs_.check(offset + n);
            return FileWrapper::write(offset, data, n);
        }
        // A truncate can also lengthen a file, so its new size is held against the same limit.
        bool truncate(std::uint64_t n) override {
            fs_.check(n);
            return FileWrapper::truncate(n);
        }
        StopPast& fs_;
    };
    void check(std::uint64_t end) const {
        // Ending exactly on the limit is still allowed. Past it the process stops for good: pause
        // returns after a handled signal, hence the endless loop. If the byte cannot be sent, the
        // write goes on as normal.
        if (end <= limit_) return;
        const char c = 1;
        if (::write(said_, &c, 1) == 1)
            for (;;) pause();
    }
    std::string name_;
    std::uint64_t limit_;
    int said_;
};

} // namespace

TEST_F(DocumentsTest, ALoadKilledHalfWayIsFinishedByTheNextWithoutLoadingALineTwice) {
    std::string big;
    // 400 lines are enough to take the movements' file past the 40 KB limit, so the kill falls
    // inside the first file while the second has not been touched.
    for (int l = 0; l < 400; ++l) big += dayLine("2026", base::StrZero(l, 6), "26PA" + base::StrZero(l, 8), -1);
    writeFile("KSM/SPC/20261230.10R", big);
    writeFile("KSM/SPC/20261231.10R", dayLine("2026", "000900", "26PA00000900", 1));
    table::closeAll();
    // Killed once a part of the first file is in: the child stops at the
    // write that would take the movements' file past 40 KB, says so, and
    // waits there for its end.
    int stopped[2];
    // The pipe tells the parent when the child has reached its stopping point, so the kill does
    // not depend on timing.
    ASSERT_EQ(pipe(stopped), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        close(stopped[0]);
        // Set after the fork, so the stopping file system exists in the child alone and the parent
        // goes on with the normal one.
        table::setFileSystem(std::make_shared<StopPast>("Q_MOVMAG.DBF", 40u * 1024u, stopped[1]));
        hl.answer(Answer::Ok);
        hl.answer(Answer::Ok);
        r::bar_mag_da_spc();
        // _exit ends the child without running the parent's test teardown or its exit handlers a
        // second time.
        _exit(0);
    }
    // The parent has to close its copy of the writing end; otherwise the read below would wait for
    // ever if the child ended without sending its byte.
    close(stopped[1]);
    char said = 0;
    const bool reached = read(stopped[0], &said, 1) == 1;  // end of file: the child ended first
    close(stopped[0]);
    // SIGKILL leaves the child no chance to tidy up, as in a power cut to the program. waitpid
    // makes sure that it is gone, and its file locks with it, before the tables are read.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    ASSERT_TRUE(reached) << "the load ended before its file reached 40 KB";
    // Part of the lines are in and both day files are still in the folder, since a file is moved
    // only when it is whole.
    EXPECT_LT(rows("Q_MOVMAG").size(), 400u);
    ASSERT_EQ(r::dayFiles("KSM/SPC").size(), 2u);
    // Killed in the middle of a store, the index is told damaged and nothing
    // is loaded until it is rebuilt, as the maintenance does.
    ASSERT_TRUE(ui::GSelect("Q_MOVMAG"));
    // Whether the kill hit the index depends on which write was stopped, so both outcomes are
    // allowed for and the test goes on from either.
    const bool damaged = table::current()->indexDamaged();
    table::closeAll();
    if (damaged) {
        // One answer for the question and one for the message that the index must be rebuilt; the
        // load gives false and stores nothing.
        hl.answer(Answer::Ok);
        hl.answer(Answer::Ok);
        EXPECT_FALSE(r::bar_mag_da_spc());
        EXPECT_EQ(hl.messageBoxes().back().text.substr(0, 29), "L'indice dei movimenti di mag");
        ASSERT_TRUE(shell::DbfEdit_reindex("Q_MOVMAG"));
        table::closeAll();
    }

    // The second run meets the first file again, with some of its lines already stored, and must
    // add just the missing ones.
    hl.answer(Answer::Ok);
    hl.answer(Answer::Ok);
    ASSERT_TRUE(r::bar_mag_da_spc());
    std::set<std::string> numbers, barcodes;
    const std::vector<Fields> moves = rows("Q_MOVMAG");
    for (const Fields& f : moves) {
        numbers.insert(f.at("NUM_MAG"));
        barcodes.insert(f.at("BARCODE"));
    }
    // 400 lines of the first file and 1 of the second make 401. The same count of barcodes
    // excludes doubles, and that of numbers shows that the numbering went on correctly from the
    // interrupted load.
    EXPECT_EQ(moves.size(), 401u);
    EXPECT_EQ(barcodes.size(), 401u);
    EXPECT_EQ(numbers.size(), 401u);
    EXPECT_TRUE(r::dayFiles("KSM/SPC").empty());
    // The last check looks at the stored books as a whole, beyond the counts above, and prints
    // what it found if they do not agree.
    const std::vector<std::string> findings = testsupport::booksFindings();
    EXPECT_TRUE(findings.empty()) << testsupport::booksReport(findings);
}
