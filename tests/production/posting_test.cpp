// The explosion print and its posting, and the deletion of a posting, run as
// a user runs them: keys into the form, the print file and the movements
// checked afterwards.
#include <filesystem>

#include "platform/event/codes.hpp"
#include "platform/macro/functions.hpp"
#include "production/intent_file.hpp"
#include "shell/intent_record.hpp"
#include "production/posting.hpp"
#include "production/programs.hpp"
#include "production_fixture.hpp"
#include "support/temp_dir.hpp"
#include "support/whole_file_faults.hpp"
#include "ui/form_stack.hpp"

using namespace production;
using window::Answer;

class PostingTest : public ProductionTest {
protected:
    // Pr93 for `pieces` of A with "Scarico" `lav`, then Esc.
    void explode(const std::string& pieces, const std::string& lav) {
        hl.type("a");
        hl.script(event::K_ENTER);
        hl.type(pieces);
        for (int i = 0; i < 13; ++i) hl.script(event::K_ENTER);
        hl.type(lav);
        hl.script(event::K_PGDN);
        hl.script(event::K_ESC);
        EXPECT_TRUE(Pr93());
        EXPECT_EQ(hl.scripted(), 0u);
        EXPECT_EQ(ui::formStackDepth(), 0u);
        table::closeAll();
    }
    std::string ordpro() { return rowsOf("Q_TABE01", {"ORDPRO"}).at(0).at("ORDPRO").text(); }
};

TEST_F(PostingTest, ThreePiecesArePrintedPostedAndNumbered) {
    answerOk(2);  // C and E fall below 0
    explode("3", "S");
    // Composite B and D are exploded but neither printed nor unloaded; C
    // reached along two paths is one line: 7 x 3 = 21.
    const std::vector<Row> m = productionMovements();
    ASSERT_EQ(m.size(), 3u);
    // The sheet byte for byte: composite B and D left out, the closing block
    // with the form's values and the article's notes.
    const std::string sheet = printFile();
    if (std::getenv("QUIVO_WRITE_EXPECTED")) testsupport::writeFile(expectedPath("explosion.txt"), sheet);
    EXPECT_EQ(sheet, testsupport::readFile(expectedPath("explosion.txt")));
    struct Want {
        const char* num;
        const char* art;
        double qty;
        const char* ven;
        const char* causale;
    } want[] = {{"000001", "C", -21, "SP", "SCARICO PRODUZIONE"},
                {"000002", "E", -3, "SP", "SCARICO PRODUZIONE"},
                {"000003", "A", 3, "CP", "CARICO PRODUZIONE"}};
    for (std::size_t i = 0; i < m.size(); ++i) {
        SCOPED_TRACE(want[i].art);
        EXPECT_EQ(m[i].at("ANNOMAG").text(), "2026");
        EXPECT_EQ(m[i].at("NUM_MAG").text(), want[i].num);
        EXPECT_EQ(m[i].at("ZZ").text(), "P");
        EXPECT_EQ(m[i].at("NUM_BOL").text(), "000042");
        EXPECT_EQ(m[i].at("COD_ART").text(), code(want[i].art));
        EXPECT_DOUBLE_EQ(m[i].at("QUANTIT").number(), want[i].qty);
        EXPECT_EQ(m[i].at("COD_VEN").text(), want[i].ven);
        EXPECT_EQ(base::Trim(m[i].at("CAUSALE").text()), want[i].causale);
        EXPECT_EQ(m[i].at("NMAG").text(), "00");
        EXPECT_EQ(m[i].at("DAT_MAG").date(), workingDate);
        EXPECT_EQ(m[i].at("TIPO").text(), " ");  // the party is printed, never posted
    }
    EXPECT_DOUBLE_EQ(articleRow("C").at("GIACENZ").number(), 20 - 21);  // its opening 20 less the unload
    EXPECT_DOUBLE_EQ(articleRow("A").at("GIACENZ").number(), 3);
    EXPECT_EQ(ordpro(), "000042");
    ASSERT_EQ(hl.messageBoxes().size(), 2u);
    EXPECT_NE(hl.messageBoxes()[0].text.find("Esistenza negativa!"), std::string::npos);

    // The deletion of 2026/42: asked, done, told; the stock follows.
    hl.script(event::K_ENTER);
    hl.type("42");
    hl.script(event::K_PGDN);
    hl.answer(Answer::Yes);
    hl.answer(Answer::Ok);
    hl.script(event::K_ESC);
    EXPECT_TRUE(pr98());
    table::closeAll();
    EXPECT_TRUE(productionMovements().empty());
    EXPECT_DOUBLE_EQ(articleRow("C").at("GIACENZ").number(), 20);
    EXPECT_DOUBLE_EQ(articleRow("A").at("GIACENZ").number(), 0);
    ASSERT_EQ(hl.messageBoxes().size(), 4u);
    EXPECT_EQ(hl.messageBoxes()[2].text, "Confermi cancellazione prod. N. 2026/000042?");
    EXPECT_EQ(hl.messageBoxes()[3].title, "Fatto!");
    EXPECT_EQ(hl.messageBoxes()[3].text, "Cancellazione N. 2026/000042 effettuata.");
    EXPECT_EQ(ordpro(), "000042");  // a deleted number is not offered again
}

