// The bank receipts end to end: keys through the event queue into the form
// of pr496xe, the control list in the user's print file, the bank file under
// the name chosen in the save dialog, and the issued marks of the schedule.
#include "accounting/bank_receipts.hpp"
#include "due_fixture.hpp"
#include "platform/macro/functions.hpp"

using namespace event;
using base::Value;

using testsupport::crlf;

// Fixture of the schedule Q_SCARIG and an empty folder that takes the bank file. A test queues the
// save dialog's answer and the keys before run(), because the program uses them while it runs.
class BankReceiptTest : public DueDateTest {
protected:
    void SetUp() override {
        DueDateTest::SetUp();
        // Each row tries a condition. 000001, 000002, 000003 (paid) and 000006 (another account
        // and document type) are taken, 1220.50 + 100 + 23.45 + 10 = 1353.95 in all; 000004 falls
        // out by its kind B, 000005 as already issued, 000007 as a supplier's, 000008 by its
        // invoice date in 2025.
        makeTable("Q_SCARIG",
                  {due("000001", 1, "CLI1", day(2027, 1, 31), 1220.50),
                   due("000002", 1, "CLI2", day(2027, 2, 28), 100),
                   due("000003", 1, "CLI2", day(2027, 2, 28), 23.45, {{"PAGATO", "S"}}),
                   due("000004", 1, "CLI1", day(2027, 1, 31), 50, {{"TIPOP", "B"}}),
                   due("000005", 1, "CLI1", day(2027, 1, 31), 60, {{"EMESSO", "S"}}),
                   due("000006", 1, "CLI2", day(2027, 2, 28), 10, {{"COD_CCP", "UNI02"}, {"TIPODOC", "FC"}}),
                   due("000007", 1, "FOR1", day(2027, 2, 28), 70, {{"TIPO", "F"}}),
                   due("000008", 1, "CLI1", day(2027, 2, 28), 80, {{"ANNOFAT", "2025"}, {"DAT_FAT", day(2025, 11, 30)}})});
        documentsOfDueRows();
        // Stays empty until a run copies its file here, so a test can also show that nothing was
        // written.
        out = dir_.path() / "banca";
        std::filesystem::create_directories(out);
    }

    // Runs the menu program as the menu does, by name, with the keys scripted.
    void run() {
        macro::callFunction("pr496xe");
        EXPECT_EQ(hl.scripted(), 0u);
        EXPECT_EQ(ui::formStackDepth(), 0u);
        table::closeAll();
    }
    // The form's fields down to "Crea file definitivo", which gets `mode`;
    // the last Enter confirms.
    void definitive(const std::string& mode) {
        keys({K_ENTER, K_ENTER, K_ENTER, K_ENTER, K_ENTER, K_ENTER});
        type(mode);
        keys({K_ENTER});
    }
    // 000005 is marked from the setup on, so a run that issues nothing gives just that number, not
    // an empty list.
    std::vector<std::string> issued() {
        std::vector<std::string> out;
        for (const Row& r : rowsOf("Q_SCARIG", {"NUM_FAT", "EMESSO"}))
            if (r.at("EMESSO").text() == "S") out.push_back(r.at("NUM_FAT").text());
        return out;
    }
    std::filesystem::path out;
};