TEST_F(PostingTest, AQuantityOfZeroIsRefusedInItsFieldAndNothingIsPrinted) {
    hl.type("a");
    hl.script(event::K_ENTER);
    hl.type("0");
    hl.script(event::K_ENTER);  // refused: the box, the field kept
    hl.script(event::K_PGDN);   // confirmed from the field: refused again
    hl.script(event::K_ESC);
    answerOk(2);
    EXPECT_TRUE(Pr93());
    EXPECT_EQ(hl.scripted(), 0u);
    table::closeAll();
    ASSERT_EQ(hl.messageBoxes().size(), 2u);
    for (const auto& box : hl.messageBoxes()) EXPECT_EQ(box.text, "La quantita' deve essere maggiore di zero.");
    EXPECT_TRUE(productionMovements().empty());
    EXPECT_EQ(printFile(), "");
}

// The two warehouses of the form: `finished` and `materials` typed (each
// fills its field, which is then left by itself), then the rest of the form
// with "Scarico" "S".
class WarehouseFieldsTest : public PostingTest {
protected:
    void upToTheWarehouses() {
        hl.type("a");
        hl.script(event::K_ENTER);
        hl.type("3");
        for (int i = 0; i < 3; ++i) hl.script(event::K_ENTER);  // quantity, year, date
    }
    // After a warehouse typed full (auto-skip): the Return typed at once stays
    // in the field reached, then the rest of the form.
    void restAndPost() {
        hl.script(event::K_ENTER);
        for (int i = 0; i < 8; ++i) hl.script(event::K_ENTER);
        hl.type("S");
        hl.script(event::K_PGDN);
        hl.script(event::K_ESC);
        answerOk(2);  // C and E fall below 0
        EXPECT_TRUE(Pr93());
        EXPECT_EQ(hl.scripted(), 0u);
        table::closeAll();
    }
    // NMAG of the component unloads and of the finished article's load.
    std::pair<std::string, std::string> postedWarehouses() {
        std::string sp, cp;
        for (const Row& m : productionMovements()) (m.at("COD_VEN").text() == "CP" ? cp : sp) = m.at("NMAG").text();
        return {cp, sp};
    }
};

TEST_F(WarehouseFieldsTest, AWarehouseNotOnFileIsRefusedWithItsListAndOnlyAPickedOneIsPosted) {
    makeTable("MAGAZZ", {warehouse("00"), warehouse("01"), warehouse("03")});
    upToTheWarehouses();
    hl.type("02");               // not on file: held with a word, no list yet
    hl.script(event::K_ENTER);   // left again: the list (on "03")
    hl.script(event::K_ENTER);   // "03" picked
    hl.type("01");               // on file: taken
    restAndPost();
    EXPECT_EQ(postedWarehouses(), std::make_pair(std::string("03"), std::string("01")));
}

TEST_F(WarehouseFieldsTest, ANewFolderWithNoWarehouseTakesTheMainOne) {
    makeTable("MAGAZZ");
    upToTheWarehouses();
    hl.script(event::K_ENTER);   // "00" as it came
    hl.type("00");               // typed again
    restAndPost();
    EXPECT_EQ(postedWarehouses(), std::make_pair(std::string("00"), std::string("00")));
}

TEST_F(PostingTest, AnUnpostedPrintUsesItsNumberAndItsDeletionSaysSo) {
    explode("1", "N");
    EXPECT_TRUE(productionMovements().empty());
    EXPECT_EQ(ordpro(), "000042");
    EXPECT_EQ(nextProductionNumber(), "000043");
    hl.script(event::K_ENTER);
    hl.type("42");
    hl.script(event::K_PGDN);
    hl.answer(Answer::Yes);
    hl.answer(Answer::Ok);
    hl.script(event::K_ESC);
    EXPECT_TRUE(pr98());
    ASSERT_EQ(hl.messageBoxes().size(), 2u);
    EXPECT_NE(hl.messageBoxes()[1].title, "Fatto!");  // nothing was deleted
}

// A change's record is written whole or not at all; the look finds only the
// records in place. What a write cut short left (its side file, or the
// ".TMP" of earlier versions) proves nothing of whose it is (a colleague's
// file renamed to such a name): it stays, and so does a file of the
// records' names that is no posting's.
TEST_F(PostingTest, AnIntentRecordIsFoundOnlyOnceWrittenWhole) {
    testsupport::leavesBrokenBooks("the record written is one no posting finished", "modifica interrotta: QPROD_");
    namespace fs = std::filesystem;
    const fs::path folder = base::dataFolder();
    {
        testsupport::WholeFileFault failing(testsupport::WholeFileStep::Rename);
        EXPECT_FALSE(writeIntentFile(folder / "QPROD_2026_000001.TXT", {"A", "B"}));
    }
    ASSERT_TRUE(writeIntentFile(folder / "QPROD_2026_000002.TXT", {"A", "B"}));
    EXPECT_EQ(testsupport::readFile(folder / "QPROD_2026_000002.TXT"), "A\r\nB\r\n");
    for (const char* cut : {"QPROD_2026_000003.TXT.4242-1.part", "QPROD_2026_000004.TMP"})
        testsupport::writeFile(folder / cut, "A\r\n");
    EXPECT_EQ(intentFiles("QPROD_"), (std::vector<fs::path>{folder / "QPROD_2026_000002.TXT"}));
    EXPECT_FALSE(fs::exists(folder / "QPROD_2026_000001.TXT"));
    fs::remove(folder / "QPROD_2026_000002.TXT");
    testsupport::writeFile(folder / "QPROD_ELENCO.TXT", "collega\r\n");
    shell::recoverIntents();
    for (const char* left : {"QPROD_2026_000003.TXT.4242-1.part", "QPROD_2026_000004.TMP", "QPROD_ELENCO.TXT"})
        EXPECT_TRUE(fs::exists(folder / left)) << left;
    EXPECT_EQ(testsupport::readFile(folder / "QPROD_ELENCO.TXT"), "collega\r\n");
}