// PgDn accepts the form as proposed, which prints the list without making a file: no dialog opens,
// the working file reads empty and no mark is added.
TEST_F(BankReceiptTest, ThePrintOnlyRunListsTheUnissuedReceiptsOfTheDayAndChangesNothing) {
    keys({K_PGDN, K_ESC});
    run();
    // Kind "R" of customers, invoices of the working date, not issued: paid
    // or not, invoice or accompanying invoice alike.
    EXPECT_EQ(printFile(), crlf(R"(
Stampa Ricevute bancarie
                                                    pag.0001 Data 19/12/2026
Anno Documento               Debitore
----------------------------------------------------------------------------------------------------------------------------------
2026 FT 000001 19/12/2026 Cliente CLI1                          Via Verdi 3                    40100 Bologna                  BO
Scad.31/01/2027 Imp.   1220,50 Banca Banca di Rossi Mario                     ABI 05034 CAB 11701 PI.IT01234567891   CF.CFCLI1          
----------------------------------------------------------------------------------------------------------------------------------
2026 FT 000002 19/12/2026 Cliente CLI2                          Via Verdi 3                    40100 Bologna                  BO
Scad.28/02/2027 Imp.    100,00 Banca Banca di Bianchi Srl                     ABI 02008 CAB 36890 PI.IT01234567892   CF.CFCLI2          
----------------------------------------------------------------------------------------------------------------------------------
2026 FT 000003 19/12/2026 Cliente CLI2                          Via Verdi 3                    40100 Bologna                  BO
Scad.28/02/2027 Imp.     23,45 Banca Banca di Bianchi Srl                     ABI 02008 CAB 36890 PI.IT01234567892   CF.CFCLI2          
----------------------------------------------------------------------------------------------------------------------------------
2026 FC 000006 19/12/2026 Cliente CLI2                          Via Verdi 3                    40100 Bologna                  BO
Scad.28/02/2027 Imp.     10,00 Banca Banca di Bianchi Srl                     ABI 02008 CAB 36890 PI.IT01234567892   CF.CFCLI2          
----------------------------------------------------------------------------------------------------------------------------------
----------------------------------------------------------------------------------------------------------------------------------
  Totale :        1353.95            Numero Disposizioni :           4)"));
    EXPECT_EQ(issued(), std::vector<std::string>{"000005"});
    EXPECT_TRUE(hl.fileDialogs().empty());
    EXPECT_TRUE(dataFile(accounting::ribaWorkingFile()).empty());
}

TEST_F(BankReceiptTest, AStandardRunIssuesEveryListedRowOnceTheFileIsCopied) {
    hl.answerFile((out / "flusso").string());
    definitive("STANDARD");
    keys({K_ESC});
    run();
    // The name without extension gets ".TXT"; the copy is the working file
    // of this user, one disposal per row.
    const std::string file = testsupport::readFile(out / "flusso.TXT");
    EXPECT_EQ(file, dataFile("RIBA007.TXT"));
    const std::vector<std::string> lines = testsupport::crlfLines(file);
    // Four disposals of seven records between one head and one tail: 1 + 4 * 7 + 1 = 30 lines. The
    // reference record is the fifth of its disposal, so it stands at 5, 12 and 26 for the first,
    // second and fourth.
    ASSERT_EQ(lines.size(), 30u);
    EXPECT_EQ(lines[0], pad(" IBA1B2C03069191226Ferramenta Bianchi  " + sp(74) + "E", 120));
    // The due date 31/01/2027 is written as ddmmyy, and the amount in cents over 13 digits with
    // leading zeros: 1220.50 becomes 0000000122050.
    EXPECT_EQ(lines[1].substr(0, 47), " 140000001" + sp(12) + "310127" + "30000" + "0000000122050-");
    EXPECT_EQ(lines[5], pad(" 500000001RIFERIMENTI : FT/2026/000001" + sp(52), 120));
    EXPECT_EQ(lines[12], pad(" 500000002RIFERIMENTI : FT/2026/000002" + sp(52), 120));
    EXPECT_EQ(lines[26], pad(" 500000004RIFERIMENTI : FC/2026/000006" + sp(52), 120));
    // The tail repeats what can be counted from the file: 4 disposals, 135395 cents, and 30
    // records with head and tail included.
    EXPECT_EQ(lines[29], pad(" EFA1B2C03069191226Ferramenta Bianchi  " + sp(6) + "0000004" + "000000000135395" +
                             std::string(15, '0') + "0000030" + sp(24) + "E", 120));
    ASSERT_EQ(hl.fileDialogs().size(), 1u);
    EXPECT_EQ(hl.fileDialogs()[0].title, "Salva RIBA");
    EXPECT_EQ(hl.fileDialogs()[0].fileName, "RIBA.TXT");
    // The copy is proposed in the data folder, whatever the user's home.
    std::error_code ec;
    // equivalent() compares the folders themselves, not their spelling; with `ec` a missing folder
    // makes the check fail instead of throwing.
    EXPECT_TRUE(std::filesystem::equivalent(hl.fileDialogs()[0].folder, base::dataFolder(), ec))
        << hl.fileDialogs()[0].folder;
    EXPECT_EQ(issued(), (std::vector<std::string>{"000001", "000002", "000003", "000005", "000006"}));
    EXPECT_TRUE(boxes().empty());

    // Issued rows never come back, in any mode.
    keys({K_PGDN, K_ESC});
    run();
    EXPECT_NE(printFile().find("Numero Disposizioni :           0"), std::string::npos);
    EXPECT_EQ(printFile().find("2026 FT"), std::string::npos);
}

// CLI1 has one receipt and CLI2 three, of which two share due date and account, so the disposals
// are 1220.50, 123.45 and 10.00: 1 + 3 * 7 + 1 = 23 lines. All four rows are still marked,
// including the two joined in one disposal.
TEST_F(BankReceiptTest, AGroupedRunMakesOneDisposalPerCustomerDueDateAndAccount) {
    hl.answerFile((out / "rb.txt").string());
    // One Enter fewer than in definitive(): the sixth field is typed here instead of left as
    // proposed.
    keys({K_ENTER, K_ENTER, K_ENTER, K_ENTER, K_ENTER});
    type("RB");  // fills the field and moves on
    type("RAGGRUPPATO");
    keys({K_PGDN, K_ESC});
    run();
    EXPECT_NE(printFile().find("Numero Disposizioni :           3"), std::string::npos);
    // A chosen name that has an extension is kept as it is, without a second ".TXT".
    EXPECT_FALSE(std::filesystem::exists(out / "rb.txt.TXT"));
    const std::vector<std::string> lines = testsupport::crlfLines(testsupport::readFile(out / "rb.txt"));
    ASSERT_EQ(lines.size(), 23u);
    EXPECT_EQ(lines[0], pad(" RB" + sp(10) + "191226Ferramenta Bianchi  ", 120));
    // CLI2 on BPM01: 100.00 + 23.45 in one disposal, both references.
    EXPECT_EQ(lines[8].substr(0, 46), " 140000002" + sp(12) + "280227" + "30000" + "        12345");
    EXPECT_EQ(lines[12], pad(" 500000002RIFERIMENTI : " + pad("FT/2026/000002 - FT/2026/000003", 66), 120));
    // CLI2 on UNI02 stays apart.
    EXPECT_EQ(lines[15].substr(0, 46), " 140000003" + sp(12) + "280227" + "30000" + "         1000");
    EXPECT_EQ(lines[22], pad(" EF" + sp(10) + "191226Ferramenta Bianchi  " + sp(6) + "0000003" + "        135395" +
                             std::string(15, '0') + "0000023", 120));
    EXPECT_EQ(issued(), (std::vector<std::string>{"000001", "000002", "000003", "000005", "000006"}));
}

// Rows are marked only after a copy that succeeded. Neither case marks any, so the second starts
// from the same four rows as the first and its working file again has 30 lines.
TEST_F(BankReceiptTest, NothingIsIssuedWhenTheFileIsNotSavedWhole) {
    struct Case {
        const char* name;
        std::optional<std::string> chosen;
        std::string box;
    } cases[] = {
        {"dialog cancelled", std::nullopt, "Il file RIBA non e' stato salvato.;;Le ricevute restano da emettere."},
        {"folder missing", (out / "manca" / "flusso.TXT").string(),
         "Il file RIBA non e' stato copiato in;" + (out / "manca" / "flusso.TXT").string() +
             ";;Le ricevute restano da emettere."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hl.answerFile(c.chosen);
        hl.answer(window::Answer::Ok);
        definitive("STANDARD");
        keys({K_ESC});
        run();
        EXPECT_EQ(issued(), std::vector<std::string>{"000005"});
        ASSERT_FALSE(boxes().empty());
        EXPECT_EQ(boxes().back(), c.box);
        // The working file stays for the user to look at.
        EXPECT_EQ(testsupport::crlfLines(dataFile("RIBA007.TXT")).size(), 30u);
    }
    // Not even an empty or partial copy may remain at the place chosen.
    EXPECT_TRUE(std::filesystem::is_empty(out));
}

// CLI3 lacks the bank codes, CLI9 is not on file at all. Both are named in one box, so the user
// can mend them together, and the four good receipts are held back too: no dialog, no working
// file, no new mark.
TEST_F(BankReceiptTest, ADisposalWithoutTheCustomersBankCodesStopsTheFile) {
    appendRows("Q_SCARIG", {due("000009", 1, "CLI3", day(2027, 3, 31), 40), due("000010", 1, "CLI9", day(2027, 3, 31), 5)});
    documentsOfDueRows();
    hl.answer(window::Answer::Ok);
    definitive("STANDARD");
    keys({K_ESC});
    run();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0], "Il file RIBA non e' stato scritto:;"
                          "Cliente CLI3 (FT/2026/000009): mancano i codici ABI/CAB della banca;"
                          "Cliente CLI9 (FT/2026/000010): non e' in anagrafica;;"
                          "Le ricevute restano da emettere.");
    EXPECT_TRUE(hl.fileDialogs().empty());
    EXPECT_TRUE(dataFile("RIBA007.TXT").empty());
    EXPECT_EQ(issued(), std::vector<std::string>{"000005"});
    // The missing customer prints blank.
    EXPECT_NE(printFile().find("2026 FT 000010 19/12/2026 Cliente CLI9" + sp(25 + 1 + 30 + 1 + 30 + 1 + 2) + "\r\n"),
              std::string::npos);
}
